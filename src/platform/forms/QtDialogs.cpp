#include "platform/forms/QtDialogs.h"
#include "platform/vb/Constants.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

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

int QtDialogs::MsgBox(const QString& prompt, int buttons, const std::optional<QString>& title)
{
    QMessageBox box(boxParent());
    // "No title of its own" shows the program's title; an empty title stays
    // empty, which Qt would otherwise fill with the program's name on X.
    box.setWindowTitle(title ? (title->isEmpty() ? QStringLiteral(" ") : *title) : QCoreApplication::applicationName());
    box.setText(boxDisplayText(prompt));
    switch (buttons & 0x70) {
    case vb::vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vb::vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vb::vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vb::vbInformation: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    const ButtonSet* set = &buttonSets().front();
    for (const ButtonSet& s : buttonSets())
        if (s.style == (buttons & 7))
            set = &s;
    QList<QPair<QAbstractButton*, int>> made;
    for (const auto& [standard, answer] : set->buttons)
        made.append({box.addButton(standard), answer});
    const int defaultIndex = qBound(0, (buttons & 0x300) >> 8, int(made.size()) - 1);
    box.setDefaultButton(static_cast<QPushButton*>(made[defaultIndex].first));
    noteBoxShown();
    box.exec();
    for (const auto& [button, answer] : made)
        if (box.clickedButton() == button)
            return answer;
    // Closed without a button (Escape on a box that has no Cancel): not Yes.
    return (buttons & 7) == vb::vbOKOnly ? vb::vbOK : set->buttons.back().second;
}

QString QtDialogs::InputBox(const QString& prompt, const QString& title, const QString& defaultText, bool masked)
{
    bool ok = false;
    noteBoxShown();
    const QString t = QInputDialog::getText(boxParent(),
                                            title.isEmpty() ? QCoreApplication::applicationName() : title,
                                            boxDisplayText(prompt), masked ? QLineEdit::Password : QLineEdit::Normal,
                                            defaultText, &ok);
    return ok ? t : QString();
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
