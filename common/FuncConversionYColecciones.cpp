/*
 * Converts amounts, whole numbers, texts, dates and times between their database, memory and
 * screen forms. A number text is split into sign and digit runs, the runs are formed into an
 * amount, and rounding works on the amount's raw ten-thousandths. Amounts from the database are
 * first put into screen form and then read by the screen conversion. Amounts going back take a
 * direct integer route when size and separator allow, otherwise the screen route. Number reading
 * and writing share one stored decimal separator, so a change to it affects both directions. Dates
 * are taken apart, rewritten and taken apart again, and are accepted if both readings agree.
 */
#include "FuncConversionYColecciones.h"

#include "ConversionComun.h"

#include "runtime/Error.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

#include <QDate>
#include <QRegularExpression>
#include <algorithm>
#include <limits>

using namespace conversion;

// ---- Separators --------------------------------------------------------------------------

namespace {
// Hands out a reference to the one stored separator, so that reading and setting work on the same
// text. It starts empty until strSeparadorDecimal fills it in.
QString& decimalSeparatorState()
{
    static QString separator;
    return separator;
}
} // namespace

QString strSeparadorDecimal()
{
    QString& s = decimalSeparatorState();
    // An empty or blank separator is replaced by "," in the stored state itself, not just in the
    // answer.
    if (rt::trim(s).isEmpty())
        s = QStringLiteral(",");
    return s;
}

QString strSeparadorMiles()
{
    // Derived from the decimal separator, so the two marks cannot be equal.
    return strSeparadorDecimal() == u"." ? QStringLiteral(",") : QStringLiteral(".");
}

// ---- Number texts -----------------------------------------------------------------------

void SepararNumeroEnPartes(const QString& text, const QString& separator, QString& sign,
                           QString& integerDigits, QString& decimalDigits, std::int16_t decimals)
{
    // The outputs are cleared before `text` is read, so none of them may be the same object as
    // `text` or `separator`.
    sign.clear();
    integerDigits.clear();
    decimalDigits.clear();
    rt::trap(QStringLiteral("Separar Numero en Partes"), [&] {
        QString t = rt::trim(text);
        if (!t.isEmpty() && (t.front() == u'-' || t.front() == u'+')) {
            sign = t.front();
            // The sign is blanked out, and the scan below skips blanks.
            t[0] = u' ';
        }
        // Digits go to the integer run until the separator is met, then to the decimal run; other
        // characters are dropped. With "," as separator, "-1.234,50" gives "-", "1234" and "50". A
        // separator that is not exactly one character long is not recognized, and all digits then
        // count as integer digits.
        bool afterSeparator = false;
        for (QChar c : t) {
            if (isDigit(c))
                (afterSeparator ? decimalDigits : integerDigits) += c;
            else if (separator.size() == 1 && c == separator.front())
                afterSeparator = true;
        }
        // A plus sign is reported as no sign, so callers need to test for "-" alone.
        if (sign == u"+")
            sign.clear();
        // A text without digits gives "0" for both runs, so neither comes back empty.
        if (integerDigits.isEmpty())
            integerDigits = QStringLiteral("0");
        if (decimalDigits.isEmpty())
            decimalDigits = QStringLiteral("0");
        // Extra decimals are cut, not rounded; 0 or less sets no limit.
        if (decimals > 0 && decimalDigits.size() > decimals)
            decimalDigits.truncate(decimals);
    });
}

QString strPonerSeparadoresMiles(const QString& digits, SignoMiles signo)
{
    QString out;
    rt::trap(QStringLiteral("Poner Separadores Miles"), [&] {
        QString t = rt::trim(digits);
        QString sign;
        if (!t.isEmpty() && (t.front() == u'+' || t.front() == u'-')) {
            if (t.front() == u'-')
                sign = QStringLiteral("-");
            t[0] = u' ';
        }
        t = rt::trim(t);
        int count = 0;
        for (qsizetype i = t.size() - 1; i >= 0; --i) {
            // The mark goes in when a fourth character is about to be added, so "123" gets none
            // and "1234" becomes "1.234" with a decimal comma.
            if (count == 3) {
                out.prepend(strSeparadorMiles());
                count = 0;
            }
            out.prepend(t[i]);
            ++count;
        }
        // A lone sign has nothing to group and gives an empty text.
        if (!out.isEmpty())
            out = signo == SignoMiles::Delante ? sign + out : out + sign;
    });
    return out;
}

