#pragma once

#include "platform/forms/Dialogs.h"

namespace palvo::forms {

// The real boxes: QMessageBox, QInputDialog, QFileDialog, QColorDialog, QPrintDialog.
class QtDialogs final : public Dialogs {
public:
    int MsgBox(const QString& prompt, int buttons, const std::optional<QString>& title) override;
    QString InputBox(const QString& prompt, const QString& title, const QString& defaultText, bool masked) override;
    QString GetOpenFileName(const QString& title, const QString& folder, const QString& filter) override;
    QString GetSaveFileName(const QString& title, const QString& folder, const QString& filter) override;
    QString BrowseForFolder(const QString& title, const QString& folder) override;
    QColor ChooseColor(const QColor& initial) override;
    bool PrintDialog(QPrinter& printer) override;
};

// A box text as shown: lone CR and CR LF become line breaks.
QString boxDisplayText(QString text);

} // namespace palvo::forms
