#pragma once

#include "platform/forms/Dialogs.h"

#include <QList>
#include <QPair>

#include <memory>

class QAbstractButton;
class QMessageBox;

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

// The width a box needs for the window manager's title bar to hold `title`
// whole beside its buttons.
int TitleWidth(const QString& title);

// The message box MsgBox shows, not yet shown; `made` takes each of its
// buttons with the answer it gives.
std::unique_ptr<QMessageBox> MakeMessageBox(const QString& prompt, int buttons, const std::optional<QString>& title,
                                            QList<QPair<QAbstractButton*, int>>& made);

// A box text as shown: lone CR and CR LF become line breaks.
QString boxDisplayText(QString text);

} // namespace palvo::forms
