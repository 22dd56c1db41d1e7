// The printed list, the column sort, clearing and resizing the window.
#include "Fixture.h"

#include "printer/Job.h"
#include "printer/PrintSystem.h"
#include "printer/Printer.h"
#include "CupsPrivado.h"
#include "PdfTexto.h"

#include <QDir>
#include <QFile>

using namespace consultas_test;

namespace {
const QString kNif = QStringLiteral("12345678Z");

// Builds the INSERT that defines one output column of window v. Names and abbreviations go into
// the SQL as they are, so they must hold no apostrophe. The Basque abbreviation is the given one
// with an E in front ("Base" gives "EBase"), which lets a test see which language was printed.
QString col(const QString& v, const QString& campo, int orden, const QString& tipo, int longitud, int ancho,
            const QString& totalizar, const QString& abr, const QString& alin = QStringLiteral("I"))
{
    return QStringLiteral("INSERT INTO CONSULTA_CAMPOS_SALIDA (NOMBRE_PANTALLA, NOMBRE_BD, DES_CAS, DES_CAS_ABR, "
                          "DES_EUS, DES_EUS_ABR, ALINEACION, LONGITUD, TIPO_DATO, ANCHURA_PAN, ANCHURA_IMP, TOTALIZAR, "
                          "INVISIBLE, ORDEN) VALUES ('%1', '%2', '%2 largo', '%7', 'E %2', 'E%7', '%8', %4, '%3', "
                          "1000, %5, '%6', '', %9)")
        .arg(v, campo, tipo)
        .arg(longitud)
        .arg(ancho)
        .arg(totalizar, abr, alin)
        .arg(orden);
}

// The lines of a printed PDF file, each with its blanks run together.
QStringList simplificadas(const QString& pdf)
{
    // Joined blanks let a row be compared by its words, whatever spacing the PDF text comes out
    // with.
    QStringList l;
    for (const QString& linea : cupstest::lineasPdf(pdf))
        l << linea.simplified();
    return l;
}

void definir(Entorno& d, const QStringList& sentencias)
{
    // Definitions go to the program database, not to the data one, through a handle of their own.
    // The tests do this before initialising the engine that is to use them.
    auto db = db::Database::open(d.bdl, false, false);
    for (const QString& s : sentencias)
        db->execute(s);
}

// A small window with one criteria box, one button and the status label. Its name has to equal the
// NOMBRE_PANTALLA used in the definitions, or the engine would find no columns for it.
std::shared_ptr<ui::FakeForm> ventana(const QString& nombre)
{
    auto f = std::make_shared<ui::FakeForm>(nombre, 6000, 4000);
    f->set(QStringLiteral("Caption"), QStringLiteral("Consulta Declarados"));
    f->add(QStringLiteral("CTLTEXTBOX"), QStringLiteral("txt"), 0)->declare(QStringLiteral("Text"), QString());
    f->add(QStringLiteral("COMMANDBUTTON"), QStringLiteral("Cmd"), 1);
    f->add(QStringLiteral("LABEL"), QStringLiteral("lblEstado"), 0);
    return f;
}

// Adds to the engine fixture a window already loaded and ready to print. listado() replaces form
// and returns the engine, so a test prints with form and lista afterwards.
class ImpresionTest : public MotorTest {
protected:
    // A window printing the name (10), the base (6: too narrow for 1.000,00) and the
    // withholding (9), both totalled.
    std::unique_ptr<clsConsultas> listado(int perceptores, const QString& idioma = QStringLiteral("C"))
    {
        // The order counts: definitions, data, window, engine, criterion and then the load, as
        // each step reads what the earlier ones left.
        definir(*datos, {col("F_IMPR", "NOMBRE", 1, "TXT", 40, 10, "", "Nombre"),
                         col("F_IMPR", "BASE_RET_IC", 2, "IMP", 15, 6, "S", "Base", "D"),
                         col("F_IMPR", "RET_IC", 3, "IMP", 15, 9, "S", "Retención", "D"),
                         "INSERT INTO CONSULTA_CAMPOS_SELECCION VALUES ('F_IMPR', 'NIF_DEC', '', 'TXT', 0, '', '=')"});
        datos->declarante(kNif, QStringLiteral("DECLARANTE S.A."));
        std::vector<Perceptor> filas;
        // Row i has NIF 10000000 + i with an A and the name P000, P001 and so on. Row 0 alone
        // carries amounts, 1000 and 150, so the totals stay the same for any number of rows above
        // zero.
        for (int i = 0; i < perceptores; ++i)
            filas.push_back({QStringLiteral("%1A").arg(10000000 + i), QStringLiteral("P%1").arg(i, 3, 10, QChar(u'0')),
                             i == 0 ? QStringLiteral("1000") : QStringLiteral("0"),
                             i == 0 ? QStringLiteral("150") : QStringLiteral("0")});
        datos->perceptores(kNif, filas);
        form = ventana(QStringLiteral("F_IMPR"));
        auto m = motor(idioma);
        m->strTituloModelo = QStringLiteral("Modelo 188. Relación de perceptores");
        m->strTituloImpreso = QStringLiteral("Consulta del declarante 12345678Z DECLARANTE S.A.");
        m->strTituloNumRegs = QStringLiteral("Número de registros:");
        escribir(*form, 0, kNif);
        EXPECT_TRUE(m->booCargarListView(*form, lista, -1));
        return m;
    }
    static QStringList lineas(const prn::RecordingPrinter& p)
    {
        // Just the texts in printing order, without font or page; tests that need those ask the
        // printer itself.
        QStringList r;
        for (const auto& l : p.lines())
            r << l.text;
        return r;
    }
};
} // namespace

