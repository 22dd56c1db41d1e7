/*
 * Compresses and expands bit streams, either in memory or between files. Both directions run over
 * a source that hands out input in pieces and a sink that takes output in pieces, so the in-memory
 * calls and the file calls share one encoder loop and one decoder loop. The encoder finds repeats
 * through hash chains and writes them with three fixed code tables; the decoder reads with the
 * same tables and copies from a window of recent output. Files opened by handle stay in one table
 * until they are closed.
 */
#include "Dcl.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

namespace dcl {
namespace {

// Code lengths of the three fixed code tables, run-length packed: each byte holds
// (repeat - 1) in its high nibble and the code length in its low nibble.
constexpr std::uint8_t kLiteralLengths[] = {
    11, 124, 8, 7, 28, 7, 188, 13, 76, 4, 10, 8, 12, 10, 12, 10, 8, 23, 8,
    9, 7, 6, 7, 8, 7, 6, 55, 8, 23, 24, 12, 11, 7, 9, 11, 12, 6, 7, 22, 5,
    7, 24, 6, 11, 9, 6, 7, 22, 7, 11, 38, 7, 9, 8, 25, 11, 8, 11, 9, 12,
    8, 12, 5, 38, 5, 38, 5, 11, 7, 5, 6, 21, 6, 10, 53, 8, 7, 24, 10, 27,
    44, 253, 253, 253, 252, 252, 252, 13, 12, 45, 12, 45, 12, 61, 12, 45,
    44, 173};
constexpr std::uint8_t kLengthLengths[] = {2, 35, 36, 53, 38, 23};
constexpr std::uint8_t kDistanceLengths[] = {2, 20, 53, 230, 247, 151, 248};

// Match lengths: symbol s covers kBase[s] .. kBase[s] + 2^kExtra[s] - 1.
constexpr std::array<int, 16> kBase = {3, 2, 4, 5, 6, 7, 8, 9, 10, 12, 16, 24, 40, 72, 136, 264};
// With the bases this gives the lengths from 2 to 519. Symbol 10 covers 16 to 23; symbol 15 covers
// 264 to 519, and its last value is given up to the stop code, which is why a match ends at 518.
constexpr std::array<int, 16> kExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
constexpr int kMinMatch = 2;
constexpr int kMaxMatch = 518;
constexpr int kStopLength = 519;
constexpr int kMaxBits = 13;

// A canonical code table; codes travel most significant bit first with every bit inverted.
struct CodeTable {
    std::vector<int> length;          // per symbol
    std::vector<std::uint32_t> code;  // per symbol
    std::array<int, kMaxBits + 1> count{};
    std::vector<int> sorted;          // symbols by (length, symbol)

