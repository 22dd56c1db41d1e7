// A print-out of the program: where it goes when it begins, what the user is asked where there
// is no printer to use, and the one box of a document the print system does not take.
#include "printer/Job.h"
#include "printer/PrintSystem.h"
#include "PdfTexto.h"

#include "runtime/Folders.h"
#include "runtime/Ini.h"
#include "runtime/MessageBox.h"
#include "testing/SmallDisk.h"
#include "testing/TestFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace prn;

namespace {

struct Entorno {
    Entorno()
    {
        fake->keep = dir.path();
        rememberPdfFile({});
    }
    rt::testing::ScratchFolders carpetas;  // no KDV.INI of an earlier run
    std::shared_ptr<FakePrintSystem> fake = std::make_shared<FakePrintSystem>();
    ScopedPrintSystem scope{fake};
    ScopedDialogs dialogos;
    rt::ScopedRecordingBoxes cajas;
    QTemporaryDir dir;
};

const QString kPregunta = QStringLiteral(" ¿Desea guardar el listado en un fichero PDF?");

} // namespace

TEST(Job, GoesToThePrinterOfTheMomentOrAsksWhere)
{
    const struct {
        QStringList names;
        QString defaultName, gone;
        QStringList answers;      // to the dialogs, in order ("pdf": the scratch file)
        rt::BoxAnswer box;        // to the question of the PDF file, when asked
        QString printedOn;        // the printer of the job; "pdf": the file; "": nothing printed
        QStringList questions;    // the dialogs asked: "elegir" or "pdf"
        QString boxText;          // the one box shown, if any
    } casos[] = {
        {{"A", "B"}, "A", "", {}, rt::BoxAnswer::No, "A", {}, ""},
        {{"A", "B"}, "", "", {"B"}, rt::BoxAnswer::No, "B", {"elegir"}, ""},
        {{"A", "B"}, "", "", {"PDF (archivo)", "pdf"}, rt::BoxAnswer::No, "pdf", {"elegir", "pdf"}, ""},
        {{"A", "B"}, "", "", {}, rt::BoxAnswer::No, "", {"elegir"}, ""},
        {{}, "", "", {"pdf"}, rt::BoxAnswer::Yes, "pdf", {"pdf"},
         "No se puede imprimir: no hay ninguna impresora instalada." + kPregunta},
        {{}, "", "", {}, rt::BoxAnswer::No, "", {}, "No se puede imprimir: no hay ninguna impresora instalada." + kPregunta},
        {{"A"}, "A", "el sistema de impresión no responde", {}, rt::BoxAnswer::Yes, "", {"pdf"},
         "No se puede imprimir: el sistema de impresión no responde." + kPregunta},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.answers.join(",").toStdString() + " / " + c.printedOn.toStdString());
        Entorno e;
        e.fake->names = c.names;
        e.fake->defaultName = c.defaultName;
        e.fake->gone = c.gone;
        const QString pdf = e.dir.filePath("Listado");
        for (const QString& a : c.answers)
            e.dialogos->answers.push_back(a == u"pdf" ? pdf : a);
        e.cajas->push(c.box);
        {
            Job job("Relación de declarantes", QString(), "Listado.pdf", "Cargar Grid");
            EXPECT_EQ(bool(job), !c.printedOn.isEmpty());
            if (job) {
                EXPECT_EQ(&printer(), &job.printer());
                job.printer().printLine("Hola");
                EXPECT_TRUE(job.finish());
            }
        }
        EXPECT_EQ(installedPrinter(), nullptr);
        QStringList preguntas;
        for (const auto& q : e.dialogos->asked)
            preguntas << (q.choices.isEmpty() ? "pdf" : "elegir");
        EXPECT_EQ(preguntas, c.questions);
        if (!e.dialogos->asked.empty() && !e.dialogos->asked[0].choices.isEmpty()) {
            EXPECT_EQ(e.dialogos->asked[0].choices, c.names + QStringList{"PDF (archivo)"});
        }
        EXPECT_EQ(e.cajas->texts(), c.boxText.isEmpty() ? QStringList() : QStringList{c.boxText});
        if (c.printedOn == u"pdf") {
            EXPECT_TRUE(e.fake->jobs.empty());
            EXPECT_EQ(cupstest::leerPdf(pdf + ".pdf").at(0).textos(), QStringList{"Hola"});
            EXPECT_EQ(lastPdfFile(), pdf + ".pdf");
        } else if (!c.printedOn.isEmpty()) {
            ASSERT_EQ(e.fake->jobs.size(), 1u);
            EXPECT_EQ(e.fake->jobs[0].printer, c.printedOn);
            EXPECT_EQ(e.fake->jobs[0].name, "Relación de declarantes");
        } else {
            EXPECT_TRUE(e.fake->jobs.empty());
            EXPECT_FALSE(QFileInfo::exists(pdf + ".pdf"));
        }
    }
}