TEST_F(ImpresionTest, PaginaCabeceraFilasYPie)
{
    auto m = listado(2);
    prn::ScopedRecordingPrinter p;
    EXPECT_TRUE(m->booImprimirListView(*form, lista));
    const QStringList l = lineas(*p);
    // The rules are wider at the foot (170) than in the heading (168), so the two cannot share one
    // string.
    const QString macron168(168, QChar(0x00AF)), macron170(170, QChar(0x00AF));
    // Nine heading lines, at indices 0 to 8, come before the first row, an offset the page test
    // below counts with. "1.000,00" has 8 characters and the base column 6, so the row shows
    // hashes, while the total, not bound to that width, shows the amount in full.
    const QStringList esperado{
        "",
        macron168,
        QStringLiteral("Modelo 188. Relación de perceptores").leftJustified(168 - 20) + "Fecha  31/01/2004",
        [] {
            // The title has 49 characters, so 119 blanks are shared out, 59 before and 60 after.
            // The line is then cut at 149 to make room for the time.
            const QString t = QStringLiteral("Consulta del declarante 12345678Z DECLARANTE S.A.");
            const int falta = 168 - int(t.size());
            return (QString(falta / 2, u' ') + t + QString(falta - falta / 2, u' ')).left(168 - 19) +
                   "Hora  09:05:07";
        }(),
        QStringLiteral("Página").rightJustified(153) + "  1/1",
        QString(168, u'_'),
        "",
        " Nombre       Base Retención ",
        macron168,
        " P000       ######    150,00 ",
        " P001         0,00      0,00 ",
        "",
        macron170,
        "Número de registros: 2",
        "",
        "Total Base     : 1.000,00",
        "Total Retención:   150,00",
        QString(170, u'_'),
    };
    EXPECT_EQ(l, esperado);
    EXPECT_EQ(p->documents(), 1);
    // Courier New as asked, 8 points, landscape.
    EXPECT_EQ(p->lines().front().font.name, QStringLiteral("Courier New"));
    EXPECT_EQ(p->lines().front().font.size, 8.0);
    EXPECT_EQ(p->orientation(), prn::Orientation::Landscape);
    // A second print of the same result is the same document.
    EXPECT_TRUE(m->booImprimirListView(*form, lista));
    // The recorder goes on collecting, so the second document starts where the first ended.
    // Equality shows that printing leaves nothing in the engine that changes the next print.
    EXPECT_EQ(lineas(*p).mid(l.size()), l);
}

