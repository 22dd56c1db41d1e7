#include "Amount.h"
#include "Error.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>

namespace rt {

namespace {
using i128 = __int128;

std::int64_t checked(i128 v)
{
    if (v > std::numeric_limits<std::int64_t>::max() || v < std::numeric_limits<std::int64_t>::min())
        throwError(errOverflow);
    return static_cast<std::int64_t>(v);
}

// q = n / d rounded half to even.
i128 divHalfEven(i128 n, i128 d)
{
    if (d < 0) { n = -n; d = -d; }
    i128 q = n / d;
    i128 r = n % d;
    if (r < 0) { r = -r; }
    const i128 twice = r * 2;
    if (twice > d || (twice == d && (q % 2 != 0)))
        q += (n < 0) ? -1 : 1;
    return q;
}
} // namespace

Amount Amount::fromInt(std::int64_t units)
{
    return fromRaw(checked(i128(units) * Scale));
}

Amount Amount::fromDouble(double value)
{
    if (!std::isfinite(value))
        throwError(errOverflow);
    if (std::fabs(value) * double(Scale) >= 9.2233720368547758e18)
        throwError(errOverflow);
    // From 2^39 on, two doubles lie more than half a ten-thousandth apart: the double then
    // stands for the decimal it is the nearest double to, which may lie on the other side of
    // a ten-thousandth than the double's own value. Its shortest decimal names that decimal;
    // when it has four decimals at most, it is the amount.
    if (std::fabs(value) >= 549755813888.0) {
        const QString decimal = QString::number(value, 'f', QLocale::FloatingPointShortest);
        const qsizetype point = decimal.indexOf(u'.');
        if (point < 0 || decimal.size() - point - 1 <= 4)
            if (const auto a = parse(decimal))
                return *a;
    }
    // The double's own value times the scale, exactly, to the nearest whole, halves to even.
    int exponent = 0;
    const double fraction = std::frexp(value, &exponent);
    const auto mantissa = static_cast<std::int64_t>(std::ldexp(fraction, 53));
    exponent -= 53;
    const i128 scaled = i128(mantissa) * Scale;
    // Below the overflow bound the value is under 2^50: the exponent is negative here.
    if (exponent < -120)
        return Amount();
    return fromRaw(checked(divHalfEven(scaled, i128(1) << -exponent)));
}

double Amount::toDouble() const
{
    // Below 2^53 the raw value is exact in a double and one division rounds once; above, the
    // whole units are (they stay below 2^50) and the ten-thousandths are added to them.
    constexpr std::int64_t kExacto = std::int64_t(1) << 53;
    if (m_raw > -kExacto && m_raw < kExacto)
        return double(m_raw) / double(Scale);
    return double(m_raw / Scale) + double(m_raw % Scale) / double(Scale);
}

std::optional<Amount> Amount::parse(const QString& text)
{
    int i = 0;
    const int n = int(text.size());
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    i128 whole = 0;
    int digits = 0;
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        whole = whole * 10 + (text[i].unicode() - u'0');
        if (whole > i128(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        ++i;
        ++digits;
    }
    i128 frac = 0;
    int fracDigits = 0;
    i128 extra = 0;       // digits beyond the fourth, as a number
    i128 extraScale = 1;
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
            const int d = text[i].unicode() - u'0';
            if (fracDigits < 4) {
                frac = frac * 10 + d;
                ++fracDigits;
            } else if (extraScale < i128(1000000000000000000LL)) {
                extra = extra * 10 + d;
                extraScale *= 10;
            }
            ++i;
            ++digits;
        }
    }
    while (i < n && text[i] == u' ')
        ++i;
    if (i != n || digits == 0)
        return std::nullopt;
    for (int k = fracDigits; k < 4; ++k)
        frac *= 10;
    i128 raw = whole * Scale + frac;
    if (extraScale > 1) {
        const i128 twice = extra * 2;
        if (twice > extraScale || (twice == extraScale && (raw % 2 != 0)))
            raw += 1;
    }
    if (negative)
        raw = -raw;
    if (raw > std::numeric_limits<std::int64_t>::max() || raw < std::numeric_limits<std::int64_t>::min())
        return std::nullopt;
    return fromRaw(static_cast<std::int64_t>(raw));
}

Amount Amount::abs() const
{
    return m_raw < 0 ? -*this : *this;
}

QString Amount::toString() const
{
    const bool neg = m_raw < 0;
    const unsigned long long u = neg ? 0ULL - static_cast<unsigned long long>(m_raw)
                                     : static_cast<unsigned long long>(m_raw);
    QString s = QString::number(u / Scale);
    unsigned long long f = u % Scale;
    if (f != 0) {
        QString fs = QString::number(f).rightJustified(4, u'0');
        while (fs.endsWith(u'0'))
            fs.chop(1);
        s += u'.' + fs;
    }
    return neg ? u'-' + s : s;
}

Amount Amount::rounded(int decimals) const
{
    decimals = std::clamp(decimals, 0, 4);
    std::int64_t unit = 1;
    for (int k = decimals; k < 4; ++k)
        unit *= 10;
    if (unit == 1)
        return *this;
    i128 q = i128(m_raw) / unit;
    const i128 r = i128(m_raw) % unit;
    if ((r < 0 ? -r : r) * 2 >= unit)
        q += (m_raw < 0) ? -1 : 1;
    return fromRaw(checked(q * unit));
}

QString Amount::toFixed(int decimals) const
{
    decimals = std::clamp(decimals, 0, 4);
    const Amount r = rounded(decimals);
    const bool neg = r.m_raw < 0;
    const unsigned long long u = neg ? 0ULL - static_cast<unsigned long long>(r.m_raw)
                                     : static_cast<unsigned long long>(r.m_raw);
    QString s = QString::number(u / Scale);
    if (decimals > 0)
        s += u'.' + QString::number(u % Scale).rightJustified(4, u'0').left(decimals);
    return neg ? u'-' + s : s;
}

Amount Amount::operator-() const { return fromRaw(checked(-i128(m_raw))); }
Amount Amount::operator+(Amount o) const { return fromRaw(checked(i128(m_raw) + o.m_raw)); }
Amount Amount::operator-(Amount o) const { return fromRaw(checked(i128(m_raw) - o.m_raw)); }
Amount Amount::operator*(Amount o) const { return fromRaw(checked(divHalfEven(i128(m_raw) * o.m_raw, Scale))); }
Amount Amount::operator*(std::int64_t n) const { return fromRaw(checked(i128(m_raw) * n)); }
Amount Amount::operator/(Amount o) const
{
    if (o.m_raw == 0)
        throwError(errDivisionByZero);
    return fromRaw(checked(divHalfEven(i128(m_raw) * Scale, o.m_raw)));
}

} // namespace rt
