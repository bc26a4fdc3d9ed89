#pragma once

// The texts the amount boxes of the entry windows are tried with, and the
// check each box must pass with them.

#include "platform/dao/dao.h"
#include "platform/vb/vb.h"
#include "support/ScriptedDialogs.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace palvo::test {

// Typed through the box's key filter or pasted past it; `held` when the
// Currency type holds it (as 1250).
struct AmountInput {
    const char* text;
    bool typed;
    bool held;
};
inline const AmountInput AmountInputs[] = {
    {"99999999999999999999", true, false}, {"99999999999999999999", false, false}, {"1e300", false, false},
    {"INF", false, false}, {"NaN", false, false}, {"1,250.00", true, true}, {"1,250.00", false, true},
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
// as it was: the window then stores and says what it does when the box is
// left alone. `closeWindows` runs after each.
inline void expectAmountBoxes(const QList<AmountBox>& boxes, ScriptedDialogs& dialogs,
                              const std::function<void()>& closeWindows)
{
    auto texts = [&dialogs] {
        QStringList out;
        for (const auto& shown : dialogs.boxes())
            out << shown.text;
        return out;
    };
    for (const AmountBox& b : boxes)
        for (const AmountInput& in : AmountInputs) {
            const QString text = QLatin1String(in.text);
            SCOPED_TRACE(std::string(b.name) + ", " + (in.typed ? "typed " : "pasted ") + in.text);
            const QStringList before = b.kept();
            dialogs.clear();
            b.enterAndSave(text, in.typed);
            const QStringList after = b.kept();
            const QStringList said = texts();
            const QString refusal = QStringLiteral("%1: \"%2\" is not an amount").arg(QLatin1String(b.caption), text);
            const bool asEntered = in.held ? after == before + QStringList{QStringLiteral("1250")}
                                           : after == before && !said.isEmpty() && said.first() == refusal;
            closeWindows();
            dialogs.clear();
            if (!in.typed && !asEntered) {
                b.enterAndSave(QString(), true);   // the box left as it was
                EXPECT_EQ(after.mid(before.size()), b.kept().mid(after.size()));
                EXPECT_EQ(said, texts());
                closeWindows();
                dialogs.clear();
                continue;
            }
            if (in.held) {
                EXPECT_EQ(after, before + QStringList{QStringLiteral("1250")});
            } else {
                EXPECT_EQ(after, before);
                ASSERT_FALSE(said.isEmpty());
                EXPECT_EQ(said.first(), refusal);
            }
        }
}

} // namespace palvo::test
