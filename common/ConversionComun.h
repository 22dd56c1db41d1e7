#pragma once
// The small pieces the conversion modules share (FuncConversionYColecciones.cpp and
// FuncConversionPantalla.cpp).
#include "runtime/Amount.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

#include <QString>
#include <algorithm>
#include <cstdint>

namespace conversion {

inline bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

inline void setOk(bool* ok, bool value)
{
    if (ok)
        *ok = value;
}

// The box for a value whose type a conversion does not handle; it has no title of its own.
inline void showUntreatableType(const QString& type)
{
    rt::showBox(QStringLiteral("Variable de tipo no tratable '") + type + u'\'', rt::BoxKind::Information,
                QString());
}

inline std::int16_t clampDecimals(std::int32_t decimals)
{
    return std::int16_t(std::clamp<std::int32_t>(decimals, 0, 4));
}

// The amount with at least one integer digit and four decimals, "," at the decimal position
// whatever mark the formatter used.
inline QString fourDecimals(rt::Amount amount)
{
    QString s = rt::formatNumber(amount, QStringLiteral("#0.0000"));
    s[s.size() - 5] = u',';
    return s;
}

// A whole-number part of a date or time: 0 when empty or out of range.
inline std::int32_t part(const QString& digits)
{
    bool ok = false;
    const std::int32_t v = digits.toInt(&ok);
    return ok ? v : 0;
}

// The whole number of the leading-number reading.
inline std::int32_t leadingWholeNumber(const QString& text)
{
    return rt::clng(rt::val(text));
}

} // namespace conversion
