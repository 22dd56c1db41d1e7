// Printed runs on a printer of the print system. A run whose documents all reached the printer
// ends as a run to PDF files does; one whose printer is not installed, whose print system is gone
// or whose queue refuses a document ends with its grave message naming the printer and why, then
// 800, is not completed, shows no box, hands nothing more to the printer, takes back what the
// queue still holds and leaves the drive's earlier diskette file. The Internet sheet
// the printer does not take leaves the Internet run done, with a warning that names it.
#include "Salidas.h"
#include "Simbolos.h"

#include "PdfTexto.h"

#include "printer/PrintSystem.h"
#include "printer/Printer.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pmsal;

namespace {

const QString kAdm = QStringLiteral("Modelo 188. Ejemplar Administración");
const QString kInt = QStringLiteral("Modelo 188. Ejemplar Interesado");
const QString kEtq = QStringLiteral("Etiquetas Modelo 188");

// The description of the error file's record of that code, with the lines that go on with it.
QString texto(const Entorno& e, const QString& codigo)
{
    QString t;
    bool sigue = false;
    for (const QString& l : e.lineasErrores()) {
        if (sigue && l.mid(20, 3) == u"000")
            t += u' ' + l.mid(30).trimmed();  // the blank it was broken at is not written
        else if ((sigue = t.isEmpty() && l.mid(20, 3) == codigo))
            t = rt::rtrim(l.mid(30));
    }
    return t.trimmed();
}

// What an earlier presentation left in the drive's folder: one file, or volumes.
QMap<QString, QByteArray> juegoAnterior(const Entorno& e, bool volumenes)
{
    QMap<QString, QByteArray> juego;
    const QStringList nombres = volumenes ? QStringList{"SE2003.001", "SE2003.002"} : QStringList{"SE2003"};
    for (const QString& n : nombres)
        juego[n] = QByteArray("de una presentación anterior: ") + n.toLatin1() + "\r\n";
    for (auto it = juego.cbegin(); it != juego.cend(); ++it) {
        QFile f(e.carpetaUnidad() + u'/' + it.key());
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(it.value()) == it.value().size());
    }
    return juego;
}

QMap<QString, QByteArray> unidad(const Entorno& e)
{
    QMap<QString, QByteArray> hay;
    const QDir d(e.carpetaUnidad());
    for (const QString& n : d.entryList(QDir::Files | QDir::Hidden))
        hay[n] = e.leer(d.filePath(n));
    return hay;
}

} // namespace

// The diskette filing file takes the place of the drive's earlier set only once every form went
// to the printer; a run that failed leaves that set byte for byte, takes back what the print
// system still holds of its forms and names those that had already printed.
TEST(Impresora, LosImpresosQueNoLleganALaImpresoraHacenFallarLaEjecucion)
{
    const QString kNoResponde = QStringLiteral("el sistema de impresión no responde");
    const struct {
        const char* caso;
        QStringList impresoras;
        QString caido;
        bool rechaza;
        std::size_t admite;  // documents taken before the queue refuses
        bool imprimeAlMomento;
        QStringList codigos;
        QString motivo;      // of 825
        QStringList trabajos;
        QStringList retirados;
        int intentos;
    } casos[] = {
        {"printed", {"OFICINA", "Sala"}, "", false, std::size_t(-1), false, {"780 MEN", "790 MEN"}, "", {kAdm, kEtq, kInt}, {}, 3},
        {"refused", {"OFICINA"}, "", true, std::size_t(-1), false, {"780 MEN", "825 GRV", "800 MEN"},
         "'OFICINA' (la impresora no admite trabajos)", {}, {}, 1},
        {"refused after the first document, still queued", {"OFICINA"}, "", false, 1, false,
         {"780 MEN", "825 GRV", "800 MEN"}, "'OFICINA' (la impresora no admite trabajos)", {kAdm}, {kAdm}, 2},
        {"refused after the first document, printed", {"OFICINA"}, "", false, 1, true,
         {"780 MEN", "825 GRV", "826 AVI", "000 -----", "800 MEN"}, "'OFICINA' (la impresora no admite trabajos)", {kAdm}, {},
         2},
        {"refused after two documents, printed", {"OFICINA"}, "", false, 2, true,
         {"780 MEN", "825 GRV", "826 AVI", "000 -----", "800 MEN"}, "'OFICINA' (la impresora no admite trabajos)",
         {kAdm, kEtq}, {}, 3},
        {"not installed", {"Sala"}, "", false, std::size_t(-1), false, {"780 MEN", "825 GRV", "800 MEN"},
         "'OFICINA' (no está instalada)", {}, {}, 0},
        {"gone", {"OFICINA"}, kNoResponde, false, std::size_t(-1), false, {"780 MEN", "825 GRV", "800 MEN"},
         "'OFICINA' (" + kNoResponde + ")", {}, {}, 0},
        {"a PDF file whose folder is missing", {"OFICINA"}, "", false, std::size_t(-1), false,
         {"780 MEN", "825 GRV", "000 -----", "800 MEN"}, "'<pdf>' (no se puede escribir el fichero)", {}, {}, 0},
    };
    bool volumenes = false;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        auto sistema = std::make_shared<prn::FakePrintSystem>();
        sistema->names = c.impresoras;
        sistema->gone = c.caido;
        if (c.rechaza)
            sistema->refusing["OFICINA"] = prn::reason::notAccepting();
        sistema->takeOnly = c.admite;
        sistema->printsAtOnce = c.imprimeAlMomento;
        prn::ScopedPrintSystem instalado(sistema);
        rt::ScopedRecordingBoxes cajas;
        Entorno e;
        const QString pdf = e.carpetas.file(QStringLiteral("no existe/forms.pdf"));
        const QString motivo = QString(c.motivo).replace(QStringLiteral("<pdf>"), pdf);
        e.escribirParametros({{"IMPRESORA", c.motivo.contains(u"<pdf>") ? pdf : QStringLiteral("OFICINA")}});
        const QMap<QString, QByteArray> anterior = juegoAnterior(e, volumenes = !volumenes);
        const bool ok = e.ejecutar();
        prn::installPrinter(nullptr);
        EXPECT_EQ(ok, c.motivo.isEmpty());
        EXPECT_EQ(e.booCompletada, c.motivo.isEmpty());
        EXPECT_EQ(e.codigos(), c.codigos);
        QStringList trabajos, retirados, impresos;
        for (const auto& t : sistema->jobs) {
            EXPECT_EQ(t.printer, "OFICINA");
            trabajos << t.name;
            (t.withdrawn ? retirados : impresos) << t.name;
        }
        EXPECT_EQ(trabajos, c.trabajos);
        EXPECT_EQ(retirados, c.retirados);
        EXPECT_EQ(sistema->attempts, c.intentos);
        EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join(u'\n').toStdString();
        EXPECT_TRUE(e.ficherosPDF().isEmpty());
        if (c.motivo.isEmpty()) {
            const QMap<QString, QByteArray> ahora = unidad(e);
            EXPECT_EQ(ahora.keys(), QStringList{"SE2003"});
            EXPECT_TRUE(ahora.value("SE2003").startsWith("1188")) << ahora.value("SE2003").left(40).constData();
            continue;
        }
        EXPECT_EQ(texto(e, "825"), "No se han podido imprimir los impresos: " + motivo);
        EXPECT_EQ(unidad(e), anterior);
        if (c.imprimeAlMomento)
            EXPECT_EQ(texto(e, "826"), "Estos impresos de la presentación fallida ya han salido por la impresora y deben "
                                       "descartarse: " + impresos.join(QStringLiteral(", ")));
    }
}

