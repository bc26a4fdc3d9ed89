#pragma once

// The lines of a long voucher-grouped book (the day book, the registers):
// the first lines, the newest block and the few blocks last shown stay in
// memory, every other block is written to a temporary file of the window's
// own (readable by its user alone) and read back as it is shown or printed,
// so that memory does not grow with the lines the screen does not show. A
// book of a few thousand lines never writes one. The file goes when the
// lines are cleared or the window closes.

#include "platform/sys/SpillFile.h"

#include <QString>

namespace palvo::books {

struct BookLine {
    double voucherId = 0;
    qint64 paise = 0;
    qint32 day = 0;
    char dc = 0;
    bool first = false;
    QString type, account, narration;
};

struct BookLineCodec {
    static void write(QDataStream& out, const BookLine& l);
    static void read(QDataStream& in, BookLine& l);
};

class SpilledLines {
public:
    static constexpr int kHead = 16384;   // the first lines, kept in memory
    static constexpr int kBlock = 4096;   // lines a block after them
    static constexpr int kKeptBlocks = 4; // blocks read back kept in memory

    SpilledLines() = default;
    SpilledLines(const SpilledLines&) = delete;
    SpilledLines& operator=(const SpilledLines&) = delete;

    void clear() { lines_.clear(); }
    // Raises 61 with the disk's words when the temporary file has no room.
    void append(BookLine line) { lines_.push_back(std::move(line)); }
    size_t size() const { return lines_.size(); }
    bool empty() const { return lines_.empty(); }
    // The line; raises (error 57, a device error) when its block cannot be read back.
    const BookLine& at(size_t row) const { return lines_.at(row); }

private:
    sys::Spilled<BookLine, BookLineCodec> lines_{QStringLiteral("palvo-lines"), QStringLiteral("the book's lines"),
                                                 {size_t(kHead), size_t(kBlock), size_t(kKeptBlocks)}};
};

} // namespace palvo::books
