// Business objects: creation at the defaults, typed writes and reads, emptiness, lists,
// the dump file and copies.
#include "Fixture.h"

#include "runtime/Error.h"
#include "testing/TestFolders.h"

#include <QFile>

namespace {

// Gives each test a manager of its own. If the load fails its assertion in SetUp, GoogleTest does
// not run the test body.
struct Gestor : ::testing::Test {
    void SetUp() override { cargarFixture(g); }
    clsgestorObjetos g;
};

QStringList claves(const rt::Collection& c)
{
    QStringList r;
    for (int i = 1; i <= c.count(); ++i)
        r.append(c.keyAt(i) ? *c.keyAt(i) : QString("<none>"));
    return r;
}

// A small kind with an unknown memory type, a lower-case name and a padded default.
AlmacenPrueba almacenVarios()
{
    // The default of N, 99999999999, is above 2147483647, the largest 32-bit value, so turning it
    // into an LNG overflows. ALTA stands between the two usable properties, so the tests can see
    // that the work goes on after it.
    return AlmacenPrueba::desdeValores({
        Fila{{"OBJETO", "VARIOS"}, {"ORDEN", "1"}, {"CAMPO", "nota"}, {"TIPO", "STR"}, {"VAL_DEF", "  con blancos  "},
             {"DES_CAS", "Nota"}, {"DES_EUS", "Oharra"}},
        Fila{{"OBJETO", "VARIOS"}, {"ORDEN", "2"}, {"CAMPO", "ALTA"}, {"TIPO", "DAT"}, {"DES_CAS", "Alta"}},
        Fila{{"OBJETO", "VARIOS"}, {"ORDEN", "3"}, {"CAMPO", "N"}, {"TIPO", "LNG"}, {"VAL_DEF", "99999999999"}},
    });
}

} // namespace

TEST_F(Gestor, NewObjectsHoldTheTypedDefaultsInDefinitionOrder)
{
    rt::ScopedRecordingBoxes boxes;
    struct Caso {
        const char* objeto;
        const char* propiedad;
        rt::Variant valor;
    };
    // Each default is checked twice, in the created object and through varValorDefecto, so the two
    // ways to it cannot drift apart. Flags are true only for the exact letter the definition
    // expects; numbers are read up to the first character that does not fit.
    const std::vector<Caso> casos = {
        {"DECLARANTE", "NIF", QString()},
        {"DECLARANTE", "EJERCICIO", std::int32_t(2003)},
        {"DECLARANTE", "IMPORTE", *rt::Amount::parse("0.5")},
        {"DECLARANTE", "COMPLEMENTARIA", true},
        {"DECLARANTE", "NUM_PERCEPTORES", std::int32_t(2)},  // 2.5: halves to even
        {"DECLARANTE", "CODIGO", std::int32_t(4)},           // 3.5
        {"DECLARANTE", "PORCENTAJE", rt::Amount::fromInt(1)},  // "1,5": reading stops at ","
        {"DECLARANTE", "BASE", rt::Amount()},
        {"DECLARANTE", "VARIOS", std::int32_t(12)},          // "12abc"
        {"DECLARANTE", "NOMBRE", QString("Sin nombre")},
        {"PERCEPTOR", "RESIDENTE", false},                   // lower-case s
        {"PERCEPTOR", "MENOR", false},
        {"PERCEPTOR", "FALLECIDO", false},
        {"PERCEPTOR", "RETENCION", rt::Amount()},
        {"PERCEPTOR", "PROVINCIA", std::int32_t(0)},
    };
    rt::Collection declarante, perceptor;
    ASSERT_TRUE(g.booCrearObjeto("DECLARANTE", declarante));
    // The kind is given in lower case here: kinds are found whatever the letter case.
    ASSERT_TRUE(g.booCrearObjeto("perceptor", perceptor));
    for (const Caso& c : casos) {
        const rt::Collection& o = QString(c.objeto) == "DECLARANTE" ? declarante : perceptor;
        EXPECT_EQ(o.item(c.propiedad), c.valor) << c.propiedad;
        EXPECT_EQ(g.varValorDefecto(c.objeto, c.propiedad), c.valor) << c.propiedad;
    }
    // The keys must come in the order of ORDEN, not in alphabetical order.
    EXPECT_EQ(claves(declarante), (QStringList{"NIF", "EJERCICIO", "IMPORTE", "COMPLEMENTARIA", "NUM_PERCEPTORES",
                                               "CODIGO", "PORCENTAJE", "BASE", "VARIOS", "NOMBRE"}));
    EXPECT_EQ(boxes->count(), 0u);

    // Creating again resets the object to the other kind's defaults.
    ASSERT_TRUE(g.booCrearObjeto("PERCEPTOR", declarante));
    // Equal key lists show that the ten properties of the former kind are gone, not just that six
    // were added.
    EXPECT_EQ(claves(declarante), claves(perceptor));
    // Later objects of a kind are new ones: a change to an earlier one does not reach them.
    ASSERT_TRUE(g.AsignarValor("PERCEPTOR", "MENOR", true, perceptor));
    ASSERT_TRUE(g.booCrearObjeto("PERCEPTOR", declarante));
    // MENOR was set to true in the earlier object. If creation handed out shared values instead of
    // a fresh set, that true would turn up here.
    EXPECT_EQ(declarante.item("MENOR"), rt::Variant(false));
}