bool booSoloDigitos(const QString& text)
{
    // True for an empty text; callers for which that matters test it themselves.
    return std::all_of(text.begin(), text.end(), isDigit);
}

// ---- Amounts ----------------------------------------------------------------------------

rt::Amount curFormarCurrency(const QString& sign, const QString& integerDigits,
                             const QString& decimalDigits, bool* ok)
{
    rt::Amount out;
    try {
        const QString s = rt::trim(sign);
        const QString i = rt::trim(integerDigits);
        const QString d = rt::trim(decimalDigits);
        const rt::Amount whole = i.isEmpty() ? rt::Amount() : rt::ccur(i);
        // The decimals are first read as a whole number and then divided by ten once per digit,
        // leading zeros included: "05" is 5, then 0.5, then 0.05.
        rt::Amount fraction = d.isEmpty() ? rt::Amount() : rt::ccur(d);
        for (qsizetype k = 0; k < d.size(); ++k) {
            // One tenth, brought back to four decimals (halves to even).
            const std::int64_t raw = fraction.raw();
            // Up to four digits the divisions are exact. With more, each remainder of 5 goes to
            // the even neighbour: "00015" ends with raw 15, quotient 1 and remainder 5, and
            // becomes 2.
            std::int64_t q = raw / 10;
            const std::int64_t r = raw % 10;
            if (r > 5 || (r == 5 && q % 2 != 0))
                ++q;
            fraction = rt::Amount::fromRaw(q);
        }
        out = whole + fraction;
        if (s == u"-")
            out = -out;
        setOk(ok, true);
    } catch (...) {
        // The caught error is read first; its number then picks the text of the box. The amount
        // goes back to zero, so that nothing half formed is returned with ok false.
        const rt::CaughtError e = rt::currentError();
        out = rt::Amount();
        setOk(ok, false);
        if (e.number == rt::errOverflow)
            rt::showBox(QStringLiteral("Importe demasiado grande"), rt::BoxKind::Information, QString());
        else
            rt::showBox(e.description, rt::BoxKind::Information, QStringLiteral("Formar Currency"));
    }
    return out;
}

rt::Amount curRedondear(rt::Amount amount, std::int16_t decimals, bool* ok)
{
    // In whole ten-thousandths: the digits after the kept decimals are dropped, and the first
    // of them, 5 or more, adds one unit of the last kept decimal (half away from zero). An
    // amount whose rounding leaves the range goes the way of its text below, which says so.
    {
        const int d = std::clamp<int>(decimals, 0, 4);
        const std::int64_t raw = amount.raw();
        // The lowest 64-bit value cannot be negated, so it takes the text route.
        if (raw != std::numeric_limits<std::int64_t>::min()) {
            const std::int64_t magnitud = raw < 0 ? -raw : raw;
            std::int64_t unidad = 1;
            for (int k = d; k < 4; ++k)
                unidad *= 10;
            // 1.2350 with two decimals: raw 12350 and a unit of 100 keep 12300; the first dropped
            // digit is 5, so 100 is added and the result is 12400, or 1.24.
            const std::int64_t conservado = magnitud / unidad * unidad;
            // With four decimals the unit is 1 and unidad / 10 would be 0; testing unidad > 1
            // first avoids that division.
            const std::int64_t incremento = unidad > 1 && (magnitud / (unidad / 10)) % 10 >= 5 ? unidad : 0;
            // Compared by subtraction, because adding first could overflow before the test.
            if (conservado <= std::numeric_limits<std::int64_t>::max() - incremento) {
                const std::int64_t r = conservado + incremento;
                setOk(ok, true);
                return rt::Amount::fromRaw(raw < 0 ? -r : r);
            }
        }
    }
    rt::Amount out;
    bool formed = true;
    const bool ran = rt::trap(QStringLiteral("Redondear"), [&] {
        if (amount.isZero())
            return;
        const bool negative = amount.isNegative();
        const QString text = fourDecimals(amount.abs());
        const int d = std::clamp<int>(decimals, 0, 4);
        QString sign, integerDigits, decimalDigits;
        SepararNumeroEnPartes(text, QStringLiteral(","), sign, integerDigits, decimalDigits, 4);
        rt::Amount increment;
        // Same rule as above, applied to the digit text. With 0 decimals the run becomes empty,
        // which curFormarCurrency takes as zero.
        if (d < decimalDigits.size()) {
            const QChar dropped = decimalDigits[d];
            decimalDigits.truncate(d);
            if (dropped >= u'5') {
                std::int64_t unit = 1;
                for (int k = d; k < 4; ++k)
                    unit *= 10;
                increment = rt::Amount::fromRaw(unit);
            }
        }
        // Formed without a sign and negated at the end, so negative amounts round away from zero
        // as well.
        const rt::Amount kept = curFormarCurrency(QString(), integerDigits, decimalDigits, &formed);
        if (!formed)
            return;
        out = kept + increment;
        if (negative)
            out = -out;
    });
    if (!ran || !formed) {
        out = rt::Amount();
        setOk(ok, false);
    } else {
        setOk(ok, true);
    }
    return out;
}

