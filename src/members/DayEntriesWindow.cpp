/*
 * Runs a window for one day's entries of one transaction type, with a form for a single entry
 * above and the day's list with its totals below. The constructor makes the widgets and derives
 * the list query from kind_, and startLoad opens the database before anything is listed. An entry
 * is loaded by openStoredEntry and saved through writeEntry, after which refreshDayList moves just
 * that entry's row when it can and otherwise falls back to FillDayList. Change stamps taken around
 * reads and saves decide whether kept answers and the listed rows still match the database.
 * listedRows_ has to stay row for row in step with LVDr, and the hidden identifier box together
 * with the save button's text tells whether an entry is loaded.
 */
#include "members/DayEntriesWindow.h"

#include "accounts/modMasterHandOff.h"
#include "accounts/modQuickEntry.h"
#include "accounts/modVoucher.h"
#include "common/BuildNumericFilter.h"
#include "common/Connections.h"
#include "common/FormatValue.h"
#include "common/MainWindow.h"
#include "common/Session.h"
#include "common/dbModule.h"
#include "common/modAmountText.h"
#include "common/modAutoSizeComboWidth.h"
#include "common/modDateFunctions.h"
#include "common/modListView.h"
#include "common/modRecordFields.h"
#include "common/modVoucherModify.h"
#include "controls/button/DrawnButton.h"
#include "members/memberWidgets.h"
#include "platform/dao/dao.h"
#include "platform/forms/Colours.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/ListView.h"
#include "platform/vb/vb.h"

#include <QChildEvent>
#include <QComboBox>
#include <QFrame>
#include <QGlyphRun>
#include <QHash>
#include <QRawFont>
#include <QTextLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace palvo {

using memberWidgets::named;
using memberWidgets::text;

namespace {

// The characters an amount of the list shows: a minus, the digits and the point.
const QString kAmountCharacters = QStringLiteral("-0123456789.");

// Whether `font` lays out each pair of those characters, and all of them in
// a row, as the same glyphs in the same places without shaping as with it:
// then an amount needs none. Found once for each font.
bool amountsSameUnshaped(const QFont& font)
{
    static QHash<QString, bool> known;
    const QString key = font.key();
    if (const auto found = known.constFind(key); found != known.cend())
        return *found;
    // The twelve characters in a row, then each of the 144 ordered pairs with a space ahead of it,
    // 444 characters in all. A pair is enough to show kerning or a joined glyph between two
    // neighbours.
    QString probe = kAmountCharacters;
    for (QChar a : kAmountCharacters)
        for (QChar b : kAmountCharacters)
            probe += u' ' + QString(a) + b;
    const auto laidOut = [&probe](const QFont& f) {
        QTextLayout layout(probe, f);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        QList<quint32> glyphs;
        QList<QPointF> places;
        QStringList faces;
        for (const QGlyphRun& run : layout.glyphRuns()) {
            glyphs += run.glyphIndexes();
            places += run.positions();
            const QRawFont raw = run.rawFont();
            // Glyph numbers mean something only within their own font, so the face and size of
            // each run are compared along with them; otherwise two fallback fonts could look alike
            // by chance.
            faces << raw.familyName() + u'\n' + raw.styleName() + u'\n' + QString::number(raw.pixelSize());
        }
        return std::make_tuple(glyphs, places, faces, line.naturalTextWidth());
    };
    QFont unshaped = font;
    // The two layouts differ in this one flag alone, so any difference between them comes from
    // shaping.
    unshaped.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
    const bool same = laidOut(font) == laidOut(unshaped);
    known.insert(key, same);
    return same;
}

// A total's box. A save writes new totals, and a line box lays its text out
// as it takes it: where the font shows amounts alike without shaping, the
// box lays them out without it, at a third of the cost, showing the same.
class TotalBox : public QLineEdit {
public:
    explicit TotalBox(QWidget* parent) : QLineEdit(parent) { fitFont(); }

protected:
    void changeEvent(QEvent* event) override
    {
        QLineEdit::changeEvent(event);
        // Setting the font in fitFont raises this same event, and fitting_ stops the box from
        // answering its own change. A change from outside, such as a new window font, is measured
        // afresh.
        if (event->type() == QEvent::FontChange && !fitting_)
            fitFont();
    }

private:
    // Only the style strategy is the box's own: every other property of the
    // font still comes from the window.
    void fitFont()
    {
        QFont shaped = font();
        // The flag the box may have set earlier is removed first, so the question is asked about
        // the font as it comes from the window, and both states of the box share one remembered
        // answer.
        shaped.setStyleStrategy(QFont::StyleStrategy(shaped.styleStrategy() & ~QFont::PreferNoShaping));
        const bool unshaped = amountsSameUnshaped(shaped);
        if (unshaped == bool(font().styleStrategy() & QFont::PreferNoShaping))
            return;
        // A new QFont has no property marked as set, so after the next step only the style
        // strategy overrides what the box inherits.
        QFont own;
        own.setStyleStrategy(unshaped ? QFont::StyleStrategy(shaped.styleStrategy() | QFont::PreferNoShaping)
                                      : shaped.styleStrategy());
        fitting_ = true;
        setFont(own);
        fitting_ = false;
    }

    bool fitting_ = false;
};

QLineEdit* totalBox(QWidget* parent, const char* name)
{
    auto* box = named(new TotalBox(parent), name);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight);
    forms::setTabStop(box, false);
    return box;
}

// Tells of what may change the field colours: a widget's palette, a
// widget come or gone.
class ColourWatch : public QObject {
public:
    // The callback's argument tells how much may have changed: false for colours alone, true when
    // widgets came or went, so that applyFieldColours has to set up its watch again.
    ColourWatch(QObject* parent, std::function<void(bool children)> changed)
        : QObject(parent), changed_(std::move(changed))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::PaletteChange:
        case QEvent::ApplicationPaletteChange:
            changed_(false);
            break;
        case QEvent::ChildAdded:
        case QEvent::ChildRemoved:
            // Children that are not widgets, such as layouts and timers, carry no colours and are
            // passed over.
            if (static_cast<QChildEvent*>(event)->child()->isWidgetType())
                changed_(true);
            break;
        case QEvent::ParentChange:
            changed_(true);
            break;
        default:
            break;
        }
        // The event is only observed, and the watched widget still gets it.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(bool)> changed_;
};

} // namespace

double boxNumber(const QLineEdit* box) { return numericValue(box->text()); }

namespace {

// A listed row's identifier as its first column shows it; NaN, equal to
// none, for a Null one.
double idOf(const QVariant& v)
{
    bool number = false;
    const double id = vb::IsNullOrEmpty(v) ? 0 : v.toDouble(&number);
    return number ? id : std::nan("");
}

} // namespace

// A busy day lists thousands of rows: whole numbers and whole paise, nearly
// every value, are written directly; anything else goes through the
// runtime's formatting.
QString listText(const QVariant& v)
{
    if (vb::IsNullOrEmpty(v))
        return {};
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        // Below 1e15 a double holds whole numbers exactly and they fit a 64-bit integer, so 12.0
        // gives "12" with nothing lost, while 12.5 goes on to CStr.
        if (std::abs(d) < 1e15 && d == std::trunc(d))
            return QString::number(qint64(d));
    }
    return vb::CStr(v);
}

