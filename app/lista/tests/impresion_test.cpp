#include "Fixture.h"

#include "printer/Job.h"
#include "printer/PrintSystem.h"
#include "printer/Printer.h"
#include "PdfTexto.h"
#include "testing/TestFolders.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

class Impresion : public ListaFixture {
protected:
    std::unique_ptr<ctrlLista> preparada(int n)
    {
        datos(n);
        auto c = lista();
        c->CargarDatos();
        c->BeforePrint = [c = c.get()] {
            c->strTituloImpresion = QStringLiteral(" Lista de perceptores ");
            c->strSubTituloImpresion = QStringLiteral("Ejercicio 2003");
            c->intTamanoFuenteImpresion = 9;
            c->TipoImpresion = 1;
        };
        auto totales = rt::newCollection();
        totales->add(QStringLiteral("importe "));
        totales->add(QStringLiteral("CODIGO"));  // hidden: summed, not printed
        c->colTotalesImpresion = totales;
        return c;
    }
};

TEST_F(Impresion, TitleRulesNumberingAndTotalsByteExact)
{
    prn::ScopedRecordingPrinter impresora;
    auto c = preparada(3);
    int mostradas = 0;
    c->BeforeShow = [&](rt::CollectionRef&) { ++mostradas; };
    c->cmdImprimirLista_Click();

    const QString regla(62, u'-');
    const QString cabecera = QStringLiteral("      NIF        Nombre                Importe   Fecha   ");
    const QStringList esperadas = {
        regla,
        QString(),
        QString(21, u' ') + QStringLiteral("LISTA DE PERCEPTORES") + QString(21, u' '),
        QString(),
        QString(24, u' ') + QStringLiteral("Ejercicio 2003").toUpper() + QString(24, u' '),
        QString(),
        cabecera,
        regla,
        QString(),
        QStringLiteral("   1. 00000001A  PEREZ") + QString(15, u' ') + QStringLiteral(" 1.000,50 2003-01-02"),
        QStringLiteral("   2. 00000002A  ANABEL") + QString(14, u' ') + QStringLiteral(" 2.001,00 2003-01-03"),
        QStringLiteral("   3. 00000003A  GOMEZ") + QString(15, u' ') + QStringLiteral(" 3.001,50 2003-01-04"),
        QString(),
        regla,
        QString(5, u' ') + QString(11, u' ') + QString(21, u' ') + QStringLiteral(" 6.003,00") + QString(11, u' '),
        regla,
    };
    const auto lineas = impresora->lines();
    QStringList textos;
    for (const auto& l : lineas)
        textos << l.text;
    EXPECT_EQ(textos, esperadas);
    ASSERT_EQ(lineas.size(), std::size_t(esperadas.size()));
    for (std::size_t i = 0; i < lineas.size(); ++i) {
        EXPECT_EQ(lineas[i].font.bold, i < 9 || i >= 12) << i;
        EXPECT_EQ(lineas[i].font.size, 9.0);
        EXPECT_EQ(lineas[i].font.name, QStringLiteral("Courier new"));
    }
    EXPECT_EQ(impresora->orientation(), prn::Orientation::Portrait);
    EXPECT_EQ(impresora->documents(), 1);
    EXPECT_EQ(mostradas, 3);  // once for every printed row
}

TEST_F(Impresion, AmountsAndTitlesPrintWholeAndNumbersWidenTheirColumn)
{
    prn::ScopedRecordingPrinter impresora;
    auto c = preparada(0);
    c->BeforePrint = nullptr;
    // Rows built by hand: an amount of 1234567.5 and ten thousand records.
    auto filas = rt::newCollection();
    for (int i = 1; i <= 10000; ++i) {
        auto f = rt::newCollection();
        f->add(QStringLiteral("N%1").arg(i), QStringLiteral("NIF"));
        f->add(QString(), QStringLiteral("NOMBRE"));
        f->add(rt::Variant(i == 1 ? 1234567.5 : 1.0), QStringLiteral("IMPORTE"));
        f->add(rt::Variant::null(), QStringLiteral("FECHA"));
        f->add(rt::Variant(std::int32_t(i)), QStringLiteral("CODIGO"));
        filas->add(rt::Variant(f));
    }
    c->ImprimirLista(QString(), QStringLiteral("sin título"), c->grdLista(), filas, c->Definicion(), true, 9, nullptr);
    const auto lineas = impresora->lines();
    EXPECT_EQ(impresora->orientation(), prn::Orientation::Landscape);
    ASSERT_EQ(lineas.size(), 4u + 10000u);  // no title block: rule, header, rule, empty line
    EXPECT_TRUE(lineas[1].text.startsWith(QStringLiteral("       NIF")));
    // Every title whole, that of a column without values (the dates) too.
    EXPECT_EQ(lineas[1].text.simplified(), QStringLiteral("NIF Nombre Importe Fecha"));
    EXPECT_TRUE(lineas[3].text.isEmpty());
    EXPECT_TRUE(lineas[4].text.startsWith(QStringLiteral("    1. N1")));
    EXPECT_TRUE(lineas[4].text.contains(QStringLiteral("1.234.567,50")));
    EXPECT_TRUE(lineas.back().text.startsWith(QStringLiteral("10000. N10000")));
}