TEST(ObjetosNegocio, UnknownMemoryTypesAndBadDefaults)
{
    auto almacen = almacenVarios();
    clsgestorObjetos g;
    rt::ScopedRecordingBoxes boxes;
    ASSERT_TRUE(g.booCargarGestorObjetos(almacen));
    rt::Collection o;
    // An item from before the creation. It must be missing from the keys below, as a successful
    // creation replaces the whole content.
    o.add(std::int32_t(1), "RESTO");
    EXPECT_TRUE(g.booCrearObjeto("VARIOS", o));
    // ALTA is left out because its memory type is unknown, yet the creation still answers true.
    // The key keeps the spelling of the row, "nota", while the lookup on the next line finds it as
    // "NOTA".
    EXPECT_EQ(claves(o), (QStringList{"nota", "N"}));
    // The blanks around the default are cut and the one between the words stays.
    EXPECT_EQ(o.item("NOTA"), rt::Variant(QString("con blancos")));
    EXPECT_EQ(o.item("N"), rt::Variant(std::int32_t(0)));  // beyond 32 bits: 0 after the box
    // The boxes follow the order of the properties: ALTA with ORDEN 2 first, then N with ORDEN 3.
    EXPECT_EQ(boxes->texts(), (QStringList{"Propiedad de tipo desconocido 'DAT'", rt::errorDescription(rt::errOverflow)}));
    EXPECT_EQ(boxes->titles(), (QStringList{"Crear Objeto", "Valor por defecto"}));
    // A kind whose creation showed boxes shows them every time.
    EXPECT_TRUE(g.booCrearObjeto("VARIOS", o));
    // The recorder was not cleared in between, so the list holds the two boxes of the first
    // creation and the same two again.
    EXPECT_EQ(boxes->titles(), (QStringList{"Crear Objeto", "Valor por defecto", "Crear Objeto", "Valor por defecto"}));

    boxes->clear();
    // The kind is looked up before the object is emptied, so a failure costs the caller nothing:
    // the two items of the last creation are still there.
    EXPECT_FALSE(g.booCrearObjeto("NADA", o));
    EXPECT_EQ(boxes->titles(), QStringList{"Crear Objeto"});
    EXPECT_EQ(o.count(), 2);  // left untouched
    boxes->clear();
    // Both failures give an empty text, whatever the type asked for; only the title of the box
    // tells a missing kind from a missing property.
    EXPECT_EQ(g.varValorDefecto("NADA", "N"), rt::Variant(QString()));
    EXPECT_EQ(g.varValorDefecto("VARIOS", "NADA"), rt::Variant(QString()));
    EXPECT_EQ(boxes->titles(), (QStringList{"Valor Por defecto de una Propiedad", "Valor por defecto"}));
}

