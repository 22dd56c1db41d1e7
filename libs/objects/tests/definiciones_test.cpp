// Loading of table OBJETOS, the attribute getters and the box-number index.
#include "Fixture.h"

#include "runtime/Error.h"

#include <functional>

namespace {

// Names in the order the manager holds them, so a comparison checks the order of loading as well
// as the content.
QStringList nombresObjetos(const clsgestorObjetos& g)
{
    QStringList r;
    for (const rt::Variant& v : g.Objetos())
        r.append(v.as<clsDefinicionObjeto>()->strNombre());
    return r;
}

// Goes through ObtenerListaPropiedades rather than the definition itself, so the manager's own
// lookup of the kind is exercised too.
QStringList nombresPropiedades(const clsgestorObjetos& g, const QString& objeto)
{
    rt::Collection lista;
    g.ObtenerListaPropiedades(objeto, lista);
    QStringList r;
    for (const rt::Variant& v : lista)
        r.append(v.toText());
    return r;
}

} // namespace

TEST(CargaDefiniciones, FixtureLoadsKindsByNameAndPropertiesByOrdenWithTheir22Values)
{
    clsgestorObjetos g;
    cargarFixture(g);
    EXPECT_EQ(nombresObjetos(g), (QStringList{"DECLARANTE", "OTROS", "PERCEPTOR"}));
    // ORDEN sorts as a number: 10 comes after 9.
    EXPECT_EQ(nombresPropiedades(g, "declarante"),
              (QStringList{"NIF", "EJERCICIO", "IMPORTE", "COMPLEMENTARIA", "NUM_PERCEPTORES", "CODIGO",
                           "PORCENTAJE", "BASE", "VARIOS", "NOMBRE"}));

    // Every DefinicionPropiedad holds the row's 22 values by position, without keys.
    const auto almacen = almacenFixture();
    // The row's first value is used as the key of the kind and its third as the key of the
    // property within it.
    for (const QStringList& fila : almacen.filas()) {
        const auto d = g.Objetos().object<clsDefinicionObjeto>(fila[0]);
        const auto p = d->Propiedades().object<DefinicionPropiedad>(fila[2]);
        ASSERT_EQ(p->count(), objetos::col::NUMERO_COLUMNAS);
        // Collections count from 1 and the row's list from 0, hence fila[i - 1].
        for (int i = 1; i <= p->count(); ++i) {
            EXPECT_EQ(p->item(i).toText(), fila[i - 1]) << fila[2].toStdString() << " column " << i;
            // keyAt gives a null pointer for an item added without a key, which tells it apart
            // from an item with an empty key.
            EXPECT_EQ(p->keyAt(i), nullptr);
        }
    }
}

