#pragma once

// The widget makers of the library window's panel builders: each control
// named as the window's code and tests know it; every text box joins the
// boxes the window empties.

#include "controls/button/DrawnButton.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/ModelListView.h"
#include "school/frmLibrary.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

namespace palvo {

// The widget makers of the window's builders.
class LibraryBuilder {
public:
    explicit LibraryBuilder(frmLibrary* w) : w_(w) {}

    QLineEdit* box(const char* name, QWidget* parent = nullptr)
    {
        auto* b = new QLineEdit(parent);
        b->setObjectName(QString::fromLatin1(name));
        w_->boxes_ << b;
        return b;
    }
    QComboBox* combo(const char* name, bool editable = true)
    {
        auto* c = new QComboBox;
        c->setObjectName(QString::fromLatin1(name));
        forms::setComboStyle(c, editable ? forms::ComboStyle::DropdownCombo : forms::ComboStyle::DropdownList);
        return c;
    }
    // Made inside the window: a button without a parent takes a top-level
    // window's size and draws a back buffer of that size.
    controls::DrawnButton* button(const char* name, const QString& caption, QWidget* parent = nullptr)
    {
        auto* b = new controls::DrawnButton(caption, parent ? parent : w_);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    }
    forms::DatePicker* picker(const char* name)
    {
        auto* p = new forms::DatePicker;
        p->setObjectName(QString::fromLatin1(name));
        return p;
    }
    QLabel* label(const QString& text, const char* name = nullptr)
    {
        auto* l = new QLabel(text);
        if (name)
            l->setObjectName(QString::fromLatin1(name));
        return l;
    }
    QLabel* title(const QString& text)
    {
        QLabel* l = label(text);
        QFont f = l->font();
        f.setBold(true);
        f.setPointSize(f.pointSize() + 2);
        l->setFont(f);
        return l;
    }
    QFrame* frame(const char* name)
    {
        auto* f = new QFrame;
        f->setObjectName(QString::fromLatin1(name));
        return f;
    }
    forms::ModelListView* list(const char* name)
    {
        auto* l = new forms::ModelListView;
        l->setObjectName(QString::fromLatin1(name));
        return l;
    }

private:
    frmLibrary* w_;
};

} // namespace palvo
