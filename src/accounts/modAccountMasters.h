#pragma once

// What the account master windows share: the organisation database they
// work on, new identifiers, the name checks, the rename cascade and the use
// checks of an account, and the search conditions of the two account lists.

#include "platform/dao/dao.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace palvo {

namespace forms {
class Form;
}

// OrganisationDatabase, or error 91 when none is open.
dao::Database& accountsDb();

// True when an account of that name (letter case and blanks around it not
// counting) exists other than `exceptId` (0: any).
bool accountNameExists(const QString& name, double exceptId);

// Writes the account's name into every table that keeps a copy of it.
// Tables and columns this organisation does not have are passed over.
void renameAccountEverywhere(dao::Database& db, double AccountID, const QString& name);

// The message of the first table that refers to the account, then of an
// opening balance other than 0; "" when neither stops its deletion.
QString accountUseMessage(dao::Database& db, double AccountID);

// The opening balance of the Account row the recordset stands on (its edit
// buffer while one is open), as the books count it: a debit plus, anything
// else minus, none 0. Zero is the same on either side.
double countedOpening(dao::Recordset& account);

// The column of Account that a field list's item stands for.
QString accountFieldColumn(const QString& item);

// "column Like ?" with the text and the wild card as its parameter, for each
// search pair whose text is not empty, joined with And; "" when all are
// empty. An empty text asks for nothing, so that accounts with an empty
// field are listed too.
QString prefixConditions(const QList<QPair<QString, QString>>& columnAndText, QVariantList& params);

// Called by the account master as it unloads.
void accountMasterUnloaded(forms::Form* master);

// Registers the account master windows: "frmAccounts", "frmAccountsGroup",
// "frmAccountBook", "frmOpeningBalances", "frmStdNarration" and "frmAdditional".
void registerAccountMasterForms();

} // namespace palvo