TEST_F(Impresion, EmptyListPrintsTheHeaderOnly)
{
    prn::ScopedRecordingPrinter impresora;
    auto c = preparada(0);
    c->cmdImprimirLista_Click();
    const auto lineas = impresora->lines();
    ASSERT_EQ(lineas.size(), 9u);
    EXPECT_TRUE(lineas.back().text.isEmpty());
}

TEST_F(Impresion, PdfBackEndReadsBack)
{
    const QString pdf = dir.filePath(QStringLiteral("lista.pdf"));
    prn::PrinterPtr anterior = prn::installedPrinter();
    prn::installPrinter(prn::pdfPrinter(pdf));
    auto c = preparada(3);
    c->cmdImprimirLista_Click();
    prn::installPrinter(anterior);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(texto.contains(QStringLiteral("LISTA DE PERCEPTORES"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("6.003,00")));
    EXPECT_TRUE(texto.contains(QStringLiteral("00000002A")));
}

// The list goes to the print system's printer of the moment: the default one when it is
// printed (a new default is taken at once), under the list's title; a list its queue refuses goes,
// whole, to the other printer the user picks, told why; with printers but no default the user
// picks one; with none, the PDF file the user chooses, its text read back.
TEST_F(Impresion, OnThePrinterOfTheMomentOrAPdfFile)
{
    rt::testing::ScratchFolders carpetas;  // no PDF file of an earlier run in KDV.INI
    auto sistema = std::make_shared<prn::FakePrintSystem>();
    sistema->names = {"OFICINA", "Sala"};
    sistema->defaultName = "OFICINA";
    sistema->keep = dir.path();
    prn::ScopedPrintSystem instalado(sistema);
    prn::ScopedDialogs dialogos;
    prn::rememberPdfFile({});
    auto c = preparada(3);
    auto texto = [](const QString& pdf) { return cupstest::leerPdf(pdf).at(0).textos().join(u' '); };

    c->cmdImprimirLista_Click();
    sistema->defaultName = "Sala";
    c->cmdImprimirLista_Click();
    ASSERT_EQ(sistema->jobs.size(), 2u);
    EXPECT_EQ(sistema->jobs[0].printer, "OFICINA");
    EXPECT_EQ(sistema->jobs[1].printer, "Sala");
    EXPECT_EQ(sistema->jobs[0].name, "Lista de perceptores");
    EXPECT_TRUE(texto(sistema->jobs[1].file).contains("LISTA DE PERCEPTORES"));
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join(" / ").toStdString();

    sistema->refusing["Sala"] = prn::reason::notAccepting();
    dialogos->answers = {"OFICINA"};
    c->cmdImprimirLista_Click();
    ASSERT_EQ(dialogos->asked.size(), 1u);
    EXPECT_EQ(dialogos->asked[0].text,
              "No se puede imprimir en la impresora 'Sala': la impresora no admite trabajos. Elija dónde imprimir:");
    EXPECT_EQ(dialogos->asked[0].choices, (QStringList{"OFICINA", "PDF (archivo)"}));
    ASSERT_EQ(sistema->jobs.size(), 3u);
    EXPECT_EQ(sistema->jobs[2].printer, "OFICINA");
    EXPECT_EQ(sistema->jobs[2].name, "Lista de perceptores");
    EXPECT_TRUE(texto(sistema->jobs[2].file).contains("LISTA DE PERCEPTORES"));
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join(" / ").toStdString();
    sistema->refusing.clear();

    sistema->defaultName.clear();
    dialogos->answers = {"OFICINA"};
    c->cmdImprimirLista_Click();
    ASSERT_EQ(dialogos->asked.size(), 2u);
    EXPECT_EQ(dialogos->asked[1].choices, (QStringList{"OFICINA", "Sala", "PDF (archivo)"}));
    ASSERT_EQ(sistema->jobs.size(), 4u);
    EXPECT_EQ(sistema->jobs[3].printer, "OFICINA");

    sistema->names.clear();
    const QString pdf = dir.filePath("perceptores.pdf");
    cajas->push(rt::BoxAnswer::Yes);
    dialogos->answers = {pdf};
    c->cmdImprimirLista_Click();
    EXPECT_EQ(cajas->texts(), QStringList{"No se puede imprimir: no hay ninguna impresora instalada. "
                                          "¿Desea guardar el listado en un fichero PDF?"});
    EXPECT_EQ(dialogos->asked.back().proposal, QDir::homePath() + "/Listado.pdf");
    const QString leido = texto(pdf);
    EXPECT_TRUE(leido.contains("LISTA DE PERCEPTORES")) << leido.toStdString();
    EXPECT_TRUE(leido.contains("6.003,00"));
    EXPECT_EQ(sistema->jobs.size(), 4u);
    EXPECT_EQ(prn::installedPrinter(), nullptr);
}

} // namespace
