/*
 * Offers a small window of buttons that open the interest windows by form name. A click goes to
 * showSharedInterestWindow, which keeps one instance for each name in a table that lasts as long
 * as the program and reuses it while it is loaded.
 */
#include "books/frmInterest.h"

#include "common/MainWindow.h"
#include "platform/forms/FormRegistry.h"

#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace palvo {

forms::Form* showSharedInterestWindow(const QString& formName)
{
    // A QPointer turns null when its window is deleted, so the table never holds a dangling
    // pointer; a window that still exists but is unloaded is caught by isLoaded and replaced.
    static QHash<QString, QPointer<forms::Form>> shared;
    QPointer<forms::Form>& form = shared[formName];
    if (!form || !form->isLoaded()) {
        form = forms::newForm(formName);
        if (!form)
            return nullptr;
        form->Load();
        // Loading can end with the form not loaded; it is then not shown, and the next call makes
        // a new one.
        if (!form->isLoaded())
            return nullptr;
    }
    form->Show();
    return form;
}

frmInterest::frmInterest()
{
    setObjectName(QStringLiteral("frmInterest"));
    auto* outer = new QVBoxLayout(this);
    auto* frame2 = new QGroupBox(QStringLiteral("Interest Calculation Reports"), this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    auto* inner = new QVBoxLayout(frame2);
    inner->addWidget(createHeader(QStringLiteral("INTEREST")));
    const auto button = [&](const char* name, const char* caption, const char* form) {
        auto* b = new QPushButton(QString::fromLatin1(caption), frame2);
        b->setObjectName(QLatin1String(name));
        inner->addWidget(b);
        // The pointer is copied into the handler and outlives this constructor, which holds
        // because the callers pass string literals.
        hooks(b).Click = [form] { showSharedInterestWindow(QString::fromLatin1(form)); };
        return b;
    };
    cmdSimpleInterest = button("cmdSimpleInterest", "Simple Interest", "frmSimpleInterest");
    cmdOnBalance = button("cmdOnBalance", "On Balance - Int. Calculation", "frmIntrestCalculationOnBalance");
    cmdCumulative = button("cmdCumulative", "Cumulative Interest Calculation", "frmIntrestCalculation");
    cmdBillWiseInterest = button("cmdBillWiseInterest", "Bill Wise Int. Calculation", "frmIntrestCalculationRef");
    outer->addWidget(frame2);
    auto* frame1 = new QGroupBox(this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto* bottom = new QVBoxLayout(frame1);
    cmdClose = new QPushButton(QStringLiteral("&Close"), frame1);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    bottom->addWidget(cmdClose);
    outer->addWidget(frame1);
    hooks(cmdClose).Click = [this] { Unload(); };
    setEnterMovesFocus(false);
    resize(320, 300);
}

void frmInterest::Form_Load() { Move(0, 12); }

void frmInterest::Form_Activate() { RegMDIChild(this); }

} // namespace palvo
