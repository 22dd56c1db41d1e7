/*
 * Tests two halves of uninstalling. The first half calls B_DESINSTALADOR directly: it checks the
 * command text, the order of the failure messages, the confirmation and launch of the tool, and
 * the question window. Escenario replaces the confirmation and the process start with callbacks,
 * so Main runs without asking anybody or starting a process. The second half runs the real removal
 * script through /bin/sh over an installation that Instalacion builds in a scratch prefix. There
 * each test installs files and folders, which adds lines to a list, then may alter the disk, and
 * calls quitar() last, because that is what writes the list and runs the tool.
 */
#include "B_DESINSTALADOR.h"

#include "runtime/Folders.h"
#include "runtime/MessageBox.h"
#include "testing/Cortados.h"
#include "testing/RawFiles.h"
#include "testing/TestFolders.h"

#include <QCryptographicHash>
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
// Inputs and recorded results for one or more calls of Main. The callbacks capture this, so an
// instance must stay where it was built: a copy's callbacks would still write into the original.
// carpetas is declared first because the initializer of programa already uses it.
struct Escenario {
    rt::testing::ScratchFolders carpetas;
    rt::ScopedRecordingBoxes cajas;
    QString programa = carpetas.file("programa");
    QString titulo;
    QStringList lanzado;
    QStringList variables;
    // The answer confirmar gives; a test changes it between calls to play a user who refuses and
    // then accepts.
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
        // Records program and arguments as one list with the program first, and reports success.
        // An empty lanzado therefore means that nothing was started.
        entorno.lanzar = [this](const QString& p, const QStringList& a, const QStringList& v) {
            lanzado = QStringList{p} + a;
            variables = v;
            return true;
        };
    }
    // The text is written as Latin-1, so a character outside that set, for example in a scratch
    // path, would not survive.
    void ini(const QString& contenido) { writeRaw(programa + "/Desinstalar.Ini", contenido.toLatin1()); }
};
} // namespace

TEST(Desinstalar, CommandText)
{
    // With code 0 there is no -e or -f, but the blank after the quoted log path remains. Another
    // code, negative ones included, adds both: 3 ends in "-e 3 -f".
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
    // Each case gets one step further than the one before: no ini, no keys, only the log key, then
    // both keys with neither file on disk. In the last one both files are missing and only the log
    // is named, which fixes the order of the two checks.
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
        // The recorder keeps its boxes between calls, so without this the count of one would fail
        // from the second case on.
        e.cajas->clear();
        if (c.ini.isEmpty())
            QFile::remove(e.programa + "/Desinstalar.Ini");
        else
            e.ini(c.ini);
        EXPECT_FALSE(B_DESINSTALADOR::Main(e.entorno));
        // Stops the test when no box was recorded, since last() below needs one.
        ASSERT_EQ(e.cajas->count(), 1u);
        EXPECT_EQ(e.cajas->last().text, c.mensaje);
        EXPECT_EQ(e.cajas->last().title, "Desinstalador");
    }
    // The ini of the last case is still in place, so creating the log leaves the missing tool as
    // the only failure.
    writeRaw(log, "x");
    e.cajas->clear();
    EXPECT_FALSE(B_DESINSTALADOR::Main(e.entorno));
    EXPECT_EQ(e.cajas->texts(), QStringList{"No se encuentra '" + tool + "'."});
    EXPECT_TRUE(e.lanzado.isEmpty());
}

TEST(Desinstalar, StartsTheToolWithItsArgumentsOnlyAfterYes)
{
    Escenario e;
    // Blanks, a semicolon, quotes and $(id) would be split or expanded if the paths passed through
    // a shell command line. The test expects them back unchanged as single list elements.
    const QString log = e.carpetas.file("una carpeta/inst; rm -rf x.log");
    const QString tool = e.carpetas.file("otra carpeta/quitar \"$(id)\".sh");
    QDir().mkpath(e.carpetas.file("una carpeta"));
    QDir().mkpath(e.carpetas.file("otra carpeta"));
    writeRaw(log, "x");
    writeRaw(tool, "x");
    e.ini("[Configuracion]\r\nAppRemovalLog=" + log + "\r\nAppRemovalExe=" + tool + "\r\n");
    // The refusal comes first, while lanzado is still empty; after an accepted run the check for
    // no launch would prove nothing.
    e.respuesta = false;
    EXPECT_FALSE(B_DESINSTALADOR::Main(e.entorno));
    EXPECT_TRUE(e.lanzado.isEmpty());
    EXPECT_EQ(e.titulo, "");  // Aplicacion missing: an empty title
    e.respuesta = true;
    EXPECT_TRUE(B_DESINSTALADOR::Main(e.entorno));
    EXPECT_EQ(e.lanzado, (QStringList{tool, "-n", log}));
    // The user's folders, which the tool never empties, as the programs use them.
    EXPECT_EQ(e.variables, (QStringList{"TESVA_DATA_DIR=" + e.carpetas.file("data"),
                                        "TESVA_CONFIG_DIR=" + e.carpetas.file("config"),
                                        "TESVA_WINDOWS_DIR=" + e.carpetas.file("windows"),
                                        "TESVA_SYSTEM_DIR=" + e.carpetas.file("system")}));
    EXPECT_EQ(e.cajas->count(), 0u);
}

