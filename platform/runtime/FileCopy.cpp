#include "FileCopy.h"

#include "Error.h"
#include "WriteGuard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rt {

bool copyReplacing(const QString& from, const QString& to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    QSaveFile target(to);
    if (!openHeld(target))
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
    // The bytes still buffered written now: a commit that cannot write them (a full disk) would
    // put a short file in the target's place. Read before the rename: the target's own bits, or
    // a new file's.
    if (!file.flush() || ::fchmod(file.handle(), mode_t(replacementMode(file.fileName()))) != 0) {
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

void holdWorkFile(int fd)
{
    if (fd >= 0)
        ::flock(fd, LOCK_SH | LOCK_NB);
}

bool openHeld(QSaveFile& file)
{
    // A save file follows a link in its place: one that leads out of the data folder goes first.
    if (!ignoreErrors([&] { guardWrite(file.fileName(), WriteKind::Replace); }) || !file.open(QIODevice::WriteOnly))
        return false;
    holdWorkFile(file.handle());
    return true;
}

namespace {
// Removes a plain file that no living writer holds.
void removeUnheld(const QString& file)
{
    const QByteArray path = QFile::encodeName(file);
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        ::unlink(path.constData());
    ::close(fd);
}

// The name without its last work-file ending (".XXXXXX", six letters or digits), or a null
// string when it has none.
QString withoutWorkEnding(const QString& name)
{
    constexpr int kLetras = 6;
    const qsizetype dot = name.size() - kLetras - 1;
    if (dot <= 0 || name[dot] != u'.')
        return {};
    for (qsizetype i = dot + 1; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')))
            return {};
    }
    return name.left(dot);
}
} // namespace

void removeStrayWorkFiles(const QString& target)
{
    const QFileInfo info(target);
    const QString name = info.fileName();
    if (!name.isEmpty())
        removeStrayWorkFiles(info.absolutePath(), [&](const QString& t) { return t == name; });
}

void removeStrayWorkFiles(const QString& folder, const std::function<bool(const QString& targetName)>& ours)
{
    const QDir dir(folder);
    for (const QString& c : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        bool stray = false;
        for (QString t = withoutWorkEnding(c); !t.isNull() && !stray; t = withoutWorkEnding(t))
            stray = ours(t);
        if (stray)
            removeUnheld(dir.filePath(c));
    }
}

FolderHold::FolderHold(const QString& folder)
{
    if (folder.isEmpty())
        return;
    m_fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd >= 0)
        ::flock(m_fd, LOCK_SH | LOCK_NB);
}

FolderHold::~FolderHold()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void removeStrayFiles(const QString& folder, const std::function<bool(const QString& name)>& stray)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    // The folder is taken for the removal: held by some work, it keeps everything.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        const QDir dir(folder);
        for (const QString& c : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
            if (stray(c))
                removeUnheld(dir.filePath(c));
    }
    ::close(fd);
}

} // namespace rt
