// Presenter and declarant rules with the identity, contact and address checks they share.
#include "Fixture.h"
#include "clsGesVal188.h"
#include "clsValNIF.h"
#include "clsgestorObjetos.h"
#include "runtime/MessageBox.h"

#include <gtest/gtest.h>

using fixture::Entorno;

namespace {

// Feeds presenter and declarant objects that are valid except for a few changed properties to
// their rules, and compares the resulting records, in order, with an expected list. A table row
// passes through comprobar, which has construir build the object, runs the rule for its kind on a
// new collection and requires a true answer exactly when no record is expected. The later tests
// cover the record layout, a set-up that is replaced while in use and a missing code list. Whole
// tables rest on the class of these four numbers, so the first test checks them with clsValNIF.
const QString kPF = "12345678Z";        // national natural person
const QString kPFX = "X1234567L";       // foreign natural person
const QString kPJ = "A12345674";        // company
const QString kPJG = "G12345674";       // association

// One table row. The name appears in the trace of a failure, and an empty esperado means the
// object must be accepted.
struct Caso {
    const char* nombre;
    Entorno::Valores cambios;
    QStringList esperado;  // "COD OBJ CMP1", in order
};

class Identidad : public ::testing::Test {
protected:
    rt::CollectionRef construir(const QString& tipo, const Entorno::Valores& cambios)
    {
        // A natural person with three name words and a contact of two, which passes both rules as
        // it stands. An address is left out because neither rule demands one.
        Entorno::Valores v = {{"NIF", kPF}, {"NOMBRE", QString("PEREZ LOPEZ JUAN")},
                              {"NOM_CONTACTO", QString("ANA RUIZ")}};
        // Changes go behind the base values, so a property given twice, such as NIF, ends with the
        // changed value. This relies on objeto assigning in the given order.
        for (const auto& c : cambios)
            v.push_back(c);
        return e.objeto(tipo, v);
    }

    void comprobar(const QString& tipo, const Caso& caso)
    {
        SCOPED_TRACE(caso.nombre);
        auto o = construir(tipo, caso.cambios);
        rt::Collection errores;
        // A kind other than "PRESENTADOR" goes to the declarant rule, so a misspelt name would run
        // the wrong rule without notice.
        const bool ok = tipo == "PRESENTADOR" ? e.val->booValidarPresentador(*o, "C", errores)
                                              : e.val->booValidarRetenedor(*o, "C", errores);
        EXPECT_EQ(fixture::resumenes(errores), caso.esperado);
        EXPECT_EQ(ok, caso.esperado.isEmpty());
        // A box means that a rule broke off on a fault instead of judging the value. Its texts are
        // printed to show which one.
        EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join(" / ").toStdString();
    }

    // Declared before e, so boxes shown while the managers are being set up are recorded too.
    rt::ScopedRecordingBoxes cajas;
    Entorno e;
};

} // namespace

TEST_F(Identidad, TheFixtureNumbersAreWhatTheRulesAssume)
{
    clsValNIF n;
    n.strValor(kPF);
    EXPECT_TRUE(n.booVal_Correcto() && n.booPF());
    n.strValor(kPFX);
    // A foreigner also counts as a natural person, so booPF alone cannot choose between the
    // two-word and the three-word name rule.
    EXPECT_TRUE(n.booVal_Correcto() && n.booPF() && n.booPFExtranjeroConNie());
    n.strValor(kPJ);
    EXPECT_TRUE(n.booVal_Correcto() && !n.booPF());
    n.strValor(kPJG);
    EXPECT_TRUE(n.booVal_Correcto() && n.booPJAsociacion());
}

