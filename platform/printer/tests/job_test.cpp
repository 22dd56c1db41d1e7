// A print-out of the program: where it goes when it begins, what the user is asked where there
// is no printer to use, and the one box of a document the print system does not take.
#include "printer/Job.h"
#include "printer/PrintSystem.h"
#include "PdfTexto.h"

#include "runtime/MessageBox.h"

#include <QDir>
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

// A document the queue refuses: one box, titled as the print-out says, naming the printer and why.
TEST(Job, ARefusedDocumentGivesOneBoxNamingThePrinter)
{
    Entorno e;
    e.fake->names = {"OFICINA"};
    e.fake->defaultName = "OFICINA";
    e.fake->refusing["OFICINA"] = reason::notAccepting();
    Job job("Relación de perceptores", QString(), "Listado.pdf", "Cargar Grid");
    ASSERT_TRUE(job);
    job.printer().printLine("Hola");
    EXPECT_FALSE(job.finish());
    EXPECT_EQ(e.cajas->texts(), QStringList{"No se puede imprimir en la impresora 'OFICINA': la impresora no admite trabajos."});
    EXPECT_EQ(e.cajas->titles(), QStringList{"Cargar Grid"});
    EXPECT_TRUE(e.fake->jobs.empty());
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
