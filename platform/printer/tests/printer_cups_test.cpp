// The printer layer over a real CUPS scheduler, started by the test on a scratch folder with two
// file queues: "OFICINA", an office printer that cannot print near the edges of the sheet and
// takes Letter by default, and "PDF", a raw queue. Skipped where cupsd is not installed.
#include "printer/PrintSystem.h"
#include "printer/Printer.h"
#include "CupsPrivado.h"
#include "PdfTexto.h"

#include "runtime/Error.h"
#include "runtime/MessageBox.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using namespace prn;

namespace {

class CupsReal : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!cups.available())
            GTEST_SKIP() << cups.why().toStdString();
        ASSERT_TRUE(cups.addQueue("OFICINA", cupstest::ppdOficina()));
        ASSERT_TRUE(cups.addQueue("PDF"));
    }
    cupstest::CupsPrivado cups;
    ScopedPrintSystem sistema{cupsPrintSystem()};
};

QString tamanoPagina(const QString& pdf)
{
    QProcess p;
    p.start("pdfinfo", {pdf});
    p.waitForFinished();
    for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
        if (l.startsWith("Page size:"))
            return l.mid(10).simplified();
    return {};
}

} // namespace

// The printers as the scheduler has them: the default one seen as soon as it is set, the margins
// of the office printer, a page printed on it inside what it can print, on A4, under its job name.
TEST_F(CupsReal, PrintersDefaultMarginsAndAPageInsideThem)
{
    PrinterList l = printSystem().printers();
    EXPECT_TRUE(l.error.isEmpty()) << l.error.toStdString();
    EXPECT_EQ(l.names, (QStringList{"OFICINA", "PDF"}));
    EXPECT_TRUE(l.defaultName.isEmpty());
    try {
        systemPrinter()->prepare();
        ADD_FAILURE() << "a default printer";
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.description(), "No se puede imprimir: no hay ninguna impresora predeterminada.");
    }
    ASSERT_TRUE(cups.run("lpadmin", {"-d", "OFICINA"}));
    EXPECT_EQ(printSystem().printers().defaultName, "OFICINA");

    const std::optional<QMarginsF> m = printSystem().margins("OFICINA");
    ASSERT_TRUE(m);
    EXPECT_NEAR(m->left(), 18, 0.1);
    EXPECT_NEAR(m->top(), 36, 0.1);
    EXPECT_NEAR(m->right(), 18, 0.1);
    EXPECT_NEAR(m->bottom(), 36, 0.1);

    // A form's page: its content from 12 points down to 779, as on the PDF file.
    PrinterPtr p = systemPrinter();
    p->setJobName("Modelo 188. Ejemplar Administración");
    p->setFont({"Courier New", 10, false});
    p->drawText(2000, 240, "ARRIBA");
    p->drawText(2000, 15380, "ABAJO");
    p->drawRect(QRect(0, 240, 10000, 15320));
    p->endDoc();
    ASSERT_TRUE(cups.waitForOutput("OFICINA"));
    EXPECT_EQ(tamanoPagina(cups.output("OFICINA")), "595 x 842 pts (A4)");
    const auto paginas = cupstest::leerPdf(cups.output("OFICINA"));
    ASSERT_EQ(paginas.size(), 1u);
    EXPECT_EQ(paginas[0].textos(), (QStringList{"ARRIBA", "ABAJO"}));
    const QRectF caja = paginas[0].cajaTexto();
    EXPECT_GE(caja.top(), 36);
    EXPECT_LE(caja.bottom(), 806);
    EXPECT_GE(caja.left(), 18);
    EXPECT_LE(caja.right(), 577);
    EXPECT_TRUE(cups.jobNames().contains("Modelo 188. Ejemplar Administración")) << cups.jobNames().join(", ").toStdString();
}

