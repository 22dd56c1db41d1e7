#include "B_DESINSTALADOR.h"

#include "runtime/Folders.h"
#include "runtime/MessageBox.h"
#include "testing/RawFiles.h"
#include "testing/TestFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

using B_DESINSTALADOR::strComponerComandoDesinstalacion;
using rt::testing::writeRaw;

namespace {
struct Escenario {
    rt::testing::ScratchFolders carpetas;
    rt::ScopedRecordingBoxes cajas;
    QString programa = carpetas.file("programa");
    QString titulo;
    QStringList lanzado;
    bool respuesta = true;
    B_DESINSTALADOR::Entorno entorno;
    Escenario()
    {
        QDir().mkpath(programa);
        rt::folders::setOverride(rt::folders::Kind::Program, programa);
        entorno.confirmar = [this](const QString& t) {
            titulo = t;
            return respuesta;
        };
        entorno.lanzar = [this](const QString& p, const QStringList& a) {
            lanzado = QStringList{p} + a;
            return true;
        };
    }
    void ini(const QString& contenido) { writeRaw(programa + "/Desinstalar.Ini", contenido.toLatin1()); }
};
} // namespace

TEST(Desinstalar, CommandText)
{
    EXPECT_EQ(strComponerComandoDesinstalacion("/app/Remover", "/app/Install.log", 0),
              "\"/app/Remover\" -n \"/app/Install.log\" ");
    EXPECT_EQ(strComponerComandoDesinstalacion("/a b/r", "/c d/l", 3), "\"/a b/r\" -n \"/c d/l\" -e 3 -f");
    EXPECT_EQ(strComponerComandoDesinstalacion("r", "l", -2), "\"r\" -n \"l\" -e -2 -f");
}

TEST(Desinstalar, OnlyTheFirstFailingCheckIsReported)
{
    Escenario e;
    struct Caso {
        QString ini;
        QString mensaje;
    };
    const QString log = e.carpetas.file("inst.log");
    const QString tool = e.carpetas.file("quitar.sh");
    const Caso casos[] = {
        {"", QString::fromUtf8("Este programa desinstala una instalación hecha con «cmake --install». "
                               "No se ha encontrado ninguna en '") + e.programa + "'."},
        {"[Configuracion]\r\n", QString::fromUtf8("No se pueden recuperar los parámetros de desinstalación")},
        {"[Configuracion]\r\nAppRemovalLog=" + log + "\r\n",
         QString::fromUtf8("No se pueden recuperar los parámetros de desinstalación")},
        {"[Configuracion]\r\nAppRemovalLog=" + log + "\r\nAppRemovalExe=" + tool + "\r\n",
         "No se encuentra '" + log + "'."},
    };
    for (const Caso& c : casos) {
        e.cajas->clear();
        if (c.ini.isEmpty())
            QFile::remove(e.programa + "/Desinstalar.Ini");
        else
            e.ini(c.ini);
        EXPECT_FALSE(B_DESINSTALADOR::Main(e.entorno));
        ASSERT_EQ(e.cajas->count(), 1u);
        EXPECT_EQ(e.cajas->last().text, c.mensaje);
        EXPECT_EQ(e.cajas->last().title, "Desinstalador");
    }
    writeRaw(log, "x");
    e.cajas->clear();
    EXPECT_FALSE(B_DESINSTALADOR::Main(e.entorno));
    EXPECT_EQ(e.cajas->texts(), QStringList{"No se encuentra '" + tool + "'."});
    EXPECT_TRUE(e.lanzado.isEmpty());
}

TEST(Desinstalar, StartsTheToolWithItsArgumentsOnlyAfterYes)
{
    Escenario e;
    const QString log = e.carpetas.file("una carpeta/inst; rm -rf x.log");
    const QString tool = e.carpetas.file("otra carpeta/quitar \"$(id)\".sh");
    QDir().mkpath(e.carpetas.file("una carpeta"));
    QDir().mkpath(e.carpetas.file("otra carpeta"));
    writeRaw(log, "x");
    writeRaw(tool, "x");
    e.ini("[Configuracion]\r\nAppRemovalLog=" + log + "\r\nAppRemovalExe=" + tool + "\r\n");
    e.respuesta = false;
    EXPECT_FALSE(B_DESINSTALADOR::Main(e.entorno));
    EXPECT_TRUE(e.lanzado.isEmpty());
    EXPECT_EQ(e.titulo, "");  // Aplicacion missing: an empty title
    e.respuesta = true;
    EXPECT_TRUE(B_DESINSTALADOR::Main(e.entorno));
    EXPECT_EQ(e.lanzado, (QStringList{tool, "-n", log}));
    EXPECT_EQ(e.cajas->count(), 0u);
}

TEST(Desinstalar, WindowAnswersSiOnlyForItsFirstButton)
{
    for (int boton = 0; boton < 4; ++boton) {
        F_DESINST f;
        f.strTitulo = "TESVA 2003";
        QTimer::singleShot(0, &f, [&f, boton] {
            if (boton < 3)
                f.cmd[boton]->click();
            else
            {
                QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QCoreApplication::sendEvent(&f, &esc);
            }
        });
        f.exec();
        EXPECT_EQ(f.booDesinstalar, boton == 0) << boton;
        EXPECT_EQ(f.lbl[1]->text(), "TESVA 2003");
    }
    F_DESINST f;
    f.strTitulo = "TESVA 2003 - Modelo 188";
    f.show();
    QDir().mkpath("shots");
    f.grab().save("shots/F_DESINST.png");
}

TEST(Desinstalar, RemovalToolRemovesExactlyTheFilesOfItsLog)
{
    rt::testing::ScratchFolders s;
    const QString prefijo = s.file("prefijo");
    QDir().mkpath(prefijo + "/bin");
    QDir().mkpath(prefijo + "/share/tesva2003");
    const QStringList instalados{prefijo + "/bin/TESVA_2003", prefijo + "/share/tesva2003/TESVA_BDL.MDB",
                                 prefijo + "/share/tesva2003/con blanco.txt"};
    for (const QString& f : instalados)
        writeRaw(f, "x");
    writeRaw(prefijo + "/share/tesva2003/del usuario.txt", "se queda");
    // The sharing lock the programs leave beside a database they opened goes with it; a lock
    // beside a file of the user's stays.
    writeRaw(prefijo + "/share/tesva2003/TESVA_BDL.MDB.lck", "");
    writeRaw(prefijo + "/share/tesva2003/del usuario.txt.lck", "");
    writeRaw(s.file("manifiesto.txt"), instalados.join('\n').toUtf8());
    QProcess p;
    p.start("/bin/sh", {TESVA_REMOVAL_TOOL, "-n", s.file("manifiesto.txt")});
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 0);
    for (const QString& f : instalados)
        EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
    EXPECT_FALSE(QFileInfo::exists(prefijo + "/share/tesva2003/TESVA_BDL.MDB.lck"));
    EXPECT_TRUE(QFileInfo::exists(prefijo + "/share/tesva2003/del usuario.txt"));
    EXPECT_TRUE(QFileInfo::exists(prefijo + "/share/tesva2003/del usuario.txt.lck"));
    EXPECT_FALSE(QDir(prefijo + "/bin").exists());
}