// ---- Database to memory -----------------------------------------------------------------

QString strBAS_MEM(const QString& text, std::int32_t length, const QString& databaseType)
{
    QString out;
    rt::trap(QStringLiteral("(string) BAS -> MEM"), [&] {
        out = rt::trim(text);
        // For a date `length` is ignored: the text has to be complete to be read.
        if (rt::ucase(rt::trim(databaseType)) == u"FEC") {
            out = strBAS_MEM_Fecha(out);
        } else if (length > 0 && length < out.size()) {
            out = rt::trim(out.left(length));
        }
    });
    return out;
}

std::int32_t lngBAS_MEM(const QString& text, std::int32_t length)
{
    std::int32_t out = 0;
    rt::trap(QStringLiteral("(long) BAS -> MEM"), [&] {
        // Any type other than "FEC" means plain text. The cut comes before the number is read, so
        // "12345" with length 3 gives 123.
        const QString s = strBAS_MEM(text, length, QStringLiteral("TXT"));
        if (!s.isEmpty())
            out = leadingWholeNumber(s);
    });
    return out;
}

QString strBAS_MEM_Fecha(const QString& text)
{
    QString out;
    rt::ignoreErrors([&] {
        const QString t = rt::trim(text);
        // Exactly ten characters are needed, so a date followed by a time gives an empty result.
        if (t.size() != 10)
            return;
        // "2024-03-15" becomes "15-03-2024". The characters between the parts are not looked at.
        out = strNormalizarFecha(t.mid(8, 2) + u'-' + t.mid(5, 2) + u'-' + t.left(4));
    });
    return out;
}

bool booBAS_MEM_Boolean(const QString& text)
{
    bool out = false;
    rt::trap(QStringLiteral("(boolean) BAS -> MEM"), [&] {
        // Length 0 means no cut.
        out = rt::trim(rt::ucase(strBAS_MEM(text, 0, QStringLiteral("TXT")))) == u"S";
    });
    return out;
}

rt::Amount curBAS_MEM_Currency(const QString& text, std::int32_t decimals)
{
    rt::Amount out;
    rt::trap(QStringLiteral("(currency) BAS -> MEM"), [&] {
        QString t = rt::ucase(rt::trim(text));
        if (t.isEmpty())
            return;
        // A database text carries "." as its decimal point. A text that already has the
        // screen's decimal separator is in screen form, and its dots are thousands marks.
        const QString separator = strSeparadorDecimal();
        // With "," as separator, "1234.5" becomes "1234,5". "1.234,5" is left alone, and its dot
        // is dropped as a thousands mark when the amount is read.
        if (separator != u"." && !t.contains(separator)) {
            // Only the last dot is taken as the decimal point; earlier ones remain and are dropped
            // later.
            const qsizetype p = t.lastIndexOf(u'.');
            if (p >= 0)
                t.replace(p, 1, separator);
        }
        out = curPAN_MEM_Currency(t, decimals);
    });
    return out;
}

// ---- Memory to database -----------------------------------------------------------------

