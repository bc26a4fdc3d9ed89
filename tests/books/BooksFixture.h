#pragma once

// An organisation from the built template with vouchers written straight
// into Voucher and Tran, the books' windows registered, a stand-in report
// viewer that counts its openings, and optionally the main window.

#include "books/BookFrame.h"
#include "books/BooksForms.h"
#include "common/Connections.h"
#include "common/MainWindow.h"
#include "common/Session.h"
#include "common/ShowError.h"
#include "common/modOpeners.h"
#include "platform/dao/dao.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/Guard.h"
#include "platform/forms/ModelListView.h"
#include "platform/report/RecordsetSource.h"
#include "platform/report/Report.h"
#include "platform/vb/vb.h"
#include "reports/ReportSections.h"
#include "shell/MdiMain.h"
#include "support/MainWindowRoad.h"
#include "support/ScriptedDialogs.h"
#include "support/TempProgramFolder.h"
#include "support/WindowTest.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>

#include <initializer_list>

namespace palvo::test::books {

inline QDateTime day(int y, int m, int d) { return vb::MakeDate(y, m, d); }

struct Post {
    double account;
    const char* name;
    const char* dc;
    double amount;
    QVariant shortNarration = vb::Null();
};

// Vouchers written as the entry windows write them (a test helper).
class VoucherWriter {
public:
    explicit VoucherWriter(dao::Database& db) : db_(db) {}

    void voucher(double id, const QDateTime& date, const QString& type, std::initializer_list<Post> postings,
                 const QVariant& longNarration = QString(), const QVariant& vchNo = QVariant())
    {
        db_.Execute(QStringLiteral("Insert Into Voucher (VoucherID, TransactionType, VchNo, Date, LongNarration) Values (?, ?, ?, ?, ?)"),
                    {id, type, vchNo.isValid() ? vchNo : QVariant(id), date, longNarration});
        for (const Post& p : postings)
            db_.Execute(QStringLiteral("Insert Into Tran (VoucherID, Date, TranType, AccountID, AccountName, DC, Amount, ShortNarration)"
                                       " Values (?, ?, ?, ?, ?, ?, ?, ?)"),
                        {id, date, type, p.account, QString::fromUtf8(p.name), QString::fromLatin1(p.dc), p.amount, p.shortNarration});
    }

