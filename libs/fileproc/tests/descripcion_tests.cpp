/*
 * Checks the lists and texts that describe loaded record formats: field positions, fixed-width
 * reports, grid rows, viewer words, the listing of master values and the map of tables. Most tests
 * load a few definition lines through Cargado, call the processor or a fileproc function, and
 * compare the filled collection with literal text. Trouble is reported through message boxes, so
 * the recorder is declared before the load, and its count proves both the boxes that must come and
 * those that must not. Collections count from 1, whereas entradas() counts from 0.
 */
#include "DescripcionFormatos.h"
#include "Fixtures.h"

#include "runtime/MessageBox.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using fptest::textos;

namespace {

// A, B, a table of two rows (X, Y), then C.
const QStringList kMixto = {
    "ABC|1|A|TXT|3|AB|S|Tipo||||",
    "ABC|0|B|NE+|5|||Importe|S|||OCULTO",
    "ABC|TAB|T|2|2",
    "ABC|3|X|NUM|2",
    "ABC|4|Y|TXT|1",
    "ABC|5|C|TXT|4",
    "PLANO|12|NIF|TXT|9||S|NIF declarante|S|DECLARANTE|NIF|",
    "PLANO|0|NOMBRE|TXT|20|||Nombre||DECLARANTE|NOMBRE|",
    "PLANO|0|RELLENO|TXT|2|||||||FILLER",
    "PLANO|0|IMPORTE|NUM+-|6|||Importe||OTRO|IMPORTE|",
};

// The members are built in declaration order, so defs and p both exist when the constructor body
// writes the lines and loads them. The load is checked with EXPECT because ASSERT leaves through a
// return statement that a constructor does not allow; after a failed load the test runs on.
struct Cargado {
    fptest::Definiciones defs;
    clsProcesadorFicheros p;
    explicit Cargado(const QStringList& lineas) { EXPECT_TRUE(p.booFormatos_Cargar(defs.escribir(lineas))); }
    const ClsFormato& formato(const QString& n) const { return *p.colFormatos().object<ClsFormato>(n); }
    // The index counts entries from 0 and the cast is unchecked. In ABC the entries are A, B, the
    // table T and C, so index 2 must not be asked for here and C is index 3.
    const ClsCampo& campo(const QString& f, int i) const
    {
        return static_cast<const ClsCampo&>(*formato(f).entradas().at(i));
    }
};

} // namespace

// Four entries of ABC give seven descriptions: A, B, X and Y once for each of the two table rows,
// and C.
TEST(DescripcionFormato, OneEntryPerFieldOccurrence)
{
    rt::ScopedRecordingBoxes boxes;
    Cargado c(kMixto);
    rt::Collection datos;
    // Lower case "abc" finds ABC, and the rows compared below carry the stored spelling.
    EXPECT_TRUE(c.p.ObtenerDatosFormato("abc", datos).isEmpty());
    ASSERT_EQ(datos.count(), 7);
    QStringList orden, filas;
    for (int i = 1; i <= 7; ++i) {
        const auto e = datos.object<rt::Collection>(i);
        ASSERT_EQ(e->count(), 13);
        orden << e->item(8).asString();
        // The first five items are format, running number, first position, last position and
        // declared length. A table row shifts its fields by the row width: X starts at 13 in the
        // first row and at 13 + 3 = 16 in the second.
        filas << textos(*e).mid(0, 5).join(',');
        EXPECT_EQ(e->item(2).type(), rt::vbInteger);
        // Item 12 repeats the declared length, so B has 5 there as well, not the width it takes in
        // the record.
        EXPECT_EQ(e->item(12), e->item(5));
    }
    EXPECT_EQ(orden, (QStringList{"A", "B", "X", "Y", "X", "Y", "C"}));
    // B is NE+ 5: nine characters in the record; rows of the table are three characters long.
    EXPECT_EQ(filas, (QStringList{"ABC,1,1,3,3", "ABC,2,4,12,5", "ABC,3,13,14,2", "ABC,4,15,15,1", "ABC,5,16,17,2",
                                  "ABC,6,18,18,1", "ABC,7,19,22,4"}));
    // Items 6 to 13 of B. Its definition leaves the fixed value empty, yet item 7 reads "0"; the S
    // after Importe gives Verdadero and the empty flag gives Falso.
    EXPECT_EQ(textos(*datos.object<rt::Collection>(2)).mid(5),
              (QStringList{"NE+", "0", "B", "Importe", "Verdadero", "Falso", "5", "OCULTO"}));
    EXPECT_EQ(datos.object<rt::Collection>(1)->item(7).asString(), "AB");

    // A second call appends; a name with a blank finds nothing and leaves the list alone.
    c.p.ObtenerDatosFormato("ABC", datos);
    EXPECT_EQ(datos.count(), 14);
    EXPECT_EQ(boxes->count(), 0u);
    c.p.ObtenerDatosFormato(" ABC", datos);
    EXPECT_EQ(datos.count(), 14);
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().title, "Obtener Datos Formato");
}

