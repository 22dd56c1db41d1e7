#pragma once
// A folder that fills up, for tests of writes on a full disk.
//
// SmallDisk mounts a small tmpfs on a fresh folder and fills it with one file until only the
// chosen number of bytes is free; every process started below it (the print module, a second
// copy of the program) meets the same full disk. Where mounting is not allowed (no root, no
// CAP_SYS_ADMIN), it falls back to a limit on the size of the files the process and its children
// write (RLIMIT_FSIZE with SIGXFSZ ignored): writing past the chosen size then fails with EFBIG
// as a write on a full disk fails with ENOSPC. mounted() tells which one a test got.
//
// FileSizeLimit is that fallback alone, for one scope.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace rt::testing {

class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64 bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_before);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit l = m_before;
        l.rlim_cur = rlim_t(bytes);
        ::setrlimit(RLIMIT_FSIZE, &l);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_signal);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_before {};
    void (*m_signal)(int) = nullptr;
};

class SmallDisk {
public:
    // A disk of `size` bytes (rounded up to whole pages by tmpfs) with `freeBytes` left free.
    SmallDisk(qint64 size, qint64 freeBytes) : m_path(m_dir.path() + "/disk")
    {
        QDir().mkpath(m_path);
        const QByteArray where = QFile::encodeName(m_path);
        const QByteArray options = "size=" + QByteArray::number(size) + ",mode=0777";
        if (::mount("tmpfs", where.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) == 0) {
            m_mounted = true;
            fill(freeBytes);
        } else {
            m_limit = freeBytes;
        }
    }
    ~SmallDisk()
    {
        delete m_fsize;
        if (m_mounted)
            ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // The folder on the small disk.
    QString path() const { return m_path; }
    QString file(const QString& name) const { return m_path + "/" + name; }
    bool mounted() const { return m_mounted; }

    // The bytes free on the disk now (its filler counted as used).
    qint64 freeBytes() const
    {
        struct statvfs s {};
        if (::statvfs(QFile::encodeName(m_path).constData(), &s) != 0)
            return -1;
        return qint64(s.f_bavail) * qint64(s.f_frsize);
    }

    // Leaves `bytes` free from now on: the filler grows or shrinks. Without a mount, the limit on
    // the size of a file written from now on becomes `bytes` (arm() makes it take effect).
    void leaveFree(qint64 bytes)
    {
        if (m_mounted)
            fill(bytes);
        else
            m_limit = bytes;
    }

    // Without a mount, turns the file-size limit on (until disarm() or the end of the scope);
    // with a mount it does nothing, the disk being full already.
    void arm()
    {
        if (!m_mounted && !m_fsize)
            m_fsize = new FileSizeLimit(m_limit);
    }
    void disarm()
    {
        delete m_fsize;
        m_fsize = nullptr;
    }

private:
    void fill(qint64 freeBytes)
    {
        const QByteArray filler = QFile::encodeName(m_path + "/.filler");
        ::unlink(filler.constData());
        const qint64 available = this->freeBytes();
        qint64 want = available - freeBytes;
        if (want <= 0)
            return;
        const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0)
            return;
        static const QByteArray block(64 * 1024, '\0');
        while (want > 0) {
            const qint64 n = want < block.size() ? want : block.size();
            const ssize_t w = ::write(fd, block.constData(), size_t(n));
            if (w <= 0)
                break;
            want -= w;
        }
        ::fsync(fd);
        ::close(fd);
    }

    QTemporaryDir m_dir;
    QString m_path;
    bool m_mounted = false;
    qint64 m_limit = 0;
    FileSizeLimit* m_fsize = nullptr;
};

} // namespace rt::testing
