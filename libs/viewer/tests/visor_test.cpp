/*
 * Checks how the viewer loads record-type rules, lays out printed records and fills the field
 * grid. The type test loads a small database made in a scratch folder and counts the message boxes
 * that calls leave behind. The print tests go from one formatted value to a row of columns, then
 * to the lines of a run of records, where the composer carries the last type from call to call.
 * The grid test passes hand-built collections whose item positions and keys matter.
 */
#include "ClsGestorTipos.h"
#include "DatoFormato.h"
#include "ImpresionVisor.h"
#include "runtime/MessageBox.h"
#include "testing/TestFolders.h"

#include <gtest/gtest.h>

using visor::DefinicionCampo;

namespace {
// The INSERT in filas names no columns, so its values must follow the order of the seven columns
// created here.
db::DatabaseRef reglas(const QString& ruta, const QString& filas)
{
    auto db = db::Database::create(ruta);
    db->execute("CREATE TABLE VISOR_REGISTROS_TRATABLES (TIPO_REG TEXT, PADRE_COLECTIVA TEXT, "
                "PADRE_INDIVIDUAL TEXT, EXCLUSIVO_COLECTIVAS TEXT, CAMPO_CONTENIDO TEXT, DES_CAS TEXT, DES_EUS TEXT)");
    db->execute(filas);
    return db;
}
} // namespace

TEST(VisorTipos, RowsBecomeTypesWithTheirRules)
{
    rt::ScopedRecordingBoxes cajas;
    rt::testing::ScratchFolders s;
    // Each row carries a special case: type 0 is its own individual parent, and the exclusivity
    // marks are a padded lower-case s, an N and a doubled s.
    auto db = reglas(s.file("Visor.MDB"),
                     "INSERT INTO VISOR_REGISTROS_TRATABLES VALUES "
                     "('0','RAIZ','0',' s ','NOMBRE_PRE','Presentador','Aurkezlea'),"
                     "('1','0','RAIZ','N','NOMBRE_RET','Declarante','Aitorlea'),"
                     "('2','1','1','ss','NOMBRE_PER','Perceptor','Hartzailea')");
    ClsGestorTipos t;
    t.strIdioma = "c";  // only exactly "C" takes the Castilian texts
    ASSERT_TRUE(t.booCargar(db));
    EXPECT_EQ(cajas->count(), 0u);
    // Blanks and case around the mark are ignored, so ' s ' counts as yes, but 'ss' does not: the
    // whole trimmed text has to match.
    EXPECT_TRUE(t.booExclusivoColectivas("0"));
    EXPECT_FALSE(t.booExclusivoColectivas("2"));
    EXPECT_EQ(t.strObtenerDescripcion("1"), "Aitorlea");
    EXPECT_EQ(t.strObtenerTipoPadre("1"), "0");  // collective until told otherwise
    // The flag is consulted at lookup, so changing it after loading is enough: type 1 moves from
    // its collective parent 0 to its individual parent RAIZ.
    t.booFicheroColectivo = false;
    EXPECT_EQ(t.strObtenerTipoPadre("1"), "RAIZ");
    EXPECT_EQ(t.strObtenerTipoPadre("0"), "");  // its own type as parent is stored empty
    EXPECT_EQ(t.strObtenerCampoContenido("2"), "NOMBRE_PER");
    // A type without an insertion yet gives an empty text and no box, unlike an unknown type
    // below.
    EXPECT_EQ(t.strValorUltimaInsercion("2"), "");
    t.strValorUltimaInsercion("2", "K_7");
    EXPECT_EQ(t.strValorUltimaInsercion("2"), "K_7");
    EXPECT_EQ(cajas->count(), 0u);

    // An unknown type gives an empty text and exactly one box; the ASSERT keeps last() from being
    // read on an empty record.
    EXPECT_EQ(t.strObtenerDescripcion("9"), "");
    ASSERT_EQ(cajas->count(), 1u);
    EXPECT_EQ(cajas->last().title, "Obtener Descripcion");

    // Cleared so that the count covers the second load alone: one box for each of the three rows,
    // while the collection keeps its three types.
    cajas->clear();
    EXPECT_FALSE(t.booCargar(db));  // a second load meets every key again
    EXPECT_EQ(cajas->count(), 3u);
    EXPECT_EQ(cajas->last().title, "Cargar");
    EXPECT_EQ(t.colTipos.count(), 3);

    // strIdioma is left untouched here, which shows that a new manager starts with the Castilian
    // texts.
    ClsGestorTipos c;
    ASSERT_TRUE(c.booCargar(db));
    EXPECT_EQ(c.strObtenerDescripcion("0"), "Presentador");
}