TEST(Impresora, LaHojaInternetQueNoLlegaEsUnAviso)
{
    auto sistema = std::make_shared<prn::FakePrintSystem>();
    sistema->names = {"OFICINA"};
    sistema->refusing["OFICINA"] = prn::reason::notAccepting();
    prn::ScopedPrintSystem instalado(sistema);
    rt::ScopedRecordingBoxes cajas;
    Entorno e;
    e.escribirParametros({{"FICHEROINTERNET", e.ficheroInternet()}, {"IMPRESORA", "OFICINA"}});
    EXPECT_TRUE(e.ejecutar());
    prn::installPrinter(nullptr);
    EXPECT_TRUE(e.booCompletada);
    EXPECT_EQ(e.codigos(), (QStringList{"780 MEN", "835 AVI", "790 MEN"}));
    EXPECT_EQ(texto(e, "835"), "No se ha podido imprimir la hoja informativa: 'OFICINA' (la impresora no admite trabajos)");
    EXPECT_TRUE(QFile::exists(e.ficheroInternet()));
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join(u'\n').toStdString();
}

// On printers that cannot print near the edges the forms are moved in, and scaled down as far
// as they must be: their text stays inside what the printer prints and the administration
// exemplar's barcodes still read back the run's records.
TEST(Impresora, LosCodigosDeBarrasSeLeenDentroDeLosMargenes)
{
    for (double margen : {18.0, 36.0, 54.0}) {
        SCOPED_TRACE(margen);
        auto sistema = std::make_shared<prn::FakePrintSystem>(QStringList{"OFICINA"}, "OFICINA");
        sistema->printerMargins["OFICINA"] = QMarginsF(margen, margen, margen, margen);
        QTemporaryDir trabajos;
        sistema->keep = trabajos.path();
        prn::ScopedPrintSystem instalado(sistema);
        rt::ScopedRecordingBoxes cajas;
        Entorno e;
        e.escribirParametros({{"IMPRESORA", "OFICINA"}});
        EXPECT_TRUE(e.ejecutar());
        prn::installPrinter(nullptr);
        ASSERT_EQ(sistema->jobs.size(), 3u);
        for (const auto& t : sistema->jobs)
            for (const auto& p : cupstest::leerPdf(t.file)) {
                const QRectF caja = p.cajaTexto();
                EXPECT_GE(caja.left(), margen);
                EXPECT_GE(caja.top(), margen);
                EXPECT_LE(caja.right(), 595 - margen);
                EXPECT_LE(caja.bottom(), 842 - margen);
            }
        QByteArray explotado;
        EXPECT_GE(leerSimbolos(sistema->jobs[0].file, 2, e.carpetas.path(), explotado), 1);
        EXPECT_EQ(explotado, e.leer(e.carpetaDatos() + QStringLiteral("/KDVPDF.txt")));
    }
}
