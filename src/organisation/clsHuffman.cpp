#include "organisation/clsHuffman.h"

#include "platform/forms/Dialogs.h"
#include "platform/vb/Constants.h"
#include "platform/vb/Error.h"
#include "schema/InterimConnections.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace palvo {

namespace {

const QString kEncodeFileSource = QStringLiteral("clsHuffman.EncodeFile()");
const QString kDecodeFileSource = QStringLiteral("clsHuffman.DecodeFile()");
const QString kDecodeSource = QStringLiteral("clsHuffman.Decode()");
const QString kNoSourceFile = QStringLiteral("Source file does not exist");

[[noreturn]] void raiseCodec(const QString& description, const QString& source)
{
    throw vb::Error(vb::err::vbObjectError, description, source);
}

[[noreturn]] void raiseIdentification()
{
    raiseCodec(QStringLiteral("The data either was not compressed with HE3 or is corrupt (identification string not found)"),
               QStringLiteral("HuffmanDecode()"));
}

[[noreturn]] void raiseDamaged(const QString& what)
{
    raiseCodec(QStringLiteral("The data is corrupt (%1)").arg(what), kDecodeSource);
}

// Delivers the rounded percentage only when it changes; the first 0 is
// therefore never delivered.
class ProgressReporter {
public:
    explicit ProgressReporter(clsHuffman* owner) : owner_(owner) {}

    void report(double value)
    {
        const int v = static_cast<int>(std::nearbyint(value));   // halves to even
        if (v != last_) {
            last_ = v;
            emit owner_->Progress(v);
        }
    }
    void finish()
    {
        if (last_ != 100) {
            last_ = 100;
            emit owner_->Progress(100);
        }
    }

private:
    clsHuffman* owner_;
    int last_ = 0;
};

struct HuffmanNode {
    qint16 ParentNode = -1;
    qint16 RightNode = -1;   // bit 1
    qint16 LeftNode = -1;    // bit 0
    qint16 Value = -1;       // byte value of a leaf, -1 inner
    qint32 Weight = 0;
};
using NodeTable = std::array<HuffmanNode, 512>;

// A code; bit i of `bits` is the i-th bit written. With fewer than 2^31
// input bytes a Huffman code stays well under 64 bits (a depth of 46 would
// need more bytes than that).
struct Code {
    quint64 bits = 0;
    int length = 0;
};

void BuildCodes(const NodeTable& nodes, int node, quint64 bits, int length, std::array<Code, 256>& codes)
{
    const HuffmanNode& n = nodes[node];
    if (n.Value >= 0) {
        codes[n.Value] = {bits, length};
        return;
    }
    if (length >= 64)
        raiseCodec(QStringLiteral("Code longer than 64 bits"), QStringLiteral("clsHuffman.Encode()"));
    if (n.LeftNode != -1)
        BuildCodes(nodes, n.LeftNode, bits, length + 1, codes);
    if (n.RightNode != -1)
        BuildCodes(nodes, n.RightNode, bits | (quint64(1) << length), length + 1, codes);
}

// Packs codes from the least significant bit up. The buffer must have 8
// bytes of room behind the last byte that will be written.
class BitWriter {
public:
    // `skip` low bits of the first byte are left 0, for the bits before it.
    explicit BitWriter(uchar* out, int skip = 0) : out_(out), pending_(skip) {}

    void put(quint64 bits, int length)
    {
        while (length > 56) {
            put(bits & 0xFFFFFFFFu, 32);
            bits >>= 32;
            length -= 32;
        }
        // Fewer than 8 bits wait in acc_, so up to 56 more fit in it.
        acc_ |= bits << pending_;
        pending_ += length;
        qToLittleEndian<quint64>(acc_, out_);
        const int whole = pending_ & ~7;
        out_ += whole >> 3;
        acc_ >>= whole;
        pending_ &= 7;
    }
    // Writes out a partly filled last byte; returns the end of the section.
    uchar* finish()
    {
        if (pending_ > 0) {
            *out_++ = static_cast<uchar>(acc_);
            acc_ = 0;
            pending_ = 0;
        }
        return out_;
    }

private:
    uchar* out_;
    quint64 acc_ = 0;
    int pending_ = 0;
};

// Occurrence counts, in four tables so that runs of one value do not stall.
struct ByteCounts {
    std::array<std::array<quint32, 256>, 4> part{};

    void add(const uchar* data, qsizetype n)
    {
        qsizetype i = 0;
        for (; i + 4 <= n; i += 4) {
            ++part[0][data[i]];
            ++part[1][data[i + 1]];
            ++part[2][data[i + 2]];
            ++part[3][data[i + 3]];
        }
        for (; i < n; ++i)
            ++part[0][data[i]];
    }
    void add(const ByteCounts& other)
    {
        for (size_t t = 0; t < part.size(); ++t)
            for (int v = 0; v < 256; ++v)
                part[t][v] += other.part[t][v];
    }
    std::array<qint32, 256> total() const
    {
        std::array<qint32, 256> counts{};
        for (int v = 0; v < 256; ++v)
            counts[v] = static_cast<qint32>(part[0][v] + part[1][v] + part[2][v] + part[3][v]);
        return counts;
    }
};

uchar xorOf(const uchar* data, qsizetype n)
{
    quint64 wide = 0;
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8)
        wide ^= qFromUnaligned<quint64>(data + i);
    for (int s = 32; s >= 8; s /= 2)
        wide ^= wide >> s;
    uchar x = static_cast<uchar>(wide);
    for (; i < n; ++i)
        x ^= data[i];
    return x;
}

