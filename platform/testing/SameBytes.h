#pragma once
// Whether two files hold the same bytes, read a block at a time (large outputs of benchmarks).
#include <QByteArray>
#include <QFile>
#include <QString>

namespace rt::testing {

inline bool sameBytes(const QString& a, const QString& b)
{
    QFile fa(a), fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    while (!fa.atEnd()) {
        const QByteArray x = fa.read(1 << 20);
        if (x.isEmpty() || fb.read(x.size()) != x)
            return false;
    }
    return fb.atEnd();
}

} // namespace rt::testing