QString listAmount(const QVariant& v)
{
    if (vb::IsNullOrEmpty(v))
        return {};
    if (v.typeId() == QMetaType::Double) {
        const double cents = v.toDouble() * 100;
        // 12.5 becomes 1250, a whole number, and is written "12.50". 0.29 times 100 comes out
        // slightly below 29 in binary, so it fails the test and takes the slower formatting; the
        // test decides the speed and not the value shown.
        if (std::abs(cents) < 1e15 && cents == std::trunc(cents))
            return QString::number(cents / 100, 'f', 2);
    }
    return FormatValue(v, QStringLiteral("0.00")).toString();
}

DayEntriesWindow::DayEntriesWindow(const DayEntriesKind& kind) : kind_(kind)
{
    terms_ = orderTerms();
    // Fills keyAt_ and columnCount_ as well, through its reference arguments. Every later read of
    // the list relies on the field positions settled here.
    select_ = listSelect(keyAt_, columnCount_);
    QStringList columns;
    for (const QString& c : kind_.columns.split(u','))
        columns << c.trimmed();
    // Positions of the amounts among the selected columns, -1 when not found. refreshDayList uses
    // them to take amounts from a save's own values, and with -1 it reads the row back instead.
    amountAt_ = int(columns.indexOf(kind_.amountField));
    secondAt_ = kind_.secondAmountField.isEmpty() ? -1 : int(columns.indexOf(kind_.secondAmountField));
    txtDate = named(new QLineEdit(this), "txtDate");
    dtpDate = named(new forms::DatePicker(this), "dtpDate");
    dtpDate->setToolTip(QStringLiteral("Click to Choose Date"));
    txtEnvNo = named(new QLineEdit(this), "txtEnvNo");
    cboPersonName = named(new QComboBox(this), "cboPersonName");
    forms::setComboStyle(cboPersonName, forms::ComboStyle::DropdownList);
    txtAmount = named(new QLineEdit(this), "txtAmount");
    txtAmount->setAlignment(Qt::AlignRight);
    cboAccountName = named(new QComboBox(this), "cboAccountName");
    forms::setComboStyle(cboAccountName, forms::ComboStyle::DropdownList);
    cboShortNarration = named(new QComboBox(this), "cboShortNarration");
    forms::setComboStyle(cboShortNarration, forms::ComboStyle::DropdownCombo);
    cmdSave = named(new controls::DrawnButton(memberWidgets::kSave, this), "cmdSave");
    cmdClose = named(new controls::DrawnButton(this), "cmdClose");
    cmdClose->setPicture(style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdClose->setToolTip(QStringLiteral("Close"));
    Frame2 = named(new QFrame(this), "Frame2");
    // Holds the identifier of the entry being edited although nobody sees it. loaded() and
    // followIdentifierBox go by its text, and as its name starts with txt, clearUpperHalf empties
    // it along with the visible boxes.
    txtVoucherID = named(new QLineEdit(Frame2), "txtVoucherID");
    txtTranType = named(new QLineEdit(Frame2), "txtTranType");
    Frame2->hide();

    LVDr = named(new forms::ListView(this), "LVDr");
    LVDr->setCheckboxes(true);
    LVDr->setToolTip(QStringLiteral("Double Click to edit.  Press <Delete> to Delete."));
    // Spares the tree from measuring each row, which counts on a day with thousands of them; it
    // requires that all rows really are of one height.
    LVDr->setUniformRowHeights(true);
    // The rows must stay in the order of listedRows_, since refreshDayList finds, removes and
    // inserts by position in both.
    LVDr->header()->setSectionsClickable(false);
    picGrdClr = named(new QLabel(this), "picGrdClr");
    forms::setBackColor(picGrdClr, 0xF3F3ED);
    picGrdClr->hide();
    fraDr = named(new QFrame(this), "fraDr");
    txtSearch = named(new QLineEdit(fraDr), "txtSearch");
    txtSearch1 = named(new QLineEdit(fraDr), "txtSearch1");
    txtSearch2 = named(new QLineEdit(fraDr), "txtSearch2");
    txtSearch3 = named(new QLineEdit(fraDr), "txtSearch3");
    txtTotalAmount = totalBox(fraDr, "txtTotalAmount");
    // Made only for kinds with a second amount, so code that uses this box tests the pointer
    // first.
    if (!kind_.secondAmountField.isEmpty())
        txtTotalDiscountAmt = totalBox(fraDr, "txtTotalDiscountAmt");
    cmdDelete = named(new controls::DrawnButton(QStringLiteral("&Delete"), fraDr), "cmdDelete");
    fraNavigation = named(new QFrame(this), "fraNavigation");
    fraNavigation->setToolTip(QStringLiteral("Information Section"));
    cmdFirst = named(new controls::DrawnButton(QStringLiteral("|<<"), fraNavigation), "cmdFirst");
    cmdPrev = named(new controls::DrawnButton(QStringLiteral("<<"), fraNavigation), "cmdPrev");
    cmdNext = named(new controls::DrawnButton(QStringLiteral(">>"), fraNavigation), "cmdNext");
    cmdLast = named(new controls::DrawnButton(QStringLiteral(">>|"), fraNavigation), "cmdLast");

    // The step tells where to go: -1 and 1 are the first and last day with entries, -2 and 2 the
    // nearest earlier and later one.
    hooks(cmdFirst).Click = [this] { moveToDay(-1); };
    hooks(cmdPrev).Click = [this] { moveToDay(-2); };
    hooks(cmdNext).Click = [this] { moveToDay(2); };
    hooks(cmdLast).Click = [this] { moveToDay(1); };
    hooks(cmdDelete).Click = [this] { cmdDelete_Click(); };
    hooks(LVDr).DblClick = [this] { LVDr_DblClick(); };
    // A tick set by hand or by code: a save's update of the list clears them.
    connect(LVDr, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem*, int column) {
        if (column == 0)
            ticksTouched_ = true;
    });
    hooks(LVDr).KeyDown = [this](int& KeyCode, int) { LVDr_KeyDown(KeyCode); };
    hooks(cmdSave).Click = [this] { cmdSave_Click(); };
    hooks(cmdClose).Click = [this] { Unload(); };
}

// The colour watch goes first: the widgets it watches outlive this part of
// the window.
DayEntriesWindow::~DayEntriesWindow() { delete colourWatch_; }

