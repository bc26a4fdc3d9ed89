/*
 * Reads each box's text on construction; restore() sets it back by index, touching only boxes
 * whose text has changed since.
 */
#include "platform/forms/KeptTexts.h"

#include <QLineEdit>

namespace palvo::forms {

KeptTexts::KeptTexts(QList<QLineEdit*> boxes) : boxes_(std::move(boxes))
{
    for (const QLineEdit* b : boxes_)
        texts_ << b->text();
}

void KeptTexts::restore() const
{
    for (qsizetype i = 0; i < boxes_.size(); ++i)
        if (boxes_[i]->text() != texts_[i])
            boxes_[i]->setText(texts_[i]);
}

} // namespace palvo::forms
