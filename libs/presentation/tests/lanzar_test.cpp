#include "clsGesPresentacion.h"

#include "B_Utilidades_Comun.h"
#include "runtime/MessageBox.h"
#include "ui/WindowOwner.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest/QSpontaneKeyEvent>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {
// A child program in a folder whose name holds a blank: it writes its arguments, one a line,
// into salida.txt beside it, waits a little and ends with status 3.
QString crearHijo(const QTemporaryDir& dir)
{
    QDir(dir.path()).mkdir("Mod Imp");
    const QString ruta = dir.path() + "/Mod Imp/hijo.sh";
    QFile f(ruta);
    f.open(QIODevice::WriteOnly);
    f.write("#!/bin/sh\nsleep 0.2\nfor a in \"$@\"; do echo \"$a\"; done > \"$(dirname \"$0\")/salida.txt\"\nexit 3\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return ruta;
}
QByteArray leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
bool sinEspera(QProcess&) { return false; }
} // namespace

TEST(LanzarProceso, BlocksUntilTheChildEndsAndKeepsItsStatus)
{
    QTemporaryDir dir;
    const QString hijo = crearHijo(dir);
    rt::ScopedRecordingBoxes boxes;
    int estado = -1;
    ASSERT_TRUE(booLanzarProceso(hijo + " " + dir.path() + "/par metros.ini", true, &estado));
    EXPECT_EQ(estado, 3);
    // Written before the call returned, the argument whole, blanks and all.
    EXPECT_EQ(leer(dir.path() + "/Mod Imp/salida.txt"), (dir.path() + "/par metros.ini\n").toUtf8());

    clsGesPresentacion g;
    EXPECT_EQ(g.booLlamarModuloImpresion("   "), rt::Variant(true));
    EXPECT_EQ(g.booLlamarModuloImpresion(hijo + " "), rt::Variant(true));
    EXPECT_EQ(g.intCodigoSalidaModulo(), 3);
    EXPECT_EQ(boxes->count(), 0u);
}

// A file named by a shorter blank-delimited prefix of the program's path does not take the
// line: the longest prefix that names an existing file is the program.
TEST(LanzarProceso, TheProgramIsTheLongestPrefixNamingAFile)
{
    QTemporaryDir dir;
    const QString hijo = crearHijo(dir);
    QFile corto(dir.path() + "/Mod");
    ASSERT_TRUE(corto.open(QIODevice::WriteOnly));
    corto.close();
    corto.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    rt::ScopedRecordingBoxes boxes;
    int estado = -1;
    ASSERT_TRUE(booLanzarProceso(hijo + " " + dir.path() + "/par metros.ini", true, &estado));
    EXPECT_EQ(estado, 3);
    EXPECT_EQ(leer(dir.path() + "/Mod Imp/salida.txt"), (dir.path() + "/par metros.ini\n").toUtf8());
    EXPECT_EQ(boxes->count(), 0u);
}

TEST(LanzarProceso, FailsWhenTheProgramIsMissingOrTheWaitCannotBeMade)
{
    QTemporaryDir dir;
    const QString hijo = crearHijo(dir);
    rt::ScopedRecordingBoxes boxes;
    clsGesPresentacion g;
    EXPECT_EQ(g.booLlamarModuloImpresion(dir.path() + "/no/hay/XWMODIMP.EXE param.ini"), rt::Variant(false));
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().title, "booLanzarProceso");
    EXPECT_EQ(boxes->last().kind, rt::BoxKind::Information);

    boxes->clear();
    utilidades_comun::setEsperaProceso(sinEspera);
    EXPECT_FALSE(booLanzarProceso(hijo + " x", true));
    utilidades_comun::setEsperaProceso(nullptr);
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().title, "booLanzarProceso");
}

// While the program waits, its windows repaint and the user's clicks, keys and the window
// manager's close go nowhere: not to the window meanwhile, nor to it once the wait is over.
TEST(LanzarProceso, WhileItWaitsTheWindowsRepaintAndTakeNoInput)
{
    QWidget ventana;
    auto* boton = new QPushButton(QStringLiteral("Salir"), &ventana);
    int pulsado = 0;
    QObject::connect(boton, &QPushButton::clicked, [&] { ++pulsado; });
    int pintadas = 0;
    struct Contador : QObject {
        int& n;
        explicit Contador(int& c) : n(c) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            n += e->type() == QEvent::Paint;
            return false;
        }
    } contador(pintadas);
    boton->installEventFilter(&contador);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    // A child that ends once the file `fin` is there (or after 10 s).
    QTemporaryDir dir;
    const QString hijo = dir.path() + "/espera.sh", fin = dir.path() + "/fin";
    {
        QFile f(hijo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\ni=0\nwhile [ ! -e \"$1\" ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i+1)); done\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The user's input during the wait, then a repaint asked for; once the button has painted
    // again, the child is let go.
    int antes = 0;
    bool repintada = false;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        if (pintadas == antes)
            return;
        repintada = true;
        vigia.stop();
        QFile(fin).open(QIODevice::WriteOnly);
    });
    QTimer::singleShot(50, &ventana, [&] {
        QTest::mouseClick(boton, Qt::LeftButton);
        QTest::keyClick(boton, Qt::Key_Space);
        // The window manager's close, as the window system delivers it.
        QCloseEvent cerrar;
        QSpontaneKeyEvent::setSpontaneous(&cerrar);
        QApplication::instance()->notify(ventana.windowHandle(), &cerrar);
        antes = pintadas;
        boton->update();
        vigia.start(20);
    });
    rt::ScopedRecordingBoxes boxes;
    ASSERT_TRUE(booLanzarProceso(hijo + " " + fin, true));
    EXPECT_TRUE(repintada);
    QApplication::processEvents();
    EXPECT_EQ(pulsado, 0);
    EXPECT_TRUE(ventana.isVisible());
    EXPECT_EQ(boxes->count(), 0u);
    // Once the wait is over the window takes input again.
    QTest::mouseClick(boton, Qt::LeftButton);
    EXPECT_EQ(pulsado, 1);
}

