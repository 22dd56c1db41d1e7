// The printer layer: the recording printer as tests see it, the PDF back-end, and the failure
// of the system printer when there is none.
#include "printer/Printer.h"

#include "runtime/Error.h"
#include "testing/FileModes.h"

#include <QDir>
#include <QFile>
#include <QPrinterInfo>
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

// Each document of a PDF series goes to a file of its own, skipping names already taken.
TEST(Printer, PdfSeriesWritesEachDocumentToItsOwnFile)
{
    QTemporaryDir dir;
    {
        QFile taken(dir.filePath("forms-2.pdf"));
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
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "a printer is installed";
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
    auto a = std::make_shared<RecordingPrinter>();
    const PrinterPtr before = installedPrinter();
    {
        ScopedRecordingPrinter rec(QStringLiteral("Oficina"));
        EXPECT_EQ(currentPrinterName(), u"Oficina");
        selectPrinter(QStringLiteral(" OFICINA"));  // already the program's printer: kept
        EXPECT_EQ(&printer(), &*rec);
        installPrinter(a);
        EXPECT_EQ(currentPrinterName(), QPrinterInfo::defaultPrinterName());
        selectPrinter(QStringLiteral("Sala"));
        EXPECT_EQ(currentPrinterName(), u"Sala");
        EXPECT_NE(installedPrinter(), a);
    }
    EXPECT_EQ(installedPrinter(), before);
}
