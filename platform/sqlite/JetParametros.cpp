// The parameterisation of statements: their literals taken out as values, so that
// statements that differ only in them share one prepared statement.
#include "JetSql.h"
#include "JetTokens.h"

#include <array>
#include <charconv>
#include <cmath>

namespace db::jet {

namespace {

// A number token of plain digits, or digits "." digits, as a value: 1 when added, -1 for a
// whole number too wide for 32 bits, 0 when the token has another form.
int plainNumber(QStringView t, std::vector<rt::Variant>& values)
{
    const qsizetype n = t.size();
    if (n == 0 || n > 40)
        return 0;
    const char16_t* p = t.utf16();
    qsizetype point = -1;
    std::uint64_t m = 0;  // the digits; only read when there are few enough to hold exactly
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        if (c == u'.' && point < 0 && i > 0 && i + 1 < n) {
            point = i;
            continue;
        }
        if (c < u'0' || c > u'9')
            return 0;
        m = m * 10 + (c - u'0');
    }
    if (point < 0) {
        if (n > 18)
            return 0;
        if (m > INT32_MAX)
            return -1;
        values.emplace_back(std::int32_t(m));
        return 1;
    }
    // Up to 15 digits (and so at most 14 decimals) both parts are exact doubles, so one
    // division gives the correctly rounded value, the same that the general reader gives.
    if (n - 1 <= 15) {
        static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6, 1e7,
                                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14};
        values.emplace_back(double(m) / kPowers[n - point - 1]);
        return 1;
    }
    char buffer[48];
    for (qsizetype i = 0; i < n; ++i)
        buffer[i] = char(p[i]);
    double d = 0;
    const auto r = std::from_chars(buffer, buffer + n, d);
    if (r.ec != std::errc() || r.ptr != buffer + n)
        return 0;
    values.emplace_back(d);
    return 1;
}

} // namespace

// The skeleton is built from runs of the statement's own text between the literals.
// With `query`, a simple SELECT instead: literals only after its WHERE, so that the result's
// columns keep their names, and no second SELECT, grouping, ordering or limit.
bool parameteriseTokens(const QString& sql, const std::vector<Token>& t, QString& skeleton,
                        std::vector<rt::Variant>& values, bool query)
{
    skeleton.clear();
    skeleton.reserve(sql.size());
    values.clear();
    const std::size_t first = nextSolid(t, 0);
    if (first >= t.size())
        return false;
    if (query ? !isWord(t[first], QLatin1String("SELECT"))
              : !(isWord(t[first], QLatin1String("INSERT")) || isWord(t[first], QLatin1String("UPDATE")) || isWord(t[first], QLatin1String("DELETE"))))
        return false;
    bool where = false;
    const char16_t* base = reinterpret_cast<const char16_t*>(sql.constData());
    qsizetype runFrom = 0, runTo = 0;  // source text kept but not yet appended
    auto flush = [&] {
        if (runTo > runFrom)
            skeleton += QStringView(base + runFrom, runTo - runFrom);
        runFrom = runTo = 0;
    };
    auto keep = [&](const Token& tok) {
        if (tok.replaced) {
            flush();
            skeleton += tok.text();
            return;
        }
        const qsizetype from = tok.span.utf16() - base;
        if (runTo == runFrom || runTo != from) {
            flush();
            runFrom = from;
        }
        runTo = from + tok.span.size();
    };
    for (const Token& tok : t) {
        switch (tok.kind) {
        case Tok::Word:
            if ((isWord(tok, QLatin1String("SELECT")) && &tok != &t[first]) || isWord(tok, QLatin1String("ORDER")) || isWord(tok, QLatin1String("GROUP")) || isWord(tok, QLatin1String("LIMIT"))
                || isWord(tok, QLatin1String("TOP")) || isWord(tok, QLatin1String("IN")))
                return false;
            if (query && (isWord(tok, QLatin1String("HAVING")) || isWord(tok, QLatin1String("UNION")) || isWord(tok, QLatin1String("INTERSECT"))
                          || isWord(tok, QLatin1String("EXCEPT")) || isWord(tok, QLatin1String("OFFSET"))))
                return false;
            where = where || isWord(tok, QLatin1String("WHERE"));
            keep(tok);
            break;
        case Tok::Punct:
            if (tok.text() == u";" || tok.text() == u"?" || (tok.text() == u"*" && !query))
                return false;
            keep(tok);
            break;
        case Tok::Text:
            if (query && !where)
                return false;
            values.emplace_back(unquote(tok.text()));
            flush();
            skeleton += u'?';
            break;
        case Tok::Number: {
            if (query && !where)
                return false;
            // Plain forms ("123", "12.75") are read here; the others by the general readers.
            if (const int plain = plainNumber(tok.text(), values)) {
                if (plain < 0)
                    return false;
                flush();
                skeleton += u'?';
                break;
            }
            bool ok = false;
            const qlonglong n = tok.text().toLongLong(&ok);
            if (ok) {
                if (n < INT32_MIN || n > INT32_MAX)
                    return false;  // wide integers are left to the parser
                values.emplace_back(std::int32_t(n));
            } else {
                const double d = tok.text().toDouble(&ok);
                if (!ok)
                    return false;
                values.emplace_back(d);
            }
            flush();
            skeleton += u'?';
            break;
        }
        default:
            keep(tok);
        }
    }
    flush();
    return true;
}

