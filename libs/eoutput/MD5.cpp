/*
 * Computes MD5 digests of strings and files as 32 upper-case hexadecimal digits. A digest needs
 * MD5Init(), then the MD5Update() calls, MD5Final() and GetValues(), in that order; m_state,
 * m_buffer and m_count carry the running state between them, so one object handles one digest at a
 * time. For a file, the key block goes in first, then the content without its trailing mark, and
 * the mark itself is read last for the caller to compare. File failures are reported through
 * m_error, not as exceptions.
 */
#include "MD5.h"

#include "runtime/Error.h"
#include "runtime/Text.h"

#include <QFile>
#include <cstring>

namespace {

// One constant for each step of transform(), taken in order; a change to any of them changes the
// digests, and files already marked would no longer match.
constexpr std::uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
// Row is the round (i / 16), column the step within a group of four (i % 4).
constexpr int kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// n must be 1 to 31, since with 0 the right shift would be by 32, which is undefined.
inline std::uint32_t rotl(std::uint32_t v, int n) { return (v << n) | (v >> (32 - n)); }

} // namespace

QString clsMD5::strError() const
{
    return m_error == 0 ? QString() : rt::errorDescription(m_error);
}

void clsMD5::MD5Init()
{
    m_state[0] = 0x67452301;
    m_state[1] = 0xefcdab89;
    m_state[2] = 0x98badcfe;
    m_state[3] = 0x10325476;
    m_count = 0;
}

void clsMD5::transform(const std::uint8_t* block)
{
    std::uint32_t x[16];
    // Words are assembled low byte first whatever the machine's own byte order: bytes 01 02 03 04
    // give 0x04030201.
    for (int i = 0; i < 16; ++i)
        x[i] = std::uint32_t(block[4 * i]) | std::uint32_t(block[4 * i + 1]) << 8
            | std::uint32_t(block[4 * i + 2]) << 16 | std::uint32_t(block[4 * i + 3]) << 24;
    std::uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
    for (int i = 0; i < 64; ++i) {
        std::uint32_t f;
        int g;
        // Each round has its own mixing function and order of reading the words; step 17, for
        // example, takes word (5 * 17 + 1) % 16 = 6.
        switch (i / 16) {
        case 0: f = (b & c) | (~b & d); g = i; break;
        case 1: f = (d & b) | (~d & c); g = (5 * i + 1) % 16; break;
        case 2: f = b ^ c ^ d; g = (3 * i + 5) % 16; break;
        default: f = c ^ (b | ~d); g = (7 * i) % 16; break;
        }
        const std::uint32_t t = d;
        d = c;
        c = b;
        b = b + rotl(a + f + kSine[i] + x[g], kShift[i / 16][i % 4]);
        a = t;
    }
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
}

void clsMD5::MD5Update(std::int32_t InputLen, const std::uint8_t* InputBuffer)
{
    if (InputLen <= 0)
        return;
    // Summed in 64 bits so that the test itself cannot overflow, and made before any state
    // changes.
    if (std::int64_t(m_count) + InputLen > kMaxBytes)
        rt::throwError(rt::errOverflow);
    int used = m_count % 64;
    m_count += InputLen;
    std::int32_t i = 0;
    // A partly filled buffer is completed first. With 70 bytes counted, 6 are waiting; an input of
    // 100 gives 58 to fill the block, and the last 42 wait in the buffer for the next call.
    if (used > 0) {
        const int take = std::min<std::int32_t>(64 - used, InputLen);
        std::memcpy(m_buffer + used, InputBuffer, std::size_t(take));
        i = take;
        used += take;
        if (used < 64)
            return;
        transform(m_buffer);
    }
    for (; i + 64 <= InputLen; i += 64)
        transform(InputBuffer + i);
    if (i < InputLen)
        std::memcpy(m_buffer, InputBuffer + i, std::size_t(InputLen - i));
}

void clsMD5::MD5Final()
{
    const std::uint64_t bits = std::uint64_t(m_count) * 8;
    std::uint8_t pad[72] = {0x80};
    const int used = m_count % 64;
    // Fills up to byte 56 of a block, leaving 8 for the bit length. With 3 bytes used, 53 + 8
    // complete the block; with 60 used the length no longer fits, so 60 + 60 + 8 = 128 runs into a
    // second block.
    const int padLen = used < 56 ? 56 - used : 120 - used;
    for (int i = 0; i < 8; ++i)
        pad[padLen + i] = std::uint8_t(bits >> (8 * i));
    // The padding is not input: bypass the length limit and the count.
    const std::int32_t count = m_count;
    m_count = count % 64;
    const std::int32_t total = padLen + 8;
    int fill = m_count;
    for (int i = 0; i < total; ++i) {
        m_buffer[fill++] = pad[i];
        if (fill == 64) {
            transform(m_buffer);
            fill = 0;
        }
    }
    m_count = count;
}