// The code of one input, built from its counts.
struct CodePlan {
    std::array<Code, 256> codes{};
    int n = 0;              // byte values with a code
    quint64 dataBits = 0;   // D
    quint64 codeBits = 0;   // L
    int maxLength = 0;

    quint64 dataSize() const { return (dataBits + 7) / 8; }
    // The data go unchanged when coding would not make them smaller.
    bool stored(qint64 length) const { return dataSize() > quint64(length) || dataSize() == 0; }
};

CodePlan planCodes(const std::array<qint32, 256>& counts)
{
    // Leaves in ascending byte value.
    NodeTable nodes;
    int nodeCount = 0;
    for (int v = 0; v < 256; ++v) {
        if (counts[v] > 0) {
            HuffmanNode& n = nodes[nodeCount++];
            n.Weight = counts[v];
            n.Value = static_cast<qint16>(v);
        }
    }

    // Merging: among equal weights the node met first stays a candidate.
    for (int free = nodeCount; free >= 2; --free) {
        int first = -1, second = -1;
        qint32 w1 = 0, w2 = 0;
        for (int i = 0; i < nodeCount; ++i) {
            if (nodes[i].ParentNode != -1)
                continue;
            const qint32 w = nodes[i].Weight;
            if (first < 0) {
                first = i;
                w1 = w;
            } else if (second < 0) {
                second = i;
                w2 = w;
            } else if (w < w1) {
                if (w < w2 && w1 < w2) {
                    second = i;
                    w2 = w;
                } else {
                    first = i;
                    w1 = w;
                }
            } else if (w < w2) {
                second = i;
                w2 = w;
            }
        }
        HuffmanNode& parent = nodes[nodeCount];
        parent.Weight = w1 + w2;
        parent.LeftNode = static_cast<qint16>(first);
        parent.RightNode = static_cast<qint16>(second);
        nodes[first].ParentNode = static_cast<qint16>(nodeCount);
        nodes[second].ParentNode = static_cast<qint16>(nodeCount);
        ++nodeCount;
    }

    CodePlan plan;
    BuildCodes(nodes, nodeCount - 1, 0, 0, plan.codes);
    for (int v = 0; v < 256; ++v) {
        const int length = plan.codes[v].length;
        plan.dataBits += quint64(counts[v]) * quint64(length);
        plan.codeBits += quint64(length);
        plan.maxLength = std::max(plan.maxLength, length);
        if (length > 0)
            ++plan.n;
    }
    return plan;
}

// The header, the pairs and the code section of a coded container.
QByteArray headerOf(const CodePlan& plan, uchar checksum, qint32 length)
{
    const qsizetype size = 11 + 2 * plan.n + qsizetype((plan.codeBits + 7) / 8);
    QByteArray header(size + 8, '\0');   // 8 bytes of room for the bit writer
    auto* o = reinterpret_cast<uchar*>(header.data());
    std::memcpy(o, "HE3\r", 4);
    o[4] = checksum;
    qToLittleEndian<qint32>(length, o + 5);
    qToLittleEndian<qint16>(static_cast<qint16>(plan.n), o + 9);
    uchar* p = o + 11;
    for (int v = 0; v < 256; ++v) {
        if (plan.codes[v].length > 0) {
            *p++ = static_cast<uchar>(v);
            *p++ = static_cast<uchar>(plan.codes[v].length);
        }
    }
    BitWriter codeWriter(p);
    for (int v = 0; v < 256; ++v) {
        if (plan.codes[v].length > 0)
            codeWriter.put(plan.codes[v].bits, plan.codes[v].length);
    }
    p = codeWriter.finish();
    Q_ASSERT(p - o == size);
    header.truncate(size);
    return header;
}

void encodeSpan(BitWriter& writer, const std::array<Code, 256>& codes, const uchar* data, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i) {
        const Code& c = codes[data[i]];
        writer.put(c.bits, c.length);
    }
}

// Walks the unpacking tree from a given bit on, one bit at a time.
int walkBits(const NodeTable& nodes, int node, const uchar* data, quint64& bitpos, quint64 totalBits)
{
    for (;;) {
        if (bitpos >= totalBits)
            raiseDamaged(QStringLiteral("the container ends before its data is complete"));
        const int bit = (data[bitpos >> 3] >> (bitpos & 7)) & 1;
        ++bitpos;
        const int next = bit ? nodes[node].RightNode : nodes[node].LeftNode;
        if (next < 0)
            raiseDamaged(QStringLiteral("a code leads to no byte value"));
        node = next;
        if (nodes[node].Value >= 0)
            return nodes[node].Value;
    }
}

// Lookup of the next kTableBits bits from the root: up to four whole codes,
// or, when the first code is longer, the inner node its first kTableBits
// bits lead to.
constexpr int kTableBits = 12;
enum : quint8 { kBroken = 0, kInner = 1, kValues = 2 };
struct TableEntry {
    quint8 values[4] = {};   // kValues: the values; kInner: the node, low byte first
    quint8 count = 0;        // kValues: how many
    quint8 bits = 0;         // bits taken
    quint8 kind = kBroken;
    quint8 unused = 0;       // eight bytes, read in one load
};
static_assert(sizeof(TableEntry) == 8);
using DecodeTable = std::array<TableEntry, 1 << kTableBits>;

