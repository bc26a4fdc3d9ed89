#include "organisation/clsHuffman.h"

#include "organisation/DatabaseCheck.h"
#include "organisation/DatabaseInstall.h"

#include "platform/forms/Dialogs.h"
#include "platform/sys/Cores.h"
#include "platform/sys/Files.h"
#include "platform/sys/KillSteps.h"
#include "platform/vb/Constants.h"
#include "platform/vb/Error.h"
#include "schema/InterimConnections.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cmath>
#include <cstring>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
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

// The number of bits the codes of n bytes take. Eight bytes are read at a
// time: the lookups, not the reading, should be what it waits for.
quint64 codedBits(const std::array<int, 256>& lengths, const uchar* data, qsizetype n)
{
    quint64 a = 0, b = 0;
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        const quint64 w = qFromLittleEndian<quint64>(data + i);
        a += quint64(lengths[w & 0xFF] + lengths[(w >> 16) & 0xFF] + lengths[(w >> 32) & 0xFF] + lengths[(w >> 48) & 0xFF]);
        b += quint64(lengths[(w >> 8) & 0xFF] + lengths[(w >> 24) & 0xFF] + lengths[(w >> 40) & 0xFF] + lengths[w >> 56]);
    }
    for (; i < n; ++i)
        a += quint64(lengths[data[i]]);
    return a + b;
}

// The codes of a plan in one word each, for coding whole blocks: as many
// codes as surely fit are gathered before each store.
class CodeTable {
public:
    explicit CodeTable(const CodePlan& plan) : plan_(plan)
    {
        for (int v = 0; v < 256; ++v) {
            packed_[v] = (plan.codes[v].bits & 0xFFFFFFFFu) | (quint64(plan.codes[v].length) << 32);
            lengths_[v] = plan.codes[v].length;
        }
    }

    // Codes n bytes from bit 0 of `out`, which has room for the codes and 16
    // bytes more; gives the number of bits. The unused high bits of the last
    // byte are 0.
    quint64 encode(const uchar* data, qsizetype n, uchar* out) const
    {
        // Fewer than 8 bits wait after a store, so k codes of up to 56 / k
        // bits fit in the 64 bits.
        const int longest = plan_.maxLength;
        if (longest <= 14)
            return encodeBy<4>(data, n, out);
        if (longest <= 18)
            return encodeBy<3>(data, n, out);
        if (longest <= 28)
            return encodeBy<2>(data, n, out);
        BitWriter writer(out);
        encodeSpan(writer, plan_.codes, data, n);
        writer.finish();
        return codedBits(lengths_, data, n);
    }

private:
    template <int K>
    quint64 encodeBy(const uchar* data, qsizetype n, uchar* out) const
    {
        quint64 acc = 0;
        unsigned fill = 0;
        uchar* o = out;
        qsizetype i = 0;
        auto add = [&](uchar v) {
            const quint64 e = packed_[v];
            acc |= (e & 0xFFFFFFFFu) << fill;
            fill += unsigned(e >> 32);
        };
        auto store = [&] {
            qToLittleEndian<quint64>(acc, o);
            o += fill >> 3;
            acc >>= fill & ~7u;
            fill &= 7;
        };
        for (; i + K <= n; i += K) {
#pragma GCC unroll 4
            for (int k = 0; k < K; ++k)
                add(data[i + k]);
            store();
        }
        for (; i < n; ++i) {
            add(data[i]);
            store();
        }
        *o = static_cast<uchar>(acc);
        return quint64(o - out) * 8 + fill;
    }
    const CodePlan& plan_;
    std::array<quint64, 256> packed_{};
    std::array<int, 256> lengths_{};
};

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