TEST(Desinstalar, WindowAnswersSiOnlyForItsFirstButton)
{
    // Values 0 to 2 click the button with that index and 3 stands for the Escape key, so only the
    // first round may leave booDesinstalar true.
    for (int boton = 0; boton < 4; ++boton) {
        F_DESINST f;
        f.strTitulo = "TESVA 2003";
        // exec() blocks until the window closes, so the action is queued beforehand and runs once
        // the dialog's event loop starts.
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
    // The question says what removing does, whole in its place: the program goes, the user's
    // data and settings stay.
    EXPECT_EQ(f.lbl[0]->text(), QString::fromUtf8("Se quitará el programa instalado. Sus datos y su configuración se "
                                                  "conservan. ¿Desea continuar?"));
    // Compares the height the wrapped text needs at the label's width with the height the label
    // has; a longer text that needs one more line than fits fails here.
    EXPECT_LE(f.lbl[0]->heightForWidth(f.lbl[0]->width()), f.lbl[0]->height());
    // The path is relative, so the picture ends up under the working directory of the test run.
    QDir().mkpath("shots");
    f.grab().save("shots/F_DESINST.png");
    EXPECT_EQ(rt::testing::controlesCortados(f), QStringList());
}

namespace {
// An installation in a scratch prefix with its list as `cmake --install` writes it, and the
// removal tool run over it.
struct Instalacion {
    rt::testing::ScratchFolders s;
    QString prefijo = s.file("prefijo");
    QString programa = prefijo + "/lib/tesva2003";
    QString lista = programa + "/Desinstalar.log";
    // Lines of the list in the order of the calls to fichero() and carpeta(). They reach the disk
    // only in quitar(), so a test can also add raw lines of its own.
    QStringList lineas;
    Instalacion() { QDir().mkpath(programa); }
    // A file installed with its content, on the list.
    QString fichero(const QString& ruta, const QByteArray& contenido = "instalado")
    {
        QDir().mkpath(QFileInfo(ruta).path());
        writeRaw(ruta, contenido);
        // Four fields separated by tabs: F, size in bytes, SHA-256 in hex, path. The hash is of
        // the content as installed, so a later write to the file makes it differ from its line.
        // Hash and path go into one arg() call, so a "%1" inside a path is not taken for a
        // placeholder.
        lineas << QStringLiteral("F\t%1\t%2\t%3")
                      .arg(contenido.size())
                      .arg(QString::fromLatin1(QCryptographicHash::hash(contenido, QCryptographicHash::Sha256).toHex()), ruta);
        return ruta;
    }
    // A folder the installation created, on the list.
    QString carpeta(const QString& ruta)
    {
        QDir().mkpath(ruta);
        lineas << "D\t" + ruta;
        return ruta;
    }
    // Runs the tool with the user's folders in its environment; its output.
    QString quitar(const QStringList& variables = {})
    {
        // The list ends with a line for itself, with "-" for size and hash because it cannot
        // contain its own. The tool thus removes the list too and counts it as a file.
        writeRaw(lista, (lineas.join('\n') + "\nF\t-\t-\t" + lista + "\n").toUtf8());
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        for (const QString& v : variables)
            e.insert(v.section('=', 0, 0), v.section('=', 1));
        p.setProcessEnvironment(e);
        p.start("/bin/sh", {TESVA_REMOVAL_TOOL, "-n", lista});
        EXPECT_TRUE(p.waitForFinished(20000));
        // Exit code 0 is expected even when the tool leaves things behind; what stayed is told
        // only in the output.
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
};
} // namespace

TEST(Desinstalar, RemovalToolRemovesExactlyTheFilesOfItsList)
{
    Instalacion i;
    // Parents are listed before their children, so the tool cannot delete folders in list order:
    // lib/tesva2003 is empty only after ModImp and ModImp/_PRN have gone.
    const QString bin = i.carpeta(i.prefijo + "/bin");
    i.carpeta(i.programa);
    i.carpeta(i.programa + "/ModImp");
    i.carpeta(i.programa + "/ModImp/_PRN");
    const QStringList instalados{i.fichero(bin + "/TESVA_2003"), i.fichero(i.programa + "/TESVA_BDL.MDB"),
                                 i.fichero(i.programa + "/con blanco.txt"), i.fichero(i.programa + "/ModImp/_PRN/F.TXT", ""),
                                 i.fichero(i.programa + "/Desinstalar.Ini")};
    // The sharing lock the programs leave beside a database they opened goes with it.
    writeRaw(i.programa + "/TESVA_BDL.MDB.lck", "");
    // The 6 files are the five installed ones plus the list. The .lck file is removed but not
    // counted.
    EXPECT_EQ(i.quitar(), QString::fromUtf8("Desinstalación terminada: se han quitado 6 ficheros y 4 carpetas."));
    for (const QString& f : instalados)
        EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
    EXPECT_FALSE(QFileInfo::exists(i.prefijo + "/lib/tesva2003"));
    EXPECT_FALSE(QFileInfo::exists(bin));
    EXPECT_TRUE(QFileInfo(i.prefijo + "/lib").isDir());  // not created by the installation
}

// What the installation did not put there, or what changed since, stays and is named: a file
// changed (in its size or only in its bytes), a file of the user's data or configuration folders
// (even one on the list, even through a link), a folder that existed before the installation
// (empty or not), a created folder that still holds something.
TEST(Desinstalar, RemovalToolLeavesAndNamesWhatIsNotAsInstalled)
{
    Instalacion i;
    const QString datos = i.s.file("data"), config = i.s.file("config");
    QDir().mkpath(datos);
    QDir().mkpath(config + "/windows");
    // The data folder is handed to the tool by this link, while deDatos is listed by its real
    // path. Comparing the texts of the paths would not match the two, so links have to be resolved
    // first.
    ASSERT_TRUE(QFile::link(datos, i.s.file("enlace")));
    i.carpeta(i.programa);
    const QString otro = i.fichero(i.programa + "/Otro largo.txt");
    const QString mismo = i.fichero(i.programa + "/Mismo largo.txt");
    const QString intacto = i.fichero(i.programa + "/Intacto.txt");
    const QString deDatos = i.fichero(datos + "/TESVA_BDE.MDB");
    const QString porEnlace = i.fichero(i.s.file("enlace") + "/XW03RED.MDB");
    const QString deConfig = i.fichero(config + "/windows/KDV.INI");
    writeRaw(otro, "cambiado por el usuario");
    // Nine bytes, like "instalado", so the size still agrees and only the hash shows the change.
    writeRaw(mismo, "INSTALADO");
    // bin/ and share/applications/ were there before, empty: not on the list.
    QDir().mkpath(i.prefijo + "/bin");
    QDir().mkpath(i.prefijo + "/share/applications");
    const QString escritorio = i.fichero(i.prefijo + "/share/applications/tesva2003.desktop");
    const QString ayuda = i.carpeta(i.programa + "/_html");
    writeRaw(ayuda + "/nota del usuario.txt", "suya");

    const QString salida = i.quitar({"TESVA_DATA_DIR=" + i.s.file("enlace"), "TESVA_CONFIG_DIR=" + config,
                                     "TESVA_WINDOWS_DIR=" + config + "/windows", "TESVA_SYSTEM_DIR=" + config + "/system"});
    const QString enDatos = QString::fromUtf8(" (en una carpeta de datos o de configuración del usuario)");
    const QString cambiado = QString::fromUtf8(" (ha cambiado desde la instalación)");
    // The 3 files are intacto, escritorio and the list. Files left are named in list order, then
    // the folders with the inner one first, as programa can only be judged after _html. The empty
    // bin and share/applications are not named because the list has no line for them.
    EXPECT_EQ(salida.split('\n'),
              (QStringList{QString::fromUtf8("Desinstalación terminada: se han quitado 3 ficheros y 0 carpetas. Se ha dejado:"),
                           "  " + otro + cambiado, "  " + mismo + cambiado, "  " + deDatos + enDatos,
                           "  " + porEnlace + enDatos, "  " + deConfig + enDatos,
                           "  " + ayuda + QString::fromUtf8("/ (no está vacía)"),
                           "  " + i.programa + QString::fromUtf8("/ (no está vacía)")}));
    for (const QString& f : {otro, mismo, deDatos, porEnlace, deConfig, ayuda + "/nota del usuario.txt"})
        EXPECT_TRUE(QFileInfo::exists(f)) << f.toStdString();
    for (const QString& f : {intacto, escritorio, i.lista})
        EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
    EXPECT_TRUE(QFileInfo(i.prefijo + "/bin").isDir());
    EXPECT_TRUE(QFileInfo(i.prefijo + "/share/applications").isDir());
}

// A list of another shape (the plain paths of an older installation) removes nothing.
TEST(Desinstalar, RemovalToolRemovesNothingOfALineItCannotRead)
{
    Instalacion i;
    const QString f = i.programa + "/TESVA_BDL.MDB";
    writeRaw(f, "x");
    // Three unreadable shapes: a bare path, a D followed by a blank instead of a tab, and an F
    // line whose hash is no SHA-256 and whose path is relative.
    i.lineas << f << "D " + i.programa << "F\t1\tabc\trelativo.txt";
    // The one file counted is the list itself, whose own line is well formed. The unreadable lines
    // are not reported as left behind.
    EXPECT_EQ(i.quitar(), QString::fromUtf8("Desinstalación terminada: se han quitado 1 fichero y 0 carpetas."));
    EXPECT_TRUE(QFileInfo::exists(f));
    EXPECT_FALSE(QFileInfo::exists(i.lista));
}
