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
QMutex g_mutex;
QHash<int, QString> g_overrides;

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
    // A program on the PATH's bin/: the folder of the same prefix.
    const QString installed = folder + QStringLiteral("/../share/" TESVA_APP_FOLDER);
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

QString data()
{
    if (QString o = overrideOf(Kind::Data); !o.isEmpty()) return ensure(o);
    if (QString e = fromEnv("TESVA_DATA_DIR"); !e.isEmpty()) return ensure(e);
    return ensure(xdg("XDG_DATA_HOME", QStringLiteral("/.local/share")));
}

QString config()
{
    if (QString o = overrideOf(Kind::Config); !o.isEmpty()) return ensure(o);
    if (QString e = fromEnv("TESVA_CONFIG_DIR"); !e.isEmpty()) return ensure(e);
    return ensure(xdg("XDG_CONFIG_HOME", QStringLiteral("/.config")));
}

QString windows()
{
    if (QString o = overrideOf(Kind::Windows); !o.isEmpty()) return ensure(o);
    if (QString e = fromEnv("TESVA_WINDOWS_DIR"); !e.isEmpty()) return ensure(e);
    return ensure(config() + QStringLiteral("/windows"));
}

QString system()
{
    if (QString o = overrideOf(Kind::System); !o.isEmpty()) return ensure(o);
    if (QString e = fromEnv("TESVA_SYSTEM_DIR"); !e.isEmpty()) return ensure(e);
    return ensure(config() + QStringLiteral("/system"));
}

QString temp()
{
    QString t = overrideOf(Kind::Temp);
    if (t.isEmpty())
        t = QDir::tempPath();
    t = ensure(t);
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
}

void clearOverrides()
{
    QMutexLocker lock(&g_mutex);
    g_overrides.clear();
}

} // namespace rt::folders
