// Conversions between a value in memory and its text on the screen.
#include "FuncConversionYColecciones.h"

#include "ConversionComun.h"

#include "runtime/Error.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

#include <QRegularExpression>
#include <algorithm>
#include <limits>

using namespace conversion;

namespace {

// The plain forms the data files carry, read without the general parse: blanks at the ends
// (spaces), an optional sign, digits, and for amounts an optional decimal mark followed by
// digits. Anything else (or a number too long to be sure of) is left to the general parse.

// A whole number of at most nine digits besides its leading zeros.
bool enteroSimple(QStringView t, std::int32_t& valor)
{
    // Works on a view, so the common case copies no text. On false `valor` is untouched and the
    // caller can go on to the general parse.
    t = rt::trimView(t);
    bool negativo = false;
    if (!t.isEmpty() && (t.front() == u'-' || t.front() == u'+')) {
        negativo = t.front() == u'-';
        t = t.sliced(1);
    }
    std::int64_t v = 0;
    // Nine digits reach at most 999999999, which fits 32 bits with either sign, so the narrowing
    // below loses nothing.
    if (!rt::plainDigits(t, 9, v))
        return false;
    valor = std::int32_t(negativo ? -v : v);
    return true;
}

// An amount with at most fourteen integer digits besides its leading zeros and at most four
// decimals, in ten-thousandths.
bool importeSimple(QStringView t, QChar separador, std::int64_t& raw)
{
    t = rt::trimView(t);
    std::size_t i = 0;
    const std::size_t fin = std::size_t(t.size());
    bool negativo = false;
    if (i < fin && (t[qsizetype(i)] == u'-' || t[qsizetype(i)] == u'+'))
        negativo = t[qsizetype(i++)] == u'-';
    std::int64_t entero = 0;
    for (; i < fin && isDigit(t[qsizetype(i)]); ++i) {
        // Tested before the next digit is added: a value below 10^13 can take one more digit and
        // stay below 10^14. Multiplied by the scale of 10000 that stays below 10^18, inside 64
        // bits.
        if (entero >= 10000000000000)
            return false;
        entero = entero * 10 + (t[qsizetype(i)].unicode() - u'0');
    }
    std::int64_t fraccion = 0;
    int decimales = 0;
    if (i < fin) {
        // A thousands mark ends up here too, so "1.234,5" is refused and goes to the general
        // parse.
        if (t[qsizetype(i)] != separador)
            return false;
        for (++i; i < fin; ++i) {
            const QChar c = t[qsizetype(i)];
            // A fifth decimal is refused rather than cut.
            if (!isDigit(c) || ++decimales > 4)
                return false;
            fraccion = fraccion * 10 + (c.unicode() - u'0');
        }
    }
    // Brings the decimals to ten-thousandths: in "12,5" the 5 becomes 5000 and raw is 120000 +
    // 5000 = 125000. An empty text or a lone sign has no digits and gives 0 with success.
    for (int k = decimales; k < 4; ++k)
        fraccion *= 10;
    raw = entero * rt::Amount::Scale + fraccion;
    if (negativo)
        raw = -raw;
    return true;
}

} // namespace

// ---- Screen to memory -------------------------------------------------------------------

