// Screen, filing-file and box-table texts by data type, and the field collections.
#include "Fixture.h"

#include "FuncConversionObjetos.h"

#include "runtime/Error.h"

namespace {

// One property per data type; some carry a box number for the box table.
AlmacenPrueba almacenTipos()
{
    auto p = [](const char* campo, const char* tipo, const char* tipoDato, const char* partida = "",
                const char* dec = "", const char* num = "0") {
        return Fila{{"OBJETO", "T"}, {"CAMPO", campo}, {"TIPO", tipo}, {"TIPO_DATO", tipoDato},
                    {"PARTIDA", partida}, {"DECIMALES", dec}, {"NUM", num}, {"CONTADOR", "0"}};
    };
    QList<Fila> filas = {
        p("IMP", "CUR", "IMPORTE", "1"), p("EED", "CUR", "ENTERO_EDIT"), p("FEC", "STR", "FECHA", "3"),
        p("REA", "CUR", "REAL", "", "2"), p("POR", "CUR", "porcentaje", "", "2"), p("TXT", "STR", "TEXTO", "2"),
        p("EPI", "STR", "EPIGRAFE", "6"), p("MAR", "STR", "MARCA"), p("LOG", "BOO", "LOGICO", "4"),
        p("COD", "LNG", "CODIGO", "", "", "2"), p("CODS", "STR", "CODIGO", "", "", "3"),
        p("COD0", "LNG", "CODIGO"), p("ENT", "LNG", "ENTERO", "5"), p("RAR", "STR", "OTRO"),
    };
    for (int i = 0; i < filas.size(); ++i)
        filas[i]["ORDEN"] = QString::number(i + 1);
    return AlmacenPrueba::desdeValores(filas);
}

rt::Amount imp(const char* t) { return *rt::Amount::parse(t); }

} // namespace

TEST(FormasSalida, TextsByDataType)
{
    auto almacen = almacenTipos();
    clsgestorObjetos g;
    ASSERT_TRUE(g.booCargarGestorObjetos(almacen));
    const auto d = g.Objetos().object<clsDefinicionObjeto>("T");
    const QString desconocido = "La propiedad '%1' del objeto 'T' tiene un tipo desconocido '%2'";
    struct Caso {
        const char* propiedad;
        rt::Variant valor;
        bool renta;  // p_booValorRenta of the box-table text
        QString pan, fic, tabla;
        QStringList titulos;
    };
    const std::vector<Caso> casos = {
        {"IMP", rt::Amount(), false, "", "0", "", {}},
        {"IMP", imp("1234.5"), false, "1.234,50", "1234.50", "123450", {}},
        {"IMP", imp("1234567.891"), false, "1.234.567,89", "1234567.89", "123456789", {}},
        {"IMP", imp("-1234.5"), false, "-1.234,50", "-1234.50", "-123450", {}},
        {"IMP", imp("-0.004"), false, "0,00", "0.00", "000", {}},
        {"EED", imp("2.5"), false, "3", "3", "3", {}},
        {"EED", imp("1234.5"), false, "1.235", "1235", "1235", {}},
        {"EED", std::int32_t(7), false, "7", "7", "7", {}},
        {"EED", rt::Amount(), false, "", "0", "", {}},
        {"REA", imp("0.125"), false, "0,13", "0.13", "13", {}},
        {"POR", imp("15.5"), false, "15,50", "15.50", "1550", {}},
        {"REA", rt::Amount(), false, "", "0", "", {}},
        {"FEC", QString("5/1/2003"), false, "05-01-2003", "20030105", "", {}},
        {"FEC", QString("05012003"), true, "05-01-2003", "20030105", "20030105", {}},
        {"FEC", QString("31-02-2003"), true, "", "", "", {}},
        {"TXT", QString("  abc  "), false, "abc", "abc", "abc", {}},
        {"EPI", QString(" 12 "), false, "12", "12", "", {"Valor Tabla Partidas"}},
        {"MAR", QString("X"), false, "X", "X", "", {"Valor Tabla Partidas"}},
        {"LOG", true, false, "X", "X", "1", {}},
        {"LOG", false, false, "", "", "", {}},
        {"COD", std::int32_t(7), false, "07", "7", "7", {}},
        {"COD", std::int32_t(1234), false, "1234", "1234", "1234", {}},
        {"COD", std::int32_t(0), false, "00", "0", "", {}},
        {"CODS", QString("5"), false, "005", "5", "5", {}},
        {"CODS", QString("AB"), false, "AB", "AB", "AB", {}},
        {"COD0", std::int32_t(5), false, "5", "5", "5", {}},
        {"ENT", std::int32_t(0), false, "", "0", "", {}},
        {"ENT", std::int32_t(-42), false, "-42", "-42", "-42", {}},
        {"RAR", QString("x"), false, "", "", "", {"Valor PAN", "Valor FIC", "Valor Tabla Partidas"}},
        // A text where an amount is expected: the conversion's box under each member's title.
        {"IMP", QString("abc"), false, "", "0", "", {"Valor PAN", "Valor FIC", "Valor Tabla Partidas"}},
    };
    for (const Caso& c : casos) {
        rt::Collection o;
        o.add(c.valor, c.propiedad);
        rt::ScopedRecordingBoxes boxes;
        const std::string que = std::string(c.propiedad) + " " + rt::Variant(c.valor).toText().toStdString();
        EXPECT_EQ(d->strValorPAN(c.propiedad, o), c.pan) << que;
        EXPECT_EQ(d->strValorFIC(c.propiedad, o), c.fic) << que;
        EXPECT_EQ(d->strValorTablaPartidas(c.propiedad, o, c.renta), c.tabla) << que;
        EXPECT_EQ(boxes->titles(), c.titulos) << que;
        if (QString(c.propiedad) == "RAR") {
            EXPECT_EQ(boxes->texts().first(), desconocido.arg("RAR", "OTRO"));
        }
    }

    // The property missing from the object.
    rt::ScopedRecordingBoxes boxes;
    rt::Collection vacio;
    EXPECT_EQ(d->strValorPAN("IMP", vacio), "");
    EXPECT_EQ(d->strValorFIC("IMP", vacio), "");
    EXPECT_EQ(boxes->titles(), (QStringList{"Valor PAN", "Valor FIC"}));
}

