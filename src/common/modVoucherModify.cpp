#include "common/modVoucherModify.h"
#include "common/modDateFunctions.h"

#include "common/Connections.h"
#include "common/Session.h"
#include "common/ShowError.h"
#include "common/modAutoSizeComboWidth.h"
#include "platform/forms/Colours.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "platform/forms/MdiHost.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/Units.h"
#include "platform/vb/vb.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QtDebug>

namespace palvo {

namespace {

// The combo helpers' box: number, CR, description; no icon.
void comboErrorBox(const vb::Error& e)
{
    try {
        forms::dialogs().MsgBox(QString::number(e.Number()) + QLatin1Char('\r') + e.Description(), vb::vbOKOnly);
    } catch (...) {
    }
}

template <class F>
void comboTrapped(F&& body)
{
    try {
        body();
    } catch (const vb::Error& e) {
        comboErrorBox(e);
    }
}

// Containers whose controls ApplyFormColours reaches; any other widget is a
// control whose inner parts keep their own colours.
bool isContainer(const QWidget* w)
{
    if (qobject_cast<const forms::Form*>(w) || qobject_cast<const QGroupBox*>(w) || qobject_cast<const QTabWidget*>(w)
        || qobject_cast<const QStackedWidget*>(w) || qobject_cast<const QScrollArea*>(w)
        || qobject_cast<const QSplitter*>(w))
        return true;
    const QMetaObject* m = w->metaObject();
    return m == &QWidget::staticMetaObject || m == &QFrame::staticMetaObject;
}

void colourChildren(QWidget* container, long fieldColour)
{
    for (QObject* o : container->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow())
            continue;
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QComboBox*>(w)) {
            forms::setBackColor(w, fieldColour);
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            label->setAutoFillBackground(false);
        } else if (isContainer(w)) {
            colourChildren(w, fieldColour);
        }
    }
}

} // namespace

// ---- rights ----

QVariant GetUserRight(const QString& Position, const QString& Entry, const QString& Action)
{
    dao::Database& db = require(connections().OrganisationDatabase);
    auto rs = db.OpenRecordset(QStringLiteral("Select * From UserProfile Where Position = ? And Entry = ?"), {Position, Entry});
    if (rs->Eof()) {
        // A position with no rights at all is one deleted since its user
        // logged in or was saved (the built-in one is never stored): it
        // is given nothing.
        if (Position != QLatin1String("SUPER USER") &&
            db.OpenRecordset(QStringLiteral("Select Position From UserProfile Where Position = ?"), {Position})->Eof())
            return QString(QLatin1String("N"));
        return QString(QLatin1String(""));
    }
    static const QStringList actions = {QStringLiteral("Add"), QStringLiteral("Modify"), QStringLiteral("Delete"),
                                        QStringLiteral("View"), QStringLiteral("Print")};
    if (!actions.contains(Action)) {   // exact, case included
        qWarning().noquote() << "GetUserRight: unknown action" << Action << "for entry" << Entry;
        return vb::Empty();
    }
    return rs->Fields(Action).Value();
}

bool IsRefused(const QVariant& right)
{
    return vb::IsStringValue(right) && right.toString() == QLatin1String("N");
}

// ---- combo boxes ----

void FillCombo(QComboBox* combo, const QString& sql, bool addFirstItem, const QString& firstItemText,
               double idToSelect)
{
    comboTrapped([&] {
        auto rs = require(connections().OrganisationDatabase).OpenRecordset(sql);
        forms::Clear(combo);
        if (addFirstItem)
            forms::AddItem(combo, firstItemText, 0);
        for (; !rs->Eof(); rs->MoveNext()) {
            const QVariant text = rs->Fields(1).Value();
            if (vb::IsNull(text))
                continue;
            const int index = forms::AddItem(combo, vb::CStr(text));
            forms::setItemData(combo, index, vb::CLng(rs->Fields(0).Value()));
        }
        if (idToSelect != 0) {
            // An identifier no item carries (a record deleted since) selects
            // nothing rather than some other record.
            const int index = FindComboIndexById(combo, idToSelect);
            if (index >= 0)
                forms::setListIndex(combo, index);
        }
        rs->Close();
        AutoSizeComboDropDown(combo);
    });
}

