#include "Ini.h"
#include "FileCopy.h"
#include "Text.h"

#include <QFile>
#include <QMutex>
#include <QSaveFile>
#include <QSet>
#include <vector>

namespace rt::ini {

namespace {

struct Line {
    QString text;
    QByteArray ending;  // "\r\n", "\n", "\r" or "" for the last line
    QByteArray bytes;   // the line as read, while its text is unchanged (what decoding it
                        // lost, such as bytes that are not UTF-8, stays in the file)
    bool read = false;
};

struct Lines {
    std::vector<Line> lines;
    bool utf8 = false;  // read behind the UTF-8 mark
};

// A file whose text Windows-1252 cannot hold is kept in UTF-8 behind this mark.
const QByteArray kMarcaUtf8 = QByteArrayLiteral("\xEF\xBB\xBF");

// The first use of a file in a run removes the work files that a write of it stopped before
// its rename left beside it.
void tidyOnce(const QString& path)
{
    static QMutex mutex;
    static QSet<QString> tidied;
    {
        QMutexLocker lock(&mutex);
        if (tidied.contains(path))
            return;
        tidied.insert(path);
    }
    rt::removeStrayWorkFiles(path);
}

Lines load(const QString& path)
{
    Lines result;
    tidyOnce(path);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return result;
    const QByteArray all = f.readAll();
    const bool utf8 = all.startsWith(kMarcaUtf8);
    result.utf8 = utf8;
    auto& lines = result.lines;
    auto line = [utf8](QByteArray b, QByteArray ending) {
        return Line{utf8 ? QString::fromUtf8(b) : fromAnsi(b), std::move(ending), std::move(b), true};
    };
    qsizetype start = utf8 ? kMarcaUtf8.size() : 0;
    const qsizetype n = all.size();
    for (qsizetype i = start; i < n; ++i) {
        const char c = all[i];
        if (c == '\r' || c == '\n') {
            const bool crlf = c == '\r' && i + 1 < n && all[i + 1] == '\n';
            lines.push_back(line(all.mid(start, i - start), crlf ? QByteArray("\r\n") : QByteArray(1, c)));
            if (crlf)
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.push_back(line(all.mid(start), {}));
    return result;
}

// Windows-1252 while every line fits it; otherwise UTF-8 behind its mark, so that no
// character (of a path, say) is lost. A line left as read in a file that keeps its encoding
// keeps its bytes.
bool save(const QString& path, const Lines& file)
{
    bool ansi = true;
    for (const Line& l : file.lines)
        ansi = ansi && fitsAnsi(l.text);
    const bool sameEncoding = ansi != file.utf8;
    QByteArray out = ansi ? QByteArray() : kMarcaUtf8;
    for (const Line& l : file.lines) {
        if (l.read && sameEncoding)
            out += l.bytes;
        else
            out += ansi ? toAnsi(l.text) : l.text.toUtf8();
        out += l.ending;
    }
    QSaveFile f(path);
    if (!rt::openHeld(f))
        return false;
    if (f.write(out) != out.size())
        return false;
    return rt::commitReplacing(f);
}

QString blankTrim(const QString& s)
{
    qsizetype b = 0, e = s.size();
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (b < e && blank(s[b])) ++b;
    while (e > b && blank(s[e - 1])) --e;
    return s.mid(b, e - b);
}

bool same(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0 || a.toUpper() == b.toUpper();
}

// A section header's name, or a null string when the line is not a header.
QString headerName(const QString& line)
{
    const QString t = blankTrim(line);
    if (!t.startsWith(u'['))
        return QString();
    const auto close = t.indexOf(u']');
    const QString name = close < 0 ? t.mid(1) : t.mid(1, close - 1);
    QString r = blankTrim(name);
    if (r.isNull())
        r = QStringLiteral("");
    return r;
}

bool isComment(const QString& line)
{
    const QString t = blankTrim(line);
    return t.startsWith(u';');
}

struct Entry {
    QString key;
    QString value;
    bool hasValue = false;  // the line has "="; a line without it is listed with its
                            // section's lines but is no key
};

// Splits an entry line; false for comments, headers and blank lines.
bool parseEntry(const QString& line, Entry& e)
{
    if (isComment(line) || !headerName(line).isNull())
        return false;
    const QString t = blankTrim(line);
    if (t.isEmpty())
        return false;
    const auto eq = t.indexOf(u'=');
    if (eq < 0) {
        e.key = t;
        e.value.clear();
        e.hasValue = false;
    } else {
        e.key = blankTrim(t.left(eq));
        e.value = blankTrim(t.mid(eq + 1));
        e.hasValue = true;
    }
    return true;
}

QString unquote(const QString& v)
{
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        return v.mid(1, v.size() - 2);
    return v;
}

// Index range [first, end) of the first section named `section`; first = header index.
bool findSection(const std::vector<Line>& lines, const QString& section, std::size_t& header, std::size_t& end)
{
    const QString want = blankTrim(section);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const QString h = headerName(lines[i].text);
        if (!h.isNull() && same(h, want)) {
            header = i;
            end = i + 1;
            while (end < lines.size() && headerName(lines[end].text).isNull())
                ++end;
            return true;
        }
    }
    return false;
}

} // namespace

int getString(const QString& section, const QString& key, const QString& defaultValue,
              QString& out, int bufferSize, const QString& path)
{
    out.clear();
    if (bufferSize <= 0)
        return 0;
    const auto lines = load(path).lines;
    std::size_t h = 0, e = 0;
    QString value;
    bool found = false;
    if (findSection(lines, section, h, e)) {
        const QString want = blankTrim(key);
        for (std::size_t i = h + 1; i < e; ++i) {
            Entry en;
            if (parseEntry(lines[i].text, en) && en.hasValue && same(en.key, want)) {
                value = unquote(en.value);
                found = true;
                break;
            }
        }
    }
    if (!found) {
        value = defaultValue;
        while (value.endsWith(u' ') || value.endsWith(u'\t'))
            value.chop(1);
    }
    out = value.left(bufferSize - 1);
    return int(out.size());
}

QString readString(const QString& path, const QString& section, const QString& key,
                   const QString& defaultValue, int bufferSize)
{
    QString out;
    getString(section, key, defaultValue, out, bufferSize, path);
    return out;
}

QStringList keys(const QString& path, const QString& section)
{
    QStringList result;
    const auto lines = load(path).lines;
    std::size_t h = 0, e = 0;
    if (!findSection(lines, section, h, e))
        return result;
    for (std::size_t i = h + 1; i < e; ++i) {
        Entry en;
        if (parseEntry(lines[i].text, en) && en.hasValue)
            result << en.key;
    }
    return result;
}

QStringList sections(const QString& path)
{
    QStringList result;
    for (const Line& l : load(path).lines) {
        const QString h = headerName(l.text);
        if (!h.isNull())
            result << h;
    }
    return result;
}

QStringList sectionLines(const QString& path, const QString& section)
{
    QStringList result;
    const auto lines = load(path).lines;
    std::size_t h = 0, e = 0;
    if (!findSection(lines, section, h, e))
        return result;
    for (std::size_t i = h + 1; i < e; ++i) {
        Entry en;
        if (parseEntry(lines[i].text, en))
            result << blankTrim(lines[i].text);
    }
    return result;
}

namespace {

// The value written into the loaded lines: the key created, with its section when missing,
// or replaced in place.
void assign(std::vector<Line>& lines, const QString& section, const QString& key, const QString& value)
{
    const QString sec = blankTrim(section);
    const QString k = blankTrim(key);
    const QString entry = k + u'=' + value;
    std::size_t h = 0, e = 0;
    // A line that gets one after it needs its end; every other line keeps its own.
    auto endLine = [&lines](std::size_t i) {
        if (lines[i].ending.isEmpty())
            lines[i].ending = "\r\n";
    };
    if (!findSection(lines, sec, h, e)) {
        if (!lines.empty())
            endLine(lines.size() - 1);
        lines.push_back({u'[' + sec + u']', "\r\n", {}, false});
        lines.push_back({entry, "\r\n", {}, false});
        return;
    }
    std::size_t lastEntry = h;
    for (std::size_t i = h + 1; i < e; ++i) {
        Entry en;
        if (parseEntry(lines[i].text, en)) {
            if (same(en.key, k)) {
                lines[i].text = en.key + u'=' + value;
                lines[i].read = false;
                return;
            }
            lastEntry = i;
        }
    }
    endLine(lastEntry);
    lines.insert(lines.begin() + std::ptrdiff_t(lastEntry + 1), Line{entry, "\r\n", {}, false});
}

} // namespace

bool writeString(const QString& path, const QString& section, const QString& key, const QString& value)
{
    auto file = load(path);
    assign(file.lines, section, key, value);
    return save(path, file);
}

bool writeStrings(const QString& path, const std::vector<Assignment>& values)
{
    if (values.empty())
        return true;
    auto file = load(path);
    for (const Assignment& a : values)
        assign(file.lines, a.section, a.key, a.value);
    return save(path, file);
}

bool removeKey(const QString& path, const QString& section, const QString& key)
{
    auto file = load(path);
    auto& lines = file.lines;
    std::size_t h = 0, e = 0;
    if (!findSection(lines, section, h, e))
        return true;
    for (std::size_t i = h + 1; i < e; ++i) {
        Entry en;
        if (parseEntry(lines[i].text, en) && same(en.key, blankTrim(key))) {
            lines.erase(lines.begin() + std::ptrdiff_t(i));
            return save(path, file);
        }
    }
    return true;
}

bool removeSection(const QString& path, const QString& section)
{
    auto file = load(path);
    auto& lines = file.lines;
    std::size_t h = 0, e = 0;
    if (!findSection(lines, section, h, e))
        return true;
    lines.erase(lines.begin() + std::ptrdiff_t(h), lines.begin() + std::ptrdiff_t(e));
    return save(path, file);
}

} // namespace rt::ini
