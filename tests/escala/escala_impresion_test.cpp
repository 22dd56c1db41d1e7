// The print module at its limits on a seeded presentation, run as the built program: an
// administration copy whose barcode needs more than eight blocks, and an Internet file that
// zips to more than 5,000,000 bytes. Each run ends with its grave record (the first one's
// telling that the declaration is too large for the printed form) and a failed exit, leaves no
// filing file behind, and the hand-off's own reading of the error file refuses the stamp.
#include "escala_impresion_datos.h"

#include "Intercambio.h"
#include "runtime/Folders.h"
#include "runtime/LineIO.h"
#include "testing/TestFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// The codes and types ("815 GRV") of the error file's lines.
QStringList codigos(const QString& fichero)
{
    QStringList lineas, r;
    rt::readLines(fichero, lineas);
    for (const QString& l : lineas)
        if (!l.trimmed().isEmpty())
            r << l.mid(20, 3) + u' ' + l.mid(24, 5).trimmed();
    return r;
}

} // namespace

TEST(LimitesModulo, ParanConSuErrorGraveYNadaQueSellar)
{
    struct Caso {
        const char* nombre;
        int perceptores;
        int copiasAdministracion;
        bool internet;
        const char* codigo;
    };
    const Caso casos[] = {
        {"barcode of more than eight blocks", 3000, 1, false, "816 GRV"},
        {"Internet file zipped over 5,000,000 bytes", 250000, 0, true, "920 GRV"},
    };
    rt::folders::setOverride(rt::folders::Kind::Program, QStringLiteral(TESVA_PROGRAM_DIR_PATH));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        rt::testing::ScratchFolders carpetas;
        const QString raiz = carpetas.file(QStringLiteral("run"));
        const QString bde = carpetas.file(QStringLiteral("TESVA_BDE.MDB"));
        const QString datos = carpetas.file(QStringLiteral("DATOS.TXT"));
        QString error;
        ASSERT_TRUE(escala::booLlenarBaseDatos(bde, c.perceptores, 7u, error)) << error.toStdString();
        ASSERT_TRUE(escala::booEscribirFicheroDatos(bde, datos, error)) << error.toStdString();
        const QString internet = c.internet ? raiz + QStringLiteral("/SALIDA.188") : QString();
        const QString par = raiz + QStringLiteral("/PARAMETROS.INI");
        ASSERT_TRUE(escala::booEscribirParametros(par, raiz, datos, 0, c.copiasAdministracion, internet));

        const escala::Ejecucion e = escala::ejecutarModulo(par, raiz, 900);
        EXPECT_GT(e.salida, 0);
        EXPECT_EQ(e.cajas, QStringList()) << e.cajas.join(u'\n').toStdString();
        const QString errores = raiz + QStringLiteral("/ERRORES.TXT");
        const QStringList cod = codigos(errores);
        EXPECT_TRUE(cod.contains(QString::fromLatin1(c.codigo))) << cod.join(u',').toStdString();
        if (c.internet) {
            EXPECT_FALSE(QFileInfo::exists(internet));
        }
        EXPECT_TRUE(QDir(raiz + QStringLiteral("/disco")).entryList(QDir::Files | QDir::Hidden).isEmpty());
        QString motivo = QStringLiteral("<unset>");
        EXPECT_TRUE(intercambio::booHayErrorGrave(errores, intercambio::strFormatoErrores(), motivo));
        EXPECT_EQ(motivo, QString());
    }
}
