/*
 * Snapshots box texts and a progress bar's state on construction and puts them back on restore().
 */
#include "platform/forms/KeptStates.h"

#include <QLineEdit>
#include <QProgressBar>

namespace palvo::forms {

KeptTexts::KeptTexts(QList<QLineEdit*> boxes) : boxes_(std::move(boxes))
{
    for (const QLineEdit* b : boxes_)
        texts_ << b->text();
}

void KeptTexts::restore() const
{
    // Texts pair with boxes by index; unchanged boxes are skipped, since setText would move the
    // cursor and clear undo history.
    for (qsizetype i = 0; i < boxes_.size(); ++i)
        if (boxes_[i]->text() != texts_[i])
            boxes_[i]->setText(texts_[i]);
}

KeptBar::KeptBar(QProgressBar* bar) : bar_(bar)
{
    // A null bar is allowed.
    if (bar_) {
        value_ = bar_->value();
        hidden_ = bar_->isHidden();
    }
}

void KeptBar::restore() const
{
    if (!bar_)
        return;
    // A bar never moved stands below its range, where only reset() puts it.
    if (value_ < bar_->minimum())
        bar_->reset();
    else
        bar_->setValue(value_);
    bar_->setHidden(hidden_);
}

} // namespace palvo::forms