// A queue that rejects jobs is known as the document begins, before anything is drawn; one that
// starts rejecting them while the document is made fails it at its end, and the document is
// kept for elsewhere; the scheduler gone fails the document with the printer and why.
TEST_F(CupsReal, ARejectingQueueAndAStoppedSchedulerFailTheDocument)
{
    ASSERT_TRUE(cups.run("cupsreject", {"OFICINA"}));
    EXPECT_EQ(printSystem().printers().notAccepting, QStringList{"OFICINA"});
    PrinterPtr p = systemPrinter("OFICINA");
    try {
        p->prepare();
        ADD_FAILURE() << "prepared";
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.description(), "No se puede imprimir en la impresora 'OFICINA': la impresora no admite trabajos.");
    }
    ASSERT_TRUE(cups.run("cupsaccept", {"OFICINA"}));
    EXPECT_TRUE(printSystem().printers().notAccepting.isEmpty());
    p->drawText(1440, 1440, "Hola");
    EXPECT_NO_THROW(p->endDoc());
    EXPECT_TRUE(p->takeRefused().isEmpty());

    p->drawText(1440, 1440, "Adiós");
    ASSERT_TRUE(cups.run("cupsreject", {"OFICINA"}));
    EXPECT_THROW(p->endDoc(), rt::RuntimeError);
    EXPECT_EQ(lastFailure().why, "la impresora no admite trabajos");
    const QString guardado = p->takeRefused();
    ASSERT_FALSE(guardado.isEmpty());
    EXPECT_EQ(cupstest::leerPdf(guardado).at(0).textos(), QStringList{"Adiós"});
    QFile::remove(guardado);
    ASSERT_TRUE(cups.run("cupsaccept", {"OFICINA"}));

    p->prepare();
    p->drawText(1440, 1440, "Hola");
    cups.stop();
    EXPECT_THROW(p->endDoc(), rt::RuntimeError);
    EXPECT_EQ(lastFailure().printer, "OFICINA");
    EXPECT_TRUE(lastFailure().why.contains("no responde")) << lastFailure().why.toStdString();
    QFile::remove(p->takeRefused());
    const PrinterList l = printSystem().printers();
    EXPECT_TRUE(l.names.isEmpty());
    EXPECT_TRUE(l.error.contains("no responde")) << l.error.toStdString();
    EXPECT_THROW(systemPrinter("OFICINA")->prepare(), rt::RuntimeError);
}

// A queue that holds what it takes (stopped) and takes one job at a time: the next document is
// refused, and why is said in the user's language, the scheduler's own words (in its own
// language) after it in brackets; nothing of the refused documents is left in the queue.
TEST(CupsLimite, AQueueAtItsLimitSaysWhyInTheUsersLanguage)
{
    cupstest::CupsPrivado cups("MaxJobsPerPrinter 1");
    if (!cups.available())
        GTEST_SKIP() << cups.why().toStdString();
    ScopedPrintSystem sistema{cupsPrintSystem()};
    ASSERT_TRUE(cups.addQueue("OFICINA", cupstest::ppdOficina()));
    ASSERT_TRUE(cups.run("cupsdisable", {"OFICINA"}));
    PrinterPtr p = systemPrinter("OFICINA");
    p->drawText(1440, 1440, "Primero");
    ASSERT_NO_THROW(p->endDoc());
    const struct {
        const char* idioma;
        const char* porque;
        const char* texto;
    } casos[] = {
        {"C", "la impresora no admite más trabajos por ahora", "No se puede imprimir en la impresora 'OFICINA': "},
        {"E", "inprimagailuak ez du lan gehiagorik onartzen oraingoz", "Ezin da 'OFICINA' inprimagailuan inprimatu: "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.idioma);
        rt::setApplicationLanguage(c.idioma);
        p->drawText(1440, 1440, "Otro");
        try {
            p->endDoc();
            ADD_FAILURE() << "taken";
        } catch (const rt::RuntimeError& e) {
            const QString porque = lastFailure().why;
            EXPECT_TRUE(porque.startsWith(QString::fromUtf8(c.porque) + " [")) << porque.toStdString();
            EXPECT_TRUE(porque.endsWith("]")) << porque.toStdString();
            EXPECT_GT(porque.size(), QString::fromUtf8(c.porque).size() + 3) << porque.toStdString();
            EXPECT_EQ(e.description(), QString::fromUtf8(c.texto) + porque + ".");
        }
        QFile::remove(p->takeRefused());
    }
    rt::setApplicationLanguage("C");
    EXPECT_EQ(cups.jobNames().size(), 1);
}