// A printer chosen for the print-out, or the PDF entry: the file asked for each time, starting
// at the one chosen last.
TEST(Job, GoesToThePrinterOrTheFileChosen)
{
    Entorno e;
    e.fake->names = {"A", "B"};
    e.fake->defaultName = "A";
    {
        Job job("Errores", "b", "Errores.pdf", "Imprimir");
        ASSERT_TRUE(job);
        job.printer().printLine("uno");
        EXPECT_TRUE(job.finish());
    }
    ASSERT_EQ(e.fake->jobs.size(), 1u);
    EXPECT_EQ(e.fake->jobs[0].printer, "B");
    const QString pdf = e.dir.filePath("errores.pdf");
    e.dialogos->answers = {pdf, pdf};
    for (int i = 0; i < 2; ++i) {
        Job job("Errores", pdfEntry(), "Errores.pdf", "Imprimir");
        ASSERT_TRUE(job);
        job.printer().printLine("dos");
        EXPECT_TRUE(job.finish());
    }
    ASSERT_EQ(e.dialogos->asked.size(), 2u);
    EXPECT_EQ(e.dialogos->asked[0].proposal, QDir::homePath() + "/Errores.pdf");
    EXPECT_EQ(e.dialogos->asked[1].proposal, pdf);
    EXPECT_EQ(cupstest::leerPdf(pdf).at(0).textos(), QStringList{"dos"});
    EXPECT_EQ(e.cajas->count(), 0u);
}

// The first PDF dialog of a print-out starts in the folder where the last PDF file went (the
// printed forms' file, or another print-out's); the next ones of the same print-out at its own
// file chosen last.
TEST(Job, APdfDialogStartsWhereTheLastPdfWent)
{
    Entorno e;
    rememberPdfFile(e.dir.filePath("impresos/forms.pdf"));
    QDir().mkpath(e.dir.filePath("listas"));
    const QString listado = e.dir.filePath("listas/declarantes.pdf");
    e.dialogos->answers = {listado, listado, e.dir.filePath("listas/errores.pdf")};
    for (const char* nombre : {"Listado.pdf", "Listado.pdf", "Errores.pdf"}) {
        Job job("Lista", pdfEntry(), nombre, "Imprimir");
        ASSERT_TRUE(job);
        job.printer().printLine("uno");
        EXPECT_TRUE(job.finish());
    }
    ASSERT_EQ(e.dialogos->asked.size(), 3u);
    EXPECT_EQ(e.dialogos->asked[0].proposal, e.dir.filePath("impresos/Listado.pdf"));
    EXPECT_EQ(e.dialogos->asked[1].proposal, listado);
    EXPECT_EQ(e.dialogos->asked[2].proposal, e.dir.filePath("listas/Errores.pdf"));
    EXPECT_EQ(e.cajas->count(), 0u);
}

// Before any PDF file is chosen in a run, a PDF dialog starts in the folder of the printed
// forms' PDF file of an earlier run, as KDV.INI keeps it ([OPCIONES IMPRESION] Impresora, a path
// ending in ".pdf"), while that folder is there; a printer's name there, a folder since removed
// or no KDV.INI at all leave it in the home folder. A file chosen in the run goes before it.
TEST(Job, TheFirstPdfDialogOfARunStartsWhereTheFormsPdfOfTheLastRunWent)
{
    Entorno e;
    const QString kdv = rt::folders::windows() + "/KDV.INI";
    const QString carpeta = e.dir.filePath("Presentaciones 2003/Declaración");
    QDir().mkpath(carpeta);
    const struct {
        QString impresora;  // in KDV.INI; "-": no KDV.INI
        QString propuesta;
    } casos[] = {
        {carpeta + "/forms.pdf", carpeta + "/Listado.pdf"},
        {carpeta + "/FORMS.PDF", carpeta + "/Listado.pdf"},
        {"-", QDir::homePath() + "/Listado.pdf"},
        {"OFICINA", QDir::homePath() + "/Listado.pdf"},
        {"Oficina.pdf", QDir::homePath() + "/Listado.pdf"},
        {e.dir.filePath("quitada/forms.pdf"), QDir::homePath() + "/Listado.pdf"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.impresora.toStdString());
        QFile::remove(kdv);
        if (c.impresora != u"-")
            ASSERT_TRUE(rt::ini::writeString(kdv, "OPCIONES IMPRESION", "Impresora", c.impresora));
        rememberPdfFile({});
        EXPECT_EQ(pdfProposal("Listado.pdf"), c.propuesta);
        e.dialogos->asked.clear();
        e.dialogos->answers = {};
        Job job("Lista", pdfEntry(), "Listado.pdf", "Imprimir");
        ASSERT_EQ(e.dialogos->asked.size(), 1u);
        EXPECT_EQ(e.dialogos->asked[0].proposal, c.propuesta);
    }
    // Once a PDF file is chosen in the run, the next dialogs start at it.
    rememberPdfFile(e.dir.filePath("listas/declarantes.pdf"));
    EXPECT_EQ(pdfProposal("Errores.pdf"), e.dir.filePath("listas/Errores.pdf"));
    EXPECT_EQ(e.cajas->count(), 0u);
}