// A write is a strict type check followed by a replacement. Refusals must leave the value and the
// number of items alone; successes must replace the item and move it to the end of the object.
TEST_F(Gestor, AsignarValorStoresOnlyValuesOfTheExactMemoryType)
{
    rt::Collection o;
    ASSERT_TRUE(g.booCrearObjeto("DECLARANTE", o));
    // The message names the type the definition asks for, not the type of the value that was
    // offered.
    const auto mensaje = [](const QString& propiedad, const QString& tipo) {
        return "Intenta asignar a la propiedad '" + propiedad + "' del objeto 'DECLARANTE' "
               "una variable que no es del tipo '" + tipo + "'";
    };
    struct Caso {
        const char* propiedad;
        rt::Variant valor;
        const char* tipo;
    };
    // Nothing is converted, even where no digit would be lost. An LNG takes a 32-bit integer only,
    // so a 16-bit 5, a 5.0, the text "5" and an amount of 5 are all refused, and so is an empty
    // variant. Nor does the number 0 pass for a false flag, or a flag for a text.
    const std::vector<Caso> rechazados = {
        {"EJERCICIO", std::int16_t(5), "LNG"},
        {"EJERCICIO", 5.0, "LNG"},
        {"EJERCICIO", QString("5"), "LNG"},
        {"EJERCICIO", rt::Amount::fromInt(5), "LNG"},
        {"EJERCICIO", rt::Variant(), "LNG"},
        {"IMPORTE", std::int32_t(5), "CUR"},
        {"COMPLEMENTARIA", std::int32_t(0), "BOO"},
        {"NOMBRE", true, "STR"},
    };
    for (const Caso& c : rechazados) {
        rt::ScopedRecordingBoxes boxes;
        // Read before the call, to show that the old value survives. A successful write moves its
        // item, so a refusal that came only after the old item was taken out would show in this
        // value or in the count of ten.
        const rt::Variant antes = o.item(c.propiedad);
        EXPECT_FALSE(g.AsignarValor("DECLARANTE", c.propiedad, c.valor, o)) << c.propiedad;
        EXPECT_EQ(boxes->texts(), QStringList{mensaje(c.propiedad, c.tipo)});
        EXPECT_EQ(boxes->titles(), QStringList{"Asignar Valor"});
        EXPECT_EQ(o.item(c.propiedad), antes);
        EXPECT_EQ(o.count(), 10);
    }

    rt::ScopedRecordingBoxes boxes;
    // The property is given in lower case; the write finds it all the same and stores it under
    // this spelling.
    EXPECT_TRUE(g.AsignarValor("DECLARANTE", "ejercicio", std::int32_t(2004), o));
    EXPECT_TRUE(g.AsignarValor("DECLARANTE", "IMPORTE", *rt::Amount::parse("12.34"), o));
    // Skipping eight of the ten keys leaves the last two. They stand in the order of the writes,
    // so code that reads an object by position must not count on the definition's order once
    // something was assigned.
    EXPECT_EQ(claves(o).mid(8), (QStringList{"ejercicio", "IMPORTE"}));  // moved to the end, caller's spelling
    EXPECT_EQ(o.item("EJERCICIO"), rt::Variant(std::int32_t(2004)));
    EXPECT_EQ(boxes->count(), 0u);

    // A property the object does not hold, and a kind that is not loaded.
    rt::Collection perceptor;
    ASSERT_TRUE(g.booCrearObjeto("PERCEPTOR", perceptor));
    // NIF exists in the kind DECLARANTE, but the object given is a PERCEPTOR. The write replaces
    // an item and does not create one, so the object keeps its six items and gains no NIF.
    EXPECT_FALSE(g.AsignarValor("DECLARANTE", "NIF", QString("X"), perceptor));
    EXPECT_FALSE(g.AsignarValor("NADA", "NIF", QString("X"), o));
    EXPECT_EQ(boxes->titles(), (QStringList{"Asignar Valor", "Asignar Valor"}));
    EXPECT_EQ(perceptor.count(), 6);
    EXPECT_FALSE(perceptor.contains("NIF"));
}