QString strMEM_BAS(const rt::Variant& value, std::int32_t lengthOrDecimals)
{
    // Whole numbers and texts are written here directly; each gives what its screen
    // conversion gives, and neither has blanks at its ends.
    switch (value.type()) {
    case rt::vbLong:
        // Zero is written as an empty text, as strMEM_PAN does without showZero.
        return value.asLong() == 0 ? QString() : QString::number(value.asLong());
    case rt::vbString: {
        QString out = rt::trim(value.asString());
        // For texts the second argument is a length, for amounts a number of decimals; 0 or less
        // leaves a text uncut.
        if (lengthOrDecimals > 0 && out.size() > lengthOrDecimals)
            out = rt::trim(out.left(lengthOrDecimals));
        return out;
    }
    default: break;
    }
    QString out;
    rt::trap(QStringLiteral("MEM->BAS"), [&] {
        switch (value.type()) {
        case rt::vbCurrency:
            out = strMEM_BAS_Currency(value.asAmount(), lengthOrDecimals);
            break;
        case rt::vbBoolean:
            out = strMEM_PAN_Boolean(value.asBoolean());
            break;
        default:
            showUntreatableType(QString::number(int(value.type())));
            break;
        }
    });
    return rt::trim(out);
}

namespace {
// The database text of an amount of ordinary size when the decimal mark is "," or ".": the
// amount rounded half away from zero to `d` decimals, written with "." and exactly `d`
// decimals. False when the general route must be taken.
bool basCurrencyDirect(rt::Amount amount, std::int16_t d, QString& out)
{
    constexpr std::int64_t kLimit = 100'000'000'000'000'000;  // far inside the amounts' range
    const std::int64_t raw = amount.raw();
    // Below this limit adding a rounding unit cannot overflow, and sign, digits and point fit
    // easily into the 32-character buffer.
    if (raw >= kLimit || raw <= -kLimit)
        return false;
    const QString& state = decimalSeparatorState();
    const bool ordinary = state.size() == 1 && (state[0] == u',' || state[0] == u'.');
    // An unset separator is settled by strSeparadorDecimal, which may store ",". Any other mark is
    // left to the general route.
    if (!ordinary) {
        const QString separator = strSeparadorDecimal();
        if (separator != u"," && separator != u".")
            return false;
    }
    out.clear();
    // Zero gives an empty text, the same as the general route with showZero off.
    if (raw == 0)
        return true;
    std::int64_t a = raw < 0 ? -raw : raw;
    std::int64_t unit = 1;
    for (int k = d; k < 4; ++k)
        unit *= 10;
    const std::int64_t dropped = a % unit;
    a -= dropped;
    // Half a unit or more rounds up in magnitude. -12.345 with two decimals: 123450 drops 50,
    // becomes 123400 + 100 = 123500 and is written "-12.35".
    if (unit > 1 && dropped >= unit / 2)
        a += unit;
    // Written backwards into a buffer: the decimals, the point, the whole digits, the sign.
    char16_t buffer[32];
    char16_t* end = buffer + 32;
    char16_t* p = end;
    std::int64_t f = a % 10000;
    // k runs from the fourth decimal back to the first. Digits past `d` are zero after the
    // rounding and are skipped, but f is still divided so that the next digit lines up.
    for (int k = 4; k > 0; --k, f /= 10)
        if (k <= d)
            *--p = char16_t(u'0' + f % 10);
    if (d > 0)
        *--p = u'.';
    std::int64_t whole = a / 10000;
    // Runs at least once, so an amount below one gets its "0" before the point.
    do {
        *--p = char16_t(u'0' + whole % 10);
        whole /= 10;
    } while (whole > 0);
    // Tests the rounded value: -0.004 with two decimals is "0.00", without a minus sign.
    if (raw < 0 && a != 0)
        *--p = u'-';
    out = QString(reinterpret_cast<const QChar*>(p), end - p);
    return true;
}
} // namespace

QString strMEM_BAS_Currency(rt::Amount amount, std::int32_t decimals)
{
    QString out;
    if (basCurrencyDirect(amount, clampDecimals(decimals), out))
        return out;
    rt::trap(QStringLiteral("MEM->BAS (currency)"), [&] {
        // Written without thousands marks, so the decimal separator is the one mark left to turn
        // into a dot.
        out = strMEM_PAN_Currency(amount, false, clampDecimals(decimals), false);
        const QString separator = strSeparadorDecimal();
        if (separator != u".")
            out.replace(separator, QStringLiteral("."));
    });
    return out;
}

QString strMEM_BAS_Fecha(const QString& text)
{
    QString out;
    rt::ignoreErrors([&] {
        const QString n = strNormalizarFecha(text);
        if (n.isEmpty())
            return;
        // The normalized date has a fixed width, which makes the positions reliable: "15-03-2024"
        // becomes "2024-03-15". An unreadable date was already left empty above.
        out = rt::mid(n, 7, 4) + u'-' + rt::mid(n, 4, 2) + u'-' + rt::mid(n, 1, 2);
    });
    return out;
}
// ---- Dates and times --------------------------------------------------------------------