TEST(CargaDefiniciones, GettersFollowTheirTextNumberAndFlagRules)
{
    clsgestorObjetos g;
    cargarFixture(g);
    using F = std::function<rt::Variant(const clsgestorObjetos&)>;
    // One getter call with the value and the boxes it must give. An empty `titulos` is a check as
    // well: the call must show no box.
    struct Caso {
        const char* que;
        F f;
        rt::Variant esperado;
        QStringList titulos;  // boxes expected, in order
    };
    const QString D = "DECLARANTE";
    // Similar fields follow different rules. An empty NUM gives 0 with a box, while an empty
    // PARTIDA or DECIMALES gives 0 silently. DECIMALES rounds halves to the even number, so 2.5
    // gives 2 and 3.5 gives 4, and a text that is no number gives 0. For descriptions only E, in
    // either case and with blanks around it, picks the second language; "EUS" and an empty text
    // give the same description as "C". A failed lookup gives the empty value of the getter's
    // type: "", 0 or false.
    const std::vector<Caso> casos = {
        {"TIPO lng upper-cased", [&](auto& g) { return g.strTipoMemoria(D, "ejercicio"); }, "LNG", {}},
        {"TIPO_DATO", [&](auto& g) { return g.strTipoDato(D, "NUM_PERCEPTORES"); }, "ENTERO_EDIT", {}},
        {"TAG", [&](auto& g) { return g.strTag(D, "COMPLEMENTARIA"); }, "C,S", {}},
        {"MODALIDAD", [&](auto& g) { return g.strModalidad(D, "IMPORTE"); }, "M", {}},
        {"TIPO_EXT", [&](auto& g) { return g.strTipoExterno(D, "IMPORTE"); }, "NUM", {}},
        {"TIPO_SAL", [&](auto& g) { return g.strTipoSalida(D, "IMPORTE"); }, "IMP", {}},
        {"LON_EXT", [&](auto& g) { return g.lngLongitudExterna(D, "IMPORTE"); }, std::int32_t(13), {}},
        {"LON_SAL", [&](auto& g) { return g.lngLongitudSalida(D, "IMPORTE"); }, std::int32_t(15), {}},
        {"NUM", [&](auto& g) { return g.lngNumero(D, "NOMBRE"); }, std::int32_t(40), {}},
        {"NUM empty", [&](auto& g) { return g.lngNumero(D, "VARIOS"); }, std::int32_t(0), {"Longitud del campo"}},
        {"CONTADOR", [&](auto& g) { return g.lngContador(D, "NOMBRE"); }, std::int32_t(10), {}},
        {"CONTADOR_ALTERNATIVO", [&](auto& g) { return g.lngContadorAlternativo(D, "IMPORTE"); }, std::int32_t(7), {}},
        {"PARTIDA", [&](auto& g) { return g.lngPartida(D, "IMPORTE"); }, std::int32_t(12), {}},
        {"PARTIDA empty", [&](auto& g) { return g.lngPartida(D, "NIF"); }, std::int32_t(0), {}},
        {"DECIMALES 2", [&](auto& g) { return g.intDecimales(D, "IMPORTE"); }, std::int32_t(2), {}},
        {"DECIMALES 2.5", [&](auto& g) { return g.intDecimales(D, "PORCENTAJE"); }, std::int32_t(2), {}},
        {"DECIMALES 3.5", [&](auto& g) { return g.intDecimales(D, "BASE"); }, std::int32_t(4), {}},
        {"DECIMALES x", [&](auto& g) { return g.intDecimales(D, "VARIOS"); }, std::int32_t(0), {}},
        {"DECIMALES empty", [&](auto& g) { return g.intDecimales(D, "NIF"); }, std::int32_t(0), {}},
        {"SUBPARTIDA x", [&](auto& g) { return g.booSubPartida(D, "IMPORTE"); }, true, {}},
        {"SUBPARTIDA S", [&](auto& g) { return g.booSubPartida(D, "COMPLEMENTARIA"); }, false, {}},
        {"ADMITE_NEG S", [&](auto& g) { return g.booAdmiteNegativo(D, "IMPORTE"); }, true, {}},
        {"ADMITE_NEG N", [&](auto& g) { return g.booAdmiteNegativo(D, "NIF"); }, false, {}},
        {"language e", [&](auto& g) { return g.strDescripcion(D, "IMPORTE", "e"); }, "Hartukizunen zenbatekoa", {}},
        {"language ' E '", [&](auto& g) { return g.strDescripcion(D, "IMPORTE", " E "); }, "Hartukizunen zenbatekoa", {}},
        {"language C", [&](auto& g) { return g.strDescripcion(D, "IMPORTE", "C"); }, "Importe de las percepciones", {}},
        {"language ''", [&](auto& g) { return g.strDescripcion(D, "IMPORTE", ""); }, "Importe de las percepciones", {}},
        {"language EUS", [&](auto& g) { return g.strDescripcion(D, "IMPORTE", "EUS"); }, "Importe de las percepciones", {}},
        // A kind that is not loaded: the manager's title; a property that is not: the definition's.
        {"unknown kind, text", [](auto& g) { return g.strTipoMemoria("NADA", "NIF"); }, "", {"Tipo"}},
        {"unknown kind, number", [](auto& g) { return g.lngNumero("NADA", "NIF"); }, std::int32_t(0), {"Numero"}},
        {"unknown kind, flag", [](auto& g) { return g.booSubPartida("NADA", "NIF"); }, false, {"SubPartida"}},
        {"unknown kind, description", [](auto& g) { return g.strDescripcion("NADA", "NIF", "C"); }, "", {"Obtener Descripción"}},
        {"unknown property", [&](auto& g) { return g.lngNumero(D, "NADA"); }, std::int32_t(0), {"Longitud del campo"}},
        {"unknown property, text", [&](auto& g) { return g.strTipoExterno(D, "NADA"); }, "", {"Tipo Externo"}},
    };
    // The manager is shared by the cases but the recorder is new for each one, so the titles
    // compared belong to a single call.
    for (const Caso& c : casos) {
        rt::ScopedRecordingBoxes boxes;
        EXPECT_EQ(c.f(g), c.esperado) << c.que;
        EXPECT_EQ(boxes->titles(), c.titulos) << c.que;
    }
}

