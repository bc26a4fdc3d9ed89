/*
 * Pins down the container format, the errors and the progress values of the Huffman codec. Data
 * goes through pack and unpack, which run a new codec each time and collect its progress, while
 * errorOf turns a raised error into a value to compare. Small inputs are checked against exact
 * bytes, larger seeded random ones by round trip, and damaged containers must be refused or still
 * give the promised length. Several tests read the header at fixed offsets, so a change of layout
 * means changing them too.
 */
#include "organisation/clsHuffman.h"
#include "platform/vb/Error.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <vector>

using palvo::clsHuffman;

namespace {

QByteArray hex(const char* h) { return QByteArray::fromHex(h); }

struct Packed {
    QByteArray bytes;
    std::vector<int> progress;
};

// EncodeByte works in place: r.bytes goes in as the data and comes out as the container. It is a
// copy, so the caller's data stays as it was for the later comparison.
Packed pack(const QByteArray& data)
{
    clsHuffman h;
    Packed r;
    QObject::connect(&h, &clsHuffman::Progress, [&](int p) { r.progress.push_back(p); });
    r.bytes = data;
    h.EncodeByte(r.bytes, static_cast<qint32>(data.size()));
    return r;
}

Packed unpack(const QByteArray& container)
{
    clsHuffman h;
    Packed r;
    QObject::connect(&h, &clsHuffman::Progress, [&](int p) { r.progress.push_back(p); });
    r.bytes = container;
    h.DecodeByte(r.bytes, static_cast<qint32>(container.size()));
    return r;
}

// The error a call raises; number 0 when it raises none.
template <class F>
palvo::vb::Error errorOf(F f)
{
    try {
        f();
    } catch (const palvo::vb::Error& e) {
        return e;
    }
    return palvo::vb::Error(0, {}, {});
}

// The low three bits of each number choose the kind of byte: 0 gives any value, 1 gives zero, and
// the other six give one of `alphabet` values counted from 'A'. About three quarters are thus from
// the alphabet. The fixed seed makes a failure repeatable.
QByteArray randomBytes(int n, int alphabet, quint32 seed)
{
    QRandomGenerator rng(seed);
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i) {
        // Mostly a small alphabet, some zeros and some of anything, like a database page.
        const quint32 r = rng.generate();
        b[i] = (r & 7) == 0 ? char(r >> 24) : (r & 7) == 1 ? '\0' : char('A' + (r >> 8) % alphabet);
    }
    return b;
}

// The identification and checksum errors share this number; their Source and Description tell them
// apart.
constexpr long kCodecError = -2147221504L;

} // namespace