// The type the variable already has decides whether the read is allowed, so a caller has to put a
// value of the right type into it first.
TEST_F(Gestor, RecuperarValorReadsIntoAVariableOfTheMemoryType)
{
    rt::Collection o;
    ASSERT_TRUE(g.booCrearObjeto("DECLARANTE", o));
    rt::ScopedRecordingBoxes boxes;
    // A text variable cannot receive a CUR value. It must come out with its old content, not
    // emptied or converted.
    rt::Variant texto = QString("antes");
    EXPECT_FALSE(g.RecuperarValor("DECLARANTE", "IMPORTE", texto, o));
    EXPECT_EQ(boxes->texts(), QStringList{"Intenta recuperar la propiedad 'IMPORTE' del objeto 'DECLARANTE' "
                                          "una variable que no es del tipo 'CUR'"});
    EXPECT_EQ(boxes->titles(), QStringList{"Recuperar Valor"});
    EXPECT_EQ(texto, rt::Variant(QString("antes")));

    boxes->clear();
    // A zero amount serves only to give the variable the type CUR; the read replaces it with the
    // default 0.5.
    rt::Variant importe = rt::Amount();
    EXPECT_TRUE(g.RecuperarValor("DECLARANTE", "importe", importe, o));
    EXPECT_EQ(importe, rt::Variant(*rt::Amount::parse("0.5")));
    EXPECT_EQ(boxes->count(), 0u);

    // The definition still knows IMPORTE but the object no longer holds it. This failure and the
    // unknown kind below share one title, and both leave the 0.5 of the earlier read in the
    // variable.
    o.remove("IMPORTE");
    EXPECT_FALSE(g.RecuperarValor("DECLARANTE", "IMPORTE", importe, o));
    EXPECT_FALSE(g.RecuperarValor("NADA", "IMPORTE", importe, o));
    EXPECT_EQ(boxes->titles(), (QStringList{"Recuperar Valor", "Recuperar Valor"}));
    EXPECT_EQ(importe, rt::Variant(*rt::Amount::parse("0.5")));
}

TEST_F(Gestor, EmptyAndMissingRequiredValues)
{
    rt::Collection d, p;
    ASSERT_TRUE(g.booCrearObjeto("DECLARANTE", d));
    ASSERT_TRUE(g.booCrearObjeto("PERCEPTOR", p));
    // Three blanks are stored as they are, since a write does not trim; it is the test for
    // emptiness that looks past them.
    ASSERT_TRUE(g.AsignarValor("DECLARANTE", "NOMBRE", QString("   "), d));
    struct Caso {
        const char* objeto;
        const char* propiedad;
        bool vacio, errorObligatorio;
    };
    // Zero counts as empty for LNG and CUR, so a required number cannot be satisfied by 0. The
    // error needs both conditions: BASE is empty but not required and gives none, PROVINCIA is
    // empty and required and gives one. A flag has no empty state, so false is a full answer.
    const std::vector<Caso> casos = {
        {"DECLARANTE", "NOMBRE", true, false},            // blanks only, not required
        {"DECLARANTE", "NIF", true, true},                // "" and OBLIGATORIO S
        {"DECLARANTE", "EJERCICIO", false, false},        // 2003
        {"DECLARANTE", "BASE", true, false},              // CUR 0
        {"DECLARANTE", "IMPORTE", false, false},          // CUR 0.5
        {"DECLARANTE", "COMPLEMENTARIA", false, false},   // BOO: never empty
        {"PERCEPTOR", "PROVINCIA", true, true},           // LNG 0, OBLIGATORIO "s"
        {"PERCEPTOR", "RESIDENTE", false, false},
        {"PERCEPTOR", "RETENCION", true, true},
    };
    rt::ScopedRecordingBoxes boxes;
    for (const Caso& c : casos) {
        const rt::Collection& o = QString(c.objeto) == "DECLARANTE" ? d : p;
        EXPECT_EQ(g.booVacio(c.objeto, c.propiedad, o), c.vacio) << c.propiedad;
        EXPECT_EQ(g.booErrorDatoObligatorio(c.objeto, c.propiedad, o), c.errorObligatorio) << c.propiedad;
    }
    EXPECT_EQ(boxes->count(), 0u);

    // A property the object lacks counts as empty, after the read's box.
    d.remove("EJERCICIO");
    // The answer is true although the kind defines the property with a default: emptiness looks at
    // the object and does not fall back on the definition.
    EXPECT_TRUE(g.booVacio("DECLARANTE", "EJERCICIO", d));
    EXPECT_EQ(boxes->titles(), QStringList{"Recuperar Valor"});
    boxes->clear();
    // This object was not created and holds nothing, yet the box speaks of the type and not of a
    // missing value: the type is judged before the value is read. An unknown type counts as not
    // empty, the opposite of a missing property.
    rt::Collection otros;
    EXPECT_FALSE(g.booVacio("OTROS", "FECHA_ALTA", otros));
    EXPECT_EQ(boxes->texts(), QStringList{"La propiedad 'FECHA_ALTA' del objeto 'OTROS' tiene un tipo desconocido 'DAT'"});
    EXPECT_EQ(boxes->titles(), QStringList{"Gestor de Objetos"});
    boxes->clear();
    // For an unknown kind the answer is false, the same as for a value in order. Only the box
    // tells the two apart.
    EXPECT_FALSE(g.booErrorDatoObligatorio("NADA", "NIF", d));
    EXPECT_EQ(boxes->titles(), QStringList{"Comprobar campo vacío"});
}

