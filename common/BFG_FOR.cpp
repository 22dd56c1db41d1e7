#include "BFG_FOR.h"

#include "runtime/Error.h"
#include "runtime/Text.h"
#include "runtime/Variant.h"

namespace {

// The title of a procedure's box, made only when the box is shown.
auto title(const char* procedure)
{
    return [procedure] {
        return QStringLiteral(u"Funciones generales de conversión de formatos:") + QLatin1String(procedure);
    };
}

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Splits a trimmed, unsigned text at position p (0-based) of its decimal separator, or
// takes it all as integer digits when p < 0, and cleans both parts.
void splitAt(const QString& text, qsizetype p, QString& integerDigits, QString& decimalDigits)
{
    if (p >= 0) {
        integerDigits = u'0' + text.left(p);
        decimalDigits = text.mid(p + 1) + u'0';
    } else {
        integerDigits = text;
        decimalDigits = QStringLiteral("0");
    }
    integerDigits = strEliminarCerosIzquierda(strEliminarCaracteresNoNumericos(integerDigits));
    decimalDigits = strEliminarCerosDerecha(strEliminarCaracteresNoNumericos(decimalDigits));
}

} // namespace

QString strEliminarCaracteresNoNumericos(const QString& text)
{
    QString out;
    rt::trap(title("strEliminarCaracteresNoNumericos"), [&] {
        for (QChar c : text)
            if (isDigit(c))
                out += c;
        if (out.isEmpty())
            out = QStringLiteral("0");
    });
    return out;
}

QString strEliminarCerosIzquierda(const QString& text)
{
    QString out = text;
    rt::trap(title("strEliminarCerosIzquierda"), [&] {
        while (out.size() > 1 && out.front() == u'0')
            out.remove(0, 1);
    });
    return out;
}

QString strEliminarCerosDerecha(const QString& text)
{
    QString out = text;
    rt::trap(title("strEliminarCerosDerecha"), [&] {
        while (out.size() > 1 && out.back() == u'0')
            out.chop(1);
    });
    return out;
}

void voidTrocearNumero(const QString& text, QString& sign, QString& integerDigits,
                       QString& decimalDigits, const QString& separator)
{
    sign = QStringLiteral("+");
    integerDigits = QStringLiteral("0");
    decimalDigits = QStringLiteral("0");
    rt::trap(title("voidTrocearNumero"), [&] {
        QString t = rt::trim(text);
        if (t.isEmpty())
            return;
        if (t.front() == u'+' || t.front() == u'-') {
            sign = t.front();
            t = rt::trim(t.mid(1));
        }
        qsizetype p = -1;
        if (separator.size() == 1)
            p = t.lastIndexOf(separator.front());
        splitAt(t, p, integerDigits, decimalDigits);
    });
}

void booTrocearNumero(const QString& text, QString& sign, QString& integerDigits,
                      QString& decimalDigits)
{
    sign.clear();
    integerDigits.clear();
    decimalDigits.clear();
    rt::trap(title("booTrocearNumero"), [&] {
        const QString t = rt::trim(text);
        if (t.isEmpty())
            return;
        QChar separator = u',';
        if (!t.contains(u',') && t.count(u'.') == 1)
            separator = u'.';
        if (t.front() == u'+' || t.front() == u'-')
            sign = t.front();
        bool decimals = false;
        for (QChar c : t) {
            if (isDigit(c))
                (decimals ? decimalDigits : integerDigits) += c;
            else if (c == separator)
                decimals = true;
        }
    });
}

double lngPotencia(std::int32_t base, std::int16_t exponent)
{
    double out = 0;
    rt::trap(title("lngPotencia"), [&] {
        if (exponent < 0)
            out = 0;
        else if (exponent == 0)
            out = 1;
        else
            out = double(base) * lngPotencia(base, std::int16_t(exponent - 1));
    });
    return out;
}

QString strRedondearDecimales(const QString& decimalDigits, std::int16_t places)
{
    const int k = places;
    const int n = int(decimalDigits.size());
    std::int32_t i = 0;
    double result = 0;
    const auto t = title("strRedondearDecimales");
    // Each step traps on its own: kept digits that cannot be read leave i at 0, and the
    // dropped digits still decide the rounding.
    rt::trap(t, [&] {
        if (n == k)
            i = rt::clng(decimalDigits);
        else if (n < k)
            i = rt::clng(decimalDigits + QString(k - n, u'0'));
        else if (k > 0)
            i = rt::clng(decimalDigits.left(k));
    });
    if (n > k) {
        rt::trap(t, [&] {
            const QString rest = decimalDigits.mid(qMax(k, 0));
            const int m = int(rest.size());
            if (rt::cdbl(rest) >= 5.0 * lngPotencia(10, std::int16_t(m - 1)))
                i += 1;
        });
    }
    rt::trap(t, [&] {
        const double divisor = lngPotencia(10, places);
        if (divisor == 0)
            rt::throwError(rt::errDivisionByZero);
        result = double(i) / divisor;
    });
    return rt::Variant(result).toText();
}