// Whole strings are compared, trailing blanks included, so a change in the width of one column
// fails here.
TEST(DescripcionFormato, FixedWidthLinesAreByteExact)
{
    rt::ScopedRecordingBoxes boxes;
    Cargado c(kMixto);
    const ClsCampo& nif = c.campo("PLANO", 0);
    // The counter 12 stands at the start and again after the length 9, and TXT is shortened to T.
    // IMPORTE below shows the same with NUM+-, which becomes N.
    EXPECT_EQ(fileproc::strResumenPropiedades(nif),
              "12 NIF               T 9 12       NIF declarante                  DECLARANTE     NIF               ");
    EXPECT_EQ(fileproc::strResumenPropiedades(c.campo("PLANO", 3)).mid(0, 28), "0  IMPORTE           N 6 0  ");
    // Counter 0 leaves its column blank, between the length 5 and the type NE+; the 0 after the
    // type is the fixed value.
    EXPECT_EQ(fileproc::strLineaInforme(c.campo("ABC", 1), 2, 0),
              "    2     4    12     5       NE+  0         B                                       ");

    rt::Collection grid;
    EXPECT_TRUE(c.p.booGridCampos_Formato("PLANO", grid));
    // In a grid row counter 0 turns into "-" and a flag that is not set into one blank, while an
    // empty text leaves nothing between its tabs.
    EXPECT_EQ(textos(grid).mid(0, 2),
              (QStringList{"12\tNIF\tTXT\t9\t\tS\tNIF declarante\tS\tDECLARANTE\tNIF\t",
                           "-\tNOMBRE\tTXT\t20\t\t \tNombre\t \tDECLARANTE\tNOMBRE\t"}));

    // The report of a format with a table: rows numbered on, then the record length.
    rt::Collection informe;
    // The record length is 3 + 9 + 2 x 3 + 4 = 22: B counts with its width in the record and the
    // table counts once per row.
    fileproc::ObtenerInforme(c.formato("ABC"), informe);
    const QString sep(100, '-');
    EXPECT_EQ(textos(informe), (QStringList{
                                   sep,
                                   "    Formato: ABC",
                                   sep,
                                   "    1     1     3     3     1 TXT  AB        A                                       ",
                                   "    2     4    12     5       NE+  0         B                                       ",
                                   "    3    13    14     2     3 NUM  0         X                                       ",
                                   "    4    15    15     1     4 TXT            Y                                       ",
                                   "    5    16    17     2     3 NUM  0         X                                       ",
                                   "    6    18    18     1     4 TXT            Y                                       ",
                                   "    7    19    22     4     5 TXT            C                                       ",
                                   "",
                                   "    Formato: ABC  tiene longitud de Registro 22",
                               }));

    rt::Collection resumen;
    fileproc::ObtenerResumen(c.formato("PLANO"), resumen);
    // Three heading lines come before the four fields, so item 4 is NIF, indented by four blanks.
    ASSERT_EQ(resumen.count(), 7);
    EXPECT_EQ(resumen.item(4).asString(), "    " + fileproc::strResumenPropiedades(nif));
    EXPECT_EQ(boxes->count(), 0u);

    // A table among the items: the plain fields' lines, one message, false.
    rt::Collection mixto;
    EXPECT_FALSE(c.p.booGridCampos_Formato("ABC", mixto));
    EXPECT_EQ(mixto.count(), 3);
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().text, "Esta intentando cargar una Tabla en un Grid Campos");
    EXPECT_EQ(boxes->last().title, "Carga de Campos");
    // All formats one after another.
    rt::Collection todos;
    todos.add(QString("viejo"));
    c.p.ResumenFormatos(todos);
    EXPECT_EQ(todos.count(), 3 + 4);
}

