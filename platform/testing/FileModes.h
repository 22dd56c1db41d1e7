#pragma once
// Permission bits in tests: the process's umask set for one scope, and a file's bits read or
// set.
#include <QFile>
#include <QString>
#include <sys/stat.h>

namespace rt::testing {

class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : m_before(::umask(mask)) {}
    ~ScopedUmask() { ::umask(m_before); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t m_before;
};

// The file's permission bits, -1 when it cannot be read.
inline int modeOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

inline void setMode(const QString& path, int mode)
{
    ::chmod(QFile::encodeName(path).constData(), mode_t(mode));
}

} // namespace rt::testing