rt::Amount curCrearCurrency(const QString& sign, const QString& integerDigits,
                            const QString& decimalDigits, const QString& code)
{
    const std::int16_t places = code == u"E" ? 2 : 0;
    rt::Amount value;
    const auto t = title("curCrearCurrency");
    rt::trap(t, [&] {
        if (!integerDigits.isEmpty())
            value = rt::ccur(rt::trim(integerDigits));
    });
    rt::trap(t, [&] {
        const double fraction = rt::cdbl(strRedondearDecimales(decimalDigits, places));
        value += rt::Amount::fromDouble(fraction);
    });
    rt::trap(t, [&] {
        if (sign == u"-")
            value = -value;
    });
    return value;
}

QString strFormalizarValorBaseDatos(const QString& text)
{
    QString out = QStringLiteral("0");
    rt::trap(title("strFormalizarValorBaseDatos"), [&] {
        QString t = rt::trim(text);
        if (t.isEmpty())
            return;
        QString sign;
        if (t.front() == u'-' || t.front() == u'+') {
            if (t.front() == u'-')
                sign = QStringLiteral("-");
            t = rt::trim(t.mid(1));
            if (t.isEmpty())
                return;
        }
        qsizetype p = t.size() - 1;
        while (p >= 0 && isDigit(t[p]))
            --p;
        QString integerDigits, decimalDigits;
        splitAt(t, p, integerDigits, decimalDigits);
        if (decimalDigits != u"0")
            out = sign + integerDigits + u'.' + decimalDigits;
        else if (integerDigits != u"0")
            out = sign + integerDigits;
    });
    return out;
}

namespace {
// The amount of a plain number text, as the steps of curBAS_VAL below read it, in raw units:
// blanks around, a sign (blanks after it), digits with at most one other character among them
// (the decimal separator, as the last non-digit always is). False for any other text, and for
// one with more integer digits or decimals than those steps keep exact, which they then read.
bool importeLlano(const QString& text, bool cents, std::int64_t& raw)
{
    QStringView t = rt::trimView(text);
    bool negative = false;
    if (!t.isEmpty() && (t.front() == u'-' || t.front() == u'+')) {
        negative = t.front() == u'-';
        t = rt::trimView(t.sliced(1));
    }
    qsizetype separator = -1;
    for (qsizetype i = 0; i < t.size(); ++i)
        if (!isDigit(t[i])) {
            if (separator >= 0)
                return false;
            separator = i;
        }
    QStringView integer = separator < 0 ? t : t.first(separator);
    QStringView decimals = separator < 0 ? QStringView() : t.sliced(separator + 1);
    while (!decimals.isEmpty() && decimals.back() == u'0')
        decimals.chop(1);
    std::int64_t units = 0;
    if (decimals.size() > 15 || (!integer.isEmpty() && !rt::plainDigits(integer, 13, units)))
        return false;
    // The fraction rounded half up to cents, or to whole units: the first digit dropped decides.
    const qsizetype kept = cents ? 2 : 0;
    std::int64_t fraction = 0;
    for (qsizetype i = 0; i < kept; ++i)
        fraction = fraction * 10 + (i < decimals.size() ? decimals[i].unicode() - u'0' : 0);
    if (decimals.size() > kept && decimals[kept] >= u'5')
        ++fraction;
    raw = units * rt::Amount::Scale + fraction * (cents ? rt::Amount::Scale / 100 : rt::Amount::Scale);
    if (negative)
        raw = -raw;
    return true;
}
} // namespace

rt::Amount curBAS_VAL(const QString& text, const QString& code)
{
    std::int64_t raw = 0;
    if (importeLlano(text, code == u"E", raw))
        return rt::Amount::fromRaw(raw);
    rt::Amount out;
    rt::trap(title("curBAS_VAL"), [&] {
        QString sign, integerDigits, decimalDigits;
        voidTrocearNumero(strFormalizarValorBaseDatos(text), sign, integerDigits, decimalDigits,
                          QStringLiteral("."));
        out = curCrearCurrency(sign, integerDigits, decimalDigits, code);
    });
    return out;
}

QString insertarseparadordecimales(const QString& text, const QString& separator, std::int16_t count)
{
    QString out;
    rt::trap(title("insertarseparadordecimales"), [&] {
        const QString t = rt::trim(text);
        if (count <= 0)
            out = t;
        else if (t.size() < count)
            out = u'0' + separator + QString(count - t.size(), u'0') + t;
        else
            out = t.left(t.size() - count) + separator + t.right(count);
    });
    return out;
}

namespace {
// The value of a text of digits alone (blanks around it aside), at most thirteen of them after
// its leading zeros, as raw units of an amount with `scale` units per unit read; false for any
// other text.
bool digitosSolos(const QString& text, std::int64_t scale, std::int64_t& raw)
{
    std::int64_t n = 0;
    if (!rt::plainDigits(rt::trimView(text), 13, n))
        return false;
    raw = n * scale;
    return true;
}
} // namespace

