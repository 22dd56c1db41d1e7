#include "JetSql.h"

#include <QDate>
#include <QTime>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <sqlite3.h>

namespace db::jet {

namespace {

// ---------------------------------------------------------------- tokens

enum class Tok { Space, Text, Quoted, Bracket, Word, Number, Punct };

// A token is a piece of the statement's text, unless a rewrite has replaced it.
struct Token {
    Tok kind;
    QStringView span;
    QString replacement;
    bool replaced = false;

    QStringView text() const { return replaced ? QStringView(replacement) : span; }
    void set(QString s)
    {
        replacement = std::move(s);
        replaced = true;
    }
    void clear() { set(QString()); }
};

bool isWordStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

// The tokens refer to `s`, which must outlive them.
std::vector<Token> tokenize(const QString& s)
{
    std::vector<Token> out;
    out.reserve(std::size_t(s.size() / 3 + 4));
    const int n = int(s.size());
    int i = 0;
    while (i < n) {
        const QChar c = s[i];
        int j = i + 1;
        Tok kind = Tok::Punct;
        if (c.isSpace()) {
            while (j < n && s[j].isSpace())
                ++j;
            kind = Tok::Space;
        } else if (c == u'\'' || c == u'"') {
            kind = c == u'\'' ? Tok::Text : Tok::Quoted;
            while (j < n) {
                if (s[j] == c) {
                    if (j + 1 < n && s[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                ++j;
            }
        } else if (c == u'[') {
            kind = Tok::Bracket;
            while (j < n && s[j] != u']')
                ++j;
            if (j < n)
                ++j;
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && s[i + 1].isDigit())) {
            kind = Tok::Number;
            while (j < n && (s[j].isDigit() || s[j] == u'.'))
                ++j;
            if (j < n && (s[j] == u'e' || s[j] == u'E')) {
                int k = j + 1;
                if (k < n && (s[k] == u'+' || s[k] == u'-'))
                    ++k;
                if (k < n && s[k].isDigit()) {
                    j = k;
                    while (j < n && s[j].isDigit())
                        ++j;
                }
            }
            if (j < n && isWordChar(s[j])) {  // "1abc" is a name
                while (j < n && isWordChar(s[j]))
                    ++j;
                kind = Tok::Word;
            }
        } else if (isWordStart(c)) {
            kind = Tok::Word;
            while (j < n && isWordChar(s[j]))
                ++j;
        }
        out.push_back({kind, QStringView(s).mid(i, j - i), QString(), false});
        i = j;
    }
    return out;
}

bool isWord(const Token& t, QLatin1String word)
{
    if (t.kind != Tok::Word)
        return false;
    const QStringView text = t.text();
    return text.size() == word.size() && text.compare(word, Qt::CaseInsensitive) == 0;
}

// Index of the next token that is not blank, from `i` on (size when none).
std::size_t nextSolid(const std::vector<Token>& t, std::size_t i)
{
    while (i < t.size() && t[i].kind == Tok::Space)
        ++i;
    return i;
}

QString unquote(QStringView literal)
{
    QString inner = literal.mid(1, literal.size() >= 2 ? literal.size() - 2 : 0).toString();
    if (inner.contains(u'\''))
        inner.replace(QLatin1String("''"), QLatin1String("'"));
    return inner;
}

// ---------------------------------------------------------------- folding

// Weight of one code point: letters without case and accents; ñ/Ñ a letter of its own.
struct FoldTable {
    std::array<std::uint32_t, 0x250> w{};
    FoldTable()
    {
        for (char32_t c = 0; c < w.size(); ++c) {
            QChar ch{char16_t(c)};
            if (c == 0xF1 || c == 0xD1) {  // ñ Ñ
                w[c] = (u'N' << 1) | 1;
                continue;
            }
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
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    char32_t c = b & (0x3F >> extra);
    while (extra-- > 0 && p < end && (*p & 0xC0) == 0x80)
        c = (c << 6) | (*p++ & 0x3F);
    return c;
}

int compareUtf8(const unsigned char* a, int na, const unsigned char* b, int nb)
{
    const unsigned char* ea = a + na;
    const unsigned char* eb = b + nb;
    const auto& w = foldTable().w;
    while (a < ea && b < eb) {
        // Two ASCII characters (most of what the texts hold): the same byte weighs the same.
        if (*a < 0x80 && *b < 0x80) {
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

std::vector<char32_t> codePoints(const QString& s)
{
    std::vector<char32_t> out;
    out.reserve(std::size_t(s.size()));
    for (char32_t c : s.toUcs4())
        out.push_back(c);
    return out;
}

// ---------------------------------------------------------------- LIKE

bool isDigitCp(char32_t c) { return c >= U'0' && c <= U'9'; }

// Matches one character class "[...]" starting at p[i] == '['; sets `next` past it.
bool classMatches(const std::vector<char32_t>& p, std::size_t i, char32_t c, std::size_t& next)
{
    std::size_t j = i + 1;
    bool negate = false;
    if (j < p.size() && p[j] == U'!') {
        negate = true;
        ++j;
    }
    bool hit = false;
    const std::uint32_t wc = weight(c);
    bool first = true;
    while (j < p.size() && (p[j] != U']' || first)) {
        first = false;
        const char32_t lo = p[j];
        if (j + 2 < p.size() && p[j + 1] == U'-' && p[j + 2] != U']') {
            const std::uint32_t wl = weight(lo), wh = weight(p[j + 2]);
            if (wc >= wl && wc <= wh)
                hit = true;
            j += 3;
        } else {
            if (weight(lo) == wc)
                hit = true;
            ++j;
        }
    }
    next = j < p.size() ? j + 1 : j;
    return hit != negate;
}

bool likeMatch(const std::vector<char32_t>& v, const std::vector<char32_t>& p, char32_t escape)
{
    // Two pointers with backtracking to the last "*".
    std::size_t vi = 0, pi = 0;
    std::size_t starP = std::size_t(-1), starV = 0;
    while (vi < v.size()) {
        bool matched = false;
        std::size_t nextP = pi + 1;
        if (pi < p.size()) {
            const char32_t pc = p[pi];
            if (escape && pc == escape && pi + 1 < p.size()) {
                matched = weight(p[pi + 1]) == weight(v[vi]);
                nextP = pi + 2;
            } else if (pc == U'*') {
                starP = pi;
                starV = vi;
                ++pi;
                continue;
            } else if (pc == U'?') {
                matched = true;
            } else if (pc == U'#') {
                matched = isDigitCp(v[vi]);
            } else if (pc == U'[') {
                matched = classMatches(p, pi, v[vi], nextP);
            } else {
                matched = weight(pc) == weight(v[vi]);
            }
        }
        if (matched) {
            ++vi;
            pi = nextP;
        } else if (starP != std::size_t(-1)) {
            pi = starP + 1;
            vi = ++starV;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == U'*')
        ++pi;
    return pi == p.size();
}

// ---------------------------------------------------------------- SQL functions

QString valueText(sqlite3_value* v)
{
    const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return QString::fromUtf8(t, sqlite3_value_bytes(v));
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    const QByteArray b = s.toUtf8();
    sqlite3_result_text(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

int foldCollation(void*, int na, const void* a, int nb, const void* b)
{
    return compareUtf8(static_cast<const unsigned char*>(a), na, static_cast<const unsigned char*>(b), nb);
}

void likeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
    char32_t escape = 0;
    if (argc == 3) {
        const auto e = codePoints(valueText(argv[2]));
        if (e.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = e[0];
    }
    // LIKE is called as like(pattern, value).
    sqlite3_result_int(ctx, likeMatch(codePoints(valueText(argv[1])), codePoints(valueText(argv[0])), escape));
}

void ucaseFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, valueText(argv[0]).toUpper());
}

QString dateFromDayNumber(double days)
{
    const QDate base(1899, 12, 30);
    return base.addDays(qint64(std::floor(days))).toString(QStringLiteral("yyyy-MM-dd"));
}

void cdateFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    QString result;
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
        result = dateFromDayNumber(sqlite3_value_double(argv[0]));
    else
        result = cdate(valueText(argv[0]));
    if (result.isEmpty()) {
        sqlite3_result_error(ctx, "#3464 CDate", -1);
        return;
    }
    resultText(ctx, result);
}

// ---------------------------------------------------------------- text columns

bool isPunct(const Token& t, char16_t c) { return t.kind == Tok::Punct && t.text().size() == 1 && t.text()[0] == c; }

// Index of the "," or ")" that ends the column definition starting at `i` (size when none).
std::size_t endOfDefinition(const std::vector<Token>& t, std::size_t i)
{
    int depth = 0;
    for (; i < t.size(); ++i) {
        if (isPunct(t[i], u'('))
            ++depth;
        else if (isPunct(t[i], u')') && --depth < 0)
            break;
        else if (isPunct(t[i], u',') && depth == 0)
            break;
    }
    return i;
}

// A column defined with a text type and no collation of its own gets FOLD, so that every
// text column compares without regard to case and accents. `type` is the token after the
// column's name.
void foldColumn(std::vector<Token>& t, std::size_t type)
{
    static const char* const kTextTypes[] = {"TEXT", "VARCHAR", "CHAR", "CHARACTER", "NVARCHAR", "NCHAR",
                                             "NTEXT", "MEMO", "LONGTEXT", "STRING", "CLOB"};
    if (type >= t.size()
        || std::none_of(std::begin(kTextTypes), std::end(kTextTypes),
                        [&](const char* w) { return isWord(t[type], QLatin1String(w)); }))
        return;
    std::size_t last = type;
    std::size_t k = nextSolid(t, type + 1);
    if (k < t.size() && isPunct(t[k], u'(')) {
        last = endOfDefinition(t, k + 1);
        if (last >= t.size())
            return;
        k = nextSolid(t, last + 1);
    }
    const std::size_t end = endOfDefinition(t, k);
    // A type of several words is left as it is.
    static const char* const kConstraints[] = {"PRIMARY", "NOT", "NULL", "UNIQUE", "DEFAULT", "CHECK",
                                               "REFERENCES", "CONSTRAINT", "COLLATE", "GENERATED", "AS"};
    if (k < end && t[k].kind == Tok::Word
        && std::none_of(std::begin(kConstraints), std::end(kConstraints),
                        [&](const char* w) { return isWord(t[k], QLatin1String(w)); }))
        return;
    for (std::size_t i = k; i < end; ++i)
        if (isWord(t[i], QLatin1String("COLLATE")))
            return;
    t[last].set(t[last].text().toString() + QStringLiteral(" COLLATE FOLD"));
}

// CREATE TABLE ... (columns) and ALTER TABLE ... ADD [COLUMN] ..., the statement at `i`.
void foldTextColumns(std::vector<Token>& t, std::size_t i)
{
    if (i < t.size() && isWord(t[i], QLatin1String("ALTER"))) {
        for (; i < t.size() && !isWord(t[i], QLatin1String("ADD")) && !isPunct(t[i], u';'); ++i) {
        }
        if (i >= t.size() || !isWord(t[i], QLatin1String("ADD")))
            return;
        i = nextSolid(t, i + 1);
        if (i < t.size() && isWord(t[i], QLatin1String("COLUMN")))
            i = nextSolid(t, i + 1);
        if (i < t.size())
            foldColumn(t, nextSolid(t, i + 1));
        return;
    }
    if (i >= t.size() || !isWord(t[i], QLatin1String("CREATE")))
        return;
    i = nextSolid(t, i + 1);
    if (i < t.size() && (isWord(t[i], QLatin1String("TEMP")) || isWord(t[i], QLatin1String("TEMPORARY"))))
        i = nextSolid(t, i + 1);
    if (i >= t.size() || !isWord(t[i], QLatin1String("TABLE")))
        return;
    // The table's name, up to the opening parenthesis of its columns (none for CREATE ... AS).
    for (++i; i < t.size() && !isPunct(t[i], u'('); ++i)
        if (isWord(t[i], QLatin1String("AS")))
            return;
    while (i < t.size() && !isPunct(t[i], u')')) {
        const std::size_t name = nextSolid(t, i + 1);
        const std::size_t end = endOfDefinition(t, name);
        static const char* const kTableConstraints[] = {"CONSTRAINT", "PRIMARY", "UNIQUE", "CHECK", "FOREIGN"};
        if (name < end
            && std::none_of(std::begin(kTableConstraints), std::end(kTableConstraints),
                            [&](const char* w) { return isWord(t[name], QLatin1String(w)); }))
            foldColumn(t, nextSolid(t, name + 1));
        i = end;
    }
}

void foldTextColumns(std::vector<Token>& t)
{
    for (std::size_t i = 0; i < t.size(); ++i) {
        i = nextSolid(t, i);
        if (i < t.size() && (isWord(t[i], QLatin1String("CREATE")) || isWord(t[i], QLatin1String("ALTER"))))
            foldTextColumns(t, i);
        while (i < t.size() && !isPunct(t[i], u';'))
            ++i;
    }
}

} // namespace
// ---------------------------------------------------------------- public

int foldCompare(const QString& a, const QString& b)
{
    const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
    return compareUtf8(reinterpret_cast<const unsigned char*>(ua.constData()), int(ua.size()),
                       reinterpret_cast<const unsigned char*>(ub.constData()), int(ub.size()));
}

bool like(const QString& value, const QString& pattern)
{
    return likeMatch(codePoints(value), codePoints(pattern), 0);
}

QString cdate(const QString& text)
{
    const QString s = text.trimmed();
    QString datePart = s.section(u' ', 0, 0);
    const QString timePart = s.section(u' ', 1).trimmed();
    if (!timePart.isEmpty() && !QTime::fromString(timePart, QStringLiteral("H:m:s")).isValid()
        && !QTime::fromString(timePart, QStringLiteral("H:m")).isValid())
        return {};
    datePart.replace(u'-', u'/').replace(u'.', u'/');
    const QStringList parts = datePart.split(u'/');
    if (parts.size() != 3)
        return {};
    bool ok[3];
    int v[3];
    for (int i = 0; i < 3; ++i) {
        v[i] = parts[i].toInt(&ok[i]);
        if (!ok[i] || parts[i].isEmpty() || parts[i].size() > 4)
            return {};
    }
    int day, month, year;
    if (parts[0].size() == 4) {  // yyyy/mm/dd
        year = v[0];
        month = v[1];
        day = v[2];
    } else {
        day = v[0];
        month = v[1];
        year = v[2];
        if (parts[2].size() <= 2)
            year += year < 30 ? 2000 : 1900;
    }
    const QDate d(year, month, day);
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

namespace {

// The rewrites on the statement's tokens; false when none applied (`out.sql` is then the
// statement itself).
bool translateTokens(const QString& sql, std::vector<Token>& t, Translation& out)
{

    foldTextColumns(t);

    // DELETE * FROM
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (!isWord(t[i], QLatin1String("DELETE")))
            continue;
        const std::size_t star = nextSolid(t, i + 1);
        if (star < t.size() && t[star].kind == Tok::Punct && t[star].text() == u"*") {
            const std::size_t from = nextSolid(t, star + 1);
            if (from < t.size() && isWord(t[from], QLatin1String("FROM"))) {
                t[star].clear();
                if (star + 1 < t.size() && t[star + 1].kind == Tok::Space)
                    t[star + 1].clear();
            }
        }
    }

    // <table> IN '<file>'
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (!isWord(t[i], QLatin1String("IN")))
            continue;
        const std::size_t lit = nextSolid(t, i + 1);
        if (lit >= t.size() || t[lit].kind != Tok::Text)
            continue;
        std::size_t name = i;
        while (name > 0 && t[name - 1].kind == Tok::Space)
            --name;
        if (name == 0 || (t[name - 1].kind != Tok::Bracket && t[name - 1].kind != Tok::Word))
            continue;
        --name;
        const QString file = unquote(t[lit].text());
        std::size_t index = 0;
        while (index < out.externalFiles.size() && out.externalFiles[index] != file)
            ++index;
        if (index == out.externalFiles.size())
            out.externalFiles.push_back(file);
        QString qualified = QStringLiteral("tesva_ext%1.").arg(index + 1);
        qualified += t[name].text();
        t[name].set(std::move(qualified));
        for (std::size_t k = name + 1; k <= lit; ++k)
            t[k].clear();
    }

    // SELECT [DISTINCT|ALL|DISTINCTROW] TOP n
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (!isWord(t[i], QLatin1String("SELECT")))
            continue;
        std::size_t k = nextSolid(t, i + 1);
        if (k < t.size() && isWord(t[k], QLatin1String("DISTINCTROW")))
            t[k].set(QStringLiteral("DISTINCT"));
        if (k < t.size() && (isWord(t[k], QLatin1String("DISTINCT")) || isWord(t[k], QLatin1String("ALL"))))
            k = nextSolid(t, k + 1);
        if (k >= t.size() || !isWord(t[k], QLatin1String("TOP")))
            continue;
        const std::size_t num = nextSolid(t, k + 1);
        if (num >= t.size() || t[num].kind != Tok::Number)
            continue;
        const QString n = t[num].text().toString();
        for (std::size_t r = k; r <= num; ++r)
            t[r].clear();
        if (num + 1 < t.size() && t[num + 1].kind == Tok::Space)
            t[num + 1].clear();
        // The end of this SELECT: the closing parenthesis of its level, a ";" or the end.
        int depth = 0;
        std::size_t end = num + 1;
        for (; end < t.size(); ++end) {
            if (t[end].kind != Tok::Punct)
                continue;
            if (t[end].text() == u"(")
                ++depth;
            else if (t[end].text() == u")" && --depth < 0)
                break;
            else if (t[end].text() == u";" && depth == 0)
                break;
        }
        std::size_t before = end;
        while (before > num + 1 && t[before - 1].kind == Tok::Space)
            --before;
        t.insert(t.begin() + std::ptrdiff_t(before), Token{Tok::Word, QStringView(), QStringLiteral(" LIMIT ") + n, true});
    }

    // Untouched statements are passed on as they are.
    if (std::none_of(t.begin(), t.end(), [](const Token& tok) { return tok.replaced; })) {
        out.sql = sql;
        return false;
    }
    out.sql.reserve(sql.size() + 16);
    for (const Token& tok : t)
        out.sql += tok.text();
    return true;
}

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

// The skeleton is built from runs of the statement's own text between the literals.
// With `query`, a simple SELECT instead: literals only after its WHERE, so that the result's
// columns keep their names, and no second SELECT, grouping, ordering or limit.
bool parameteriseTokens(const QString& sql, const std::vector<Token>& t, QString& skeleton,
                        std::vector<rt::Variant>& values, bool query = false)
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

} // namespace

Translation translate(const QString& sql)
{
    std::vector<Token> t = tokenize(sql);
    Translation out;
    translateTokens(sql, t, out);
    return out;
}

bool parameterise(const QString& sql, QString& skeleton, std::vector<rt::Variant>& values)
{
    return parameteriseTokens(sql, tokenize(sql), skeleton, values);
}

bool parameteriseQuery(const QString& sql, QString& skeleton, std::vector<rt::Variant>& values)
{
    return parameteriseTokens(sql, tokenize(sql), skeleton, values, true);
}

namespace {

Translation translate(const QString& sql, bool& cacheable, QString& skeleton, std::vector<rt::Variant>& values,
                      bool borrow)
{
    Translation out;
    // A simple write (one INSERT, UPDATE or DELETE without "*", IN, TOP or a sub-select) is
    // one that no rewrite touches, so a statement that parameterises as it stands is its own
    // translation.
    if (parameteriseDirect(sql, skeleton, values, borrow)) {
        cacheable = true;
        out.sql = sql;
        return out;
    }
    std::vector<Token> t = tokenize(sql);
    if (parameteriseTokens(sql, t, skeleton, values)) {
        cacheable = true;
        out.sql = sql;
        return out;
    }
    if (!translateTokens(sql, t, out)) {
        cacheable = false;
    } else {
        const std::vector<Token> again = tokenize(out.sql);
        cacheable = parameteriseTokens(out.sql, again, skeleton, values);
    }
    return out;
}

} // namespace

Translation translate(const QString& sql, bool& cacheable, QString& skeleton, std::vector<rt::Variant>& values)
{
    return translate(sql, cacheable, skeleton, values, false);
}

Translation translateBorrowing(const QString& sql, bool& cacheable, QString& skeleton,
                               std::vector<rt::Variant>& values)
{
    return translate(sql, cacheable, skeleton, values, true);
}



void registerOn(sqlite3* db)
{
    sqlite3_create_collation(db, "FOLD", SQLITE_UTF8, nullptr, foldCollation);
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(db, "like", 2, flags, nullptr, likeFunction, nullptr, nullptr);
    sqlite3_create_function(db, "like", 3, flags, nullptr, likeFunction, nullptr, nullptr);
    sqlite3_create_function(db, "ucase", 1, flags, nullptr, ucaseFunction, nullptr, nullptr);
    sqlite3_create_function(db, "cdate", 1, flags, nullptr, cdateFunction, nullptr, nullptr);
}

} // namespace db::jet