    template <std::size_t N>
    explicit CodeTable(const std::uint8_t (&packed)[N])
    {
        for (std::uint8_t b : packed)
            for (int r = (b >> 4) + 1; r > 0; --r)
                length.push_back(b & 15);
        code.assign(length.size(), 0);
        for (int l : length)
            ++count[l];
        std::array<std::uint32_t, kMaxBits + 2> next{};
        std::uint32_t c = 0;
        // Canonical numbering: each length starts where the shorter one ended, doubled. With one
        // code of 1 bit and two of 2 bits, next[1] is 0 and next[2] is (0 + 1) * 2 = 2, giving the
        // codes 0, 10 and 11.
        for (int bits = 1; bits <= kMaxBits; ++bits) {
            next[bits] = c;
            c = (c + count[bits]) << 1;
        }
        for (int bits = 1; bits <= kMaxBits; ++bits)
            for (std::size_t s = 0; s < length.size(); ++s)
                if (length[s] == bits) {
                    // The outer loop by length makes sorted run in code order, which
                    // BitReader::symbol needs to turn a code into an index.
                    code[s] = next[bits]++;
                    sorted.push_back(int(s));
                }
    }
};

const CodeTable& literalTable() { static const CodeTable t(kLiteralLengths); return t; }
const CodeTable& lengthTable() { static const CodeTable t(kLengthLengths); return t; }
const CodeTable& distanceTable() { static const CodeTable t(kDistanceLengths); return t; }

// Also the number of low distance bits sent apart from the distance code; 64 shifted left by it
// gives the size, so 4096 is 6. A result of 0 means an unsupported size.
int dictionaryBits(int dictionary)
{
    switch (dictionary) {
    case 1024: return 4;
    case 2048: return 5;
    case 4096: return 6;
    default: return 0;
    }
}

class BitWriter {
public:
    explicit BitWriter(QByteArray& out) : m_out(out) {}
    // Appends the n low bits of value, least significant first. Fewer than 8 bits stay in m_acc
    // between calls, and n may be 0, which length symbols without extra bits rely on.
    void bits(std::uint32_t value, int n)
    {
        m_acc |= std::uint64_t(value & ((1u << n) - 1)) << m_fill;
        m_fill += n;
        while (m_fill >= 8) {
            m_out.append(char(m_acc & 0xFF));
            m_acc >>= 8;
            m_fill -= 8;
        }
    }
    void symbol(const CodeTable& t, int s)
    {
        const int len = t.length[std::size_t(s)];
        const std::uint32_t c = t.code[std::size_t(s)];
        std::uint32_t reversed = 0;  // first bit out is the code's top bit, inverted
        // Code 001 of 3 bits must leave as 1, 1, 0; since bits() sends the lowest bit first,
        // reversed becomes 3.
        for (int i = 0; i < len; ++i)
            reversed |= (((c >> (len - 1 - i)) & 1u) ^ 1u) << i;
        bits(reversed, len);
    }
    // Pads the last byte with zero bits. Call it once, after the stop code: a call in mid-stream
    // would put padding where the reader expects data.
    void flush()
    {
        if (m_fill > 0)
            m_out.append(char(m_acc & 0xFF));
        m_acc = 0;
        m_fill = 0;
    }

private:
    QByteArray& m_out;
    std::uint64_t m_acc = 0;
    int m_fill = 0;
};

int lengthSymbol(int len)
{
    if (len == 2)
        return 1;
    if (len == 3)
        return 0;
    // From symbol 2 on the bases rise, so the first base not above len, seen from the top, is the
    // right one: length 20 stops at symbol 10 with 4 left for its 3 extra bits.
    int s = 15;
    while (len < kBase[std::size_t(s)])
        --s;
    return s;
}

struct Encoder {
    Mode mode;
    int dictBits;
    int window;
    QByteArray& out;
    BitWriter w{out};

