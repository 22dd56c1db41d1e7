// The built print module printing the fixture declaration on a CUPS scheduler started by the
// test, whose file queue "OFICINA" cannot print near the edges of the sheet and takes Letter by
// default: refusing, the run fails with its grave message naming the printer and why, hands
// over nothing and leaves the drive's earlier file; accepting, the three documents go to the queue under their names, on A4, their
// text inside what the printer can print, and the barcodes of the administration exemplar read
// back the run's records. Skipped where cupsd is not installed.
#include "Salidas.h"
#include "Simbolos.h"

#include "CupsPrivado.h"
#include "PdfTexto.h"

#include <QDir>
#include <QFile>
#include <cups/cups.h>
#include <gtest/gtest.h>

using namespace pmsal;

namespace {

bool escribir(const QString& ruta, const QByteArray& bytes)
{
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The text of the error file's first record of that code, with the records that carry it on.
QString descripcion(const Entorno& e, const QString& codigo)
{
    QString texto;
    bool dentro = false;
    for (const QString& l : e.lineasErrores()) {
        const QString tipo = l.mid(24, 5).trimmed();
        if (dentro && tipo != u"-----")
            break;
        if (dentro)
            texto += u' ' + l.mid(30).trimmed();
        else if (l.mid(20, 3) == codigo) {
            texto = l.mid(30).trimmed();
            dentro = true;
        }
    }
    return texto;
}

} // namespace

TEST(ModuloEnCups, LosImpresosEnUnaImpresoraConMargenes)
{
    cupstest::CupsPrivado cups;
    if (!cups.available())
        GTEST_SKIP() << cups.why().toStdString();
    ASSERT_TRUE(cups.addQueue("OFICINA", cupstest::ppdOficina()));
    for (bool rechaza : {true, false}) {
        SCOPED_TRACE(rechaza ? "rejecting" : "accepting");
        ASSERT_TRUE(cups.run(rechaza ? "cupsreject" : "cupsaccept", {"OFICINA"}));
        Entorno e;
        QDir().mkpath(e.carpetas.file("tmp"));
        e.escribirParametros({{"IMPRESORA", "OFICINA"}});
        const QByteArray anterior = "de una presentación anterior\r\n";
        ASSERT_TRUE(escribir(e.carpetaUnidad() + "/SE2003", anterior));
        const int salida = ejecutarPrograma(e);
        if (rechaza) {
            EXPECT_NE(salida, 0);
            EXPECT_EQ(e.codigos(), (QStringList{"780 MEN", "825 GRV", "800 MEN"}));
            EXPECT_TRUE(cups.documents().isEmpty());
            EXPECT_EQ(e.leer(e.carpetaUnidad() + "/SE2003"), anterior);
            continue;
        }
        EXPECT_EQ(salida, 0);
        EXPECT_EQ(e.codigos(), (QStringList{"780 MEN", "790 MEN"}));
        EXPECT_EQ(cups.jobNames(), (QStringList{"Modelo 188. Ejemplar Administración", "Etiquetas Modelo 188",
                                                "Modelo 188. Ejemplar Interesado"}));
        const QStringList documentos = cups.documents();
        ASSERT_EQ(documentos.size(), 3);
        for (const QString& d : documentos) {
            const auto paginas = cupstest::leerPdf(d);
            ASSERT_FALSE(paginas.empty()) << d.toStdString();
            for (const auto& p : paginas) {
                EXPECT_NEAR(p.ancho, 595, 1);
                EXPECT_NEAR(p.alto, 842, 1);
                const QRectF caja = p.cajaTexto();
                EXPECT_GE(caja.left(), 18) << d.toStdString();
                EXPECT_GE(caja.top(), 36) << d.toStdString();
                EXPECT_LE(caja.right(), 577) << d.toStdString();
                EXPECT_LE(caja.bottom(), 806) << d.toStdString();
            }
        }
        QByteArray explotado;
        EXPECT_GE(leerSimbolos(documentos[0], 2, e.carpetas.path(), explotado), 1);
        EXPECT_EQ(explotado, e.leer(e.carpetaDatos() + QStringLiteral("/KDVPDF.txt")));
        // What the printer got: the last document, through the queue's filters, on A4.
        ASSERT_TRUE(cups.waitForOutput("OFICINA"));
        EXPECT_NEAR(cupstest::leerPdf(cups.output("OFICINA")).at(0).alto, 842, 1);
    }
}

// A queue that holds what it takes (stopped) and takes one job at a time: the administration
// exemplar waits in it and the labels are refused. The failed run takes the exemplar back, so
// that it does not print once the queue starts, names nothing as printed, and leaves the drive
// as it was. Why the labels were refused is said in the run's language, in both.
TEST(ModuloEnCups, UnaEjecucionRechazadaAMitadRetiraLoQueLaColaGuarda)
{
    cupstest::CupsPrivado cups("MaxJobsPerPrinter 1");
    if (!cups.available())
        GTEST_SKIP() << cups.why().toStdString();
    ASSERT_TRUE(cups.addQueue("OFICINA", cupstest::ppdOficina()));
    ASSERT_TRUE(cups.run("cupsdisable", {"OFICINA"}));
    Entorno e;
    QDir().mkpath(e.carpetas.file("tmp"));
    e.escribirParametros({{"IMPRESORA", "OFICINA"}});
    const QByteArray anterior = "de una presentación anterior\r\n";
    ASSERT_TRUE(escribir(e.carpetaUnidad() + "/SE2003", anterior));
    EXPECT_NE(ejecutarPrograma(e), 0);
    // The grave message runs on over a second record, the scheduler's words in brackets.
    const QStringList codigos{"780 MEN", "825 GRV", "000 -----", "800 MEN"};
    EXPECT_EQ(e.codigos(), codigos) << e.lineasErrores().join(u'\n').toStdString();
    EXPECT_EQ(cups.jobNames(), QStringList{"Modelo 188. Ejemplar Administración"});
    EXPECT_EQ(cups.jobStates(), QList<int>{IPP_JSTATE_CANCELED});
    EXPECT_EQ(e.leer(e.carpetaUnidad() + "/SE2003"), anterior);
    EXPECT_EQ(QDir(e.carpetaUnidad()).entryList(QDir::Files | QDir::Hidden), QStringList{"SE2003"});
    EXPECT_TRUE(descripcion(e, "825").startsWith(
        "No se han podido imprimir los impresos: 'OFICINA' (la impresora no admite más trabajos por ahora ["))
        << descripcion(e, "825").toStdString();

    Entorno vasco;
    QDir().mkpath(vasco.carpetas.file("tmp"));
    vasco.escribirParametros({{"IMPRESORA", "OFICINA"}, {"IDIOMA", "E"}});
    EXPECT_NE(ejecutarPrograma(vasco), 0);
    EXPECT_EQ(vasco.codigos(), codigos);
    EXPECT_TRUE(descripcion(vasco, "825").startsWith(
        "Ezin izan dira inprimakiak inprimatu: 'OFICINA' (inprimagailuak ez du lan gehiagorik onartzen oraingoz ["))
        << descripcion(vasco, "825").toStdString();
    EXPECT_EQ(cups.jobStates(), (QList<int>{IPP_JSTATE_CANCELED, IPP_JSTATE_CANCELED}));
    // Started, the queue prints nothing.
    ASSERT_TRUE(cups.run("cupsenable", {"OFICINA"}));
    EXPECT_FALSE(cups.waitForOutput("OFICINA", 3000));
}
