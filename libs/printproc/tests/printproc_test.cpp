/*
 * Tests of a forms printing class that loads a page definition file and draws its pages. A usual
 * test makes a Fixture for the folder and printer names, loads a definition, sets the folder,
 * prepares the printer, prints, ends the document, and then reads back what a recording printer or
 * a fake print system captured. Message boxes are recorded instead of shown, so their titles and
 * texts can be checked too. The installed printer names and the current printer are shared by the
 * whole program, so tests that change them put them back.
 */
#include "ClsProcesadorImpresion.h"
#include "printer/Printer.h"
#include "printer/PrintSystem.h"
#include "runtime/MessageBox.h"
#include "runtime/Error.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
using Op = prn::RecordingPrinter::Op;

// Temporary folder with the bitmaps the definition refers to and two printer names. The names are
// program-wide, so a Fixture must outlive the printing that depends on them.
struct Fixture {
    Fixture()
    {
        prn::setInstalledPrinterNames(QStringList{"Laser", "Tinta"});
        QImage fondo(100, 50, QImage::Format_RGB32);
        fondo.fill(Qt::white);
        // 3937 dots per metre times 0.0254 is about 100 dots per inch; the printed width checked
        // later rests on this resolution.
        fondo.setDotsPerMeterX(3937);  // 100 dpi
        fondo.setDotsPerMeterY(3937);
        // The name is in capitals because the loader turns m188_1.bmp into M188_1.BMP, and a
        // case-sensitive file system would not find it otherwise.
        fondo.save(dir.filePath("M188_1.BMP"), "BMP");
        QImage bmp(20, 10, QImage::Format_RGB32);
        bmp.fill(Qt::black);
        bmp.save(dir.filePath("barras.bmp"), "BMP");
    }
    // Without this the two names would stay in place for later tests.
    ~Fixture() { prn::setInstalledPrinterNames(std::nullopt); }
    // Reuses one file name, so each call replaces the previous definition. The file closes as the
    // function returns, which flushes the text before the caller loads it.
    QString write(const QByteArray& text)
    {
        QFile f(dir.filePath("DEF_IMP.TXT"));
        f.open(QIODevice::WriteOnly);
        f.write(text);
        return f.fileName();
    }
    QTemporaryDir dir;
};

// Page 18801 vital with a background; 18802 not vital with one vital field; 18803 neither.
const QByteArray kDefinicion =
    " p @ 18801 @ Modelo 188 hoja 1 @ m188_1.bmp @ S @ hoja\r\n"
    "C@18801@1000@2000@@11@@@T@D@N@DECLARANTE@NIF@9@NIF del declarante@N\r\n"
    "C@18801@1500@2000@@12@@@i@@N@DECLARANTE@IMPORTE@12@Importe@N\r\n"
    "C@18801@3000@500@@13@@@B@D@N@OTROS@BARRAS@5@Barras@N\r\n"
    "P@18802@Hoja 2@@N\r\n"
    "C@18802@1000@1000@@21@@@T@C@S@PERCEPTOR@NIF@5@NIF perceptor@N\r\n"
    "c@18802@2000@1000@@22@@@t@@N@PERCEPTOR@NOMBRE@10@Nombre@S\r\n"
    "P@18803@Hoja 3@@\r\n"
    "C@18803@1000@1000@@31@@@T@@N@@@3@Nada@N\r\n"
    "\r\n"
    "X@comentario\r\n";

// Builds the values of a page keyed as the printing looks them up: a field whose counter is 11
// takes the item K_11.
rt::Collection datos(std::initializer_list<std::pair<int, const char*>> v)
{
    rt::Collection c;
    for (auto& [k, s] : v)
        c.add(QString::fromUtf8(s), QStringLiteral("K_%1").arg(k));
    return c;
}

// Copies the records of one kind in the order they were drawn, so the tests can index them by
// drawing order.
std::vector<prn::RecordingPrinter::Record> ops(prn::RecordingPrinter& p, Op op)
{
    std::vector<prn::RecordingPrinter::Record> out;
    for (const auto& r : p.records())
        if (r.op == op)
            out.push_back(r);
    return out;
}
} // namespace

