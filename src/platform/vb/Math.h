#pragma once

namespace palvo::vb {

double Round(double x, int decimals = 0);   // halves to even, on the 15-digit decimal form; decimals < 0 raises 5
double Int(double x);                       // down
double Fix(double x);                       // toward zero
long long IntDiv(double a, double b);       // the \ operator: operands rounded half to even to Long (6 outside), quotient truncated; b 0 raises 11

} // namespace palvo::vb
