#pragma once
// Byte-exact file access for tests: fixtures are written and results read back as raw bytes,
// with no code page or line-end handling in between.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QString>
#include <gtest/gtest.h>

namespace rt::testing {

// Writes `bytes` as the whole content of the file (the test fails when it cannot be opened).
inline void writeRaw(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The whole content of the file ("" when it cannot be read).
inline QByteArray readRaw(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Each file of the folder, hidden ones too, by name with its whole content.
inline QMap<QString, QByteArray> filesOf(const QString& folder)
{
    QMap<QString, QByteArray> m;
    for (const QString& n : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        m[n] = readRaw(folder + u'/' + n);
    return m;
}

// Writes each file of `files` (name -> content) into the folder.
inline void writeFiles(const QString& folder, const QMap<QString, QByteArray>& files)
{
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        writeRaw(folder + u'/' + it.key(), it.value());
}

// Bytes this process has handed to write() so far (-1 where the system does not tell).
inline qint64 bytesWritten()
{
    QFile f("/proc/self/io");
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("wchar:"))
            return l.mid(6).trimmed().toLongLong();
    return -1;
}

} // namespace rt::testing