// The definition mixes small and capital letters, stray blanks, a blank line and a line starting
// with X; the load must accept them without a box.
TEST(PaginasImpresion, LoadsPagesAndFields)
{
    Fixture fx;
    rt::ScopedRecordingBoxes boxes;
    ClsProcesadorImpresion p;
    ASSERT_TRUE(p.booCargar(fx.write(kDefinicion)));
    EXPECT_EQ(boxes->count(), 0u);
    EXPECT_EQ(p.lngNumPaginas(), 3);
    EXPECT_EQ(p.strCodigoPagina(1), "18801");
    // Page numbers start at 1, so 0 and 4 both lie outside the three pages and give an empty code.
    EXPECT_EQ(p.strCodigoPagina(0), "");
    EXPECT_EQ(p.strCodigoPagina(4), "");
    EXPECT_EQ(p.lngNumCampos("18801"), 3);
    EXPECT_EQ(p.lngNumCampos("nada"), 0);
    const clsPagina* h1 = p.pagina("18801");
    ASSERT_NE(h1, nullptr);
    EXPECT_EQ(h1->strFichero, "M188_1.BMP");
    EXPECT_TRUE(h1->booVital);
    const clsCampoImpresion& nif = *h1->Campos[0];
    // The vertical position comes first in a field line: 1000@2000 means y 1000 and x 2000.
    EXPECT_EQ(nif.lngPy, 1000);
    EXPECT_EQ(nif.lngPx, 2000);
    EXPECT_EQ(nif.lngContador, 11);
    EXPECT_EQ(nif.strTipo, "TXT");
    EXPECT_EQ(nif.strAlineacion, "D");
    EXPECT_EQ(nif.lngLongitud, 9);
    EXPECT_EQ(nif.strObjeto, "DECLARANTE");
    // The type letter is i in the definition; the load ignores case and stores the three-letter
    // word.
    EXPECT_EQ(h1->Campos[1]->strTipo, "IMP");
    EXPECT_EQ(h1->Campos[2]->strTipo, "BMP");
    EXPECT_EQ(p.strPaginaGrid(1), "18801\tModelo 188 hoja 1\tM188_1.BMP\tS\tHOJA");
    // Field numbers start at 1 as well, although the Campos container is indexed from 0. The last
    // column is the vital mark, S for this field.
    EXPECT_EQ(p.strCamposGrid("18802", 1), "NIF perceptor\t1000\t1000\t21\tS");
    EXPECT_EQ(p.strCamposGrid("18802", 3), "");
    // The S that ends the field line marks a field repeated for the rows of a list; the list test
    // depends on it.
    EXPECT_TRUE(p.pagina("18802")->Campos[1]->booTabla);
}

// Some errors end the load with false, others show a box and let it go on. Either way, the pages
// read before the error stay counted.
TEST(PaginasImpresion, LoadFailures)
{
    Fixture fx;
    struct Case {
        QByteArray text;
        bool ok;
        const char* box;  // text or title of the first box
        int pages;
    };
    // In order: a repeated page code, a field of page 2 when only 1 and A exist, a field with no
    // page before it, a counter that is not a number, and an unknown type letter. The last two
    // leave the load successful.
    const Case cases[] = {
        {"P@1@a\r\nP@1@b\r\n", false, "Carga del procesador de impresión", 1},
        {"P@1@a\r\nP@A@b\r\nC@2@1@1@@1@@@T@@@@@1@Campo x@N\r\n", false,
         "El Campo tiene codigo del tipo no coincidente 'Campo x a la Pagina'", 2},
        {"C@1@1@1@@1@@@T\r\n", false, "Carga del procesador de impresión", 0},
        {"P@1@a\r\nC@1@@1@@x@@@T\r\n", true, "Asignar Propiedades", 1},
        {"P@1@a\r\nC@1@1@1@@1@@@Q@@@@@1@x@N\r\n", true, "El fichero tiene un campo de tipo no tratable 'Q'", 1},
    };
    for (const Case& c : cases) {
        rt::ScopedRecordingBoxes boxes;
        ClsProcesadorImpresion p;
        EXPECT_EQ(p.booCargar(fx.write(c.text)), c.ok) << c.text.constData();
        ASSERT_GE(boxes->count(), 1u) << c.text.constData();
        // One error may show several boxes, so the first is the one compared.
        const rt::Box& b = boxes->shown().front();
        EXPECT_TRUE(b.title == QString::fromUtf8(c.box) || b.text == QString::fromUtf8(c.box)) << c.text.constData();
        EXPECT_EQ(p.lngNumPaginas(), c.pages) << c.text.constData();
    }
    rt::ScopedRecordingBoxes boxes;
    ClsProcesadorImpresion p;
    ASSERT_TRUE(p.booCargar(fx.write(kDefinicion)));
    // A failed load does not keep the pages of the earlier good one.
    EXPECT_FALSE(p.booCargar(fx.dir.filePath("missing.txt")));
    EXPECT_EQ(p.lngNumPaginas(), 0);
    // Split at @@, no line of the definition has a lone P or C as its first piece, so nothing is
    // recognised, yet the load still counts as done.
    p.strSeparadorFicheroCarga = "@@";
    EXPECT_TRUE(p.booCargar(fx.write(kDefinicion)));
    EXPECT_EQ(p.lngNumPaginas(), 0);
}