void FillComboText(QComboBox* combo, const QString& sql, bool addNotApplicable)
{
    comboTrapped([&] {
        auto rs = require(connections().OrganisationDatabase).OpenRecordset(sql);
        QStringList texts;
        if (addNotApplicable)
            texts << QStringLiteral("N.A.");
        try {
            for (; !rs->Eof(); rs->MoveNext()) {
                const QVariant text = rs->Fields(0).Value();
                if (!vb::IsNull(text))
                    texts << vb::CStr(text);
            }
            rs->Close();
        } catch (...) {
            forms::SetTextItems(combo, texts);   // as far as the read went
            throw;
        }
        // The same texts read again leave the list as it is.
        forms::SetTextItems(combo, texts);
    });
}

double GetComboId(QComboBox* combo)
{
    double id = 0;
    comboTrapped([&] {
        const int index = forms::ListIndex(combo);
        if (index >= 0)
            id = double(forms::ItemData(combo, index));
    });
    return id;
}

int FindComboIndexById(QComboBox* combo, double id)
{
    int found = -1;
    comboTrapped([&] {
        for (int i = 0; i < forms::ListCount(combo); ++i)
            if (double(forms::ItemData(combo, i)) == id)
                found = i;
    });
    return found;
}

int FindComboIndexByText(QComboBox* combo, const QString& text)
{
    int found = -1;
    comboTrapped([&] {
        for (int i = 0; i < forms::ListCount(combo); ++i)
            if (forms::List(combo, i) == text) {
                found = i;
                return;
            }
    });
    return found;
}

void ComboGotFocus(QComboBox* combo)
{
    comboTrapped([&] {
        forms::setBackColor(combo, FocusColourValue());
        if (forms::ListCount(combo) >= 1 && forms::ListIndex(combo) == -1)
            forms::setListIndex(combo, 0);
        DropDownCombo(combo);
    });
}

namespace {

// The dropped list of a box that takes typing shows its items, and the box
// still takes the keys typed: the first closes the list and goes into the
// box. Enter takes an item only after the user moved to one with the arrow
// keys; otherwise it closes the list and acts in the box. Nothing is
// highlighted as the list opens, so no item is taken that the user did not pick.
class TypedListKeys : public QObject {
public:
    explicit TypedListKeys(QComboBox* combo) : QObject(combo), combo_(combo)
    {
        setObjectName(QStringLiteral("TypedListKeys"));
        combo->view()->installEventFilter(this);
    }

    static TypedListKeys* of(QComboBox* combo)
    {
        for (QObject* child : combo->children())
            if (auto* keys = dynamic_cast<TypedListKeys*>(child))
                return keys;
        return new TypedListKeys(combo);
    }

    void opened()
    {
        moved_ = false;
        QAbstractItemView* view = combo_->view();
        view->selectionModel()->clearSelection();
        view->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return QObject::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        if (forList(key))
            return QObject::eventFilter(watched, event);
        if (event->type() == QEvent::ShortcutOverride) {
            key->accept();   // the key itself follows, to the box
            return true;
        }
        QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), ushort(key->count()));
        combo_->hidePopup();
        QWidget* box = QApplication::focusWidget();
        if (!box || (box != combo_ && !combo_->isAncestorOf(box)))
            box = combo_->lineEdit();
        if (box)
            QCoreApplication::sendEvent(box, &copy);
        return true;
    }

private:
    // The keys the dropped list keeps: moving in it, picking what was moved
    // to, closing it.
    bool forList(QKeyEvent* key)
    {
        if (key->modifiers() & Qt::AltModifier)
            return true;
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            if (key->type() == QEvent::KeyPress)
                moved_ = true;
            return true;
        case Qt::Key_Escape:
        case Qt::Key_F4:
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return moved_;
        default:
            return false;
        }
    }

    QComboBox* combo_;
    bool moved_ = false;
};

} // namespace