// Places the widgets the constructor made; nothing is created here but labels, layouts and the
// panel itself. extraButtons may be null. The caller gets the panel and puts it into its own
// layout.
QWidget* DayEntriesWindow::buildLowerHalf(QWidget* extraButtons)
{
    auto* lower = new QWidget(this);
    auto* outer = new QVBoxLayout(lower);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* filters = new QGridLayout(fraDr);
    filters->setContentsMargins(0, 0, 0, 0);
    int column = 0;
    auto add = [&](const char* label, QWidget* box) {
        filters->addWidget(new QLabel(QLatin1String(label), fraDr), 0, column);
        filters->addWidget(box, 1, column++);
    };
    add("Env No.", txtSearch);
    add("Or  Name", txtSearch1);
    add("On Account of", txtSearch2);
    add("Amount Range", txtSearch3);
    // An empty column that takes up all spare width, so the filters stay on the left and the
    // totals and the delete button on the right.
    filters->setColumnStretch(column++, 1);
    add("Total Amount", txtTotalAmount);
    if (txtTotalDiscountAmt)
        add("Total Advantage", txtTotalDiscountAmt);
    filters->addWidget(cmdDelete, 1, column++);
    outer->addWidget(fraDr);
    outer->addWidget(LVDr, 1);
    auto* nav = new QHBoxLayout(fraNavigation);
    nav->setContentsMargins(0, 0, 0, 0);
    for (QWidget* b : {cmdFirst, cmdPrev, cmdNext, cmdLast})
        nav->addWidget(b);
    nav->addStretch(1);
    if (extraButtons)
        nav->addWidget(extraButtons);
    outer->addWidget(fraNavigation);
    return lower;
}

dao::Database& DayEntriesWindow::orgDb() const { return require(connections().OrganisationDatabase); }

bool DayEntriesWindow::refused(const char* action) const
{
    const QString a = QLatin1String(action);
    // The key holds the user's position as well as the action, so an answer kept for one position
    // is not given to another.
    return keptRead(QStringLiteral("refused\n") + session().CurrentUserPosition + u'\n' + a,
                    [&] { return QVariant(VoucherRightRefused(a)); })
        .toBool();
}

DayEntriesWindow::KeptReads::KeptReads(DayEntriesWindow& window) : window_(window)
{
    // Scopes may be nested, and only the outermost one compares stamps; inner ones share its
    // decision. The matching test in the destructor keeps the count even.
    if (window_.keeping_++ != 0)
        return;
    const dao::ChangeStamp now = window_.orgDb().changeStamp();
    window_.wroteKeeping_ = false;
    // Inside a transaction the reads may see what is later rolled back.
    window_.keepable_ = !now.inTransaction;
    // Kept answers outlive a scope and serve the next one as long as the stamp shows the same
    // contents. When it does not, or inside a transaction, they are all dropped and the scope
    // starts empty.
    if (!window_.keepable_ || !window_.keptStamp_.sameContents(now)) {
        window_.kept_.clear();
        window_.keptStamp_ = window_.keepable_ ? now : dao::ChangeStamp{};
    }
}

DayEntriesWindow::KeptReads::~KeptReads()
{
    if (--window_.keeping_ != 0 || !window_.keepable_)
        return;
    // The save's own write touches none of what is kept: the reads stand
    // after it when nothing else changed; any other change shows at the
    // next stamp.
    if (window_.wroteKeeping_ && window_.savedAlone(window_.keptStamp_))
        window_.keptStamp_ = window_.savedAfter_;
}

QVariant DayEntriesWindow::keptRead(const QString& key, const std::function<QVariant()>& read) const
{
    // Outside a KeptReads scope this simply reads. Inside one, the first answer for a key is
    // stored and given again; a read that throws stores nothing, so the next call tries once more.
    // The key has to name everything the answer depends on, apart from the database itself.
    const bool keep = keeping_ > 0 && keepable_;
    if (keep)
        if (const auto found = kept_.constFind(key); found != kept_.cend())
            return *found;
    QVariant value = read();
    if (keep)
        kept_.insert(key, value);
    return value;
}

void DayEntriesWindow::setDayColumns(std::initializer_list<DayColumn> columns)
{
    LVDr->clearColumnHeaders();
    for (const auto& c : columns)
        LVDr->addColumnHeader(QLatin1String(c.header), c.width, c.align);
}

QString DayEntriesWindow::tickedQuestion(int count) const
{
    return QStringLiteral("You have selected to delete ") + QString::number(count) + QStringLiteral(" entries of ") +
           kind_.transactionType + QStringLiteral("\n\nAre you sure to Delete these entries?");
}

// Loads an entry for editing and returns its recordset. An identifier opens the entry here; 0
// takes the recordset another window left in the hand-off. The hand-off keeps owning it, so the
// reference holds only until another recordset is put there.
dao::Recordset& DayEntriesWindow::openStoredEntry(double VoucherID)
{
    VoucherHandOff& handOff = voucherHandOff();
    if (VoucherID != 0)
        handOff.VoucherRecordset = std::shared_ptr<dao::Recordset>(orgDb().OpenRecordset(
            QStringLiteral("Select * From ") + kind_.table + QStringLiteral(" Where VoucherID = ?"), {VoucherID}));
    dao::Recordset* rs = handOff.VoucherRecordset.get();
    if (!rs || rs->Eof()) {
        // Nothing loaded: a window without an entry is a new entry.
        followIdentifierBox();
        vb::Raise(3021, QStringLiteral("No current record."));
    }
    ReadWhole(*rs);
    const QVariant id = rs->Fields(QStringLiteral("VoucherID")).Value();
    // The entry as it stands now is kept in read_, which later saves and deletions pass on to be
    // compared with what is stored by then.
    read_ = entryRecord(vb::CDbl(vb::Nz(id, 0)));
    read_.read(orgDb());
    // The identifier goes in together with the switch to update mode, since loaded() wants both
    // before it calls the entry loaded.
    txtVoucherID->setText(text(id));
    setUpdateMode(true);
    return *rs;
}

bool DayEntriesWindow::writeEntry(const std::function<void(double VoucherID, const StoredRecord* read)>& write)
{
    dao::Database& db = orgDb();
    // Emptied first, so that after a failed save the stamps of an earlier one cannot speak for
    // this one.
    savedBefore_ = savedAfter_ = {};
    // Stamped just ahead of the attempt that goes through.
    const auto stamped = [&](double id, const StoredRecord* read) {
        savedBefore_ = db.knownStamp();
        write(id, read);
    };
    bool saved = false;
    // A new entry is written with identifier 0 and no record to compare. A loaded one goes through
    // SaveAtDesk with the record as it was read and a callback that loads the entry again.
    if (!loaded()) {
        saved = SavedUnlessDiskFull([&] { stamped(0, nullptr); });
    } else {
        const double id = boxNumber(txtVoucherID);
        saved = SaveAtDesk(db, read_, [&] { stamped(id, &read_); }, [&] { ModifyFields(id); });
        // Deleted at another desk (or here): the window takes a new entry.
        if (!saved && read_.state(db) == StoredRecord::State::Deleted)
            dropGoneEntry();
    }
    if (saved) {
        // As the save's commit left the file, without reading it again.
        const dao::ChangeStamp committed = db.committedStamp();
        // A committed stamp with connection 0 carries nothing usable, so the database is asked for
        // its present stamp instead.
        savedAfter_ = committed.connection != 0 ? committed : db.changeStamp();
        // Lets an enclosing KeptReads scope carry its answers past this save when it closes.
        wroteKeeping_ = true;
    }
    return saved;
}