// Unpacks S runs of codes at once: run s from bit at[s] of `data` into
// out[s], n[s] values. The runs are independent, so the lookups of one
// overlap those of the others. at[s] is left where run s ended.
template <int S>
void decodeRuns(const Decoder& d, const uchar* data, quint64 totalBits, std::array<quint64, S>& at,
                const std::array<uchar*, S>& out, const std::array<qint32, S>& n)
{
    const quint64 fastLimit = totalBits >= 64 ? totalBits - 64 : 0;
    const int longest = *std::max_element(d.lengths.begin(), d.lengths.end());
    // The most bits and values one step of a run takes.
    const quint64 stepBits = quint64(std::max(kTableBits, longest));
    constexpr qint32 stepValues = 4;
    constexpr quint64 mask = (1u << kTableBits) - 1;
    // In locals whose address is never taken, so that they stay in registers
    // across the stores into the output.
    std::array<qint32, S> o{};
    quint64 bp[S];
    uchar* to[S];
    for (;;) {
        // Steps every run can take with 64 bits readable and room for four values.
        qint64 steps = std::numeric_limits<qint64>::max();
        for (int s = 0; s < S; ++s) {
            const qint64 byBits = at[s] < fastLimit ? qint64((fastLimit - at[s]) / stepBits) : 0;
            const qint64 byRoom = (n[s] - o[s]) / stepValues - 1;
            steps = std::min({steps, byBits, byRoom});
        }
        if (steps <= 0)
            break;
        for (int s = 0; s < S; ++s) {
            bp[s] = at[s];
            to[s] = out[s] + o[s];
        }
        for (qint64 k = 0; k < steps; ++k) {
#pragma GCC unroll 8
            for (int s = 0; s < S; ++s) {
                const quint64 buf = qFromUnaligned<quint64>(data + (bp[s] >> 3)) >> (bp[s] & 7);
                const TableEntry e = d.table[buf & mask];
                if (e.kind == kValues) [[likely]] {
                    std::memcpy(to[s], e.values, 4);
                    to[s] += e.count;
                    bp[s] += e.bits;
                } else if (e.kind == kInner) {
                    quint64 walked = bp[s] + kTableBits;
                    *to[s]++ = static_cast<uchar>(walkBits(d.nodes, e.values[0] | (e.values[1] << 8), data, walked, totalBits));
                    bp[s] = walked;
                } else {
                    raiseDamaged(QStringLiteral("a code leads to no byte value"));
                }
            }
        }
        for (int s = 0; s < S; ++s) {
            at[s] = bp[s];
            o[s] = qint32(to[s] - out[s]);
        }
    }
    for (int s = 0; s < S; ++s) {
        qint32 os = o[s];
        decodeRun(d, data, totalBits, at[s], out[s], os, n[s], std::numeric_limits<quint64>::max());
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

// A write to `path` the disk had no room for: the folder named, and the room
// the file needs when it is known. The file is written beside its target,
// or removed again: nothing has changed.
[[noreturn]] void raiseNoRoom(const QString& path, qint64 needed = -1)
{
    throw vb::Error(vb::err::DiskFull, sys::DiskFullText(path, needed) + QStringLiteral(" Nothing has been changed."));
}

// `error`: the errno the failed call left, which tells a full disk from
// other failures where the device's own error does not.
[[noreturn]] void raiseFileError(const QFileDevice& f, const QString& path, bool writing, int error = 0)
{
    if (writing && (f.error() == QFileDevice::ResourceError || sys::IsNoRoom(error)))
        raiseNoRoom(path);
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
    errno = 0;
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        raiseFileError(f, path, true, errno);
}

void commitOrRaise(QSaveFile& f, const QString& path)
{
    errno = 0;
    if (!f.commit())
        raiseFileError(f, path, true, errno);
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

// A write cut short (the disk filled part way) is gone on with: the next
// write tells why it stopped.
void writeOrRaise(QFileDevice& f, const QString& path, const void* from, qsizetype n)
{
    const char* at = static_cast<const char*>(from);
    while (n > 0) {
        errno = 0;
        const qint64 written = f.write(at, n);
        if (written <= 0) {
            const int error = errno;
            if (auto* saved = qobject_cast<QSaveFile*>(&f))
                saved->cancelWriting();
            raiseFileError(f, path, true, error);
        }
        at += written;
        n -= qsizetype(written);
    }
}

// The length a container unpacks to, from its header; -1 when that does
// not read.
qint64 unpackedLength(const QString& path)
{
    try {
        QFile in(path);
        openToRead(in, path);
        const qint64 size = in.size();
        std::vector<uchar> head(size_t(std::min<qint64>(size, clsHuffman::BlockSize)));
        readExactly(in, path, head.data(), qsizetype(head.size()));
        if (containerKind(head.data(), size) == '0')
            return size - 4;
        auto d = std::make_unique<Decoder>();
        readHeader(head.data(), qsizetype(head.size()), size, *d);
        return d->length;
    } catch (const vb::Error&) {
        return -1;
    }
}

void removeFile(const QString& path)
{
    QFile f(path);
    if (!f.remove())
        raiseFileError(f, path, true);
}

// The file a container is packed into: a QSaveFile, which is on the disk
// before it replaces the target; or, when the caller sees to the disk
// itself, the target written in place, removed again unless committed.
class PackedFile {
public:
    PackedFile(const QString& path, bool waitForDisk) : path_(path)
    {
        if (waitForDisk) {
            saved_.emplace(path);
            openToWrite(*saved_, path);
        } else {
            direct_.emplace(path);
            errno = 0;
            if (!direct_->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
                raiseFileError(*direct_, path, true, errno);
        }
    }
    ~PackedFile()
    {
        if (direct_ && direct_->isOpen()) {
            direct_->close();
            QFile::remove(path_);
        }
    }
    PackedFile(const PackedFile&) = delete;
    PackedFile& operator=(const PackedFile&) = delete;

    void write(const void* from, qsizetype n)
    {
        sys::killStep("container block written");
        writeOrRaise(device(), path_, from, n);
    }
    void commit()
    {
        if (saved_) {
            sys::killStep("container replaces the file");
            commitOrRaise(*saved_, path_);
            return;
        }
        errno = 0;
        direct_->close();
        if (direct_->error() != QFileDevice::NoError) {
            const int error = errno;
            QFile::remove(path_);
            raiseFileError(*direct_, path_, true, error);
        }
    }
    // Asks the system to start writing what has been written so far to the
    // disk, so that whoever waits for it later waits less.
    void startWriteback()
    {
#ifdef Q_OS_LINUX
        ::sync_file_range(device().handle(), 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
    }

private:
    QFileDevice& device() { return saved_ ? static_cast<QFileDevice&>(*saved_) : *direct_; }

    const QString& path_;
    std::optional<QSaveFile> saved_;
    std::optional<QFile> direct_;
};

// How often a calling thread that waits for a file pass is given how far it is.
constexpr std::chrono::milliseconds kShownEvery{40};

// Runs `work` on a thread of its own while the calling thread waits and is
// given `shown()` on a timer: a listener that draws the progress holds up no
// thread of the work. An error of the work, or else of `shown` (which is
// then not called again), is raised here once the work has ended.
template <class Work, class Shown>
void onThread(const Work& work, const Shown& shown)
{
    std::mutex mutex;
    std::condition_variable ended;
    bool over = false;
    std::exception_ptr error;
    std::thread thread([&] {
        try {
            work();
        } catch (...) {
            error = std::current_exception();
        }
        const std::lock_guard lock(mutex);
        over = true;
        ended.notify_all();
    });
    std::exception_ptr shownError;
    for (;;) {
        {
            std::unique_lock lock(mutex);
            if (ended.wait_for(lock, kShownEvery, [&] { return over; }))
                break;
        }
        if (shownError)
            continue;
        try {
            shown();
        } catch (...) {
            shownError = std::current_exception();
        }
    }
    thread.join();
    if (error)
        std::rethrow_exception(error);
    if (shownError)
        std::rethrow_exception(shownError);
}

// The number of worker threads of the file passes; 0 takes it from the free cores.
std::atomic<int> workersForTests{0};

// Works through the blocks of a file with a few threads at once. Each block
// is read and worked on by a worker thread, `work(block, slot, worker)`, and
// then handed in the order of the blocks to `use(block, slot)` on a thread of
// its own, which writes or checks what the workers made. The calling thread
// only waits, and is given the part of the file done, `shown(part)`, on a
// timer: a listener that draws it holds up neither the workers nor the
// writer. A slot is one of a fixed number of sets of buffers taken by the
// blocks in turn, so that the memory does not grow with the file; a worker
// waits for its block's slot until the block before in that slot has been
// used.
class BlockPipeline {
public:
    explicit BlockPipeline(qint64 size)
        : size_(size), blocks_(int((size + clsHuffman::BlockSize - 1) / clsHuffman::BlockSize)),
          workers_(std::max(1, std::min(workersForTests.load() > 0 ? workersForTests.load() : sys::FreeCores(),
                                        std::max(blocks_, 1)))),
          slotCount_(2 * workers_)
    {
    }

    int workers() const { return workers_; }
    int slotCount() const { return slotCount_; }
    qint64 offset(int block) const { return qint64(block) * clsHuffman::BlockSize; }
    qsizetype blockSize(int block) const { return qsizetype(std::min<qint64>(clsHuffman::BlockSize, size_ - offset(block))); }
    double part(int block) const { return double(offset(block) + blockSize(block)) / double(size_); }

    // For work on `block`: waits for the value the block before gave to
    // pass(), `first` for block 0. Values pass from block to block in order.
    quint64 chained(int block, quint64 first)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return stopped_ || chainedBlocks_ == block; });
        if (stopped_)
            throw Stopped();
        return block == 0 ? first : chainValue_;
    }
    void pass(int block, quint64 value)
    {
        const std::lock_guard lock(mutex_);
        chainedBlocks_ = block + 1;
        chainValue_ = value;
        changed_.notify_all();
    }

    // Runs every block through; false when `use` gave false, which stops the
    // rest. The first error raised, here or on a thread, is raised again once
    // all have stopped.
    template <class Work, class Use, class Shown>
    bool run(const Work& work, const Use& use, const Shown& shown)
    {
        std::vector<int> worked(size_t(slotCount_), -1);   // the block each slot holds, once worked on
        int taken = 0, used = 0;
        std::exception_ptr error;
        bool complete = true;
        auto stop = [&](std::exception_ptr e) {
            const std::lock_guard lock(mutex_);
            if (!error)
                error = e;
            stopped_ = true;
            changed_.notify_all();
        };
        auto worker = [&](int w) {
            for (;;) {
                int block;
                {
                    std::unique_lock lock(mutex_);
                    if (stopped_ || taken == blocks_)
                        return;
                    block = taken++;
                    changed_.wait(lock, [&] { return stopped_ || block - used < slotCount_; });
                    if (stopped_)
                        return;
                }
                try {
                    work(block, block % slotCount_, w);
                } catch (const Stopped&) {
                    return;
                } catch (...) {
                    stop(std::current_exception());
                    return;
                }
                const std::lock_guard lock(mutex_);
                worked[size_t(block % slotCount_)] = block;
                changed_.notify_all();
            }
        };
        auto user = [&] {
            for (int block = 0; block < blocks_; ++block) {
                {
                    std::unique_lock lock(mutex_);
                    changed_.wait(lock, [&] { return stopped_ || worked[size_t(block % slotCount_)] == block; });
                    if (stopped_)
                        break;
                }
                bool more = false;
                try {
                    more = use(block, block % slotCount_);
                } catch (...) {
                    stop(std::current_exception());
                    break;
                }
                const std::lock_guard lock(mutex_);
                if (!more) {
                    complete = false;
                    stopped_ = true;
                    changed_.notify_all();
                    break;
                }
                used = block + 1;
                changed_.notify_all();
            }
        };
        std::vector<std::thread> threads;
        for (int w = 0; w < workers_; ++w)
            threads.emplace_back(worker, w);
        int shownUsed = 0;
        try {
            onThread(user, [&] {
                int now;
                {
                    const std::lock_guard lock(mutex_);
                    now = used;
                }
                if (now > shownUsed) {
                    shownUsed = now;
                    shown(part(now - 1));
                }
            });
        } catch (...) {
            stop(std::current_exception());
        }
        for (std::thread& t : threads)
            t.join();
        if (error)
            std::rethrow_exception(error);
        return complete;
    }

private:
    struct Stopped {};

    qint64 size_;
    int blocks_;
    int workers_;
    int slotCount_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool stopped_ = false;
    int chainedBlocks_ = 0;
    quint64 chainValue_ = 0;
};

// A file opened by each worker, so that the workers read at once.
class WorkerFiles {
public:
    WorkerFiles(const QString& path, int workers) : path_(path)
    {
        for (int w = 0; w < workers; ++w) {
            files_.push_back(std::make_unique<QFile>(path));
            openToRead(*files_.back(), path);
        }
    }
    // Reads n bytes from `offset` on; a file that ends sooner was cut short.
    void read(int worker, qint64 offset, uchar* to, qsizetype n)
    {
        QFile& f = *files_[size_t(worker)];
        if (!f.seek(offset))
            raiseFileError(f, path_, false);
        readExactly(f, path_, to, n);
    }

private:
    const QString& path_;
    std::vector<std::unique_ptr<QFile>> files_;
};

// A buffer of bytes that is not cleared: only what is written to it takes
// memory. It grows to the largest size asked for.
class Buffer {
public:
    uchar* reserve(size_t n)
    {
        if (n > size_) {
            data_.reset(new uchar[n]);
            size_ = n;
        }
        return data_.get();
    }
    uchar* data() const { return data_.get(); }

private:
    std::unique_ptr<uchar[]> data_;
    size_t size_ = 0;
};

// Hands the rest of `in` from its position on to `write`, block by block.
template <class Write>
void copyRest(QFile& in, const QString& from, const Write& write)
{
    Buffer buf;
    buf.reserve(size_t(clsHuffman::BlockSize));
    for (qint64 left = in.size() - in.pos(); left > 0;) {
        const qsizetype n = qsizetype(std::min<qint64>(left, clsHuffman::BlockSize));
        readExactly(in, from, buf.data(), n);
        write(buf.data(), n);
        left -= n;
    }
}


// Shifts the `bits` bits at p by `by` (1..7) bits towards the end, the bits
// in front 0; p has room for one byte more.
void shiftBits(uchar* p, quint64 bits, int by)
{
    const qsizetype n = qsizetype((bits + 7) / 8);
    quint64 carry = 0;
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        const quint64 w = qFromLittleEndian<quint64>(p + i);
        qToLittleEndian<quint64>((w << by) | carry, p + i);
        carry = w >> (64 - by);
    }
    for (; i < n; ++i) {
        const uchar b = p[i];
        p[i] = static_cast<uchar>((b << by) | carry);
        carry = b >> (8 - by);
    }
    p[n] = static_cast<uchar>(carry);
}

// Packs a file in two passes over it, counting, then coding, so that the
// memory taken does not grow with the file. Progress runs 0 to 12 over the
// counting and on to 100 over the coding, as over the passes of EncodeByte.
void packFile(ProgressReporter& progress, const QString& source, const QString& dest, bool waitForDisk)
{
    QFile in(source);
    openToRead(in, source);
    const qint64 size = in.size();
    if (size > clsHuffman::MaxFileSize)
        throw vb::Error(vb::err::Overflow,
                        QStringLiteral("%1 is too large for a backup file, which holds at most 2 GiB, so no backup of it has "
                                       "been made. The earlier backups are kept.\r"
                                       "To make it smaller, refresh the database (F7 in the list of organisations) or begin a "
                                       "new financial year; until then, copy the organisation's folder while no desk has it open.")
                            .arg(QDir::toNativeSeparators(source)),
                        kEncodeFileSource);
    PackedFile out(dest, waitForDisk);
    if (size == 0) {
        out.write("HE0\r", 4);
        out.commit();
        return;
    }

    uchar checksum = 0;
    std::array<qint32, 256> totals{};
    {
        BlockPipeline counting(size);
        WorkerFiles files(source, counting.workers());
        std::vector<ByteCounts> counts(size_t(counting.workers()));
        std::vector<uchar> sums(size_t(counting.workers()));
        std::vector<Buffer> blocks(size_t(counting.workers()));
        counting.run(
            [&](int block, int, int w) {
                uchar* b = blocks[size_t(w)].reserve(size_t(clsHuffman::BlockSize));
                const qsizetype n = counting.blockSize(block);
                files.read(w, counting.offset(block), b, n);
                counts[size_t(w)].add(b, n);
                sums[size_t(w)] ^= xorOf(b, n);
            },
            [](int, int) { return true; }, [&](double part) { progress.report(part * 12); });
        progress.report(12);
        for (size_t w = 1; w < counts.size(); ++w)
            counts[0].add(counts[w]);
        for (uchar x : sums)
            checksum ^= x;
        totals = counts[0].total();
    }
    const CodePlan plan = planCodes(totals);
    if (plan.stored(size)) {
        out.write("HE0\r", 4);
        copyRest(in, source, [&](const uchar* p, qsizetype n) { out.write(p, n); });
        out.commit();
        return;
    }

    const QByteArray header = headerOf(plan, checksum, qint32(size));
    out.write(header.constData(), header.size());
    // Each block is coded from bit 0 and shifted to the bit its codes start
    // at once the block before has been coded; the byte two blocks share is
    // put together when they are written.
    BlockPipeline coding(size);
    WorkerFiles files(source, coding.workers());
    const CodeTable table(plan);
    std::vector<Buffer> blocks(size_t(coding.workers()));
    std::vector<Buffer> coded(size_t(coding.slotCount()));
    std::vector<quint64> codedLength(size_t(coding.slotCount()));
    std::vector<uchar> sums(size_t(coding.workers()));
    const size_t room = size_t((quint64(clsHuffman::BlockSize) * quint64(plan.maxLength) + 7) / 8 + 16);
    quint64 bits = 0;
    uchar shared = 0;   // the bits of a byte not yet complete
    qint64 unsynced = 0;
    coding.run(
        [&](int block, int slot, int w) {
            uchar* b = blocks[size_t(w)].reserve(size_t(clsHuffman::BlockSize));
            const qsizetype n = coding.blockSize(block);
            files.read(w, coding.offset(block), b, n);
            sums[size_t(w)] ^= xorOf(b, n);
            uchar* c = coded[size_t(slot)].reserve(room);
            const quint64 length = table.encode(b, n, c);
            const quint64 start = coding.chained(block, 0);
            coding.pass(block, start + length);
            if (start & 7)
                shiftBits(c, length, int(start & 7));
            codedLength[size_t(slot)] = length;
        },
        [&](int, int slot) {
            uchar* c = coded[size_t(slot)].data();
            const quint64 length = codedLength[size_t(slot)];
            c[0] |= shared;
            const quint64 end = (bits & 7) + length;
            const qsizetype whole = qsizetype(end / 8);
            out.write(c, whole);
            shared = (end & 7) ? c[whole] : 0;
            bits += length;
            unsynced += whole;
            if (unsynced >= 16 * clsHuffman::BlockSize) {
                out.startWriteback();
                unsynced = 0;
            }
            return true;
        },
        [&](double part) { progress.report(part * 88 + 12); });
    if (bits & 7)
        out.write(&shared, 1);
    uchar again = 0;
    for (uchar x : sums)
        again ^= x;
    // A file written to between the passes would not match its header.
    if (again != checksum || bits != plan.dataBits)
        raiseCodec(QStringLiteral("The file changed while it was read: %1").arg(QDir::toNativeSeparators(source)),
                   kEncodeFileSource);
    out.commit();
    progress.finish();
}

// Unpacks a container file block by block, handing each block of the output
// to `sink`, which returns false to stop. Gives false when the sink stopped;
// raises the unpacking errors for a container that is damaged. `part` runs
// with the part of a coded container read; `coded` tells which it was.
bool unpackAlone(const QString& path, const std::function<bool(const uchar*, qsizetype)>& sink, std::atomic<double>& part,
                 std::atomic<bool>& coded)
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
    coded = true;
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
            part = double(base) / double(size);
        }
    }
    if (checksum != d->expected)
        raiseCodec(QStringLiteral("The data might be corrupted (checksum did not match expected value)"), kDecodeSource);
    return true;
}

