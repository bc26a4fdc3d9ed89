#pragma once

// A student's photo in a picture control of the fees windows: the picture
// file the student's account names, else the program folder's HAPPY.jpg,
// else no picture (never the photo of the student shown before).

class QLabel;

namespace palvo {

void LoadStudentPhoto(double AccountID, QLabel* image);

} // namespace palvo
