// The printer layer: the recording printer as tests see it, the PDF back-end, the system
// printers over a print system that has them, refuses, is gone or has margins, and the fitting
// of a page into the printable area.
#include "printer/Printer.h"
#include "printer/PrintSystem.h"
#include "PdfTexto.h"

#include "runtime/Error.h"
#include "runtime/MessageBox.h"
#include "testing/FileModes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace prn;

TEST(Printer, RecordingKeepsLinesFontsAndPages)
{
    ScopedRecordingPrinter rec;
    Printer& p = printer();
    p.setOrientation(Orientation::Landscape);
    p.setFont({"Courier New", 7, true});
    p.printLine("uno");
    p.setFont({"Courier New", 7, false});
    const int perPage = p.pageHeight() / p.lineHeight();
    for (int i = 0; i < perPage; ++i)
        p.printLine(QString::number(i));
    p.endDoc();

    const auto lines = rec->lines();
    ASSERT_EQ(int(lines.size()), perPage + 1);
    EXPECT_EQ(lines[0].text, "uno");
    EXPECT_TRUE(lines[0].font.bold);
    EXPECT_FALSE(lines[1].font.bold);
    EXPECT_EQ(lines.front().page, 1);
    EXPECT_EQ(lines.back().page, 2);  // the page ran full and the listing went on
    EXPECT_EQ(lines.back().y, 0);
    EXPECT_EQ(rec->documents(), 1);
    EXPECT_EQ(p.orientation(), Orientation::Landscape);

    rec->lackFace("Courier New", "Liberation Mono");
    p.setFont({"Courier New", 7, false});
    EXPECT_EQ(p.fontName(), "Liberation Mono");

    rec->setBroken(true);
    EXPECT_THROW(p.setOrientation(Orientation::Portrait), rt::RuntimeError);
}

TEST(Printer, PdfBackEndWritesTheDocument)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("listado.pdf");
    PrinterPtr p = pdfPrinter(path);
    p->setOrientation(Orientation::Portrait);
    p->setFont({"Courier New", 9, false});
    EXPECT_GT(p->pageWidth(), 10000);   // A4 printable width in twips
    EXPECT_GT(p->textWidth("MMMM"), 0);
    p->printLine("Primera línea");
    p->drawLine(0, 500, twipsPerMm(50), 500);
    p->drawRect(QRect(0, 600, 1440, 720));
    QImage img(10, 10, QImage::Format_RGB32);
    img.fill(Qt::black);
    p->drawImage(QRect(0, 1500, 720, 720), img);
    p->newPage();
    EXPECT_EQ(p->page(), 2);
    p->drawText(1440, 1440, "Segunda página");
    p->endDoc();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5).startsWith("%PDF"));
}

// A new document gets the umask's permission bits; one written over an older file its bits.
TEST(Printer, PdfFileTakesTheUmasksModeOrTheReplacedOnes)
{
    rt::testing::ScopedUmask mascara(002);
    QTemporaryDir dir;
    const QString path = dir.filePath("listado.pdf");
    for (int esperado : {0664, 0640}) {
        PrinterPtr p = pdfPrinter(path);
        p->printLine("una");
        p->endDoc();
        EXPECT_EQ(rt::testing::modeOf(path), esperado);
        rt::testing::setMode(path, 0640);
    }
}

// Each document of a PDF series goes to a file of its own: the first to the file chosen (over
// an older one), the next ones skipping names already taken.
TEST(Printer, PdfSeriesWritesEachDocumentToItsOwnFile)
{
    QTemporaryDir dir;
    for (const char* name : {"forms.pdf", "forms-2.pdf"}) {
        QFile taken(dir.filePath(name));
        ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
        taken.write("kept");
    }
    PrinterPtr p = pdfSeriesPrinter(dir.filePath("forms.pdf"));
    for (int doc = 0; doc < 3; ++doc) {
        p->drawText(1440, 1440, QStringLiteral("Documento %1").arg(doc + 1));
        p->endDoc();
    }
    p->endDoc();  // nothing drawn: no file
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              (QStringList{"forms-2.pdf", "forms-3.pdf", "forms-4.pdf", "forms.pdf"}));
    EXPECT_EQ(p->filesWritten(), (QStringList{dir.filePath("forms.pdf"), dir.filePath("forms-3.pdf"),
                                              dir.filePath("forms-4.pdf")}));
    QFile kept(dir.filePath("forms-2.pdf"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "kept");
    for (const char* name : {"forms.pdf", "forms-3.pdf", "forms-4.pdf"}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.read(5).startsWith("%PDF")) << name;
    }
}