TEST(PaginasImpresion, AlignmentHelpers)
{
    using namespace B_Impresion;
    EXPECT_EQ(strAlinearDerecha("ab", 5), "   ab");
    // Text too long for its width loses its head when aligned right and its tail when aligned left
    // or centred.
    EXPECT_EQ(strAlinearDerecha("abcdef", 4), "cdef");
    EXPECT_EQ(strAlinearIzquierda("abcdef", 4), "abcd");
    EXPECT_EQ(strCentrar("abcdef", 4), "abcd");
    // The right side gets half of the spare room, with halves rounded to even, and the left side
    // gets the rest. Here 3 are spare: 1.5 becomes 2 on the right and 1 remains on the left. With
    // 5 spare, 2.5 becomes 2 on the right and 3 on the left.
    EXPECT_EQ(strCentrar("ab", 5), " ab  ");
    EXPECT_EQ(strCentrar("abc", 8), "   abc  ");
    EXPECT_EQ(strCentrar("abcd", 5), " abcd");
    EXPECT_EQ(strCentrar("a", 8), "   a    ");
    // Width 0 gives an empty text, while a negative width returns the text as it came.
    EXPECT_EQ(strAlinearDerecha("ab", 0), "");
    EXPECT_EQ(strAlinearDerecha("ab", -1), "ab");
    EXPECT_EQ(strAlinear("i", "abc", 10), "abc       ");
    // An unknown alignment letter gives an empty text, which is why such an annex entry draws
    // nothing.
    EXPECT_EQ(strAlinear("x", "abc", 10), "");
}