TEST(ObjetosNegocio, ListaValoresGivesNamesDescriptionsAndValueTexts)
{
    auto almacen = almacenVarios();
    clsgestorObjetos g;
    rt::ScopedRecordingBoxes boxes;
    ASSERT_TRUE(g.booCargarGestorObjetos(almacen));
    rt::Collection o;
    // The creation shows its own boxes for ALTA and N; they are cleared next, so that the later
    // checks see only those of ListaValores.
    g.booCrearObjeto("VARIOS", o);
    boxes->clear();
    rt::Collection lista;
    // An entry left from earlier use; the count of three below shows that the list is emptied
    // before it is filled.
    lista.add(QString("vieja"));
    // Language E takes the descriptions from DES_EUS. ALTA has a description only in DES_CAS and
    // must come out with an empty one, not with the other language in its place. Names are given
    // in upper case, so "nota" is listed as NOTA.
    g.ListaValores("VARIOS", o, lista, "E");
    ASSERT_EQ(lista.count(), 3);
    QStringList filas;
    for (const rt::Variant& v : lista) {
        // Each entry is itself a collection with three keyed items, and the keys are what callers
        // rely on.
        const auto e = v.as<rt::Collection>();
        filas.append(e->item("PROPIEDAD").toText() + "|" + e->item("DESCRIPCION").toText() + "|"
                     + e->item("VALOR").toText());
    }
    // The object lacks ALTA (unknown memory type): its entry comes after the read's box.
    EXPECT_EQ(filas, (QStringList{"NOTA|Oharra|con blancos", "ALTA||", "N||0"}));
    EXPECT_EQ(boxes->titles(), QStringList{"Lista Valores"});

    boxes->clear();
    // The list still holds three entries here. With an unknown kind it must end empty, so that old
    // entries are not taken for an answer.
    g.ListaValores("NADA", o, lista, "C");
    EXPECT_EQ(lista.count(), 0);
    EXPECT_EQ(boxes->titles(), QStringList{"Lista Valores"});
}