TEST_F(ImpresionTest, FilasPorPaginaYPaginas)
{
    // Landscape, 8 points: 11906 / 184 twips gives 65 lines, 43 rows a page.
    for (int filas : {43, 44}) {
        // The framework has already called SetUp once; calling it again gives each pass empty
        // databases. Without it the second pass would insert the same column definitions and
        // declarant again.
        SetUp();
        auto m = listado(filas);
        prn::ScopedRecordingPrinter p;
        EXPECT_TRUE(m->booImprimirListView(*form, lista));
        const QStringList l = lineas(*p);
        const int paginas = filas == 43 ? 1 : 2;
        EXPECT_EQ(p->records().back().page, paginas);
        EXPECT_TRUE(l.value(4).endsWith(QStringLiteral("  1/%1").arg(paginas)));
        if (paginas == 2) {
            // Page one takes indices 0 to 51, that is 9 heading lines and 43 rows, with no foot
            // while the list goes on. Page two starts at 52: its page number is at 56 and its
            // first row at 61. That row is P043, since names count from 0.
            EXPECT_TRUE(l.value(9 + 43 + 4).endsWith(QStringLiteral("  2/2")));
            EXPECT_EQ(l.value(9 + 43 + 9), QStringLiteral(" P043         0,00      0,00 "));
        }
    }
}

TEST_F(ImpresionTest, PieEnEuskera)
{
    // Language "E" changes two things checked here: the fixed words of heading and foot, and the
    // column names, which come from the Basque abbreviations written by col().
    auto m = listado(1, QStringLiteral("E"));
    prn::ScopedRecordingPrinter p;
    EXPECT_TRUE(m->booImprimirListView(*form, lista));
    const QStringList l = lineas(*p);
    EXPECT_TRUE(l.value(2).contains(QStringLiteral("Data  31/01/2004")));
    EXPECT_TRUE(l.value(3).endsWith(QStringLiteral("Ordua  09:05:07")));
    EXPECT_TRUE(l.value(4).endsWith(QStringLiteral("Orrialdea  1/1")));
    // The last line is the closing rule, so the two before it are the totals. The shorter label is
    // padded to the longer, 18 characters, which puts the colons in line.
    EXPECT_EQ(l.mid(l.size() - 3, 2),
              (QStringList{"EBase guztira     : 1.000,00", "ERetención guztira:   150,00"}));
}

TEST_F(ImpresionTest, AnchuraExcedidaYPaginaSinSitio)
{
    // One column of 200 on a line of 168 is enough to pass the limit.
    definir(*datos, {col("F_ANCHA", "NOMBRE", 1, "TXT", 40, 200, "", "Nombre"),
                     "INSERT INTO CONSULTA_CAMPOS_SELECCION VALUES ('F_ANCHA', 'NIF_DEC', '', 'TXT', 0, '', '=')"});
    datos->declarante(kNif, QStringLiteral("DECLARANTE S.A."));
    datos->perceptores(kNif, {{QStringLiteral("11111111H"), QStringLiteral("UNO"), "1", "1"}});
    form = ventana(QStringLiteral("F_ANCHA"));
    auto m = motor();
    escribir(*form, 0, kNif);
    // Loading still succeeds: the width matters to printing, not to the list on the screen.
    EXPECT_TRUE(m->booCargarListView(*form, lista, -1));
    EXPECT_TRUE(m->booAnchuraExcedida());
    prn::ScopedRecordingPrinter p;
    // Either answer to the box leads to the same refusal, so both are tried. The recorder is
    // shared by the two tries and must still be empty after them.
    for (rt::BoxAnswer a : {rt::BoxAnswer::Ok, rt::BoxAnswer::Cancel}) {
        cajas->clear();
        cajas->push(a);
        EXPECT_FALSE(m->booImprimirListView(*form, lista));
        ASSERT_EQ(cajas->count(), 1u);
        EXPECT_EQ(cajas->last().text, QStringLiteral("Se ha sobrepasado el máximo de anchura de impresión. Debe "
                                                     "redefinir el ancho de las columnas de salida impresa."));
        EXPECT_EQ(cajas->last().buttons, rt::BoxButtons::OkCancel);
    }
    EXPECT_TRUE(p->lines().empty());
    EXPECT_EQ(p->documents(), 0);
    // A page with room for 22 lines or fewer: refused with a box, nothing printed.
    struct PaginaCorta : prn::RecordingPrinter {
        // Worked out from the line height, so the page has room for exactly 22 lines whatever the
        // font.
        int pageHeight() const override { return lineHeight() * 22; }
    };
    auto corta = std::make_shared<PaginaCorta>();
    // The installed printer is shared by the whole process, so the earlier one is kept and put
    // back by hand.
    prn::PrinterPtr anterior = prn::installedPrinter();
    prn::installPrinter(corta);
    form = ventana(QStringLiteral("F_ANCHA"));
    cajas->clear();
    // A second engine, which loads nothing: the page height is enough to refuse the print, and
    // exactly one box may appear.
    auto c = motor();
    EXPECT_FALSE(c->booImprimirListView(*form, lista));
    prn::installPrinter(anterior);
    EXPECT_EQ(cajas->count(), 1u);
    EXPECT_TRUE(corta->lines().empty());
    // Line widths by paper and font.
    m->booLetraGrande = true;
    EXPECT_EQ(m->intAnchoLinea(), 152);
    m->booApaisado = false;
    EXPECT_EQ(m->intAnchoLinea(), 70);
}