TEST(VisorImpresion, WidthsAndValuesByDisplayType)
{
    // An amount needs room for separators and one more place: 13 digits make 11 whole digits, 3
    // dots, a comma and 2 decimals, 17 in all, and the column is 18. The type may stand anywhere
    // in a comma list, but its case must match.
    EXPECT_EQ(visor::lngLongitudCampo("IMPORTE", 13), 18);
    EXPECT_EQ(visor::lngLongitudCampo("A,IMPORTE", 12), 17);
    EXPECT_EQ(visor::lngLongitudCampo("IMPORTE", 1), 2);
    EXPECT_EQ(visor::lngLongitudCampo("importe", 13), 13);
    struct Caso {
        const char* tipo;
        int longitud;
        const char* texto;
        QString impreso;
    };
    // The last two digits of an amount are decimals, so 0000000123456 prints as 1.234,56 after ten
    // blanks in a column of 18. Zero prints as blanks for IMPORTE and NUMERO, and as 0 for
    // NUMERO_CERO. A hidden type gives an empty text, not blanks.
    const Caso casos[] = {
        {"IMPORTE", 13, "0000000123456", QString(10, ' ') + "1.234,56"},
        {"IMPORTE", 13, "0000000000000", QString(18, ' ')},
        {"NUMERO", 5, "00000", QString(5, ' ')},
        {"NUMERO", 5, "00012", "   12"},
        {"NUMERO_CERO", 5, "00000", "    0"},
        {"CODIGO_IZQ", 5, "00042", "42000"},
        {"CODIGO_DER", 5, "00042", "00042"},
        {"OCULTO", 5, "ABCDE", ""},
        {" FILLER ,X", 5, "ABCDE", ""},
        {"", 6, "AB", "AB    "},
        {"NUMEROS", 4, "0012", "0012"},  // begins with a name but is none: the text as it is
        // Every amount a field of 15 digits holds, past the largest of a fixed-point amount too.
        {"IMPORTE", 15, "922337203685477", QString("9.223.372.036.854,77").rightJustified(21)},
        {"IMPORTE", 15, "922337203685478", QString("9.223.372.036.854,78").rightJustified(21)},
        {"IMPORTE", 15, "999999999999999", QString("9.999.999.999.999,99").rightJustified(21)},
        {"IMPORTE", 15, "-99999999999999", QString("-999.999.999.999,99").rightJustified(21)},
        {"IMPORTE", 15, "000000000000005", QString("0,05").rightJustified(21)},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(visor::strFormatearValor({c.longitud, "x", c.tipo}, c.texto), c.impreso) << c.tipo << " " << c.texto;
}

// Titles print whole: a column is as wide as its print width or its title's longest word, and a
// longer title goes on over as many lines as it needs, cut between words; the dash line is as long
// as the widest of them.
TEST(VisorImpresion, TitleBlocksAndIndentation)
{
    // Widths here are 4 (Tipo is longer than 1), 6 (Nombre is longer than 5), 18 for the 13-digit
    // amount and 0 for the hidden column.
    const std::vector<DefinicionCampo> uno{{1, "Tipo", ""}, {5, "Nombre", ""}, {13, "Base", "IMPORTE"}, {3, "x", "FILLER"}};
    const std::vector<DefinicionCampo> dos{{1, "Tipo de registro", ""}, {4, "Cuenta corriente", "NUMERO_CERO"}};
    // Every column, the hidden one too, is followed by one blank.
    const QString titulos = "Tipo " + QString("Nombre ") + QString(14, ' ') + "Base " + " ";
    EXPECT_EQ(visor::strComponerRegistro({}, uno), titulos);
    EXPECT_EQ(visor::strComponerTitulos(uno), QStringList{titulos});
    EXPECT_EQ(visor::strComponerRegistro({"1", "ANA", "0000000123456", "zzz"}, uno),
              "1    " + QString("ANA    ") + QString(10, ' ') + "1.234,56 " + " ");
    // The longest words, registro and corriente, set widths of 8 and 9, so both titles break into
    // two lines.
    EXPECT_EQ(visor::strComponerTitulos(dos), (QStringList{"Tipo de  Cuenta    ", "registro corriente "}));
    visor::ComponedorImpresion c(5, "");
    std::vector<visor::LineaImpresa> todas;
    // The type goes 1, 2, 2, 1: the repeated 2 gets no new title block, but the return to 1 does.
    // That gives 3+1, 4+1, 1 and 3+1 lines.
    const std::pair<QString, QStringList> registros[] = {
        {"1", {"1", "ANA", "0000000000100", ""}}, {"2", {"2", "0007"}}, {"2", {"2", "0000"}}, {"1", {"1", "LUIS", "0", ""}}};
    for (const auto& [tipo, valores] : registros)
        for (auto& l : c.lineas(tipo, tipo == "1" ? uno : dos, valores))
            todas.push_back(l);
    ASSERT_EQ(todas.size(), 14u);  // title blocks of three, four and three lines, four records
    // The block opens with an empty line of size 7, while the printed text has the 5 given to the
    // constructor.
    EXPECT_EQ(todas[0], (visor::LineaImpresa{true, "", 7}));
    EXPECT_EQ(todas[1].texto, "  " + titulos);
    EXPECT_EQ(todas[2].texto, "  " + QString(titulos.trimmed().size(), '-'));
    EXPECT_TRUE(todas[2].negrita);
    EXPECT_EQ(todas[2].tamano, 5);
    EXPECT_EQ(todas[3], (visor::LineaImpresa{false, "  1    ANA    " + QString(14, ' ') + "1,00  ", 5}));
    EXPECT_EQ(todas[5], (visor::LineaImpresa{true, "    Tipo de  Cuenta    ", 5}));
    EXPECT_EQ(todas[6], (visor::LineaImpresa{true, "    registro corriente ", 5}));
    // The dashes span 8 + 1 + 9 = 18, and type 2 is indented by four blanks where type 1 has two.
    EXPECT_EQ(todas[7].texto, "    " + QString(18, '-'));
    EXPECT_EQ(todas[8].texto, "    2                7 ");
    EXPECT_EQ(todas[9].texto, "    2                0 ");
    // The amount "0" fills its 18 places with blanks, so the line keeps its full length.
    EXPECT_EQ(todas[13].texto, "  1    LUIS   " + QString(18, ' ') + "  ");
}

// The expected total is the sum of the declared lengths, 1 + 8 + 40 = 49, and so includes the
// hidden field.
TEST(VisorDatoFormato, RowsHiddenFieldsAndTotal)
{
    rt::Collection valores, descripciones;
    const struct {
        const char* descripcion;
        int longitud;
        const char* tipo;
        const char* valor;
    } campos[] = {{"Tipo de registro", 1, "", "2"}, {"Clave", 8, " oculto , X", "SECRETO1"}, {"Nombre", 40, "", "ANA"}};
    for (const auto& f : campos) {
        // Descriptions are read by position, counted from 1: length in item 5, title in 9, display
        // type in 13. The other items only hold the places.
        auto d = rt::newCollection();
        for (int i = 1; i <= 13; ++i)
            d->add(i == 5 ? rt::Variant(std::int32_t(f.longitud)) : i == 9 ? rt::Variant(QString(f.descripcion))
                                                          : i == 13 ? rt::Variant(QString(f.tipo))
                                                                    : rt::Variant(QString()));
        descripciones.add(d);
        auto v = rt::newCollection();
        v->add(QString(f.descripcion));
        v->add(QString(f.valor), "VALOR");
        valores.add(v);
    }
    auto c = visor::CargarGridValorCampo(valores, descripciones, "C", "Longitud del registro: ");
    EXPECT_EQ(c.cabeceras, (QStringList{"Campo", "Longitud", "Valor"}));
    ASSERT_EQ(c.filas.size(), 3u);
    // A hidden field keeps its row and length but loses its title and value. A visible one shows
    // the length of its value: 3 for ANA, not the declared 40.
    EXPECT_EQ(c.filas[1], (std::array<QString, 3>{"", "8", ""}));
    EXPECT_EQ(c.filas[2], (std::array<QString, 3>{"Nombre", "3", "ANA"}));
    EXPECT_EQ(c.etiqueta, "Longitud del registro: 49 Caracteres.");
    EXPECT_EQ(visor::CargarGridValorCampo(valores, descripciones, "E", "").etiqueta, "49 Karaktere.");
    // Only the exact text "E" selects the Basque headings; other case or a longer code falls back
    // to Castilian.
    EXPECT_EQ(visor::CargarGridValorCampo(valores, descripciones, "e", "").cabeceras.front(), "Campo");
    EXPECT_EQ(visor::CargarGridValorCampo(valores, descripciones, "EUS", "").cabeceras.front(), "Campo");
    EXPECT_EQ(visor::CargarGridValorCampo(valores, descripciones, "E", "").cabeceras.front(), "Eremua");
}