// The file is compared byte by byte, as the encoding, the line ends and the words for flags are
// all part of its format.
TEST_F(Gestor, MostrarValoresObjetoWritesOneLinePerPropertyInWindows1252)
{
    rt::testing::ScratchFolders carpetas;
    rt::Collection o;
    ASSERT_TRUE(g.booCrearObjeto("PERCEPTOR", o));
    // The letter ñ is one byte, F1, in Windows-1252 and two bytes in UTF-8, so this value shows
    // which encoding was written.
    ASSERT_TRUE(g.AsignarValor("PERCEPTOR", "NIF_PERCEPTOR", QString("Muñoz"), o));
    ASSERT_TRUE(g.AsignarValor("PERCEPTOR", "RETENCION", *rt::Amount::parse("-12.5"), o));
    rt::ScopedRecordingBoxes boxes;
    g.MostrarValoresObjeto(carpetas.path(), o, "PERCEPTOR");
    // The file is named after the kind: KDV_, the name as given, and .TXT.
    QFile f(carpetas.file("KDV_PERCEPTOR.TXT"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // NIF_PERCEPTOR and RETENCION were assigned and so moved to the end of the object, yet they
    // appear in their defined places: the lines follow the definition, not the object. In the
    // literal, \xF1 ends at the "o" because that is no hexadecimal digit; a letter from a to f
    // there would be read as part of the escape.
    EXPECT_EQ(f.readAll(), QByteArray("NIF_PERCEPTOR=Mu\xF1oz\r\nRESIDENTE=Falso\r\nMENOR=Falso\r\nFALLECIDO=Falso\r\n"
                                      "RETENCION=-12.5\r\nPROVINCIA=0\r\n"));
    // The same QFile is opened again below, which fails on one that is still open.
    f.close();

    // Writing stops at the first value the object lacks; an unwritable folder writes nothing.
    o.remove("MENOR");
    g.MostrarValoresObjeto(carpetas.path(), o, "PERCEPTOR");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Just two lines remain, so the second call replaced the file and did not append to it.
    // FALLECIDO and the rest are missing although the object holds them, as they come after MENOR.
    EXPECT_EQ(f.readAll(), QByteArray("NIF_PERCEPTOR=Mu\xF1oz\r\nRESIDENTE=Falso\r\n"));
    g.MostrarValoresObjeto(carpetas.file("no/existe"), o, "PERCEPTOR");
    // Neither the missing value nor the unwritable folder shows a box, so a caller gets no sign of
    // an incomplete file.
    EXPECT_EQ(boxes->count(), 0u);
}

// A copy is built from the definition of the kind: the destination starts from the defaults, and
// the source's values are then read and written one property at a time. Items outside the kind are
// lost on both sides.
TEST_F(Gestor, CopiesTakeTheKindsPropertiesOnly)
{
    rt::Collection origen, destino;
    ASSERT_TRUE(g.booCrearObjeto("DECLARANTE", origen));
    ASSERT_TRUE(g.AsignarValor("DECLARANTE", "NIF", QString("12345678Z"), origen));
    ASSERT_TRUE(g.AsignarValor("DECLARANTE", "COMPLEMENTARIA", false, origen));
    ASSERT_TRUE(g.AsignarValor("DECLARANTE", "IMPORTE", *rt::Amount::parse("99.99"), origen));
    // EXTRA must not be carried over, and PREVIO must not survive in the destination. The count of
    // ten below would show either of them.
    origen.add(QString("ajeno"), "EXTRA");
    destino.add(QString("previo"), "PREVIO");
    rt::ScopedRecordingBoxes boxes;
    EXPECT_TRUE(g.booCopiarObjeto("DECLARANTE", origen, destino));
    EXPECT_EQ(destino.count(), 10);
    EXPECT_FALSE(destino.contains("EXTRA"));
    EXPECT_FALSE(destino.contains("PREVIO"));
    // Three of these were changed in the source and two still hold their defaults, so both sorts
    // of value are compared.
    for (const char* n : {"NIF", "COMPLEMENTARIA", "IMPORTE", "EJERCICIO", "NOMBRE"})
        EXPECT_EQ(destino.item(n), origen.item(n)) << n;
    EXPECT_EQ(boxes->count(), 0u);

    // A source without a property: the copy keeps the default after the read's box.
    origen.remove("EJERCICIO");
    // NOMBRE comes after EJERCICIO in the definition. Its new value arriving in the copy proves
    // that the missing property did not end the loop.
    ASSERT_TRUE(g.AsignarValor("DECLARANTE", "NOMBRE", QString("Otro"), origen));
    // The answer is still true, so a caller that looks only at the result does not learn that a
    // default stands in for a value.
    EXPECT_TRUE(g.booCopiarObjeto("DECLARANTE", origen, destino));
    EXPECT_EQ(destino.item("EJERCICIO"), rt::Variant(std::int32_t(2003)));
    EXPECT_EQ(destino.item("NOMBRE"), rt::Variant(QString("Otro")));
    EXPECT_EQ(boxes->titles(), QStringList{"Recuperar Valor"});

    // A kind that is not loaded empties the destination and shows two boxes.
    boxes->clear();
    // Differs from booCrearObjeto, which leaves its object alone when the kind is unknown: here
    // the ten copied items are gone.
    EXPECT_FALSE(g.booCopiarObjeto("NADA", origen, destino));
    EXPECT_EQ(destino.count(), 0);
    ASSERT_EQ(boxes->count(), 2u);
    EXPECT_EQ(boxes->shown()[0].title, "Copiar Objeto");
    EXPECT_EQ(boxes->shown()[1].text, "No se encuentra el objeto 'NADA' en la lista de objetos.");
    // The second box has neither title nor icon and only the OK button, so its parts are checked
    // one by one.
    EXPECT_EQ(boxes->shown()[1].title, "");
    EXPECT_EQ(boxes->shown()[1].kind, rt::BoxKind::None);
    EXPECT_EQ(boxes->shown()[1].buttons, rt::BoxButtons::Ok);

    // A property of an unknown memory type is named and passed over.
    boxes->clear();
    rt::Collection otros, copia;
    // This creation already shows a box for FECHA_ALTA, which is why the checks below look at the
    // last box and not at the whole list.
    g.booCrearObjeto("OTROS", otros);
    EXPECT_TRUE(g.booCopiarObjeto("OTROS", otros, copia));
    // FECHA_ALTA is passed over and the copy still succeeds with the one property it can treat.
    EXPECT_EQ(claves(copia), QStringList{"OBSERVACIONES"});
    EXPECT_EQ(boxes->texts().last(),
              "La propiedad 'FECHA_ALTA' del objeto 'OTROS' tiene un tipo no tratable 'DAT'.");
    EXPECT_EQ(boxes->titles().last(), "Copiar Objeto");
}

// The copy has to be independent of its source, and a second one under the same name must be
// refused without touching the first.
TEST_F(Gestor, AgregarObjetoColAddsAnIndependentCopyOnce)
{
    auto declarante = rt::newCollection();
    ASSERT_TRUE(g.booCrearObjeto("DECLARANTE", *declarante));
    ASSERT_TRUE(g.AsignarValor("DECLARANTE", "NIF", QString("12345678Z"), *declarante));
    rt::Collection origen, destino;
    origen.add(declarante, "DECLARANTE");
    rt::ScopedRecordingBoxes boxes;
    // The name is given in lower case while the source holds it in upper case; the copy is then
    // found under "DECLARANTE".
    EXPECT_TRUE(g.booAgregarObjeto_Col("declarante", origen, destino));
    ASSERT_EQ(destino.count(), 1);
    const auto copia = destino.object<rt::Collection>("DECLARANTE");
    // Different pointers show that a new object was made. The write below changes the source, and
    // the copy has to keep the old NIF.
    EXPECT_NE(copia, declarante);
    ASSERT_TRUE(g.AsignarValor("DECLARANTE", "NIF", QString("cambiado"), *declarante));
    EXPECT_EQ(copia->item("NIF"), rt::Variant(QString("12345678Z")));
    EXPECT_EQ(boxes->count(), 0u);

    // A refusal shows two boxes: first the runtime's text for the duplicate key, then the
    // manager's explanation with the name of the object.
    EXPECT_FALSE(g.booAgregarObjeto_Col("DECLARANTE", origen, destino));
    EXPECT_EQ(boxes->texts(), (QStringList{rt::errorDescription(rt::errDuplicateKey),
                                           "No se puedo agregar el objeto 'DECLARANTE' a la colección destino de "
                                           "objetos.\r\nCompruebe que no le ha agregado antes."}));
    EXPECT_EQ(boxes->titles(), (QStringList{"Agregar Objeto", "Agregar Objeto"}));
    // Still the very same object, so the refused call did not replace the first copy with a newer
    // one.
    EXPECT_EQ(destino.object<rt::Collection>("DECLARANTE"), copia);

    boxes->clear();
    // PERCEPTOR is a loaded kind but has no entry in the source collection, so it is the lookup
    // there that fails. Of the two boxes only the second text is compared.
    EXPECT_FALSE(g.booAgregarObjeto_Col("PERCEPTOR", origen, destino));
    ASSERT_EQ(boxes->count(), 2u);
    EXPECT_EQ(boxes->texts()[1], "No se encuentra el objeto 'PERCEPTOR' en la colección origen de objetos.\r\n"
                                 "Compruebe que lo ha insertado con la clave correspondiente: 'PERCEPTOR'");
    EXPECT_EQ(boxes->titles(), (QStringList{"Agregar Objeto", "Agregar Objeto"}));
    EXPECT_EQ(destino.count(), 1);
}

// Values given in one block end as the same values given one by one: the same order, key texts,
// answers and boxes, whatever the mix of places, repeats, spellings and refusals.
TEST_F(Gestor, AssignmentInOneBlockLeavesWhatOneByOneLeaves)
{
    using Paso = std::pair<const char*, rt::Variant>;  // property (kind DECLARANTE unless "NADA:")
    const rt::Variant nif = QString("12345678Z"), cien = *rt::Amount::parse("100");
    // A write moves its item to the end under the caller's spelling, so repeats decide the final
    // order. In the second case NIF is written first and last, and must end behind IMPORTE with
    // the value "X". In the third the last three keys must be "ejercicio", "NIF" and "Importe".
    // The fourth mixes in a value of the wrong type and an unknown property, and the fifth puts an
    // unknown kind between two writes of one property; neither may disturb the writes around them.
    const std::vector<std::vector<Paso>> casos = {
        {{"NIF", nif}, {"EJERCICIO", std::int32_t(2004)}, {"IMPORTE", cien}},
        {{"VARIOS", std::int32_t(1)}, {"NIF", nif}, {"IMPORTE", cien}, {"NIF", QString("X")}},
        {{"IMPORTE", cien}, {"ejercicio", std::int32_t(1)}, {"NIF", nif}, {"Importe", cien}},
        {{"NIF", nif}, {"EJERCICIO", QString("5")}, {"NADA", nif}, {"IMPORTE", cien}},
        {{"EJERCICIO", std::int32_t(1)}, {"NADA:NIF", nif}, {"EJERCICIO", std::int32_t(2)}},
    };
    for (std::size_t n = 0; n < casos.size(); ++n) {
        // Adds the number of the case to each failure message, as the cases have no names.
        SCOPED_TRACE(n);
        rt::Collection uno, bloque;
        ASSERT_TRUE(g.booCrearObjeto("DECLARANTE", uno));
        ASSERT_TRUE(g.booCrearObjeto("DECLARANTE", bloque));
        rt::ScopedRecordingBoxes cajasUno;
        std::vector<bool> respuestasUno, respuestasBloque;
        // Splits off the marked kind: "NADA:NIF" gives NADA and NIF, the five characters of the
        // mark being dropped. Other texts belong to DECLARANTE.
        auto partes = [](const char* p) {
            const QString t = QString::fromLatin1(p);
            return t.startsWith("NADA:") ? std::pair{QString("NADA"), t.mid(5)} : std::pair{QString("DECLARANTE"), t};
        };
        for (const auto& [p, v] : casos[n]) {
            const auto [objeto, propiedad] = partes(p);
            respuestasUno.push_back(g.AsignarValor(objeto, propiedad, v, uno));
        }
        // One recorder serves both runs, so the boxes of the first are copied out before it is
        // cleared for the second.
        const QStringList textosUno = cajasUno->texts(), titulosUno = cajasUno->titles();
        cajasUno->clear();
        {
            // Lives in a scope of its own, so the block has ended and its object is destroyed
            // before `bloque` is compared.
            clsgestorObjetos::AsignacionEnBloque b(g, bloque);
            for (const auto& [p, v] : casos[n]) {
                const auto [objeto, propiedad] = partes(p);
                respuestasBloque.push_back(b.asignar(objeto, propiedad, v));
            }
        }
        // The answers are compared step by step, so a refusal must be reported at the very write
        // that caused it, not at the end of the block.
        EXPECT_EQ(respuestasBloque, respuestasUno);
        EXPECT_EQ(cajasUno->texts(), textosUno);
        EXPECT_EQ(cajasUno->titles(), titulosUno);
        // Compares order and spelling in one go; the values follow by position.
        EXPECT_EQ(claves(bloque), claves(uno));
        // Stops the test when the sizes differ, as the loop below reads both collections up to the
        // same position.
        ASSERT_EQ(bloque.count(), uno.count());
        for (int i = 1; i <= uno.count(); ++i)
            EXPECT_EQ(bloque.item(i), uno.item(i)) << i;
    }
}
