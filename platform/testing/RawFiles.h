#pragma once
// Byte-exact file access for tests: fixtures are written and results read back as raw bytes,
// with no code page or line-end handling in between.
#include <QByteArray>
#include <QFile>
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