// Texts are padded on the right and numbers on the left. The last argument of strAjustarTexto
// decides whether a text that is too long is cut; with false it comes back whole and pushes later
// columns along.
TEST(DescripcionFormato, PaddingHelpers)
{
    using ModFunction::strAjustarNumero;
    using ModFunction::strAjustarTexto;
    EXPECT_EQ(strAjustarTexto(3, "ABCDE", true), "ABC");
    EXPECT_EQ(strAjustarTexto(3, "ABCDE", false), "ABCDE");
    EXPECT_EQ(strAjustarTexto(5, "AB", true), "AB   ");
    EXPECT_EQ(strAjustarTexto(5, "AB", false), "AB   ");
    EXPECT_EQ(strAjustarTexto(2, "AB", true), "AB");
    // Zero prints as blanks. A number that is too wide keeps its leading digits, so 1234567 in
    // five columns reads 12345 with no sign of the loss.
    EXPECT_EQ(strAjustarNumero(0, 5), "     ");
    EXPECT_EQ(strAjustarNumero(123, 5), "  123");
    EXPECT_EQ(strAjustarNumero(1234567, 5), "12345");
    EXPECT_EQ(strAjustarNumero(-12, 5), "  -12");
}

// Viewer words are split at commas, trimmed and put in capitals, and empty pieces are dropped.
// FILLER, OCULTO or IMPORTACION_OCULTO among them stops the import; VDEF=X and unknown words do
// not.
TEST(DescripcionFormato, ViewerTypeWordsDecideWhatMayBeImported)
{
    rt::ScopedRecordingBoxes boxes;
    struct Caso {
        const char* visor;
        QStringList palabras;
        bool importable;
    } casos[] = {
        {"FILLER", {"FILLER"}, false},
        {"OCULTO,", {"OCULTO"}, false},
        {",oculto", {"OCULTO"}, false},
        {" importacion_oculto , VDEF=7 ", {"IMPORTACION_OCULTO", "VDEF=7"}, false},
        {"VDEF=X,,OTRO", {"VDEF=X", "OTRO"}, true},
        {"", {}, true},
    };
    for (const auto& k : casos) {
        // The words go behind ten separators, which makes them the eleventh item of a line that
        // has no format code.
        const auto campo = fptest::campo(QString("1|A|TXT|1|||||||") + k.visor);
        rt::Collection palabras;
        fileproc::ObtenerAtributosTipoVisor(*campo, palabras);
        EXPECT_EQ(textos(palabras), k.palabras) << k.visor;
        EXPECT_EQ(fileproc::booImportable(*campo), k.importable) << k.visor;
    }
    EXPECT_EQ(boxes->count(), 0u);
    // A repeated word is refused with a box and the first one stays in the list.
    const auto doble = fptest::campo("1|A|TXT|1|||||||A,A");
    rt::Collection palabras;
    fileproc::ObtenerAtributosTipoVisor(*doble, palabras);
    EXPECT_EQ(textos(palabras), QStringList{"A"});
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().title, "Obtener Atributos Tipo Visor");
    EXPECT_TRUE(boxes->last().text.endsWith("\r\nA(A,A|A)"));
}

