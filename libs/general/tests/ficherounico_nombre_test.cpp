// A claim holds the file under its name: a file that lost its name between the open and the
// lock is no claim, and a release deletes only the file it holds.
#include "clsFicheroUnico.h"

#include "testing/TestFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <dlfcn.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <utility>

namespace {
// Runs once, right before the next lock is taken.
std::function<void()> g_antesDelBloqueo;
} // namespace

// Every lock of this program goes through here, so that a test can act between a claim's
// open and its lock.
extern "C" int flock(int fd, int operation)
{
    using Real = int (*)(int, int);
    static const Real real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "flock"));
    if (g_antesDelBloqueo)
        std::exchange(g_antesDelBloqueo, nullptr)();
    return real(fd, operation);
}

namespace {

QString reclamar(clsFicheroUnico& f, const QString& carpeta)
{
    return f.strCrear(carpeta, QStringLiteral("Usuario_"), 12, QStringLiteral("TXT"), 1);
}

TEST(FicheroUnicoNombre, HolderEndingBetweenOpenAndLockIsNoClaim)
{
    rt::testing::ScratchFolders folders;
    const QString carpeta = folders.path();
    auto titular = std::make_unique<clsFicheroUnico>();
    ASSERT_EQ(reclamar(*titular, carpeta), carpeta + "/Usuario_0001.TXT");
    // The holder ends (deletes its file, gives its lock up) right after the next claim opened
    // that file.
    g_antesDelBloqueo = [&] { titular.reset(); };
    clsFicheroUnico nuevo;
    const QString ruta = reclamar(nuevo, carpeta);
    EXPECT_EQ(ruta, carpeta + "/Usuario_0001.TXT");
    EXPECT_TRUE(QFileInfo::exists(ruta));
    // A third copy finds that name held.
    clsFicheroUnico tercero;
    EXPECT_EQ(reclamar(tercero, carpeta), carpeta + "/Usuario_0002.TXT");
}

TEST(FicheroUnicoNombre, ReleaseLeavesAFileClaimedSinceUnderItsName)
{
    rt::testing::ScratchFolders folders;
    const QString carpeta = folders.path();
    auto primero = std::make_unique<clsFicheroUnico>();
    const QString ruta = reclamar(*primero, carpeta);
    ASSERT_TRUE(QFile::remove(ruta));
    clsFicheroUnico segundo;
    ASSERT_EQ(reclamar(segundo, carpeta), ruta);
    primero.reset();
    EXPECT_TRUE(QFileInfo::exists(ruta));
    EXPECT_TRUE(segundo.booBorrar());
    EXPECT_FALSE(QFileInfo::exists(ruta));
}

} // namespace