    int literalCost(std::uint8_t c) const
    {
        return 1 + (mode == Mode::Ascii ? literalTable().length[c] : 8);
    }
    // Size in bits of the whole back-reference: flag, length code, extra bits, distance code and
    // low distance bits. It must follow what lengthCode() and match() write, or worthIt() would
    // choose on false sizes.
    int matchCost(int len, int dist) const
    {
        const int s = lengthSymbol(len);
        const int low = len == 2 ? 2 : dictBits;
        return 1 + lengthTable().length[std::size_t(s)] + kExtra[std::size_t(s)]
            + distanceTable().length[std::size_t((dist - 1) >> low)] + low;
    }
    void literal(std::uint8_t c)
    {
        w.bits(0, 1);
        if (mode == Mode::Ascii)
            w.symbol(literalTable(), c);
        else
            w.bits(c, 8);
    }
    void lengthCode(int len)
    {
        const int s = lengthSymbol(len);
        w.bits(1, 1);
        w.symbol(lengthTable(), s);
        w.bits(std::uint32_t(len - kBase[std::size_t(s)]), kExtra[std::size_t(s)]);
    }
    void match(int len, int dist)
    {
        lengthCode(len);
        const int low = len == 2 ? 2 : dictBits;
        // The distance is sent less one. With dictBits 6, distance 300 gives 299, sent as symbol 4
        // and low bits 43; a two-byte match sends only 2 low bits, so its greatest distance, 256,
        // is symbol 63 with 3.
        const int d = dist - 1;
        w.symbol(distanceTable(), d >> low);
        w.bits(std::uint32_t(d & ((1 << low) - 1)), low);
    }
};

constexpr int kHashBits = 14;
constexpr int kMaxChain = 48;


} // namespace

namespace {

// Input read in pieces; a piece of 0 bytes ends it, -1 is a read failure.
using Fuente = std::function<qint64(char*, qint64)>;
// Output written in pieces; false is a write failure.
using Sumidero = std::function<bool(const char*, qint64)>;

constexpr qint64 kTrozo = 1 << 16;

// A source over bytes in memory; `leido` counts what has been handed out.
Fuente deMemoria(QByteArrayView input, qint64& leido)
{
    // The lambda holds leido by reference and a view of the input, so both must outlive the
    // source. Once everything is handed out k is 0, which the readers take as the end.
    return [input, &leido](char* d, qint64 n) {
        const qint64 k = std::min<qint64>(n, input.size() - leido);
        if (k > 0)
            std::memcpy(d, input.data() + leido, std::size_t(k));
        leido += k;
        return k;
    };
}
constexpr int kAnillo = 8192;  // covers the dictionary and one longest match

// Compresses everything the source gives into the sink, holding only the dictionary, the
// look-ahead and one piece of input at a time.
int implodeStream(const Fuente& fuente, const Sumidero& sumidero, Mode mode, int dictionary)
{
    const int dictBits = dictionaryBits(dictionary);
    if (dictBits == 0)
        return BadDictionary;
    if (mode != Mode::Binary && mode != Mode::Ascii)
        return BadMode;
    QByteArray out;
    out.append(char(int(mode)));
    out.append(char(dictBits));
    Encoder enc{mode, dictBits, dictionary, out};

    std::vector<std::uint8_t> buf;  // input from absolute position `base` on
    qint64 base = 0;
    bool fin = false;
    bool fallo = false;
    // Inserting the last byte of a longest match, pos + 517, hashes up to pos + 519, hence 520
    // bytes. Until the end is known total() is the largest qint64, so this look-ahead alone keeps
    // at() inside buf.
    constexpr qint64 kAdelanto = kMaxMatch + 2;  // look-ahead one lazy step needs
    auto rellenar = [&](qint64 pos) {
        while (!fin && base + qint64(buf.size()) - pos < kAdelanto) {
            const std::size_t antes = buf.size();
            buf.resize(antes + std::size_t(kTrozo));
            const qint64 n = fuente(reinterpret_cast<char*>(buf.data() + antes), kTrozo);
            buf.resize(antes + std::size_t(std::max<qint64>(n, 0)));
            if (n < 0)
                fallo = true;
            if (n <= 0)
                fin = true;
        }
        const qint64 conservar = pos - dictionary - 8;  // what a match may still reach
        // Trimming waits for more than 65536 spent bytes, so the cost of moving the rest down is
        // spread over many steps. base must move with the erase, as at() subtracts it.
        if (conservar - base > kTrozo) {
            buf.erase(buf.begin(), buf.begin() + std::ptrdiff_t(conservar - base));
            base = conservar;
        }
    };
    auto at = [&](qint64 p) { return buf[std::size_t(p - base)]; };
    auto total = [&] { return fin ? base + qint64(buf.size()) : std::numeric_limits<qint64>::max(); };

    std::vector<qint64> head(std::size_t(1) << kHashBits, -1);
    std::vector<qint64> prev(kAnillo, -1);
    std::vector<qint64> last2(65536, -1);  // latest position of each two-byte pair
    auto pair = [&](qint64 pos) { return (std::size_t(at(pos)) << 8) | at(pos + 1); };
    auto hash = [&](qint64 pos) {
        return ((std::uint32_t(at(pos)) << 10) ^ (std::uint32_t(at(pos + 1)) << 5) ^ at(pos + 2))
               & ((1u << kHashBits) - 1);
    };
    // Positions must be inserted once each and in rising order: a second insert would make a prev
    // entry point to itself, and find() relies on chains going back in the input.
    auto insert = [&](qint64 pos) {
        const qint64 n = total();
        if (pos + 2 < n) {
            const std::uint32_t h = hash(pos);
            prev[std::size_t(pos & (kAnillo - 1))] = head[h];
            head[h] = pos;
        }
        if (pos + 1 < n)
            last2[pair(pos)] = pos;
    };
    // Longest match at pos among the positions inserted so far; 0 when none.
    auto find = [&](qint64 pos, int& bestDist) {
        int best = 0;
        bestDist = 0;
        const int limit = int(std::min<qint64>(kMaxMatch, total() - pos));
        if (limit < kMinMatch)
            return 0;
        if (limit >= 3) {
            qint64 cand = head[hash(pos)];
            for (int chain = 0; cand >= 0 && chain < kMaxChain;
                 ++chain, cand = prev[std::size_t(cand & (kAnillo - 1))]) {
                // The distance is tested before the bytes are read, because an older candidate may
                // have been erased from buf and its prev slot reused.
                const qint64 dist = pos - cand;
                if (dist > dictionary)
                    break;
                // Only a candidate that also agrees at offset best can give a longer match, so
                // this one comparison skips the rest.
                if (at(cand + best) != at(pos + best))
                    continue;
                int len = 0;
                while (len < limit && at(cand + len) == at(pos + len))
                    ++len;
                if (len > best) {
                    best = len;
                    bestDist = int(dist);
                    if (len == limit)
                        break;
                }
            }
        }
        if (best < 3) {
            // Two-byte matches reach at most 256 bytes back.
            best = 0;
            bestDist = 0;
            const qint64 cand = last2[pair(pos)];
            if (cand >= 0 && pos - cand <= 256) {
                best = 2;
                bestDist = int(pos - cand);
            }
        }
        return best;
    };
    auto worthIt = [&](qint64 pos, int len, int dist) {
        int lits = 0;
        for (int i = 0; i < len; ++i)
            lits += enc.literalCost(at(pos + i));
        return enc.matchCost(len, dist) < lits;
    };
    auto vaciar = [&](bool siempre) {
        if ((siempre || out.size() >= kTrozo) && !out.isEmpty()) {
            if (!sumidero(out.constData(), out.size()))
                fallo = true;
            out.clear();
        }
    };

    qint64 pos = 0;
    int pendingLen = -1;  // a match already looked up for pos
    int pendingDist = 0;
    for (;;) {
        rellenar(pos);
        if (fallo)
            return ReadFailed;
        if (pos >= total())
            break;
        int dist = 0;
        int len = 0;
        if (pendingLen >= 0) {
            len = pendingLen;
            dist = pendingDist;
            pendingLen = -1;
        } else {
            len = find(pos, dist);
        }
        // The search comes before the insert, or pos would find itself at distance 0.
        insert(pos);
        if (len >= kMinMatch && worthIt(pos, len, dist)) {
            if (len < kMaxMatch && pos + 1 < total()) {
                // One step of lazy evaluation: a longer match at the next byte wins.
                int dist2 = 0;
                const int len2 = find(pos + 1, dist2);
                if (len2 > len && worthIt(pos + 1, len2, dist2)) {
                    // The shorter match is dropped for one literal; the longer one is kept for the
                    // next round so that it is not searched for again.
                    enc.literal(at(pos));
                    ++pos;
                    pendingLen = len2;
                    pendingDist = dist2;
                    vaciar(false);
                    continue;
                }
            }
            enc.match(len, dist);
            for (int i = 1; i < len; ++i)
                insert(pos + i);
            pos += len;
        } else {
            enc.literal(at(pos));
            ++pos;
        }
        vaciar(false);
        if (fallo)
            return WriteFailed;
    }
    // Length 519 goes out as symbol 15 with all 8 extra bits set and no distance.
    enc.lengthCode(kStopLength);
    enc.w.flush();
    vaciar(true);
    return fallo ? WriteFailed : Ok;
}

} // namespace

QByteArray implode(QByteArrayView input, Mode mode, int dictionary)
{
    qint64 leido = 0;
    QByteArray out;
    out.reserve(int(input.size() / 2 + 16));
    const int r = implodeStream(
        deMemoria(input, leido),
        [&](const char* d, qint64 n) {
            out.append(d, n);
            return true;
        },
        mode, dictionary);
    // Even empty input yields the header and the stop code, so an empty result can only mean a
    // refused mode or dictionary.
    return r == Ok ? out : QByteArray();
}

namespace {

// Bits of the input, least significant first, read from the source a piece at a time.
class BitReader {
public:
    explicit BitReader(const Fuente& fuente) : m_fuente(fuente) {}
    // Returns -1 when the input runs out (or cannot be read: see failed()).
    int bits(int n)
    {
        while (m_fill < n) {
            if (m_pos >= m_buf.size() && !refill())
                return -1;
            m_acc |= std::uint32_t(std::uint8_t(m_buf[m_pos++])) << m_fill;
            m_fill += 8;
        }
        const int v = int(m_acc & ((1u << n) - 1));
        m_acc >>= n;
        m_fill -= n;
        return v;
    }
    // Reads bit by bit, undoing the inversion, until the code falls within the codes of the
    // current length. With codes 0, 10 and 11, the bits 0, 1 give code 1 (not below 1), then code
    // 2 with first 2 and index 1: sorted[1]. A result of -1 means the end of the input or no such
    // code.
    int symbol(const CodeTable& t)
    {
        int code = 0, first = 0, index = 0;
        for (int len = 1; len <= kMaxBits; ++len) {
            const int b = bits(1);
            if (b < 0)
                return -1;
            code |= b ^ 1;
            const int count = t.count[std::size_t(len)];
            if (code < first + count)
                return t.sorted[std::size_t(index + code - first)];
            index += count;
            first = (first + count) << 1;
            code <<= 1;
        }
        return -1;
    }
    bool failed() const { return m_failed; }

private:
    bool refill()
    {
        if (m_end)
            return false;
        // A short read is fine, as the buffer shrinks to what came; only 0 or less ends the input,
        // and then for good, since m_end stops further calls to the source.
        m_buf.resize(std::size_t(kTrozo));
        const qint64 n = m_fuente(m_buf.data(), kTrozo);
        m_buf.resize(std::size_t(std::max<qint64>(n, 0)));
        m_pos = 0;
        if (n < 0)
            m_failed = true;
        if (n <= 0)
            m_end = true;
        return n > 0;
    }
    const Fuente& m_fuente;
    std::vector<char> m_buf;
    std::size_t m_pos = 0;
    bool m_end = false;
    bool m_failed = false;
    std::uint32_t m_acc = 0;
    int m_fill = 0;
};

constexpr int kVentana = 4096;  // the farthest a match reaches back

// Expands the stream the source gives into the sink, holding only the last window of output.
int explodeStream(const Fuente& fuente, const Sumidero& sumidero)
{
    BitReader r(fuente);
    QByteArray o;        // output not yet handed on, after the window kept for matches
    qsizetype hecho = 0;  // bytes of `o` already handed on
    qint64 total = 0;
    auto entregar = [&](bool siempre) {
        if ((siempre || o.size() - hecho >= kTrozo) && o.size() > hecho) {
            if (!sumidero(o.constData() + hecho, o.size() - hecho))
                return false;
            hecho = o.size();
        }
        // Trims once everything is handed on, keeping the last 4096 bytes. As a distance is at
        // most 4096, the copy below still finds its bytes in o.
        if (o.size() > 4 * kVentana && hecho == o.size()) {
            o.remove(0, o.size() - kVentana);
            hecho = o.size();
        }
        return true;
    };
    // The reader answers -1 both for input that ended and for input that could not be read;
    // failed() tells them apart.
    auto malos = [&] { return r.failed() ? ReadFailed : BadData; };
    const int lit = r.bits(8);
    const int dictBits = r.bits(8);
    if (lit < 0 || lit > 1 || dictBits < 4 || dictBits > 6)
        return malos();
    for (;;) {
        const int flag = r.bits(1);
        if (flag < 0)
            return malos();  // no stop code
        if (flag == 1) {
            const int s = r.symbol(lengthTable());
            if (s < 0)
                return malos();
            const int extra = kExtra[std::size_t(s)] ? r.bits(kExtra[std::size_t(s)]) : 0;
            if (extra < 0)
                return malos();
            const int len = kBase[std::size_t(s)] + extra;
            // Tested before any distance is read, since the stop code has none; input after it is
            // ignored.
            if (len == kStopLength)
                return entregar(true) ? Ok : WriteFailed;
            const int low = len == 2 ? 2 : dictBits;
            const int high = r.symbol(distanceTable());
            const int lowBits = r.bits(low);
            if (high < 0 || lowBits < 0)
                return malos();
            const int dist = (high << low) + lowBits + 1;
            // Compared with total, not with o.size(), because o may have been trimmed; a distance
            // beyond total would reach before the first byte.
            if (dist > total)
                return BadData;
            const qsizetype from = o.size() - dist;
            // Byte by byte, because source and target can overlap: distance 1 and length 5 repeats
            // the last byte five times.
            for (int i = 0; i < len; ++i)
                o.append(o.at(from + i));
            total += len;
        } else {
            const int c = lit ? r.symbol(literalTable()) : r.bits(8);
            if (c < 0)
                return malos();
            o.append(char(c));
            ++total;
        }
        if (!entregar(false))
            return WriteFailed;
    }
}

} // namespace

// Pieces reach output as they are expanded, so after BadData it may hold the beginning of the
// data.
int explode(QByteArrayView input, QByteArray& output)
{
    output.clear();
    qint64 leido = 0;
    const int r = explodeStream(
        deMemoria(input, leido),
        [&](const char* d, qint64 n) {
            output.append(d, n);
            return true;
        });
    return r == Ok ? Ok : BadData;
}

int explode(QByteArrayView input, const std::function<bool(const char* data, qint64 size)>& sink)
{
    qint64 leido = 0;
    const int r = explodeStream(deMemoria(input, leido), sink);
    return r == Ok || r == WriteFailed ? r : BadData;
}

} // namespace dcl

