#pragma once

// The texts the date boxes of the windows are tried with, and the check each
// box must pass with them: digits of every script read as digits; a text
// that does not read whole as a day, a month and a year in this order is
// refused with "Date not valid!!!" and the box shows its date again.

#include "platform/forms/DatePicker.h"
#include "support/ScriptedDialogs.h"
#include "support/WindowTest.h"

#include <QDate>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace palvo::test {

// One date box of a window; `open` shows the window and gives the box and
// the picker beside it.
struct DateBox {
    const char* name;
    std::function<std::pair<QLineEdit*, forms::DatePicker*>()> open;
};

// `day` written with other digits: Devanagari and full-width.
inline QString inDigits(const QString& text, char16_t zero)
{
    QString out = text;
    for (QChar& c : out)
        if (c >= u'0' && c <= u'9')
            c = QChar(char16_t(zero + (c.unicode() - u'0')));
    return out;
}

// Every box with the day (within the financial year, its day above 12)
// written in three scripts and typed or pasted, and in other orders; the box
// leaves by Tab. `shown` is the day as the boxes show it. `closeWindows`
// runs after each box.
inline void expectDateBoxes(const QList<DateBox>& boxes, const QDate& day, ScriptedDialogs& dialogs,
                            const std::function<void()>& closeWindows)
{
    const QString dmy = day.toString(QStringLiteral("dd/MM/yyyy"));
    const QString shown = dmy;
    const struct {
        QString text;
        bool read;
    } inputs[] = {
        {dmy, true},
        {inDigits(dmy, 0x0966), true},
        {inDigits(dmy, 0xFF10), true},
        {day.toString(QStringLiteral("yyyy-MM-dd")), false},
        {day.toString(QStringLiteral("MM/dd/yyyy")), false},
        {inDigits(day.toString(QStringLiteral("yyyy-MM-dd")), 0x0966), false},
    };
    for (const DateBox& b : boxes)
        for (const bool typed : {true, false})
            for (const auto& in : inputs) {
                SCOPED_TRACE(std::string(b.name) + ", " + (typed ? "typed " : "pasted ") + in.text.toStdString());
                const auto [box, picker] = b.open();
                ASSERT_TRUE(box && picker);
                settle();
                const QDate before = picker->date();
                dialogs.clear();
                replaceText(box, in.text, typed);
                EXPECT_EQ(box->text(), in.text);   // the box takes every digit
                if (!in.read)
                    dialogs.answer(QStringLiteral("Date not valid!!!"), vb::vbOK);
                pressKey(Qt::Key_Tab);
                settle();
                if (in.read) {
                    EXPECT_EQ(box->text(), shown);
                } else {
                    EXPECT_EQ(dialogs.pending(), 0);
                    EXPECT_EQ(picker->date(), before);
                    EXPECT_EQ(box->text(), before.toString(QStringLiteral("dd/MM/yyyy")));
                }
                closeWindows();
                dialogs.clear();
            }
}

} // namespace palvo::test