rt::Variant varPAN_MEM(QString& text, const QString& memoryType, std::int32_t length,
                       std::int32_t decimals, const QString& genericKind, bool pointComma,
                       bool sign, bool* ok)
{
    rt::Variant out;
    bool converted = true;
    const bool ran = rt::trap(QStringLiteral("PAN->MEM"), [&] {
        // `text` is the caller's own variable: it comes back trimmed and, for an amount with
        // pointComma, with its dot changed to a comma.
        text = rt::trim(text);
        const QString type = rt::ucase(rt::trim(memoryType));
        if (type == u"CUR") {
            if (pointComma)
                text = strCambiarPuntoPorComa(text);
            rt::Amount value = curPAN_MEM_Currency(text, decimals, &converted);
            if (!converted)
                return;
            // Without `sign` a negative amount becomes 0, not its absolute value; whole numbers
            // below follow the same rule.
            if (!sign && value.isNegative())
                value = rt::Amount();
            out = value;
        } else if (type == u"LNG") {
            std::int32_t value = lngPAN_MEM(text, &converted);
            if (!converted)
                return;
            if (!sign && value < 0)
                value = 0;
            out = value;
        } else if (type == u"STR") {
            out = strPAN_MEM_String(text, length, genericKind);
        } else if (type == u"BOO") {
            out = strPAN_MEM_Boolean(text) == u"True";
        } else {
            // An unknown type shows a box, yet counts as converted: the trimmed text is returned
            // and ok is true.
            showUntreatableType(memoryType);
            out = text;
        }
    });
    // Two kinds of failure meet here: an error trapped around the whole conversion, and one that
    // an inner conversion already handled and reported through `converted`. Both give an empty
    // Variant.
    if (!ran || !converted) {
        setOk(ok, false);
        return rt::Variant();
    }
    setOk(ok, true);
    return out;
}

rt::Amount curPAN_MEM_Currency(const QString& text, std::int32_t decimals, bool* ok)
{
    rt::Amount out;
    bool converted = true;
    const bool ran = rt::trap(QStringLiteral("PAN->MEM (currency)"), [&] {
        const QString separador = strSeparadorDecimal();
        std::int64_t raw = 0;
        // The quick reading needs a separator of one character; an empty text is already settled
        // by it as 0.
        if (separador.size() == 1 && importeSimple(text, separador.front(), raw)) {
            out = curRedondear(rt::Amount::fromRaw(raw), clampDecimals(decimals), &converted);
            return;
        }
        const QString t = rt::trim(text);
        if (t.isEmpty())
            return;
        QString sign, integerDigits, decimalDigits;
        // The general parse drops whatever is neither digit nor separator. With "," as separator,
        // "1.234,567" gives "1234" and "567", which form 1234.567 and round to 1234.57 for two
        // decimals.
        SepararNumeroEnPartes(t, separador, sign, integerDigits, decimalDigits, 4);
        const rt::Amount formed = curFormarCurrency(sign, integerDigits, decimalDigits, &converted);
        if (!converted)
            return;
        out = curRedondear(formed, clampDecimals(decimals), &converted);
    });
    // A failed step may leave a value in `out`, so zero is returned explicitly.
    if (!ran || !converted) {
        setOk(ok, false);
        return rt::Amount();
    }
    setOk(ok, true);
    return out;
}

std::int32_t lngPAN_MEM(const QString& text, bool* ok)
{
    std::int32_t out = 0;
    const bool ran = rt::trap(QStringLiteral("PAN->MEM (long)"), [&] {
        if (enteroSimple(text, out))
            return;
        QString t = rt::trim(text);
        // A minus sign behind the digits (the SQL manager's form of a grouped number) is
        // read as one in front; "." is a thousands mark only in a number grouped by three.
        if (t.endsWith(u'-') && !t.startsWith(u'-') && !t.startsWith(u'+'))
            t = u'-' + t.chopped(1);
        static const QRegularExpression grouped(QStringLiteral("^[+-]?[0-9]{1,3}(\\.[0-9]{3})+(,.*)?$"));
        // "1.234-" arrives here as "-1.234" and leaves as "-1234". "1.25" has no group of three
        // after its dot and keeps it.
        if (grouped.match(t).hasMatch())
            t.remove(u'.');
        out = leadingWholeNumber(t);
    });
    if (!ran)
        out = 0;
    // ok reports just that no error was trapped; it does not say that the text was a number.
    setOk(ok, ran);
    return out;
}