namespace {

// What an ASCII character starts for the direct reader of simple writes.
enum class Inicio : std::uint8_t { Solo, Texto, Nombre, Cifra, Punto, Palabra, Prohibido };

constexpr std::array<Inicio, 128> clasesDeInicio()
{
    std::array<Inicio, 128> t{};
    for (auto& x : t)
        x = Inicio::Solo;  // blanks and punctuation stand for themselves
    t['\''] = Inicio::Texto;
    t['['] = Inicio::Nombre;
    for (char c = '0'; c <= '9'; ++c)
        t[std::size_t(c)] = Inicio::Cifra;
    t['.'] = Inicio::Punto;
    for (char c = 'a'; c <= 'z'; ++c)
        t[std::size_t(c)] = t[std::size_t(c - 'a' + 'A')] = Inicio::Palabra;
    t['_'] = Inicio::Palabra;
    for (char c : {';', '?', '*', '"'})
        t[std::size_t(c)] = Inicio::Prohibido;
    return t;
}
constexpr std::array<Inicio, 128> kInicio = clasesDeInicio();

} // namespace

// parameteriseTokens() of a simple write read straight from the text, without tokens: true
// with the same skeleton and values; false for anything it does not read (names or blanks
// beyond ASCII, double quotes, numbers other than the plain forms, keywords that stop the
// cache or need a rewrite), which then takes the general route.
bool parameteriseDirect(const QString& sql, QString& skeleton, std::vector<rt::Variant>& values, bool borrow)
{
    const char16_t* s = reinterpret_cast<const char16_t*>(sql.constData());
    const qsizetype n = sql.size();
    auto isSpace = [](char16_t c) { return c == u' ' || (c >= 0x09 && c <= 0x0d); };
    auto isAsciiLetter = [](char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    auto isAsciiDigit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    auto isWordCharOrWide = [&](char16_t c) {
        return c > 0x7f || isAsciiLetter(c) || isAsciiDigit(c) || c == u'_' || c == u'$';
    };
    // Words are ASCII here, so comparing them without regard to case is folding a-z.
    auto is = [](const char16_t* w, qsizetype size, const char* k) {
        qsizetype x = 0;
        for (; x < size && k[x]; ++x) {
            const char16_t c = w[x] >= u'a' && w[x] <= u'z' ? char16_t(w[x] - (u'a' - u'A')) : w[x];
            if (c != char16_t(k[x]))
                return false;
        }
        return x == size && !k[x];
    };
    // The end of the ASCII word that starts at `from`; -1 when a character beyond ASCII
    // follows it.
    auto wordEnd = [&](qsizetype from) -> qsizetype {
        while (from < n && s[from] <= 0x7f && isWordCharOrWide(s[from]))
            ++from;
        return from < n && s[from] > 0x7f ? -1 : from;
    };

    // The statement opens, after any blanks, with INSERT, UPDATE or DELETE.
    qsizetype i = 0;
    while (i < n && isSpace(s[i]))
        ++i;
    if (i >= n || !(isAsciiLetter(s[i]) || s[i] == u'_'))
        return false;
    {
        const qsizetype j = wordEnd(i + 1);
        if (j < 0 || !(is(s + i, j - i, "INSERT") || is(s + i, j - i, "UPDATE") || is(s + i, j - i, "DELETE")))
            return false;
        i = j;
    }

    // The skeleton is never longer than the statement: it is written into room for all of
    // it and cut to its length at the end.
    skeleton.resize(n);
    char16_t* const out = reinterpret_cast<char16_t*>(skeleton.data());
    qsizetype written = 0;
    auto keepUpTo = [&](qsizetype from, qsizetype to) {
        std::copy(s + from, s + to, out + written);
        written += to - from;
    };
    values.clear();
    values.reserve(16);
    qsizetype run = 0;  // start of the source text kept but not yet written
    while (i < n) {
        const char16_t c = s[i];
        if (c > 0x7f)
            return false;
        qsizetype j = i + 1;
        switch (kInicio[c]) {
        case Inicio::Solo:
            // A run of blanks and punctuation; a character beyond ASCII after it is refused
            // on the next turn.
            while (j < n && s[j] <= 0x7f && kInicio[s[j]] == Inicio::Solo)
                ++j;
            break;
        case Inicio::Prohibido: return false;
        case Inicio::Texto: {
            QString value = QStringView(s + j, 0).toString();  // empty, never null, as unquote() gives
            qsizetype from = j;
            for (;;) {
                while (j < n && s[j] != u'\'')
                    ++j;
                if (j >= n)
                    return false;
                if (j + 1 < n && s[j + 1] == u'\'') {
                    value += QStringView(s + from, j + 1 - from);
                    j += 2;
                    from = j;
                    continue;
                }
                break;
            }
            if (borrow && from == i + 1 && j > from)
                value = QString::fromRawData(reinterpret_cast<const QChar*>(s + from), j - from);
            else
                value += QStringView(s + from, j - from);
            ++j;
            values.emplace_back(std::move(value));
            keepUpTo(run, i);
            out[written++] = u'?';
            run = j;
            break;
        }
        case Inicio::Nombre:
            while (j < n && s[j] != u']')
                ++j;
            if (j >= n)
                return false;
            ++j;
            break;
        case Inicio::Punto:
            if (j >= n || !isAsciiDigit(s[j]))
                break;  // a lone "." stands for itself
            [[fallthrough]];
        case Inicio::Cifra:
            while (j < n && (isAsciiDigit(s[j]) || s[j] == u'.'))
                ++j;
            if (j < n && (isWordCharOrWide(s[j]) || s[j] == u'e' || s[j] == u'E'))
                return false;
            if (plainNumber(QStringView(s + i, j - i), values) <= 0)
                return false;
            keepUpTo(run, i);
            out[written++] = u'?';
            run = j;
            break;
        case Inicio::Palabra: {
            j = wordEnd(j);
            if (j < 0)
                return false;
            const char16_t* w = s + i;
            bool stop = false;
            switch (j - i) {
            case 2: stop = is(w, 2, "IN"); break;
            case 3: stop = is(w, 3, "TOP"); break;
            case 5: stop = is(w, 5, "ORDER") || is(w, 5, "GROUP") || is(w, 5, "LIMIT"); break;
            case 6: stop = is(w, 6, "SELECT"); break;
            default: break;
            }
            if (stop)
                return false;
            break;
        }
        }
        i = j;
    }
    keepUpTo(run, n);
    skeleton.truncate(written);
    return true;
}


bool parameterise(const QString& sql, QString& skeleton, std::vector<rt::Variant>& values)
{
    return parameteriseTokens(sql, tokenize(sql), skeleton, values);
}

bool parameteriseQuery(const QString& sql, QString& skeleton, std::vector<rt::Variant>& values)
{
    return parameteriseTokens(sql, tokenize(sql), skeleton, values, true);
}

} // namespace db::jet