TEST(Printer, SystemPrinterWithoutPrintersFails)
{
    ScopedPrintSystem ninguna(std::make_shared<FakePrintSystem>());
    PrinterPtr p = systemPrinter();
    try {
        p->setOrientation(Orientation::Landscape);
        FAIL();
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.number(), errPrinter);
    }
    EXPECT_THROW(p->endDoc(), rt::RuntimeError);
}

TEST(Printer, CurrentPrinterGoesByItsInstalledName)
{
    auto sistema = std::make_shared<FakePrintSystem>();
    sistema->names = {"Sala", "Predeterminada"};
    sistema->defaultName = "Predeterminada";
    ScopedPrintSystem instalado(sistema);
    auto a = std::make_shared<RecordingPrinter>();
    const PrinterPtr before = installedPrinter();
    {
        ScopedRecordingPrinter rec(QStringLiteral("Oficina"));
        EXPECT_EQ(currentPrinterName(), u"Oficina");
        selectPrinter(QStringLiteral(" OFICINA"));  // already the program's printer: kept
        EXPECT_EQ(&printer(), &*rec);
        installPrinter(a);
        EXPECT_EQ(currentPrinterName(), "Predeterminada");
        selectPrinter(QStringLiteral("Sala"));
        EXPECT_EQ(currentPrinterName(), u"Sala");
        EXPECT_NE(installedPrinter(), a);
    }
    EXPECT_EQ(installedPrinter(), before);
}

TEST(Printer, FitTransformMovesAndScalesOnlyAsFarAsNeeded)
{
    const QSizeF area(100, 200);
    const struct {
        QRectF content;
        QRectF placed;
    } casos[] = {
        {{10, 10, 50, 50}, {10, 10, 50, 50}},        // inside: where it is
        {{60, 10, 50, 50}, {50, 10, 50, 50}},        // past the right edge: moved in
        {{-5, 190, 50, 20}, {0, 180, 50, 20}},       // past the left and the bottom
        {{0, 0, 200, 100}, {0, 0, 100, 50}},         // too wide: scaled to the width
        {{50, 0, 200, 400}, {0, 0, 100, 200}},       // too large both ways
        {{10, 10, 100, 100}, {0, 10, 100, 100}},     // exactly as wide: moved, not scaled
    };
    for (const auto& c : casos) {
        const QRectF r = fitTransform(c.content, area).mapRect(c.content);
        EXPECT_NEAR(r.x(), c.placed.x(), 1e-9);
        EXPECT_NEAR(r.y(), c.placed.y(), 1e-9);
        EXPECT_NEAR(r.width(), c.placed.width(), 1e-9);
        EXPECT_NEAR(r.height(), c.placed.height(), 1e-9);
    }
    EXPECT_TRUE(fitTransform(QRectF(), area).isIdentity());
}

namespace {

// A print system of two printers whose documents are kept in a scratch folder.
struct Sistema {
    Sistema()
    {
        fake->names = {"OFICINA", "Sala"};
        fake->defaultName = "OFICINA";
        fake->keep = dir.path();
    }
    std::shared_ptr<FakePrintSystem> fake = std::make_shared<FakePrintSystem>();
    ScopedPrintSystem scope{fake};
    QTemporaryDir dir;
};

void documento(Printer& p, const QString& texto)
{
    p.drawText(1440, 1440, texto);
    p.endDoc();
}

} // namespace

// The printer without a name is the default one of the moment, looked up for each document;
// a named one is found without regard to case or blanks; each job carries its name.
TEST(Printer, SystemPrinterIsLookedUpAtEachDocument)
{
    Sistema s;
    rt::setApplicationTitle("TESVA_2003");
    PrinterPtr p = systemPrinter();
    documento(*p, "uno");
    s.fake->defaultName = "Sala";
    p->setJobName("Listado de declarantes");
    documento(*p, "dos");
    documento(*systemPrinter(" sala "), "tres");
    ASSERT_EQ(s.fake->jobs.size(), 3u);
    EXPECT_EQ(s.fake->jobs[0].printer, "OFICINA");
    EXPECT_EQ(s.fake->jobs[1].printer, "Sala");
    EXPECT_EQ(s.fake->jobs[2].printer, "Sala");
    EXPECT_EQ(s.fake->jobs[0].name, "TESVA_2003");
    EXPECT_EQ(s.fake->jobs[1].name, "Listado de declarantes");
    EXPECT_EQ(cupstest::leerPdf(s.fake->jobs[1].file).at(0).textos(), QStringList{"dos"});
    EXPECT_EQ(currentPrinterName(), "Sala");
}