// Follows the whole path from the definition to the printed sheet, including the two reasons for
// leaving a page out.
TEST(PaginasImpresion, PrintsVitalPagesWithFieldsAtTheirPlaces)
{
    Fixture fx;
    rt::ScopedRecordingBoxes boxes;
    prn::ScopedRecordingPrinter printer;
    ClsProcesadorImpresion p;
    ASSERT_TRUE(p.booCargar(fx.write(kDefinicion)));
    // The background is named without a folder in the definition, so the folder has to be set
    // before printing.
    p.setStrRutaArchivo(fx.dir.path());
    ASSERT_TRUE(p.booInicializarImpresora());
    rt::setApplicationTitle("TESVA");
    // K_13 is empty, so the bitmap field has no file to draw, and K_21 holds only blanks, which
    // counts as no value for a vital field.
    const rt::Collection d = datos({{11, "B12345678"}, {12, "1.234,56"}, {13, ""}, {21, "  "}, {22, "x"}});
    p.ImprimirPagina(d, "18801", "Ejemplar para la Administración");
    p.ImprimirPagina(d, "18802", "otro");  // its only vital field is blank: skipped
    p.ImprimirPagina(d, "18803", "otro");  // neither vital nor with vital fields: skipped
    p.FinalizarDocumento();
    // The document goes out under its own title, and the application title must be unchanged
    // afterwards.
    EXPECT_EQ(rt::applicationTitle(), "TESVA");
    EXPECT_EQ(boxes->count(), 0u);
    const auto textos = ops(*printer, Op::Text);
    ASSERT_EQ(textos.size(), 2u);
    // The expected height depends on the recording printer's line height: with a line of 180 the
    // offset is -19 and a field at 1000 is drawn at 991.
    const int d161 = 161 - printer->lineHeight();
    EXPECT_EQ(textos[0].text, "B12345678");
    EXPECT_EQ(textos[0].x, 2000);
    EXPECT_EQ(textos[0].y, 1000 + 10 + d161);
    EXPECT_EQ(textos[1].text, "1.234,56");  // unaligned: no alignment letter
    EXPECT_EQ(textos[0].font.name, "COURIER NEW");
    EXPECT_DOUBLE_EQ(textos[0].font.size, 8);
    const auto imagenes = ops(*printer, Op::Image);
    ASSERT_EQ(imagenes.size(), 1u);  // the background; the blank bitmap field draws nothing
    EXPECT_EQ(imagenes[0].x, 0);
    // x2 is the last unit covered, hence the + 1. One inch is 1440 twips.
    EXPECT_EQ(imagenes[0].x2 - imagenes[0].x + 1, 1440);  // 100 pixels at 100 dpi
    EXPECT_TRUE(ops(*printer, Op::NewPage).empty());  // ending after the break adds no sheet
    EXPECT_EQ(printer->documents(), 1);
    // The title is that of the page that was printed; the title passed with the skipped pages
    // leaves no trace.
    EXPECT_EQ(printer->documentNames(), QStringList{QString::fromUtf8("Ejemplar para la Administración")});
}

// Shows what decides whether a page is printed: its own vital mark, a filled vital field, or the
// caller forcing it.
TEST(PaginasImpresion, PageDecisionAndMissingValues)
{
    Fixture fx;
    prn::ScopedRecordingPrinter printer;
    ClsProcesadorImpresion p;
    {
        // This recorder ends with the block, so the one made below holds only boxes shown while
        // printing.
        rt::ScopedRecordingBoxes boxes;
        ASSERT_TRUE(p.booCargar(fx.write(kDefinicion)));
    }
    p.setStrRutaArchivo(fx.dir.path());
    rt::ScopedRecordingBoxes boxes;
    const rt::Collection d = datos({{21, "12"}, {22, "Nombre"}, {31, "abc"}});
    p.ImprimirPagina(d, "18802", "t");
    // The last argument forces the page out although neither it nor its field is vital.
    p.ImprimirPagina(d, "18803", "t", true);
    p.ImprimirPagina(d, "18801", "t");  // no values at all: vital page, boxes for missing keys
    p.ImprimirPagina(d, "99999", "t");
    p.FinalizarDocumento();
    const auto textos = ops(*printer, Op::Text);
    ASSERT_EQ(textos.size(), 3u);
    EXPECT_EQ(textos[0].text, " 12  ");  // centred in 5: halves to even
    EXPECT_EQ(textos[1].text, "Nombre");
    EXPECT_EQ(textos[2].text, "abc");
    EXPECT_EQ(ops(*printer, Op::NewPage).size(), 2u);  // three sheets
    QStringList titles = boxes->titles();
    // One box for each of the keys K_11, K_12 and K_13, which the collection lacks; the sheet is
    // still printed.
    EXPECT_EQ(titles.count("Valor Campo"), 3);
    EXPECT_EQ(boxes->last().text, QString::fromUtf8("No se encuentra la página cuyo código es '99999'"));
    EXPECT_EQ(boxes->shown()[boxes->count() - 2].title, "Imprimir Documento");
}

