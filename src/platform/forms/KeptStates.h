#pragma once

// What a store changes on its window before its write, kept to be set so
// again: a store that fills in a box (the identifier it takes, a default for
// an empty box) or moves a bar and then fails leaves each as it stood.

#include <QList>
#include <QString>

class QLineEdit;
class QProgressBar;

namespace palvo::forms {

class KeptTexts {
public:
    explicit KeptTexts(QList<QLineEdit*> boxes);
    void restore() const;

private:
    QList<QLineEdit*> boxes_;
    QList<QString> texts_;
};

// A progress bar's value and visibility.
class KeptBar {
public:
    explicit KeptBar(QProgressBar* bar);
    void restore() const;

private:
    QProgressBar* bar_;
    int value_ = 0;
    bool hidden_ = false;
};

} // namespace palvo::forms
