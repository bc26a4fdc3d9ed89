#pragma once

// An organisation from the built template with a small chart of accounts and
// the financial year April 2024 to March 2025, the account-voucher windows
// registered and the program's error box; helpers that read the books back.

#include "accounts/AccountsForms.h"
#include "accounts/modMasterHandOff.h"
#include "common/AccountsFixture.h"
#include "common/ShowError.h"
#include "platform/forms/Guard.h"
#include "support/MainWindowRoad.h"
#include "support/WindowTest.h"
#include "platform/forms/FormRegistry.h"
#include "shell/MdiMain.h"
#include "organisation/modCarriedForward.h"
#include "organisation/modDesks.h"
#include "platform/sys/sys.h"
#include "support/CarriedForwardYear.h"
#include "support/TempProgramFolder.h"

#include <QAction>
#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QTimer>

namespace palvo::test {

// Accounts: 1 Cash (template, group 11), 121 Petty Cash (group 210 under 11),
// 109 Bank (12), 101 Ram Traders (16), 103 Creditor A (17), 104 Sales (23),
// 106 Stationery (25), 108 Donations (27).
inline void addVoucherChart(Books& b)
{
    b.financialYear(day(2024, 4, 1), day(2025, 3, 31));
    b.group(210, QStringLiteral("Petty"), 11);
    b.account(121, QStringLiteral("Petty Cash"), 210, 0.0, QStringLiteral("D"));
    b.account(109, QStringLiteral("Bank"), 12, 0.0, QStringLiteral("D"));
    b.account(101, QStringLiteral("Ram Traders"), 16, 0.0, QStringLiteral("D"));
    b.account(103, QStringLiteral("Creditor A"), 17, 0.0, QStringLiteral("C"));
    b.account(104, QStringLiteral("Sales"), 23, 0.0, QStringLiteral("C"));
    b.account(106, QStringLiteral("Stationery"), 25, 0.0, QStringLiteral("D"));
    b.account(108, QStringLiteral("Donations"), 27, 0.0, QStringLiteral("C"));
    b.opening(1, 5000.0, QStringLiteral("D"));
    try {
        b.db().Execute(QStringLiteral("Create Table StdNarration (StdNarrationID Double, StdNarrationName Text(255),"
                                      " Entry Text(255))"));
    } catch (const vb::Error&) {
    }
}

// The account and narration lists drop down when they take the focus; the
// tests type into the boxes themselves, so each list is closed again at once.
class ClosesDroppedLists : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && o->isWidgetType())
            if (auto* combo = qobject_cast<QComboBox*>(o->parent()))
                QTimer::singleShot(0, combo, [combo] {
                    const bool hadFocus = QApplication::focusWidget() == combo->view();
                    combo->hidePopup();
                    // The offscreen platform gives no window back the activation
                    // when a list closes: the list's window takes it, and the
                    // list the focus it had.
                    QCoreApplication::processEvents();   // the platform's late "no window active"
                    QWidget* top = combo->window();
                    for (int i = 0; i < 5 && !top->isActiveWindow(); ++i) {
                        top->activateWindow();
                        QCoreApplication::processEvents();
                    }
                    if (hadFocus && QApplication::focusWidget() != combo)
                        combo->setFocus();
                });
        return false;
    }
};

class VoucherTest : public OrganisationTest {
protected:
    void SetUp() override
    {
        OrganisationTest::SetUp();
        resetMasterHandOff();
        forms::setErrorHandler([](forms::Form*, long n, const QString& d) { ShowError(double(n), d); });
        registerAccountsForms();
        Books b = books();
        addVoucherChart(b);
        session().CurrentUserPosition = QStringLiteral("SUPER USER");
    }
    void TearDown() override
    {
        desks::LogOut();
        OrganisationTest::TearDown();
        forms::setErrorHandler({});
        settle();
    }

    void mode(const QString& column, const QVariant& value)
    {
        db().Execute(QStringLiteral("Update VoucherNumbering Set [") + column + QStringLiteral("] = ?"), {value});
    }

    // A second program instance on the same file: a connection of its own.
    std::shared_ptr<dao::Database> otherInstance()
    {
        return dao::OpenDatabase(folder + QStringLiteral("/Dazozorovi12.mdb"), false, false, DatabaseConnectText());
    }

    QVariant value(const QString& sql, const QVariantList& params = {})
    {
        auto rs = db().OpenRecordset(sql, params);
        return rs->Eof() ? QVariant() : rs->Fields(0).Value();
    }
    long count(const QString& table)
    {
        return long(vb::CDbl(value(QStringLiteral("Select Count(*) From ") + table)));
    }

    // This year carried forward into "Data 2" beside it (see
    // carryYearForward), then this desk logs in. Returns the next year's folder.
    QString carriedForward(bool noted)
    {
        sys::EnsureProgramFolder(shareFolder());
        const QString next = carryYearForward(folder, programFolder.path(), noted);
        desks::LogIn(folder, QStringLiteral("Asha"));
        return next;
    }

    // Every row of Tran and Voucher, for "nothing changed" comparisons.
    QStringList everything()
    {
        QStringList rows;
        for (const char* sql : {"Select * From Voucher Order By VoucherID", "Select * From Tran Order By VoucherID, AccountID"}) {
            auto rs = db().OpenRecordset(QString::fromLatin1(sql));
            for (; !rs->Eof(); rs->MoveNext()) {
                QStringList cells;
                for (int i = 0; i < rs->FieldCount(); ++i)
                    cells << rs->Fields(i).Value().toString();
                rows << cells.join(u'|');
            }
        }
        return rows;
    }

    // Tran rows of a voucher, in the order written: "AccountID DC Amount AccountName / ShortNarration".
    QStringList postings(double voucherId)
    {
        QStringList out;
        auto rs = db().OpenRecordset(QStringLiteral("Select * From Tran Where VoucherID = ?"), {voucherId});   // the index keeps them as written
        for (; !rs->Eof(); rs->MoveNext())
            out << QStringLiteral("%1 %2 %3 %4 / %5")
                       .arg(vb::CStr(rs->Fields("AccountID").Value()), rs->Fields("DC").Value().toString(),
                            vb::CStr(rs->Fields("Amount").Value()), rs->Fields("AccountName").Value().toString(),
                            rs->Fields("ShortNarration").Value().toString());
        return out;
    }
};

// A fixture with the main window up, its menus open, over an organisation
// list stand-in: the menu commands' road.
template <class Base>
class OnMainWindow : public Base, protected MainWindowRoad {
protected:
    void SetUp() override
    {
        Base::SetUp();
        openMain(1000, 700);
    }
    void TearDown() override
    {
        closeMain();
        Base::TearDown();
    }
    QList<forms::Form*> open(const char* name) { return forms::FormRegistry::instance().loadedForms(QString::fromLatin1(name)); }
};

// A day-entry window (quick entries, bank entry) opened as its menu command
// opens it, on 15-05-2024; `header` is the menu's entry type when one is given.
template <class W>
W* openDayEntryWindow(const char* name, const QString& header = {})
{
    auto* w = static_cast<W*>(forms::newForm(QString::fromLatin1(name)));
    if (!header.isEmpty())
        session().MenuEntryType = header;
    w->Load();
    w->Show();
    showActive(w);
    w->dtpDate->setValue(day(2024, 5, 15));
    w->txtDate->setText(QStringLiteral("15-05-2024"));
    w->LoadDayEntries();
    settle();
    return w;
}

} // namespace palvo::test
