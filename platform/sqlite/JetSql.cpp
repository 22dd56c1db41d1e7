// The statement rewrites of the dialect (TOP, DELETE *, the text columns of a CREATE or ALTER
// TABLE, a table of another file) and the translation that ties them to the parameterisation.
#include "JetSql.h"

#include "JetTokens.h"

#include <algorithm>

namespace db::jet {

namespace {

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
} // namespace

Translation translate(const QString& sql)
{
    std::vector<Token> t = tokenize(sql);
    Translation out;
    translateTokens(sql, t, out);
    return out;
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
} // namespace db::jet
