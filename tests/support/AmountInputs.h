#pragma once

// The texts the amount boxes of the entry windows are tried with, and the
// check each box must pass with them.

#include "platform/dao/dao.h"
#include "platform/vb/vb.h"
#include "support/ScriptedDialogs.h"
#include "support/WindowTest.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace palvo::test {

// Typed key by key or pasted (a paste meets the same key filter, grid
// cells aside); `held` when the Currency type holds it (as 1250).
struct AmountInput {
    const char* text;
    bool typed;
    bool held;
};
inline const AmountInput AmountInputs[] = {
    {"99999999999999999999", true, false}, {"99999999999999999999", false, false}, {"1e300", false, false},
    {"INF", false, false}, {"NaN", false, false}, {"1,250.00", true, true}, {"1,250.00", false, true},
    // Texts that do not read whole: the key filter takes each character.
    {"1.500.00", false, false}, {"12..50", false, false}, {"2.5.0", false, false},
};

// One box of a window: how the user enters a text into it and saves, and
// what the window stores (or keeps) of it.
struct AmountBox {
    const char* name;
    const char* caption;   // as the refusal names the box
    std::function<void(const QString& text, bool typed)> enterAndSave;
    std::function<QStringList()> kept;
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

// Every input through every box: a held one adds "1250" to what is kept; a
// refused one keeps it as it was, its first box naming the box. A paste that
// the box's key filter refuses (as it refuses the typed keys) leaves the box
// as it was and says so: nothing of the pasted text is stored. `closeWindows`
// runs after each.
inline void expectAmountBoxes(const QList<AmountBox>& boxes, ScriptedDialogs& dialogs,
                              const std::function<void()>& closeWindows)
{
    for (const AmountBox& b : boxes)
        for (const AmountInput& in : AmountInputs) {
            const QString text = QLatin1String(in.text);
            SCOPED_TRACE(std::string(b.name) + ", " + (in.typed ? "typed " : "pasted ") + in.text);
            const QStringList before = b.kept();
            dialogs.clear();
            b.enterAndSave(text, in.typed);
            if (!in.typed && lastPasteRefused()) {
                const QStringList added = b.kept().mid(before.size());
                EXPECT_FALSE(added.contains(QStringLiteral("1250")) || added.contains(text)) << added.join(u',').toStdString();
                EXPECT_TRUE(lastPasteTip().startsWith(QStringLiteral("Not pasted: this box does not take"))) << lastPasteTip().toStdString();
            } else if (in.held) {
                EXPECT_EQ(b.kept(), before + QStringList{QStringLiteral("1250")});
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

} // namespace palvo::test