// Covers the three other ways of printing, with one object used on three successive recording
// printers.
TEST(PaginasImpresion, ListsAnnexesAndTestPrints)
{
    Fixture fx;
    prn::ScopedRecordingPrinter printer;
    rt::ScopedRecordingBoxes boxes;
    ClsProcesadorImpresion p;
    ASSERT_TRUE(p.booCargar(fx.write(kDefinicion)));
    p.setStrRutaArchivo(fx.dir.path());
    rt::Collection lista;
    for (int i = 1; i <= 7; ++i) {
        auto fila = std::make_shared<rt::Collection>(datos({{22, "fila"}}));
        // Replaces the placeholder text, so that the seven rows can be told apart and their order
        // checked.
        fila->itemRef("K_22") = QString("fila%1").arg(i);
        lista.add(fila);
    }
    const rt::Collection cabecera = datos({{21, "NIF"}});
    p.MAC_ImprimirListado(cabecera, lista, "18802", 3, "Listado");
    p.FinalizarDocumento();
    // Printing uses up the list: the caller's collection is empty afterwards.
    EXPECT_EQ(lista.count(), 0);
    const auto textos = ops(*printer, Op::Text);
    QStringList filas;
    for (const auto& t : textos)
        if (t.text.startsWith("fila"))
            filas << t.text;
    EXPECT_EQ(filas, QStringList({"fila1", "fila2", "fila3", "fila4", "fila5", "fila6", "fila7"}));
    // The heading text is drawn first, so index 1 is row 1 and index 3 is row 3. They lie two
    // steps apart, which makes 200 per row.
    const int base = textos[1].y;
    EXPECT_EQ(textos[3].y, base + 400);  // row 3
    EXPECT_EQ(ops(*printer, Op::NewPage).size(), 2u);  // 3 + 3 + 1 rows on three sheets

    // An entry item that cannot be read leaves only its own member at its initial value.
    struct Entrada { const char *px, *py, *alin, *valor, *lon; };
    const Entrada entradas[] = {
        {"100", "200", "I", "abc", "10"},
        {"abc", "300", "D", "xy", "4"},     // X not a number: drawn at X 0
        {"500", "400", "C", nullptr, "6"},  // no value: nothing drawn
        {"500", "500", "?", "zz", "6"},     // no known alignment: nothing drawn
    };
    rt::Collection anexo;
    for (const Entrada& en : entradas) {
        auto e = std::make_shared<rt::Collection>();
        e->add(QString(en.px), "K_PX");
        e->add(QString(en.py), "K_PY");
        e->add(QString(en.alin), "K_ALIN");
        // A null value leaves the key out altogether, which is not the same as adding an empty
        // text.
        if (en.valor)
            e->add(QString(en.valor), "K_VALOR");
        e->add(QString(en.lon), "K_LON");
        anexo.add(e);
    }
    // Boxes left from the list must not enter the count made for the annex.
    boxes->clear();
    prn::ScopedRecordingPrinter p2;
    p.COL_ImprimirAnexo(anexo, "18803");
    p.FinalizarDocumento();
    EXPECT_EQ(anexo.count(), 0);
    const auto anexos = ops(*p2, Op::Text);
    ASSERT_EQ(anexos.size(), 2u);
    EXPECT_EQ(anexos[0].text, "abc       ");
    EXPECT_EQ(anexos[0].x, 100);
    EXPECT_EQ(anexos[1].text, "  xy");
    EXPECT_EQ(anexos[1].x, 0);
    // The entries give y 200 and 300, and the difference is free of the offset added when drawing.
    EXPECT_EQ(anexos[1].y - anexos[0].y, 100);
    // Two of the four entries have an item that cannot be read: the X that is not a number and the
    // absent K_VALOR. An unknown alignment shows no box under this title.
    EXPECT_EQ(boxes->titles().count("Imprimir Anexo"), 2);

    prn::ScopedRecordingPrinter p3;
    p.ImprimirDePrueba("18801");
    const auto prueba = ops(*p3, Op::Text);
    ASSERT_EQ(prueba.size(), 2u);  // the bitmap field shows nothing
    // A test value is the field's counter filled up with X to its length: 11 and seven X make 9.
    EXPECT_EQ(prueba[0].text, "11XXXXXXX");
    EXPECT_EQ(prueba[1].text, "12XXXXXXXXXX");
    // The test print ends its own document, so no FinalizarDocumento follows it.
    EXPECT_EQ(p3->documents(), 1);
    clsCampoImpresion c;
    c.lngContador = 12345;
    c.lngLongitud = 3;
    // A counter with more digits than the field is long is dropped, not cut, since part of it
    // would name another field. Two digits in a length of 2 still fit.
    EXPECT_EQ(c.StrDatoPrueba(), "XXX");
    c.lngContador = 42;
    c.lngLongitud = 2;
    EXPECT_EQ(c.StrDatoPrueba(), "42");
}