// Walks from the root over the bits of `pattern` from bit `from` on. Returns
// the value reached, with `end` behind its code; or -1 with `broken` set when
// a child is missing, or with `end` = the node reached when the bits ran out.
int walkPattern(const NodeTable& nodes, int pattern, int from, int& end, bool& broken)
{
    int node = 0;
    broken = false;
    for (int j = from; j < kTableBits; ++j) {
        const int next = ((pattern >> j) & 1) ? nodes[node].RightNode : nodes[node].LeftNode;
        if (next < 0) {
            broken = true;
            return -1;
        }
        node = next;
        if (nodes[node].Value >= 0) {
            end = j + 1;
            return nodes[node].Value;
        }
    }
    end = node;
    return -1;
}

void buildTable(const NodeTable& nodes, DecodeTable& table)
{
    for (int pattern = 0; pattern < (1 << kTableBits); ++pattern) {
        TableEntry e;
        int end = 0;
        bool broken = false;
        const int first = walkPattern(nodes, pattern, 0, end, broken);
        if (broken) {
            e.kind = kBroken;
        } else if (first < 0) {
            e.kind = kInner;
            e.values[0] = static_cast<quint8>(end & 0xFF);
            e.values[1] = static_cast<quint8>(end >> 8);
            e.bits = kTableBits;
        } else {
            // Further whole codes are taken only while they lie in the pattern;
            // a damaged code behind them is met when it is decoded for itself.
            e.kind = kValues;
            e.values[0] = static_cast<quint8>(first);
            e.count = 1;
            e.bits = static_cast<quint8>(end);
            while (e.count < 4) {
                int next = 0;
                const int value = walkPattern(nodes, pattern, e.bits, next, broken);
                if (broken || value < 0)
                    break;
                e.values[e.count++] = static_cast<quint8>(value);
                e.bits = static_cast<quint8>(next);
            }
        }
        table[pattern] = e;
    }
}

// What unpacking needs of a coded container: its header and its code tree.
struct Decoder {
    uchar expected = 0;   // checksum
    qint32 length = 0;    // of the uncoded data
    qsizetype dataStart = 0;
    std::array<int, 256> lengths{};   // of each byte value's code, 0 for none
    NodeTable nodes;
    DecodeTable table;
};

// The kind of a container from its first bytes: '0' stored, '3' coded.
char containerKind(const uchar* c, qint64 size)
{
    if (size < 4 || c[0] != 0x48 || c[1] != 0x45 || c[3] != 0x0D || (c[2] != 0x30 && c[2] != 0x33))
        raiseIdentification();
    return char(c[2]);
}

// Reads the header and code section of a coded container of `size` bytes
// from the first `available` of them, which hold at least the header (or the
// whole container when it is shorter).
void readHeader(const uchar* c, qsizetype available, qint64 size, Decoder& d)
{
    if (available < 11)
        raiseDamaged(QStringLiteral("the container ends inside its header"));
    d.expected = c[4];
    d.length = qFromLittleEndian<qint32>(c + 5);
    const qint16 n = qFromLittleEndian<qint16>(c + 9);
    if (d.length < 0 || n < 0 || n > 256)
        raiseDamaged(QStringLiteral("the header is invalid"));
    if (11 + 2 * qsizetype(n) > available)
        raiseDamaged(QStringLiteral("the container ends inside its code table"));
    std::array<int, 256>& lengths = d.lengths;
    for (int k = 0; k < n; ++k)
        lengths[c[11 + 2 * k]] = c[12 + 2 * k];

    // The tree, walked from the root along each code in ascending byte value.
    const qsizetype codeStart = 11 + 2 * qsizetype(n);
    const quint64 codeBitsAvailable = quint64(available - codeStart) * 8;
    int nextFree = 1;
    quint64 bitpos = 0;
    for (int v = 0; v < 256; ++v) {
        if (lengths[v] == 0)
            continue;
        int node = 0;
        for (int j = 0; j < lengths[v]; ++j) {
            if (bitpos >= codeBitsAvailable)
                raiseDamaged(QStringLiteral("the container ends inside its code table"));
            const int bit = (c[codeStart + qsizetype(bitpos >> 3)] >> (bitpos & 7)) & 1;
            ++bitpos;
            qint16& child = bit ? d.nodes[node].RightNode : d.nodes[node].LeftNode;
            if (child == -1) {
                if (nextFree >= int(d.nodes.size()))
                    raiseDamaged(QStringLiteral("the code table is invalid"));
                d.nodes[nextFree].ParentNode = static_cast<qint16>(node);
                child = static_cast<qint16>(nextFree++);
            }
            node = child;
        }
        d.nodes[node].Value = static_cast<qint16>(v);
    }
    d.dataStart = codeStart + qsizetype((bitpos + 7) / 8);
    // Every code is at least one bit long.
    if (quint64(d.length) > quint64(size - d.dataStart) * 8)
        raiseDamaged(QStringLiteral("the container ends before its data is complete"));
    buildTable(d.nodes, d.table);
}

