// Every registered window, opened offscreen at its own size over an
// organisation from the template: its named controls lie inside it, their
// texts fit them, every drawn button paints its caption whole, every button
// shows something, and every column of its lists and grids shows at a
// readable width; no text box drops the apostrophe of a name. A failure
// names the window and the control.

#include "ProgramFixture.h"
#include "app/AllWindows.h"
#include "common/Connections.h"
#include "common/Session.h"
#include "common/ShowError.h"
#include "common/modOpeners.h"
#include "controls/button/DrawnButton.h"
#include "grid/ZeroDave.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/Guard.h"
#include "platform/forms/Units.h"
#include "platform/vb/vb.h"
#include "shell/MdiMain.h"
#include "shell/WindowTab.h"
#include "support/DrawnCaption.h"
#include "support/ScriptedDialogs.h"
#include "support/TempProgramFolder.h"
#include "support/WindowTest.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>

namespace palvo::test {
namespace {

// Boxes a window shows on opening without its context (no voucher handed
// over, no report to view) are answered and kept, not failed.
class AnyAnswer : public forms::Dialogs {
public:
    QStringList shown;
    int MsgBox(const QString& prompt, int buttons, const std::optional<QString>&) override
    {
        forms::noteBoxShown();
        shown << prompt;
        switch (buttons & 7) {
        case vb::vbYesNo:
        case vb::vbYesNoCancel: return vb::vbNo;
        case vb::vbOKCancel: return vb::vbCancel;
        case vb::vbRetryCancel: return vb::vbCancel;
        default: return vb::vbOK;
        }
    }
    QString InputBox(const QString&, const QString&, const QString&, bool) override { return nothing(); }
    QString GetOpenFileName(const QString&, const QString&, const QString&) override { return nothing(); }
    QString GetSaveFileName(const QString&, const QString&, const QString&) override { return nothing(); }
    QString BrowseForFolder(const QString&, const QString&) override { return nothing(); }
    QColor ChooseColor(const QColor&) override
    {
        forms::noteBoxShown();
        return {};
    }
    bool PrintDialog(QPrinter&) override
    {
        forms::noteBoxShown();
        return false;
    }

private:
    static QString nothing()
    {
        forms::noteBoxShown();
        return {};
    }
};

// The smallest column a person can read a heading or an amount in.
constexpr int MinColumnPixels = 12;

QString describe(const QWidget* w)
{
    return QStringLiteral("%1 (%2)").arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()));
}

QString withoutAccessKeys(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// A control inside a list, a grid or a scrolled page moves with its contents.
bool scrolledInside(const QWidget* w, const QWidget* window)
{
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p) || qobject_cast<const forms::Form*>(p))
            return true;
    return false;
}

class WindowCheck {
public:
    WindowCheck(forms::Form* window, QStringList& faults) : window_(window), faults_(faults) {}

    void run()
    {
        for (QWidget* w : window_->findChildren<QWidget*>()) {
            if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")) || !w->isVisibleTo(window_)
                || scrolledInside(w, window_))
                continue;
            inside(w);
            textFits(w);
            showsSomething(w);
        }
        for (QTreeView* view : window_->findChildren<QTreeView*>())
            if (view->isVisibleTo(window_))
                columns(view);
        for (controls::ZeroDave* grid : window_->findChildren<controls::ZeroDave*>())
            if (grid->isVisibleTo(window_))
                columns(grid);
    }

