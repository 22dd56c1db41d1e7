// Whole records: building from value collections, reading and writing single fields,
// splitting back into collections, recognition and verification.
#include "Fixtures.h"

#include "runtime/Text.h"

using fptest::coleccion;
using fptest::Definiciones;
using fptest::textos;

namespace {

const QStringList kMaestro = {
    "M|1|TIPO|TXT|1|M|S",
    "M|0|FIJO|NUM|3|7",
    "M|2|NIF|TXT|4||||S|DEC|NIF",
    "M|3|IMP|CENT+-|6||||N|DEC|IMP",
    "M|TAB|R|2|2",
    "M|4|COD|TXT|2||||S|FILA|COD",
    "M|5|VAL|NUM|3||||N|FILA|VAL",
};

rt::CollectionRef filas(std::initializer_list<rt::CollectionRef> lista)
{
    auto c = rt::newCollection();
    for (const auto& f : lista)
        c->add(f);
    return c;
}

class Registros : public ::testing::Test {
protected:
    void cargar(const QStringList& lineas)
    {
        rt::ScopedRecordingBoxes boxes;
        ASSERT_TRUE(p.booFormatos_Cargar(d.escribir(lineas)));
        ASSERT_EQ(boxes->count(), 0u) << boxes->texts().join(" / ").toStdString();
    }
    Definiciones d;
    clsProcesadorFicheros p;
};

} // namespace

TEST_F(Registros, BuildsFromEveryShape)
{
    cargar(fptest::kEjemplo + kMaestro);
    rt::ScopedRecordingBoxes boxes;
    const auto filasT = filas({coleccion({{"B", "42"}, {"C", "7"}}), coleccion({{"B", "1"}, {"C", 88}})});
    const auto mac = coleccion({{"K_1", "ab"}, {"T", filasT}, {"K_4", "dddd"}, {"K_99", "ignored"}});
    EXPECT_EQ(p.strMAC_FTO(" w ", *mac), "ab *@+00042#07*@+00001#88dddd");
    EXPECT_EQ(p.strGenerarRegistro("W", *mac), p.strMAC_FTO("W", *mac));

    auto col = rt::newCollection();
    col->add("ab");
    col->add(filasT, "T");
    col->add("dddd");
    EXPECT_EQ(p.strCOL_FTO("W", *col), "ab *@+00042#07*@+00001#88dddd");

    const auto mao = coleccion({{"DEC", coleccion({{"NIF", "AB"}, {"IMP", "-12.5"}})},
                                {"R", filas({coleccion({{"COD", "x1"}, {"VAL", "5"}}),
                                             coleccion({{"COD", "y2"}, {"VAL", "60"}})})}});
    // TIPO has neither object nor property: not looked up, its constant is written.
    EXPECT_EQ(p.strMAO_FTO("m", *mao), "M007AB  -01250x1005y2060");
    EXPECT_EQ(boxes->count(), 0u) << boxes->texts().join(" / ").toStdString();
}

