#include "platform/forms/Dialogs.h"
#include "platform/vb/Constants.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace palvo::forms {

namespace {

QString displayText(QString s)
{
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

class QtDialogs final : public Dialogs {
public:
    int MsgBox(const QString& prompt, int buttons, const std::optional<QString>& title) override
    {
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(title ? *title : QCoreApplication::applicationName());
        box.setText(displayText(prompt));
        switch (buttons & 0x70) {
        case vb::vbCritical: box.setIcon(QMessageBox::Critical); break;
        case vb::vbQuestion: box.setIcon(QMessageBox::Question); break;
        case vb::vbExclamation: box.setIcon(QMessageBox::Warning); break;
        case vb::vbInformation: box.setIcon(QMessageBox::Information); break;
        default: box.setIcon(QMessageBox::NoIcon); break;
        }
        const bool second = (buttons & 0x300) == vb::vbDefaultButton2;
        if ((buttons & 7) == vb::vbYesNo) {
            auto* yes = box.addButton(QMessageBox::Yes);
            auto* no = box.addButton(QMessageBox::No);
            box.setDefaultButton(second ? no : yes);
            box.exec();
            return box.clickedButton() == yes ? vb::vbYes : vb::vbNo;
        }
        if ((buttons & 7) == vb::vbOKCancel) {
            auto* ok = box.addButton(QMessageBox::Ok);
            auto* cancel = box.addButton(QMessageBox::Cancel);
            box.setDefaultButton(second ? cancel : ok);
            box.exec();
            return box.clickedButton() == ok ? vb::vbOK : vb::vbCancel;
        }
        box.addButton(QMessageBox::Ok);
        box.exec();
        return vb::vbOK;
    }

    QString InputBox(const QString& prompt, const QString& title, const QString& defaultText, bool masked) override
    {
        bool ok = false;
        const QString t = QInputDialog::getText(QApplication::activeWindow(),
                                                title.isEmpty() ? QCoreApplication::applicationName() : title,
                                                displayText(prompt), masked ? QLineEdit::Password : QLineEdit::Normal,
                                                defaultText, &ok);
        return ok ? t : QString();
    }

    QString GetOpenFileName(const QString& title, const QString& folder, const QString& filter) override
    {
        return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, folder, filter);
    }

    QString GetSaveFileName(const QString& title, const QString& folder, const QString& filter) override
    {
        return QFileDialog::getSaveFileName(QApplication::activeWindow(), title, folder, filter);
    }

    QString BrowseForFolder(const QString& title, const QString& folder) override
    {
        return QFileDialog::getExistingDirectory(QApplication::activeWindow(), title, folder);
    }

    QColor ChooseColor(const QColor& initial) override
    {
        return QColorDialog::getColor(initial, QApplication::activeWindow());
    }
};

Dialogs* g_installed = nullptr;

} // namespace

Dialogs& dialogs()
{
    static QtDialogs real;
    return g_installed ? *g_installed : real;
}

void setDialogs(Dialogs* d) { g_installed = d; }

} // namespace palvo::forms