// The module is told the window the user works in, the window shown over the main window when
// there is one; with no window shown it is told none.
TEST(LanzarProceso, TheModuleIsHandedTheWindowInFront)
{
    QTemporaryDir dir;
    const QString hijo = dir.path() + "/hijo.sh";
    {
        QFile f(hijo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nprintf '%s' \"$TESVA_VENTANA_DUENA\" > \"$(dirname \"$0\")/duena.txt\"\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    clsGesPresentacion g;
    rt::ScopedRecordingBoxes boxes;
    const QString plataforma = QGuiApplication::platformName() + u':';
    ASSERT_EQ(g.booLlamarModuloImpresion(hijo), rt::Variant(true));
    EXPECT_EQ(leer(dir.path() + "/duena.txt"), QByteArray());

    QMainWindow principal;
    principal.show();
    principal.activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(g.booLlamarModuloImpresion(hijo), rt::Variant(true));
    EXPECT_EQ(leer(dir.path() + "/duena.txt"), (plataforma + QString::number(principal.winId())).toUtf8());
    principal.setEnabled(false);
    QWidget seleccion;
    seleccion.show();
    QApplication::processEvents();
    ASSERT_EQ(g.booLlamarModuloImpresion(hijo), rt::Variant(true));
    EXPECT_EQ(leer(dir.path() + "/duena.txt"), (plataforma + QString::number(seleccion.winId())).toUtf8());
    EXPECT_EQ(boxes->count(), 0u);
}

TEST(NombreFicheroInternet, BuildsEveryNameAndBoxesEveryWrongInput)
{
    QTemporaryDir dir;
    const QString F = dir.path();
    rt::ScopedRecordingBoxes boxes;
    clsGesPresentacion g;
    const QString anio = QString::number(QDate::currentDate().year());
    struct Caso {
        int ejercicio;
        const char* periodicidad;
        int periodo;
        int declaraciones;
        const char* nif;
        const char* nombre;
        const char* caja;
    } casos[] = {
        {2003, "a", 0, 1, "12345678Z", "2003A00i12345678.188", nullptr},
        {2003, "A", 7, 1, "123Z", "2003A00i123Z.188", nullptr},
        {2003, " m ", 3, 1, "x", "2003M03iX.188", nullptr},
        {2003, "T", 5, 1, "N", "2003T00iN.188", "Número de periodo erróneo '5' para una periodicidad 'T'.(Se asume 0)."},
        {2003, "M", 0, 1, "N", "2003M00iN.188", "Número de periodo erróneo '0' para una periodicidad 'M'.(Se asume 0)."},
        {2003, "S", 13, 1, "N", "2003S00iN.188", "Número de periodo erróneo '13' se asume 0"},
        {2003, "M", -1, 1, "N", "2003M00iN.188", "Número de periodo erróneo '-1' se asume 0"},
        {2003, "Q", 7, 1, "N", "2003X07iN.188", "Periodicidad para el nombre del fichero de internet incorrecta: 'Q'"},
        {-1, "A", 0, 1, "N", nullptr, "Ejercicio incorrecto '-1' se asume '"},
    };
    for (const Caso& c : casos) {
        boxes->clear();
        const QString r = g.strNombreFicheroInternet(std::int16_t(c.ejercicio), c.periodicidad, std::int16_t(c.periodo),
                                                     c.declaraciones, c.nif, "188", F);
        if (c.nombre)
            EXPECT_EQ(r, F + "/" + c.nombre);
        else
            EXPECT_EQ(r, F + "/" + anio + "A00iN.188");
        if (c.caja) {
            ASSERT_EQ(boxes->count(), 1u) << c.nombre;
            EXPECT_TRUE(boxes->last().text.startsWith(QString::fromUtf8(c.caja))) << boxes->last().text.toStdString();
            EXPECT_EQ(boxes->last().kind, rt::BoxKind::None);
        } else {
            EXPECT_EQ(boxes->count(), 0u) << c.nombre;
        }
    }
    boxes->clear();
    // Several declarations: numbered past the existing files, the NIF ignored.
    EXPECT_EQ(g.strNombreFicheroInternet(2003, "A", 0, 3, "12345678Z", "188", F), F + "/2003A00cE000001.188");
    QFile(F + "/2003A00cE000001.188").open(QIODevice::WriteOnly);
    EXPECT_EQ(g.strNombreFicheroInternet(2003, "A", 0, 0, "", "188", F), F + "/2003A00cE000002.188");
    for (int i = 2; i <= 4999; ++i)
        QFile(F + QString("/2003A00cE%1.188").arg(i, 6, 10, QChar('0'))).open(QIODevice::WriteOnly);
    EXPECT_EQ(boxes->count(), 0u);
    // Every name taken: no existing file is handed out.
    EXPECT_EQ(g.strNombreFicheroInternet(2003, "A", 0, 3, "", "188", F), "");
    EXPECT_EQ(boxes->count(), 1u);
}
