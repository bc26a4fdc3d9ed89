#pragma once

// Boxes' texts as they stand, to be set so again: a store that fills in a
// box before its write (the identifier it takes, a default for an empty
// box) and then fails leaves each box as the user left it.

#include <QList>
#include <QString>

class QLineEdit;

namespace palvo::forms {

class KeptTexts {
public:
    explicit KeptTexts(QList<QLineEdit*> boxes);
    void restore() const;

private:
    QList<QLineEdit*> boxes_;
    QList<QString> texts_;
};

} // namespace palvo::forms
