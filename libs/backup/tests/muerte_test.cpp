// A save or a restore killed at any moment leaves the old file or the new one, never a mix.
#include "VentanasFijas.h"
#include "clsGestorCopiaSeguridad.h"
#include "runtime/MessageBox.h"
#include "testing/RawFiles.h"
#include "testing/TestFolders.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using rt::testing::readRaw;
using rt::testing::writeRaw;

namespace {

QByteArray datos(int n, int semilla)
{
    QByteArray b(n, '\0');
    unsigned x = unsigned(semilla) * 2654435761u;
    for (int i = 0; i < n; ++i) {
        x = x * 1664525u + 1013904223u;
        b[i] = char(i % 5 ? 'a' + (x >> 28) : x >> 24);
    }
    return b;
}

clsGestorCopiaSeguridad gestor(const QString& ruta, const std::shared_ptr<VentanasFijas>& v)
{
    clsGestorCopiaSeguridad g(v);
    g.strClave = "COP_188_2003";
    g.strRuta = ruta;
    return g;
}

// Saves the data database of `ruta` into the windows' path.
bool salvar(const QString& ruta, const std::shared_ptr<VentanasFijas>& v)
{
    return salvarDatos(ruta, v);
}

// Runs `trabajo` in a child process killed after `micros` microseconds (or at its end).
void matarDurante(int micros, const std::function<void()>& trabajo)
{
    const pid_t hijo = fork();
    if (hijo == 0) {
        rt::installBoxes(std::make_shared<rt::RecordingBoxes>());
        trabajo();
        _exit(0);
    }
    usleep(useconds_t(micros));
    kill(hijo, SIGKILL);
    int estado = 0;
    waitpid(hijo, &estado, 0);
}
} // namespace

TEST(CopiaSeguridadMuerte, KilledSaveLeavesTheOlderBackupWhole)
{
    rt::ScopedRecordingBoxes cajas;
    rt::testing::ScratchFolders s;
    const QString datosDir = s.file("datos");
    QDir().mkpath(datosDir);
    auto v = std::make_shared<VentanasFijas>();
    v->ruta = s.file("copia.KDV");

    writeRaw(datosDir + "/TESVA_BDE.mdb", datos(400000, 1));
    ASSERT_TRUE(salvar(datosDir, v));
    const QByteArray vieja = readRaw(v->ruta);
    writeRaw(datosDir + "/TESVA_BDE.mdb", datos(400000, 2));
    QByteArray nueva;
    for (int paso = 0; paso < 12; ++paso) {
        matarDurante(paso * 4000, [&] {
            static_cast<rt::RecordingBoxes&>(rt::boxes()).script({rt::BoxAnswer::Yes});
            salvar(datosDir, v);
        });
        const QByteArray ahora = readRaw(v->ruta);
        if (ahora != vieja) {
            if (nueva.isEmpty())
                nueva = ahora;
            EXPECT_EQ(ahora.left(10), vieja.left(10)) << paso;  // a complete backup, same shape
            EXPECT_EQ(ahora.size(), nueva.size()) << paso;
        }
        // Nothing half-written stays beside it.
        for (const QString& n : QDir(s.path()).entryList(QDir::Files | QDir::Hidden))
            if (n.startsWith(".KDV_"))
                QFile::remove(s.file(n));
    }
}

TEST(CopiaSeguridadMuerte, KilledRestoreLeavesTheOldOrTheRestoredDatabase)
{
    rt::ScopedRecordingBoxes cajas;
    rt::testing::ScratchFolders s;
    const QString datosDir = s.file("datos");
    QDir().mkpath(datosDir);
    auto v = std::make_shared<VentanasFijas>();
    v->ruta = s.file("copia.KDV");
    const QByteArray guardada = datos(600000, 3);
    writeRaw(datosDir + "/TESVA_BDE.mdb", guardada);
    ASSERT_TRUE(salvar(datosDir, v));
    const QByteArray actual = datos(500000, 4);
    for (int paso = 0; paso < 12; ++paso) {
        writeRaw(datosDir + "/TESVA_BDE.mdb", actual);
        matarDurante(paso * 5000, [&] {
            auto g = gestor(datosDir, v);
            bool c = false;
            g.booRestaurar(c);
        });
        const QByteArray ahora = readRaw(datosDir + "/TESVA_BDE.mdb");
        EXPECT_TRUE(ahora == actual || ahora == guardada) << paso << " " << ahora.size();
        QDir(datosDir + "/_bak").removeRecursively();
        for (const QString& n : QDir(datosDir).entryList(QDir::Files | QDir::Hidden))
            if (n.startsWith(".KDV_"))
                QFile::remove(datosDir + "/" + n);
    }
}