TEST(FormasSalida, ModuleProcedures)
{
    EXPECT_EQ(strMEM_FIC_Currency(imp("1234.567"), 2), "1234.57");
    EXPECT_EQ(strMEM_FIC_Currency(imp("1.5"), 9), "1.5000");  // decimals clamped to 4
    EXPECT_EQ(strMEM_FIC_Currency(rt::Amount(), 2), "");
    EXPECT_EQ(strQuitarPuntoDecimal("-12.34"), "-1234");
    EXPECT_EQ(strQuitarPuntoDecimal("1.2.3"), "12.3");
    EXPECT_EQ(strQuitarPuntoDecimal("1234"), "");
    EXPECT_EQ(strFechaAAAAMMDD(" 05012003 "), "20030105");
    EXPECT_EQ(strFechaAAAAMMDD("5012003"), "");
}

TEST(FormasSalida, FieldCollectionsKeyedByFieldNumber)
{
    clsgestorObjetos g;
    cargarFixture(g);
    rt::Collection d, p;
    ASSERT_TRUE(g.booCrearObjeto("DECLARANTE", d));
    ASSERT_TRUE(g.booCrearObjeto("PERCEPTOR", p));
    ASSERT_TRUE(g.AsignarValor("DECLARANTE", "IMPORTE", imp("1234.5"), d));
    ASSERT_TRUE(g.AsignarValor("PERCEPTOR", "RESIDENTE", true, p));
    rt::ScopedRecordingBoxes boxes;

    // Screen texts; VARIOS (CONTADOR 0) takes no part.
    rt::Collection imp_;
    EXPECT_TRUE(g.booObtenerMAC_IMP(d, "DECLARANTE", imp_));
    QStringList claves, textos;
    for (int i = 1; i <= imp_.count(); ++i) {
        claves.append(*imp_.keyAt(i));
        textos.append(imp_.item(i).toText());
    }
    EXPECT_EQ(claves, (QStringList{"K_1", "K_2", "K_3", "K_4", "K_5", "K_6", "K_7", "K_8", "K_10"}));
    EXPECT_EQ(textos, (QStringList{"", "2003", "1.234,50", "X", "2", "004", "1,00", "", "Sin nombre"}));

    // Two kinds in one filing-file collection share field 1: one box, false, the rest present.
    rt::Collection fic;
    EXPECT_TRUE(g.booObtenerMAC_FIC(d, "DECLARANTE", fic));
    EXPECT_EQ(fic.item("K_3").toText(), "1234.50");
    EXPECT_EQ(boxes->count(), 0u);
    EXPECT_FALSE(g.booObtenerMAC_FIC(p, "PERCEPTOR", fic));
    EXPECT_EQ(boxes->titles(), QStringList{"Obtener MAC FIC"});
    EXPECT_EQ(boxes->texts(), QStringList{rt::errorDescription(rt::errDuplicateKey)});
    EXPECT_EQ(fic.count(), 9 + 4);
    EXPECT_EQ(fic.item("K_1").toText(), "");  // the declarant's
    EXPECT_EQ(fic.item("K_12").toText(), "X");
    EXPECT_EQ(fic.item("K_15").toText(), "0");

    // The alternative field number decides when asked for.
    boxes->clear();
    rt::Collection alt, altImp;
    EXPECT_TRUE(g.booObtenerMAC_FIC(d, "DECLARANTE", alt, rt::Variant(std::int32_t(-1))));
    EXPECT_TRUE(g.booObtenerMAC_IMP(d, "DECLARANTE", altImp, true));
    ASSERT_EQ(alt.count(), 1);
    EXPECT_EQ(alt.item("K_7").toText(), "1234.50");
    EXPECT_EQ(altImp.item("K_7").toText(), "1.234,50");
    EXPECT_EQ(boxes->count(), 0u);
}

