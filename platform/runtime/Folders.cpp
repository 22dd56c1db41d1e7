/*
 * Finds the folders the program works with and keeps the data folder out of any program folder.
 * folderOf() picks a path from an override, an environment variable or a default, in that order;
 * where() then moves the data folder aside if needed, and data(), config() and the like also
 * create the result. guarded() lists the data folder and the working folder and caches the list.
 * The overrides, the working folder and that cache are shared between threads under one mutex.
 */
#include "Folders.h"
#include "Version.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QStandardPaths>

namespace rt::folders {

namespace {
// Guards the four variables below. It is not recursive, so no function that takes it may be called
// while it is held.
QMutex g_mutex;
QHash<int, QString> g_overrides;
QString g_working;
QStringList g_guarded;  // empty until asked for after a change
QByteArray g_guardedVariables;

QString overrideOf(Kind k)
{
    QMutexLocker lock(&g_mutex);
    return g_overrides.value(int(k));
}

QString ensure(const QString& path)
{
    QDir().mkpath(path);
    return QDir::cleanPath(path);
}

QString fromEnv(const char* name)
{
    return QString::fromLocal8Bit(qgetenv(name));
}

QString home()
{
    return QDir::homePath();
}

QString xdg(const char* var, const QString& fallback)
{
    QString base = fromEnv(var);
    if (base.isEmpty())
        base = home() + fallback;
    return base + QStringLiteral("/") + QStringLiteral(TESVA_APP_FOLDER);
}

QString executableFolder()
{
    // applicationDirPath() needs the application object; before one exists the folder comes from
    // the process's own link in /proc.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    QFileInfo self(QStringLiteral("/proc/self/exe"));
    return self.canonicalFilePath().isEmpty() ? QString() : QFileInfo(self.canonicalFilePath()).path();
}
} // namespace

QString programOfExecutable(const QString& folder)
{
    if (folder.isEmpty())
        return QString();
    // A program on the PATH's bin/: the program folder of the same prefix.
    const QString installed = folder + QStringLiteral("/../" TESVA_INSTALLED_PROGRAM_DIR);
    if (QFileInfo(installed).isDir())
        return QDir::cleanPath(installed);
    // The print module, in ModImp/ of the program folder.
    if (QFileInfo(folder).fileName() == u"ModImp")
        return QDir::cleanPath(folder + QStringLiteral("/.."));
    return QString();
}

QString program()
{
    if (QString o = overrideOf(Kind::Program); !o.isEmpty()) return QDir::cleanPath(o);
    if (QString e = fromEnv("TESVA_PROGRAM_DIR"); !e.isEmpty()) return QDir::cleanPath(e);
    if (QString p = programOfExecutable(executableFolder()); !p.isEmpty()) return p;
    return QDir::cleanPath(QStringLiteral(TESVA_BUILD_PROGRAM_DIR));
}

// Resolves links even when the end of the path does not exist yet: it climbs to the nearest
// existing folder, resolves that and puts the missing part back. With /a/link leading to /b,
// /a/link/x/y gives /b/x/y when x is missing.
QString resolved(const QString& path)
{
    QString existing = QDir::cleanPath(QDir(path).absolutePath());
    QString rest;
    while (!QFileInfo::exists(existing)) {
        const QFileInfo f(existing);
        // The root is its own parent, so the climb ends there.
        if (f.path() == existing)
            break;
        rest = rest.isEmpty() ? f.fileName() : f.fileName() + u'/' + rest;
        existing = f.path();
    }
    QString real = QFileInfo(existing).canonicalFilePath();
    if (real.isEmpty())
        real = existing;
    return rest.isEmpty() ? real : join(real, rest);
}

namespace {
// The folder of a kind, not created: its override, its variable, its default.
QString folderOf(Kind kind)
{
    if (QString o = overrideOf(kind); !o.isEmpty()) return QDir::cleanPath(o);
    switch (kind) {
    case Kind::Program:
        return program();
    case Kind::Data: {
        QString wanted = fromEnv("TESVA_DATA_DIR");
        if (wanted.isEmpty())
            wanted = xdg("XDG_DATA_HOME", QStringLiteral("/.local/share"));
        return QDir::cleanPath(wanted);
    }
    case Kind::Config:
        if (QString e = fromEnv("TESVA_CONFIG_DIR"); !e.isEmpty()) return QDir::cleanPath(e);
        return QDir::cleanPath(xdg("XDG_CONFIG_HOME", QStringLiteral("/.config")));
    case Kind::Windows:
        if (QString e = fromEnv("TESVA_WINDOWS_DIR"); !e.isEmpty()) return QDir::cleanPath(e);
        // Built on the Config folder, so an override or variable for Config moves this one too
        // unless it has its own.
        return folderOf(Kind::Config) + QStringLiteral("/windows");
    case Kind::System:
        if (QString e = fromEnv("TESVA_SYSTEM_DIR"); !e.isEmpty()) return QDir::cleanPath(e);
        return folderOf(Kind::Config) + QStringLiteral("/system");
    case Kind::Temp:
        return QDir::cleanPath(QDir::tempPath());
    }
    return QString();
}
} // namespace

QString dataBesideProgram(const QString& wanted, const QString& programFolder)
{
    // The program folder that holds the wanted folder: this program's, or an installation's (its
    // uninstaller's settings mark it), as the one in ~/.local is for a program run from a build.
    const QString w = resolved(wanted);
    QString holder;
    // Both sides are resolved first, so that a link into the program folder is recognised. With
    // the program in /opt/p and /opt/p/datos wanted, the holder is /opt/p and the result
    // /opt/p-datos; whatever followed the holder in the wanted path is dropped.
    if (!programFolder.isEmpty() && sameOrInside(w, resolved(programFolder))) {
        holder = QDir::cleanPath(QDir(programFolder).absolutePath());
    } else {
        // Climbs from the wanted folder itself up to the root; the nearest folder with the
        // settings file wins.
        for (QString f = w; holder.isEmpty();) {
            if (QFileInfo::exists(f + QStringLiteral("/Desinstalar.Ini")))
                holder = f;
            const QString parent = QFileInfo(f).path();
            if (parent == f)
                break;
            f = parent;
        }
    }
    if (holder.isEmpty())
        return QDir::cleanPath(wanted);
    const QFileInfo p(holder);
    return join(p.path(), p.fileName() + QStringLiteral("-datos"));
}

QString where(Kind kind)
{
    const QString folder = folderOf(kind);
    return kind == Kind::Data ? dataBesideProgram(folder, program()) : folder;
}

QString data()
{
    return ensure(where(Kind::Data));
}

QString config()
{
    return ensure(where(Kind::Config));
}

QString windows()
{
    return ensure(where(Kind::Windows));
}

QString system()
{
    return ensure(where(Kind::System));
}

QString temp()
{
    QString t = ensure(where(Kind::Temp));
    // The result always ends in a slash, so a file name can be appended directly.
    if (!t.endsWith(u'/'))
        t += u'/';
    return t;
}

QString current()
{
    return QDir::currentPath();
}

QString join(const QString& folder, const QString& name)
{
    if (folder.isEmpty()) return name;
    if (folder.endsWith(u'/')) return folder + name;
    return folder + u'/' + name;
}

void setOverride(Kind kind, const QString& folder)
{
    QMutexLocker lock(&g_mutex);
    if (folder.isEmpty())
        g_overrides.remove(int(kind));
    else
        g_overrides.insert(int(kind), folder);
    // Cleared for every kind, not just Data: an override of Program can also change where the data
    // folder ends up.
    g_guarded.clear();
}

void clearOverrides()
{
    QMutexLocker lock(&g_mutex);
    g_overrides.clear();
    g_working.clear();
    g_guarded.clear();
}

void setWorking(const QString& folder)
{
    QMutexLocker lock(&g_mutex);
    g_working = folder;
    g_guarded.clear();
}

QStringList guarded()
{
    // The variables the data folder is found by, in case they change during a run.
    const QByteArray variables = qgetenv("TESVA_DATA_DIR") + '\n' + qgetenv("XDG_DATA_HOME") + '\n' +
                                 qgetenv("TESVA_PROGRAM_DIR") + '\n' + qgetenv("HOME");
    {
        // The lock is released before the list is rebuilt, because where() and working() take the
        // same mutex and would otherwise deadlock.
        QMutexLocker lock(&g_mutex);
        if (!g_guarded.isEmpty() && g_guardedVariables == variables)
            return g_guarded;
    }
    // Not made here: a writer elsewhere (the uninstaller's) does not bring the data folder back.
    QStringList g{QDir::cleanPath(QFileInfo(where(Kind::Data)).absoluteFilePath())};
    if (const QString w = working(); !w.isEmpty())
        g << QDir::cleanPath(QFileInfo(w).absoluteFilePath());
    QMutexLocker lock(&g_mutex);
    g_guarded = g;
    g_guardedVariables = variables;
    return g;
}

QString working()
{
    QMutexLocker lock(&g_mutex);
    return g_working;
}

bool sameOrInside(const QString& folder, const QString& base)
{
    // The slash keeps /a/bc from counting as inside /a/b. This compares text only, so both paths
    // must already be in the same clean, absolute form.
    return folder == base || folder.startsWith(base.endsWith(u'/') ? base : base + u'/');
}

} // namespace rt::folders
