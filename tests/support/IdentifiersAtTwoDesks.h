#pragma once

// An identifier given twice, at two desks: B saves a record and opens it for
// change; A deletes it and saves a new one of the same kind in a window of
// its own, at its own connection. The new one never takes the deleted one's
// identifier, so B's Delete and Update are told it was deleted and leave A's
// record as A saved it. Each folder's test gives its windows' record kinds.

#include "common/Connections.h"
#include "platform/dao/dao.h"
#include "platform/vb/vb.h"
#include "support/OtherDesk.h"
#include "support/ScriptedDialogs.h"
#include "support/WindowTest.h"

#include <QList>
#include <QPointer>
#include <QScopeGuard>
#include <QStringList>

#include <functional>
#include <memory>
#include <type_traits>

namespace palvo::test {

// What the window that shows the record does with it.
struct DeskPresses {
    std::function<void()> update;   // a change typed, then Update
    std::function<void()> del;      // Delete; its question is answered Yes
};

// Presses on `w` that do nothing once the window is gone: a delete that
// went through closes some windows.
template <class W>
DeskPresses pressesOn(W* w, std::type_identity_t<std::function<void(W*)>> update,
                      std::type_identity_t<std::function<void(W*)>> del)
{
    const QPointer<W> shown(w);
    return {[shown, update] {
                if (shown)
                    update(shown);
            },
            [shown, del] {
                if (shown)
                    del(shown);
            }};
}

template <class Fixture>
struct DeskRecordKind {
    QString noun;                                                     // as the boxes name it
    QString table, column;                                            // its row and identifier
    QStringList more;                                                 // its other tables, by the same column
    std::function<void(Fixture&)> saveNew;                            // a new one, saved as a user saves it
    std::function<DeskPresses(Fixture&, double id)> open;             // loaded for change in a window
    // For a kind numbered within its kind: the other desk's statement that
    // makes the row under the identifier (?) another record, of another kind
    // or number, as an older backup restored there can.
    QString anotherUnderIt = {};
};

// A folder's fixture with desk A's own connection on the organisation beside
// this desk's.
template <class Base>
class WithDeskA : public Base {
public:
    std::shared_ptr<dao::Database> deskA;

protected:
    void SetUp() override
    {
        Base::SetUp();
        if (!this->HasFatalFailure())
            deskA = otherDesk();
    }
    void TearDown() override
    {
        deskA.reset();
        Base::TearDown();
    }
};

// Runs `steps` as desk A: the windows they open work on A's connection.
inline void atDesk(const std::shared_ptr<dao::Database>& desk, const std::function<void()>& steps)
{
    auto& shared = connections().OrganisationDatabase;
    const auto mine = shared;
    shared = desk;
    const auto back = qScopeGuard([&] { shared = mine; });
    steps();
}

// The rows of a record of the kind under `id`, in all its tables.
template <class Fixture>
QStringList rowsUnder(const DeskRecordKind<Fixture>& k, double id)
{
    QStringList out;
    for (const QString& table : QStringList{k.table} + k.more) {
        auto rs = connections().OrganisationDatabase->OpenRecordset(
            QStringLiteral("Select * From ") + table + QStringLiteral(" Where ") + k.column + QStringLiteral(" = ?"), {id});
        for (; !rs->Eof(); rs->MoveNext()) {
            QStringList cells;
            for (int i = 0; i < rs->FieldCount(); ++i)
                cells << rs->Fields(i).Value().toString();
            out << cells.join(u'|');
        }
    }
    return out;
}

// The kind's largest identifier stored: the one its last save gave.
template <class Fixture>
double largestId(const DeskRecordKind<Fixture>& k)
{
    auto rs = connections().OrganisationDatabase->OpenRecordset(QStringLiteral("Select Max(") + k.column +
                                                                 QStringLiteral(") From ") + k.table);
    return vb::CDbl(vb::Nz(rs->Fields(0).Value(), 0));
}

// The scenario for each kind, B at this desk's connection, A at `deskA`.
template <class Fixture>
void expectNoIdentifierGivenTwice(Fixture& t, ScriptedDialogs& boxes, const std::shared_ptr<dao::Database>& deskA,
                                  const QList<DeskRecordKind<Fixture>>& kinds)
{
    const auto largest = [](const DeskRecordKind<Fixture>& k) { return largestId(k); };
    const auto stored = [](const DeskRecordKind<Fixture>& k, double id) { return rowsUnder(k, id); };
    for (const DeskRecordKind<Fixture>& k : kinds) {
        SCOPED_TRACE((k.noun + u' ' + k.table).toStdString());
        // B saves one and opens it for change.
        boxes.clear();
        k.saveNew(t);
        const double read = largest(k);
        ASSERT_GT(read, 0);
        const DeskPresses window = k.open(t, read);
        settle();

        // A deletes it and saves one of the same kind.
        atDesk(deskA, [&] {
            for (const QString& table : QStringList{k.table} + k.more)
                deskA->Execute(QStringLiteral("Delete From ") + table + QStringLiteral(" Where ") + k.column + QStringLiteral(" = ?"),
                               {read});
            k.saveNew(t);
        });
        settle();
        const double theirs = largest(k);
        EXPECT_GT(theirs, read);
        const QStringList saved = stored(k, theirs);
        ASSERT_FALSE(saved.isEmpty());

        // B's Delete and Update are told, and touch nothing.
        boxes.clear();
        boxes.answer(vb::vbYes).answer(deletedAtAnotherDeskAtDelete(k.noun), vb::vbOK);
        window.del();
        settle();
        EXPECT_EQ(stored(k, theirs), saved);
        boxes.answer(deletedAtAnotherDesk(k.noun), vb::vbOK);
        window.update();
        settle();
        EXPECT_EQ(stored(k, theirs), saved);
        EXPECT_TRUE(stored(k, read).isEmpty());
        EXPECT_EQ(boxes.pending(), 0) << boxes.messages().join(u'|').toStdString();
        unloadAllWindows();
        settle();
    }
}

// Another record under the identifier B read (its kind or number not the
// one read): B's Delete, even answered Yes, and Update are told the record
// was deleted at another desk, and leave the other record as it stands.
template <class Fixture>
void expectAnotherRecordUnderTheIdentifierTold(Fixture& t, ScriptedDialogs& boxes, const std::shared_ptr<dao::Database>& deskA,
                                               const QList<DeskRecordKind<Fixture>>& kinds)
{
    int told = 0;
    for (const DeskRecordKind<Fixture>& k : kinds) {
        if (k.anotherUnderIt.isEmpty())
            continue;
        SCOPED_TRACE((k.noun + u' ' + k.table).toStdString());
        ++told;
        boxes.clear();
        k.saveNew(t);
        const double id = largestId(k);
        ASSERT_GT(id, 0);
        const DeskPresses window = k.open(t, id);
        settle();
        deskA->Execute(k.anotherUnderIt, {id});
        const auto stored = [&] { return rowsUnder(k, id); };
        const QStringList theirs = stored();
        ASSERT_FALSE(theirs.isEmpty());

        boxes.clear();
        boxes.answer(vb::vbYes).answer(deletedAtAnotherDeskAtDelete(k.noun), vb::vbOK);
        window.del();
        settle();
        EXPECT_EQ(stored(), theirs);
        boxes.answer(deletedAtAnotherDesk(k.noun), vb::vbOK);
        window.update();
        settle();
        EXPECT_EQ(stored(), theirs);
        EXPECT_EQ(boxes.pending(), 0) << boxes.messages().join(u'|').toStdString();
        unloadAllWindows();
        settle();
    }
    EXPECT_GT(told, 0);
}

// The same record kinds deleted in another window of this program (its
// Delete commits on this desk's connection, as every window's does) while B
// shows the record: B's Delete and Update say it went in another window, and
// store nothing.
template <class Fixture>
void expectDeletedInAnotherWindowTold(Fixture& t, ScriptedDialogs& boxes, const QList<DeskRecordKind<Fixture>>& kinds)
{
    dao::Database& db = *connections().OrganisationDatabase;
    for (const DeskRecordKind<Fixture>& k : kinds) {
        SCOPED_TRACE((k.noun + u' ' + k.table).toStdString());
        boxes.clear();
        k.saveNew(t);
        const double id = largestId(k);
        ASSERT_GT(id, 0);
        const DeskPresses window = k.open(t, id);
        settle();
        for (const QString& table : QStringList{k.table} + k.more)
            db.Execute(QStringLiteral("Delete From ") + table + QStringLiteral(" Where ") + k.column + QStringLiteral(" = ?"), {id});

        boxes.clear();
        boxes.answer(vb::vbYes).answer(deletedInAnotherWindowAtDelete(k.noun), vb::vbOK);
        window.del();
        settle();
        boxes.answer(deletedInAnotherWindow(k.noun), vb::vbOK);
        window.update();
        settle();
        auto left = db.OpenRecordset(QStringLiteral("Select Count(*) From ") + k.table + QStringLiteral(" Where ") + k.column +
                                     QStringLiteral(" = ?"),
                                     {id});
        EXPECT_EQ(vb::CDbl(left->Fields(0).Value()), 0);
        left.reset();
        EXPECT_EQ(boxes.pending(), 0) << boxes.messages().join(u'|').toStdString();
        unloadAllWindows();
        settle();
    }
}

} // namespace palvo::test