// Tells whether this window's last save is all that happened to the database since the given
// stamp. The change count is compared only up to the moment before the write, so the save itself
// does not count against it, while dataVersion has to be the same right through to the end. In
// doubt it answers false, which costs the callers a fresh read and no more.
bool DayEntriesWindow::savedAlone(const dao::ChangeStamp& since) const
{
    const dao::ChangeStamp& before = savedBefore_;
    const dao::ChangeStamp& after = savedAfter_;
    return since.connection != 0 && !since.inTransaction && !after.inTransaction && after.dataVersion != -1 &&
           since.connection == before.connection && before.connection == after.connection &&
           since.generation == before.generation && before.generation == after.generation &&
           since.changes == before.changes && since.dataVersion == after.dataVersion;
}

void DayEntriesWindow::showStoredDay(dao::Recordset& rs)
{
    const QVariant date = rs.Fields(QStringLiteral("Date")).Value();
    if (!vb::IsNullOrEmpty(date))
        dtpDate->setValue(date.toDateTime());
    txtDate->setText(FormatDisplayDate(date));
    txtTranType->setText(text(rs.Fields(QStringLiteral("TransactionType")).Value()));
}

// The button's text is the window's mode, so it must not be changed other than through
// setUpdateMode. An entry counts as loaded only when the text says update and the identifier box
// holds a number other than 0.
bool DayEntriesWindow::loaded() const
{
    return cmdSave->text() == memberWidgets::kUpdate && boxNumber(txtVoucherID) != 0;
}

// Switches between a new and a stored entry and shows or hides the button by the matching right,
// since someone may be allowed to add but not to modify, or the reverse.
void DayEntriesWindow::setUpdateMode(bool update)
{
    cmdSave->setText(update ? memberWidgets::kUpdate : memberWidgets::kSave);
    cmdSave->setVisible(!refused(update ? "Modify" : "Add"));
}

void DayEntriesWindow::followIdentifierBox()
{
    if (boxNumber(txtVoucherID) == 0)
        setUpdateMode(false);
}

void DayEntriesWindow::applyRights(bool forLoaded)
{
    cmdSave->setVisible(!refused(forLoaded ? "Modify" : "Add"));
    cmdDelete->setVisible(!refused("Delete"));
}

bool DayEntriesWindow::saveRefused() const { return refused(loaded() ? "Modify" : "Add"); }

void DayEntriesWindow::showDateInBox() { txtDate->setText(displayDate(dtpDate->Value())); }

std::optional<QString> DayEntriesWindow::datePattern() const
{
    try {
        // A failed read is not kept, so the next call tries again; callers see an empty result and
        // fall back to the plain formatting.
        return keptRead(QStringLiteral("date pattern"), [] { return QVariant(DisplayDatePattern()); }).toString();
    } catch (const vb::Error&) {
        return std::nullopt;
    }
}

QString DayEntriesWindow::displayDate(const QDateTime& day) const
{
    const std::optional<QString> pattern = datePattern();
    // A failed read is told as the plain form tells it.
    if (!pattern)
        return FormatDisplayDate(day);
    // Each save shows the same day again.
    if (shownDate_.pattern != *pattern || shownDate_.day != day)
        shownDate_ = {*pattern, day, FormatDisplayDate(day, *pattern)};
    return shownDate_.text;
}

QString DayEntriesWindow::takeDateFromBox()
{
    const QString shown = txtDate->text().trimmed();
    // The box showing the picker's date as it shows dates: read back, it
    // gives that date again (or no date), so the picker stays as it is.
    if (const std::optional<QString> pattern = datePattern();
        pattern && shown == displayDate(dtpDate->Value())) {
        txtDate->setText(shown);
        return txtDate->text();
    }
    // Only text of exactly ten characters is tried as a date. Anything shorter, such as "5/3/24",
    // leaves the picker alone and is replaced by the picker's date.
    if (shown.size() == 10) {
        try {
            SyncDatePicker(shown, dtpDate);
        } catch (const vb::Error&) {
            // Not a whole display date: the picker's date stands and is shown.
        }
    }
    // Whatever was typed, the box is rewritten from the picker, so both agree when the text is
    // returned and saved.
    showDateInBox();
    return txtDate->text();
}

void DayEntriesWindow::applyFieldColours()
{
    long colour = 0;
    try {
        colour = FieldColourValue();
    } catch (const vb::Error&) {
        coloursStand_ = false;
        ApplyFormColours(this);   // tells the error as it stands
        return;
    }
    // The costly pass over all widgets is skipped only when nothing can have changed: the same
    // colour, no palette change or new widget reported, and the remembered labels still there and
    // still clear. The labels are checked by hand because the watch does not answer to a changed
    // background fill; a deleted one shows as a null pointer.
    if (coloursStand_ && coloursWatched_ && colour == fieldColour_ &&
        std::all_of(clearLabels_.cbegin(), clearLabels_.cend(),
                    [](const QPointer<QLabel>& l) { return l && !l->autoFillBackground(); }))
        return;
    ApplyFormColours(this);
    if (!coloursWatched_) {
        // Every widget of the window watched, and the labels found clear.
        if (!colourWatch_)
            colourWatch_ = new ColourWatch(this, [this](bool children) {
                coloursStand_ = false;
                if (children)
                    coloursWatched_ = false;
            });
        // Installing a filter a second time on the same widget only moves it, so renewing the
        // watch after a child came or went does not make events arrive twice.
        installEventFilter(colourWatch_);
        clearLabels_.clear();
        for (QWidget* w : findChildren<QWidget*>()) {
            w->installEventFilter(colourWatch_);
            if (auto* label = qobject_cast<QLabel*>(w); label && !label->autoFillBackground())
                clearLabels_ << label;
        }
        coloursWatched_ = true;
    }
    // The pass's own palette changes are not changes since.
    fieldColour_ = colour;
    // Set last, because the pass itself changes palettes and each of those changes has just
    // cleared it through the watch.
    coloursStand_ = true;
}

void DayEntriesWindow::startLoad()
{
    applyRights(false);
    setupDayList();
    LVDr->addItem(QString());
    BandListViewRows(LVDr, picGrdClr, false, -1);
    LVDr->clearItems();
    ApplyFormColours(this);
    Move(0, 12);
    // Has to come before the Prepare calls below, which reach the database through orgDb().
    OpenOrganisationDatabase();
    for (QWidget* b : {cmdFirst, cmdPrev, cmdNext, cmdLast})
        b->setEnabled(true);
    textBoxes();
    // The reads that follow a save, readied for the first one.
    try {
        // Only the query texts matter here and the collected values are thrown away. The texts are
        // put together as refreshDayList does it, and must stay the same as there for the
        // preparation to be of use. A failure is ignored because those reads still run without it.
        QVariantList params;
        const QString from = dayListFrom(params);
        orgDb().Prepare(select_ + from + QStringLiteral(" AND VoucherID = ?"));
        orgDb().Prepare(QStringLiteral("Select Count(*)") + from);
    } catch (const std::exception&) {
    }
}

// ---- the upper half ----

void DayEntriesWindow::focusColour(QLineEdit* box)
{
    // The order counts: the pass over the whole window comes first and the box's own focus colour
    // last, so that the focused box ends up marked.
    hooks(box).GotFocus = [this, box] {
        ApplyFormColours(this);
        SelectAllAndFocusColour(box);
    };
}

