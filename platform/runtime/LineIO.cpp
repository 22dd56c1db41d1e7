#include "LineIO.h"
#include "FileCopy.h"
#include "Text.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <cstring>

namespace rt {

bool LineReader::atEnd() const
{
    return m_desde >= m_bloque.size() && m_dev.atEnd();
}

bool LineReader::rellenar()
{
    // What is left of the block moves to its start, then the device's next bytes follow it.
    constexpr qsizetype kBloque = 1 << 16;
    m_bloque.remove(0, m_desde);
    m_desde = 0;
    const qsizetype antes = m_bloque.size();
    m_bloque.resize(antes + kBloque);
    const qint64 n = m_dev.read(m_bloque.data() + antes, kBloque);
    m_bloque.resize(antes + std::max<qint64>(n, 0));
    return n > 0;
}

bool LineReader::next(QByteArray& line)
{
    line.resize(0);
    if (atEnd())
        return false;
    // The line runs up to the next CR, which is taken with a LF after it. The device is read a
    // large block at a time, ahead of the lines given.
    for (;;) {
        if (m_desde >= m_bloque.size() && !rellenar())
            return true;
        const char* inicio = m_bloque.constData() + m_desde;
        const qsizetype quedan = m_bloque.size() - m_desde;
        const char* cr = static_cast<const char*>(std::memchr(inicio, '\r', std::size_t(quedan)));
        if (!cr) {
            line.append(inicio, quedan);
            m_desde = m_bloque.size();
            continue;
        }
        line.append(inicio, qsizetype(cr - inicio));
        m_desde += (cr - inicio) + 1;
        if (m_desde >= m_bloque.size())
            rellenar();
        if (m_desde < m_bloque.size() && m_bloque.at(m_desde) == '\n')
            ++m_desde;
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
    // The bytes and the line's end in room kept from line to line (a long line's of its own).
    thread_local QByteArray guardado;
    QByteArray propio;
    QByteArray& b = line.size() < 65536 ? guardado : propio;
    b.resize(line.size() + 2);
    char* d = b.data();
    toAnsi(line, d);
    d[line.size()] = '\r';
    d[line.size() + 1] = '\n';
    return device.write(d, b.size()) == b.size();
}

bool writeLines(const QString& path, const QStringList& lines)
{
    QSaveFile f(path);
    if (!openHeld(f))
        return false;
    for (const QString& l : lines)
        if (!writeLine(f, l))
            return false;
    return commitReplacing(f);
}

} // namespace rt