// The master collection is keyed by object, then by property. A heading is written when the object
// changes, so DECLARANTE appears once above NIF and NOMBRE; RELLENO names no object and gives no
// line.
TEST(DescripcionFormato, MasterListingGroupsPropertiesByObject)
{
    rt::ScopedRecordingBoxes boxes;
    Cargado c(kMixto);
    auto maestro = fptest::coleccion({
        {"DECLARANTE", fptest::coleccion({{"NIF", QString("12345678Z")}, {"NOMBRE", QString("ACME")}})},
        {"OTRO", fptest::coleccion({{"IMPORTE", QString("42")}})},
    });
    rt::Collection lista;
    lista.add(QString("se vacía"));
    EXPECT_TRUE(c.p.booLstbox_Maestro_For("plano", *maestro, lista));
    const QString sep(100, '-');
    EXPECT_EQ(textos(lista), (QStringList{sep, "    Formato: PLANO", sep, " ", "    Objeto: DECLARANTE", " ",
                                          "    Propiedad  NIF 12345678Z", "    Propiedad  NOMBRE ACME", " ",
                                          "    Objeto: OTRO", " ", "    Propiedad  IMPORTE 42"}));
    EXPECT_EQ(boxes->count(), 0u);

    // Values missing: the field fails, the listing goes on.
    auto incompleto = fptest::coleccion({{"DECLARANTE", fptest::coleccion({{"NIF", QString("1")}})}});
    // NOMBRE and the whole object OTRO have no value here, so the result is false.
    EXPECT_FALSE(c.p.booLstbox_Maestro_For("PLANO", *incompleto, lista));
    EXPECT_EQ(boxes->last().title, "Carga de Listbox");
    // An unknown format: two boxes, the list untouched.
    boxes->clear();
    const int antes = lista.count();
    EXPECT_FALSE(c.p.booLstbox_Maestro_For("NADA", *maestro, lista));
    EXPECT_EQ(boxes->count(), 2u);
    EXPECT_EQ(lista.count(), antes);
}

// The map holds one collection per format, whose item "TAB" is the text TAB when the format has a
// table and empty when it has none.
TEST(DescripcionFormato, FormatListAndTableMap)
{
    rt::ScopedRecordingBoxes boxes;
    Cargado c(kMixto);
    rt::Collection nombres, mapa;
    c.p.ColeccionFormato(nombres);
    EXPECT_EQ(textos(nombres), (QStringList{"ABC", "PLANO"}));
    EXPECT_TRUE(c.p.booFormat_Con_Sin_Tabla(mapa));
    ASSERT_EQ(mapa.count(), 2);
    EXPECT_EQ(mapa.object<rt::Collection>("abc")->item("TAB").asString(), "TAB");
    EXPECT_EQ(mapa.object<rt::Collection>("PLANO")->item("TAB").asString(), "");

    clsProcesadorFicheros vacio;
    // Old items are put in first to prove that both calls empty their list even when no format is
    // loaded.
    nombres.add(QString("x"));
    mapa.add(QString("x"));
    vacio.ColeccionFormato(nombres);
    EXPECT_TRUE(vacio.booFormat_Con_Sin_Tabla(mapa));
    EXPECT_EQ(nombres.count(), 0);
    EXPECT_EQ(mapa.count(), 0);
    EXPECT_EQ(boxes->count(), 0u);
}

// The literal is broken after \xdb because the letters d that follow would otherwise be read as
// further hex digits.
TEST(DescripcionFormato, TableWithoutFieldsIsSkippedWhateverItsRows)
{
    // A damaged definition file leaves table T of W with 217,363,679 rows and no field
    // (the second TAB line closes it). Describing W walked every empty row of it: most of a
    // second here, over ten under the sanitizers. Its rows are not walked at all now.
    static const char kBytes[] = "W}1)AT=|1\0XA|AJ|S\r\nW|TAB|T|00000000217363679\r\nW|3CUA|AJ|S\r\n"
                                 "W|TAB|T|29999999999999999\r\nW|3CU|N\0\0\0\0\0\0\0\1\0ddddddddddd\xdb"
                                 "dddddd9999999999999\r\nW|3CU|N4\0|4\r\n";
    rt::ScopedRecordingBoxes boxes;
    QTemporaryDir dir;
    QFile f(dir.filePath("F_DEF.TXT"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The length is passed because the bytes contain NULs, at which a plain C string would end;
    // the minus one leaves out the closing NUL.
    f.write(kBytes, sizeof kBytes - 1);
    f.close();
    clsProcesadorFicheros p;
    ASSERT_TRUE(p.booFormatos_Cargar(f.fileName()));
    for (const auto& formato : p.formatos()) {
        rt::Collection datos, informe, maestro, lista;
        p.ObtenerDatosFormato(formato->strNombre(), datos);
        fileproc::ObtenerInforme(*formato, informe);
        // The master is empty, so the result is ignored; the call only has to finish quickly.
        fileproc::booLstbox_Maestro_For(*formato, maestro, lista);
        EXPECT_LT(datos.count(), 10);
        EXPECT_LT(informe.count(), 20);
    }
}
