#pragma once
// Small file helpers for the electronic-output tests.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <random>

namespace eouttest {

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QByteArray randomBytes(int n, unsigned seed)
{
    std::mt19937 gen(seed);
    QByteArray b(n, '\0');
    for (char& c : b)
        c = char(gen() & 0xFF);
    return b;
}

inline QByteArray sampleText(int n)
{
    static const QByteArray words =
        "0188 2003 DECLARANTE EJEMPLO S.L.      00000012345N PERCEPTOR  ORBELDIA 48 \r\n";
    QByteArray b;
    for (int i = 0; b.size() < n; ++i)
        b += words.mid(i % 7, words.size() - i % 7);
    b.truncate(n);
    return b;
}

} // namespace eouttest
