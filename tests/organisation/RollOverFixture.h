#pragma once

// A year of an organisation to roll over: accounts with postings, capital
// accounts, items, batches and serial numbers; the roll-over windows driven
// as a user would, through the picker.

#include "OrganisationFixture.h"

#include "common/modAccounts.h"
#include "organisation/frmSelectCompany.h"

#include <QLineEdit>
#include <QTreeWidget>

namespace palvo::test::org {

class RollOverTest : public OrganisationTest {
protected:
    QString oldFolder;
    QString oldDb;

    void makeOldYear(const QString& name = QStringLiteral("St Mark"))
    {
        oldFolder = makeOrganisation(QStringLiteral("Data 1"), name, 1);
        oldDb = FileInFolder(oldFolder, OrganisationDatabaseName);
    }

    void sql(const QString& statement, const QVariantList& params = {}) { execute(oldDb, statement, params); }

    void account(double id, double group, double opBal, const char* dc, const QVariant& share = 0)
    {
        sql(QStringLiteral("Insert Into Account (AccountID, AccountName, AccountsGroupID, OpBal, DC, OpBal1, HalfYearlyDR)"
                           " Values (?, ?, ?, ?, ?, 7, ?)"),
            {id, QStringLiteral("Account %1").arg(id), group, opBal, QString::fromLatin1(dc), share});
    }

    void post(double voucher, double debit, double credit, double amount)
    {
        sql(QStringLiteral("Insert Into Voucher (VoucherID, TransactionType, Date) Values (?, 'Journal', ?)"),
            {voucher, day(2023, 10, 1)});
        for (auto [id, dc] : {std::pair{debit, "D"}, std::pair{credit, "C"}})
            sql(QStringLiteral("Insert Into Tran (VoucherID, Date, AccountID, DC, Amount) Values (?, ?, ?, ?, ?)"),
                {voucher, day(2023, 10, 1), id, QString::fromLatin1(dc), amount});
    }

    // Opening 79,000 cash, 1,000 with a party, 80,000 of capital shared
    // 50,000 / 30,000; a year with a profit of 8,000 (income 10,000 in
    // group 27, expenses 2,000 in a group under group 25).
    void makeBooks(const QVariant& share1 = 60, const QVariant& share2 = 40)
    {
        sql(QStringLiteral("Insert Into AccountsGroup (AccountsGroupID, AccountsGroupName, UnderGroupID, Tag) Values (200, 'Office', 25, 'Y')"));
        sql(QStringLiteral("Update Account Set OpBal = 79000, DC = 'D' Where AccountID = 1"));
        account(1001, 16, 1000, "D");
        account(1002, 17, 0, "D");
        account(1003, 16, 0, "D");
        account(1010, 27, 0, "C");
        account(1011, 200, 0, "D");
        account(1020, 1, 50000, "C", share1);
        account(1021, 1, 30000, "C", share2);
        post(1, 1, 1010, 10000);
        post(2, 1011, 1, 2000);
        post(3, 1001, 1, 234.567);
        post(4, 1, 1002, 500);
    }

    // Opens the window by its form name, picks the old year in the picker
    // and returns the window.
    template <class T>
    T* openAndPick(const char* name)
    {
        auto* w = openWindow<T>(name);
        if (!w)
            return nullptr;
        click(w->cmdSelectCompany);
        settle();
        auto* picker = findWindow<frmSelectCompany>();
        if (!picker || picker->LV1->ListItemsCount() == 0) {
            ADD_FAILURE() << "no picker with the old year";
            return w;
        }
        for (int i = 1; i <= picker->LV1->ListItemsCount(); ++i)
            if (picker->LV1->ListItems(i).SubItems(2) == oldFolder)
                picker->LV1->setSelectedItem(picker->LV1->ListItems(i));
        pressKey(picker->LV1, Qt::Key_Return);
        settle();
        return w;
    }

    QString newFolder(int id = 2) const { return root + QStringLiteral("/Data %1").arg(id); }
    QString newDb(int id = 2) const { return FileInFolder(newFolder(id), OrganisationDatabaseName); }

    // The old year gone with the year `made` from it, which links back to
    // its folder: an old year made there next is another organisation.
    void dropOldYear(int made)
    {
        QDir(oldFolder).removeRecursively();
        QDir(newFolder(made)).removeRecursively();
        execute(companyList(), QStringLiteral("Delete From Company Where CompanyID = 1"));
        boxes.clear();
    }

    struct Open {
        double opBal;
        QString dc;
    };
    Open opening(double id, int year = 2) const
    {
        auto db = open(newDb(year));
        auto rs = db->OpenRecordset(QStringLiteral("Select OpBal, DC From Account Where AccountID = ?"), {id});
        if (rs->Eof())
            return {-1, QStringLiteral("missing")};
        return {rs->Fields(0).Value().toDouble(), rs->Fields(1).Value().toString()};
    }

    // The old year's closing balance, as the queries give it.
    double closing(double id)
    {
        connections().OrganisationFolder = oldFolder;
        OpenOrganisationDatabase();
        const double b = GetAccountBalance(id).toDouble();
        connections().OrganisationDatabase.reset();
        return b;
    }

    // The rows of a table, each as its values by column name, in stored order.
    static QList<QVariantMap> rowsOf(const QString& file, const QString& table)
    {
        QList<QVariantMap> rows;
        auto db = open(file);
        auto rs = db->OpenRecordset(QStringLiteral("Select * From [%1]").arg(table));
        for (; !rs->Eof(); rs->MoveNext()) {
            QVariantMap row;
            for (int i = 0; i < rs->FieldCount(); ++i)
                row.insert(rs->Fields(i).Name().toLower(), rs->Fields(i).Value());
            rows << row;
        }
        return rows;
    }

    QStringList messages() const { return boxes.messages(); }
};

} // namespace palvo::test::org