TEST_F(ImpresionTest, ListadoEnPdf)
{
    auto m = listado(5);
    const QString pdf = QDir::currentPath() + QStringLiteral("/consultas_listado.pdf");
    // A file left by an earlier run would satisfy the size check below even if nothing were
    // printed.
    QFile::remove(pdf);
    prn::PrinterPtr anterior = prn::installedPrinter();
    prn::installPrinter(prn::pdfPrinter(pdf));
    EXPECT_TRUE(m->booImprimirListView(*form, lista));
    prn::installPrinter(anterior);
    // Shows that a document of some substance was written; the text of a printed PDF is checked in
    // the tests that follow.
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
}

// The printer of the moment takes the list under its print title; a document its queue refuses
// when it ends is offered to the PDF file (no other printer here), told why.
TEST_F(ImpresionTest, UnListadoQueLaImpresoraRechazaAlFinalSeOfreceAlPdf)
{
    auto sistema = std::make_shared<prn::FakePrintSystem>(QStringList{"OFICINA"}, "OFICINA");
    // The scoped objects undo themselves at the end of the test, in reverse order; the installed
    // printer does not, and is put back by the last statement.
    prn::ScopedPrintSystem instalado(sistema);
    prn::ScopedDialogs dialogos;
    // Forgets the PDF file of an earlier test, so that this one starts without a remembered name.
    prn::rememberPdfFile({});
    prn::PrinterPtr anterior = prn::installedPrinter();
    // With no printer installed, the engine goes to the print system, as the job counted there
    // shows.
    prn::installPrinter(nullptr);
    auto m = listado(5);
    // Set after listado(), which gives a title of its own; the job must carry this one.
    m->strTituloImpreso = QStringLiteral("Perceptores de A48000012");
    EXPECT_TRUE(m->booImprimirListView(*form, lista));
    ASSERT_EQ(sistema->jobs.size(), 1u);
    EXPECT_EQ(sistema->jobs[0].name, "Perceptores de A48000012");
    // Refusal starts after one good print, so the same engine and list go through both outcomes.
    sistema->refusing["OFICINA"] = prn::reason::notAccepting();
    cajas->clear();
    // Answers are queued before the call because the box and the dialog ask while printing runs:
    // Yes to the box first, then the path to the file dialog.
    cajas->push(rt::BoxAnswer::Yes);
    const QString pdf = QDir::currentPath() + QStringLiteral("/consultas_rechazado.pdf");
    QFile::remove(pdf);
    dialogos->answers = {pdf};
    // A list saved as PDF counts as printed, although the printer refused it.
    EXPECT_TRUE(m->booImprimirListView(*form, lista));
    EXPECT_EQ(cajas->texts(), QStringList{"No se puede imprimir en la impresora 'OFICINA': la impresora no admite "
                                          "trabajos. ¿Desea guardar el listado en un fichero PDF?"});
    EXPECT_EQ(cajas->titles(), QStringList{"Consulta Declarados"});
    // P004 is the last of the five rows, so finding it shows the list reached its end.
    EXPECT_TRUE(simplificadas(pdf).contains("P004 0,00 0,00")) << simplificadas(pdf).join("\n").toStdString();
    QFile::remove(pdf);
    prn::installPrinter(anterior);
}

