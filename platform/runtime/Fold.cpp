/*
 * Compares two texts one code point at a time by a numeric weight and stops at the first pair
 * whose weights differ; a text that runs out first orders first. The UTF-8 and UTF-16 versions
 * differ in how they decode, then share weight(), which reads a table for the low code points and
 * computes the others. Both must keep giving the same order, so a change to the weights belongs in
 * weight() or its table.
 */
#include "Fold.h"

#include <array>

namespace rt {

namespace {

// Weight of one code point: letters without case and accents; ñ/Ñ a letter of its own.
struct FoldTable {
    std::array<std::uint32_t, 0x250> w{};
    FoldTable()
    {
        for (char32_t c = 0; c < w.size(); ++c) {
            QChar ch{char16_t(c)};
            if (c == 0xF1 || c == 0xD1) {  // ñ Ñ
                // Weights are doubled code points, which leaves the odd values free: N is 0x9C, Ñ
                // takes 0x9D and O is 0x9E.
                w[c] = (u'N' << 1) | 1;
                continue;
            }
            // An accented letter is replaced by the first character of its canonical
            // decomposition: é becomes e, then E, and weighs 0x8A.
            if (ch.decompositionTag() == QChar::Canonical) {
                const QString d = ch.decomposition();
                if (!d.isEmpty())
                    ch = d[0];
            }
            w[c] = std::uint32_t(ch.toUpper().unicode()) << 1;
        }
    }
};
const FoldTable& foldTable()
{
    static const FoldTable table;
    return table;
}

inline std::uint32_t weight(char32_t c)
{
    if (c < 0x250)
        return foldTable().w[c];
    // Past the table only case is folded; accents count here.
    if (c <= 0xFFFF)
        return std::uint32_t(QChar(char16_t(c)).toUpper().unicode()) << 1;
    return std::uint32_t(c) << 1;
}

// Next code point of UTF-8 text; advances p.
inline char32_t decode(const unsigned char*& p, const unsigned char* end)
{
    const unsigned char b = *p++;
    if (b < 0x80)
        return b;
    // The lead byte tells how many bytes follow: for ñ (C3 B1) extra is 1, c starts as 3 and ends
    // as 0xF1. A sequence cut short stops at `end`.
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    char32_t c = b & (0x3F >> extra);
    while (extra-- > 0 && p < end && (*p & 0xC0) == 0x80)
        c = (c << 6) | (*p++ & 0x3F);
    return c;
}

// Next code point of UTF-16 text; advances i.
inline char32_t decode(const QChar* s, qsizetype n, qsizetype& i)
{
    const QChar c = s[i++];
    if (c.isHighSurrogate() && i < n && s[i].isLowSurrogate())
        return QChar::surrogateToUcs4(c, s[i++]);
    return c.unicode();
}

} // namespace

std::uint32_t foldWeight(char32_t c) { return weight(c); }

int foldCompareUtf8(const unsigned char* a, int na, const unsigned char* b, int nb)
{
    const unsigned char* ea = a + na;
    const unsigned char* eb = b + nb;
    const auto& w = foldTable().w;
    while (a < ea && b < eb) {
        // Two ASCII characters (most of what the texts hold): the same byte weighs the same.
        if (*a < 0x80 && *b < 0x80) {
            // Different bytes can still weigh the same, as "a" and "A" do.
            if (*a != *b && w[*a] != w[*b])
                return w[*a] < w[*b] ? -1 : 1;
            ++a;
            ++b;
            continue;
        }
        const std::uint32_t wa = weight(decode(a, ea));
        const std::uint32_t wb = weight(decode(b, eb));
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    if (a < ea)
        return 1;
    if (b < eb)
        return -1;
    return 0;
}

int foldCompare(const QString& a, const QString& b)
{
    const QChar* pa = a.constData();
    const QChar* pb = b.constData();
    const qsizetype na = a.size(), nb = b.size();
    qsizetype i = 0, j = 0;
    while (i < na && j < nb) {
        const std::uint32_t wa = weight(decode(pa, na, i));
        const std::uint32_t wb = weight(decode(pb, nb, j));
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    if (i < na)
        return 1;
    if (j < nb)
        return -1;
    return 0;
}

} // namespace rt
