#pragma once

// The voucher organisation with the account master windows registered, the
// columns the structure upgrade adds to Account, and helpers to open a
// master window as its menu command or opener does.

#include "VoucherFixture.h"

#include "accounts/modAccountMasters.h"
#include "platform/forms/FormRegistry.h"

namespace palvo::test {

// The columns the structure upgrade appends to Account, which the account
// master writes.
inline void addUpgradedAccountColumns(dao::Database& db)
{
    for (const char* sql : {"Alter Table Account Add Column ContactPerson Text(255)",
                            "Alter Table Account Add Column Birthday DateTime",
                            "Alter Table Account Add Column Anniversary DateTime"}) {
        try {
            db.Execute(QString::fromLatin1(sql));
        } catch (const vb::Error&) {
        }
    }
}

class AccountMastersTest : public VoucherTest {
protected:
    void SetUp() override
    {
        VoucherTest::SetUp();
        registerAccountMasterForms();
        addUpgradedAccountColumns(db());
    }

    // The registry outlives the test: the other tests of this binary expect
    // the masters (and the report window) unregistered.
    void TearDown() override
    {
        VoucherTest::TearDown();
        for (const char* name : {"frmAccounts", "frmAccountsGroup", "frmAccountBook", "frmOpeningBalances",
                                 "frmStdNarration", "frmAdditional", "frmCRViewer"})
            forms::FormRegistry::instance().unregisterForm(QString::fromLatin1(name));
    }

    template <class T>
    T* openShown(const char* name)
    {
        auto* w = dynamic_cast<T*>(forms::openForm(QString::fromLatin1(name)));
        EXPECT_TRUE(w) << name;
        if (w)
            showActive(w);
        settle();
        return w;
    }

    QVariant cell(const QString& sql, const QVariantList& params = {}) { return value(sql, params); }
    QString text(const QString& sql, const QVariantList& params = {}) { return value(sql, params).toString(); }
};

} // namespace palvo::test