// On a private print system whose default printer takes no jobs: the other printer and the PDF
// file are offered, told why, before anything is printed; the list goes to the one chosen, under
// its print title.
TEST_F(ImpresionTest, UnaImpresoraPredeterminadaQueNoAdmiteTrabajosOfreceLasOtras)
{
    cupstest::CupsPrivado cups;
    // Needs the print system's own programs; where they are not to be had the test is skipped, not
    // failed.
    if (!cups.available())
        GTEST_SKIP() << cups.why().toStdString();
    ASSERT_TRUE(cups.addQueue("OFICINA", cupstest::ppdOficina()));
    ASSERT_TRUE(cups.addQueue("SALA", cupstest::ppdOficina()));
    // Both queues exist before one is made the default, and the default is then told to reject
    // jobs. That leaves a printer that is found but cannot be used, unlike one that is not
    // installed.
    ASSERT_TRUE(cups.run("lpadmin", {"-d", "OFICINA"}));
    ASSERT_TRUE(cups.run("cupsreject", {"OFICINA"}));
    prn::ScopedPrintSystem instalado(prn::cupsPrintSystem());
    prn::ScopedDialogs dialogos;
    prn::rememberPdfFile({});
    prn::PrinterPtr anterior = prn::installedPrinter();
    prn::installPrinter(nullptr);
    auto m = listado(3);
    const QString pdf = QDir::currentPath() + QStringLiteral("/consultas_otra_impresora.pdf");
    QFile::remove(pdf);
    // Used up in order over two prints: the first takes "SALA", the second takes "PDF (archivo)"
    // and then the path. Hence three questions in all.
    dialogos->answers = {"SALA", "PDF (archivo)", pdf};
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(m->booImprimirListView(*form, lista));
    ASSERT_EQ(dialogos->asked.size(), 3u);
    for (int i : {0, 1}) {
        EXPECT_EQ(dialogos->asked[std::size_t(i)].text,
                  "No se puede imprimir en la impresora 'OFICINA': la impresora no admite trabajos. Elija dónde imprimir:");
        // The refusing printer is not among the choices.
        EXPECT_EQ(dialogos->asked[std::size_t(i)].choices, (QStringList{"SALA", "PDF (archivo)"}));
    }
    // The third question is the file dialog, reached only after choosing PDF, so it is checked for
    // its proposed path and not for choices.
    EXPECT_EQ(dialogos->asked[2].proposal, QDir::homePath() + "/Consulta.pdf");
    // The queue prints on its own after the call returns, so its output must be awaited before it
    // is read.
    ASSERT_TRUE(cups.waitForOutput("SALA"));
    // Both ways out must carry the same list, hashes for the narrow column included.
    for (const QString& impreso : {cups.output("SALA"), pdf}) {
        const QStringList l = simplificadas(impreso);
        EXPECT_TRUE(l.contains("P000 ###### 150,00")) << l.join("\n").toStdString();
        EXPECT_TRUE(l.contains("Total Retención: 150,00")) << l.join("\n").toStdString();
    }
    // One name for two prints: the PDF is written without passing through the queue.
    EXPECT_EQ(cups.jobNames(), QStringList{"Consulta del declarante 12345678Z DECLARANTE S.A."});
    // The reason is told in the dialog itself, so no box may appear as well.
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join(" / ").toStdString();
    QFile::remove(pdf);
    prn::installPrinter(anterior);
}