private:
    void fault(const QWidget* w, const QString& what) { faults_ << window_->formName() + QStringLiteral(": ") + describe(w) + QLatin1Char(' ') + what; }

    void inside(QWidget* w)
    {
        const QRect r(w->mapTo(window_, QPoint(0, 0)), w->size());
        if (!window_->rect().adjusted(-1, -1, 1, 1).contains(r))
            fault(w, QStringLiteral("at %1,%2 %3x%4 is cut by the window's %5x%6")
                         .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())
                         .arg(window_->width()).arg(window_->height()));
        else if (QWidget* parent = w->parentWidget(); parent && parent != window_
                 && !parent->rect().adjusted(-1, -1, 1, 1).contains(w->geometry()))
            fault(w, QStringLiteral("is cut by %1").arg(describe(parent)));
    }

    void needs(QWidget* w, const QString& text, int need, int has)
    {
        if (need > has)
            fault(w, QStringLiteral("\"%1\" needs %2 px, has %3").arg(text).arg(need).arg(has));
    }

    void textFits(QWidget* w)
    {
        if (auto* label = qobject_cast<QLabel*>(w)) {
            const QString text = label->text();
            if (text.isEmpty() || label->wordWrap() || Qt::mightBeRichText(text) || label->textFormat() == Qt::RichText)
                return;
            const QString shown = label->buddy() ? withoutAccessKeys(text) : text;
            int need = 0;
            for (const QString& line : shown.split(QLatin1Char('\n')))
                need = std::max(need, label->fontMetrics().horizontalAdvance(line));
            needs(w, shown, need, label->contentsRect().width() - 2 * label->margin());
        } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            auto* b = static_cast<QAbstractButton*>(w);
            if (!b->text().isEmpty())
                needs(w, withoutAccessKeys(b->text()), b->sizeHint().width(), b->width());
        } else if (auto* drawn = qobject_cast<controls::DrawnButton*>(w)) {
            // What the button paints: its own caption, every word of it.
            if (const QString painted = drawnCaptionFault(*drawn); !painted.isEmpty())
                fault(w, painted);
            const QString caption = withoutAccessKeys(drawn->Caption()).replace(QStringLiteral("||"), QStringLiteral("\n"));
            if (caption.isEmpty())
                return;
            QFont f = drawn->font();
            f.setBold(f.bold() || (drawn->FontStyle() & 2));
            const QFontMetrics fm(f);
            const int room = drawn->width() - 4;
            const QRect need = fm.boundingRect(QRect(0, 0, room, 10000), Qt::TextWordWrap | Qt::AlignCenter, caption);
            needs(w, caption, need.width(), room);
            if (need.height() > drawn->height())
                fault(w, QStringLiteral("\"%1\" needs %2 px of height, has %3").arg(caption).arg(need.height()).arg(drawn->height()));
        } else if (auto* push = qobject_cast<QPushButton*>(w)) {
            const QString text = withoutAccessKeys(push->text());
            if (!text.isEmpty())
                needs(w, text, push->fontMetrics().horizontalAdvance(text) + (push->icon().isNull() ? 0 : push->iconSize().width() + 4) + 8,
                      push->width());
        }
    }

    void showsSomething(QWidget* w)
    {
        if (auto* drawn = qobject_cast<controls::DrawnButton*>(w)) {
            if (drawn->Caption().isEmpty() && drawn->Picture().isNull() && drawn->PictureIcon().isNull())
                fault(w, QStringLiteral("shows neither a caption nor a picture"));
        } else if (auto* push = qobject_cast<QPushButton*>(w)) {
            if (push->text().isEmpty() && push->icon().isNull())
                fault(w, QStringLiteral("shows neither a caption nor a picture"));
        }
    }

    void columns(QTreeView* view)
    {
        QHeaderView* header = view->header();
        if (!header || header->isHidden())
            return;
        for (int c = 0; c < header->count(); ++c) {
            if (view->isColumnHidden(c) || header->isSectionHidden(c))
                continue;
            const QString heading = view->model() ? view->model()->headerData(c, Qt::Horizontal).toString() : QString();
            if (header->sectionSize(c) < MinColumnPixels)
                fault(view, QStringLiteral("column %1 \"%2\" is %3 px wide").arg(c).arg(heading).arg(header->sectionSize(c)));
        }
    }

    void columns(controls::ZeroDave* grid)
    {
        for (int c = 0; c < grid->Cols(); ++c) {
            if (!grid->ColVisible(c))
                continue;
            const int pixels = forms::twipsToPixels(grid->ColWidth(c));
            if (pixels < MinColumnPixels)
                fault(grid, QStringLiteral("column %1 \"%2\" is %3 px wide").arg(c).arg(grid->ColHeading(c)).arg(pixels));
        }
    }

    forms::Form* window_;
    QStringList& faults_;
};