TEST_F(Identidad, PresenterRules)
{
    // Several rows pin how checks combine. A street without type but with a number gives 86 SIGLAS
    // twice, once for the street and once for the number, while a number alone asks only for VIA.
    // A postal code needs five digits after trimming, else 88; then its first two must be a listed
    // province, so 99001 and 00100 give 87. It is not compared with PROVINCIA. A company with
    // contact type P gets 7 and not 6, even when the contact is empty. A blank name gives 1 as a
    // missing required value and 5 from the name rule.
    const Caso casos[] = {
        {"valid", {}, {}},
        {"empty NIF", {{"NIF", QString()}}, {"1 PRESENTADOR NIF", "2 PRESENTADOR NIF"}},
        {"bad NIF", {{"NIF", QString("12345678A")}}, {"2 PRESENTADOR NIF"}},
        {"street without type, with number", {{"VIA", QString("MAYOR")}, {"NUMERO", 12}},
         {"86 PRESENTADOR SIGLAS", "86 PRESENTADOR SIGLAS"}},
        {"type without street, with number", {{"SIGLAS", QString("CL")}, {"NUMERO", 12}},
         {"86 PRESENTADOR VIA", "86 PRESENTADOR VIA"}},
        {"number alone", {{"NUMERO", 3}}, {"86 PRESENTADOR VIA"}},
        {"unknown street type", {{"SIGLAS", QString("XX")}, {"VIA", QString("MAYOR")}}, {"65 PRESENTADOR SIGLAS"}},
        {"street type in lower case", {{"SIGLAS", QString(" cl")}, {"VIA", QString("MAYOR")}}, {}},
        {"province in the other language", {{"PROVINCIA", QString("BIZKAIA")}}, {"63 PRESENTADOR PROVINCIA"}},
        {"province typed in lower case", {{"PROVINCIA", QString("vizcaya")}}, {}},
        {"postal code with blanks around", {{"CP", QString(" 48001 ")}}, {}},
        {"postal code of another province than PROVINCIA",
         {{"CP", QString("20001")}, {"PROVINCIA", QString("VIZCAYA")}}, {}},
        {"four digits", {{"CP", QString("4800")}}, {"88 PRESENTADOR CP"}},
        {"a letter", {{"CP", QString("4800A")}}, {"88 PRESENTADOR CP"}},
        {"a sign", {{"CP", QString("+4801")}}, {"88 PRESENTADOR CP"}},
        {"a decimal point", {{"CP", QString("48.01")}}, {"88 PRESENTADOR CP"}},
        {"a blank inside", {{"CP", QString("48 01")}}, {"88 PRESENTADOR CP"}},
        {"no such province", {{"CP", QString("99001")}}, {"87 PRESENTADOR CP"}},
        {"province 00", {{"CP", QString("00100")}}, {"87 PRESENTADOR CP"}},
        {"telephone with blanks around", {{"TEL_CONTACTO", QString(" 944123456 ")}}, {}},
        {"ten digits", {{"TEL_CONTACTO", QString("9441234567")}}, {"9 PRESENTADOR TEL_CONTACTO"}},
        {"a letter in the telephone", {{"TEL_CONTACTO", QString("94412345A")}}, {"9 PRESENTADOR TEL_CONTACTO"}},
        {"a blank in the telephone", {{"TEL_CONTACTO", QString("9441 3456")}}, {"9 PRESENTADOR TEL_CONTACTO"}},
        {"nine zeros", {{"TEL_CONTACTO", QString("000000000")}}, {"62 PRESENTADOR TEL_CONTACTO"}},
        {"contact of one word", {{"NOM_CONTACTO", QString("ANA")}}, {"6 PRESENTADOR NOM_CONTACTO"}},
        {"contact type P with a company", {{"NIF", kPJ}, {"TIPO_CONTACTO", QString("P")}, {"NOM_CONTACTO", QString()}},
         {"7 PRESENTADOR NOM_CONTACTO"}},
        {"contact type p with a company", {{"NIF", kPJ}, {"TIPO_CONTACTO", QString(" p")}},
         {"7 PRESENTADOR NOM_CONTACTO"}},
        {"contact type P with a natural person", {{"TIPO_CONTACTO", QString("P")}}, {}},
        {"other contact type with a company", {{"NIF", kPJ}, {"TIPO_CONTACTO", QString("R")}}, {}},
        {"two words for a national", {{"NOMBRE", QString("PEREZ JUAN")}}, {"4 PRESENTADOR NOMBRE"}},
        {"three words among runs of blanks", {{"NOMBRE", QString("  PEREZ   LOPEZ  JUAN ")}}, {}},
        {"a tab is no blank between words", {{"NOMBRE", QString("PEREZ\tLOPEZ JUAN")}}, {"4 PRESENTADOR NOMBRE"}},
        {"two words for a foreigner", {{"NIF", kPFX}, {"NOMBRE", QString("SMITH JOHN")}}, {}},
        {"one word for a foreigner", {{"NIF", kPFX}, {"NOMBRE", QString("SMITH")}}, {"3 PRESENTADOR NOMBRE"}},
        {"one word for a company", {{"NIF", kPJ}, {"NOMBRE", QString("EMPRESA")}}, {}},
        {"blank name for a company", {{"NIF", kPJ}, {"NOMBRE", QString("   ")}},
         {"1 PRESENTADOR NOMBRE", "5 PRESENTADOR NOMBRE"}},
    };
    for (const Caso& c : casos)
        comprobar("PRESENTADOR", c);
}