QString strPAN_MEM_String(const QString& text, std::int32_t length, const QString& genericKind)
{
    QString out;
    rt::trap(QStringLiteral("PAN->MEM (string)"), [&] {
        out = rt::trim(text);
        // With no length given, the text is just trimmed, and even FECHA and HORA are not
        // normalized.
        if (length <= 0)
            return;
        const QString kind = rt::ucase(rt::trim(genericKind));
        // Dates and times are rewritten in their fixed form and not cut to `length`; one that
        // cannot be read becomes empty.
        if (kind == u"FECHA")
            out = strNormalizarFecha(out);
        else if (kind == u"HORA")
            out = strNormalizarHora(out);
        else if (out.size() > length)
            out = rt::trim(out.left(length));
    });
    return out;
}

QString strPAN_MEM_Boolean(const QString& text)
{
    QString out;
    rt::trap(QStringLiteral("PAN->MEM (boolean)"), [&] {
        // "S" in either case is true; any other text, the empty one included, is false.
        out = rt::ucase(rt::trim(text)) == u"S" ? QStringLiteral("True") : QStringLiteral("False");
    });
    return out;
}

QString strCambiarPuntoPorComa(const QString& text)
{
    QString out = text;
    rt::trap(QString(), [&] {
        // One dot and no comma is read as a decimal point: "12.5" becomes "12,5". "1.234.567" and
        // "1.234,5" stay as they are.
        if (!text.contains(u',') && text.count(u'.') == 1)
            out.replace(u'.', u',');
    });
    return out;
}

// ---- Memory to screen -------------------------------------------------------------------

QString strMEM_PAN(const rt::Variant& value, std::int32_t length, std::int32_t decimals,
                   bool showZero, bool isCode, bool thousands, const QString& genericKind,
                   bool zerosLeft, bool zerosRight)
{
    QString out;
    rt::trap(QStringLiteral("MEM->PAN"), [&] {
        switch (value.type()) {
        case rt::vbLong:
            // The helpers take zerosRight before zerosLeft, the reverse of this method's own
            // parameters. All are bool, so a swapped pair would still compile.
            out = strLNG_PAN_Long(value.asLong(), length, showZero, thousands, isCode, zerosRight,
                                  zerosLeft);
            break;
        // `length` has no effect on amounts.
        case rt::vbCurrency:
            out = strMEM_PAN_Currency(value.asAmount(), thousands, clampDecimals(decimals), showZero);
            break;
        case rt::vbString:
            out = strMEM_PAN_String(value.asString(), length, genericKind, isCode, zerosRight, zerosLeft);
            break;
        case rt::vbBoolean:
            out = strMEM_PAN_Boolean(value.asBoolean());
            break;
        default:
            showUntreatableType(QString::number(int(value.type())));
            break;
        }
    });
    return out;
}

QString strMEM_PAN_Currency(rt::Amount amount, bool thousands, std::int16_t decimals, bool showZero)
{
    QString out;
    rt::trap(QStringLiteral("MEM->PAN (currency)"), [&] {
        const std::int16_t d = clampDecimals(decimals);
        // Tests the amount before rounding: 0.004 with two decimals is not zero here and shows as
        // "0,00" even without showZero.
        if (amount.isZero() && !showZero)
            return;
        const rt::Amount rounded = curRedondear(amount, d);
        QString sign, integerDigits, decimalDigits;
        // fourDecimals writes a comma whatever the screen separator is, so the split must ask for
        // a comma; the real separator is added at the end.
        SepararNumeroEnPartes(fourDecimals(rounded), QStringLiteral(","), sign, integerDigits,
                              decimalDigits, 4);
        if (thousands)
            integerDigits = strPonerSeparadoresMiles(integerDigits, SignoMiles::Delante);
        // The amount is already rounded, so the digits cut here are zeros. 1234.567 with two
        // decimals gives "1234" and "5700", then "57", and "1.234,57" with thousands marks and a
        // decimal comma.
        if (d > 0)
            decimalDigits.truncate(d);
        else
            decimalDigits.clear();
        out = sign + integerDigits;
        if (!decimalDigits.isEmpty())
            out += strSeparadorDecimal() + decimalDigits;
    });
    return out;
}