TEST(clsHuffman, PacksTheGivenContainersByteForByte)
{
    QByteArray everyValueTwice;
    for (int round = 0; round < 2; ++round)
        for (int v = 0; v < 256; ++v)
            everyValueTwice.append(char(v));

    struct Case {
        const char* name;
        QByteArray data;
        QByteArray container;   // empty: check the length only
        qsizetype length;
        std::vector<int> packProgress;
        std::vector<int> unpackProgress;
    };
    // Layout, from "abc": four identification bytes; a checksum, the XOR of the data (61 ^ 62 ^ 63
    // = 60); the length in four bytes, low byte first; the count of pairs in two; a value and code
    // length per pair; the codes; the data. Bits fill each byte from the lowest. 0D reads
    // 1,0,1,1,0, so a is 10, b is 11 and c is 0, and the data happens to give the same bits. Size:
    // 11 + 6 + 1 + 1 = 19.
    const Case cases[] = {
        {"abc", "abc", hex("4845330D6003000000030061026202630" "10D0D"), 19, {7, 12, 100}, {89, 100}},
        {"ab", "ab", hex("4845330D030200000002006101620102" "02"), 17, {7, 12, 100}, {89, 100}},
        // Unequal weights: the heavier node met first goes left, so "a" codes 0.
        {"aab", "aab", hex("4845330D620300000002006101620102" "04"), 17, {7, 12, 100}, {89, 100}},
        {"empty", "", hex("4845300D"), 4, {}, {}},
        {"one value only", "aaaa", hex("4845300D61616161"), 8, {}, {}},
        {"every value twice", everyValueTwice, {}, 1291, {7, 12, 100}, {89, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Packed p = pack(c.data);
        if (!c.container.isEmpty()) {
            EXPECT_EQ(p.bytes.toHex(' '), c.container.toHex(' '));
        }
        EXPECT_EQ(p.bytes.size(), c.length);
        EXPECT_EQ(p.progress, c.packProgress);
        const Packed u = unpack(p.bytes);
        EXPECT_EQ(u.bytes, c.data);
        EXPECT_EQ(u.progress, c.unpackProgress);
    }

    // 512 bytes: every code 8 bits long, so the container is larger than the data.
    const QByteArray big = pack(everyValueTwice).bytes;
    // The pairs start at offset 11, value first, so the code length of pair v is at 12 + 2 * v.
    // The whole container takes 11 + 512 + 256 + 512 = 1291 bytes.
    for (int v = 0; v < 256; ++v)
        ASSERT_EQ(quint8(big[12 + 2 * v]), 8) << v;
}

TEST(clsHuffman, UnpacksTheStoredFormUnchanged)
{
    // The second body itself begins with the coded form's identification: only the first four
    // bytes of the container decide the form, and the body is not unpacked again.
    for (const QByteArray& body : {QByteArray(), QByteArray("HE3\rnot coded"), QByteArray(3, '\0')}) {
        const Packed u = unpack(QByteArray("HE0\r") + body);
        EXPECT_EQ(u.bytes, body);
        EXPECT_TRUE(u.progress.empty());
    }
}

TEST(clsHuffman, RefusesAnUnknownIdentification)
{
    // The cases cover a wrong digit, first letter, second letter and line end, then input too
    // short to hold four bytes, and none at all.
    for (const QByteArray& bad : {QByteArray("HE4\rabc"), QByteArray("XE3\rabc"), QByteArray("HF0\rabc"),
                                  QByteArray("HE3\nabc"), QByteArray("HE3"), QByteArray()}) {
        SCOPED_TRACE(bad.toHex().constData());
        QByteArray a = bad;
        clsHuffman h;
        const auto e = errorOf([&] { h.DecodeByte(a, static_cast<qint32>(a.size())); });
        EXPECT_EQ(e.Number(), kCodecError);
        EXPECT_EQ(e.Source(), "HuffmanDecode()");
        EXPECT_EQ(e.Description(),
                  "The data either was not compressed with HE3 or is corrupt (identification string not found)");
        // A refused call must leave the caller's buffer as it was.
        EXPECT_EQ(a, bad);
    }
}

TEST(clsHuffman, RefusesAChangedDataByteWithTheChecksumError)
{
    const QByteArray container = pack("abcabcabcaaab").bytes;
    QByteArray damaged = container;
    damaged[damaged.size() - 1] = char(damaged[damaged.size() - 1] ^ 0x01);   // swaps two codes of one length

    clsHuffman h;
    int events = 0;
    QObject::connect(&h, &clsHuffman::Progress, [&](int) { ++events; });
    const auto e = errorOf([&] { h.DecodeByte(damaged, static_cast<qint32>(damaged.size())); });
    EXPECT_EQ(e.Number(), kCodecError);
    EXPECT_EQ(e.Source(), "clsHuffman.Decode()");
    EXPECT_EQ(e.Description(), "The data might be corrupted (checksum did not match expected value)");
    EXPECT_NE(damaged, container);
    EXPECT_EQ(damaged.size(), container.size());   // still the container, not partly unpacked
}

TEST(clsHuffman, DamagedContainersFailCleanly)
{
    const QByteArray data = randomBytes(30000, 20, 7);
    const QByteArray container = pack(data).bytes;
    // The cuts and offsets below assume the coded form; a stored container has no header fields or
    // code table to damage.
    ASSERT_EQ(container[2], '3');

    // Cut anywhere: never a short result.
    for (qsizetype cut : {qsizetype(5), qsizetype(10), qsizetype(60), container.size() / 2, container.size() - 1}) {
        QByteArray a = container.left(cut);
        clsHuffman h;
        const auto e = errorOf([&] { h.DecodeByte(a, static_cast<qint32>(a.size())); });
        EXPECT_EQ(e.Number(), kCodecError) << cut;
        EXPECT_EQ(a, container.left(cut));
    }

    // Any single changed byte either still unpacks to the full length or is
    // refused; it never crashes or hangs.
    QRandomGenerator rng(11);
    for (int round = 0; round < 300; ++round) {
        QByteArray a = container;
        // The first 100 rounds aim at offsets 11 to 79, where the table of pairs begins; the
        // others may hit any byte.
        const qsizetype at = round < 100 ? rng.bounded(qsizetype(11), qsizetype(80)) : rng.bounded(container.size());
        // The mask runs from 1 to 255 and is never 0, so the byte really changes.
        a[at] = char(a[at] ^ (1 + rng.bounded(255)));
        // Must be read before DecodeByte replaces the buffer. A hit on the digit can turn HE3 into
        // HE0, and then everything after the first four bytes is the result. Otherwise the length
        // field at offset 5 counts, even if it is the part that was changed.
        const qsizetype promised = a.startsWith("HE0\r") ? a.size() - 4 : qFromLittleEndian<qint32>(a.constData() + 5);
        clsHuffman h;
        try {
            h.DecodeByte(a, static_cast<qint32>(a.size()));
            EXPECT_EQ(a.size(), promised);
        } catch (const palvo::vb::Error& e) {
            EXPECT_EQ(e.Number(), kCodecError);
        }
    }
}

TEST(clsHuffman, RoundTripsRandomDataOfManySizes)
{
    // The sizes around 1000 and 10000 straddle the steps at which progress is reported.
    const int sizes[] = {1, 2, 3, 7, 255, 999, 1000, 1001, 9999, 10000, 10001, 65536, 250001};
    quint32 seed = 1;
    for (int n : sizes) {
        for (int alphabet : {1, 2, 26, 200}) {
            SCOPED_TRACE(QStringLiteral("%1 bytes, alphabet %2").arg(n).arg(alphabet).toStdString());
            const QByteArray data = randomBytes(n, alphabet, seed++);
            const Packed p = pack(data);
            ASSERT_TRUE(p.bytes.startsWith("HE3\r") || p.bytes.startsWith("HE0\r"));
            if (p.bytes.startsWith("HE0\r")) {
                EXPECT_EQ(p.bytes.size(), n + 4);
            }
            EXPECT_EQ(unpack(p.bytes).bytes, data);
        }
    }
    // Fibonacci counts give the longest codes the data allows (here 21 bits),
    // longer than one lookup of the unpacking reaches.
    QByteArray skewed;
    // The counts a run 1, 1, 2, 3, 5 up to 17711, for 46367 bytes in all. Joining the two lightest
    // nodes each time then adds one value at a time to a single chain, so 22 values give a depth
    // of 21.
    for (int v = 0, a = 1, b = 1; v < 22; ++v, b = a + b, a = b - a)
        skewed.append(QByteArray(a, char(v)));
    QRandomGenerator shuffle(9);
    std::shuffle(skewed.begin(), skewed.end(), shuffle);
    const QByteArray skewedContainer = pack(skewed).bytes;
    int longest = 0;
    for (int k = 0; k < 22; ++k)
        longest = std::max(longest, int(quint8(skewedContainer[12 + 2 * k])));
    EXPECT_EQ(longest, 21);
    EXPECT_EQ(unpack(skewedContainer).bytes, skewed);

    // Uniform bytes: the stored form or an 8-bit code, both unpack.
    QByteArray uniform(100000, '\0');
    QRandomGenerator rng(3);
    rng.fillRange(reinterpret_cast<quint32*>(uniform.data()), uniform.size() / 4);
    EXPECT_EQ(unpack(pack(uniform).bytes).bytes, uniform);
}

// The progress values of a large input, as the rules give them: every 1,000
// (counting) or 10,000 bytes, rounded halves to even, delivered on change.
TEST(clsHuffman, ProgressFollowsThePositionsOfEachPass)
{
    const QByteArray data = randomBytes(123457, 30, 5);
    const double n = data.size();
    std::vector<int> expected;
    int last = 0;
    // `last` starts at 0, so a leading 0 is not delivered. For a tiny input this leaves 7, 12 and
    // 100, the starts of the second and third passes and the end.
    auto deliver = [&](double v) {
        const int r = static_cast<int>(std::nearbyint(v));
        if (r != last)
            expected.push_back(last = r);
    };
    for (int pos = 0; pos < data.size(); pos += 1000)
        deliver(pos / n * 7);
    for (int pos = 0; pos < data.size(); pos += 10000)
        deliver(pos / n * 5 + 7);
    for (int pos = 0; pos < data.size(); pos += 10000)
        deliver(pos / n * 88 + 12);
    deliver(100);
    const Packed p = pack(data);
    EXPECT_EQ(p.progress, expected);

    // Unpacking: after each data byte used up whose 1-based position is a
    // multiple of 10,000, then every 10,000 output bytes.
    const double len = p.bytes.size();
    expected.clear();
    last = 0;
    const int pairs = qFromLittleEndian<qint16>(p.bytes.constData() + 9);
    int codeBits = 0;
    for (int k = 0; k < pairs; ++k)
        codeBits += quint8(p.bytes[12 + 2 * k]);
    // The codes are packed together and rounded up to whole bytes. For "abc" this is 11 + 6 + (5 +
    // 7) / 8 = 18, the index of its one data byte.
    const int dataStart = 11 + 2 * pairs + (codeBits + 7) / 8;
    // Where the data is complete: the last byte holding a data bit.
    const int lastDataByte = p.bytes.size() - 1;
    for (int pos = 10000; pos <= p.bytes.size(); pos += 10000) {
        // pos counts from 1, so the byte just used is at pos - 1. Multiples of 10,000 that fall in
        // the header or table report nothing.
        if (pos > dataStart && pos - 1 < lastDataByte)
            deliver(pos / len * 89);
    }
    for (int pos = 0; pos < data.size(); pos += 10000)
        deliver(pos / n * 11 + 89);
    deliver(100);
    EXPECT_EQ(unpack(p.bytes).progress, expected);
}

TEST(clsHuffman, StringFormsRoundTripThroughOneBytePerCharacter)
{
    clsHuffman h;
    QString text = QStringLiteral("Rupees One Thousand Only \u00e9\u00ff");
    // Takes in every value from 0 to 255, so the text holds embedded null characters that must not
    // end it early. No character is above U+00FF, as each has to fit one byte.
    for (int i = 0; i < 300; ++i)
        text += QChar(i % 256);
    const QString packed = h.EncodeString(text);
    EXPECT_TRUE(packed.startsWith(QStringLiteral("HE3\r")));
    EXPECT_EQ(h.DecodeString(packed), text);
    EXPECT_EQ(h.EncodeString(QString()), QStringLiteral("HE0\r"));
}
