/*
 * Slices texts, reads, rounds and formats numbers, and converts between Unicode and two code pages
 * by fixed rules that ignore the process locale. The strict conversions from text trim it, check
 * it with isNumeric and then compute through Amount::parse or val, apart from a shortcut for short
 * runs of digits; failures leave through throwError. Both formatNumber overloads reduce their
 * value to rounded digit strings, which applyPattern lays out. The code-page functions share
 * constant tables and a reverse lookup that is built on first use and only read afterwards.
 */
#include "Text.h"

#include <array>
#include <cstdint>
#include <cstring>
#include "Error.h"

#include <QHash>
#include <charconv>
#include <cmath>
#include <limits>

namespace rt {

QStringView trimView(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == u' ') ++b;
    while (e > b && s[e - 1] == u' ') --e;
    // A text of blanks alone leaves b equal to e, giving an empty view. The view points into the
    // caller's text and must not outlive it.
    return s.sliced(b, e - b);
}

QString trim(const QString& s)
{
    const QStringView t = trimView(s);
    // The view's offset into s is the start for mid: for "  ab " both offset and size are 2.
    return t.size() == s.size() ? s : s.mid(t.data() - s.constData(), t.size());
}

// value is written only on success. Up to 18 significant digits fit in 64 bits; a larger limit
// could overflow n.
bool plainDigits(QStringView s, int significant, std::int64_t& value)
{
    if (s.isEmpty())
        return false;
    std::int64_t n = 0;
    int cifras = 0;
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        if (u < u'0' || u > u'9')
            return false;
        // Zeros count only after a nonzero digit: "007" uses one significant digit, "700" three,
        // and "000" none, yielding 0.
        if ((cifras > 0 || u != u'0') && ++cifras > significant)
            return false;
        n = n * 10 + std::int64_t(u - u'0');
    }
    value = n;
    return true;
}

QString ltrim(const QString& s)
{
    qsizetype b = 0;
    while (b < s.size() && s[b] == u' ') ++b;
    return s.mid(b);
}

QString rtrim(const QString& s)
{
    qsizetype e = s.size();
    while (e > 0 && s[e - 1] == u' ') --e;
    return s.left(e);
}

QString mid(const QString& s, int start, int length)
{
    if (start < 1)
        throwError(errInvalidCall);
    if (start > s.size())
        return {};
    // Qt cuts a length that runs past the end, so mid("abc", 2, 9) gives "bc".
    return length < 0 ? s.mid(start - 1) : s.mid(start - 1, length);
}

QString left(const QString& s, int n)
{
    // A negative count must be caught here, because QString::left would return the whole text for
    // it.
    return n <= 0 ? QString() : s.left(n);
}

QString right(const QString& s, int n)
{
    return n <= 0 ? QString() : s.right(n);
}

int instr(const QString& s, const QString& what, int start)
{
    // This also keeps a negative offset from indexOf, which would count it from the end of the
    // text.
    if (start < 1)
        throwError(errInvalidCall);
    // A start one past the end is still searched, since an empty `what` can match there; anything
    // beyond is simply absent.
    if (start > s.size() + 1)
        return 0;
    const auto p = s.indexOf(what, start - 1, Qt::CaseSensitive);
    return p < 0 ? 0 : int(p) + 1;
}