// A default printer that cannot take the print-out (its queue set to take nothing, found when
// the print-out begins; or refusing the document made, when it ends): the other printers and the
// PDF file are offered, told why, and the document goes whole and under its name where the user
// says; with no other printer one box says why and offers the PDF file. A document that went
// nowhere leaves no work file behind.
TEST(Job, APrinterThatRefusesOffersTheOtherPrintersAndThePdfFile)
{
    const QString porque = "No se puede imprimir en la impresora 'OFICINA': la impresora no admite trabajos.";
    const QString elija = porque + " Elija dónde imprimir:";
    const struct Caso {
        const char* nombre;
        QStringList names;
        bool alEmpezar;            // the listing tells (else the queue refuses the document at its end)
        QStringList alsoRefusing;  // other printers that refuse the document too
        QStringList answers;       // to the dialogs ("pdf": the scratch file)
        rt::BoxAnswer box;         // to the question of the PDF file, when asked
        QString printedOn;         // "pdf": the file; "": nowhere
        QStringList questions;     // "elegir: <choices>" or "pdf"
        QStringList boxes;
    } casos[] = {
        {"begin, another printer", {"OFICINA", "SALA"}, true, {}, {"SALA"}, rt::BoxAnswer::No, "SALA",
         {"elegir: SALA|PDF (archivo)"}, {}},
        {"begin, the PDF file", {"OFICINA", "SALA"}, true, {}, {"PDF (archivo)", "pdf"}, rt::BoxAnswer::No, "pdf",
         {"elegir: SALA|PDF (archivo)", "pdf"}, {}},
        {"begin, no other printer", {"OFICINA"}, true, {}, {"pdf"}, rt::BoxAnswer::Yes, "pdf", {"pdf"},
         {porque + " ¿Desea guardar el listado en un fichero PDF?"}},
        {"end, another printer", {"OFICINA", "SALA"}, false, {}, {"SALA"}, rt::BoxAnswer::No, "SALA",
         {"elegir: SALA|PDF (archivo)"}, {}},
        {"end, the PDF file", {"OFICINA", "SALA"}, false, {}, {"PDF (archivo)", "pdf"}, rt::BoxAnswer::No, "pdf",
         {"elegir: SALA|PDF (archivo)", "pdf"}, {}},
        {"end, cancelled", {"OFICINA", "SALA"}, false, {}, {}, rt::BoxAnswer::No, "", {"elegir: SALA|PDF (archivo)"}, {}},
        {"end, the other refusing too", {"OFICINA", "SALA"}, false, {"SALA"}, {"SALA"}, rt::BoxAnswer::No, "",
         {"elegir: SALA|PDF (archivo)"},
         {"No se puede imprimir en la impresora 'SALA': la impresora no admite trabajos. "
          "¿Desea guardar el listado en un fichero PDF?"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Entorno e;
        QTemporaryDir temporal;
        const QByteArray antes = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(temporal.path()));
        e.fake->names = c.names;
        e.fake->defaultName = "OFICINA";
        if (c.alEmpezar)
            e.fake->notAccepting = {"OFICINA"};
        else
            e.fake->refusing["OFICINA"] = reason::notAccepting();
        for (const QString& n : c.alsoRefusing)
            e.fake->refusing[n] = reason::notAccepting();
        const QString pdf = e.dir.filePath("Listado");
        for (const QString& a : c.answers)
            e.dialogos->answers.push_back(a == u"pdf" ? pdf : a);
        e.cajas->push(c.box);
        bool terminado = false;
        {
            Job job("Relación de perceptores", QString(), "Listado.pdf", "Cargar Grid");
            if (c.alEmpezar) {
                EXPECT_EQ(bool(job), !c.printedOn.isEmpty());
            }
            if (job) {
                job.printer().printLine("Hola");
                terminado = job.finish();
            }
        }
        EXPECT_EQ(terminado, !c.printedOn.isEmpty());
        QStringList preguntas;
        for (const auto& q : e.dialogos->asked)
            preguntas << (q.choices.isEmpty() ? QString("pdf") : "elegir: " + q.choices.join('|'));
        EXPECT_EQ(preguntas, c.questions);
        if (!e.dialogos->asked.empty() && !e.dialogos->asked[0].choices.isEmpty()) {
            EXPECT_EQ(e.dialogos->asked[0].text, elija);
            EXPECT_EQ(e.dialogos->asked[0].title, "Relación de perceptores");
        }
        EXPECT_EQ(e.cajas->texts(), c.boxes);
        if (!c.boxes.isEmpty()) {
            EXPECT_EQ(e.cajas->titles().value(0), "Cargar Grid");
        }
        if (c.printedOn == u"pdf") {
            EXPECT_TRUE(e.fake->jobs.empty());
            EXPECT_EQ(cupstest::leerPdf(pdf + ".pdf").at(0).textos(), QStringList{"Hola"});
        } else if (!c.printedOn.isEmpty()) {
            ASSERT_EQ(e.fake->jobs.size(), 1u);
            EXPECT_EQ(e.fake->jobs[0].printer, c.printedOn);
            EXPECT_EQ(e.fake->jobs[0].name, "Relación de perceptores");
            EXPECT_EQ(cupstest::leerPdf(e.fake->jobs[0].file).at(0).textos(), QStringList{"Hola"});
        } else {
            EXPECT_TRUE(e.fake->jobs.empty());
            EXPECT_FALSE(QFileInfo::exists(pdf + ".pdf"));
        }
        EXPECT_EQ(QDir(temporal.path()).entryList(QDir::Files), QStringList());
        qputenv("TMPDIR", antes);
        if (antes.isEmpty())
            qunsetenv("TMPDIR");
    }
}

// A refused document put into a PDF file on a disk that fills: the box names the file, an
// older file of that name stays as it was.
TEST(Job, ARefusedDocumentIntoAPdfFileOnAFullDisk)
{
    Entorno e;
    rt::testing::SmallDisk disco(2 * 1024 * 1024, 1024 * 1024);
    const QString pdf = disco.file("Listado.pdf");
    {
        QFile viejo(pdf);
        ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
        viejo.write("el de antes");
    }
    e.fake->names = {"OFICINA"};
    e.fake->defaultName = "OFICINA";
    e.fake->refusing["OFICINA"] = reason::notAccepting();
    e.dialogos->answers = {pdf};
    e.cajas->push(rt::BoxAnswer::Yes);
    Job job("Relación de perceptores", QString(), "Listado.pdf", "Cargar Grid");
    ASSERT_TRUE(job);
    for (int i = 0; i < 400; ++i)
        job.printer().printLine(QString("Línea %1 de un listado que no cabe en el disco").arg(i));
    disco.leaveFree(200);
    disco.arm();
    EXPECT_FALSE(job.finish());
    disco.disarm();
    EXPECT_EQ(e.cajas->texts().value(1), "No se puede escribir el fichero '" + pdf + "'.");
    QFile viejo(pdf);
    ASSERT_TRUE(viejo.open(QIODevice::ReadOnly));
    EXPECT_EQ(viejo.readAll(), "el de antes");
}

// A PDF file whose folder cannot take it is told in one box naming it when the print-out
// begins, and nothing is printed (else each drawing of a list would fail in a box of its own).
TEST(Job, APdfFileThatCannotBeWrittenIsToldOnceWhenThePrintOutBegins)
{
    Entorno e;
    const QString pdf = e.dir.filePath("falta/Listado.pdf");
    e.dialogos->answers = {pdf};
    Job job("Relación de declarantes", pdfEntry(), "Listado.pdf", "Cargar Grid");
    EXPECT_FALSE(job);
    EXPECT_EQ(e.cajas->texts(), QStringList{"No se puede escribir el fichero '" + pdf + "'."});
    EXPECT_EQ(e.cajas->titles(), QStringList{"Cargar Grid"});
    EXPECT_EQ(installedPrinter(), nullptr);
}