void DropDownCombo(QComboBox* combo)
{
    if (forms::ListCount(combo) < 1)
        return;
    // After the focus change that asked for it has finished, and only if the
    // list still has the focus: one that held it in passing (a grid's edit
    // box closing hands it on for a moment) drops nothing over the grid.
    QTimer::singleShot(0, combo, [combo] {
        if (combo->isVisible() && combo->hasFocus())
            combo->showPopup();
    });
}

void DropDownTypedList(QComboBox* combo)
{

    if (forms::ListCount(combo) < 1 || !combo->isEditable())
        return;
    QTimer::singleShot(0, combo, [combo] {
        if (!combo->isVisible() || !combo->hasFocus())
            return;
        if (combo->view()->isVisible())
            return;   // dropped already (the box and its edit field both took the focus)
        TypedListKeys* keys = TypedListKeys::of(combo);
        combo->showPopup();
        keys->opened();
    });
}

void ComboAutoComplete(QComboBox* combo)
{
    Session& s = session();
    if (s.SkipAutoComplete) {
        s.SkipAutoComplete = false;
        return;
    }
    QLineEdit* edit = combo->lineEdit();
    if (!edit)
        return;
    const QString typed = edit->text();
    if (typed.isEmpty())
        return;
    const int index = combo->findText(typed, Qt::MatchStartsWith);   // ignoring case
    if (index < 0)
        return;
    const QString item = combo->itemText(index);
    const int tail = int(item.size() - typed.size());
    if (tail <= 0)
        return;
    s.SkipAutoComplete = true;   // the write below raises Change, which only clears the flag
    forms::setSelText(edit, item.right(tail));
    edit->setSelection(int(typed.size()), tail);
}

// ---- fields and windows ----

long FocusColourValue() { return long(vb::CLng(session().FocusColour)); }
long FieldColourValue() { return long(vb::CLng(session().FieldColour)); }

void ApplyFormColours(QWidget* window)
{
    try {
        colourChildren(window, FieldColourValue());
    } catch (const vb::Error& e) {
        ShowError(double(e.Number()), e.Description());
    }
}

void SelectAllAndFocusColour(QLineEdit* box)
{
    box->setSelection(0, int(box->text().size()));
    forms::setBackColor(box, FocusColourValue());
}

QPointF CentredPosition(const QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QSize screenSize = screen->geometry().size();
    QSize size = window->frameGeometry().size();
    if (auto* form = qobject_cast<const forms::Form*>(window); form && form->subWindow())
        size = form->subWindow()->frameGeometry().size();
    return {(forms::pixelsToTwips(screenSize.width()) - forms::pixelsToTwips(size.width())) / 2,
            (forms::pixelsToTwips(screenSize.height()) - forms::pixelsToTwips(size.height())) / 2};
}

void CenterForm(QWidget* window)
{
    const QPointF at = CentredPosition(window);
    // A task window is placed in the main window's work area, also while it
    // loads and has no child window yet.
    if (auto* form = qobject_cast<forms::Form*>(window); form && form->isMdiChild() && forms::MdiHost::current()) {
        form->Move(at.x(), at.y());
        return;
    }
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    window->move(screen->geometry().topLeft() + QPoint(forms::twipsToPixels(at.x()), forms::twipsToPixels(at.y())));
}

void DateKeyPress(int& KeyAscii, QLineEdit* box)
{
    // Digits of every script: the date entry reads them as digits.
    const bool kept = QChar(char16_t(KeyAscii)).isDigit() || KeyAscii == 45 || KeyAscii == 47 || KeyAscii == 8
                      || KeyAscii == 13 || KeyAscii == 27 || KeyAscii == 3 || KeyAscii == 22 || KeyAscii == 24;
    if (!kept) {
        KeyAscii = 0;
        return;
    }
    if (box && KeyAscii == 13 && !box->text().isEmpty() && !ReadTypedDate(box->text())) {
        forms::dialogs().MsgBox(QStringLiteral("Date not valid!!!"), vb::vbOKOnly | vb::vbInformation);
        box->setFocus();
    }
}

} // namespace palvo