namespace {
// A whole number as text, the sign of a grouped negative number where `signo` says.
QString longText(std::int32_t value, std::int32_t length, bool showZero, bool thousands, bool isCode,
                 bool zerosRight, bool zerosLeft, SignoMiles signo)
{
    QString out;
    rt::trap(QStringLiteral("LNG->PAN (long)"), [&] {
        if (length < 0)
            length = 0;
        if (value == 0 && !showZero)
            return;
        out = QString::number(value);
        if (isCode && length > 0) {
            // A code is shown without its sign. The 64-bit step is needed because the lowest
            // 32-bit value has no positive counterpart in 32 bits.
            out = QString::number(value < 0 ? -std::int64_t(value) : std::int64_t(value));
            if (out.size() > length) {
                // Keeps the leftmost digits of a code that is too long.
                out.truncate(length);
            } else if (out.size() < length && !out.isEmpty()) {
                // If both fills are asked for, the left one wins: it reaches `length`, and the
                // right one then finds nothing to add.
                if (zerosLeft)
                    out = out.rightJustified(length, u'0');
                if (zerosRight)
                    out = out.leftJustified(length, u'0');
            }
        }
        // Grouping comes after the fill, so zeros are grouped as well and the result can exceed
        // `length`: 42 filled on the left to 5 is "00042", then "00.042".
        if (thousands)
            out = strPonerSeparadoresMiles(out, signo);
    });
    return out;
}
} // namespace

QString strLNG_PAN_Long(std::int32_t value, std::int32_t length, bool showZero, bool thousands,
                        bool isCode, bool zerosRight, bool zerosLeft)
{
    return longText(value, length, showZero, thousands, isCode, zerosRight, zerosLeft, SignoMiles::Delante);
}

QString strLNG_PAN_Long(std::int32_t value, std::int32_t length, bool showZero, bool thousands,
                        bool fixedWidth)
{
    // The one flag serves as both isCode and zerosLeft. The sign of a grouped number goes behind,
    // -1234 as "1.234-", a form lngPAN_MEM can read back.
    return longText(value, length, showZero, thousands, fixedWidth, false, fixedWidth, SignoMiles::Detras);
}

QString strMEM_PAN_String(const QString& text, std::int32_t length, const QString& genericKind,
                          bool isCode, bool zerosRight, bool zerosLeft)
{
    QString out;
    rt::trap(QStringLiteral("MEM->PAN (string)"), [&] {
        out = rt::trim(text);
        if (length <= 0)
            return;
        const QString kind = rt::ucase(rt::trim(genericKind));
        if (kind == u"FECHA") {
            // Normalizes the text as given, and an unreadable date shows as empty instead of as
            // typed.
            out = strNormalizarFecha(text);
            return;
        }
        if (kind == u"HORA") {
            out = strNormalizarHora(text);
            return;
        }
        if (out.size() > length)
            out = rt::trim(out.left(length));
        // booSoloDigitos accepts an empty text, so the separate test keeps an empty code from
        // turning into a row of zeros. "12" filled on the left to 4 becomes "0012", while "A1" is
        // left alone.
        if (out.size() < length && isCode && !out.isEmpty() && booSoloDigitos(out)) {
            const QString fill(length - out.size(), u'0');
            if (zerosLeft)
                out = fill + out;
            if (zerosRight)
                out += fill;
        }
    });
    return out;
}

QString strMEM_PAN_String(const QString& text, std::int32_t length, const QString& genericKind)
{
    return strMEM_PAN_String(text, length, genericKind, false, false, false);
}

QString strMEM_PAN_Boolean(bool value)
{
    // The letters strPAN_MEM_Boolean reads back.
    return value ? QStringLiteral("S") : QStringLiteral("N");
}