// Unpacks from bit `bitpos` of `data` (totalBits readable) into out[o..]
// until o reaches outEnd or a code has ended at or after bit `stop`. A code
// that starts before `stop` may read up to 320 bits further.
void decodeRun(const Decoder& d, const uchar* data, quint64 totalBits, quint64& bitpos, uchar* out, qint32& o,
               qint32 outEnd, quint64 stop)
{
    const quint64 fastLimit = totalBits >= 64 ? totalBits - 64 : 0;
    while (o < outEnd && bitpos < stop) {
        // Fast path: at least 64 bits readable from the position on. Kept in
        // locals whose address is never taken, so the stores into the
        // output need not reload them.
        const quint64 fastStop = std::min(stop, fastLimit);
        quint64 bp = bitpos;
        qint32 oo = o;
        // A step reads 64 bits once and looks codes up from them while at
        // least kTableBits of them are unused, up to four values a lookup;
        // the last values are left for the single-step path below, so that
        // a step can always store what it finds.
        constexpr quint64 mask = (1u << kTableBits) - 1;
        while (oo + 64 <= outEnd && bp < fastStop) {
            quint64 buf = qFromUnaligned<quint64>(data + (bp >> 3)) >> (bp & 7);
            int avail = 64 - int(bp & 7);
            TableEntry e = d.table[buf & mask];
            while (e.kind == kValues) {
                std::memcpy(out + oo, e.values, 4);
                oo += e.count;
                bp += e.bits;
                avail -= e.bits;
                if (avail < kTableBits)
                    break;
                buf >>= e.bits;
                e = d.table[buf & mask];
            }
            if (e.kind == kInner) {
                quint64 walked = bp + kTableBits;
                out[oo++] =
                    static_cast<uchar>(walkBits(d.nodes, e.values[0] | (e.values[1] << 8), data, walked, totalBits));
                bp = walked;
            } else if (e.kind == kBroken) {
                raiseDamaged(QStringLiteral("a code leads to no byte value"));
            }
        }
        bitpos = bp;
        o = oo;
        if (o < outEnd && bitpos < stop)
            out[o++] = static_cast<uchar>(walkBits(d.nodes, 0, data, bitpos, totalBits));
    }
}

bool isSqliteDatabase(const uchar* bytes, qsizetype n)
{
    static const char magic[] = "SQLite format 3";   // 16 bytes with the NUL
    return n >= 100 && std::memcmp(bytes, magic, sizeof magic) == 0;
}

bool isJetDatabase(const uchar* bytes, qsizetype n)
{
    return n >= 20 && (std::memcmp(bytes + 4, "Standard Jet DB", 15) == 0 || std::memcmp(bytes + 4, "Standard ACE DB", 15) == 0);
}

// Only a database of this program may replace the organisation's files.
void requireDatabase(const uchar* bytes, qsizetype n)
{
    if (isSqliteDatabase(bytes, n))
        return;
    if (isJetDatabase(bytes, n))
        raiseCodec(QStringLiteral("The backup holds an old Access database, which this program cannot open. "
                                  "Nothing has been replaced."),
                   kDecodeFileSource);
    raiseCodec(QStringLiteral("The backup does not hold a database of this program. Nothing has been replaced."),
               kDecodeFileSource);
}

[[noreturn]] void raiseFileError(const QFileDevice& f, const QString& path, bool writing)
{
    long number = 75;   // Path/File access error
    switch (f.error()) {
    case QFileDevice::PermissionsError: number = 70; break;
    case QFileDevice::ResourceError: number = 61; break;
    case QFileDevice::OpenError:
        if (writing && !QFileInfo(path).absoluteDir().exists())
            number = 76;
        else if (!writing && !QFileInfo::exists(path))
            number = 53;
        break;
    default: break;
    }
    throw vb::Error(number, QStringLiteral("%1: %2").arg(vb::ErrorText(number), QDir::toNativeSeparators(path)));
}

// Unbuffered: the blocks go straight between the file and the caller.
void openToRead(QFile& f, const QString& path)
{
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        raiseFileError(f, path, false);
}

// Writes through a temporary file beside the target, renamed over it on
// commit, so a failed write leaves the old file whole, and a database that
// is replaced gets a new file rather than new bytes under an open connection.
void openToWrite(QSaveFile& f, const QString& path)
{
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        raiseFileError(f, path, true);
}

void commitOrRaise(QSaveFile& f, const QString& path)
{
    if (!f.commit())
        raiseFileError(f, path, true);
}

// Reads exactly n bytes; a file that ends sooner was cut short meanwhile.
void readExactly(QFile& f, const QString& path, uchar* to, qsizetype n)
{
    for (qsizetype got = 0; got < n;) {
        const qint64 r = f.read(reinterpret_cast<char*>(to) + got, n - got);
        if (r < 0 || f.error() != QFileDevice::NoError)
            raiseFileError(f, path, false);
        if (r == 0) {
            constexpr long kInputPastEnd = 62;
            throw vb::Error(kInputPastEnd,
                            QStringLiteral("%1: %2").arg(vb::ErrorText(kInputPastEnd), QDir::toNativeSeparators(path)));
        }
        got += qsizetype(r);
    }
}

void writeOrRaise(QSaveFile& f, const QString& path, const void* from, qsizetype n)
{
    if (f.write(static_cast<const char*>(from), n) != n) {
        f.cancelWriting();
        raiseFileError(f, path, true);
    }
}

void removeFile(const QString& path)
{
    QFile f(path);
    if (!f.remove())
        raiseFileError(f, path, true);
}

// Blocks of a file are worked on several at once, each on a thread of its
// own; a round is that many blocks read one after the other.
int blocksARound() { return int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u)); }