    void account(double id, const QString& name, double group)
    {
        db_.Execute(QStringLiteral("Insert Into Account (AccountID, AccountName, AccountsGroupID, OpBal, DC, OM1) Values (?, ?, ?, 0, 'D', '')"),
                    {id, name, group});
    }

private:
    dao::Database& db_;
};

// The report window of the other issue: it only counts what it was asked to show.
class ViewerStub : public forms::Form {
public:
    ViewerStub()
    {
        createHeader(QStringLiteral("REPORT"));
        ++opened();
        shown() = session().ReportNumber;
    }
    static int& opened()
    {
        static int n = 0;
        return n;
    }
    static double& shown()
    {
        static double n = 0;
        return n;
    }
};

// An entry window of the other issue: records the voucher it was handed.
class EntryStub : public forms::Form {
public:
    EntryStub() { createHeader(QString()); }

protected:
    void Form_Load() override
    {
        const auto& rs = voucherHandOff().VoucherLinesRecordset;
        if (rs && !rs->Eof())
            opened().append(vb::CDbl(rs->Fields(QStringLiteral("VoucherID")).Value()));
    }

public:
    static QList<double>& opened()
    {
        static QList<double> ids;
        return ids;
    }
};

// A plain task window, to switch away from a book and back.
class OtherWindow : public forms::Form {
public:
    OtherWindow() { createHeader(QStringLiteral("OTHER")); }
};

// A books design laid out over the Printing table of `staging`, written to
// a PDF in `dir` and read back through pdftotext.
inline QString pdfText(const QString& design, dao::Database& staging, const QString& dir)
{
    registerReportHandlers();   // the formulas the designs name, as the program has them from its start
    const report::Design d = report::loadDesignFile(QStringLiteral(PALVO_SOURCE_DIR "/src/books/designs/") + design);
    const report::DataSet rows = report::readStagingTable(staging, QStringLiteral("Printing"));
    const report::Document doc = report::layout(d, rows);
    const QString pdf = dir + QLatin1Char('/') + design + QStringLiteral(".pdf");
    QString error;
    EXPECT_TRUE(report::writePdf(doc, pdf, &error)) << error.toStdString();
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class BooksTest : public ::testing::Test, protected MainWindowRoad {
protected:
    TempProgramFolder programFolder;
    ScriptedDialogs boxes;
    ScopedDialogs installBoxes{boxes};
    QString folder;

    void SetUp() override
    {
        resetConnections();
        resetSession();
        resetVoucherHandOff();
        forms::setErrorHandler([](forms::Form*, long n, const QString& d) { ShowError(double(n), d); });
        registerBooksForms();
        forms::registerForm(QStringLiteral("frmCRViewer"), [] { return static_cast<forms::Form*>(new ViewerStub); });
        forms::registerForm(QStringLiteral("frmPaymentModify"), [] { return static_cast<forms::Form*>(new EntryStub); });
        EntryStub::opened().clear();
        ViewerStub::opened() = 0;
        ViewerStub::shown() = 0;
        folder = programFolder.path() + QStringLiteral("/Data 1");
        ASSERT_TRUE(placeTemplate(folder));
        ASSERT_TRUE(QFile::copy(shareFolder() + QStringLiteral("/Rivaveved12.mdb"), programFolder.file(QStringLiteral("Rivaveved12.mdb"))));
        QFile::setPermissions(programFolder.file(QStringLiteral("Rivaveved12.mdb")), QFile::ReadOwner | QFile::WriteOwner);
        connections().OrganisationFolder = folder;
        OpenOrganisationDatabase();
        ASSERT_TRUE(connections().OrganisationDatabase);
        session().CurrentUserPosition = QStringLiteral("SUPER USER");
        db().Execute(QStringLiteral("Delete From FinancialYear"));
        db().Execute(QStringLiteral("Insert Into FinancialYear (StartDate, EndDate) Values (?, ?)"), {day(2024, 4, 1), day(2025, 3, 31)});
        db().Execute(QStringLiteral("Delete From Company"));
        db().Execute(QStringLiteral("Insert Into Company (CompanyName, City) Values ('St Mark''s', 'Pune')"));
    }

    void TearDown() override
    {
        closeMain();
        forms::FormRegistry::instance().unregisterForm(QStringLiteral("frmCRViewer"));
        forms::FormRegistry::instance().unregisterForm(QStringLiteral("frmPaymentModify"));
        forms::setErrorHandler({});
        resetVoucherHandOff();
        resetConnections();
        resetSession();
    }

    dao::Database& db() { return *connections().OrganisationDatabase; }
    VoucherWriter write() { return VoucherWriter(db()); }

    void openMain() { MainWindowRoad::openMain(1200, 800); }

    // Another window in front, then `w` active again, as the user switches
    // back to a book; the other window is made once and stays open.
    OtherWindow* otherWindow = nullptr;
    void switchBackTo(forms::Form* w)
    {
        if (!otherWindow)
            otherWindow = new OtherWindow;
        otherWindow->Show();
        settle();
        showActive(w);
        settle();
    }

    template <class T>
    T* openWindow(const QString& name, const QString& header = QString())
    {
        auto* f = dynamic_cast<T*>(forms::newForm(name));
        f->Load();
        if (!header.isEmpty())
            f->lblHeader->setText(header);
        f->Show();
        settle();
        return f;
    }

    // A book's period in its boxes as well, which the pickers take again
    // as the options panel hides.
    static void setBookPeriod(BookFrame* w, const QDateTime& from, const QDateTime& to)
    {
        w->txtFromDate->setText(from.toString(QStringLiteral("dd/MM/yyyy")));
        w->txtDate->setText(to.toString(QStringLiteral("dd/MM/yyyy")));
        w->dtpFromDate->setValue(from);
        w->dtpToDate->setValue(to);
    }

    // Sets a picker as the user would leave it.
    static void setPeriod(forms::DatePicker* from, forms::DatePicker* to, const QDateTime& f, const QDateTime& t)
    {
        from->setValue(f);
        to->setValue(t);
    }

    // Every cell of the list, rows by columns.
    static QList<QStringList> cells(forms::ModelListView* lv, std::initializer_list<int> columns)
    {
        QList<QStringList> out;
        for (int r = 0; r < lv->ListItemsCount(); ++r) {
            QStringList row;
            for (int c : columns)
                row << lv->text(r, c);
            out << row;
        }
        return out;
    }

    // Cash of 500 at the start; on 1 May 2024 a receipt of 200 and a payment
    // of 50 in cash, and a journal of 300 beside them.
    void writeCashDay()
    {
        db().Execute(QStringLiteral("Update Account Set OpBal = 500, DC = 'D' Where AccountID = 1"));
        VoucherWriter w = write();
        w.account(104, QStringLiteral("Sales"), 23);
        w.account(105, QStringLiteral("Sales Two"), 23);
        w.account(106, QStringLiteral("Expenses"), 25);
        w.account(101, QStringLiteral("Party"), 16);
        w.voucher(1, day(2024, 5, 1), QStringLiteral("Receipt"), {{1, "Cash", "D", 200}, {104, "Sales", "C", 200}});
        w.voucher(2, day(2024, 5, 1), QStringLiteral("Payment"), {{106, "Expenses", "D", 50}, {1, "Cash", "C", 50}});
        w.voucher(3, day(2024, 5, 1), QStringLiteral("Journal"), {{101, "Party", "D", 300}, {104, "Sales", "C", 300}});
    }

    // Every cell of the list, the hidden ones included.
    static QList<QStringList> everything(forms::ModelListView* lv)
    {
        QList<QStringList> out;
        for (int r = 0; r < lv->ListItemsCount(); ++r) {
            QStringList row;
            for (int c = 0; c < lv->columnHeaderCount(); ++c)
                row << lv->text(r, c);
            out << row;
        }
        return out;
    }

    // The staged rows as texts: numbers in their plain form, Null as "<null>".
    QList<QStringList> printing(dao::Database& from, const QStringList& columns)
    {
        QList<QStringList> out;
        auto rs = from.OpenRecordset(QStringLiteral("Select ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" From Printing"));
        for (; !rs->Eof(); rs->MoveNext()) {
            QStringList row;
            for (int i = 0; i < columns.size(); ++i) {
                const QVariant v = rs->Fields(i).Value();
                row << (vb::IsNull(v) ? QStringLiteral("<null>") : vb::CStr(v));
            }
            out << row;
        }
        return out;
    }
};

} // namespace palvo::test::books
