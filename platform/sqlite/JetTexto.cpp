// The engine's text rules as SQLite sees them: the folding collation FOLD, LIKE with the
// engine's wildcards, UCase and CDate.
#include "JetSql.h"

#include "runtime/Fold.h"

#include <QDate>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <sqlite3.h>

namespace db::jet {

namespace {

// ---------------------------------------------------------------- folding

inline std::uint32_t weight(char32_t c) { return rt::foldWeight(c); }

// Works in whole code points, so a character that QString holds as a surrogate pair counts as one
// for "?" and for sets.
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
    // A "]" directly after "[" or "[!" is a member of the set, not its end: in "[]]" the first one
    // is tested and the second closes, leaving `next` at 3.
    while (j < p.size() && (p[j] != U']' || first)) {
        first = false;
        const char32_t lo = p[j];
        // A "-" makes a range only with a bound on both sides; in "[a-]" the "a" and the "-" are
        // two plain members.
        if (j + 2 < p.size() && p[j + 1] == U'-' && p[j + 2] != U']') {
            // The bounds are compared by fold weight, so "[a-c]" also takes "B".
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
    // A set without its "]" runs to the end of the pattern, and `next` then stays at the pattern's
    // size.
    next = j < p.size() ? j + 1 : j;
    return hit != negate;
}

// On a mismatch the last "*" takes one more character and the rest of the pattern is tried again;
// earlier stars need no retry. With "xaby" and "*ab*", "x" fails against "a", so the star takes
// it; "ab" then matches and the second star takes "y".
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
            // Tested before the wildcards, so that an escaped "*" compares as a plain character.
            // An escape that ends the pattern has nothing to escape and is read as an ordinary
            // pattern character.
            if (escape && pc == escape && pi + 1 < p.size()) {
                matched = weight(p[pi + 1]) == weight(v[vi]);
                nextP = pi + 2;
            } else if (pc == U'*') {
                starP = pi;
                // The star starts out empty; starV is where its run would end, and it moves on by
                // one at each retry.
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
    // The value is used up, so what is left of the pattern must be stars, which match nothing: ""
    // is like "*" but not like "?".
    while (pi < p.size() && p[pi] == U'*')
        ++pi;
    return pi == p.size();
}

// ---------------------------------------------------------------- SQL functions

QString valueText(sqlite3_value* v)
{
    // The text is fetched before its length, because this call may convert the value to UTF-8 and
    // the byte count must be that of the converted form.
    const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return QString::fromUtf8(t, sqlite3_value_bytes(v));
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    const QByteArray b = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which die with `b` on return.
    sqlite3_result_text(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

int foldCollation(void*, int na, const void* a, int nb, const void* b)
{
    return rt::foldCompareUtf8(static_cast<const unsigned char*>(a), na, static_cast<const unsigned char*>(b), nb);
}

void likeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // A null value, pattern or escape gives null, as SQL expects, so such a row does not pass a
    // WHERE.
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

// Day 0 is 30 December 1899 and the fraction, the time of day, is dropped: 37685.75 gives
// "2003-03-05".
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
    // cdate() reports a bad text as an empty string; here that becomes an SQL error whose message
    // carries the number 3464.
    if (result.isEmpty()) {
        sqlite3_result_error(ctx, "#3464 CDate", -1);
        return;
    }
    resultText(ctx, result);
}

} // namespace

bool like(const QString& value, const QString& pattern)
{
    return likeMatch(codePoints(value), codePoints(pattern), 0);
}

QString cdate(const QString& text)
{
    const QString s = text.trimmed();
    QString datePart = s.section(u' ', 0, 0);
    const QString timePart = s.section(u' ', 1).trimmed();
    // The time does not reach the result, but a text whose time cannot be read is refused whole.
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
    // Four digits in the first part mean year first; otherwise the day leads, so 05/03/2003 is 5
    // March.
    if (parts[0].size() == 4) {  // yyyy/mm/dd
        year = v[0];
        month = v[1];
        day = v[2];
    } else {
        day = v[0];
        month = v[1];
        year = v[2];
        // Two-digit years from 00 to 29 fall in the 2000s and the others in the 1900s: 29 gives
        // 2029, 30 gives 1930.
        if (parts[2].size() <= 2)
            year += year < 30 ? 2000 : 1900;
    }
    // QDate checks the calendar, so 31/02/2003 passes the number checks and is refused here.
    const QDate d(year, month, day);
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

// SQLite runs the LIKE operator through the function "like", with a third argument when there is
// an ESCAPE, so both forms are replaced. This has to be done on every connection, since a column
// declared COLLATE FOLD cannot be compared where the collation is unknown.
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
