// Printed runs on a printer of the print system. A run whose documents all reached the printer
// ends as a run to PDF files does; one whose printer is not installed, whose print system is gone
// or whose queue refuses a document ends with its grave message naming the printer and why, then
// 800, is not completed, shows no box and hands nothing more to the printer. The Internet sheet
// the printer does not take leaves the Internet run done, with a warning that names it.
#include "Salidas.h"
#include "Simbolos.h"

#include "PdfTexto.h"

#include "printer/PrintSystem.h"
#include "printer/Printer.h"
#include "runtime/MessageBox.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pmsal;

namespace {

const QString kAdm = QStringLiteral("Modelo 188. Ejemplar Administración");
const QString kInt = QStringLiteral("Modelo 188. Ejemplar Interesado");
const QString kEtq = QStringLiteral("Etiquetas Modelo 188");

// The description of the error file's line of that code.
QString texto(const Entorno& e, const QString& codigo)
{
    for (const QString& l : e.lineasErrores())
        if (l.mid(20, 3) == codigo)
            return l.mid(30).trimmed();
    return {};
}

} // namespace

TEST(Impresora, LosImpresosQueNoLleganALaImpresoraHacenFallarLaEjecucion)
{
    const QString kNoResponde = QStringLiteral("el sistema de impresión no responde");
    const struct {
        const char* caso;
        QStringList impresoras;
        QString caido;
        bool rechaza;
        std::size_t admite;  // documents taken before the queue refuses
        QStringList codigos;
        QString motivo;      // of 825
        QStringList trabajos;
        int intentos;
    } casos[] = {
        {"printed", {"OFICINA", "Sala"}, "", false, std::size_t(-1), {"780 MEN", "790 MEN"}, "", {kAdm, kEtq, kInt}, 3},
        {"refused", {"OFICINA"}, "", true, std::size_t(-1), {"780 MEN", "825 GRV", "800 MEN"},
         "'OFICINA' (la impresora no admite trabajos)", {}, 1},
        {"refused after the first document", {"OFICINA"}, "", false, 1, {"780 MEN", "825 GRV", "800 MEN"},
         "'OFICINA' (la impresora no admite trabajos)", {kAdm}, 2},
        {"not installed", {"Sala"}, "", false, std::size_t(-1), {"780 MEN", "825 GRV", "800 MEN"},
         "'OFICINA' (no está instalada)", {}, 0},
        {"gone", {"OFICINA"}, kNoResponde, false, std::size_t(-1), {"780 MEN", "825 GRV", "800 MEN"},
         "'OFICINA' (" + kNoResponde + ")", {}, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        auto sistema = std::make_shared<prn::FakePrintSystem>();
        sistema->names = c.impresoras;
        sistema->gone = c.caido;
        if (c.rechaza)
            sistema->refusing["OFICINA"] = prn::reason::notAccepting();
        sistema->takeOnly = c.admite;
        prn::ScopedPrintSystem instalado(sistema);
        rt::ScopedRecordingBoxes cajas;
        Entorno e;
        e.escribirParametros({{"IMPRESORA", "OFICINA"}});
        const bool ok = e.ejecutar();
        prn::installPrinter(nullptr);
        EXPECT_EQ(ok, c.motivo.isEmpty());
        EXPECT_EQ(e.booCompletada, c.motivo.isEmpty());
        EXPECT_EQ(e.codigos(), c.codigos);
        if (!c.motivo.isEmpty()) {
            EXPECT_EQ(texto(e, "825"), "No se han podido imprimir los impresos: " + c.motivo);
        }
        EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join(u'\n').toStdString();
        QStringList trabajos;
        for (const auto& t : sistema->jobs) {
            EXPECT_EQ(t.printer, "OFICINA");
            trabajos << t.name;
        }
        EXPECT_EQ(trabajos, c.trabajos);
        EXPECT_EQ(sistema->attempts, c.intentos);
        // The diskette file, copied before anything was printed, stays.
        EXPECT_TRUE(QFile::exists(e.carpetaUnidad() + QStringLiteral("/SE2003")));
        EXPECT_TRUE(e.ficherosPDF().isEmpty());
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
