/* Interposed by LD_PRELOAD into a child that performs one write under test.
 * Once the child calls tesva_kill_arm(), every write to a regular file (copies in the
 * kernel, sendfile and copy_file_range, included), every fsync,
 * fdatasync and rename is counted; when TESVA_KILL_AT names a count, the process kills
 * itself with SIGKILL just before that call reaches the system. tesva_kill_disarm()
 * stops counting and stores the count in the file TESVA_KILL_COUNT_FILE names.
 * A program the code under test starts (the print module, say) is armed from its start
 * to its exit instead when TESVA_KILL_WHOLE_RUN is set in its environment. A program a
 * child starts dies with the child: a killed write leaves nothing running behind it. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

static int armed;
static long counted;
static long killAt = -1;

void tesva_kill_arm(void)
{
    const char* at = getenv("TESVA_KILL_AT");
    killAt = at && *at ? atol(at) : -1;
    counted = 0;
    armed = 1;
}

long tesva_kill_disarm(void)
{
    armed = 0;
    const char* path = getenv("TESVA_KILL_COUNT_FILE");
    if (path && *path) {
        char text[32];
        int n = snprintf(text, sizeof text, "%ld\n", counted);
        int fd = (int)syscall(SYS_openat, AT_FDCWD, path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            syscall(SYS_write, fd, text, (size_t)n);
            syscall(SYS_close, fd);
        }
    }
    return counted;
}

__attribute__((constructor)) static void armWholeRun(void)
{
    const char* child = getenv("TESVA_KILL_CHILD");
    if (child && *child) {
        // The child names itself the owner of what it starts; a program it started dies
        // with it, also when it died before the program got here.
        const char* owner = getenv("TESVA_KILL_OWNER");
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (owner && *owner) {
            if (getppid() != (pid_t)atol(owner))
                raise(SIGKILL);
        } else {
            char pid[32];
            snprintf(pid, sizeof pid, "%ld", (long)getpid());
            setenv("TESVA_KILL_OWNER", pid, 1);
        }
    }
    const char* whole = getenv("TESVA_KILL_WHOLE_RUN");
    if (whole && *whole)
        tesva_kill_arm();
}

__attribute__((destructor)) static void disarmWholeRun(void)
{
    const char* whole = getenv("TESVA_KILL_WHOLE_RUN");
    if (armed && whole && *whole)
        tesva_kill_disarm();
}

static void point(void)
{
    if (!armed)
        return;
    ++counted;
    if (counted == killAt)
        raise(SIGKILL);
}

static void filePoint(int fd)
{
    struct stat st;
    if (armed && fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        point();
}

#define REAL(name) static __typeof__(&name) real_##name; if (!real_##name) real_##name = (__typeof__(&name))dlsym(RTLD_NEXT, #name)

ssize_t write(int fd, const void* buf, size_t n)
{
    REAL(write);
    filePoint(fd);
    return real_write(fd, buf, n);
}

ssize_t pwrite(int fd, const void* buf, size_t n, off_t off)
{
    REAL(pwrite);
    filePoint(fd);
    return real_pwrite(fd, buf, n, off);
}

ssize_t pwrite64(int fd, const void* buf, size_t n, off64_t off)
{
    REAL(pwrite64);
    filePoint(fd);
    return real_pwrite64(fd, buf, n, off);
}

ssize_t writev(int fd, const struct iovec* v, int n)
{
    REAL(writev);
    filePoint(fd);
    return real_writev(fd, v, n);
}

int fsync(int fd)
{
    REAL(fsync);
    point();
    return real_fsync(fd);
}

int fdatasync(int fd)
{
    REAL(fdatasync);
    point();
    return real_fdatasync(fd);
}

int rename(const char* from, const char* to)
{
    REAL(rename);
    point();
    return real_rename(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to)
{
    REAL(renameat);
    point();
    return real_renameat(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags)
{
    REAL(renameat2);
    point();
    return real_renameat2(fromDir, from, toDir, to, flags);
}

ssize_t sendfile(int out, int in, off_t* offset, size_t n)
{
    REAL(sendfile);
    filePoint(out);
    return real_sendfile(out, in, offset, n);
}

ssize_t sendfile64(int out, int in, off64_t* offset, size_t n)
{
    REAL(sendfile64);
    filePoint(out);
    return real_sendfile64(out, in, offset, n);
}

ssize_t copy_file_range(int in, off64_t* inOffset, int out, off64_t* outOffset, size_t n, unsigned flags)
{
    REAL(copy_file_range);
    filePoint(out);
    return real_copy_file_range(in, inOffset, out, outOffset, n, flags);
}