class AllWindows : public ProgramTest {
protected:
    AnyAnswer boxes;
    ScopedDialogs installBoxes{boxes};

    void closeAll()
    {
        unloadAllWindows();
        settle();
    }
    // Each text box of every window that `wanted` takes, enabled as its
    // window's New would enable it, handed to `each` with its window's name.
    // A box or window that closes meanwhile is passed over.
    void forEachTextBox(const std::function<bool(const QLineEdit*)>& wanted,
                        const std::function<void(const QString&, const QPointer<QLineEdit>&)>& each)
    {
        forEachWindow([&](const QString& name, const QPointer<forms::Form>& window) {
            for (const QPointer<QLineEdit> box : window->findChildren<QLineEdit*>()) {
                if (!window || !box || box->isReadOnly() || !wanted(box))
                    continue;
                for (QWidget* w = box; w && w != window; w = w->parentWidget())
                    w->setEnabled(true);
                each(name, box);
            }
        });
    }

    // Every window opened in turn by its name, as its menu command opens it,
    // and handed to `each`; one that does not load is passed over.
    void forEachWindow(const std::function<void(const QString&, const QPointer<forms::Form>&)>& each)
    {
        for (const QString& name : forms::FormRegistry::instance().registeredNames()) {
            closeAll();
            QPointer<forms::Form> window = forms::openForm(name);
            settle();
            if (window && window->isLoaded())
                each(name, window);
        }
        closeAll();
    }
};

// Types `text` into `box` key by key, as the keyboard gives each character.
void typeKeys(QWidget* box, const QString& text)
{
    for (const QChar ch : text) {
        const int code = ch.unicode() < 0x80 ? ch.toUpper().unicode() : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, QString(ch));
        qApp->notify(box, &press);
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, QString(ch));
        qApp->notify(box, &release);
    }
}

TEST_F(AllWindows, EveryControlFitsItsWindowAndEveryColumnIsReadable)
{
    const struct { const char* window; const char* show; const char* hide; } otherViews[] = {
        {"frmHousehold", "fraPerson", "fraFamily"},
    };
    const QStringList names = forms::FormRegistry::instance().registeredNames();
    ASSERT_GT(names.size(), 50);
    QStringList faults;
    QStringList checked;
    for (const QString& name : names) {
        closeAll();
        QPointer<forms::Form> window = forms::openForm(name);
        settle();
        if (!window || !window->isLoaded() || !window->isVisible())
            continue;   // it closes itself without what it works on
        checked << name;
        WindowCheck(window, faults).run();
        // Panels a window shows in place of another, as its commands do.
        for (const auto& other : otherViews)
            if (name == QLatin1String(other.window)) {
                QWidget* shown = window->findChild<QWidget*>(QLatin1String(other.show));
                QWidget* hidden = window->findChild<QWidget*>(QLatin1String(other.hide));
                ASSERT_TRUE(shown && hidden) << other.window;
                hidden->hide();
                shown->show();
                settle();
                WindowCheck(window, faults).run();
            }
    }
    closeAll();
    EXPECT_GT(checked.size(), 40) << checked.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join(QLatin1Char('\n')).toStdString();
}

// No text box of any window keeps the letters of a name and drops its
// apostrophe: D'Souza and St Mary's reach the books as typed. Each box is
// given the keys directly, enabled as its window's New would enable it.
TEST_F(AllWindows, NoTextBoxDropsTheApostropheOfAName)
{
    QStringList dropped;
    int tried = 0;
    forEachTextBox([](const QLineEdit*) { return true; }, [&](const QString& name, const QPointer<QLineEdit>& box) {
        box->clear();
        for (const QChar ch : QStringLiteral("a'b"))
            if (box)
                typeKeys(box, QString(ch));
        settle();
        if (!box)
            return;
        ++tried;
        if (box->text().compare(QLatin1String("ab"), Qt::CaseInsensitive) == 0)
            dropped << name + QStringLiteral(": ") + describe(box);
    });
    EXPECT_GT(tried, 200);
    EXPECT_TRUE(dropped.isEmpty()) << dropped.join(QLatin1Char('\n')).toStdString();
}

