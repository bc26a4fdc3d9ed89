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

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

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
    explicit BitWriter(uchar* out) : out_(out) {}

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

bool isSqliteDatabase(const QByteArray& bytes)
{
    static const char magic[] = "SQLite format 3";   // 16 bytes with the NUL
    return bytes.size() >= 100 && std::memcmp(bytes.constData(), magic, sizeof magic) == 0;
}

bool isJetDatabase(const QByteArray& bytes)
{
    return bytes.size() >= 20
        && (bytes.mid(4, 15) == "Standard Jet DB" || bytes.mid(4, 15) == "Standard ACE DB");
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

QByteArray readWholeFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        raiseFileError(f, path, false);
    if (f.size() > std::numeric_limits<qint32>::max())
        vb::Raise(vb::err::Overflow);
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError || bytes.size() != f.size())
        raiseFileError(f, path, false);
    return bytes;
}

// Writes through a temporary file beside the target and renames it over the
// target, so a failed write leaves the old file whole, and a database that
// is replaced gets a new file rather than new bytes under an open connection.
void writeWholeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        raiseFileError(f, path, true);
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        raiseFileError(f, path, true);
    }
    if (!f.commit())
        raiseFileError(f, path, true);
}

void removeFile(const QString& path)
{
    QFile f(path);
    if (!f.remove())
        raiseFileError(f, path, true);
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
        QByteArray bytes = readWholeFile(SourceFile);
        EncodeByte(bytes, static_cast<qint32>(bytes.size()));
        writeWholeFile(DestFile, bytes);   // replaces an existing DestFile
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

bool clsHuffman::DecodeFile(const QString& SourceFile, const QString& DestFile,
                            const std::function<bool(const QString& unpacked)>& beforeInstall)
{
    if (!FileExist(SourceFile))
        raiseCodec(kNoSourceFile, kDecodeFileSource);
    QByteArray bytes = readWholeFile(SourceFile);
    DecodeByte(bytes, static_cast<qint32>(bytes.size()));

    // Only a database of this program may replace the organisation's files.
    if (!isSqliteDatabase(bytes)) {
        if (isJetDatabase(bytes))
            raiseCodec(QStringLiteral("The backup holds an old Access database, which this program cannot open. "
                                      "Nothing has been replaced."),
                       kDecodeFileSource);
        raiseCodec(QStringLiteral("The backup does not hold a database of this program. Nothing has been replaced."),
                   kDecodeFileSource);
    }

    const QString folder = connections().OrganisationFolder;
    writeWholeFile(DestFile, bytes);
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
    writeWholeFile(folder + QStringLiteral("/Dazozorovi12.mdb"), bytes);
    writeWholeFile(folder + QStringLiteral("/ExaminationDB.mdb"), bytes);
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

    // Counting, in four tables so that runs of one value do not stall.
    std::array<std::array<quint32, 256>, 4> part{};
    for (qint32 pos = 0; pos < ByteLen; pos += 1000) {
        progress.report(pos / len * 7);
        const qint32 end = std::min(ByteLen, pos + 1000);
        qint32 i = pos;
        for (; i + 4 <= end; i += 4) {
            ++part[0][data[i]];
            ++part[1][data[i + 1]];
            ++part[2][data[i + 2]];
            ++part[3][data[i + 3]];
        }
        for (; i < end; ++i)
            ++part[0][data[i]];
    }
    std::array<qint32, 256> counts{};
    for (int v = 0; v < 256; ++v)
        counts[v] = static_cast<qint32>(part[0][v] + part[1][v] + part[2][v] + part[3][v]);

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

    std::array<Code, 256> codes{};
    BuildCodes(nodes, nodeCount - 1, 0, 0, codes);

    quint64 dataBits = 0, codeBits = 0;
    int n = 0;
    for (int v = 0; v < 256; ++v) {
        dataBits += quint64(counts[v]) * quint64(codes[v].length);
        codeBits += quint64(codes[v].length);
        if (codes[v].length > 0)
            ++n;
    }
    const quint64 dataSize = (dataBits + 7) / 8;
    if (dataSize > quint64(ByteLen) || dataSize == 0) {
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
        const qint32 end = std::min(ByteLen, pos + 10000);
        quint64 wide = 0;
        qint32 i = pos;
        for (; i + 8 <= end; i += 8)
            wide ^= qFromUnaligned<quint64>(data + i);
        for (int s = 32; s >= 8; s /= 2)
            wide ^= wide >> s;
        checksum ^= static_cast<uchar>(wide);
        for (; i < end; ++i)
            checksum ^= data[i];
    }

    const qsizetype codeSize = qsizetype((codeBits + 7) / 8);
    const qsizetype total = 11 + 2 * n + codeSize + qsizetype(dataSize);
    QByteArray out(total + 8, '\0');   // 8 bytes of room for the bit writer
    auto* o = reinterpret_cast<uchar*>(out.data());
    std::memcpy(o, "HE3\r", 4);
    o[4] = checksum;
    qToLittleEndian<qint32>(ByteLen, o + 5);
    qToLittleEndian<qint16>(static_cast<qint16>(n), o + 9);
    uchar* p = o + 11;
    for (int v = 0; v < 256; ++v) {
        if (codes[v].length > 0) {
            *p++ = static_cast<uchar>(v);
            *p++ = static_cast<uchar>(codes[v].length);
        }
    }
    BitWriter codeWriter(p);
    for (int v = 0; v < 256; ++v) {
        if (codes[v].length > 0)
            codeWriter.put(codes[v].bits, codes[v].length);
    }
    p = codeWriter.finish();

    BitWriter dataWriter(p);
    for (qint32 pos = 0; pos < ByteLen; pos += 10000) {
        progress.report(pos / len * 88 + 12);
        const qint32 end = std::min(ByteLen, pos + 10000);
        for (qint32 i = pos; i < end; ++i) {
            const Code& c = codes[data[i]];
            dataWriter.put(c.bits, c.length);
        }
    }
    p = dataWriter.finish();
    Q_ASSERT(p - o == total);
    out.truncate(total);
    ByteArray = std::move(out);
    progress.finish();
}

void clsHuffman::DecodeByte(QByteArray& ByteArray, qint32 ByteLen)
{
    if (ByteLen < 0 || ByteLen > ByteArray.size())
        vb::Raise(vb::err::SubscriptOutOfRange);
    const auto* c = reinterpret_cast<const uchar*>(ByteArray.constData());
    if (ByteLen < 4 || c[0] != 0x48 || c[1] != 0x45 || c[3] != 0x0D || (c[2] != 0x30 && c[2] != 0x33))
        raiseIdentification();
    if (c[2] == 0x30) {
        ByteArray = ByteArray.mid(4, ByteLen - 4);
        return;
    }

    if (ByteLen < 11)
        raiseDamaged(QStringLiteral("the container ends inside its header"));
    const uchar expected = c[4];
    const qint32 length = qFromLittleEndian<qint32>(c + 5);
    const qint16 n = qFromLittleEndian<qint16>(c + 9);
    if (length < 0 || n < 0 || n > 256)
        raiseDamaged(QStringLiteral("the header is invalid"));
    if (11 + 2 * qsizetype(n) > ByteLen)
        raiseDamaged(QStringLiteral("the container ends inside its code table"));
    std::array<int, 256> lengths{};
    for (int k = 0; k < n; ++k)
        lengths[c[11 + 2 * k]] = c[12 + 2 * k];

    // The tree, walked from the root along each code in ascending byte value.
    const qsizetype codeStart = 11 + 2 * qsizetype(n);
    const quint64 codeBitsAvailable = quint64(ByteLen - codeStart) * 8;
    NodeTable nodes;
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
            qint16& child = bit ? nodes[node].RightNode : nodes[node].LeftNode;
            if (child == -1) {
                if (nextFree >= int(nodes.size()))
                    raiseDamaged(QStringLiteral("the code table is invalid"));
                nodes[nextFree].ParentNode = static_cast<qint16>(node);
                child = static_cast<qint16>(nextFree++);
            }
            node = child;
        }
        nodes[node].Value = static_cast<qint16>(v);
    }
    const qsizetype dataStart = codeStart + qsizetype((bitpos + 7) / 8);
    const qsizetype dataBytes = ByteLen - dataStart;
    const quint64 totalBits = quint64(dataBytes) * 8;
    // Every code is at least one bit long.
    if (quint64(length) > totalBits)
        raiseDamaged(QStringLiteral("the container ends before its data is complete"));

    DecodeTable table;
    buildTable(nodes, table);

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
    bitpos = 0;
    const quint64 fastLimit = totalBits >= 64 ? totalBits - 64 : 0;
    while (o < length) {
        const quint64 stop = std::min(boundary, fastLimit);
        // Fast path: at least 64 bits readable from the position on. Kept in
        // locals whose address is never taken, so the stores into the
        // output need not reload them.
        quint64 bp = bitpos;
        qint32 oo = o;
        // A step reads 64 bits once and looks codes up from them while at
        // least kTableBits of them are unused, up to four values a lookup;
        // the last values are left for the single-step path below, so that
        // a step can always store what it finds.
        constexpr quint64 mask = (1u << kTableBits) - 1;
        while (oo + 64 <= length && bp < stop) {
            quint64 buf = qFromUnaligned<quint64>(data + (bp >> 3)) >> (bp & 7);
            int avail = 64 - int(bp & 7);
            TableEntry e = table[buf & mask];
            while (e.kind == kValues) {
                std::memcpy(out + oo, e.values, 4);
                oo += e.count;
                bp += e.bits;
                avail -= e.bits;
                if (avail < kTableBits)
                    break;
                buf >>= e.bits;
                e = table[buf & mask];
            }
            if (e.kind == kInner) {
                quint64 walked = bp + kTableBits;
                out[oo++] = static_cast<uchar>(walkBits(nodes, e.values[0] | (e.values[1] << 8), data, walked, totalBits));
                bp = walked;
            } else if (e.kind == kBroken) {
                raiseDamaged(QStringLiteral("a code leads to no byte value"));
            }
        }
        bitpos = bp;
        o = oo;
        if (o < length && bitpos < boundary)
            out[o++] = static_cast<uchar>(walkBits(nodes, 0, data, bitpos, totalBits));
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
        const qint32 end = std::min(length, pos + 10000);
        for (qint32 i = pos; i < end; ++i)
            checksum ^= out[i];
    }
    if (checksum != expected)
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