// An empty setting and an unreadable one are treated differently, and the difference depends on
// the setting.
TEST(PaginasImpresion, PrinterSettings)
{
    Fixture fx;
    ClsProcesadorImpresion p;
    p.setTipoLetra("");
    EXPECT_EQ(p.strTipoLetra(), "COURIER");
    // The decimal sign is a comma.
    p.setTamanoLetra("10,5");
    EXPECT_DOUBLE_EQ(p.dblTamanoLetra(), 10.5);
    // A text that is not a number keeps the previous size, whereas the empty text below sets it to
    // 0.
    p.setTamanoLetra("abc");
    EXPECT_DOUBLE_EQ(p.dblTamanoLetra(), 10.5);
    p.setTamanoLetra("");
    EXPECT_DOUBLE_EQ(p.dblTamanoLetra(), 0);
    p.setCopias("3");
    EXPECT_EQ(p.copias(), 3);
    p.setCopias("x");
    EXPECT_EQ(p.copias(), 3);
    // An empty list means that no printer is installed; it is not the nullopt with which the
    // Fixture undoes its names.
    prn::setInstalledPrinterNames(QStringList{});
    EXPECT_FALSE(p.booInicializarImpresora());
}

// A length of 2000000000 would need about 4 GB as a QString, at two bytes a character. The field
// must be given up with a box and the next one still printed.
TEST(PaginasImpresion, TestPrintOfAHugeLengthShowsABoxInsteadOfGigabytes)
{
    Fixture fx;
    prn::ScopedRecordingPrinter printer;
    rt::ScopedRecordingBoxes boxes;
    ClsProcesadorImpresion p;
    ASSERT_TRUE(p.booCargar(fx.write("P@18801@Hoja@@N\r\n"
                                     "C@18801@1000@1000@@11@@@T@I@N@DECLARANTE@NIF@2000000000@NIF@N\r\n"
                                     "C@18801@1000@2000@@12@@@T@I@N@DECLARANTE@NOMBRE@4@Nombre@N\r\n")));
    p.ImprimirDePrueba("18801");
    EXPECT_EQ(boxes->titles().count("Valor Prueba"), 1);
    QStringList textos;
    for (const auto& t : ops(*printer, Op::Text))
        textos << t.text;
    // The second field shows that printing went on: counter 12 and two X make its length of 4.
    EXPECT_TRUE(textos.contains("12XX")) << textos.join('|').toStdString();
    for (const QString& t : textos)
        EXPECT_LT(t.size(), 100);
}

// IMPRESORA ending in ".pdf" is the path of PDF files unless an installed printer goes by that
// name: the program's printer writes PDF files only in the first case, and is that printer in the
// second.
TEST(PaginasImpresion, ANameEndingInPdfIsAPathUnlessAPrinterHasIt)
{
    Fixture fx;
    // One installed name ends in .pdf on purpose, so that it could be taken for a path.
    prn::setInstalledPrinterNames(QStringList{"Laser", "Oficina.pdf"});
    // An installed name is matched without regard to case or outer blanks and reported as
    // installed, so " oficina.PDF " becomes "Oficina.pdf". A path keeps the spelling it was given.
    const struct {
        QString impresora;
        QString destino;
    } casos[] = {
        {fx.dir.filePath("impresos.pdf"), fx.dir.filePath("impresos.pdf")},
        {fx.dir.filePath("IMPRESOS.PDF"), fx.dir.filePath("IMPRESOS.PDF")},
        {"Oficina.pdf", "Oficina.pdf"},
        {" oficina.PDF ", "Oficina.pdf"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.impresora.toStdString());
        // Drops the current printer, so that the destination read below comes from this case and
        // not from the one before.
        prn::installPrinter(nullptr);
        rt::ScopedRecordingBoxes boxes;
        ClsProcesadorImpresion p;
        p.setStrImpresora(c.impresora);
        EXPECT_TRUE(p.booInicializarImpresora());
        EXPECT_EQ(prn::printer().destination(), c.destino);
    }
    prn::installPrinter(nullptr);
}

