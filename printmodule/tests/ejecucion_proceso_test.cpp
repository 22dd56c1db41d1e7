// The built program, run as a process on the empty data file: the error file it leaves is the
// one the same run leaves in process (the start message's date aside), and it exits non-zero.
#include "Ejecucion.h"

#include "GesPro_Progreso.h"
#include "PrincipalFicheros.h"

#include "runtime/Folders.h"
#include "runtime/MessageBox.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

using namespace pmrun;

namespace {

// The error file without the start message's date and time (positions 41 to 59).
QByteArray sinFecha(QByteArray p_Errores)
{
    const qsizetype i = p_Errores.indexOf("780 MEN");
    if (i >= 0)
        p_Errores.replace(i + 30, 19, QByteArray(19, '#'));
    return p_Errores;
}

TEST(Proceso, TheProgramLeavesTheLoopsErrorFileAndExitsNonZero)
{
    rt::ScopedRecordingBoxes cajas;
    Entorno e;
    e.ejecutar();
    const QByteArray enProceso = e.leer(e.ficheroErrores());
    ASSERT_FALSE(enProceso.isEmpty());

    QFile(e.ficheroErrores()).remove();
    QProcess programa;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    entorno.insert(QStringLiteral("TESVA_PROGRAM_DIR"), e.carpetas.file(QStringLiteral("programa")));
    entorno.insert(QStringLiteral("TESVA_DATA_DIR"), e.carpetas.file(QStringLiteral("data")));
    programa.setProcessEnvironment(entorno);
    programa.start(QStringLiteral(TESVA_XWMODIMP), {e.ficheroParametros()});
    ASSERT_TRUE(programa.waitForFinished(60000));
    EXPECT_EQ(programa.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(programa.exitCode(), 0);
    EXPECT_EQ(sinFecha(e.leer(e.ficheroErrores())), sinFecha(enProceso));
}

} // namespace

namespace {

TEST(Proceso, TheProgressWindowPassesTheUsersCancelOn)
{
    ProgresoVentana v;
    v.setStrIdioma(QStringLiteral("C"));
    v.setCurProgreso(rt::Amount::fromInt(40));
    EXPECT_EQ(v.curProgreso(), rt::Amount::fromInt(40));
    EXPECT_FALSE(v.booCancelado());
    v.gestor().ventana().booCancelado = true;
    EXPECT_TRUE(v.booCancelado());
}

} // namespace
