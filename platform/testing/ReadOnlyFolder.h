#pragma once
// A folder made read-only for real, for tests of writes on a read-only disk.
//
// The tests run as root here, and root ignores permission bits: a folder without write
// permission is still written. ReadOnlyFolder mounts the folder read-only onto itself (a bind
// mount remounted read-only) for its scope, so that every write below it fails with EROFS as
// on a read-only disk; where mounting is not allowed (no CAP_SYS_ADMIN) mounted() is false and
// the test skips, naming why.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/mount.h>

namespace rt::testing {

class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& path) : m_path(QFile::encodeName(path))
    {
        if (::mount(m_path.constData(), m_path.constData(), nullptr, MS_BIND, nullptr) != 0)
            return;
        m_bound = true;
        m_mounted = ::mount(nullptr, m_path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    }
    ~ReadOnlyFolder()
    {
        if (m_bound)
            ::umount2(m_path.constData(), MNT_DETACH);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool mounted() const { return m_mounted; }

private:
    QByteArray m_path;
    bool m_bound = false;
    bool m_mounted = false;
};

} // namespace rt::testing
