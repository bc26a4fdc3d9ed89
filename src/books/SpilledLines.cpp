#include "books/SpilledLines.h"

#include "platform/vb/Error.h"

#include <QDataStream>
#include <QDir>

namespace palvo::books {

namespace {

[[noreturn]] void deviceError(const QString& what)
{
    throw vb::Error(57, QStringLiteral("Device I/O error: the book's lines could not be %1 (%2).")
                            .arg(what, QDir::tempPath()),
                    QStringLiteral("Books"));
}

} // namespace

void SpilledLines::clear()
{
    size_ = 0;
    head_.clear();
    head_.shrink_to_fit();
    tail_.clear();
    tail_.shrink_to_fit();
    offsets_.clear();
    kept_.clear();
    file_.reset();
}

void SpilledLines::append(BookLine line)
{
    if (head_.size() < size_t(kHead)) {
        head_.push_back(std::move(line));
        ++size_;
        return;
    }
    tail_.push_back(std::move(line));
    ++size_;
    if (tail_.size() == size_t(kBlock))
        writeOut();
}

void SpilledLines::writeOut()
{
    if (!file_) {
        file_ = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/palvo-lines-XXXXXX"));
        if (!file_->open())
            deviceError(QStringLiteral("kept in a temporary file"));
        offsets_.push_back(0);
    }
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        for (const BookLine& l : tail_)
            out << l.voucherId << l.paise << l.day << qint8(l.dc) << l.first << l.type << l.account << l.narration;
    }
    if (!file_->seek(offsets_.back()) || file_->write(bytes) != bytes.size())
        deviceError(QStringLiteral("kept in a temporary file"));
    offsets_.push_back(offsets_.back() + bytes.size());
    tail_.clear();
}

const std::vector<BookLine>& SpilledLines::block(size_t index) const
{
    for (auto it = kept_.begin(); it != kept_.end(); ++it)
        if (it->index == index) {
            kept_.splice(kept_.begin(), kept_, it);
            return kept_.front().lines;
        }
    const qint64 from = offsets_.at(index), to = offsets_.at(index + 1);
    if (!file_->seek(from))
        deviceError(QStringLiteral("read back"));
    const QByteArray bytes = file_->read(to - from);
    if (bytes.size() != to - from)
        deviceError(QStringLiteral("read back"));
    Block b{index, {}};
    b.lines.resize(size_t(kBlock));
    QDataStream in(bytes);
    for (BookLine& l : b.lines) {
        qint8 dc = 0;
        in >> l.voucherId >> l.paise >> l.day >> dc >> l.first >> l.type >> l.account >> l.narration;
        l.dc = char(dc);
    }
    if (in.status() != QDataStream::Ok)
        deviceError(QStringLiteral("read back"));
    kept_.push_front(std::move(b));
    if (kept_.size() > size_t(kKeptBlocks))
        kept_.pop_back();
    return kept_.front().lines;
}

const BookLine& SpilledLines::at(size_t row) const
{
    if (row < head_.size())
        return head_[row];
    row -= head_.size();
    const size_t written = (offsets_.empty() ? 0 : offsets_.size() - 1) * size_t(kBlock);
    if (row >= written)
        return tail_.at(row - written);
    return block(row / size_t(kBlock)).at(row % size_t(kBlock));
}

} // namespace palvo::books