TEST_F(Identidad, DeclarantRules)
{
    const Entorno::Valores direccion = {{"SIGLAS", QString("CL")},        {"VIA", QString("MAYOR")},
                                        {"PROVINCIA", QString("VIZCAYA")}, {"MUNICIPIO", QString("BILBAO")},
                                        {"CP", QString("48001")}};
    // The extra values follow the full address, so a row can blank or spoil one part, such as CP,
    // and leave the other four intact.
    auto con = [&](Entorno::Valores extra) {
        Entorno::Valores v = direccion;
        v.insert(v.end(), extra.begin(), extra.end());
        return v;
    };
    // One filled address part makes these five required, and they are reported in this order. A
    // staircase or a number is enough to trigger it.
    const QStringList todos86 = {"86 DECLARANTE SIGLAS", "86 DECLARANTE VIA", "86 DECLARANTE PROVINCIA",
                                 "86 DECLARANTE MUNICIPIO", "86 DECLARANTE CP"};
    // A number of 0 and a blank letter count as not filled, so the first row has no address at
    // all. The company contact letter is R here, with code 8, where the presenter has P with code
    // 7. In the last row the one-word name "X" brings no record, because with an empty NIF the
    // person is not recognised as a natural one and the two-word and three-word minimums do not
    // apply.
    const Caso casos[] = {
        {"no address", {{"NUMERO", 0}, {"LETRA", QString("  ")}}, {}},
        {"full address", direccion, {}},
        {"only the staircase", {{"ESCALERA", QString("2")}}, todos86},
        {"only the number", {{"NUMERO", 5}}, todos86},
        {"address without postal code", con({{"CP", QString(" ")}}), {"86 DECLARANTE CP"}},
        {"unknown province", con({{"PROVINCIA", QString("ATLANTIS")}}), {"63 DECLARANTE PROVINCIA"}},
        {"postal code with a sign", con({{"CP", QString("+4801")}}), {"88 DECLARANTE CP"}},
        {"postal code of no province", con({{"CP", QString("53001")}}), {"87 DECLARANTE CP"}},
        {"unknown street type", con({{"SIGLAS", QString("ZZ")}}), {"65 DECLARANTE SIGLAS"}},
        {"contact type R with a company", {{"NIF", kPJ}, {"TIPO_CONTACTO", QString("R")}}, {"8 DECLARANTE NOM_CONTACTO"}},
        {"contact type P is the presenter's letter", {{"NIF", kPJ}, {"TIPO_CONTACTO", QString("P")}}, {}},
        {"nine zeros", {{"TEL_CONTACTO", QString("000000000")}}, {"62 DECLARANTE TEL_CONTACTO"}},
        {"everything at once", {{"NIF", QString()}, {"NOMBRE", QString("X")}, {"ESCALERA", QString("2")},
                                {"NOM_CONTACTO", QString()}, {"TEL_CONTACTO", QString("1")}},
         QStringList{"1 DECLARANTE NIF", "2 DECLARANTE NIF"} + todos86 +
             QStringList{"6 DECLARANTE NOM_CONTACTO", "9 DECLARANTE TEL_CONTACTO"}},
    };
    for (const Caso& c : casos)
        comprobar("DECLARANTE", c);
}

TEST_F(Identidad, RecordsCarryTheirFiveItemsInOrder)
{
    // A street and a number without a street type give two equal records, so one loop can check
    // both.
    auto o = construir("PRESENTADOR", {{"VIA", QString("MAYOR")}, {"NUMERO", 12}});
    rt::Collection errores;
    EXPECT_FALSE(e.val->booValidarPresentador(*o, "C", errores));
    ASSERT_EQ(errores.count(), 2);
    for (int i = 1; i <= 2; ++i) {
        auto r = errores.object<rt::Collection>(i);
        ASSERT_EQ(r->count(), 5);
        EXPECT_EQ(*r->keyAt(1), "COD");
        // The type is checked as well as the value: the code is stored as a 32-bit integer, not as
        // text.
        EXPECT_EQ(r->item(1).type(), rt::vbLong);
        EXPECT_EQ(r->item(1).asLong(), 86);
        EXPECT_EQ(*r->keyAt(2), "OBJ");
        EXPECT_EQ(*r->keyAt(3), "CMP1");
        EXPECT_EQ(r->item(3).asString(), "SIGLAS");
        EXPECT_EQ(*r->keyAt(4), "CMP2");
        // CMP2 is present even when the rule names no second field, so the items behind it keep
        // their positions.
        EXPECT_EQ(r->item(4).asString(), "");
        EXPECT_EQ(*r->keyAt(5), "TIP");
        EXPECT_EQ(r->item(5).asString(), "Grave");
    }
    // Records go behind what the collection already holds.
    EXPECT_FALSE(e.val->booValidarPresentador(*o, "C", errores));
    // Two old records and two new ones. A caller who wants the errors of a single call must pass
    // an empty collection.
    EXPECT_EQ(errores.count(), 4);
}