// A printer that cannot take the documents is kept with its name and why, without a box, and
// nothing goes to another printer: one not installed (however the default printer could print),
// the print system gone, none at all, no default one for a run that names none, and a queue
// that refuses the document.
TEST(PaginasImpresion, APrinterThatCannotPrintIsKeptWithItsNameAndWhy)
{
    Fixture fx;
    // gone is the reason the whole print system fails, refusing the reason the queue OFICINA
    // rejects a document, preparada the expected result of the preparation, and fallo the failure
    // text expected at the end.
    const struct {
        QStringList names;
        QString defaultName, impresora, gone, refusing;
        bool preparada;
        QString fallo;
    } casos[] = {
        {{"Laser"}, "Laser", "OFICINA", "", "", false, "'OFICINA' (no está instalada)"},
        {{"OFICINA"}, "OFICINA", "OFICINA", "el sistema de impresión no responde", "", false,
         "'OFICINA' (el sistema de impresión no responde)"},
        {{}, "", "OFICINA", "", "", false, "'OFICINA' (no hay ninguna impresora instalada)"},
        {{"OFICINA"}, "", "", "", "", false, "no hay ninguna impresora predeterminada"},
        {{"OFICINA"}, "", "OFICINA", "", "la impresora no admite trabajos", true,
         "'OFICINA' (la impresora no admite trabajos)"},
        {{"OFICINA"}, "", "oficina", "", "", true, ""},
        // PDF files in a folder that cannot take them: found before anything is drawn.
        {{"OFICINA"}, "OFICINA", fx.dir.filePath("falta/impresos.pdf"), "", "", false,
         "'" + fx.dir.filePath("falta/impresos.pdf") + "' (no se puede escribir el fichero)"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fallo.toStdString());
        // Shared with the installed system, so the test can read the jobs and change the refusal
        // while printing goes through it.
        auto sistema = std::make_shared<prn::FakePrintSystem>();
        sistema->names = c.names;
        sistema->defaultName = c.defaultName;
        sistema->gone = c.gone;
        // A refusal appears when the document is sent, not on preparation, so that case expects
        // preparada true and still a failure text.
        if (!c.refusing.isEmpty())
            sistema->refusing["OFICINA"] = c.refusing;
        prn::ScopedPrintSystem instalado(sistema);
        prn::installPrinter(nullptr);
        rt::ScopedRecordingBoxes boxes;
        ClsProcesadorImpresion p;
        ASSERT_TRUE(p.booCargar(fx.write(kDefinicion)));
        p.setStrImpresora(c.impresora);
        p.setStrRutaArchivo(fx.dir.path());
        EXPECT_EQ(p.booInicializarImpresora(), c.preparada);
        if (c.preparada) {
            rt::Collection valores = datos({{11, "B12345674"}, {12, "1.234,56"}});
            // The bitmap field takes the path of its picture as its value. With the three keys
            // filled, a missing value cannot cause a box.
            valores.add(fx.dir.filePath("barras.bmp"), QStringLiteral("K_13"));
            p.ImprimirPagina(valores, "18801", "Modelo 188");
            p.FinalizarDocumento();
        }
        EXPECT_EQ(p.strFalloImpresora(), c.fallo);
        // A failed case must leave no job at all, which also proves that nothing went to another
        // printer.
        EXPECT_EQ(int(sistema->jobs.size()), c.fallo.isEmpty() ? 1 : 0);
        EXPECT_EQ(boxes->count(), 0u) << boxes->texts().join(" / ").toStdString();
        // The next preparation starts clean.
        sistema->refusing.clear();
        if (c.preparada) {
            // Preparing again clears the failure kept from the refused document.
            EXPECT_TRUE(p.booInicializarImpresora());
            EXPECT_EQ(p.strFalloImpresora(), "");
        }
    }
    prn::installPrinter(nullptr);
}