// These windows never take a tab in the strip, opened as the user opens
// them: their menu command, the organisation picker by the backup window's
// button; the windows reached only from inside another window by their form.
// Beside them stays a window with a tab: the organisation list while no
// organisation is open, the list of accounts while one is.
TEST_F(AllWindows, WindowsOutsideTheStripTakeNoTab)
{
    const struct {
        bool organisationOpen;
        const char* menu;
        const char* form;
    } fromMenus[] = {
        {false, "mnuCreateCompany", "frmCreateCompany"},
        {false, "mnuBackup", "frmBackup"},
        {false, "mnuRestore", "frmRestore"},
        {false, "mnuChangeDatabasePath", "frmChangeDatabasePath"},
        {true, "mnuChangeSession", "frmChangeSession"},
        {true, "mnuOptions", "frmOptions"},
        {true, "mnuRemoveNull", "frmRemoveNull"},
        {true, "mnuResetFinancialYear", "frmResetFinancialYear"},
        {true, "mnuVoucherNumbering", "frmVoucherNumbering"},
    };
    auto tabbed = [&] {
        QStringList names;
        for (int i = 0; forms::Form* f = main->tabWindow(i); ++i)
            names << f->formName();
        return names;
    };
    auto shown = [](const QString& name) -> forms::Form* {
        for (forms::Form* f : forms::loadedForms())
            if (f->formName() == name && f->isVisible())
                return f;
        return nullptr;
    };
    // By the menu item where the menus let it be chosen, else by the command
    // behind it (Change Session and Voucher Numbering sit in menus the open
    // organisation keeps hidden or disabled).
    auto choose = [&](const char* menu) {
        const QString name = QString::fromLatin1(menu);
        QAction* action = main->menuAction(name);
        ASSERT_TRUE(action) << menu;
        if (main->menuUsable(name))
            action->trigger();
        else
            main->menuCommand(name);
        settle();
    };

    closeAll();
    main->SetMenusOrganisationClosed();
    settle();
    const QStringList closedStrip{"frmCompanyMaster"};
    ASSERT_EQ(tabbed(), closedStrip);
    for (const auto& c : fromMenus) {
        if (c.organisationOpen)
            continue;
        SCOPED_TRACE(c.form);
        choose(c.menu);
        forms::Form* window = shown(QString::fromLatin1(c.form));
        ASSERT_TRUE(window) << boxes.shown.join(u'|').toStdString();
        EXPECT_EQ(tabbed(), closedStrip);
        if (auto* pick = window->findChild<QAbstractButton*>(QStringLiteral("cmdSelectCompany"))) {
            click(pick);
            settle();
            EXPECT_TRUE(shown(QStringLiteral("frmSelectCompany")));
            EXPECT_EQ(tabbed(), closedStrip);
        }
    }
    EXPECT_TRUE(shown(QStringLiteral("frmSelectCompany")));

    closeAll();
    main->SetMenusOrganisationOpen();
    choose("mnuAccount");
    const QStringList openStrip{"frmAccountBook"};
    ASSERT_EQ(tabbed(), openStrip);
    for (const auto& c : fromMenus) {
        if (!c.organisationOpen)
            continue;
        SCOPED_TRACE(c.form);
        choose(c.menu);
        EXPECT_TRUE(shown(QString::fromLatin1(c.form))) << boxes.shown.join(u'|').toStdString();
        EXPECT_EQ(tabbed(), openStrip);
    }
    for (const char* form : {"frmCapitalLedger", "frmPaymentModify", "frmSearch", "frmSuperUser"}) {
        SCOPED_TRACE(form);
        forms::openForm(QString::fromLatin1(form));
        settle();
        if (shown(QString::fromLatin1(form))) {
            EXPECT_EQ(tabbed(), openStrip);
        }
    }
}

