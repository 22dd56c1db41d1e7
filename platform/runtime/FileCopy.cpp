#include "FileCopy.h"

#include <QFile>
#include <QSaveFile>
#include <sys/stat.h>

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
    return commitReplacing(target);
}

bool commitReplacing(QSaveFile& file)
{
    // Read before the rename: the target's own bits, or a new file's.
    if (::fchmod(file.handle(), mode_t(replacementMode(file.fileName()))) != 0) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

namespace {
// The process's umask, read without changing it where the system tells it.
mode_t currentUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(mask);
            }
        }
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}
} // namespace

unsigned replacementMode(const QString& target)
{
    struct stat st {};
    if (::stat(QFile::encodeName(target).constData(), &st) == 0)
        return unsigned(st.st_mode & 07777);
    return unsigned(0666 & ~currentUmask());
}

bool giveReplacementMode(const QString& work, const QString& target)
{
    return ::chmod(QFile::encodeName(work).constData(), mode_t(replacementMode(target))) == 0;
}

} // namespace rt