void DescomponerFecha(const QString& text, std::int32_t& day, std::int32_t& month, std::int32_t& year)
{
    day = month = year = 0;
    QString digits[3];
    rt::ignoreErrors([&] {
        QString t = text;
        // Six or eight bare digits get their separators first: "150324" becomes "15-03-24".
        if ((t.size() == 6 || t.size() == 8) && booSoloDigitos(t))
            t = t.left(2) + u'-' + t.mid(2, 2) + u'-' + t.mid(4);
        int current = 0;
        for (QChar c : t) {
            if (isDigit(c))
                digits[current] += c;
            else if ((c == u'-' || c == u'/' || c == u'.') && current < 2)
                ++current;
        }
    });
    day = part(digits[0]);
    month = part(digits[1]);
    year = part(digits[2]);
    // Short years are placed in a century: 24 becomes 2024, 51 becomes 1951. A missing year reads
    // as 0 and so becomes 2000; years from 100 up stay as they are.
    if (year >= 0 && year <= 50)
        year += 2000;
    else if (year >= 51 && year <= 99)
        year += 1900;
}

QString strFormatoFecha(const QString& text)
{
    QString out;
    rt::ignoreErrors([&] {
        const QStringList parts = text.split(u'/');
        if (parts.size() != 3)
            return;
        bool okD = false, okM = false, okY = false;
        const int d = parts[0].toInt(&okD), m = parts[1].toInt(&okM), y = parts[2].toInt(&okY);
        // QDate also checks the length of the month and leap years. The year range is tested
        // apart, because QDate accepts years outside it.
        if (!okD || !okM || !okY || y < 1 || y > 9999 || !QDate(y, m, d).isValid())
            return;
        out = QStringLiteral("%1-%2-%3")
                  .arg(d, 2, 10, QChar(u'0'))
                  .arg(m, 2, 10, QChar(u'0'))
                  .arg(y, 4, 10, QChar(u'0'));
    });
    return out;
}

QString strNormalizarFecha(const QString& text)
{
    QString out;
    rt::ignoreErrors([&] {
        const QString t = rt::trim(text);
        if (t.isEmpty())
            return;
        std::int32_t d = 0, m = 0, y = 0;
        DescomponerFecha(t, d, m, y);
        // A first coarse check; a day the month does not have is caught further down.
        if (d < 1 || d > 31 || m < 1 || m > 12 || y < 1 || y > 9999)
            return;
        const QString rewritten = strFormatoFecha(QStringLiteral("%1/%2/%3")
                                                      .arg(d, 2, 10, QChar(u'0'))
                                                      .arg(m, 2, 10, QChar(u'0'))
                                                      .arg(y, 4, 10, QChar(u'0')));
        std::int32_t d2 = 0, m2 = 0, y2 = 0;
        DescomponerFecha(rewritten, d2, m2, y2);
        // For "31-02-2024" strFormatoFecha returns an empty text, which reads back as day 0; the
        // readings differ and the result stays empty.
        if (d2 == d && m2 == m && y2 == y)
            out = rewritten;
    });
    return out;
}

void DescomponerHora(const QString& text, std::int32_t& hour, std::int32_t& minute, std::int32_t& second)
{
    QString digits[3];
    rt::ignoreErrors([&] {
        int current = 0;
        for (QChar c : text) {
            if (isDigit(c))
                digits[current] += c;
            else if (c == u':' && current < 2)
                ++current;
        }
    });
    // Parts that are absent become 0, so "9:5" is normalized to "09:05:00".
    hour = part(digits[0]);
    minute = part(digits[1]);
    second = part(digits[2]);
}

QString strNormalizarHora(const QString& text)
{
    QString out;
    rt::ignoreErrors([&] {
        const QString t = rt::trim(text);
        if (t.isEmpty())
            return;
        std::int32_t h = 0, m = 0, s = 0;
        DescomponerHora(t, h, m, s);
        // Out-of-range values are refused, not carried over: minute 60 gives an empty text.
        if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59)
            return;
        out = QStringLiteral("%1:%2:%3")
                  .arg(h, 2, 10, QChar(u'0'))
                  .arg(m, 2, 10, QChar(u'0'))
                  .arg(s, 2, 10, QChar(u'0'));
    });
    return out;
}