// No printer available: one box says why and offers the PDF file: No prints nothing, a cancelled
// dialog prints nothing, a file chosen gets the list (".pdf" added to a name without it).
TEST_F(ImpresionTest, SinImpresoraUnaCajaYElListadoEnPdf)
{
    prn::PrinterPtr anterior = prn::installedPrinter();
    // A printer name that cannot exist, together with an empty list of installed ones, leaves
    // nothing else to offer. The list is set back with nullopt at the end, which is not the same
    // as an empty list.
    prn::installPrinter(prn::systemPrinter(QStringLiteral("Ninguna impresora de esta prueba")));
    prn::setInstalledPrinterNames(QStringList{});
    prn::ScopedDialogs dialogos;
    prn::rememberPdfFile({});
    const QString pdf = QDir::currentPath() + QStringLiteral("/consultas_sin_impresora");
    // The path is given without its extension on purpose; the file to look for has ".pdf" added.
    QFile::remove(pdf + ".pdf");
    const QString pregunta = QStringLiteral("No se puede imprimir en la impresora 'Ninguna impresora de esta prueba': "
                                            "no está instalada. ¿Desea guardar el listado en un fichero PDF?");
    auto m = motor();
    escribir(*form, 0, kNif);
    ASSERT_TRUE(m->booCargarListView(*form, lista, -1));
    // What the user does, button and file name, and whether the list should come out. An empty
    // file name stands for a cancelled dialog.
    struct Caso {
        rt::BoxAnswer boton;
        QString fichero;
        bool impreso;
    } casos[] = {{rt::BoxAnswer::No, pdf, false}, {rt::BoxAnswer::Yes, QString(), false}, {rt::BoxAnswer::Yes, pdf, true}};
    for (const Caso& c : casos) {
        cajas->clear();
        cajas->push(c.boton);
        // Set anew on each pass, so the name left unused after a No cannot reach the next case.
        dialogos->answers = {c.fichero};
        EXPECT_EQ(m->booImprimirListView(*form, lista), c.impreso);
        ASSERT_EQ(cajas->count(), 1u) << cajas->texts().join(" / ").toStdString();
        EXPECT_EQ(cajas->last().text, pregunta);
        EXPECT_EQ(cajas->last().buttons, rt::BoxButtons::YesNo);
        // The size of a missing file is 0, so this also checks that the two refusals wrote none.
        EXPECT_EQ(QFileInfo(pdf + ".pdf").size() > 1000, c.impreso);
    }
    // Three cases but two dialogs, as No ends the matter at the box.
    ASSERT_EQ(dialogos->asked.size(), 2u);
    EXPECT_EQ(dialogos->asked[0].proposal, QDir::homePath() + "/Consulta.pdf");
    QFile::remove(pdf + ".pdf");
    prn::setInstalledPrinterNames(std::nullopt);
    prn::installPrinter(anterior);
}

// ---- Column sort ------------------------------------------------------------------------

// The texts of a column of the list, row by row.
QStringList celdas(const ui::ListView& lista, int c)
{
    // Read in the order the list has now, so the result shows what the last sort did.
    QStringList r;
    for (int i = 0; i < lista.count(); ++i)
        r << lista.cell(i, c);
    return r;
}

TEST_F(MotorTest, OrdenPorColumnaConClavesTipadas)
{
    // Three types the sort knows and one, XXX, that it does not.
    definir(*datos, {col("F_ORDEN", "NOMBRE", 1, "TXT", 40, 10, "", "N"),
                     col("F_ORDEN", "FECHA", 2, "FEC", 10, 10, "", "F"),
                     col("F_ORDEN", "IMPORTE", 3, "IMP", 12, 12, "", "I"),
                     col("F_ORDEN", "RARO", 4, "XXX", 12, 12, "", "R")});
    // The view gives the engine a source with the column names of the definitions. The rows sorted
    // below are added to the list by hand, so what PERSONAS holds does not matter.
    datos->ejecutar(QStringLiteral("CREATE VIEW V_ORDEN AS SELECT NIF AS NOMBRE, NIF AS FECHA, NIF AS IMPORTE, "
                                   "NIF AS RARO FROM PERSONAS"));
    form = ventana(QStringLiteral("F_ORDEN"));
    // Built without motor(), which would initialise with its own source before V_ORDEN could be
    // set.
    auto m = std::make_unique<clsConsultas>(datos->entorno());
    m->strConsultaDatos = QStringLiteral("V_ORDEN");
    ASSERT_TRUE(m->booInicializar(*form, lista));
    // Chosen so that text order would be wrong: as texts "999,00" comes after "1.234,56" and
    // "20/12/2002" after "05/01/2003", while by value and by date it is the other way round. The
    // empty date has to come first when ascending.
    const std::vector<QStringList> filas{{"b", "20/12/2002", "1.234,56", "x"},
                                         {"a", "05/01/2003", "999,00", "y"},
                                         {"c", "", "0,50", "z"}};
    for (const QStringList& f : filas)
        lista.addItem(f);
    auto columna = [&](int c) { return celdas(lista, c); };
    // First click: the other direction than the list's (ascending), so descending.
    m->OrdenarList(*form, lista, 3);
    EXPECT_EQ(columna(2), (QStringList{"1.234,56", "999,00", "0,50"}));
    EXPECT_EQ(lista.sortOrder(), ui::ListView::SortOrder::Descending);
    m->OrdenarList(*form, lista, 3);
    EXPECT_EQ(columna(2), (QStringList{"0,50", "999,00", "1.234,56"}));
    // Another column goes on from the direction left: descending.
    m->OrdenarList(*form, lista, 2);
    EXPECT_EQ(columna(1), (QStringList{"05/01/2003", "20/12/2002", ""}));
    m->OrdenarList(*form, lista, 2);
    EXPECT_EQ(columna(1), (QStringList{"", "20/12/2002", "05/01/2003"}));
    // The list keeps the column counted from 0, so column 2 is key 1.
    EXPECT_EQ(lista.sortKey(), 1);
    m->OrdenarList(*form, lista, 1);
    EXPECT_EQ(columna(0), (QStringList{"c", "b", "a"}));
    // A column of another type ignores the click.
    m->OrdenarList(*form, lista, 4);
    // Neither rows nor sort column may change, and the check for no boxes below shows that the
    // click passes in silence.
    EXPECT_EQ(columna(0), (QStringList{"c", "b", "a"}));
    EXPECT_EQ(lista.sortKey(), 0);
    EXPECT_EQ(cajas->count(), 0u);
    // A column that no field shows: the lookup fails with a box and nothing moves.
    m->OrdenarList(*form, lista, 9);
    EXPECT_EQ(cajas->titles(), QStringList{"Ordenar Lista"});
    EXPECT_EQ(columna(0), (QStringList{"c", "b", "a"}));
}

