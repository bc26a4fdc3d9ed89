/*
 * Builds the window that the money books share and supplies the pieces from which a book makes its
 * refresh. Form_Load sets the period to today, fills the combos and calls the book's ShowBook, and
 * OK calls it again. A refresh sets up the columns, joins the condition helpers to its statement,
 * adds the rows and ends with finishList. Bound values go by position, so the helpers that take
 * params must be called in the order in which their text enters the statement. The txtSearch boxes
 * are null until a book creates them, and a null box counts as an empty one.
 */
#include "members/MoneyBookFrame.h"

#include "accounts/modAccountLabels.h"
#include "common/BuildNumericFilter.h"
#include "common/Connections.h"
#include "common/FormatValue.h"
#include "common/MainWindow.h"
#include "common/modVoucherModify.h"
#include "grid/ZeroDave.h"
#include "controls/button/DrawnButton.h"
#include "platform/forms/Colours.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/Guard.h"
#include "platform/vb/vb.h"

#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace palvo {

namespace {

// Red sits in the low byte and blue in the high one, the reverse of Qt's 0xRRGGBB: rgb(115, 134,
// 6) is 115 + 134 * 256 + 6 * 65536 = 427635.
constexpr long rgb(int r, int g, int b) { return long(r) + long(g) * 256 + long(b) * 65536; }

constexpr long kTotalsBack = rgb(115, 134, 6);
constexpr long kWhite = rgb(255, 255, 255);

// Drops the time of day and writes the day as the date literals want it: 5 March 2024 gives
// "2024,03,05".
QString sqlDay(const QDateTime& d) { return FormatValue(vb::MakeDate(d.date()), QStringLiteral("yyyy,mm,dd")).toString(); }

// The cell text of a field: Null gives an empty cell, a number its digits,
// a date its date text.
QString cellOf(const QVariant& v) { return vb::IsNull(v) || !v.isValid() ? QString() : vb::CStr(v); }

// A byte of 0x80 or more belongs to a longer UTF-8 sequence. Text without one has a single byte
// for each character, so addRecordRow can append it as Latin-1 and skip the decoding.
bool isAscii(QByteArrayView text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

} // namespace

double amountOf(const QVariant& v) { return vb::IsNull(v) || !v.isValid() ? 0.0 : vb::CDbl(v); }

MoneyBookFrame::MoneyBookFrame(const QString& formName, const QString& header)
{
    setObjectName(formName);
    auto* outer = new QVBoxLayout(this);

    auto* Frame7 = new QGroupBox(this);
    Frame7->setObjectName(QStringLiteral("Frame7"));
    auto* top = new QHBoxLayout(Frame7);
    top->addWidget(createHeader(header), 1);
    QFont headerFont = lblHeader->font();
    headerFont.setBold(true);
    headerFont.setPointSizeF(16);
    lblHeader->setFont(headerFont);
    auto picker = [&](const char* name, const QString& caption) {
        auto* p = new forms::DatePicker(Frame7);
        p->setObjectName(QLatin1String(name));
        p->setToolTip(QStringLiteral("Click to Choose End Date"));
        top->addWidget(new QLabel(caption, Frame7));
        top->addWidget(p);
        return p;
    };
    dtpFromDate = picker("dtpFromDate", QStringLiteral("From"));
    dtpToDate = picker("dtpToDate", QStringLiteral("To"));
    auto button = [&](const char* name, const QString& caption) {
        auto* b = new controls::DrawnButton(caption, Frame7);
        b->setObjectName(QLatin1String(name));
        top->addWidget(b);
        return b;
    };
    cmdOK = button("cmdOK", QStringLiteral("&OK"));
    cmdNew = button("cmdNew", QStringLiteral("&New"));
    cmdClose = button("cmdClose", QStringLiteral("&Close"));
    outer->addWidget(Frame7);

    Frame2 = new QGroupBox(QStringLiteral("Search"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    // Kept as a member because a book's own fields and totals boxes join this row later, standing
    // left to right in the order of the calls that add them.
    searchRow_ = new QHBoxLayout(Frame2);
    outer->addWidget(Frame2);

    // Has Frame2 as its parent but no place in a layout yet; addSearchField is what gives such a
    // field its caption and its place in the row.
    cboAccountName = new QComboBox(Frame2);
    cboAccountName->setObjectName(QStringLiteral("cboAccountName"));
    forms::setComboStyle(cboAccountName, forms::ComboStyle::DropdownList);

    LV1 = new controls::ZeroDave(this);
    LV1->setObjectName(QStringLiteral("LV1"));
    LV1->ReadProperties();
    QFont gridFont(QStringLiteral("Calibri"));
    gridFont.setBold(true);
    gridFont.setPointSizeF(11.25);
    LV1->setFont(gridFont);
    LV1->setFontHeader(gridFont);
    LV1->setBackColorEvenRows(rgb(237, 255, 134));
    LV1->setBackColorSel(rgb(147, 160, 112));
    LV1->setForeColorSel(kWhite);
    LV1->setGridColor(rgb(164, 186, 130));
    LV1->setFocusRectColor(rgb(254, 255, 150));
    LV1->setThemeStyle(5);
    LV1->setThemeColor(5);
    LV1->setThemeCustomColorFrom(rgb(115, 134, 6));
    LV1->setThemeCustomColorTo(rgb(237, 255, 134));
    LV1->setAppearance(0);
    LV1->setAllowColumnResizing(true);
    LV1->setAllowColumnSort(false);
    LV1->setAllowEdit(false);
    LV1->setTotalsLineShow(false);
    LV1->setAllowWordWrap(false);
    outer->addWidget(LV1, 1);
    resize(1014, 641);

    // ShowBook and cmdNew_Click are pure virtual, so they may be reached only from these hooks,
    // once the book's own constructor has run, and not called directly here.
    hooks(cmdOK).Click = [this] { ShowBook(); };
    hooks(cmdNew).Click = [this] { cmdNew_Click(); };
    hooks(cmdClose).Click = [this] { Unload(); };
    connect(LV1, &controls::ZeroDave::DblClick, this, [this] { forms::guard(this, [this] { LV1_DblClick(); }); });
    connect(LV1, &controls::ZeroDave::KeyDown, this, [this](int& KeyCode, int&) {
        if (KeyCode != vb::vbKeyReturn)
            return;
        // Errors of the key's open are passed over.
        try {
            LV1_DblClick();
        } catch (...) {
        }
    });
}

void MoneyBookFrame::addSearchField(QWidget* field, const QString& caption)
{
    auto* column = new QVBoxLayout;
    column->addWidget(new QLabel(caption, Frame2));
    column->addWidget(field);
    searchRow_->addLayout(column);
}

QLineEdit* MoneyBookFrame::addSearchBox(const char* name, const QString& caption)
{
    auto* b = new QLineEdit(Frame2);
    b->setObjectName(QLatin1String(name));
    addSearchField(b, caption);
    return b;
}

QLineEdit* MoneyBookFrame::addTotalBox(const char* name, const QString& caption)
{
    auto* b = new QLineEdit(Frame2);
    b->setObjectName(QLatin1String(name));
    b->setReadOnly(true);
    b->setAlignment(Qt::AlignRight);
    forms::setBackColor(b, kTotalsBack);
    forms::setForeColor(b, kWhite);
    auto* column = new QVBoxLayout;
    auto* label = new QLabel(caption, Frame2);
    // A QLabel leaves its background unpainted unless told to fill it, and this caption is white.
    label->setAutoFillBackground(true);
    forms::setBackColor(label, kTotalsBack);
    forms::setForeColor(label, kWhite);
    column->addWidget(label);
    column->addWidget(b);
    searchRow_->addLayout(column);
    return b;
}

// The order matters: the database must be open before the combos are filled, and ShowBook reads
// the dates and combos for its conditions, so it comes last. The first list covers a single day,
// today.
void MoneyBookFrame::Form_Load()
{
    Move(0, 12);
    OpenOrganisationDatabase();
    const QDate today = vb::Today();
    dtpFromDate->setValue(today);
    dtpToDate->setValue(today);
    FillCombo(cboAccountName, QStringLiteral("Select AccountID, AccountName From Account Where AccountsGroupID IN(26,27) Order By AccountName"),
              true, QStringLiteral("-----On Account of-----"), 0);
    cboAccountName->setCurrentIndex(0);
    FillOwnCombo();
    ShowBook();
}

void MoneyBookFrame::Form_Activate() { RegMDIChild(this); }

// Captions and formats are read as Latin-1, so the literals in a Column should stay within it.
// Redraw is on again when this returns; a book that wants its rows added without repainting
// switches it off afterwards and leaves finishList to switch it back on.
void MoneyBookFrame::setUpColumns(const std::vector<Column>& columns)
{
    LV1->setRedraw(false);
    LV1->Clear();
    LV1->ClearAll();
    LV1->setMinRowHeight(260);
    LV1->setShowRowNumbers(true);
    LV1->setShowRowNumbersVary(true);
    for (const Column& c : columns)
        LV1->AddColumn(QString::fromLatin1(c.caption), c.width, c.alignment, c.dataType, QString::fromLatin1(c.format), QString(), 4,
                       c.wrap, 0, c.width > 0, true);
    LV1->setColumnHeaderSmall(false);
    LV1->ColWidthAutoSize();
    LV1->setScrollBars(1);
    LV1->ColForceFit();
    LV1->setRedraw(true);
}

// Has no leading AND, unlike the envelope, person and account conditions, so it goes first after
// Where. Both ends belong to the period: 1 to 3 March 2024 gives [Date] Between #2024,03,01# And
// #2024,03,03#.
QString MoneyBookFrame::periodCondition() const
{
    return QStringLiteral(" [Date] Between #") + sqlDay(dtpFromDate->Value()) + QStringLiteral("# And #")
           + sqlDay(dtpToDate->Value()) + QStringLiteral("# ");
}

QString MoneyBookFrame::envelopeCondition(QVariantList& params) const
{
    if (!txtSearch || txtSearch->text().isEmpty())
        return {};
    // Val takes the number at the start of the text, so "12a" looks for envelope 12, and text that
    // starts with no number looks for 0.
    params << vb::Val(txtSearch->text());
    return QStringLiteral(" AND EnvNo = ? ");
}

QString MoneyBookFrame::personCondition(QVariantList& params) const
{
    if (!txtSearch1 || txtSearch1->text().isEmpty())
        return {};
    // The star makes it a search by the beginning of the name: "Smi" binds "Smi*".
    params << txtSearch1->text() + u'*';
    return QStringLiteral(" AND PersonName Like ? ");
}

// Takes no params, since BuildNumericFilter returns finished text, so this condition does not
// shift the positions of the bound values.
QString MoneyBookFrame::amountCondition(const QString& column) const
{
    if (!txtSearch2 || txtSearch2->text().isEmpty())
        return {};
    return BuildNumericFilter(column, txtSearch2->text());
}

// The id 0 stands for no account chosen and adds no condition. The column goes into the text as
// given, so it must be a field name fixed in the code; only the id is bound.
QString MoneyBookFrame::accountCondition(const QString& column, QVariantList& params) const
{
    const double id = GetComboId(cboAccountName);
    if (id == 0)
        return {};
    params << id;
    return QStringLiteral(" AND ") + column + QStringLiteral(" = ? ");
}

void MoneyBookFrame::addRow(const QVariantList& cells)
{
    QStringList line;
    line.reserve(cells.size());
    for (const QVariant& v : cells)
        line << cellOf(v);
    LV1->AddItemCells(line);
}

// Works on the current record without moving it; stepping to the next one is left to the caller.
// The returned amounts follow the order of `amounts`, not of the fields: for {5, 3} the first is
// field 5. The indexes must be below the field count.
std::vector<double> MoneyBookFrame::addRecordRow(dao::Recordset& rs, std::initializer_list<int> dates,
                                                 std::initializer_list<int> amounts)
{
    const int n = rs.FieldCount();
    QStringList cells;
    cells.reserve(n);
    dao::Recordset::Cell cell;
    for (int i = 0; i < n; ++i) {
        // The new cell starts empty and is filled through this reference, so a Null needs no work
        // to show as an empty cell.
        QString& line = cells.emplace_back();
        // A date column skips the peek, because its raw cell would show the stored form and not
        // the date text.
        const bool date = std::find(dates.begin(), dates.end(), i) != dates.end();
        // Cells read as stored where their text does not depend on the column's type.
        if (!date && rs.peek(i, cell)) {
            switch (cell.kind) {
            case dao::Recordset::Cell::Null:
                break;
            case dao::Recordset::Cell::Integer:
                line += QString::number(cell.integer);
                break;
            case dao::Recordset::Cell::Real:
                line += vb::CStr(cell.real);
                break;
            case dao::Recordset::Cell::Text:
                if (isAscii(cell.text))
                    line += QLatin1StringView(cell.text.data(), cell.text.size());
                else
                    line += QString::fromUtf8(cell.text);
                break;
            case dao::Recordset::Cell::Blob:
                line += cellOf(rs.Fields(i).Value());
                break;
            }
            continue;
        }
        line += cellOf(rs.Fields(i).Value());
    }
    LV1->AddItemCells(cells);
    std::vector<double> out;
    out.reserve(amounts.size());
    for (int i : amounts) {
        // Numbers and Nulls are added up straight from the raw cell. Text and blobs go through the
        // field's value and amountOf, which converts them.
        if (rs.peek(i, cell) && cell.kind != dao::Recordset::Cell::Text && cell.kind != dao::Recordset::Cell::Blob)
            out.push_back(cell.kind == dao::Recordset::Cell::Null ? 0.0
                          : cell.kind == dao::Recordset::Cell::Integer ? double(cell.integer) : cell.real);
        else
            out.push_back(amountOf(rs.Fields(i).Value()));
    }
    return out;
}

// The blank rows become part of the list, so code that walks it must expect empty rows after the
// last record. The boxes in `totals` are not tested for null and must have been created; a total
// of 12.5 shows as "12.50".
void MoneyBookFrame::finishList(const std::vector<std::pair<QLineEdit*, double>>& totals)
{
    for (int i = 0; i < 20; ++i)
        LV1->AddItem();
    LV1->ColForceFit();
    LV1->setRedraw(true);
    LV1->Refresh();
    for (const auto& [box, total] : totals)
        box->setText(FormatValue(total, QStringLiteral("0.00")).toString());
}

void MoneyBookFrame::PrintAccountLabels()
{
    // The qualified name reaches the free function; unqualified, the name would find this method
    // itself.
    forms::guard(this, [this] { palvo::PrintAccountLabels(*LV1); });
}

} // namespace palvo
