#pragma once

// The organisation's letterhead as the printed pages stage it, from the one
// row of its Company table, so that every page prints the same one:
//   c1..c7   CompanyName, Address, Address2, City, Phone, Mobile, Email
//   C8, C9   TINNo (the organisation window's "Country") and CSTNo ("Account #")
//   C15      ITPAN ("Tax ID"): the letterhead prints it from here on every
//            page, since C10 holds other things on some of them
// The designs print C8 and C9 alike with or without the prefixes below.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>
#include <vector>

namespace palvo {

namespace dao {
class Database;
}

// Bare: C8 and C9 as stored, a Null kept. Prefixed: C8 "TIN No. " + TINNo,
// C9 "CST No. " + CSTNo and C10 "PAN No. " + ITPAN, each only when the field
// holds a text (the ledger's form).
enum class TaxLines { Bare, Prefixed };
// No Company row: Raise gives 3021, Blank stages every column empty.
enum class NoCompany { Raise, Blank };

using StagedColumns = std::vector<std::pair<QString, QVariant>>;
StagedColumns letterheadColumns(dao::Database& org, TaxLines tax = TaxLines::Bare, NoCompany missing = NoCompany::Raise);

// The bare form for a statement that names its columns: the columns as
// "c1, c2, c3, c4, c5, c6, c7, C8, C9, C15", the values in that order and
// then those of the Company fields `more` (for the columns a page stages
// beside the letterhead); without a Company row each value is Null.
QStringList letterheadColumnNames();
QString letterheadColumnList();
QVariantList letterheadValues(dao::Database& org, NoCompany missing = NoCompany::Raise, const QStringList& more = {});
// The same values as texts, a Null as the empty text, all empty without a
// Company row; all empty too when `onlyWithOption` and the setting
// Options.PrintCompanyName is not "Y".
QVariantList letterheadTexts(dao::Database& org, bool onlyWithOption = false);

} // namespace palvo
