#include "FileCopy.h"

#include <QFile>
#include <QSaveFile>

namespace rt {

bool copyReplacing(const QString& from, const QString& to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly))
        return false;
    while (!source.atEnd()) {
        const QByteArray block = source.read(1 << 16);
        if (source.error() != QFileDevice::NoError || target.write(block) != block.size())
            return false;
    }
    return target.commit();
}

} // namespace rt