// Amounts follow their value, below zero too; names the program's order (Ñ after N).
TEST_F(MotorTest, OrdenPorColumnaDeImportesYNombres)
{
    definir(*datos, {col("F_ORDEN", "NOMBRE", 1, "TXT", 40, 10, "", "N"),
                     col("F_ORDEN", "IMPORTE", 2, "IMP", 12, 12, "", "I")});
    datos->ejecutar(QStringLiteral("CREATE VIEW V_ORDEN AS SELECT NIF AS NOMBRE, NIF AS IMPORTE FROM PERSONAS"));
    form = ventana(QStringLiteral("F_ORDEN"));
    auto m = std::make_unique<clsConsultas>(datos->entorno());
    m->strConsultaDatos = QStringLiteral("V_ORDEN");
    ASSERT_TRUE(m->booInicializar(*form, lista));
    // Two negative amounts, since one alone would not show their order among themselves: -12,00
    // must come before -5,00. The names differ at the letters N, Ñ and O, where plain character
    // codes would put Ñ after O.
    for (const QStringList& f : std::vector<QStringList>{{"AGIRRE PEO", "-5,00"}, {"AGIRRE PEÑA", "1.234,56"},
                                                         {"ÑANDU ANE", "-12,00"}, {"AGIRRE PENA", "0,50"},
                                                         {"ZUBIRI", ""}})
        lista.addItem(f);
    auto columna = [&](int c) { return celdas(lista, c); };
    m->OrdenarList(*form, lista, 2);  // descending
    // The second call turns the direction round, so the checks read in ascending order.
    m->OrdenarList(*form, lista, 2);
    // The empty cell goes before the negatives: its key is all zeros, while theirs begin 0922.
    EXPECT_EQ(columna(1), (QStringList{"", "-12,00", "-5,00", "0,50", "1.234,56"}));
    m->OrdenarList(*form, lista, 1);  // descending
    m->OrdenarList(*form, lista, 1);
    EXPECT_EQ(columna(0), (QStringList{"AGIRRE PENA", "AGIRRE PEÑA", "AGIRRE PEO", "ÑANDU ANE", "ZUBIRI"}));
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join(" / ").toStdString();
}

// ---- Clearing and resizing ---------------------------------------------------------------