// The task windows that once took no tab take one captioned with their
// header, opened by their menu command alone (the strip then shows it, not
// the program's name) and beside another window.
TEST_F(AllWindows, TaskWindowsTakeATabCaptionedWithTheirHeader)
{
    const struct {
        const char* menu;
        const char* caption;
    } windows[] = {
        {"mnuDocumentTemplates", "DOCUMENT TEMPLATE"},
        {"mnuGroup", "GROUPS MANAGEMENT"},
        {"mnuGroupDetails", "GROUP DETAILS"},
        {"mnuAttendance", "ATTENDANCE"},
    };
    auto strip = [&] {
        QStringList captions;
        for (WindowTab* t : main->cmdOpenForms())
            if (t->isVisible())
                captions << t->Caption();
        return captions;
    };
    auto choose = [&](const char* menu) {
        const QString name = QString::fromLatin1(menu);
        ASSERT_TRUE(main->menuAction(name)) << menu;
        ASSERT_TRUE(main->menuUsable(name)) << menu;
        main->menuAction(name)->trigger();
        settle();
    };
    closeAll();
    main->SetMenusOrganisationOpen();
    for (const auto& w : windows) {
        SCOPED_TRACE(w.menu);
        closeAll();
        settle();
        choose(w.menu);
        EXPECT_EQ(strip(), QStringList{QString::fromLatin1(w.caption)}) << boxes.shown.join(u'|').toStdString();
        choose("mnuAccount");
        const QStringList beside = strip();
        EXPECT_EQ(beside.size(), 2) << beside.join(u'|').toStdString();
        EXPECT_TRUE(beside.contains(QString::fromLatin1(w.caption))) << beside.join(u'|').toStdString();
    }
    closeAll();
}

// Every text box of every window takes a paste or an input method's commit
// by the rules of its keys: the same text as typed key by key, or, where its
// key filter refused a character, nothing; and never a line break or a tab.
// Names in Malayalam, Tamil and Devanagari, and a text with the characters
// the filters refuse.
TEST_F(AllWindows, EveryTextBoxTakesAPasteOrACommitAsItsKeys)
{
    const QStringList texts{QStringLiteral("ജോസഫ്"), QStringLiteral("முருகன்"), QStringLiteral("राजेश"),
                            QStringLiteral("-1,5#a")};
    QStringList differ;
    int tried = 0;
    // A grid cell's or date picker's editor keeps its own rules (a cell's
    // while its cell is open).
    const auto ruled = [](const QLineEdit* box) {
        const QWidget* parent = box->parentWidget();
        return box->validator() != nullptr && !(parent && qobject_cast<const controls::ZeroDave*>(parent->parentWidget()));
    };
    forEachTextBox(ruled, [&](const QString& name, const QPointer<QLineEdit>& box) {
        for (const QString& text : texts) {
            if (!box)
                return;
            box->clear();
            typeKeys(box, text);
            settle();
            if (!box)
                return;
            const QString typed = box->text();
            for (const bool commit : {false, true}) {
                if (!box)
                    return;
                box->clear();
                if (commit) {
                    QInputMethodEvent event;
                    event.setCommitString(text);
                    QCoreApplication::sendEvent(box, &event);
                } else {
                    QApplication::clipboard()->setText(text);
                    box->paste();
                }
                settle();
                if (!box)
                    return;
                ++tried;
                const QString got = box->text();
                if (got != typed && !(got.isEmpty() && typed != text))
                    differ << QStringLiteral("%1: %2 %3 \"%4\" gives \"%5\", typed \"%6\"")
                                  .arg(name, describe(box), commit ? QStringLiteral("committed") : QStringLiteral("pasted"),
                                       text, got, typed);
            }
        }
        box->clear();
        QApplication::clipboard()->setText(QStringLiteral("1\r\n2\t3"));
        box->paste();
        settle();
        if (box && (box->text().contains(u'\n') || box->text().contains(u'\r') || box->text().contains(u'\t')))
            differ << name + QStringLiteral(": ") + describe(box) + QStringLiteral(" holds a line break or tab");
    });
    EXPECT_GT(tried, 1000);
    EXPECT_TRUE(differ.isEmpty()) << differ.join(QLatin1Char('\n')).toStdString();
}