// The cursor i passes over sign, mantissa and exponent, copying accepted characters into num so
// that from_chars sees a compact number.
double val(const QString& s)
{
    // Gather the characters that form the number, skipping blanks.
    QByteArray num;
    bool seenDigit = false, seenPoint = false;
    int i = 0;
    const int n = int(s.size());
    auto blank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n'; };
    while (i < n && blank(s[i])) ++i;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) {
        num += char(s[i].unicode());
        ++i;
    }
    // A second point ends the number, so "1.2.3" reads as 1.2. The loop leaves i at the stopping
    // character for the exponent test.
    for (; i < n; ++i) {
        const QChar c = s[i];
        if (blank(c)) continue;
        if (c >= u'0' && c <= u'9') { num += char(c.unicode()); seenDigit = true; continue; }
        if (c == u'.' && !seenPoint) { num += '.'; seenPoint = true; continue; }
        break;
    }
    // Exponent: E or D, optional sign, at least one digit.
    if (i < n && seenDigit && (s[i] == u'e' || s[i] == u'E' || s[i] == u'd' || s[i] == u'D')) {
        int j = i + 1;
        // The exponent is collected apart and joined only if it has a digit, so "12e+" still reads
        // as 12. D is stored as e, which from_chars understands: "1.5D2" gives 150.
        QByteArray ex = "e";
        while (j < n && blank(s[j])) ++j;
        if (j < n && (s[j] == u'+' || s[j] == u'-')) { ex += char(s[j].unicode()); ++j; }
        bool expDigit = false;
        for (; j < n; ++j) {
            if (blank(s[j])) continue;
            if (s[j] >= u'0' && s[j] <= u'9') { ex += char(s[j].unicode()); expDigit = true; continue; }
            break;
        }
        if (expDigit) num += ex;
    }
    if (!seenDigit)
        return 0.0;
    double out = 0.0;
    const char* b = num.constData();
    // from_chars accepts a leading minus but not a plus.
    if (*b == '+') ++b;
    std::from_chars(b, num.constData() + num.size(), out);
    return out;
}

// floor goes downwards, so d is never negative: -2.5 gives f = -3 and d = 0.5, and as -3 is odd
// the result is -2. NaN and infinity fail both comparisons and come back non-finite, which clng
// and cint check for.
double roundHalfEven(double v)
{
    const double f = std::floor(v);
    const double d = v - f;
    if (d > 0.5) return f + 1;
    if (d < 0.5) return f;
    return std::fmod(f, 2.0) == 0.0 ? f : f + 1;
}

std::int32_t clng(double v)
{
    const double r = roundHalfEven(v);
    // The range is tested after rounding, so 2147483647.4 fits while 2147483647.5 becomes
    // 2147483648 and overflows. It must precede the cast, which is undefined for values out of
    // range.
    if (!std::isfinite(r) || r > std::numeric_limits<std::int32_t>::max() || r < std::numeric_limits<std::int32_t>::min())
        throwError(errOverflow);
    return static_cast<std::int32_t>(r);
}

std::int16_t cint(double v)
{
    const double r = roundHalfEven(v);
    if (!std::isfinite(r) || r > 32767 || r < -32768)
        throwError(errOverflow);
    return static_cast<std::int16_t>(r);
}

// Stricter than val: the scan must end exactly at the end of the trimmed text, with no blanks
// inside and no D exponent. "5." and ".5" pass; "1 2", "1D3" and "." do not.
bool isNumeric(const QString& s)
{
    const QString t = trim(s);
    if (t.isEmpty()) return false;
    int i = 0;
    const int n = int(t.size());
    if (t[i] == u'+' || t[i] == u'-') ++i;
    bool digit = false, point = false;
    for (; i < n; ++i) {
        if (t[i] >= u'0' && t[i] <= u'9') { digit = true; continue; }
        if (t[i] == u'.' && !point) { point = true; continue; }
        break;
    }
    if (i < n && digit && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        if (i < n && (t[i] == u'+' || t[i] == u'-')) ++i;
        bool ed = false;
        while (i < n && t[i] >= u'0' && t[i] <= u'9') { ++i; ed = true; }
        if (!ed) return false;
    }
    return digit && i == n;
}

double cdbl(const QString& s)
{
    // The check must come first because val reads any text: "12abc" would give 12 without an
    // error.
    if (!isNumeric(s))
        throwError(errTypeMismatch);
    return val(trim(s));
}

