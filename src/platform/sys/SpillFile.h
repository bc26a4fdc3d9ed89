#pragma once

// A long run of values that must not all live in memory: the first ones and
// the block being filled stay in memory, every other block is written to a
// temporary file of its own (readable by its user alone) and read back, a
// few blocks at a time, as it is walked. A run shorter than its first part
// never writes a file. The file goes when the run is cleared or destroyed.

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QString>
#include <QSysInfo>

#include <algorithm>
#include <list>
#include <memory>
#include <vector>

namespace palvo::sys {

// Blocks of bytes written one after another to a temporary file made in the
// temporary folder only its user may read, read back by number. A failed
// write raises 61 with the disk's words when the disk has no room, else 57;
// a failed read raises 57. `what` names the values in those words.
class SpillFile {
public:
    SpillFile(const QString& prefix, const QString& what);
    ~SpillFile();
    SpillFile(const SpillFile&) = delete;
    SpillFile& operator=(const SpillFile&) = delete;

    void append(const QByteArray& block);
    QByteArray read(size_t block) const;
    size_t count() const { return offsets_.size() - 1; }
    QString path() const { return path_; }

private:
    QString prefix_, what_, path_;
    int fd_ = -1;
    std::vector<qint64> offsets_{0};   // of each block, and the end
};

// `Codec` gives static write(QDataStream&, const T&) and read(QDataStream&, T&).
template <class T, class Codec>
class Spilled {
public:
    struct Sizes {
        size_t head;    // values kept in memory from the first
        size_t block;   // values of a block after them
        size_t kept;    // blocks read back kept in memory
    };

    Spilled(QString prefix, QString what, Sizes sizes)
        : prefix_(std::move(prefix)), what_(std::move(what)),
          sizes_{sizes.head, std::max<size_t>(1, sizes.block), std::max<size_t>(1, sizes.kept)}
    {
    }
    Spilled(Spilled&&) = default;
    Spilled& operator=(Spilled&&) = default;

    const Sizes& sizes() const { return sizes_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // The file's path while one is held, else empty.
    QString fileName() const { return file_ ? file_->path() : QString(); }

    void clear()
    {
        size_ = 0;
        head_ = {};
        tail_ = {};
        kept_.clear();
        file_.reset();
    }

    void reserve(size_t n) { head_.reserve(std::min(n, sizes_.head)); }

    // The full block is written only when the next value comes, so the last
    // value is always in memory.
    void push_back(T value)
    {
        if (head_.size() < sizes_.head) {
            head_.push_back(std::move(value));
        } else {
            if (tail_.size() == sizes_.block)
                writeOut();
            tail_.push_back(std::move(value));
        }
        ++size_;
    }

    // Valid until the next read of another block.
    const T& at(size_t i) const
    {
        if (i < head_.size())
            return head_[i];
        i -= head_.size();
        const size_t written = writtenCount();
        if (i >= written)
            return tail_.at(i - written);
        return block(i / sizes_.block).at(i % sizes_.block);
    }

    // The value where it is still in memory (the first ones, the block being
    // filled); null for one written out.
    T* inMemory(size_t i)
    {
        if (i < head_.size())
            return &head_[i];
        i -= head_.size();
        const size_t written = writtenCount();
        return i >= written && i - written < tail_.size() ? &tail_[i - written] : nullptr;
    }

private:
    size_t writtenCount() const { return file_ ? file_->count() * sizes_.block : 0; }

    void writeOut()
    {
        if (!file_)
            file_ = std::make_unique<SpillFile>(prefix_, what_);
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out.setByteOrder(QDataStream::ByteOrder(QSysInfo::ByteOrder));   // the file never leaves this process: no swapping
            for (const T& v : tail_)
                Codec::write(out, v);
        }
        file_->append(bytes);
        tail_.clear();
    }

    const std::vector<T>& block(size_t index) const
    {
        for (auto it = kept_.begin(); it != kept_.end(); ++it)
            if (it->first == index) {
                kept_.splice(kept_.begin(), kept_, it);
                return kept_.front().second;
            }
        const QByteArray bytes = file_->read(index);
        std::vector<T> values(sizes_.block);
        QDataStream in(bytes);
        in.setByteOrder(QDataStream::ByteOrder(QSysInfo::ByteOrder));
        for (T& v : values)
            Codec::read(in, v);
        if (in.status() != QDataStream::Ok || !in.atEnd())
            readError();
        if (kept_.size() >= sizes_.kept)
            kept_.pop_back();
        kept_.emplace_front(index, std::move(values));
        return kept_.front().second;
    }

    [[noreturn]] void readError() const;

    QString prefix_, what_;
    Sizes sizes_;
    size_t size_ = 0;
    std::vector<T> head_;
    std::vector<T> tail_;   // the block being filled
    std::unique_ptr<SpillFile> file_;
    mutable std::list<std::pair<size_t, std::vector<T>>> kept_;   // most recently read first
};

// 57: the values of `path` could not be read back.
[[noreturn]] void RaiseSpillReadError(const QString& what, const QString& path);

template <class T, class Codec>
void Spilled<T, Codec>::readError() const
{
    RaiseSpillReadError(what_, fileName());
}

} // namespace palvo::sys