void DayEntriesWindow::focusColour(QComboBox* list)
{
    hooks(list).GotFocus = [this, list] {
        ApplyFormColours(this);
        ComboGotFocus(list);
    };
}

// Wires the keys that the entry windows have in common. accountGroup is copied into the hook,
// since the hook runs long after this call has returned; it says which group a new account is
// opened under.
void DayEntriesWindow::wireSharedFields(double accountGroup)
{
    focusColour(txtEnvNo);
    focusColour(txtAmount);
    SetAmountKeys(*this, txtAmount);
    focusColour(cboPersonName);
    focusColour(cboAccountName);
    hooks(cboShortNarration).GotFocus = [this] {
        ApplyFormColours(this);
        DropDownTypedList(cboShortNarration);
    };
    hooks(txtEnvNo).KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == vb::vbKeyReturn)
            txtEnvNo_Enter();
    };
    hooks(cboPersonName).KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == vb::vbKeyReturn)
            cboPersonName_Enter();
    };
    hooks(cboAccountName).KeyDown = [this, accountGroup](int& KeyCode, int) {
        if (KeyCode == vb::vbKeyF3) {
            // Noted before the master window opens, as Form_Activate reads it when this window
            // comes back: 1 asks for the account lists, 4 for the narrations and 0 for nothing.
            ListToRefresh = 1;
            OpenAccountMasterToAdd(accountGroup, this);
        } else if (KeyCode == vb::vbKeyF1 && GetComboId(cboAccountName) != 0) {
            ListToRefresh = 1;
            OpenAccountMasterToChange(GetComboId(cboAccountName), this);
        }
    };
    hooks(cboShortNarration).KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == vb::vbKeyF3) {
            ListToRefresh = 4;
            OpenNarrationMaster(true, this);
        } else if (KeyCode == vb::vbKeyDelete || KeyCode == vb::vbKeyBack) {
            // Without this the completion run by the Change hook would put back the letters the
            // user has just deleted.
            session().SkipAutoComplete = true;
        }
    };
    hooks(cboShortNarration).Change = [this] { ComboAutoComplete(cboShortNarration); };
}

void DayEntriesWindow::fillPersons()
{
    FillCombo(cboPersonName, QStringLiteral("Select PersonID, PersonName From Person Order By PersonName"), false,
              QString(), 0);
}

void DayEntriesWindow::fillIncomeAccounts()
{
    FillCombo(cboAccountName,
              QStringLiteral("Select AccountID, AccountName From Account Where AccountsGroupID IN(26,27) Order By"
                             " AccountName"),
              false, QString(), 0);
}

void DayEntriesWindow::FillNarrations()
{
    QStringList names;
    try {
        // The names are gathered in the outer variable, so when a read breaks off half way the
        // handler below still has those read so far. An answer taken from the kept reads passes
        // through the same assignment.
        names = keptRead(QStringLiteral("narrations"), [&] {
                    auto rs = orgDb().OpenRecordset(
                        QStringLiteral("SELECT StdNarrationName FROM StdNarration Where Entry = ? Order By StdNarrationName"),
                        {kind_.transactionType});
                    for (; !rs->Eof(); rs->MoveNext())
                        if (!vb::IsNull(rs->Fields(0).Value()))
                            names << rs->Fields(0).Value().toString();
                    return QVariant(names);
                }).toStringList();
    } catch (...) {
        // A read that fails leaves the list emptied, with the names read before.
        forms::SetTextItems(cboShortNarration, names);
        throw;
    }
    // A save reads the same names again: the list is rebuilt and widened
    // only when they differ.
    const bool changed = forms::SetTextItems(cboShortNarration, names);
    // Emptied on every fill, even when the names are the same; a caller that wants to keep typed
    // text has to put it back, as Form_Activate does.
    cboShortNarration->setEditText(QString());
    // The first fill sizes the drop-down even if the names equal what the list held, as when both
    // are empty.
    if (changed || !narrationsSized_)
        AutoSizeComboDropDown(cboShortNarration);
    narrationsSized_ = true;
}

// Collects every line edit whose name begins with txt, wherever it sits in the window. That takes
// in the hidden identifier, the search boxes and the totals, so clearing empties those as well. A
// box made after the first call would be missed.
const QList<QLineEdit*>& DayEntriesWindow::textBoxes()
{
    // The boxes are all made with the window: found once.
    if (textBoxes_.isEmpty())
        for (QLineEdit* box : findChildren<QLineEdit*>())
            if (box->objectName().startsWith(QLatin1String("txt")))
                textBoxes_ << box;
    return textBoxes_;
}

void DayEntriesWindow::clearUpperHalf()
{
    // Empty boxes are skipped to spare them a needless change. While keepRewritten_ is set, the
    // date and the totals stay too, because the steps after a save write them anew and clearing
    // would only lay them out twice.
    for (QLineEdit* box : textBoxes())
        if (!box->text().isEmpty() &&
            !(keepRewritten_ && (box == txtDate || box == txtTotalAmount || box == txtTotalDiscountAmt)))
            box->clear();
}

void DayEntriesWindow::clearAfterSave()
{
    keepRewritten_ = true;
    try {
        clearUpperHalf();
    } catch (...) {
        // The flag has to go back on a failure as well, or later clearings would leave the old
        // date and totals standing.
        keepRewritten_ = false;
        throw;
    }
    keepRewritten_ = false;
}

void DayEntriesWindow::selectStored(QComboBox* combo, const QVariant& id)
{
    forms::setListIndex(combo, FindComboIndexById(combo, vb::CDbl(vb::Nz(id, 0))));
}

void DayEntriesWindow::selectStoredPerson(QComboBox* combo, const QVariant& id, const QVariant& name)
{
    const double person = vb::CDbl(vb::Nz(id, 0));
    int index = FindComboIndexById(combo, person);
    // A stored person missing from the list is added with the name kept in the entry, so that
    // opening an old entry shows its person instead of an empty choice. Identifier 0 means no
    // person and adds nothing.
    if (index < 0 && person != 0) {
        index = forms::AddItem(combo, vb::IsNullOrEmpty(name) ? QString() : vb::CStr(name));
        forms::setItemData(combo, index, long(person));
    }
    forms::setListIndex(combo, index);
}

// Finds the person for a typed envelope number; cboPersonName_Enter goes the other way and fills
// in the number for a chosen person. An empty box, a text that is not a number or a number nobody
// has leaves the choice alone.
void DayEntriesWindow::txtEnvNo_Enter()
{
    if (txtEnvNo->text().isEmpty() || !NumbersHeld({{txtEnvNo, QStringLiteral("Env No.")}}))
        return;
    auto rs = orgDb().OpenRecordset(QStringLiteral("Select PersonID From Person Where EnvNo = ?"), {boxNumber(txtEnvNo)});
    if (rs->Eof())
        return;
    // A person the list lacks (no name) leaves the choice as it was.
    const int found = FindComboIndexById(cboPersonName, vb::CDbl(vb::Nz(rs->Fields(0).Value(), 0)));
    if (found >= 0)
        forms::setListIndex(cboPersonName, found);
}

