#pragma once
// The amount type: a 64-bit fixed-point number with four decimals, exact in text and arithmetic.
#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

namespace rt {

class Amount {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Amount() = default;
    static constexpr Amount fromRaw(std::int64_t raw) { Amount a; a.m_raw = raw; return a; }
    static Amount fromInt(std::int64_t units);  // raises 6 on overflow
    // Nearest amount, halves to even (as the runtime converts a real); raises 6 out of range.
    // A double too large to tell ten-thousandths apart gives the amount of the decimal it
    // stands for (its shortest decimal) when that has four decimals at most.
    static Amount fromDouble(double value);
    // Exact text: optional blanks, sign, digits, "." and decimals (more than four decimals
    // round half to even), optional blanks. Nothing else. Empty optional when not a number
    // or out of range.
    static std::optional<Amount> parse(const QString& text);

    constexpr std::int64_t raw() const { return m_raw; }
    double toDouble() const;  // the nearest double
    bool isZero() const { return m_raw == 0; }
    bool isNegative() const { return m_raw < 0; }
    Amount abs() const;

    // "-1234.5": "." decimal point, no trailing zeros, no point for whole amounts.
    QString toString() const;
    // Exactly `decimals` (0..4) decimals, rounded half away from zero; "." decimal point.
    QString toFixed(int decimals) const;
    // Rounded half away from zero to 0..4 decimals.
    Amount rounded(int decimals) const;
    // Whole part towards zero, in units.
    std::int64_t truncatedUnits() const { return m_raw / Scale; }

    Amount operator-() const;
    Amount operator+(Amount o) const;
    Amount operator-(Amount o) const;
    Amount operator*(Amount o) const;   // exact product rounded half to even to four decimals
    Amount operator/(Amount o) const;   // raises 11 on zero
    Amount operator*(std::int64_t n) const;
    Amount& operator+=(Amount o) { return *this = *this + o; }
    Amount& operator-=(Amount o) { return *this = *this - o; }
    auto operator<=>(const Amount&) const = default;
    bool operator==(const Amount&) const = default;

private:
    std::int64_t m_raw = 0;
};

} // namespace rt