// The codes in this row carry blanks and lower case on purpose: " lng " must read as LNG, " s " as
// a set flag, " 7 " as 7 and "x " as a set SUBPARTIDA. The free text of the description is the
// exception and keeps its blanks.
TEST(CargaDefiniciones, RulesTrimAndUpperCaseWhatTheStoreGives)
{
    auto almacen = AlmacenPrueba::desdeValores({
        Fila{{"OBJETO", "K"}, {"ORDEN", "1"}, {"CAMPO", "uno"}, {"TIPO", " lng "},
             {"OBLIGATORIO", " s "}, {"NUM", " 7 "}, {"SUBPARTIDA", "x "}, {"DES_CAS", " tal cual "}},
    });
    clsgestorObjetos g;
    rt::ScopedRecordingBoxes boxes;
    ASSERT_TRUE(g.booCargarGestorObjetos(almacen));
    const auto d = g.Objetos().object<clsDefinicionObjeto>("K");
    EXPECT_EQ(d->strTipoMemoria("UNO"), "LNG");
    EXPECT_TRUE(d->booObligatorio("uno"));
    EXPECT_EQ(d->lngNumero("uno"), 7);
    EXPECT_TRUE(d->booSubPartida("uno"));
    // Properties are numbered from 1, and the name comes back in upper case although the row says
    // "uno".
    EXPECT_EQ(d->strPropiedad(1), "UNO");
    // Descriptions are shown to the user as stored, so the blanks at both ends must survive.
    EXPECT_EQ(d->strDescripcion("uno", "C"), " tal cual ");
    EXPECT_EQ(boxes->count(), 0u);
    // Position 2 is one past the only property. The answer is an empty text and a box, and since
    // no box was shown before, the title list holds just this one.
    EXPECT_EQ(d->strPropiedad(2), "");
    EXPECT_EQ(boxes->titles(), QStringList{"Propiedad"});
}

TEST(CargaDefiniciones, BoxNumberIndexAndFieldKeys)
{
    clsgestorObjetos g;
    cargarFixture(g);
    rt::ScopedRecordingBoxes boxes;
    // Filled beforehand, so that the failed lookup further down is seen to empty them and not
    // merely to leave them alone.
    QString objeto = "x", propiedad = "y";
    EXPECT_TRUE(g.booObtenerObjetoyPropiedadPorPartida(12, objeto, propiedad));
    EXPECT_EQ(objeto, "DECLARANTE");
    EXPECT_EQ(propiedad, "IMPORTE");
    EXPECT_TRUE(g.booObtenerObjetoyPropiedadPorPartida(21, objeto, propiedad));
    EXPECT_EQ(objeto + "." + propiedad, "PERCEPTOR.RETENCION");
    // A miss is reported by the return value alone. Both names are emptied, so a caller cannot go
    // on with those of the previous lookup, and no box is shown, as the count at the end confirms.
    EXPECT_FALSE(g.booObtenerObjetoyPropiedadPorPartida(99, objeto, propiedad));
    EXPECT_EQ(objeto, "");
    EXPECT_EQ(propiedad, "");
    EXPECT_TRUE(g.booExisteNumeroPartida(12));
    EXPECT_TRUE(g.booExisteNumeroPartida(13));
    EXPECT_FALSE(g.booExisteNumeroPartida(0));  // PARTIDA "0" and "" get no entry
    EXPECT_FALSE(g.booExisteNumeroPartida(99));

    // The object handed over is empty, and still the key is found: it comes from the definition
    // and not from the object's values.
    rt::Collection objetoVacio;
    QString clave = "sin tocar";
    EXPECT_TRUE(g.booContador("DECLARANTE", "PORCENTAJE", objetoVacio, clave));
    // The key is "K_" followed by the property's number, here 7.
    EXPECT_EQ(clave, "K_7");
    clave = "sin tocar";
    // Unlike the lookup by box number, a failure here leaves the output text as it was, so the
    // caller has to look at the answer before using it.
    EXPECT_FALSE(g.booContador("DECLARANTE", "VARIOS", objetoVacio, clave));
    EXPECT_EQ(clave, "sin tocar");
    EXPECT_EQ(boxes->count(), 0u);
}