void DayEntriesWindow::cboPersonName_Enter()
{
    const double person = GetComboId(cboPersonName);
    if (person == 0 && cboPersonName->count() == 0)
        return;
    txtEnvNo->setText(vb::CStr(GetPersonField(person, QStringLiteral("EnvNo"))));
}

void DayEntriesWindow::refillAccountLists(int which)
{
    if (which != 1)
        return;
    fillIncomeAccounts();
}

void DayEntriesWindow::Form_Activate()
{
    RegMDIChild(this);
    // Used once: the pointer is cleared so that later activations leave the focus where the user
    // put it.
    if (initialFocus) {
        initialFocus->setFocus();
        initialFocus = nullptr;
    }
    if (ListToRefresh == 0)
        return;
    // A master's hand-back is taken once; the refill keeps what the user
    // chose and typed.
    const int which = ListToRefresh;
    const TripBack back = TakeMasterTrip(which == 4 ? MasterKind::Narration : MasterKind::Account, this);
    // While the trip goes on, the request stays noted for the next activation; otherwise it is
    // cleared, so that merely switching windows does not refill the list again.
    if (!back.goesOn)
        ListToRefresh = 0;
    if (!back.made)
        return;
    if (which == 4) {
        const QString typed = cboShortNarration->currentText();
        FillNarrations();
        // Put back as it stood: no completion.
        const QSignalBlocker quiet(cboShortNarration);
        cboShortNarration->setEditText(typed);
        return;
    }
    QComboBox* list = accountList(which);
    if (!list)
        return;
    // Read before the refill, which empties the list and with it the choice; SelectHandedBack gets
    // both the new entry and the old choice.
    const double chosen = GetComboId(list);
    refillAccountLists(which);
    SelectHandedBack(list, back.id, chosen);
}

// ---- the day list ----

QString DayEntriesWindow::dayListFrom(QVariantList& params) const
{
    // Builds the part that the list, the single-row read and the count all share, so the three
    // agree on which entries belong to the day. Each question mark needs its value appended in the
    // same order. The picker's day is given twice, as both ends of the Between.
    const QDateTime day = dtpDate->Value();
    QString sql = QStringLiteral(" From ") + kind_.table +
                  QStringLiteral(" Where [Date] Between ? And ? AND TransactionType = ?");
    params << day << day << kind_.transactionType;
    if (!txtSearch->text().isEmpty()) {
        sql += QStringLiteral(" AND EnvNo = ?");
        params << vb::Val(txtSearch->text());
    }
    if (!txtSearch1->text().isEmpty()) {
        sql += QStringLiteral(" AND PersonName Like ?");
        // The star at the end makes this a match on the beginning: "Ra" finds the names that start
        // with it.
        params << QVariant(txtSearch1->text() + u'*');
    }
    if (!txtSearch2->text().isEmpty()) {
        sql += QStringLiteral(" AND ") + kind_.accountField + QStringLiteral(" Like ?");
        params << QVariant(txtSearch2->text() + u'*');
    }
    return sql + BuildNumericFilter(kind_.amountField, txtSearch3->text());
}

DayEntriesWindow::ListedFor DayEntriesWindow::dayListFor() const
{
    // Everything the list depends on: the day and the four filter texts. refreshDayList compares
    // it with what the list was filled for, so a new filter has to be added here too.
    return {dtpDate->Value(), {txtSearch->text(), txtSearch1->text(), txtSearch2->text(), txtSearch3->text()}};
}

QList<DayEntriesWindow::OrderTerm> DayEntriesWindow::orderTerms() const
{
    QList<OrderTerm> terms;
    for (const QString& part : kind_.order.split(u',')) {
        QString column = part.trimmed();
        const bool down = column.endsWith(QLatin1String(" Desc"), Qt::CaseInsensitive);
        if (down)
            column.chop(5);
        // "EnvNo Desc" becomes the column EnvNo with the falling mark; the 5 cut off above is the
        // length of " Desc" with its space.
        terms.append({column.trimmed(), down});
    }
    return terms;
}

QString DayEntriesWindow::listSelect(QList<int>& keyAt, int& columnCount) const
{
    QStringList columns;
    for (const QString& c : kind_.columns.split(u','))
        columns << c.trimmed();
    QString sql = QStringLiteral("Select ") + kind_.columns;
    // Order columns the list does not show are added to the query, so that their values are at
    // hand for placing a row. With columns "VoucherID, EnvNo" and order "[Date], EnvNo Desc",
    // [Date] becomes field 2, keyAt is 2, 1 and the count 3. Positions are appended, so keyAt must
    // come in empty.
    for (const OrderTerm& t : orderTerms()) {
        QString bare = t.column;
        bare.remove(u'[').remove(u']');
        qsizetype at = columns.indexOf(bare);
        if (at < 0) {
            at = columns.size();
            columns << bare;
            sql += QStringLiteral(", ") + t.column;
        }
        keyAt << int(at);
    }
    columnCount = int(columns.size());
    return sql;
}

// As the Order By sorts: Null first, numbers and dates by value, text
// ignoring case; a falling term the other way round.
bool DayEntriesWindow::before(const QList<OrderTerm>& terms, const QVariantList& a, const QVariantList& b)
{
    // Both lists hold one value per order term, in the order of the terms. The first term that
    // differs decides, and equal keys answer false.
    for (int i = 0; i < terms.size(); ++i) {
        const bool nullA = vb::IsNullOrEmpty(a[i]), nullB = vb::IsNullOrEmpty(b[i]);
        int c = 0;
        if (nullA || nullB) {
            c = nullA == nullB ? 0 : nullA ? -1 : 1;
        } else if (a[i].typeId() == QMetaType::QDateTime && b[i].typeId() == QMetaType::QDateTime) {
            const QDateTime x = a[i].toDateTime(), y = b[i].toDateTime();
            c = x < y ? -1 : y < x ? 1 : 0;
        } else if (a[i].typeId() == QMetaType::QString || b[i].typeId() == QMetaType::QString) {
            // One text value is enough to have both compared as text; two values of other kinds
            // are compared as numbers.
            c = a[i].toString().compare(b[i].toString(), Qt::CaseInsensitive);
        } else {
            const double x = a[i].toDouble(), y = b[i].toDouble();
            c = x < y ? -1 : y < x ? 1 : 0;
        }
        if (c != 0)
            return terms[i].down ? c > 0 : c < 0;
    }
    return false;
}

