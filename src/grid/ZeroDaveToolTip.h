#pragma once

// The floating box that shows the whole text of a cut cell: a frameless tool
// window above the host that takes no input.

#include <QFont>
#include <QWidget>

namespace palvo::controls {

class GridToolTip : public QWidget {
public:
    explicit GridToolTip(QWidget* owner);

    void setContent(const QString& text, int flags, const QRect& textRect, const QFont& font);
    QString text() const { return text_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    int flags_ = 0;
    QRect textRect_;
};

} // namespace palvo::controls
