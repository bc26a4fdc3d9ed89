#include "platform/forms/QtDialogs.h"
#include "platform/vb/Constants.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpacerItem>

namespace palvo::forms {

QString boxDisplayText(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

namespace {

struct ButtonSet {
    int style;
    QList<QPair<QMessageBox::StandardButton, int>> buttons;   // button, vb answer
};

const QList<ButtonSet>& buttonSets()
{
    static const QList<ButtonSet> sets = {
        {vb::vbOKOnly, {{QMessageBox::Ok, vb::vbOK}}},
        {vb::vbOKCancel, {{QMessageBox::Ok, vb::vbOK}, {QMessageBox::Cancel, vb::vbCancel}}},
        {vb::vbAbortRetryIgnore, {{QMessageBox::Abort, vb::vbAbort}, {QMessageBox::Retry, vb::vbRetry}, {QMessageBox::Ignore, vb::vbIgnore}}},
        {vb::vbYesNoCancel, {{QMessageBox::Yes, vb::vbYes}, {QMessageBox::No, vb::vbNo}, {QMessageBox::Cancel, vb::vbCancel}}},
        {vb::vbYesNo, {{QMessageBox::Yes, vb::vbYes}, {QMessageBox::No, vb::vbNo}}},
        {vb::vbRetryCancel, {{QMessageBox::Retry, vb::vbRetry}, {QMessageBox::Cancel, vb::vbCancel}}},
    };
    return sets;
}

QWidget* boxParent() { return QApplication::activeWindow(); }

} // namespace

int TitleWidth(const QString& title)
{
    // The window manager draws the title, in a font of its own and beside
    // its buttons: judged in the title bar's font made bold, with room for
    // an icon and three buttons.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QFontMetrics fm(font);
    return fm.horizontalAdvance(title) + 8 * fm.height();
}

std::unique_ptr<QMessageBox> MakeMessageBox(const QString& prompt, int buttons, const std::optional<QString>& title,
                                            QList<QPair<QAbstractButton*, int>>& made)
{
    auto box = std::make_unique<QMessageBox>(boxParent());
    // "No title of its own" shows the program's title; an empty title stays
    // empty, which Qt would otherwise fill with the program's name on X.
    box->setWindowTitle(title ? (title->isEmpty() ? QStringLiteral(" ") : *title) : QCoreApplication::applicationName());
    box->setText(boxDisplayText(prompt));
    switch (buttons & 0x70) {
    case vb::vbCritical: box->setIcon(QMessageBox::Critical); break;
    case vb::vbQuestion: box->setIcon(QMessageBox::Question); break;
    case vb::vbExclamation: box->setIcon(QMessageBox::Warning); break;
    case vb::vbInformation: box->setIcon(QMessageBox::Information); break;
    default: box->setIcon(QMessageBox::NoIcon); break;
    }
    const ButtonSet* set = &buttonSets().front();
    for (const ButtonSet& s : buttonSets())
        if (s.style == (buttons & 7))
            set = &s;
    made.clear();
    for (const auto& [standard, answer] : set->buttons)
        made.append({box->addButton(standard), answer});
    const int defaultIndex = qBound(0, (buttons & 0x300) >> 8, int(made.size()) - 1);
    box->setDefaultButton(static_cast<QPushButton*>(made[defaultIndex].first));
    // A short text makes a narrow box, whose title the window manager cuts:
    // the box's own size follows its layout, so the layout is widened.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
        grid->addItem(new QSpacerItem(TitleWidth(box->windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    return box;
}

int QtDialogs::MsgBox(const QString& prompt, int buttons, const std::optional<QString>& title)
{
    QList<QPair<QAbstractButton*, int>> made;
    const std::unique_ptr<QMessageBox> box = MakeMessageBox(prompt, buttons, title, made);
    noteBoxShown();
    box->exec();
    for (const auto& [button, answer] : made)
        if (box->clickedButton() == button)
            return answer;
    // Closed without a button (Escape on a box that has no Cancel): not Yes.
    return (buttons & 7) == vb::vbOKOnly ? vb::vbOK : made.back().second;
}

QString QtDialogs::InputBox(const QString& prompt, const QString& title, const QString& defaultText, bool masked)
{
    QInputDialog box(boxParent());
    box.setWindowTitle(title.isEmpty() ? QCoreApplication::applicationName() : title);
    box.setLabelText(boxDisplayText(prompt));
    box.setTextEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
    box.setTextValue(defaultText);
    box.setMinimumWidth(TitleWidth(box.windowTitle()));
    noteBoxShown();
    return box.exec() == QDialog::Accepted ? box.textValue() : QString();
}

QString QtDialogs::GetOpenFileName(const QString& title, const QString& folder, const QString& filter)
{
    noteBoxShown();
    return QFileDialog::getOpenFileName(boxParent(), title, folder, filter);
}

QString QtDialogs::GetSaveFileName(const QString& title, const QString& folder, const QString& filter)
{
    noteBoxShown();
    return QFileDialog::getSaveFileName(boxParent(), title, folder, filter);
}

QString QtDialogs::BrowseForFolder(const QString& title, const QString& folder)
{
    noteBoxShown();
    return QFileDialog::getExistingDirectory(boxParent(), title, folder, QFileDialog::ShowDirsOnly);
}

QColor QtDialogs::ChooseColor(const QColor& initial)
{
    noteBoxShown();
    return QColorDialog::getColor(initial, boxParent());
}

bool QtDialogs::PrintDialog(QPrinter& printer)
{
    QPrintDialog dialog(&printer, boxParent());
    noteBoxShown();
    return dialog.exec() == QDialog::Accepted;
}

} // namespace palvo::forms