// Short digit runs are taken directly, decimals of up to four places through Amount, and the rest
// through val. The first route needs no range check, since nine digits reach at most 999999999.
std::int32_t clng(const QString& s)
{
    const QString t = trim(s);
    // Up to nine plain digits (a year, a count in a fixed-width field) are their value, as the
    // general way below gives it, without a parse.
    if (std::int64_t v = 0; t.size() <= 9 && plainDigits(t, 9, v))
        return std::int32_t(v);
    if (!isNumeric(t))
        throwError(errTypeMismatch);
    // Exact for plain decimals of up to four places, so "2.5" is a true half. Longer ones go
    // through the real: the amount would round them first, and "3.49999" would become a half.
    const auto point = t.indexOf(u'.');
    const bool fourPlaces = point < 0 || t.size() - point - 1 <= 4;
    if (auto a = fourPlaces ? Amount::parse(t) : std::nullopt) {
        const std::int64_t raw = a->raw();
        // Division truncates towards zero: -3.5 gives q = -3 and a remainder of exactly half of
        // Scale, and as q is odd it moves to -4, whereas 2.5 keeps q = 2. The direction comes from
        // raw because for -0.7 q is 0 and has lost the sign.
        std::int64_t q = raw / Amount::Scale;
        const std::int64_t r = raw % Amount::Scale;
        const std::int64_t ar = r < 0 ? -r : r;
        if (ar * 2 > Amount::Scale || (ar * 2 == Amount::Scale && (q % 2 != 0)))
            q += raw < 0 ? -1 : 1;
        if (q > std::numeric_limits<std::int32_t>::max() || q < std::numeric_limits<std::int32_t>::min())
            throwError(errOverflow);
        return static_cast<std::int32_t>(q);
    }
    return clng(val(t));
}

std::int16_t cint(const QString& s)
{
    // Rounding happens once, in clng; only the narrower range is left to test.
    const std::int32_t v = clng(s);
    if (v > 32767 || v < -32768)
        throwError(errOverflow);
    return static_cast<std::int16_t>(v);
}

Amount ccur(const QString& s)
{
    const QString t = trim(s);
    if (!isNumeric(t))
        throwError(errTypeMismatch);
    if (auto a = Amount::parse(t))
        return *a;
    return Amount::fromDouble(val(t));
}

namespace {

// Formats the absolute value given as integer digits and decimal digits (already rounded).
QString applyPattern(bool negative, QString intDigits, QString decDigits, const QString& pattern)
{
    const auto point = pattern.indexOf(u'.');
    const QString ip = point < 0 ? pattern : pattern.left(point);
    const QString dp = point < 0 ? QString() : pattern.mid(point + 1);
    // A '#' has no effect in this function; it only raises the number of decimals that decimalsOf
    // counts.
    const bool grouping = ip.contains(u',');
    int minInt = 0;
    for (QChar c : ip) if (c == u'0') ++minInt;
    int minDec = 0;
    for (QChar c : dp) if (c == u'0') ++minDec;
    // integer part
    while (intDigits.size() > 1 && intDigits.startsWith(u'0')) intDigits.remove(0, 1);
    // A lone zero is dropped when the pattern requires no integer digit. The padding that follows
    // restores zeros up to minInt, so 7 under "000" becomes "007".
    if (intDigits == u"0" && minInt == 0) intDigits.clear();
    while (intDigits.size() < minInt) intDigits.prepend(u'0');
    if (grouping && intDigits.size() > 3) {
        QString g;
        const int n = int(intDigits.size());
        for (int i = 0; i < n; ++i) {
            // A comma goes where the digits still to come are a multiple of three: for 1234567 at
            // i = 1 and i = 4, giving 1,234,567.
            if (i > 0 && (n - i) % 3 == 0) g += u',';
            g += intDigits[i];
        }
        intDigits = g;
    }
    // decimal part: keep required zeros, drop optional trailing zeros
    while (decDigits.size() > minDec && decDigits.endsWith(u'0')) decDigits.chop(1);
    QString out = intDigits;
    if (point >= 0)
        out += u'.' + decDigits;  // the point stays even without decimals: "5."
    // A value rounded to zero loses its minus: -0.004 under "0.00" is "0.00".
    const bool allZero = [&] {
        for (QChar c : out) if (c >= u'1' && c <= u'9') return false;
        return true;
    }();
    if (negative && !allZero) out.prepend(u'-');
    return out;
}

// Both '0' and '#' claim a place, so "0.0##" rounds to three decimals; applyPattern then drops
// trailing zeros beyond the required one.
int decimalsOf(const QString& pattern)
{
    const auto point = pattern.indexOf(u'.');
    if (point < 0) return 0;
    int n = 0;
    for (QChar c : pattern.mid(point + 1)) if (c == u'0' || c == u'#') ++n;
    return n;
}

} // namespace