double curFic_VAL(const QString& text, const QString& code)
{
    // A field of digits alone (the usual one) is read at once: with code "E" its last two
    // digits are the cents, otherwise it is whole units; the same amount as below.
    std::int64_t raw = 0;
    if (digitosSolos(text, code == u"E" ? rt::Amount::Scale / 100 : rt::Amount::Scale, raw))
        return rt::Amount::fromRaw(raw).toDouble();
    double out = 0;
    rt::trap(title("curFic_VAL"), [&] {
        const QString t = code == u"E" ? insertarseparadordecimales(text, QStringLiteral("."), 2)
                                       : rt::trim(text);
        out = curBAS_VAL(t, code).toDouble();
    });
    return out;
}

QString strCurrencyVAL_BAS(rt::Amount amount, const QString& code)
{
    QString out;
    rt::trap(title("strCurrencyVAL_BAS"), [&] {
        const QString t = rt::trim(curBAS_VAL(rt::trim(amount.toString()), code).toString());
        out = strFormalizarValorBaseDatos(t);
    });
    return out;
}

QString StrValorPantalla(const QString& sign, const QString& integerDigits, const QString& decimalDigits,
                         std::int16_t decimals, bool thousands)
{
    QString out;
    rt::trap(title("StrValorPantalla"), [&] {
        const QString s = sign == u"-" ? sign : QString();
        QString entero = rt::trim(integerDigits);
        if (entero.isEmpty())
            entero = QStringLiteral("0");
        entero = strEliminarCerosIzquierda(entero);
        const bool enteroCero = rt::val(entero) == 0;
        const QString conMiles = thousands ? strIncorporarSeparadoresDeMiles(entero, QStringLiteral(".")) : entero;
        if (decimals > 0) {
            QString dec = rt::trim(decimalDigits);
            if (dec.isEmpty())
                dec = QStringLiteral("0");
            dec = strEliminarCerosDerecha(dec);
            if (enteroCero && rt::val(dec) == 0)
                return;
            if (dec.size() > decimals)
                dec = dec.left(decimals);
            else
                dec += QString(decimals - dec.size(), u'0');
            out = s + conMiles + u',' + dec;
        } else if (!enteroCero) {
            out = s + conMiles;
        }
    });
    return out;
}

QString strIncorporarSeparadoresDeMiles(const QString& text, const QString& separator)
{
    QString out;
    rt::trap(title("strIncorporarSeparadoresDeMiles"), [&] {
        const QString t = rt::trim(text);
        int contados = 0;
        for (qsizetype i = t.size() - 1; i >= 0; --i) {
            if (contados > 0 && contados % 3 == 0)
                out.prepend(separator);
            out.prepend(t[i]);
            ++contados;
        }
    });
    return out;
}

QString strCurrencyBAS_PAN(const QString& value, const QString& code)
{
    // The amount read and rounded by its code, then written as StrValorPantalla writes the
    // parts of its database text: sign, integer digits with thousands marks, "," and the
    // decimals; "" for zero. Written straight from the amount, as a list loads thousands.
    QString out;
    rt::trap(title("strCurrencyBAS_PAN"), [&] {
        const rt::Amount amount = curBAS_VAL(value, code);
        const std::int64_t raw = amount.raw() < 0 ? -amount.raw() : amount.raw();
        const std::int64_t units = raw / rt::Amount::Scale;
        const std::int64_t fraction = raw % rt::Amount::Scale;
        const bool noDecimals = code == u"P";
        if (units == 0 && (noDecimals || fraction == 0))
            return;
        if (amount.isNegative())
            out += u'-';
        out += strIncorporarSeparadoresDeMiles(QString::number(units), QStringLiteral("."));
        if (!noDecimals) {
            // Cut, not rounded, to two decimals.
            const int cents = int(fraction / 100);
            out += u',';
            out += QChar(u'0' + cents / 10);
            out += QChar(u'0' + cents % 10);
        }
    });
    return out;
}

QString strCurrencyVAL_PAN(rt::Amount importe, const QString& codigo)
{
    QString out;
    rt::trap(title("strCurrencyVAL_PAN"), [&] {
        const std::int64_t raw = importe.raw();
        if (raw == 0)
            return;
        const bool sinDecimales = codigo == QLatin1String("P");
        const std::uint64_t magnitud = raw < 0 ? std::uint64_t(-(raw + 1)) + 1 : std::uint64_t(raw);
        const std::uint64_t paso = sinDecimales ? 10000 : 100;  // of the amount's 1/10000 units
        const std::uint64_t redondeado = (magnitud + paso / 2) / paso;
        const std::uint64_t entero = sinDecimales ? redondeado : redondeado / 100;
        QString grupos = strIncorporarSeparadoresDeMiles(QString::number(entero), QStringLiteral("."));
        if (!sinDecimales)
            grupos += QLatin1Char(',') + QString::number(redondeado % 100).rightJustified(2, QLatin1Char('0'));
        out = (raw < 0 ? QStringLiteral("-") : QString()) + grupos;
    });
    return out;
}