// unpackAlone on a thread of its own (the sink runs there), the progress
// given to the calling thread on a timer.
bool unpackFile(ProgressReporter& progress, const QString& path, const std::function<bool(const uchar*, qsizetype)>& sink)
{
    std::atomic<double> part{0};
    std::atomic<bool> coded{false};
    bool complete = false;
    onThread([&] { complete = unpackAlone(path, sink, part, coded); },
             [&] {
                 if (coded)
                     progress.report(part * 100);
             });
    if (complete && coded)
        progress.finish();
    return complete;
}

} // namespace

clsHuffman::clsHuffman(QObject* parent) : QObject(parent) {}

bool clsHuffman::FileExist(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

void clsHuffman::EncodeFile(const QString& SourceFile, const QString& DestFile, bool WaitForDisk)
{
    try {
        PackFile(SourceFile, DestFile, WaitForDisk);
    } catch (const vb::Error& e) {
        ReportPackFailure(e);
    }
}

void clsHuffman::PackFile(const QString& SourceFile, const QString& DestFile, bool WaitForDisk)
{
    try {
        if (!FileExist(SourceFile))
            raiseCodec(kNoSourceFile, kEncodeFileSource);
        ProgressReporter progress(this);
        packFile(progress, SourceFile, DestFile, WaitForDisk);   // replaces an existing DestFile
    } catch (const std::bad_alloc&) {
        throw vb::Error(7, vb::ErrorText(7));
    }
}

void clsHuffman::ReportPackFailure(const vb::Error& e)
{
    if (e.Number() == vb::err::Overflow && e.Source() == kEncodeFileSource) {
        forms::dialogs().MsgBox(e.Description(), vb::vbExclamation, QStringLiteral("Backup"));
    } else if (e.Number() == vb::err::DiskFull) {
        forms::dialogs().MsgBox(e.Description(), vb::vbExclamation, QStringLiteral("Disk full"));
    } else if (e.Number() == vb::err::DiskNotReady) {
        forms::dialogs().MsgBox(QStringLiteral("There is no discette in drive A:\r\nPlease insert a disk to backup your data\r\n")
                                    + e.Description(),
                                vb::vbExclamation);
    } else {
        forms::dialogs().MsgBox(QString::number(e.Number()) + QStringLiteral("\r\n") + e.Description(), vb::vbOKOnly);
    }
}

void clsHuffman::SetWorkersForTests(int workers) { workersForTests.store(std::max(0, workers)); }

void clsHuffman::SyncToDisk(const QString& File)
{
    QFile f(File);
    openToRead(f, File);
#ifdef Q_OS_UNIX
    if (::fsync(f.handle()) != 0)
        throw vb::Error(vb::err::PathFileAccessError, QStringLiteral("%1: %2").arg(vb::ErrorText(vb::err::PathFileAccessError),
                                                                                   QDir::toNativeSeparators(File)));
#endif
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
        const int longest = *std::max_element(d->lengths.begin(), d->lengths.end());
        const size_t room = size_t((quint64(BlockSize) * quint64(longest) + 7) / 8 + 80);
        BlockPipeline checking(d->length);
        WorkerFiles originals(OriginalFile, checking.workers());
        WorkerFiles containers(ContainerFile, checking.workers());
        std::vector<Buffer> fileBlocks(size_t(checking.workers())), codes(fileBlocks.size()), unpacked(fileBlocks.size());
        std::vector<uchar> sums(fileBlocks.size());
        std::vector<quint64> codedLength(size_t(checking.slotCount()));
        std::vector<char> same(size_t(checking.slotCount()));
        quint64 bits = 0;
        const bool complete = checking.run(
            [&](int block, int slot, int w) {
                const qsizetype n = checking.blockSize(block);
                uchar* mine = fileBlocks[size_t(w)].reserve(size_t(BlockSize));
                originals.read(w, checking.offset(block), mine, n);
                sums[size_t(w)] ^= xorOf(mine, n);
                // The block in runs of codes whose starts follow from the
                // bytes, unpacked at once.
                constexpr int kRuns = 4;
                std::array<qint32, kRuns> values{};
                std::array<quint64, kRuns + 1> runStart{};
                std::array<uchar*, kRuns> into{};
                uchar* out = unpacked[size_t(w)].reserve(size_t(BlockSize));
                for (int r = 0; r < kRuns; ++r) {
                    const qsizetype a = n * r / kRuns, b = n * (r + 1) / kRuns;
                    values[size_t(r)] = qint32(b - a);
                    into[size_t(r)] = out + a;
                    runStart[size_t(r) + 1] = runStart[size_t(r)] + codedBits(d->lengths, mine + a, b - a);
                }
                const quint64 length = runStart[kRuns];
                const quint64 start = checking.chained(block, 0);
                checking.pass(block, start + length);
                codedLength[size_t(slot)] = length;
                same[size_t(slot)] = 0;
                const qint64 from = d->dataStart + qint64(start / 8);
                const qint64 needed = d->dataStart + qint64((start + length + 7) / 8);
                if (needed > size)
                    return;
                // The codes of the block, and what a code may read beyond them.
                const qsizetype count = qsizetype(std::min<qint64>(size, needed + 64) - from);
                uchar* c = codes[size_t(w)].reserve(room);
                containers.read(w, from, c, count);
                std::array<quint64, kRuns> at{};
                for (int r = 0; r < kRuns; ++r)
                    at[size_t(r)] = (start & 7) + runStart[size_t(r)];
                decodeRuns<kRuns>(*d, c, quint64(count) * 8, at, into, values);
                bool ends = true;
                for (int r = 0; r < kRuns; ++r)
                    ends = ends && at[size_t(r)] == (start & 7) + runStart[size_t(r) + 1];
                same[size_t(slot)] = ends && std::memcmp(out, mine, size_t(n)) == 0;
            },
            [&](int, int slot) {
                if (!same[size_t(slot)])
                    return false;
                bits += codedLength[size_t(slot)];
                return true;
            },
            [&](double part) { progress.report(part * 100); });
        uchar checksum = 0;
        for (uchar x : sums)
            checksum ^= x;
        // Read again: a file that grew meanwhile is not the one packed.
        const bool matches = complete && checksum == d->expected && original.size() == d->length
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
    try {
        // Nothing reaches DestFile before the checksum has matched.
        QSaveFile out(DestFile);
        openToWrite(out, DestFile);
        bool first = true;
        ProgressReporter progress(this);
        unpackFile(progress, SourceFile, [&](const uchar* p, qsizetype n) {
            if (first)
                requireDatabase(p, n);
            first = false;
            sys::killStep("unpacked block written");
            writeOrRaise(out, DestFile, p, n);
            return true;
        });
        if (first)
            requireDatabase(nullptr, 0);   // empty
        commitOrRaise(out, DestFile);
    } catch (const vb::Error& e) {
        if (e.Number() == vb::err::DiskFull)
            raiseNoRoom(DestFile, unpackedLength(SourceFile));   // the whole file must fit
        throw;
    }
    // Opened to be looked at, a database in write-ahead-log mode would leave
    // its side files in the organisation folder.
    DropWriteAheadLogMark(DestFile);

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
    InstallBothDatabases(DestFile, folder);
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