QString formatNumber(Amount v, const QString& pattern)
{
    const int dec = decimalsOf(pattern);
    // Up to four decimals come from the amount itself, without a detour through a double. The sign
    // travels apart because applyPattern takes absolute digits.
    if (dec <= 4) {
        const QString fixed = v.abs().toFixed(dec);
        const auto p = fixed.indexOf(u'.');
        return applyPattern(v.isNegative(), p < 0 ? fixed : fixed.left(p), p < 0 ? QString() : fixed.mid(p + 1), pattern);
    }
    return formatNumber(v.toDouble(), pattern);
}

QString formatNumber(double v, const QString& pattern)
{
    const int dec = decimalsOf(pattern);
    if (!std::isfinite(v))
        throwError(errOverflow);
    // Fifteen significant digits, as the runtime shows a real, then rounded half away
    // from zero at the pattern's decimals on the decimal digits themselves.
    const QString e = QString::number(std::fabs(v), 'e', 14);  // d.dddddddddddddde±XX
    // For 1234.5 the text is "1.23450000000000e+03", so exp10 is 3 and pointPos becomes 4.
    const auto ep = e.indexOf(u'e');
    QString digits = e.left(ep);
    digits.remove(u'.');
    const int exp10 = e.mid(ep + 1).toInt();
    // value = 0.digits * 10^(exp10+1)
    int pointPos = exp10 + 1;  // digits before the decimal point
    // Small values get leading zeros so that the point can sit at 0: 0.05 has pointPos = -1, so
    // one zero is put in front.
    if (pointPos <= 0) {
        digits.prepend(QString(-pointPos, u'0'));
        pointPos = 0;
    }
    // The rounding reads digits[pointPos + dec], so one digit beyond the kept ones must exist.
    while (digits.size() < pointPos + dec + 1)
        digits.append(u'0');
    QString keep = digits.left(pointPos + dec);
    // Deciding on the 15 decimal digits makes 1.005 under "0.00" give 1.01, although its binary
    // value lies slightly below the half.
    const bool up = digits[pointPos + dec] >= u'5';
    if (up) {
        // The carry runs left through nines. If it passes the first digit, a 1 goes in front and
        // the point moves: 9.99 with one decimal turns "99" into "00", then "100" with pointPos 2,
        // so 10.0. An empty keep takes the same path: 0.7 without decimals becomes 1.
        int i = int(keep.size()) - 1;
        for (; i >= 0; --i) {
            if (keep[i] == u'9') { keep[i] = u'0'; continue; }
            keep[i] = QChar(keep[i].unicode() + 1);
            break;
        }
        if (i < 0) { keep.prepend(u'1'); ++pointPos; }
    }
    const QString intDigits = pointPos > 0 ? keep.left(pointPos) : QStringLiteral("0");
    const QString decDigits = keep.mid(pointPos);
    return applyPattern(v < 0, intDigits, decDigits, pattern);
}

namespace {

// Indexed by byte minus 0x80, for bytes 0x80 to 0x9F. The other bytes need no entry because they
// equal their character code.
const char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Indexed by byte minus 0x80. A changed entry affects both directions, since Reverse is built from
// this table too.
const char16_t kCp850High[128] = {
0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,
0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,
0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,
0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,
0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,
0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0
};

// Character-to-byte maps derived from the decoding tables, so the two directions cannot drift
// apart.
struct Reverse {
    QHash<char16_t, unsigned char> ansi, oem;
    Reverse()
    {
        for (int i = 0; i < 256; ++i) {
            const char16_t a = (i >= 0x80 && i < 0xA0) ? kCp1252High[i - 0x80] : char16_t(i);
            ansi.insert(a, static_cast<unsigned char>(i));
            const char16_t o = i < 0x80 ? char16_t(i) : kCp850High[i - 0x80];
            oem.insert(o, static_cast<unsigned char>(i));
        }
    }
};

const Reverse& reverse()
{
    // C++ guarantees that a function-local static is initialized once, even when several threads
    // arrive together.
    static const Reverse r;
    return r;
}

} // namespace

