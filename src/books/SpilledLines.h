#pragma once

// The lines of a long voucher-grouped book (the day book, the registers):
// the first lines, the newest block and the few blocks last shown stay in
// memory, every other block is written to a temporary file of the window's
// own (readable by its user alone) and read back as it is shown or printed,
// so that memory does not grow with the lines the screen does not show. A
// book of a few thousand lines never writes one. The file goes when the
// lines are cleared or the window closes.

#include <QString>
#include <QTemporaryFile>

#include <list>
#include <memory>
#include <vector>

namespace palvo::books {

struct BookLine {
    double voucherId = 0;
    qint64 paise = 0;
    qint32 day = 0;
    char dc = 0;
    bool first = false;
    QString type, account, narration;
};

class SpilledLines {
public:
    static constexpr int kHead = 16384;   // the first lines, kept in memory
    static constexpr int kBlock = 4096;   // lines a block after them
    static constexpr int kKeptBlocks = 4; // blocks read back kept in memory

    SpilledLines() = default;
    SpilledLines(const SpilledLines&) = delete;
    SpilledLines& operator=(const SpilledLines&) = delete;

    void clear();
    void append(BookLine line);
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // The line; raises (error 57, a device error) when its block cannot be read back.
    const BookLine& at(size_t row) const;

private:
    struct Block {
        size_t index;
        std::vector<BookLine> lines;
    };
    void writeOut();
    const std::vector<BookLine>& block(size_t index) const;

    size_t size_ = 0;
    std::vector<BookLine> head_;           // the first kHead lines
    std::vector<BookLine> tail_;           // the block being filled
    std::vector<qint64> offsets_;          // of each block written, and the end
    std::unique_ptr<QTemporaryFile> file_;
    mutable std::list<Block> kept_;        // most recently shown first
};

} // namespace palvo::books