TEST_F(Identidad, ASecondSetUpReplacesManagerListsAndNames)
{
    auto o = construir("PRESENTADOR", {{"PROVINCIA", QString("VIZCAYA")}});
    rt::Collection errores;
    EXPECT_TRUE(e.val->booValidarPresentador(*o, "C", errores));

    // The lists are shared: a change the caller makes later is seen.
    e.val->colListas->object<rt::Collection>("PROVINCIAS")->remove("K_48");
    // The lookup no longer finds VIZCAYA without its row, and the rule turns that into code 63.
    // The first call added nothing, so this is the only record in errores.
    EXPECT_FALSE(e.val->booValidarPresentador(*o, "C", errores));
    EXPECT_EQ(fixture::resumenes(errores), QStringList{"63 PRESENTADOR PROVINCIA"});

    Entorno otro;
    auto listas = rt::newCollection();
    listas->add(fixture::provincias(), "PROVINCIAS");
    listas->add(fixture::siglas(), "SIGLAS");
    // The two kind names differ from those of the first set-up, so a value left over from it would
    // show below.
    EXPECT_TRUE(e.val->booInicializar(otro.gestor, listas, "P2", "D2", "DEC_188", "PERCEPTOR", "OTROS", "Titulo"));
    EXPECT_EQ(e.val->goGestorObjetos, otro.gestor);
    EXPECT_EQ(e.val->strOBJ_PRESENTADOR, "P2");
    EXPECT_EQ(e.val->strOBJ_RETENEDOR, "D2");
}

// What is required comes from the definitions of the manager the rules are given now.
TEST_F(Identidad, RequiredPropertiesFollowTheDefinitionsOfTheManager)
{
    auto o = construir("PRESENTADOR", {{"NIF", kPJ}, {"NOMBRE", QString()}});
    // The same object is judged each time, so a changed result can only come from the manager in
    // use.
    auto validar = [&] {
        rt::Collection errores;
        e.val->booValidarPresentador(*o, "C", errores);
        return fixture::resumenes(errores);
    };
    // Hands val its own lists back, so only the manager changes. The ASSERT leaves just this
    // lambda, not the test.
    auto usar = [&](const std::shared_ptr<clsgestorObjetos>& g) {
        ASSERT_TRUE(e.val->booInicializar(g, e.val->colListas, "PRESENTADOR", "DECLARANTE", "DEC_188", "PERCEPTOR",
                                          "OTROS", "Titulo"));
    };
    // Two sources: 1 comes from the required flag in the definitions, 5 from the name rule, which
    // does not look at that flag.
    const QStringList antes{"1 PRESENTADOR NOMBRE", "5 PRESENTADOR NOMBRE"};
    EXPECT_EQ(validar(), antes);
    fixture::DefinicionesPrueba otras;
    // The flags are changed before the definitions are loaded into the new manager below, since
    // loading is what reads them.
    otras.requerir("PRESENTADOR", "NOMBRE", false);
    otras.requerir("PRESENTADOR", "TEL_CONTACTO", true);
    otras.requerir("PRESENTADOR", "SIGLAS", true);
    auto otro = std::make_shared<clsgestorObjetos>();
    ASSERT_TRUE(otro->booCargarGestorObjetos(otras));
    const auto primero = e.gestor;
    usar(otro);
    // Dropping the flag on NOMBRE removes its 1 but not its 5. SIGLAS comes before TEL_CONTACTO
    // although it was marked later, so the order of the records does not follow the order of the
    // calls to requerir.
    EXPECT_EQ(validar(), (QStringList{"1 PRESENTADOR SIGLAS", "1 PRESENTADOR TEL_CONTACTO", "5 PRESENTADOR NOMBRE"}));
    usar(primero);
    // Going back to the first manager brings back the first result, so nothing read from the
    // second one may be kept.
    EXPECT_EQ(validar(), antes);
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join(" / ").toStdString();
}

TEST_F(Identidad, MissingListIsAFaultOfTheRule)
{
    e.val->colListas->remove("SIGLAS");
    // Type and street are both given, so the pair check passes and the rule gets as far as looking
    // up the missing list.
    auto o = construir("PRESENTADOR", {{"SIGLAS", QString("CL")}, {"VIA", QString("MAYOR")}});
    rt::Collection errores;
    EXPECT_FALSE(e.val->booValidarPresentador(*o, "C", errores));
    // False with an empty collection is how a fault looks to the caller: it must not be taken for
    // a valid object just because there are no records.
    EXPECT_EQ(errores.count(), 0);
    ASSERT_EQ(cajas->count(), 1u);
    EXPECT_EQ(cajas->last().title, "Validar Presentador");
    cajas->clear();
}