TEST_F(MotorTest, VaciarCamposYRedimensionar)
{
    auto m = motor();
    // All eleven boxes get a text, so one left alone by the clearing can be told from one that was
    // empty from the start.
    for (int i = 0; i <= 10; ++i)
        escribir(*form, i, QStringLiteral("x"));
    // A box beyond the eleven of the window, and a plain TEXTBOX after it, cover the two classes
    // of text control.
    form->add(QStringLiteral("CTLTEXTBOX"), QStringLiteral("txt"), 20)->declare(QStringLiteral("Text"), "y");
    auto texto = form->add(QStringLiteral("TEXTBOX"), QStringLiteral("Otro"));
    texto->set(QStringLiteral("Text"), QStringLiteral("z"));
    QList<ui::FakeControlPtr> opciones;
    // Added out of order because the clearing goes by the order met: with 0, 1, 2 the rule of the
    // highest so far would not show.
    for (int i : {0, 2, 1})
        opciones << form->add(QStringLiteral("OPTIONBUTTON"), QStringLiteral("opt"), i);
    form->fake(QStringLiteral("Chk"), 1)->set(QStringLiteral("Value"), std::int32_t(1));
    form->fake(QStringLiteral("lblEstado"), 0)->set(QStringLiteral("Caption"), QStringLiteral("estado"));
    lista.addItem({"fila"});
    m->VaciarCampos(*form, lista);
    // Box 0 is the one whose criterion is marked special, so it keeps its text while 1 to 10 lose
    // theirs.
    EXPECT_EQ(form->fake(QStringLiteral("Txt"), 0)->get(QStringLiteral("Text")).toText(), QStringLiteral("x"));
    for (int i = 1; i <= 10; ++i)
        EXPECT_TRUE(form->fake(QStringLiteral("Txt"), i)->get(QStringLiteral("Text")).toText().isEmpty()) << i;
    EXPECT_TRUE(form->fake(QStringLiteral("txt"), 20)->get(QStringLiteral("Text")).toText().isEmpty());
    EXPECT_TRUE(texto->get(QStringLiteral("Text")).toText().isEmpty());
    EXPECT_EQ(form->fake(QStringLiteral("Chk"), 1)->get(QStringLiteral("Value")).asLong(), 0);
    EXPECT_TRUE(form->fake(QStringLiteral("lblEstado"), 0)->get(QStringLiteral("Caption")).toText().isEmpty());
    // Option buttons met in the order 0, 2, 1: the highest met so far stays set.
    EXPECT_TRUE(opciones[1]->get(QStringLiteral("Value")).asBoolean());
    EXPECT_FALSE(opciones[2]->get(QStringLiteral("Value")).asBoolean());
    EXPECT_EQ(lista.count(), 0);
    EXPECT_EQ(lista.background(), QColor(255, 255, 192));

    auto boton = form->fake(QStringLiteral("Cmd"), 0);
    // The fake controls start without a layout, so the properties that Resize reads are given
    // starting values here.
    boton->set(QStringLiteral("Left"), std::int32_t(8145));
    auto lv = form->add(QStringLiteral("LISTVIEW"), QStringLiteral("Lis"), 0);
    lv->set(QStringLiteral("Width"), std::int32_t(9375));
    lv->set(QStringLiteral("Height"), std::int32_t(1995));
    // Sets both sizes before the one call, as a window does when it is resized; Resize compares
    // them with what it last applied.
    auto tam = [&](int w, int h) {
        form->set(QStringLiteral("Width"), std::int32_t(w));
        form->set(QStringLiteral("Height"), std::int32_t(h));
        m->Resize(*form);
    };
    tam(9495 + 1500, 6420);
    EXPECT_EQ(boton->get(QStringLiteral("Left")).asLong(), 8145 + 1500);
    EXPECT_EQ(lv->get(QStringLiteral("Width")).asLong(), 9375 + 1500);
    // The height has not changed, so a wider window must leave it alone.
    EXPECT_EQ(lv->get(QStringLiteral("Height")).asLong(), 1995);
    // Smaller than at the start in both directions: nothing moves.
    tam(5000, 3000);
    EXPECT_EQ(boton->get(QStringLiteral("Left")).asLong(), 8145 + 1500);
    // Width goes from the last applied 10995 to 9995, a shift of -1000 that leaves the button 500
    // right of its start. Height was last applied at 6420, so it grows by 300. The small size in
    // between must not have been remembered.
    tam(9495 + 500, 6420 + 300);
    EXPECT_EQ(boton->get(QStringLiteral("Left")).asLong(), 8145 + 500);
    EXPECT_EQ(lv->get(QStringLiteral("Height")).asLong(), 1995 + 300);
}