TEST(FormasSalida, BoxTableLeavesOutTextsAndDatesUnlessAsked)
{
    auto almacen = almacenTipos();
    clsgestorObjetos g;
    ASSERT_TRUE(g.booCargarGestorObjetos(almacen));
    rt::Collection o;
    ASSERT_TRUE(g.booCrearObjeto("T", o));
    for (auto [k, v] : std::vector<std::pair<const char*, rt::Variant>>{
             {"IMP", imp("12.5")}, {"FEC", QString("05012003")}, {"TXT", QString("Texto")},
             {"EPI", QString("E1")}, {"LOG", true}, {"ENT", std::int32_t(0)}})
        ASSERT_TRUE(g.AsignarValor("T", k, v, o)) << k;
    const auto filas = [](const rt::Collection& t) {
        QStringList r;
        for (int i = 1; i <= t.count(); ++i) {
            const auto f = t.object<rt::Collection>(i);
            r.append(*t.keyAt(i) + "=" + f->item("PARTIDA").toText() + ":" + f->item("VALOR").toText());
        }
        return r;
    };
    rt::ScopedRecordingBoxes boxes;
    rt::Collection sinTexto, conTexto;
    EXPECT_TRUE(g.booObtenerTablaPartidas(o, "T", sinTexto));
    EXPECT_EQ(filas(sinTexto), (QStringList{"K_1=1:1250", "K_4=4:1"}));
    EXPECT_EQ(boxes->count(), 0u);
    EXPECT_TRUE(g.booObtenerTablaPartidas(o, "T", conTexto, true));
    EXPECT_EQ(filas(conTexto), (QStringList{"K_1=1:1250", "K_3=3:20030105", "K_2=2:Texto", "K_4=4:1"}));
    EXPECT_EQ(boxes->titles(), QStringList{"Valor Tabla Partidas"});  // EPIGRAFE has no box-table text

    boxes->clear();
    EXPECT_FALSE(g.booObtenerTablaPartidas(o, "T", sinTexto));
    EXPECT_EQ(boxes->titles(), (QStringList{"Obtener Tabla de Partidas", "Obtener Tabla de Partidas"}));
    EXPECT_EQ(sinTexto.count(), 2);
}

TEST(FormasSalida, UnloadedKindLeavesTheCollectionUntouched)
{
    clsgestorObjetos g;
    cargarFixture(g);
    rt::Collection o;
    struct Caso {
        const char* titulo;
        std::function<bool(rt::Collection&)> f;
    };
    const std::vector<Caso> casos = {
        {"Obtener MAC_IMP", [&](rt::Collection& c) { return g.booObtenerMAC_IMP(o, "NADA", c); }},
        {"Obtener MAC_FIC", [&](rt::Collection& c) { return g.booObtenerMAC_FIC(o, "NADA", c); }},
        {"Obtener Tabla de Partidas", [&](rt::Collection& c) { return g.booObtenerTablaPartidas(o, "NADA", c); }},
    };
    for (const Caso& c : casos) {
        rt::Collection coleccion;
        coleccion.add(QString("previo"), "K_1");
        rt::ScopedRecordingBoxes boxes;
        EXPECT_FALSE(c.f(coleccion)) << c.titulo;
        EXPECT_EQ(boxes->titles(), QStringList{c.titulo});
        EXPECT_EQ(coleccion.count(), 1);
    }
}