void DayEntriesWindow::FillDayList()
{
    // Reset first and set again only at the very end: if the read throws, the list counts as
    // filled for nothing and the next refresh reads it whole.
    listedFor_.reset();
    listedRows_.clear();
    LVDr->clearItems();
    ticksTouched_ = false;
    applyFieldColours();
    const ListedFor filledFor = dayListFor();
    // Taken ahead of the read: a commit in between shows as a change since.
    listedStamp_ = orgDb().changeStamp();
    QVariantList params;
    const QString sql = select_ + dayListFrom(params) + QStringLiteral(" Order By ") + kind_.order;
    auto rs = orgDb().OpenRecordset(sql, params);
    // Looked up once instead of by name for every row; the loop reads them for whichever record is
    // current.
    dao::Field& amount = rs->Fields(kind_.amountField);
    dao::Field* second = kind_.secondAmountField.isEmpty() ? nullptr : &rs->Fields(kind_.secondAmountField);
    double total = 0, secondTotal = 0;
    QList<QStringList> rows;
    std::deque<ListedRow> listed;
    for (; !rs->Eof(); rs->MoveNext()) {
        rows << dayRow(*rs);
        ListedRow row;
        row.id = idOf(rs->Fields(0).Value());
        for (int at : keyAt_)
            row.key << rs->Fields(at).Value();
        // A Null amount counts 0: the totals never go stale.
        row.amount = vb::CDbl(vb::Nz(amount.Value(), 0));
        if (second)
            row.second = vb::CDbl(vb::Nz(second->Value(), 0));
        total += row.amount;
        secondTotal += row.second;
        listed.push_back(std::move(row));
    }
    LVDr->addRows(rows);
    total_ = total;
    secondTotal_ = secondTotal;
    txtTotalAmount->setText(listAmount(total));
    if (txtTotalDiscountAmt)
        txtTotalDiscountAmt->setText(listAmount(secondTotal));
    // Stored in the order the rows were added, so entry i here is the list's row i + 1.
    // refreshDayList depends on that.
    listedRows_ = std::move(listed);
    listedFor_ = filledFor;
}

void DayEntriesWindow::refreshDayList(double VoucherID, bool wasNew, const std::optional<SavedEntry>& saved)
{
    const ListedFor shownFor = dayListFor();
    // A filter needs the rows' other columns: the list is read again.
    const bool filtered = !shownFor.filters.join(QString()).isEmpty();
    // The short way needs a list that was filled completely for this same day without filters and
    // still has as many rows as are remembered. Failing any of that, a full read costs more but
    // needs no assumption.
    if (VoucherID == 0 || filtered || !listedFor_ || *listedFor_ != shownFor ||
        qsizetype(listedRows_.size()) != LVDr->ListItemsCount()) {
        FillDayList();
        return;
    }
    applyFieldColours();
    // Cleared while rows and totals are being changed, so that an error half way makes the next
    // refresh start from a full read.
    listedFor_.reset();
    dao::Database& db = orgDb();
    // Nothing but the save changed since the list was read: the saved
    // entry's rows are all that moved.
    const bool alone = savedAlone(listedStamp_);
    QVariantList where;
    QString from;
    const auto readFrom = [&] {
        if (from.isEmpty())
            from = dayListFrom(where);
    };

    // The saved entry's row, when the list shows it, with its order's values
    // and its amounts: as the save stored it where nothing else changed the
    // file, else read back.
    bool listed = false;
    QStringList row;
    ListedRow entryRow;
    // The save's own values can stand in for a read only if nothing else changed and they cover
    // every selected column, extra order columns included, with the amounts at known places.
    const bool known = alone && saved && saved->values.size() == qsizetype(columnCount_) && amountAt_ >= 0 &&
                       (kind_.secondAmountField.isEmpty() || secondAt_ >= 0);
    if (known) {
        listed = saved->onShownDay;
        if (listed) {
            const QVariantList& v = saved->values;
            row = saved->row;
            entryRow.id = VoucherID;
            for (int at : keyAt_)
                entryRow.key << v[at];
            entryRow.amount = vb::CDbl(vb::Nz(v[amountAt_], 0));
            if (secondAt_ >= 0)
                entryRow.second = vb::CDbl(vb::Nz(v[secondAt_], 0));
        }
    } else {
        readFrom();
        auto entry = db.OpenRecordset(select_ + from + QStringLiteral(" AND VoucherID = ?"), where + QVariantList{VoucherID});
        listed = !entry->Eof();
        if (listed) {
            row = dayRow(*entry);
            entryRow.id = VoucherID;
            for (int at : keyAt_)
                entryRow.key << entry->Fields(at).Value();
            entryRow.amount = vb::CDbl(vb::Nz(entry->Fields(kind_.amountField).Value(), 0));
            if (!kind_.secondAmountField.isEmpty())
                entryRow.second = vb::CDbl(vb::Nz(entry->Fields(kind_.secondAmountField).Value(), 0));
        }
        entry->Close();
    }

    // A new entry's identifier is above every stored one: where nothing else
    // changed, no listed row has it.
    int old = 0;
    // `old` is the row's number in the list, counted from 1, and 0 means not listed. The search
    // also stops at 0 for a new entry saved alone, which spares a walk through a long day.
    for (int i = 0; !(alone && wasNew) && i < int(listedRows_.size()) && old == 0; ++i)
        if (listedRows_[size_t(i)].id == VoucherID)
            old = i + 1;
    if (!alone) {
        // The day's entries counted on the index alone: another desk's
        // entries of the day, come or gone, need the whole list.
        readFrom();
        auto counted = db.OpenRecordset(QStringLiteral("Select Count(*)") + from, where);
        const double count = vb::CDbl(vb::Nz(counted->Fields(0).Value(), 0));
        counted->Close();
        // The count must equal the listed rows less the entry's old row plus its new one. With 20
        // listed, an edited entry that stays on the day expects 20 - 1 + 1 = 20, and one moved to
        // another day expects 19. Any other number brings a full read.
        if (count != LVDr->ListItemsCount() - (old ? 1 : 0) + (listed ? 1 : 0)) {
            FillDayList();
            return;
        }
    }

    if (old) {
        const ListedRow& was = listedRows_[size_t(old - 1)];
        // The old amounts come off the totals before the row is erased, since `was` refers into
        // listedRows_ and is invalid afterwards.
        total_ -= was.amount;
        secondTotal_ -= was.second;
        LVDr->removeItem(old);
        listedRows_.erase(listedRows_.begin() + (old - 1));
    }
    if (listed) {
        int place = 0;
        // An edit may have changed the entry's order values, so its place is looked for anew. The
        // walk stops at the first row that does not go before it, which puts it ahead of rows with
        // equal keys. The place counts from 0, the list's rows from 1.
        while (place < int(listedRows_.size()) && before(terms_, listedRows_[size_t(place)].key, entryRow.key))
            ++place;
        LVDr->insertRow(place + 1, row);
        listedRows_.insert(listedRows_.begin() + place, entryRow);
        total_ += entryRow.amount;
        secondTotal_ += entryRow.second;
    }
    // As a refill leaves it: nothing ticked, selected or scrolled.
    if (ticksTouched_) {
        for (int i = 0; i < LVDr->topLevelItemCount(); ++i)
            if (QTreeWidgetItem* item = LVDr->topLevelItem(i); item->checkState(0) != Qt::Unchecked)
                forms::ListItem(item).setChecked(false);
        // Reset after the loop, because unticking a row raises the same change signal that sets
        // it.
        ticksTouched_ = false;
    }
    LVDr->setCurrentItem(nullptr);
    LVDr->clearSelection();
    LVDr->scrollToTop();
    txtTotalAmount->setText(listAmount(total_));
    if (txtTotalDiscountAmt)
        txtTotalDiscountAmt->setText(listAmount(secondTotal_));
    listedFor_ = shownFor;
    // Whole as of the save's end; a commit elsewhere since shows at the next.
    listedStamp_ = savedAfter_;
}