int ansiByte(QChar c)
{
    const char16_t u = c.unicode();
    // These ranges map to themselves and skip the hash. U+0080 to U+009F must go through it, as
    // most of those bytes stand for other characters.
    if (u < 0x80 || (u >= 0xA0 && u < 0x100)) return u;
    auto it = reverse().ansi.constFind(u);
    return it == reverse().ansi.constEnd() ? -1 : *it;
}

// Tells beforehand whether toAnsi would have to substitute a '?'. An empty text fits; a surrogate
// pair does not, as neither half has a byte.
bool fitsAnsi(const QString& s)
{
    for (const QChar c : s)
        if (ansiByte(c) < 0)
            return false;
    return true;
}

int oemByte(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80) return u;
    auto it = reverse().oem.constFind(u);
    return it == reverse().oem.constEnd() ? -1 : *it;
}

namespace {

// Converts n code units from `o` to `d` eight bytes of them at a time: a block with none of
// the bits of `mascara` set (ASCII alone) is copied unit for unit, the others go through `uno`.
template <class De, class A, class Uno>
void porBloques(const De* o, A* d, qsizetype n, std::uint64_t mascara, Uno&& uno)
{
    // A block is four UTF-16 units or eight bytes. uno receives an index and must write d at that
    // index itself.
    constexpr qsizetype kPorBloque = qsizetype(sizeof(std::uint64_t) / sizeof(De));
    qsizetype i = 0;
    for (; i + kPorBloque <= n; i += kPorBloque) {
        std::uint64_t bloque;
        // memcpy avoids requiring 64-bit alignment of o + i.
        std::memcpy(&bloque, o + i, sizeof bloque);
        if (bloque & mascara) {
            for (qsizetype k = i; k < i + kPorBloque; ++k)
                uno(k);
            continue;
        }
        for (qsizetype k = i; k < i + kPorBloque; ++k)
            d[k] = A(o[k]);
    }
    for (; i < n; ++i)
        uno(i);
}

} // namespace

QByteArray toAnsi(const QString& s)
{
    // The buffer can start uninitialized because the other overload writes each of its bytes, one
    // per UTF-16 unit.
    QByteArray out(s.size(), Qt::Uninitialized);
    toAnsi(s, out.data());
    return out;
}

// No terminating zero is written.
void toAnsi(const QString& s, char* d)
{
    const qsizetype n = s.size();
    const char16_t* u = reinterpret_cast<const char16_t*>(s.utf16());
    const auto uno = [&](qsizetype i) {
        const char16_t c = u[i];
        if (c < 0x80 || (c >= 0xA0 && c < 0x100)) {
            d[i] = char(c);
            return;
        }
        const int b = ansiByte(QChar(c));
        d[i] = char(b < 0 ? '?' : b);
    };
    // The mask covers bits 7 to 15 of each unit, so a unit of 0x80 or more sends its block through
    // uno.
    porBloques(u, d, n, 0xFF80FF80FF80FF80ull, uno);
}

QString fromAnsi(const QByteArray& b)
{
    static const auto tabla = [] {
        std::array<char16_t, 256> t{};
        for (int c = 0; c < 256; ++c)
            t[std::size_t(c)] = (c >= 0x80 && c < 0xA0) ? kCp1252High[c - 0x80] : char16_t(c);
        return t;
    }();
    const qsizetype n = b.size();
    QString out(n, Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    const unsigned char* o = reinterpret_cast<const unsigned char*>(b.constData());
    // A set top bit marks a byte outside ASCII; only blocks with one, and the tail, need the
    // table.
    porBloques(o, d, n, 0x8080808080808080ull, [&](qsizetype k) { d[k] = tabla[o[k]]; });
    return out;
}

QByteArray toOem(const QString& s)
{
    QByteArray out;
    out.resize(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const int b = oemByte(s[i]);
        out[i] = char(b < 0 ? '?' : b);
    }
    return out;
}

QString fromOem(const QByteArray& b)
{
    QString out(b.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < b.size(); ++i) {
        // Without the unsigned cast, bytes from 0x80 up would be negative where char is signed and
        // would pass for ASCII.
        const unsigned char c = static_cast<unsigned char>(b[i]);
        out[i] = QChar(c < 0x80 ? char16_t(c) : kCp850High[c - 0x80]);
    }
    return out;
}

} // namespace rt
