#pragma once
// The pieces of a statement as the dialect's rewrites and its parameterisation read them,
// shared by JetSql.cpp and JetParametros.cpp.
#include "runtime/Variant.h"

#include <QString>
#include <QStringView>
#include <vector>

namespace db::jet {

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

inline bool isWordStart(QChar c) { return c.isLetter() || c == u'_'; }
inline bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

// The tokens refer to `s`, which must outlive them.
inline std::vector<Token> tokenize(const QString& s)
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

inline bool isWord(const Token& t, QLatin1String word)
{
    if (t.kind != Tok::Word)
        return false;
    const QStringView text = t.text();
    return text.size() == word.size() && text.compare(word, Qt::CaseInsensitive) == 0;
}

// Index of the next token that is not blank, from `i` on (size when none).
inline std::size_t nextSolid(const std::vector<Token>& t, std::size_t i)
{
    while (i < t.size() && t[i].kind == Tok::Space)
        ++i;
    return i;
}

inline QString unquote(QStringView literal)
{
    QString inner = literal.mid(1, literal.size() >= 2 ? literal.size() - 2 : 0).toString();
    if (inner.contains(u'\''))
        inner.replace(QLatin1String("''"), QLatin1String("'"));
    return inner;
}


// parameterise() over the statement's tokens (JetParametros.cpp).
bool parameteriseTokens(const QString& sql, const std::vector<Token>& t, QString& skeleton,
                        std::vector<rt::Variant>& values, bool query = false);
// The same for a simple write read straight from its text, without tokens.
bool parameteriseDirect(const QString& sql, QString& skeleton, std::vector<rt::Variant>& values, bool borrow);

} // namespace db::jet