// Each case gives the store rows, or the answers of single calls, that make loading go wrong. It
// then checks the answer, the boxes and what stays in the manager, since a failed load is not
// rolled back.
TEST(CargaDefiniciones, FailedLoadsShowTheirBoxes)
{
    // A.P1 and B.Q1 share box number 5, which is the clash of the first case. The other rows set
    // no number or share -3.
    const Fila a1{{"OBJETO", "A"}, {"ORDEN", "1"}, {"CAMPO", "P1"}, {"TIPO", "LNG"}, {"PARTIDA", "5"}};
    const Fila b1{{"OBJETO", "B"}, {"ORDEN", "1"}, {"CAMPO", "Q1"}, {"TIPO", "LNG"}, {"PARTIDA", "5"}};
    const Fila b2{{"OBJETO", "B"}, {"ORDEN", "2"}, {"CAMPO", "Q2"}, {"TIPO", "LNG"}};
    // Spells Q1 in lower case with ORDEN 2, so it is read after b1sin, which has ORDEN 1, and must
    // be refused as the same key.
    const Fila b2dup{{"OBJETO", "B"}, {"ORDEN", "2"}, {"CAMPO", "q1"}, {"TIPO", "LNG"}};
    const Fila b1sin{{"OBJETO", "B"}, {"ORDEN", "1"}, {"CAMPO", "Q1"}, {"TIPO", "LNG"}};
    const Fila b1neg{{"OBJETO", "B"}, {"ORDEN", "1"}, {"CAMPO", "Q1"}, {"TIPO", "LNG"}, {"PARTIDA", "-3"}};
    const Fila a2neg{{"OBJETO", "A"}, {"ORDEN", "2"}, {"CAMPO", "P2"}, {"TIPO", "LNG"}, {"PARTIDA", "-3"}};
    // Taken from the runtime, so the cases follow its wording instead of repeating it.
    const QString dup = rt::errorDescription(rt::errDuplicateKey);
    struct Caso {
        const char* que;
        QList<Fila> filas;
        // Keyed by the number of the store call: in a load, 1 asks for the kinds and 2 for the
        // property rows.
        QMap<int, QList<QStringList>> respuestas;
        QList<int> fallos;
        bool resultado;
        QStringList titulos, textos;
        QStringList cargadas;  // "KIND.PROPERTY" loaded afterwards
    };
    // A clash of box numbers stops the load after the property itself was added: B.Q1 stays and
    // B.Q2 is not read. A negative number is indexed like a positive one, so -3 clashes too. A
    // kind given twice is the mild case: "a" repeats "A", a box is shown, and the load goes on and
    // succeeds. A store that fails gives false without a box and leaves no properties, even when
    // it fails only in the second pass. A row whose kind was not given in the first pass ends the
    // load, keeping what came before it.
    const std::vector<Caso> casos = {
        {"box number shared by two kinds", {a1, b1, b2}, {}, {}, false,
         {"Agregar Indice"}, {"Hay dos propiedades con el mismo número de partida '5'"}, {"A.P1", "B.Q1"}},
        {"negative box number shared", {a1, a2neg, b1neg}, {}, {}, false,
         {"Agregar Indice"}, {"Hay dos propiedades con el mismo número de partida '-3'"}, {"A.P1", "A.P2", "B.Q1"}},
        {"property name twice in a kind", {a1, b2dup, b1sin}, {}, {}, false,
         {"Cargar Propiedad"}, {dup}, {"A.P1", "B.Q1"}},
        {"kind returned twice by pass 1", {a1, b2}, {{1, {{"A"}, {"B"}, {"a"}}}}, {}, true,
         {"Crear Definicion Objeto"}, {dup}, {"A.P1", "B.Q2"}},
        {"store fails in pass 1", {a1}, {}, {1}, false, {}, {}, {}},
        {"store fails in pass 2", {a1}, {}, {2}, false, {}, {}, {}},
        {"row of a kind pass 1 did not give", {a1, b2}, {{1, {{"A"}}}}, {}, false,
         {"Cargar Gestor Objetos"}, {rt::errorDescription(rt::errInvalidCall)}, {"A.P1"}},
    };
    for (const Caso& c : casos) {
        auto almacen = AlmacenPrueba::desdeValores(c.filas);
        // Has to be set before the load, as the store looks its prepared answers up by call number
        // while the load runs.
        almacen.respuestas = c.respuestas;
        almacen.fallos = c.fallos;
        clsgestorObjetos g;
        rt::ScopedRecordingBoxes boxes;
        EXPECT_EQ(g.booCargarGestorObjetos(almacen), c.resultado) << c.que;
        EXPECT_EQ(boxes->titles(), c.titulos) << c.que;
        EXPECT_EQ(boxes->texts(), c.textos) << c.que;
        // Read after success and failure alike. A kind without properties adds nothing here, so
        // kinds created before a failure do not show in the list.
        QStringList cargadas;
        for (const rt::Variant& v : g.Objetos()) {
            const auto d = v.as<clsDefinicionObjeto>();
            for (int i = 1; i <= d->Propiedades().count(); ++i)
                cargadas.append(d->strNombre() + "." + d->strPropiedad(std::int16_t(i)));
        }
        EXPECT_EQ(cargadas, c.cargadas) << c.que;
    }
}

// The manager is not emptied before a load. Each of the three kinds is refused as a duplicate,
// which alone does not stop the load; the first property then clashes with the one already there,
// and that ends it with false. Hence three boxes of one title and a single one of the other.
TEST(CargaDefiniciones, SecondLoadOnTheSameManagerFails)
{
    clsgestorObjetos g;
    cargarFixture(g);
    rt::ScopedRecordingBoxes boxes;
    auto almacen = almacenFixture();
    EXPECT_FALSE(g.booCargarGestorObjetos(almacen));
    EXPECT_EQ(boxes->titles(), (QStringList{"Crear Definicion Objeto", "Crear Definicion Objeto",
                                            "Crear Definicion Objeto", "Cargar Propiedad"}));
}