// Every picker limited to the financial year, as its window prepares it
// (the group drill-downs as their openers do), takes each date of the year
// typed with or without separators, whatever date it showed, and stays in
// the focus; a date outside the year is refused with the year's limits, and
// one whose month lacks the day as no date; the date shown before comes back.
TEST_F(AllWindows, EveryPickerLimitedToTheYearTakesTheYearsDatesAsTyped)
{
    const QDate start(2024, 4, 1), end(2025, 3, 31);
    const QString limits = QStringLiteral("Date must be within 01-04-2024 and 31-03-2025");
    const QString noDate = QStringLiteral("Date not valid!!!");
    const struct { const char* typed; QDate after; const QString* refusal = nullptr; } cases[] = {
        {"05062024", {2024, 6, 5}},   {"05-06-2024", {2024, 6, 5}}, {"5/6/24\t", {2024, 6, 5}},
        {"01042024", {2024, 4, 1}},   {"15072024", {2024, 7, 15}},  {"28-02-2025", {2025, 2, 28}},
        {"05062025", end, &limits},  // past the year
        {"29022025", end, &noDate},  {"31042024", end, &noDate},   {"31-04\t", end, &noDate},
    };
    QStringList faults, limited;
    const auto check = [&](forms::Form* window) {
        for (const QPointer<forms::DatePicker> picker : window->findChildren<forms::DatePicker*>()) {
            if (!picker || picker->MinDate() != start || picker->MaxDate() != end)
                continue;
            limited << window->formName() + QLatin1Char('.') + picker->objectName();
            for (QWidget* w = picker; w && w != window; w = w->parentWidget()) {
                w->setEnabled(true);
                w->show();
            }
            for (const auto& c : cases) {
                if (!picker)
                    break;
                picker->setValue(end);
                focus(picker);
                while (QWidget* popup = QApplication::activePopupWidget()) {   // a list dropped down on opening
                    popup->close();
                    settle();
                    focus(picker);
                }
                picker->setCurrentSectionIndex(0);
                boxes.shown.clear();
                typeText(QString::fromLatin1(c.typed));
                if (!picker)
                    break;
                const QString where = limited.back() + QStringLiteral(" \"") + QLatin1String(c.typed) + QLatin1Char('"');
                if (picker->date() != c.after)
                    faults << where + QStringLiteral(" gave ") + picker->date().toString(QStringLiteral("dd-MM-yyyy"));
                const QString shown = boxes.shown.join(u'\n');
                if (c.refusal ? !shown.contains(*c.refusal) : shown.contains(limits) || shown.contains(noDate))
                    faults << where + QStringLiteral(" showed ") + boxes.shown.join(QStringLiteral(" | "));
                const bool tabbed = QByteArray(c.typed).contains('\t');
                QWidget* focused = QApplication::focusWidget();
                if (!tabbed && !(focused == picker || picker->isAncestorOf(focused)))
                    faults << where + QStringLiteral(" moved the focus to ") + (focused ? describe(focused) : QString());
            }
        }
    };
    forEachWindow([&](const QString&, const QPointer<forms::Form>& window) { check(window); });
    OpenGroupDetails(16, vb::MakeDate(2025, 3, 31), QString());
    OpenPrimaryGroupDetails(2, vb::MakeDate(2025, 3, 31));
    settle();
    for (forms::Form* f : forms::loadedForms())
        check(f);
    closeAll();
    for (const char* expected : {"frmPurchase.dtpDate", "frmAccountsGroupDetails.dtpToDate", "frmPrimaryGroupDetails.dtpToDate",
                                 "frmReceiptBook.dtpFromDate", "frmReceiptBook.dtpToDate"})
        EXPECT_TRUE(limited.contains(QLatin1String(expected))) << expected << " in " << limited.join(u' ').toStdString();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// Every typed date box that completes what is typed into a date reads a day
// its month lacks as no date: "Date not valid!!!", and the date it showed
// comes back.
TEST_F(AllWindows, EveryTypedDateBoxRefusesADayItsMonthLacks)
{
    const QString noDate = QStringLiteral("Date not valid!!!");
    QStringList faults, checked;
    forEachWindow([&](const QString& name, const QPointer<forms::Form>& window) {
        for (const QPointer<QLineEdit> box : window->findChildren<QLineEdit*>()) {
            if (!box || !box->isVisibleTo(window) || box->isReadOnly() || !box->isEnabled())
                continue;
            const QString id = box->objectName();
            if (!id.startsWith(QLatin1String("txt")) || !(id.contains(QLatin1String("Date")) || id.endsWith(QLatin1String("Dt"))))
                continue;
            // A box that reads what is typed: a good date comes back in full.
            const auto focusBox = [&] {
                showActive(window);
                while (QWidget* popup = QApplication::activePopupWidget()) {   // a list dropped down on the way
                    popup->close();
                    settle();
                }
                box->setFocus(Qt::OtherFocusReason);
                settle();
                return box && box->hasFocus();
            };
            if (!focusBox())
                continue;   // a box the window keeps out of reach (its frame locked)
            box->setText(QStringLiteral("5/6/24"));
            boxes.shown.clear();
            pressKey(Qt::Key_Tab);
            if (!box || box->text().size() != 10)
                continue;
            const QString shownBefore = box->text();
            checked << name + QLatin1Char('.') + id;
            if (!focusBox())
                continue;
            box->setText(QStringLiteral("31/4"));
            boxes.shown.clear();
            pressKey(Qt::Key_Tab);
            if (!box)
                continue;
            if (!boxes.shown.contains(noDate) || box->text() != shownBefore)
                faults << checked.back() + QStringLiteral(" shows \"") + box->text() + QStringLiteral("\" after ") +
                              boxes.shown.join(QStringLiteral(" | "));
        }
    });
    for (const char* expected : {"frmPayment.txtDate", "frmGiving.txtDate", "frmTrial.txtDate", "frmCashBook.txtFromDate"})
        EXPECT_TRUE(checked.contains(QLatin1String(expected))) << expected << " in " << checked.join(u' ').toStdString();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// A weekday shown beside a date is that date's, in every window that has
// one: on opening, and after the date moves to another day.
TEST_F(AllWindows, EveryWeekdayBesideADateIsThatDatesWeekday)
{
    const auto weekdayOf = [](const QDate& d) { return QLocale::c().toString(d, QStringLiteral("ddd")); };
    const auto shows = [](const QString& label, const QString& day) {
        return label == day || label == QLatin1Char('(') + day + QLatin1Char(')');
    };
    QStringList faults, checked;
    forEachWindow([&](const QString& name, const QPointer<forms::Form>& window) {
        auto* label = window->findChild<QLabel*>(QStringLiteral("lblDay"));
        auto* picker = window->findChild<forms::DatePicker*>(QStringLiteral("dtpDate"));
        if (!label || !picker)
            return;
        checked << name;
        if (!label->text().isEmpty() && !shows(label->text(), weekdayOf(picker->date())))
            faults << name + QStringLiteral(" opens with ") + label->text() + QStringLiteral(" beside ") +
                          picker->date().toString(QStringLiteral("dd-MM-yyyy"));
        const QDate other = picker->date() == picker->MaxDate() ? picker->date().addDays(-1) : picker->date().addDays(1);
        picker->setValue(other);
        settle();
        if (!shows(label->text(), weekdayOf(other)))
            faults << name + QStringLiteral(" shows \"") + label->text() + QStringLiteral("\" beside ") +
                          other.toString(QStringLiteral("dd-MM-yyyy"));
    });
    for (const char* expected : {"frmGiving", "frmPayment", "frmPurchase", "frmQuickPayment", "frmBankEntry"})
        EXPECT_TRUE(checked.contains(QLatin1String(expected))) << expected << " in " << checked.join(u' ').toStdString();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}


} // namespace
} // namespace palvo::test