void DayEntriesWindow::moveToDay(int step)
{
    const QString from = QStringLiteral(" From ") + kind_.table + QStringLiteral(" Where TransactionType = ?");
    const QDateTime day = dtpDate->Value();
    std::unique_ptr<dao::Recordset> rs;
    if (step == -1)
        rs = orgDb().OpenRecordset(QStringLiteral("Select Min([Date]) as a") + from, {kind_.transactionType});
    else if (step == 1)
        rs = orgDb().OpenRecordset(QStringLiteral("Select Max([Date]) as a") + from, {kind_.transactionType});
    else if (step == -2)
        rs = orgDb().OpenRecordset(QStringLiteral("Select Max([Date]) as a") + from + QStringLiteral(" AND [Date] < ?"),
                                   {kind_.transactionType, day});
    else
        rs = orgDb().OpenRecordset(QStringLiteral("Select Min([Date]) as a") + from + QStringLiteral(" AND [Date] > ?"),
                                   {kind_.transactionType, day});
    const QVariant a = rs->Eof() ? QVariant() : rs->Fields(QStringLiteral("a")).Value();
    rs->Close();
    // Min and Max over no entries still give one row, holding Null, so this is where having
    // nothing earlier or later shows.
    if (vb::IsNullOrEmpty(a)) {
        forms::dialogs().MsgBox(QStringLiteral("No More Records"), vb::vbInformation, QStringLiteral("That's All"));
        return;
    }
    if (step == -1 && a.toDateTime().date() == day.date()) {
        forms::dialogs().MsgBox(QStringLiteral("You are at starting date"), vb::vbInformation,
                                QStringLiteral("No Back entries"));
        return;
    }
    if (step == 1 && a.toDateTime().date() == day.date()) {
        forms::dialogs().MsgBox(QStringLiteral("You are at Last date"), vb::vbInformation,
                                QStringLiteral("No more entries"));
        return;
    }
    dtpDate->setValue(a.toDateTime());
    // The order matters: clearing also empties the date and the identifier, so the date is written
    // again afterwards, the window then turns to a new entry, and the list is read last, for the
    // new day and with the filters emptied.
    clearUpperHalf();
    showDateInBox();
    followIdentifierBox();
    FillDayList();
}

void DayEntriesWindow::cmdDelete_Click()
{
    const QList<double> ticked = tickedVoucherIDs(LVDr);
    const QString title = windowTitle();
    bool toDefaultDate = true;
    // Ticked rows take precedence: the loaded entry is deleted only when nothing is ticked. In
    // that second case the window always goes on to the default date, while after ticked rows the
    // window's kind decides.
    if (!ticked.isEmpty()) {
        if (forms::dialogs().MsgBox(tickedQuestion(int(ticked.size())), vb::vbYesNo | vb::vbQuestion, title) != vb::vbYes)
            return;
        const QList<double> deleted = deleteEntries(orgDb(), ticked);
        TellTickedDeleted(
            LVDr, ticked, deleted, [](const forms::ListItem& row) { return row.SubItems(1); },
            [](const forms::ListItem& row) { return row.SubItems(2); }, title);
        toDefaultDate = defaultDateAfterTickedDeletion();
    } else {
        const double id = boxNumber(txtVoucherID);
        if (id == 0)
            return;
        if (forms::dialogs().MsgBox(loadedQuestion(), vb::vbYesNo | vb::vbQuestion, QStringLiteral("Confirm Delete")) !=
            vb::vbYes)
            return;
        dao::Database& db = orgDb();
        // When this answers false, everything stays on screen and the list is not read again here.
        if (!DeleteAtDesk(db, read_, id, [&] { deleteEntries(db, {id}); }, [&] { ModifyFields(id); }))
            return;
        // Shown before the boxes are cleared, since the message takes the entry's type from one of
        // them.
        forms::dialogs().MsgBox(txtTranType->text() + QStringLiteral(" Deleted Succesfully"), vb::vbInformation, title);
    }
    session().BooksNeedRefresh = true;
    clearUpperHalf();
    if (toDefaultDate) {
        const QVariant day = GetDefaultToDate();
        if (!vb::IsNullOrEmpty(day))
            dtpDate->setValue(day.toDateTime());
    }
    showDateInBox();
    followIdentifierBox();
    if (kind_.table == QLatin1String("Voucher"))
        txtDate->setFocus();
    FillDayList();
}

void DayEntriesWindow::LVDr_KeyDown(int KeyCode)
{
    // The right is asked for here as well, because the key works even when the delete button is
    // hidden.
    if (KeyCode != vb::vbKeyDelete || refused("Delete"))
        return;
    const forms::ListItem item = LVDr->SelectedItem();
    if (item.isNull())
        return;
    if (forms::dialogs().MsgBox(QStringLiteral("Are you sure to delete this entry\nEntry No. : ") + item.SubItems(1) +
                                    QStringLiteral("\nName : ") + item.SubItems(2),
                                vb::vbYesNo | vb::vbQuestion, QStringLiteral("Confirm Delete")) != vb::vbYes)
        return;
    const double id = numericValue(item.Text());
    // An empty answer means nothing was deleted, as the entry was gone since the list was read;
    // the user is told so and the list is read again.
    if (deleteEntries(orgDb(), {id}).isEmpty()) {
        TellDeletedSinceListed(entryRecord(id).noun());
        FillDayList();
        return;
    }
    // The entry stays shown above: a save of it is told it was deleted here.
    if (loaded() && boxNumber(txtVoucherID) == id)
        read_.markDeletedHere();
    session().BooksNeedRefresh = true;
    forms::dialogs().MsgBox(QStringLiteral("Entry has been deleted successfully"), vb::vbInformation);
    FillDayList();
}

void DayEntriesWindow::LVDr_DblClick()
{
    if (LVDr->ListItemsCount() == 0)
        return;
    const forms::ListItem item = LVDr->SelectedItem();
    if (item.isNull())
        return;
    const double id = numericValue(item.Text());
    // The list may be older than the database, so the row is looked up again before it is loaded.
    if (!StoredSinceListed(orgDb(), QStringLiteral("Select VoucherID From ") + kind_.table + QStringLiteral(" Where VoucherID = ?"),
                           id, entryRecord(id).noun())) {
        // Another entry shown is not left behind as a new one to save again.
        if (loaded()) {
            clearUpperHalf();
            showDateInBox();
        }
        dropGoneEntry();
        return;
    }
    ModifyFields(id);
}

void DayEntriesWindow::dropGoneEntry()
{
    // Empties only the hidden identifier and type and forgets the record that was read. What the
    // user typed above stays, so after a save that found its entry deleted it can be saved as a
    // new one.
    for (QLineEdit* box : Frame2->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly))
        box->clear();
    read_ = StoredRecord();
    setUpdateMode(false);
    FillDayList();
}

} // namespace palvo