TEST_F(Registros, BuildingReportsMissingValues)
{
    cargar(kMaestro);
    struct Caso {
        const char* nombre;
        rt::CollectionRef valores;
        QString registro;
        QStringList textos;
    };
    const auto dosFilas = filas({coleccion({{"COD", "x1"}, {"VAL", "5"}}), coleccion({{"COD", "y2"}, {"VAL", 0}})});
    const QString falta2 = "No se encuentra el contador '2' en el objeto 'DEC'.";
    const Caso casos[] = {
        {"all there", coleccion({{"K_1", "M"}, {"K_2", "AB"}, {"K_3", "1"}, {"R", dosFilas}}),
         "M007AB  +00100x1005y2000", {}},
        {"optional key missing", coleccion({{"K_1", "M"}, {"K_2", "AB"}, {"R", dosFilas}}), "M007AB  +00000x1005y2000",
         {"No se encuentra el contador '3' en el objeto 'DEC'."}},
        {"mandatory empty", coleccion({{"K_1", "M"}, {"K_2", ""}, {"K_3", "1"}, {"R", dosFilas}}),
         "M007    +00100x1005y2000", {"El campo NIFes obligatorio. No tiene valor", falta2}},
        {"rows missing at the end", coleccion({{"K_1", "M"}, {"K_2", "AB"}, {"K_3", "1"}, {"R", filas({})}}),
         "M007AB  +00100  000  000",
         {"El campo CODes obligatorio. No tiene valor", "No se encuentra el Campo 'COD' en el objeto 'FILA'.",
          "El campo CODes obligatorio. No tiene valor", "No se encuentra el Campo 'COD' en el objeto 'FILA'."}},
        {"table missing", coleccion({{"K_1", "M"}, {"K_2", "AB"}, {"K_3", "1"}}), "",
         {"Llamada a procedimiento o argumento no válidos", "No se encuentra la Tabla 'R' en el objeto 'R'."}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        rt::ScopedRecordingBoxes boxes;
        EXPECT_EQ(p.strMAC_FTO("M", *c.valores), c.registro);
        EXPECT_EQ(boxes->texts(), c.textos);
    }
    // A field missing from a row that holds other values.
    rt::ScopedRecordingBoxes boxes;
    const auto sinCodigo = filas({coleccion({{"VAL", "5"}})});
    EXPECT_EQ(p.strMAC_FTO("M", *coleccion({{"K_1", "M"}, {"K_2", "AB"}, {"K_3", "1"}, {"R", sinCodigo}})),
              "M007AB  +00100  005  000");
    EXPECT_EQ(boxes->titles().mid(0, 3), (QStringList{"Valor Fichero", "Carga Maestro", "Valor Fichero"}));
}

TEST_F(Registros, BuildingRefusals)
{
    cargar(kMaestro + QStringList{"C|1|TIPO|TXT|1|C|S", "C|2|X|NUM|3|5", "C|3|Y|TXT|2||||S"});
    ASSERT_TRUE(p.booAgregarFormato("VACIO"));
    rt::ScopedRecordingBoxes boxes;
    rt::Collection vacia;
    EXPECT_EQ(p.strMAC_FTO(" 8 ", vacia), "");
    EXPECT_EQ(boxes->texts(), QStringList{"Intenta generar un registro del tipo '8' sin datos."});
    EXPECT_EQ(boxes->titles(), QStringList{"Generar Registro"});
    boxes->clear();

    const auto algo = coleccion({{"K_1", "x"}});
    EXPECT_EQ(p.strMAC_FTO("error", *algo), "");
    EXPECT_EQ(boxes->titles(), (QStringList{"MAC_FTO", "Generar registro"}));
    EXPECT_EQ(boxes->last().text, "No se encuentra el formato 'ERROR'.");
    boxes->clear();
    EXPECT_EQ(p.strCOL_FTO("x", *algo), "");
    EXPECT_EQ(boxes->titles(), (QStringList{"strCOL_FTO", "Generar registro"}));
    boxes->clear();

    EXPECT_EQ(p.strMAC_FTO("VACIO", *algo), "");
    EXPECT_EQ(boxes->count(), 0u);

    // COL with fewer items than entries: defaults, boxes only for mandatory fields.
    auto col = rt::newCollection();
    col->add("C");
    EXPECT_EQ(p.strCOL_FTO("C", *col), "C005  ");
    EXPECT_EQ(boxes->texts(), QStringList{"El campo Yes obligatorio. No tiene valor"});
    EXPECT_EQ(boxes->titles(), QStringList{"Carga Maestro"});
    col->clear();
    for (const char* v : {"M", "7", "AB", "1"})
        col->add(v);
    col->add(filas({}), "R");
    boxes->clear();
    EXPECT_EQ(p.strCOL_FTO("M", *col), "M007AB  +00100  000  000");
    EXPECT_EQ(boxes->titles(), (QStringList{"Carga Maestro", "Valor Fichero", "Carga Maestro", "Valor Fichero"}));

    // MAO: a property missing from its object.
    boxes->clear();
    const auto mao = coleccion({{"DEC", coleccion({{"NIF", "AB"}})},
                                {"R", filas({coleccion({{"COD", "x1"}, {"VAL", "5"}}),
                                             coleccion({{"COD", "y2"}, {"VAL", "6"}})})}});
    EXPECT_EQ(p.strMAO_FTO("M", *mao), "M007AB  +00000x1005y2006");
    EXPECT_EQ(boxes->texts(), (QStringList{"Llamada a procedimiento o argumento no válidos",
                                           "No se encuentra la propiedad 'IMP' en el objeto 'DEC'."}));
    EXPECT_EQ(boxes->titles(), (QStringList{"Valor Fichero", "Valor Fichero"}));
}

TEST_F(Registros, ReadsAndWritesSingleFields)
{
    cargar(fptest::kEjemplo + QStringList{"F|1|TIPO|TXT|1|F|S", "F|2|P|TXT|8", "F|3|Q|TXT|5",
                                          "G|1|TIPO|TXT|1|G|S", "G|2|IMP|CENT+-|11", "G|3|DEC|DEC3+-|10",
                                          "G|4|FLAG|TXT|3", "G|5|N|NE+|5"});
    rt::ScopedRecordingBoxes boxes;
    const QString w = "ab *@+00042#07*@+00001#88dddd";
    EXPECT_EQ(p.strFTO_ExtraerCampo(w, "B", "T", 1, "W"), "*@+00042#");
    EXPECT_EQ(p.strFTO_ExtraerCampo(w, "C", "t", 2, "W"), "88");
    EXPECT_EQ(p.strFTO_ExtraerCampo(w + "xy", "B", "T", 3, "W"), "ddddxy");  // rows past the table read what follows
    EXPECT_EQ(p.strFTO_ExtraerCampo(w, "D", "  ", 0, "W"), "dddd");
    EXPECT_EQ(p.lngLongitudCampo("W", "T", "B"), 5);
    EXPECT_EQ(p.lngContadorCampo("W", "D"), 4);
    EXPECT_EQ(p.lngNumFilasTabla("W", "T"), 2);
    EXPECT_EQ(boxes->count(), 0u);

    // Plain field at 10..14: the record must reach its last character.
    EXPECT_EQ(p.strFTO_ExtraerCampo("F12345678qqqq", "Q", "", 0), "");
    EXPECT_EQ(p.strFTO_ExtraerCampo("F12345678qqqqq", "Q", "", 0), "qqqqq");

    const QString g = "G+0000012345+00012.500 s *@+00042#";
    EXPECT_EQ(p.curFTO_ExtraerCampo(g, "IMP", "", 0, rt::Amount::fromInt(1)), *rt::Amount::parse("123.45"));
    EXPECT_EQ(p.curFTO_ExtraerCampo(g, "IMP", "", 0, rt::Amount()), rt::Amount::fromInt(12345));
    EXPECT_EQ(p.curFTO_ExtraerCampo("G-0000000050", "IMP", "", 0, rt::Amount::fromInt(1)), *rt::Amount::parse("-0.5"));
    EXPECT_EQ(p.curFTO_ExtraerCampoDecimal(g, "DEC", "", 0), *rt::Amount::parse("12.5"));
    EXPECT_EQ(p.lngFTO_ExtraerCampo(g, "IMP", "", 0), 12345);
    EXPECT_TRUE(p.booFTO_ExtraerCampo(g, "FLAG", "", 0));
    EXPECT_TRUE(p.booFTO_ExtraerCampo("G+0000012345+00012.500X  ", "FLAG", "", 0));
    EXPECT_FALSE(p.booFTO_ExtraerCampo("G+0000012345+00012.500N  ", "FLAG", "", 0));
    EXPECT_FALSE(p.booFTO_ExtraerCampo("G+0000012345+00012.500   ", "FLAG", "", 0));
    EXPECT_EQ(p.lngFTO_ExtraerCampo("G           ", "IMP", "", 0), 0);
    EXPECT_EQ(boxes->count(), 0u);
    EXPECT_EQ(p.strFTO_ExtraerCampo(g, "N", "", 0), "*@+00042#");
    EXPECT_EQ(p.curFTO_ExtraerCampo(g, "N", "", 0, rt::Amount()), rt::Amount());
    EXPECT_EQ(boxes->titles(), QStringList{"FTO_ExtraerCampo"});
    boxes->clear();

    // Failures.
    EXPECT_EQ(p.strFTO_ExtraerCampo(w, "B", "", 1, "W"), "");
    EXPECT_EQ(boxes->last().text, "El Nombre del Campo B no existe en el Formato W");
    EXPECT_EQ(p.strFTO_ExtraerCampo(w, "", "", 1, "W"), "");
    EXPECT_EQ(p.strFTO_ExtraerCampo(w, "B", "T", 0, "W"), "");
    EXPECT_EQ(p.strFTO_ExtraerCampo(w, "A", "", 0, "NADA"), "");
    EXPECT_EQ(p.lngLongitudCampo("W", "  ", "A"), 0);
    EXPECT_EQ(boxes->titles(), (QStringList{"Identificar Campo", "Extraer Campo", "Posición Inicial",
                                            "FTO_ExtraerCampo", "Longitud Campo"}));
    boxes->clear();
    EXPECT_EQ(p.strFTO_ExtraerCampo("Zzz", "A", "", 0), "");  // no format recognises it
    EXPECT_EQ(p.lngNumFilasTabla("", "T"), 0);
    EXPECT_EQ(p.lngNumFilasTabla("NADA", "T"), 0);
    EXPECT_EQ(p.lngNumFilasTabla("W", "X"), 0);
    EXPECT_EQ(boxes->titles(), (QStringList{"Número Filas Tabla", "Número Filas Tabla ", "Número Filas Tabla ",
                                            "Número filas Tabla", "Número filas Tabla"}));
}

TEST_F(Registros, WritingFields)
{
    cargar(fptest::kEjemplo + QStringList{"F|1|TIPO|TXT|1|F|S", "F|2|P|TXT|5", "F|3|Q|NUM|3"});
    rt::ScopedRecordingBoxes boxes;
    QString r = "Faaaaa123";
    EXPECT_TRUE(p.booFTO_AsignarValor(r, "abcdefg", "P", "", 0));
    EXPECT_EQ(r, "Fabcde123");
    EXPECT_TRUE(p.booFTO_AsignarValor(r, "7", "q", "  ", 0, "F"));
    EXPECT_EQ(r, "Fabcde007");
    QString corto = "F";
    EXPECT_TRUE(p.booFTO_AsignarValor(corto, "9", "Q", "", 0, "F"));
    EXPECT_EQ(corto, "F009");
    EXPECT_EQ(boxes->count(), 0u);

    QString w = "ab *@+00042#07*@+00001#88dddd";
    EXPECT_TRUE(p.booFTO_AsignarValor(w, "5", "B", "T", 2, "W"));
    EXPECT_EQ(w, "ab *@+00042#07*@+00005#88dddd");
    const QString antes = w;
    // Rows outside the table are refused: nothing after the table is overwritten.
    EXPECT_FALSE(p.booFTO_AsignarValor(w, "5", "C", "T", 3, "W"));
    EXPECT_EQ(boxes->last().text, "La fila 3 no existe en la tabla 'T', que tiene 2 filas.");
    EXPECT_EQ(boxes->last().title, "Asignar Valor");
    EXPECT_FALSE(p.booFTO_AsignarValor(w, "5", "C", "T", 0, "W"));
    EXPECT_EQ(boxes->last().title, "Posición Inicial");
    EXPECT_FALSE(p.booFTO_AsignarValor(w, "5", "", "", 0, "W"));
    EXPECT_EQ(boxes->last().text, "Nombre de Campo vacío");
    EXPECT_EQ(w, antes);

    QString ajeno = "Zzz";
    boxes->clear();
    EXPECT_FALSE(p.booFTO_AsignarValor(ajeno, "1", "P", "", 0));
    EXPECT_EQ(ajeno, "Zzz");
    EXPECT_EQ(boxes->count(), 0u);
}

TEST_F(Registros, SplitsIntoEveryShape)
{
    cargar(kMaestro + QStringList{"N|0|TIPO|TXT|1|N|S", "N|1|A|TXT|1", "N|2|B|TXT|1", "N|0|C|TXT|1", "N|5|D|TXT|1",
                                  "N|TAB|T|3|2", "N|6|X|TXT|1||||N|O|X", "N|7|Y|TXT|1|||||"});
    rt::ScopedRecordingBoxes boxes;
    const QString m = "M007AB  -01250x1005y2060";

    rt::Collection mao;
    mao.add("old");
    QString formato = "stale";
    ASSERT_TRUE(p.booFTO_MAO(m, mao, formato));
    EXPECT_EQ(formato, "M");
    ASSERT_EQ(mao.count(), 3);
    EXPECT_EQ(textos(*mao.object<rt::Collection>("DEC")), (QStringList{"AB  ", "-01250"}));
    EXPECT_EQ(mao.object<rt::Collection>("dec")->item("IMP").toText(), "-01250");
    const auto fila2 = mao.object<rt::Collection>(3);
    EXPECT_EQ(textos(*fila2->object<rt::Collection>("FILA")), (QStringList{"y2", "060"}));

    rt::Collection mac;
    formato.clear();
    ASSERT_TRUE(p.booFTO_MAC(m, mac, formato));
    EXPECT_EQ(formato, "M");
    EXPECT_EQ(textos(mac), (QStringList{"M", "AB  ", "-01250"}));
    EXPECT_EQ(*mac.keyAt(3), "K_3");

    rt::Collection map;
    ASSERT_TRUE(p.booFTO_MAP(m, map));
    ASSERT_EQ(map.count(), 2);
    EXPECT_EQ(textos(*map.object<rt::Collection>(2)), (QStringList{"DEC", "IMP", "-01250"}));
    EXPECT_EQ(*map.object<rt::Collection>(2)->keyAt(3), "VALOR");

    rt::Collection col;
    ASSERT_TRUE(p.booFTO_COL(m, col));
    ASSERT_EQ(col.count(), 6);  // one item per row in the table's place
    EXPECT_EQ(textos(*col.object<rt::Collection>(6)), (QStringList{"y2", "060"}));

    rt::Collection cv;
    ASSERT_TRUE(p.booFTO_CamposValoresCOL(m, cv));
    ASSERT_TRUE(p.booFTO_CamposValoresCOL(m, cv, "M"));
    ASSERT_EQ(cv.count(), 16);
    EXPECT_EQ(cv.object<rt::Collection>(7)->item("CAMPO").toText(), "COD2");
    EXPECT_EQ(cv.object<rt::Collection>(7)->item("VALOR").toText(), "y2");
    EXPECT_EQ(boxes->count(), 0u);

    // Counters 1, 2, 0, 5; the table is not visited by MAC or MAP.
    formato.clear();
    ASSERT_TRUE(p.booFTO_MAC("Nabcd123456", mac, formato));
    EXPECT_EQ(formato, "N");
    EXPECT_EQ(textos(mac), (QStringList{"a", "b", "d"}));
    EXPECT_EQ(*mac.keyAt(3), "K_5");
    ASSERT_TRUE(p.booFTO_MAP("Nabcd123456", map));
    EXPECT_EQ(map.count(), 0);
    ASSERT_TRUE(p.booFTO_COL("Nabcd123456", col));
    EXPECT_EQ(col.count(), 8);
    EXPECT_EQ(textos(*col.object<rt::Collection>(8)), (QStringList{"5", "6"}));

    // By name, even when the format would not recognise the record.
    formato = "m";
    ASSERT_TRUE(p.booFTO_MAC("Nabcd123456", mac, formato));
    EXPECT_EQ(formato, "m");
    EXPECT_EQ(mac.item("K_2").toText(), "d123");
    EXPECT_EQ(boxes->count(), 0u);
}

// A collection split into again and again reuses its entries: each split still gives exactly
// what a fresh collection would, whatever the collection held, and texts taken out of an
// earlier split keep their value.
TEST_F(Registros, SplittingIntoTheSameCollectionAgain)
{
    cargar(kMaestro + QStringList{"N|0|TIPO|TXT|1|N|S", "N|1|A|TXT|1", "N|2|B|TXT|1", "N|0|C|TXT|1", "N|5|D|TXT|1",
                                  "N|TAB|T|3|2", "N|6|X|TXT|1||||N|O|X", "N|7|Y|TXT|1|||||"});
    rt::ScopedRecordingBoxes boxes;
    const QStringList registros = {"M007AB  -01250x1005y2060", "M007CD  +00001z9001w8002", "Nabcd123456",
                                   "M007AB  -01250x1005y2060", "Nefgh654321", "Nab", "M007"};
    auto igual = [](const rt::Collection& a, const rt::Collection& b) {
        if (a.count() != b.count())
            return false;
        for (int i = 1; i <= a.count(); ++i) {
            const QString* ka = a.keyAt(i);
            const QString* kb = b.keyAt(i);
            if ((ka == nullptr) != (kb == nullptr) || (ka && *ka != *kb))
                return false;
            const rt::Variant& va = a.item(i);
            const rt::Variant& vb = b.item(i);
            if (va.isObject() != vb.isObject())
                return false;
            if (va.isObject() ? textos(*va.as<rt::Collection>()) != textos(*vb.as<rt::Collection>())
                              : va.toText() != vb.toText())
                return false;
        }
        return true;
    };
    auto mac = [&](const QString& r, rt::Collection& c) {
        QString formato;
        return p.booFTO_MAC(r, c, formato);
    };
    auto col = [&](const QString& r, rt::Collection& c) { return p.booFTO_COL(r, c); };

    rt::Collection porMac, porCol;
    porMac.add("unrelated", "K_9");
    porCol.add(coleccion({{"X", "1"}}), "T");
    QStringList guardados;
    for (const QString& r : registros) {
        SCOPED_TRACE(r.toStdString());
        rt::Collection fresco;
        EXPECT_EQ(mac(r, porMac), mac(r, fresco));
        EXPECT_TRUE(igual(porMac, fresco));
        rt::Collection frescoCol;
        EXPECT_EQ(col(r, porCol), col(r, frescoCol));
        EXPECT_TRUE(igual(porCol, frescoCol));
        guardados << (porMac.count() > 1 ? porMac.item(2).toText() : QString());
        if (porCol.count() > 0 && porCol.item(porCol.count()).isObject())
            guardados << textos(*porCol.object<rt::Collection>(porCol.count())).join(",");
    }
    // "Nab" and "M007" are short: their missing slots read empty (and the empty mandatory
    // COD of the last is left out of its row, after its box).
    EXPECT_EQ(guardados, (QStringList{"AB  ", "y2,060", "CD  ", "w8,002", "b", "5,6", "AB  ", "y2,060", "f", "2,1",
                                      "b", ",", "", ""}));
}

TEST_F(Registros, SplittingFailures)
{
    cargar(kMaestro + QStringList{"D|1|TIPO|TXT|1|D|S", "D|2|A|TXT|1||||N|O|P", "D|2|B|TXT|1||||N|O|P",
                                  "D|3|C|TXT|1||||N|O|Q"});
    rt::ScopedRecordingBoxes boxes;
    rt::Collection c;
    QString formato = "x";
    EXPECT_FALSE(p.booFTO_MAO("Zzz", c, formato));
    EXPECT_EQ(formato, "");
    EXPECT_FALSE(p.booFTO_COL("Zzz", c));
    EXPECT_EQ(boxes->count(), 0u);

    // The same property twice for one object, the same counter twice.
    EXPECT_FALSE(p.booFTO_MAO("Dabc", c, formato));
    EXPECT_EQ(formato, "D");
    EXPECT_EQ(boxes->titles(), QStringList{"Carga Maestro"});
    EXPECT_EQ(boxes->last().text, "Esta clave ya está asociada con un elemento de esta colección");
    EXPECT_EQ(textos(*c.object<rt::Collection>("O")), QStringList{"a"});
    formato.clear();
    EXPECT_FALSE(p.booFTO_MAC("Dabc", c, formato));
    EXPECT_EQ(textos(c), (QStringList{"D", "a"}));
    boxes->clear();

    formato = "NADA";
    EXPECT_FALSE(p.booFTO_MAC("Dabc", c, formato));
    EXPECT_EQ(c.count(), 0);
    EXPECT_FALSE(p.booFTO_CamposValoresCOL("Dabc", c, "NADA"));
    EXPECT_EQ(boxes->titles(), (QStringList{"FTO_MAC", "FTO_Campos ValoresCOL"}));
    boxes->clear();

    // A short record: mandatory fields past its end are reported and left out.
    EXPECT_FALSE(p.booFTO_COL("M007", c));
    ASSERT_EQ(c.count(), 5);
    EXPECT_EQ(c.item(2).toText(), "007");
    EXPECT_EQ(c.item(3).toText(), "");  // IMP: NIF, mandatory, was left out
    EXPECT_EQ(textos(*c.object<rt::Collection>(5)), QStringList{""});
    EXPECT_EQ(boxes->texts().first(), "El campo NIFes obligatorio. No tiene valor");
    EXPECT_EQ(boxes->titles().first(), "Carga Maestro");
    boxes->clear();
    rt::Collection cv;
    EXPECT_FALSE(p.booFTO_CamposValoresCOL("M007", cv));
    EXPECT_EQ(cv.count(), 5);
    EXPECT_EQ(boxes->titles().first(), "Carga Maestro Campos Valores");
    EXPECT_EQ(boxes->texts().last(), "El campo CODes obligatorio. No tiene valor");
}

TEST_F(Registros, RecognitionAndVerification)
{
    cargar({"1|1|TIPO|TXT|1|1|S", "1|2|NUM|NUM|3", "1|3|SAL|NUM+-|4", "1|TAB|T|3|1", "1|4|IMP|NE+|2",
            "1|5|DEC|DEC3+-|10", "1|6|NOM|TXT|5|||x|S", "2|1|TIPO|TXT|2| A|S", "2|2|X|TXT|3"});
    rt::ScopedRecordingBoxes boxes;
    const QString bueno = "1123+012*@+01#*@+02#*@+03#+00012.500Juan ";
    struct Caso {
        const char* nombre;
        QString registro;
        bool ok;
        QString formato;
        QStringList errores;
    } casos[] = {
        {"valid", bueno, true, "1", {}},
        {"longer passes", bueno + "tail", true, "1", {}},
        {"letters in NUM", "1abc" + bueno.mid(4), false, "1", {"Contenido Alfanumerico en un Campo numérico NUM 2"}},
        {"no sign", "11230012" + bueno.mid(8), false, "1", {"Contenido Erroneo en un Campo numérico con signoSAL 5"}},
        {"second row", bueno.left(14) + "**+x2#" + bueno.mid(20), false, "1",
         {"El prefijo de campo no es correcto IMP 15", "Contenido Alfanumerico en un Campo numérico IMP 15"}},
        {"decimals", bueno.left(26) + "000012.500" + bueno.mid(36), false, "1",
         {"Contenido Erroneo en un Campo numérico con 3 decimalesDEC 27"}},
        {"short", bueno.left(20), false, "1",
         {"El prefijo de campo no es correcto IMP 21", "El sufijo de campo no es correcto IMP 21",
          "El campo NOMes obligatorio. No tiene valor."}},
        {"blank name passes", bueno.left(36) + "     ", true, "1", {}},
        {"type field ignores case and blanks", " aXYZ", true, "2", {}},
        {"unknown", "9", false, "", {"El registro no pertenece a ninguno de los formatos posibles."}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        rt::Collection errores;
        QString formato = "stale";
        EXPECT_EQ(p.booVerificarRegistro_Extendida(c.registro, errores, formato), c.ok);
        EXPECT_EQ(formato, c.formato);
        EXPECT_EQ(textos(errores), c.errores);
        rt::Collection otra;
        EXPECT_EQ(p.booFTO_Validar(c.registro, otra), c.ok);
        EXPECT_EQ(p.booVerificarRegistro(c.registro, otra), c.ok);
        EXPECT_EQ(textos(otra), c.errores + c.errores);  // lists are only appended to
    }
    EXPECT_EQ(boxes->count(), 0u);

    rt::Collection errores;
    EXPECT_TRUE(p.booFTO_VerificarRegistro(bueno, errores, "1"));
    EXPECT_FALSE(p.booFTO_VerificarRegistro("1abc" + bueno.mid(4), errores, "1"));
    EXPECT_FALSE(p.booFTO_VerificarRegistro(bueno, errores, "NADA"));
    EXPECT_EQ(textos(errores), (QStringList{"Contenido Alfanumerico en un Campo numérico NUM 2",
                                            "El registro no pertenece a ninguno de los formatos posibles.",
                                            "El registro no pertenece a ninguno de los formatos posibles."}));
    EXPECT_EQ(boxes->titles(), QStringList{"FTO_VerificarRegistro"});
    ASSERT_TRUE(p.booAgregarFormato("ABC"));
    EXPECT_TRUE(p.booFTO_VerificarRegistro("x", errores, "abc"));
}

// A split into a collection that holds an earlier split gives what a fresh split gives,
// whichever layout the earlier one was of and whatever was done to it since.
TEST_F(Registros, ASplitAgainIntoTheLastOneIsAFreshSplit)
{
    cargar({"P|1|TIPO|TXT|1|P|S", "P|2|NIF|TXT|3||||S|PER|NIF", "P|3|NOM|TXT|4||||S|PER|NOM",
            "P|4|OTRO|TXT|2||||S|OTR|X", "P|5|IMP|NUM|3||||S|PER|IMP",
            "Q|1|TIPO|TXT|1|Q|S", "Q|2|A|TXT|2||||S|OTR|X", "Q|3|B|TXT|2||||S|PER|NIF"});
    rt::ScopedRecordingBoxes boxes;
    auto fresco = [&](const QString& r) {
        rt::Collection c;
        QString f;
        EXPECT_TRUE(p.booFTO_MAO(r, c, f));
        return c;
    };
    auto igual = [](const rt::Collection& a, const rt::Collection& b) {
        if (a.count() != b.count())
            return false;
        for (int i = 1; i <= a.count(); ++i) {
            const auto x = a.object<rt::Collection>(i);
            const auto y = b.object<rt::Collection>(i);
            if (*a.keyAt(i) != *b.keyAt(i) || fptest::textos(*x) != fptest::textos(*y) || x->count() != y->count())
                return false;
            for (int k = 1; k <= x->count(); ++k)
                if (*x->keyAt(k) != *y->keyAt(k))
                    return false;
        }
        return true;
    };
    rt::Collection mao;
    QString formato;
    const QStringList registros{"P123ANA XX045", "P9  LUIS  777", "QaaBB", "P555EVA YY001", "P555EVA YY001"};
    for (const QString& r : registros) {
        ASSERT_TRUE(p.booFTO_MAO(r, mao, formato));
        EXPECT_EQ(formato, r.left(1));
        EXPECT_TRUE(igual(mao, fresco(r))) << r.toStdString();
        // What the checks do to a split: a value replaced by a number, a property added.
        mao.object<rt::Collection>(1)->itemRef(1) = rt::Variant(std::int32_t(5));
        mao.object<rt::Collection>(1)->add(rt::Variant(QStringLiteral("extra")), QStringLiteral("EXTRA"));
    }
    // An object someone else still holds is left alone.
    ASSERT_TRUE(p.booFTO_MAO("P123ANA XX045", mao, formato));
    const auto tenido = mao.object<rt::Collection>(1);
    ASSERT_TRUE(p.booFTO_MAO("P9  LUIS  777", mao, formato));
    EXPECT_EQ(fptest::textos(*tenido), (QStringList{"123", "ANA ", "045"}));
    EXPECT_TRUE(igual(mao, fresco("P9  LUIS  777")));
    EXPECT_EQ(boxes->count(), 0u);
}

TEST_F(Registros, AFormatWithoutTypeFieldsHidesTheLaterOnes)
{
    cargar({"LIBRE|1|TODO|TXT|4", "1|1|TIPO|TXT|1|1|S", "1|2|X|TXT|3"});
    rt::Collection c;
    QString formato;
    ASSERT_TRUE(p.booFTO_MAO("1abc", c, formato));
    EXPECT_EQ(formato, "LIBRE");
    EXPECT_EQ(p.strFTO_ExtraerCampo("1abc", "TODO", "", 0), "1abc");
}

TEST_F(Registros, RoundTripOverEveryFieldType)
{
    cargar({
        "R|1|TIPO|TXT|1|R|S",         "R|2|TEXTO|TXT|6",      "R|3|NUM|NUM|5",       "R|4|SIG|NUM+-|5",
        "R|5|DEC|DEC3+-|9",           "R|6|CEN|CENT|7",       "R|7|CENS|CENT+-|7",   "R|8|NE|NE+|4",
        "R|9|NNE|NNE+|4",             "R|10|INE|INE+|4",      "R|11|NES|NE+-|4",     "R|12|NNES|NNE+-|4",
        "R|TAB|T|2|2",                "R|13|TT|TXT|3",        "R|14|TN|NUM+-|3",
    });
    struct Valor {
        QString valor;
        QString texto;
    } valores[] = {
        {"R", "R"},           {"AÑO x", "AÑO x "},     {"42", "00042"},         {"-42", "-0042"},
        {"-12.5", "-0012.500"}, {"123.45", "0012345"}, {"-12.34", "-001234"},   {"7", "*@+0007#"},
        {"8", "*&+0008#"},     {"9", "*\\+0009#"},     {"+12", "*@+012#"},      {"-13", "*&-013#"},
    };
    auto col = rt::newCollection();
    for (const Valor& v : valores)
        col->add(v.valor);
    col->add(filas({coleccion({{"TT", "ab"}, {"TN", "+01"}}), coleccion({{"TT", "Ñç"}, {"TN", "-99"}})}), "T");

    rt::ScopedRecordingBoxes boxes;
    const QString registro = p.strCOL_FTO("R", *col);
    ASSERT_FALSE(registro.isEmpty());
    EXPECT_EQ(rt::toAnsi(registro).size(), p.colFormatos().object<ClsFormato>("R")->lnglongitud());

    rt::Collection vuelta;
    ASSERT_TRUE(p.booFTO_COL(registro, vuelta));
    ASSERT_EQ(vuelta.count(), 14);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(vuelta.item(i + 1).toText(), valores[i].texto);
    EXPECT_EQ(textos(*vuelta.object<rt::Collection>(13)), (QStringList{"ab ", "+01"}));
    EXPECT_EQ(textos(*vuelta.object<rt::Collection>(14)), (QStringList{"Ñç ", "-99"}));
    rt::Collection errores;
    EXPECT_TRUE(p.booFTO_Validar(registro, errores));
    EXPECT_EQ(p.curFTO_ExtraerCampoDecimal(registro, "DEC", "", 0), *rt::Amount::parse("-12.5"));
    EXPECT_EQ(p.curFTO_ExtraerCampo(registro, "CENS", "", 0, rt::Amount::fromInt(1)), *rt::Amount::parse("-12.34"));
    EXPECT_EQ(boxes->count(), 0u) << boxes->texts().join(" / ").toStdString();
}
