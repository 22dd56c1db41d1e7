#include "Variant.h"
#include "Error.h"
#include "Text.h"

namespace rt {

VarType Variant::type() const
{
    // The order must follow the alternatives of m_v, not the numeric codes: bool sits at index 9
    // but has code 11.
    static constexpr VarType codes[] = {vbEmpty, vbNull, vbInteger, vbLong, vbDouble,
                                        vbCurrency, vbDate, vbString, vbObject, vbBoolean};
    return codes[m_v.index()];
}

void Variant::throwTypeMismatch()
{
    throwError(errTypeMismatch);
}

std::int16_t Variant::asInteger() const
{
    if (auto p = std::get_if<std::int16_t>(&m_v)) return *p;
    throwTypeMismatch();
}
std::int32_t Variant::asLong() const
{
    if (auto p = std::get_if<std::int32_t>(&m_v)) return *p;
    // A 16-bit value widens without loss. asInteger does not do the reverse, even for a small
    // 32-bit value.
    if (auto p = std::get_if<std::int16_t>(&m_v)) return *p;
    throwTypeMismatch();
}
double Variant::asDouble() const
{
    if (auto p = std::get_if<double>(&m_v)) return *p;
    throwTypeMismatch();
}
Amount Variant::asAmount() const
{
    if (auto p = std::get_if<Amount>(&m_v)) return *p;
    throwTypeMismatch();
}
QDateTime Variant::asDate() const
{
    if (auto p = std::get_if<QDateTime>(&m_v)) return *p;
    throwTypeMismatch();
}
// The reference points into this Variant, so it is valid only while the Variant lives and keeps
// that text.
const QString& Variant::asString() const
{
    if (auto p = std::get_if<QString>(&m_v)) return *p;
    throwTypeMismatch();
}
bool Variant::asBoolean() const
{
    if (auto p = std::get_if<bool>(&m_v)) return *p;
    throwTypeMismatch();
}
ObjectRef Variant::asObject() const
{
    if (auto p = std::get_if<ObjectRef>(&m_v)) return *p;
    throwTypeMismatch();
}

double Variant::toDouble() const
{
    switch (type()) {
    case vbEmpty: return 0;
    case vbInteger: return std::get<std::int16_t>(m_v);
    case vbLong: return std::get<std::int32_t>(m_v);
    case vbDouble: return std::get<double>(m_v);
    case vbCurrency: return std::get<Amount>(m_v).toDouble();
    case vbBoolean: return std::get<bool>(m_v) ? -1 : 0;
    // An empty text is not a number and raises a mismatch, unlike an empty Variant, which counts
    // as 0.
    case vbString: return cdbl(std::get<QString>(m_v));
    case vbDate: return std::get<QDateTime>(m_v).toMSecsSinceEpoch() / 86400000.0 + 25569.0;
    default: break;
    }
    throwTypeMismatch();
}

QString Variant::toText() const
{
    switch (type()) {
    case vbEmpty:
    case vbNull: return {};
    case vbInteger: return QString::number(std::get<std::int16_t>(m_v));
    case vbLong: return QString::number(std::get<std::int32_t>(m_v));
    // Fifteen significant digits hide binary noise: the sum of 0.1 and 0.2 gives "0.3".
    case vbDouble: return QString::number(std::get<double>(m_v), 'g', 15);
    case vbCurrency: return std::get<Amount>(m_v).toString();
    case vbDate: {
        const QDateTime& d = std::get<QDateTime>(m_v);
        QString s = d.date().toString(QStringLiteral("dd/MM/yyyy"));
        if (d.time().isValid() && d.time() != QTime(0, 0))
            s += d.time().toString(QStringLiteral(" HH:mm:ss"));
        return s;
    }
    case vbString: return std::get<QString>(m_v);
    case vbBoolean: return std::get<bool>(m_v) ? QStringLiteral("Verdadero") : QStringLiteral("Falso");
    case vbObject: break;
    }
    throwTypeMismatch();
}

} // namespace rt