#include "runtime/Error.h"
#include "runtime/FileCopy.h"
#include "runtime/WriteGuard.h"

#include <QFile>
#include <QSaveFile>
#include <map>
#include <memory>

namespace dcl::files {
namespace {

std::map<Handle, std::unique_ptr<QFile>>& handles()
{
    static std::map<Handle, std::unique_ptr<QFile>> table;
    return table;
}

Handle keep(std::unique_ptr<QFile> f)
{
    // Counting starts at 1, so a live handle is never 0 or -1, the values that mean failure.
    static Handle next = 0;
    handles()[++next] = std::move(f);
    return next;
}

QFile* find(Handle h)
{
    auto it = handles().find(h);
    return it == handles().end() ? nullptr : it->second.get();
}

} // namespace

Handle createFile(const QString& path)
{
    // The guard runs before the open, because Truncate empties an existing file at once.
    auto f = std::make_unique<QFile>(path);
    if (path.isEmpty() || !rt::ignoreErrors([&] { rt::guardWrite(path, rt::WriteKind::Replace); }) ||
        !f->open(QIODevice::WriteOnly | QIODevice::Truncate))
        return -1;
    return keep(std::move(f));
}

Handle openFile(const QString& path)
{
    auto f = std::make_unique<QFile>(path);
    if (path.isEmpty() || !f->open(QIODevice::ReadOnly))
        return -1;
    return keep(std::move(f));
}

int compress(Handle in, Handle out, int dictionary, Mode mode)
{
    QFile* src = find(in);
    QFile* dst = find(out);
    if (!src || !dst)
        return ReadFailed;
    // Answered here because the last line turns every result but Ok and ReadFailed into
    // WriteFailed.
    if (dictionaryBits(dictionary) == 0)
        return BadDictionary;
    if (mode != Mode::Binary && mode != Mode::Ascii)
        return BadMode;
    // Streamed: only the dictionary and a piece of input are held, whatever the file's size.
    const int r = implodeStream([src](char* d, qint64 n) { return src->read(d, n); },
                                [dst](const char* d, qint64 n) { return dst->write(d, n) == n; }, mode,
                                dictionary);
    if (r == ReadFailed)
        return ReadFailed;
    return r == Ok && dst->flush() ? Ok : WriteFailed;
}

void closeFile(Handle h)
{
    handles().erase(h);
}

int extractFile(const QString& source, const QString& destination, qint64 limit)
{
    QFile src(source);
    if (source.isEmpty() || !src.open(QIODevice::ReadOnly))
        return ReadFailed;
    QSaveFile dst(destination);
    if (destination.isEmpty() || !rt::openHeld(dst))
        return WriteFailed;
    // Written as it is expanded; the destination appears only when the whole stream was good.
    qint64 written = 0;
    bool tooLong = false;
    const int r = explodeStream([&src](char* d, qint64 n) { return src.read(d, n); },
                                [&](const char* d, qint64 n) {
                                    // Subtracting avoids an overflow in written + n. With limit
                                    // 100000 and 65536 written, 34464 remain, so a piece of 40000
                                    // is refused; tooLong separates this from a failed write, as
                                    // both stop the sink with false.
                                    if (limit >= 0 && n > limit - written) {
                                        tooLong = true;
                                        return false;
                                    }
                                    written += n;
                                    return dst.write(d, n) == n;
                                });
    if (r != Ok) {
        dst.cancelWriting();
        if (tooLong)
            return BadData;
        return r == ReadFailed ? ReadFailed : (r == WriteFailed ? WriteFailed : BadData);
    }
    // The bytes still buffered written first: a commit does not tell when they could not be.
    return dst.flush() && dst.commit() ? Ok : WriteFailed;
}

} // namespace dcl::files