// Runs work(0) .. work(n - 1) at once, work(0) on the calling thread; the
// first error raised is raised again once all have ended.
template <class Work>
void inParallel(int n, const Work& work)
{
    std::vector<std::exception_ptr> errors(static_cast<size_t>(n));
    auto run = [&](int i) {
        try {
            work(i);
        } catch (...) {
            errors[size_t(i)] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    for (int i = 1; i < n; ++i)
        threads.emplace_back(run, i);
    run(0);
    for (std::thread& t : threads)
        t.join();
    for (const std::exception_ptr& e : errors)
        if (e)
            std::rethrow_exception(e);
}

// The blocks of a file read so far in rounds.
class BlockRounds {
public:
    BlockRounds(QFile& f, const QString& path)
        : f_(f), path_(path), size_(f.size()), blocks_(size_t(blocksARound())), sizes_(blocks_.size())
    {
    }

    // Reads the next round; gives the number of blocks read, 0 at the end.
    int next()
    {
        int m = 0;
        for (; m < int(blocks_.size()) && done_ < size_; ++m) {
            const qsizetype n = qsizetype(std::min<qint64>(clsHuffman::BlockSize, size_ - done_));
            blocks_[m].resize(size_t(n));
            readExactly(f_, path_, blocks_[m].data(), n);
            sizes_[m] = n;
            done_ += n;
        }
        return m;
    }
    const uchar* block(int j) const { return blocks_[size_t(j)].data(); }
    qsizetype blockSize(int j) const { return sizes_[size_t(j)]; }
    int capacity() const { return int(blocks_.size()); }
    double part() const { return double(done_) / double(size_); }
    void rewind()
    {
        if (!f_.seek(0))
            raiseFileError(f_, path_, false);
        done_ = 0;
    }

private:
    QFile& f_;
    const QString& path_;
    qint64 size_;
    qint64 done_ = 0;
    std::vector<std::vector<uchar>> blocks_;
    std::vector<qsizetype> sizes_;
};

// Writes the rest of the file's blocks to `out` as they are.
void copyRounds(BlockRounds& round, QSaveFile& out, const QString& path)
{
    while (const int m = round.next())
        for (int j = 0; j < m; ++j)
            writeOrRaise(out, path, round.block(j), round.blockSize(j));
}

void copyReplacing(const QString& from, const QString& to)
{
    QFile in(from);
    openToRead(in, from);
    QSaveFile out(to);
    openToWrite(out, to);
    BlockRounds round(in, from);
    copyRounds(round, out, to);
    commitOrRaise(out, to);
}

// The number of bits the codes of n bytes take.
quint64 codedBits(const std::array<int, 256>& lengths, const uchar* data, qsizetype n)
{
    quint64 a = 0, b = 0;
    qsizetype i = 0;
    for (; i + 2 <= n; i += 2) {
        a += quint64(lengths[data[i]]);
        b += quint64(lengths[data[i + 1]]);
    }
    for (; i < n; ++i)
        a += quint64(lengths[data[i]]);
    return a + b;
}

// Where the codes of each block of a round start, as bit positions in the
// data section: starts[0] = `from`, starts[j + 1] behind block j. The XOR of
// the round's bytes goes into `checksum`.
std::vector<quint64> codeStarts(const BlockRounds& round, int m, const std::array<int, 256>& lengths, quint64 from,
                                uchar& checksum)
{
    std::vector<quint64> bits(static_cast<size_t>(m));
    std::vector<uchar> sums(static_cast<size_t>(m));
    inParallel(m, [&](int j) {
        bits[size_t(j)] = codedBits(lengths, round.block(j), round.blockSize(j));
        sums[size_t(j)] = xorOf(round.block(j), round.blockSize(j));
    });
    std::vector<quint64> starts(size_t(m) + 1, from);
    for (int j = 0; j < m; ++j) {
        starts[size_t(j) + 1] = starts[size_t(j)] + bits[size_t(j)];
        checksum ^= sums[size_t(j)];
    }
    return starts;
}

// Packs a file in two passes over it, counting, then coding, so that the
// memory taken does not grow with the file. Progress runs 0 to 12 over the
// counting and on to 100 over the coding, as over the passes of EncodeByte.
void packFile(ProgressReporter& progress, const QString& source, const QString& dest)
{
    QFile in(source);
    openToRead(in, source);
    const qint64 size = in.size();
    if (size > std::numeric_limits<qint32>::max())
        vb::Raise(vb::err::Overflow);
    QSaveFile out(dest);
    openToWrite(out, dest);
    if (size == 0) {
        writeOrRaise(out, dest, "HE0\r", 4);
        commitOrRaise(out, dest);
        return;
    }
    BlockRounds round(in, source);

    std::vector<ByteCounts> counts(size_t(round.capacity()));
    uchar checksum = 0;
    for (int m; (m = round.next()) > 0;) {
        std::vector<uchar> sums(static_cast<size_t>(m));
        inParallel(m, [&](int j) {
            counts[size_t(j)].add(round.block(j), round.blockSize(j));
            sums[size_t(j)] = xorOf(round.block(j), round.blockSize(j));
        });
        for (uchar x : sums)
            checksum ^= x;
        progress.report(round.part() * 12);
    }
    for (size_t j = 1; j < counts.size(); ++j)
        counts[0].add(counts[j]);
    const CodePlan plan = planCodes(counts[0].total());
    round.rewind();
    if (plan.stored(size)) {
        writeOrRaise(out, dest, "HE0\r", 4);
        copyRounds(round, out, dest);
        commitOrRaise(out, dest);
        return;
    }

    const QByteArray header = headerOf(plan, checksum, qint32(size));
    writeOrRaise(out, dest, header.constData(), header.size());
    std::array<int, 256> lengths{};
    for (int v = 0; v < 256; ++v)
        lengths[v] = plan.codes[v].length;
    // Each block is coded at its own bit position; the byte two blocks share
    // is put together here. Room for a block's codes and the bit writer's 8 bytes.
    std::vector<std::vector<uchar>> coded(size_t(round.capacity()),
                                          std::vector<uchar>(size_t((quint64(clsHuffman::BlockSize) * quint64(plan.maxLength) + 7) / 8 + 16)));
    quint64 bits = 0;
    uchar shared = 0;   // the bits of a byte not yet complete
    uchar again = 0;
    for (int m; (m = round.next()) > 0;) {
        const std::vector<quint64> starts = codeStarts(round, m, lengths, bits, again);
        inParallel(m, [&](int j) {
            BitWriter writer(coded[size_t(j)].data(), int(starts[size_t(j)] & 7));
            encodeSpan(writer, plan.codes, round.block(j), round.blockSize(j));
            writer.finish();
        });
        for (int j = 0; j < m; ++j) {
            uchar* c = coded[size_t(j)].data();
            c[0] |= shared;
            const quint64 end = (starts[size_t(j)] & 7) + (starts[size_t(j) + 1] - starts[size_t(j)]);
            const qsizetype whole = qsizetype(end / 8);
            writeOrRaise(out, dest, c, whole);
            shared = (end & 7) ? c[whole] : 0;
        }
        bits = starts[size_t(m)];
        progress.report(round.part() * 88 + 12);
    }
    if (bits & 7)
        writeOrRaise(out, dest, &shared, 1);
    // A file written to between the passes would not match its header.
    if (again != checksum || bits != plan.dataBits)
        raiseCodec(QStringLiteral("The file changed while it was read: %1").arg(QDir::toNativeSeparators(source)),
                   kEncodeFileSource);
    commitOrRaise(out, dest);
    progress.finish();
}

// Unpacks a container file block by block, handing each block of the output
// to `sink`, which returns false to stop. Gives false when the sink stopped;
// raises the unpacking errors for a container that is damaged. Progress runs
// with the part of the container read.
bool unpackFile(ProgressReporter& progress, const QString& path, const std::function<bool(const uchar*, qsizetype)>& sink)
{
    QFile in(path);
    openToRead(in, path);
    const qint64 size = in.size();
    // Bytes kept behind the decoding limit of a block: a code that starts
    // before it ends within them (codes are at most 255 bits).
    constexpr qsizetype kMargin = 64;
    static_assert(clsHuffman::BlockSize > 11 + 512 + 256 * 255 / 8, "a block holds every header");
    std::vector<uchar> buf(size_t(std::min<qint64>(size, clsHuffman::BlockSize + kMargin)));
    qsizetype fill = qsizetype(buf.size());
    readExactly(in, path, buf.data(), fill);
    qint64 base = 0;   // the offset of buf[0] in the file

    if (containerKind(buf.data(), size) == '0') {
        for (qsizetype from = 4;; from = 0) {
            if (fill > from && !sink(buf.data() + from, fill - from))
                return false;
            base += fill;
            if (base == size)
                return true;
            fill = qsizetype(std::min<qint64>(qint64(buf.size()), size - base));
            readExactly(in, path, buf.data(), fill);
        }
    }

    auto d = std::make_unique<Decoder>();
    readHeader(buf.data(), fill, size, *d);
    std::vector<uchar> out(size_t(std::min<qint64>(d->length, clsHuffman::BlockSize)));
    quint64 bitpos = quint64(d->dataStart) * 8;
    qint64 produced = 0;
    qint32 o = 0;
    uchar checksum = 0;
    while (produced < d->length) {
        const bool atEnd = base + fill == size;
        const quint64 available = quint64(fill) * 8;
        const quint64 stop = atEnd ? available : quint64(fill - kMargin) * 8;
        const qint32 outEnd = qint32(std::min<qint64>(qint64(out.size()), d->length - produced));
        decodeRun(*d, buf.data(), available, bitpos, out.data(), o, outEnd, stop);
        if (o == outEnd) {
            checksum ^= xorOf(out.data(), o);
            if (!sink(out.data(), o))
                return false;
            produced += o;
            o = 0;
        } else if (atEnd) {
            raiseDamaged(QStringLiteral("the container ends before its data is complete"));
        } else {
            const qsizetype used = qsizetype(bitpos >> 3);
            std::memmove(buf.data(), buf.data() + used, size_t(fill - used));
            fill -= used;
            base += used;
            bitpos -= quint64(used) * 8;
            const qsizetype more = qsizetype(std::min<qint64>(qint64(buf.size() - fill), size - base - fill));
            readExactly(in, path, buf.data() + fill, more);
            fill += more;
            progress.report(double(base) / double(size) * 100);
        }
    }
    if (checksum != d->expected)
        raiseCodec(QStringLiteral("The data might be corrupted (checksum did not match expected value)"), kDecodeSource);
    progress.finish();
    return true;
}

} // namespace

clsHuffman::clsHuffman(QObject* parent) : QObject(parent) {}

bool clsHuffman::FileExist(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

void clsHuffman::EncodeFile(const QString& SourceFile, const QString& DestFile)
{
    try {
        if (!FileExist(SourceFile))
            raiseCodec(kNoSourceFile, kEncodeFileSource);
        ProgressReporter progress(this);
        packFile(progress, SourceFile, DestFile);   // replaces an existing DestFile
    } catch (const vb::Error& e) {
        if (e.Number() == vb::err::DiskNotReady) {
            forms::dialogs().MsgBox(QStringLiteral("There is no discette in drive A:\r\nPlease insert a disk to backup your data\r\n")
                                        + e.Description(),
                                    vb::vbExclamation);
        } else {
            forms::dialogs().MsgBox(QString::number(e.Number()) + QStringLiteral("\r\n") + e.Description(), vb::vbOKOnly);
        }
    } catch (const std::bad_alloc&) {
        forms::dialogs().MsgBox(QStringLiteral("7\r\n") + vb::ErrorText(7), vb::vbOKOnly);
    }
}

bool clsHuffman::MatchesFile(const QString& ContainerFile, const QString& OriginalFile)
{
    QFile original(OriginalFile);
    openToRead(original, OriginalFile);
    ProgressReporter progress(this);
    try {
        QFile container(ContainerFile);
        openToRead(container, ContainerFile);
        const qint64 size = container.size();
        std::vector<uchar> head(size_t(std::min<qint64>(size, BlockSize)));
        readExactly(container, ContainerFile, head.data(), qsizetype(head.size()));
        if (containerKind(head.data(), size) == '0') {
            qint64 compared = 0;
            std::vector<uchar> theirs;
            const bool complete = unpackFile(progress, ContainerFile, [&](const uchar* p, qsizetype n) {
                if (n > original.size() - compared)
                    return false;
                theirs.resize(std::max(theirs.size(), size_t(n)));
                readExactly(original, OriginalFile, theirs.data(), n);
                compared += n;
                return std::memcmp(p, theirs.data(), size_t(n)) == 0;
            });
            // Read again: a file that grew meanwhile is not the one packed.
            return complete && compared == original.size();
        }

        // Coded: where the codes of each block of the file must start follows
        // from the code lengths; each block is unpacked from there, at once
        // with others, and must give that block and end where the next starts.
        // Together that is the container unpacked from its start.
        auto d = std::make_unique<Decoder>();
        readHeader(head.data(), qsizetype(head.size()), size, *d);
        if (original.size() != d->length)
            return false;
        BlockRounds round(original, OriginalFile);
        std::vector<std::vector<uchar>> unpacked(size_t(round.capacity()), std::vector<uchar>(size_t(BlockSize)));
        std::vector<uchar> codes;
        quint64 bits = 0;
        uchar checksum = 0;
        for (int m; (m = round.next()) > 0;) {
            const std::vector<quint64> starts = codeStarts(round, m, d->lengths, bits, checksum);
            const qint64 from = d->dataStart + qint64(starts[0] / 8);
            const qint64 needed = d->dataStart + qint64((starts[size_t(m)] + 7) / 8);
            if (needed > size)
                return false;
            // The codes of the round, and what a code may read beyond them.
            codes.resize(size_t(std::min<qint64>(size, needed + 64) - from));
            if (!container.seek(from))
                raiseFileError(container, ContainerFile, false);
            readExactly(container, ContainerFile, codes.data(), qsizetype(codes.size()));
            const quint64 base = quint64(from - d->dataStart) * 8;
            std::vector<char> same(static_cast<size_t>(m));
            inParallel(m, [&](int j) {
                quint64 bitpos = starts[size_t(j)] - base;
                qint32 o = 0;
                const qint32 n = qint32(round.blockSize(j));
                uchar* out = unpacked[size_t(j)].data();
                decodeRun(*d, codes.data(), quint64(codes.size()) * 8, bitpos, out, o, n,
                          std::numeric_limits<quint64>::max());
                same[size_t(j)] = bitpos == starts[size_t(j) + 1] - base && std::memcmp(out, round.block(j), size_t(n)) == 0;
            });
            if (std::find(same.begin(), same.end(), 0) != same.end())
                return false;
            bits = starts[size_t(m)];
            progress.report(round.part() * 100);
        }
        // Read again: a file that grew meanwhile is not the one packed.
        const bool matches = checksum == d->expected && original.size() == d->length
                          && size == d->dataStart + qint64((bits + 7) / 8);
        if (matches)
            progress.finish();
        return matches;
    } catch (const vb::Error& e) {
        if (e.Number() != vb::err::vbObjectError)
            throw;   // the files could not be read
        return false;   // damage: it does not unpack
    }
}

bool clsHuffman::DecodeFile(const QString& SourceFile, const QString& DestFile,
                            const std::function<bool(const QString& unpacked)>& beforeInstall)
{
    if (!FileExist(SourceFile))
        raiseCodec(kNoSourceFile, kDecodeFileSource);
    {
        // Nothing reaches DestFile before the checksum has matched.
        QSaveFile out(DestFile);
        openToWrite(out, DestFile);
        bool first = true;
        ProgressReporter progress(this);
        unpackFile(progress, SourceFile, [&](const uchar* p, qsizetype n) {
            if (first)
                requireDatabase(p, n);
            first = false;
            writeOrRaise(out, DestFile, p, n);
            return true;
        });
        if (first)
            requireDatabase(nullptr, 0);   // empty
        commitOrRaise(out, DestFile);
    }

    const QString folder = connections().OrganisationFolder;
    if (beforeInstall) {
        bool install = false;
        try {
            install = beforeInstall(DestFile);
        } catch (...) {
            QFile::remove(DestFile);
            throw;
        }
        if (!install) {
            removeFile(DestFile);
            return false;
        }
    }
    copyReplacing(DestFile, folder + QStringLiteral("/Dazozorovi12.mdb"));
    copyReplacing(DestFile, folder + QStringLiteral("/ExaminationDB.mdb"));
    removeFile(DestFile);
    return true;
}

void clsHuffman::EncodeByte(QByteArray& ByteArray, qint32 ByteLen)
{
    if (ByteLen < 0 || ByteLen > ByteArray.size())
        vb::Raise(vb::err::SubscriptOutOfRange);
    if (ByteLen == 0) {
        ByteArray = QByteArray("HE0\r", 4);
        return;
    }
    ProgressReporter progress(this);
    const auto* data = reinterpret_cast<const uchar*>(ByteArray.constData());
    const double len = ByteLen;

    ByteCounts counts;
    for (qint32 pos = 0; pos < ByteLen; pos += 1000) {
        progress.report(pos / len * 7);
        counts.add(data + pos, std::min(ByteLen - pos, 1000));
    }
    const CodePlan plan = planCodes(counts.total());
    if (plan.stored(ByteLen)) {
        QByteArray stored;
        stored.reserve(qsizetype(ByteLen) + 4);
        stored.append("HE0\r", 4);
        stored.append(ByteArray.constData(), ByteLen);
        ByteArray = std::move(stored);
        return;
    }

    uchar checksum = 0;
    for (qint32 pos = 0; pos < ByteLen; pos += 10000) {
        progress.report(pos / len * 5 + 7);
        checksum ^= xorOf(data + pos, std::min(ByteLen - pos, 10000));
    }

    const QByteArray header = headerOf(plan, checksum, ByteLen);
    const qsizetype total = header.size() + qsizetype(plan.dataSize());
    QByteArray out(total + 8, '\0');   // 8 bytes of room for the bit writer
    auto* o = reinterpret_cast<uchar*>(out.data());
    std::memcpy(o, header.constData(), size_t(header.size()));
    BitWriter dataWriter(o + header.size());
    for (qint32 pos = 0; pos < ByteLen; pos += 10000) {
        progress.report(pos / len * 88 + 12);
        encodeSpan(dataWriter, plan.codes, data + pos, std::min(ByteLen - pos, 10000));
    }
    [[maybe_unused]] const uchar* end = dataWriter.finish();
    Q_ASSERT(end - o == total);
    out.truncate(total);
    ByteArray = std::move(out);
    progress.finish();
}

void clsHuffman::DecodeByte(QByteArray& ByteArray, qint32 ByteLen)
{
    if (ByteLen < 0 || ByteLen > ByteArray.size())
        vb::Raise(vb::err::SubscriptOutOfRange);
    const auto* c = reinterpret_cast<const uchar*>(ByteArray.constData());
    if (containerKind(c, ByteLen) == '0') {
        ByteArray = ByteArray.mid(4, ByteLen - 4);
        return;
    }
    auto d = std::make_unique<Decoder>();
    readHeader(c, ByteLen, ByteLen, *d);
    const qint32 length = d->length;
    const qsizetype dataStart = d->dataStart;
    const quint64 totalBits = quint64(ByteLen - dataStart) * 8;

    ProgressReporter progress(this);
    const double containerLen = ByteLen;
    QByteArray output(length, Qt::Uninitialized);
    auto* out = reinterpret_cast<uchar*>(output.data());
    const uchar* data = c + dataStart;

    // A progress value is due after each data byte used up completely whose
    // 1-based position in the container is a multiple of 10,000, unless the
    // output was complete by then.
    constexpr quint64 kNever = std::numeric_limits<quint64>::max();
    quint64 nextMark = ((quint64(dataStart) + 1 + 9999) / 10000) * 10000;
    auto boundaryOf = [&](quint64 mark) { return mark <= quint64(ByteLen) ? (mark - quint64(dataStart)) * 8 : kNever; };
    quint64 boundary = boundaryOf(nextMark);

    qint32 o = 0;
    quint64 bitpos = 0;
    while (o < length) {
        decodeRun(*d, data, totalBits, bitpos, out, o, length, boundary);
        while (bitpos > boundary || (bitpos == boundary && o < length)) {
            progress.report(nextMark / containerLen * 89);
            nextMark += 10000;
            boundary = boundaryOf(nextMark);
        }
    }

    uchar checksum = 0;
    const double outLen = length;
    for (qint32 pos = 0; pos < length; pos += 10000) {
        progress.report(pos / outLen * 11 + 89);
        checksum ^= xorOf(out + pos, std::min(length - pos, 10000));
    }
    if (checksum != d->expected)
        raiseCodec(QStringLiteral("The data might be corrupted (checksum did not match expected value)"), kDecodeSource);

    ByteArray = std::move(output);
    progress.finish();
}

QString clsHuffman::EncodeString(const QString& Text)
{
    QByteArray bytes = Text.toLatin1();
    EncodeByte(bytes, static_cast<qint32>(bytes.size()));
    return QString::fromLatin1(bytes);
}

QString clsHuffman::DecodeString(const QString& Text)
{
    QByteArray bytes = Text.toLatin1();
    DecodeByte(bytes, static_cast<qint32>(bytes.size()));
    return QString::fromLatin1(bytes);
}

} // namespace palvo
