#include "LineIO.h"
#include "FileCopy.h"
#include "Text.h"

#include <QFile>
#include <cstring>
#include <QSaveFile>

namespace rt {

bool LineReader::atEnd() const
{
    return m_dev.atEnd();
}

bool LineReader::next(QByteArray& line)
{
    line.resize(0);
    if (m_dev.atEnd())
        return false;
    // Read in blocks: the line runs up to the next CR, which is taken with a LF after it.
    // Blocks about the length of a record line, looked at where the device holds them.
    for (;;) {
        char block[512];
        const qint64 n = m_dev.peek(block, sizeof block);
        if (n <= 0)
            return true;
        const char* cr = static_cast<const char*>(std::memchr(block, '\r', std::size_t(n)));
        if (!cr) {
            line.append(block, qsizetype(n));
            m_dev.skip(n);
            continue;
        }
        line.append(block, qsizetype(cr - block));
        m_dev.skip(cr - block + 1);
        char lf = 0;
        if (m_dev.peek(&lf, 1) == 1 && lf == '\n')
            m_dev.skip(1);
        return true;
    }
}

bool LineReader::next(QString& line)
{
    const bool ok = next(m_bruto);
    line = fromAnsi(m_bruto);
    return ok;
}

QList<QByteArray> splitLines(const QByteArray& text)
{
    QList<QByteArray> out;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] == '\r') {
            out << text.mid(start, i - start);
            if (i + 1 < n && text[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        out << text.mid(start);
    return out;
}

bool readLines(const QString& path, QStringList& lines)
{
    lines.clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& l : splitLines(f.readAll()))
        lines << fromAnsi(l);
    return true;
}

bool writeLine(QIODevice& device, const QString& line)
{
    QByteArray b = toAnsi(line);
    b += "\r\n";
    return device.write(b) == b.size();
}

bool writeLines(const QString& path, const QStringList& lines)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    for (const QString& l : lines)
        if (!writeLine(f, l))
            return false;
    return commitReplacing(f);
}

} // namespace rt
