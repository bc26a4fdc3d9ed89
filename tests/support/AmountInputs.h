#pragma once

// The texts the amount boxes of the entry windows are tried with, and the
// check each box must pass with them.

#include "common/modAmountText.h"
#include "platform/dao/dao.h"
#include "platform/vb/vb.h"
#include "support/ScriptedDialogs.h"
#include "support/WindowTest.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace palvo::test {

// Typed key by key or pasted (a paste meets the same key filter, in boxes
// and grid cells alike); `stored` what the save stores of it, nullptr when
// the box refuses it; `tips`, for a typed one, the keys the box drops, each
// told by a tip at the box.
struct AmountInput {
    const char* text;
    bool typed;
    const char* stored;
    int tips = 0;
};
inline const AmountInput AmountInputs[] = {
    {"99999999999999999999", true, nullptr}, {"99999999999999999999", false, nullptr}, {"1e300", false, nullptr},
    {"INF", false, nullptr}, {"NaN", false, nullptr},
    // Grouping commas, typed or pasted, are read as written.
    {"1,250.00", true, "1250"}, {"1,250.00", false, "1250"}, {"1,250", false, "1250"},
    {"12,500.50", true, "12500.5"}, {"12,500.50", false, "12500.5"},
    // Digits of other scripts, read as the date boxes read them.
    {"७५०.२५", true, "750.25"}, {"७५०.२५", false, "750.25"},
    // A comma that groups nothing, or a second point: typed, the key goes in
    // and the whole text is refused where it is read; pasted, at once. Never
    // the amount the digits make without it.
    {"12,50", true, nullptr}, {"12,50", false, nullptr}, {"1,0,0", true, nullptr}, {"1,0,0", false, nullptr},
    {"1.500.00", true, nullptr}, {"1.500.00", false, nullptr}, {"12..50", false, nullptr}, {"2.5.0", false, nullptr},
    {"1,2,5,0", false, nullptr}, {"1,25,0", false, nullptr},
    // No sign, no exponent: typed, the key is dropped and said; pasted, the
    // text is refused.
    {"-1250", true, "1250", 1}, {"-1250", false, nullptr}, {"1e5", true, "15", 1}, {"1e5", false, nullptr},
    {"1250e", true, "1250", 1},
};

// One box of a window: how the user enters a text into it and saves, and
// what the window stores (or keeps) of it.
struct AmountBox {
    const char* name;
    const char* caption;   // as the refusal names the box
    std::function<void(const QString& text, bool typed)> enterAndSave;
    std::function<QStringList()> kept;
    // The keys the box takes: an amount box's (digits of every script, the
    // point and the comma), a number list's (digits, the point, the comma and
    // the minus sign) or every key. What a box of the last two stores is what
    // its save reads whole of the text its filter lets in (TypedAmount); a
    // free text read as an amount (Free) stores what BoxAmount reads.
    enum class Keys { Amount, NumberList, Any, Free } keys = Keys::Amount;
};

// The first field of each row of `sql`, "~" for Null: what the saves stored.
inline QStringList storedValues(dao::Database& db, const char* sql)
{
    QStringList out;
    auto rs = db.OpenRecordset(QString::fromLatin1(sql));
    for (; !rs->Eof(); rs->MoveNext())
        out << vb::CStr(vb::Nz(rs->Fields(0).Value(), QStringLiteral("~")));
    return out;
}

// Every input through every box: a stored one adds what it stores to what
// is kept; a refused one keeps it as it was, its first box naming the box. A
// paste that the box's key filter refuses (as it refuses the typed keys)
// leaves the box as it was and says so: nothing of the pasted text is
// stored. `closeWindows` runs after each.
inline void expectAmountBoxes(const QList<AmountBox>& boxes, ScriptedDialogs& dialogs,
                              const std::function<void()>& closeWindows)
{
    for (const AmountBox& b : boxes)
        for (const AmountInput& in : AmountInputs) {
            const QString text = QString::fromUtf8(in.text);
            SCOPED_TRACE(std::string(b.name) + ", " + (in.typed ? "typed " : "pasted ") + in.text);
            const QStringList before = b.kept();
            dialogs.clear();
            b.enterAndSave(text, in.typed);
            if (b.keys != AmountBox::Keys::Amount) {
                QString entered;
                for (const QChar c : text)
                    if (b.keys != AmountBox::Keys::NumberList || QStringLiteral("0123456789.,-").contains(c))
                        entered += c;
                const std::optional<double> read = b.keys == AmountBox::Keys::Free ? BoxAmount(entered) : TypedAmount(entered);
                if (!in.typed && entered != text)
                    EXPECT_TRUE(lastPasteRefused());
                if (read && (in.typed || entered == text))
                    EXPECT_EQ(b.kept(), before + QStringList{vb::CStr(*read)});
                else
                    EXPECT_EQ(b.kept(), before);
                closeWindows();
                dialogs.clear();
                continue;
            }
            if (in.typed) {
                const QStringList tips = lastTypedTips();
                EXPECT_EQ(tips.size(), in.tips) << tips.join(u'|').toStdString();
                for (const QString& tip : tips)
                    EXPECT_TRUE(tip.startsWith(QStringLiteral("Not typed: this box does not take"))) << tip.toStdString();
            }
            if (!in.typed && lastPasteRefused()) {
                // The box is left as it was, for a save to go on with.
                EXPECT_EQ(in.stored, nullptr);
                const QStringList added = b.kept().mid(before.size());
                EXPECT_FALSE(added.contains(QStringLiteral("1250")) || added.contains(text)) << added.join(u',').toStdString();
                EXPECT_TRUE(lastPasteTip().startsWith(QStringLiteral("Not pasted: this box does not take"))) << lastPasteTip().toStdString();
            } else if (in.stored) {
                EXPECT_EQ(b.kept(), before + QStringList{QLatin1String(in.stored)});
            } else {
                EXPECT_EQ(b.kept(), before);
                ASSERT_FALSE(dialogs.boxes().isEmpty());
                EXPECT_EQ(dialogs.boxes().first().text,
                          QStringLiteral("%1: \"%2\" is not an amount").arg(QLatin1String(b.caption), text));
            }
            closeWindows();
            dialogs.clear();   // a save's answer that no box took
        }
}

// Each paste key pastes into the focused amount box (`box`, a grid cell's
// editor too) as the context menu's Paste does: "250" goes in, "-250" and
// "12,50" are refused and told.
inline void expectPasteKeys(QLineEdit* box)
{
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{Qt::Key_V, Qt::ControlModifier}, {Qt::Key_Insert, Qt::ShiftModifier}};
    for (const auto& k : keys)
        for (const char* text : {"250", "-250", "12,50"}) {
            SCOPED_TRACE(std::string(k.key == Qt::Key_V ? "Ctrl+V " : "Shift+Insert ") + text);
            ASSERT_EQ(keyTarget(), box);
            box->clear();
            hideTip();
            QApplication::clipboard()->setText(QLatin1String(text));
            pressKey(k.key, k.modifiers);
            const bool taken = text[0] == '2';
            EXPECT_EQ(box->text(), taken ? QStringLiteral("250") : QString());
            EXPECT_EQ(shownTip().startsWith(QStringLiteral("Not pasted: this box does not take")), !taken)
                << shownTip().toStdString();
        }
    box->clear();
}

} // namespace palvo::test