QString clsMD5::GetValues() const
{
    static const char* hex = "0123456789ABCDEF";
    QString s;
    s.reserve(32);
    for (std::uint32_t r : m_state)
        for (int i = 0; i < 4; ++i) {
            // Low byte first, as the words were read: 0x67452301 prints as 01234567.
            const std::uint8_t b = std::uint8_t(r >> (8 * i));
            s += QChar(hex[b >> 4]);
            s += QChar(hex[b & 15]);
        }
    return s;
}

std::uint32_t clsMD5::LongLeftRotate(std::uint32_t& value, std::int32_t& bits)
{
    // The reduced count is also written back to the caller: 35 becomes 3. A result of zero or less
    // leaves the value unrotated.
    bits = bits % 32;
    if (bits > 0)
        value = rotl(value, bits);
    return value;
}

// Gives exactly kKeyBlock bytes: shorter keys are filled with blanks, longer ones cut. A character
// without an ANSI byte contributes the low byte of its code.
QByteArray clsMD5::keyBlock(const QString& key)
{
    QByteArray block(kKeyBlock, ' ');
    for (int i = 0; i < kKeyBlock && i < key.size(); ++i) {
        const int ansi = rt::ansiByte(key.at(i));
        block[i] = char(ansi >= 0 ? ansi : (key.at(i).unicode() & 0xFF));
    }
    return block;
}

QString clsMD5::DigestStrToHexStr(const QString& SourceString)
{
    MD5Init();
    MD5Update(rt::toAnsi(SourceString));
    MD5Final();
    return GetValues();
}

QString clsMD5::DigestFileToHexStr(const QString& FileName, std::int32_t p_lngLongitudMarca,
                                   const std::optional<QString>& p_strClave)
{
    m_error = 0;
    m_mark.clear();
    try {
        // The mark loses its first byte and last two further down, so lengths 1 and 2 would give
        // mid() a negative count; 0 means no mark.
        if (p_lngLongitudMarca < 0 || p_lngLongitudMarca > kMaxMark || p_lngLongitudMarca == 1
            || p_lngLongitudMarca == 2)
            rt::throwError(rt::errInvalidCall);
        QFile file(FileName);
        if (FileName.isEmpty() || !file.exists())
            rt::throwError(rt::errFileNotFound);
        if (!file.open(QIODevice::ReadOnly))
            rt::throwError(rt::errPermissionDenied);
        // A file of 1035 bytes with a mark of 35 has 1000 digested; one of 34 bytes gives -1 and
        // is refused.
        const qint64 length = file.size() - p_lngLongitudMarca;
        if (length < 0)
            rt::throwError(rt::errPastEndOfFile);
        MD5Init();
        if (p_strClave)
            MD5Update(keyBlock(*p_strClave));
        // m_count already includes the key block here, so an oversized file is refused before any
        // of it is read.
        if (length + m_count > kMaxBytes)
            rt::throwError(rt::errOverflow);
        qint64 left = length;
        QByteArray chunk;
        while (left > 0) {
            chunk = file.read(std::min<qint64>(left, 65536));
            if (chunk.isEmpty())
                rt::throwError(rt::errIO);
            MD5Update(chunk);
            left -= chunk.size();
        }
        MD5Final();
        if (p_lngLongitudMarca > 0) {
            const QByteArray tail = file.read(p_lngLongitudMarca);
            if (tail.size() != p_lngLongitudMarca)
                rt::throwError(rt::errIO);
            // Drops the leading letter and the closing CR LF: 35 bytes leave 32 digits.
            m_mark = rt::fromAnsi(tail.mid(1, tail.size() - 3));
        }
    } catch (const rt::RuntimeError& e) {
        m_error = std::int16_t(e.number());
    } catch (...) {
        m_error = std::int16_t(rt::currentError().number);
        // A failure without a number must not pass for success, which is 0.
        if (m_error == 0)
            m_error = rt::errIO;
    }
    // After a failure this is just whatever the state holds, so the error has to be checked before
    // the digest is used.
    return GetValues();
}