// Where a document cannot go, the printer and why: at once when there is nowhere to print, when
// it ends when the queue refuses it.
TEST(Printer, SystemPrinterThatCannotPrintSaysWhichAndWhy)
{
    const struct {
        QStringList names;
        QString defaultName, named, gone, refusing, language;
        QString text;
    } casos[] = {
        {{}, "", "", "", "", "C", "No se puede imprimir: no hay ninguna impresora instalada."},
        {{"OFICINA"}, "", "", "", "", "C", "No se puede imprimir: no hay ninguna impresora predeterminada."},
        {{"Sala"}, "Sala", "OFICINA", "", "", "C", "No se puede imprimir en la impresora 'OFICINA': no está instalada."},
        {{"OFICINA"}, "OFICINA", "OFICINA", "el sistema de impresión no responde", "", "C",
         "No se puede imprimir en la impresora 'OFICINA': el sistema de impresión no responde."},
        {{"OFICINA"}, "OFICINA", "", "", "la impresora no admite trabajos", "C",
         "No se puede imprimir en la impresora 'OFICINA': la impresora no admite trabajos."},
        {{"OFICINA"}, "", "OFICINA", "", "inprimagailuak ez du lanik onartzen", "E",
         "Ezin da 'OFICINA' inprimagailuan inprimatu: inprimagailuak ez du lanik onartzen."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.text.toStdString());
        auto fake = std::make_shared<FakePrintSystem>();
        fake->names = c.names;
        fake->defaultName = c.defaultName;
        fake->gone = c.gone;
        if (!c.refusing.isEmpty())
            fake->refusing["OFICINA"] = c.refusing;
        ScopedPrintSystem scope(fake);
        rt::setApplicationLanguage(c.language);
        PrinterPtr p = systemPrinter(c.named);
        try {
            p->prepare();
            p->drawText(0, 0, "x");
            p->endDoc();
            ADD_FAILURE() << "printed";
        } catch (const rt::RuntimeError& e) {
            EXPECT_EQ(e.number(), errPrinter);
            EXPECT_EQ(e.description(), c.text);
            EXPECT_EQ(failureText(lastFailure()), c.text);
        }
        EXPECT_TRUE(fake->jobs.empty());
        rt::setApplicationLanguage("C");
    }
}

// A page whose content runs past the printable area of the printer is moved in, and scaled down
// only when it does not fit; the same page on a printer that prints to the edge is as in a PDF
// file, on A4 in both.
TEST(Printer, PagesStayInsideThePrintableArea)
{
    Sistema s;
    s.fake->names << "Borde";
    s.fake->printerMargins["OFICINA"] = QMarginsF(18, 36, 18, 36);
    s.fake->printerMargins["Borde"] = QMarginsF(0, 0, 0, 0);
    // A form's content from 12 points down to `abajo` points (in the printable area of a PDF
    // file, whose corner is 10 points in).
    auto pagina = [](Printer& p, int abajo) {
        p.setFont({"Courier New", 10, false});
        p.drawText(2000, 240, "ARRIBA");
        p.drawText(2000, abajo * 20 - 200, "ABAJO");
        p.drawRect(QRect(0, 240, 10000, abajo * 20 - 240));
        p.endDoc();
    };
    const QString pdf = s.dir.filePath("referencia.pdf");
    for (int abajo : {778, 805}) {
        SCOPED_TRACE(abajo);
        s.fake->jobs.clear();
        pagina(*pdfPrinter(pdf), abajo);
        pagina(*systemPrinter("Borde"), abajo);
        pagina(*systemPrinter("OFICINA"), abajo);
        const auto referencia = cupstest::leerPdf(pdf).at(0);
        const auto borde = cupstest::leerPdf(s.fake->jobs.at(0).file).at(0);
        const auto oficina = cupstest::leerPdf(s.fake->jobs.at(1).file).at(0);
        for (const auto& pg : {referencia, borde, oficina}) {
            EXPECT_NEAR(pg.ancho, 595, 1);
            EXPECT_NEAR(pg.alto, 842, 1);
        }
        EXPECT_EQ(borde.cajaTexto(), referencia.cajaTexto());
        const QRectF caja = oficina.cajaTexto();
        EXPECT_GE(caja.top(), 36);
        EXPECT_LE(caja.bottom(), 842 - 36);
        EXPECT_GE(caja.left(), 18);
        const double alto = oficina.palabras.at(0).caja.height() / referencia.palabras.at(0).caja.height();
        if (abajo == 778) {
            // About 767 points of content in the 770 the printer has: moved up from where the
            // corner of its printable area would put it (36 + 12 points down), its size kept.
            EXPECT_LT(caja.top(), 36 + 10);
            EXPECT_NEAR(alto, 1.0, 0.01);
        } else {
            EXPECT_LT(alto, 0.99);
            EXPECT_GT(alto, 0.95);
        }
    }
}
