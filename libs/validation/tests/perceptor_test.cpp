// Perceptor and amount rules, the annual summary's limits and the computed totals.
#include "Fixture.h"
#include "clsGesVal188.h"
#include "runtime/MessageBox.h"

#include <gtest/gtest.h>

using fixture::Entorno;

namespace {

// Checks the perceptor rules as a whole, then the amount, province, annual summary and
// computed-total rules called directly. Most tests start from a consistent record made by
// perceptor, change a few values and compare the error records in order. The declarant built in
// the fixture is passed along, because a perceptor may not carry the declarant's NIF. Tests that
// expect a fault also look for its box, which tells it apart from a value judged wrong.
const QString kPF = "12345678Z";
const QString kPJ = "A12345674";   // the declarant's, and a company without entity key
const QString kPJG = "G12345674";  // association

// Takes the amount as text so that values such as 69.9999 reach the rules exactly. The result is
// dereferenced unchecked, so the text must be a readable amount.
rt::Amount A(const char* s) { return *rt::Amount::parse(QString::fromLatin1(s)); }

class Perceptor : public ::testing::Test {
protected:
    rt::CollectionRef perceptor(const Entorno::Valores& cambios)
    {
        // The amounts agree with each other: income 1000 with nothing deducted gives base 1000,
        // and 15 percent of it is the 150 withheld. A row that changes one of them has to adjust
        // the others or expect their codes too.
        Entorno::Valores v = {{"NIF", kPF},
                              {"COD_REP", QString("0")},
                              {"NOMBRE", QString("GARCIA RUIZ ANA")},
                              {"PROVINCIA_COD", 48},
                              {"EJ_DEVENGO", 2003},
                              {"MODALIDAD", 1},
                              {"RDTOS_CAP_MOB", A("1000")},
                              {"BASE_RET_IC", A("1000")},
                              {"RET", A("15")},
                              {"RET_IC", A("150")}};
        v.insert(v.end(), cambios.begin(), cambios.end());
        return e.objeto("PERCEPTOR", v);
    }
    QStringList validar(const rt::CollectionRef& p, bool* ok = nullptr)
    {
        rt::Collection errores;
        const bool r = e.val->booValidarPerceptor(*p, *retenedor, "C", errores);
        if (ok)
            *ok = r;
        // Holds for each call made through here: the answer is true exactly when no record was
        // added.
        EXPECT_EQ(r, errores.count() == 0);
        return fixture::resumenes(errores);
    }

    rt::ScopedRecordingBoxes cajas;
    Entorno e;
    // The initializer uses e, so this member must stay declared after it.
    rt::CollectionRef retenedor = e.objeto("DECLARANTE", {{"NIF", kPJ}, {"NOMBRE", QString("EMPRESA SA")}});
};

struct Caso {
    const char* nombre;
    Entorno::Valores cambios;
    QStringList esperado;
};

} // namespace

TEST_F(Perceptor, RecordRulesInStepOrder)
{
    // The NIF is compared with the declarant's character by character, so lower case or a trailing
    // blank escapes code 89 and still passes as valid. COD_REP is trimmed but not read as a
    // number: " 0 " selects NOMBRE, "00" selects NOMBRE_REP. Missing names are reported before the
    // NIF, a missing province after it. Years 1993 to 2003 pass, as does 0 for none given; 2004
    // gives 34 and 1992 gives 35. The last row shows that a failing rule does not stop the later
    // ones.
    const Caso casos[] = {
        {"valid", {}, {}},
        {"the declarant's NIF", {{"NIF", kPJ}}, {"89 PERCEPTOR NIF"}},
        {"the declarant's NIF in lower case", {{"NIF", QString("a12345674")}}, {}},
        {"the declarant's NIF with a trailing blank", {{"NIF", kPJ + " "}}, {}},
        {"not a valid NIF", {{"NIF", QString("12345678A")}}, {"2 PERCEPTOR NIF"}},
        {"the declarant's NIF, name still tested", {{"NIF", kPJ}, {"NOMBRE", QString(" ")}},
         {"1 PERCEPTOR NOMBRE", "89 PERCEPTOR NIF", "5 PERCEPTOR NOMBRE"}},
        {"COD_REP with blanks selects NOMBRE", {{"COD_REP", QString(" 0 ")}}, {}},
        {"COD_REP 00 selects NOMBRE_REP", {{"COD_REP", QString("00")}},
         {"1 PERCEPTOR NOMBRE_REP", "4 PERCEPTOR NOMBRE_REP"}},
        {"empty COD_REP selects NOMBRE_REP", {{"COD_REP", QString()}, {"NOMBRE_REP", QString("LOPEZ DIAZ LUIS")}}, {}},
        {"NOMBRE empty while COD_REP is 0", {{"NOMBRE", QString()}, {"NOMBRE_REP", QString("LOPEZ DIAZ LUIS")}},
         {"1 PERCEPTOR NOMBRE", "4 PERCEPTOR NOMBRE"}},
        {"province 0", {{"PROVINCIA_COD", 0}}, {"1 PERCEPTOR PROVINCIA"}},
        {"province 47", {{"PROVINCIA_COD", 47}}, {"102 PERCEPTOR PROVINCIA"}},
        {"province 49", {{"PROVINCIA_COD", 49}}, {"102 PERCEPTOR PROVINCIA"}},
        {"year 0", {{"EJ_DEVENGO", 0}}, {}},
        {"year 1993", {{"EJ_DEVENGO", 1993}}, {}},
        {"year 2004", {{"EJ_DEVENGO", 2004}}, {"34 PERCEPTOR EJ_DEVENGO"}},
        {"year 1992", {{"EJ_DEVENGO", 1992}}, {"35 PERCEPTOR EJ_DEVENGO"}},
        {"year -1", {{"EJ_DEVENGO", -1}}, {"35 PERCEPTOR EJ_DEVENGO"}},
        {"modality 0", {{"MODALIDAD", 0}}, {}},
        {"modality 2", {{"MODALIDAD", 2}}, {}},
        {"modality 3", {{"MODALIDAD", 3}}, {"30 PERCEPTOR MODALIDAD"}},
        {"modality -1", {{"MODALIDAD", -1}}, {"30 PERCEPTOR MODALIDAD"}},
        {"several rules fail", {{"NIF", QString("X")}, {"PROVINCIA_COD", 0}, {"MODALIDAD", 9}, {"RET_IC", A("1")}},
         {"2 PERCEPTOR NIF", "1 PERCEPTOR PROVINCIA", "30 PERCEPTOR MODALIDAD", "54 PERCEPTOR RET_IC"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(validar(perceptor(c.cambios)), c.esperado);
    }
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join(" / ").toStdString();
}

TEST_F(Perceptor, AmountRules)
{
    // One row of amounts as texts: income, non-integrated part, reductions, base, percentage and
    // withholding. NIF and COD_REP decide the class of the perceptor, and the year decides which
    // percentages are allowed.
    struct Importes {
        const char* nombre;
        QString nif;
        QString codRep;
        std::int32_t ejercicio;
        const char *rdtos, *noInt, *red, *base, *ret, *retIC;
        QStringList esperado;
    };
    const QString G = kPJG;
    // The base must equal income less non-integrated part less reductions: 100 - 30 - 70 = 0
    // passes, while 69.9999 against 70 gives 45. The withholding is base times percentage over
    // 100, rounded to cents: 33.33 at 15 is 4.9995, so 5 passes and 4.99 gives 54. It is not
    // compared for a negative base. The percentage rule adds at most one record, so at 9 a natural
    // person gets 50 and a company 53. An association may carry a non-integrated part, but at 7.5
    // it is refused like a natural person.
    const Importes casos[] = {
        // Non-integrated amount and its sign.
        {"non-integrated above income", kPF, "0", 2003, "100", "150", "0", "-50", "0", "0",
         {"85 PERCEPTOR IMP_NOINT", "91 PERCEPTOR REDUCCIONES", "97 PERCEPTOR BASE_RET_IC"}},
        {"the same for a company: 85, not 43", kPJ, "0", 2003, "100", "150", "0", "-50", "0", "0",
         {"85 PERCEPTOR IMP_NOINT", "91 PERCEPTOR REDUCCIONES", "97 PERCEPTOR BASE_RET_IC"}},
        {"negative non-integrated beyond negative income", kPF, "0", 2003, "-100", "-150", "0", "50", "15", "7.5",
         {"104 PERCEPTOR IMP_NOINT", "96 PERCEPTOR BASE_RET_IC"}},
        {"negative non-integrated of a company", kPJ, "0", 2003, "-100", "-50", "0", "-50", "0", "0",
         {"100 PERCEPTOR IMP_NOINT", "43 PERCEPTOR IMP_NOINT"}},
        {"negative non-integrated with positive income", kPJ, "0", 2003, "100", "-50", "0", "150", "15", "22.5",
         {"101 PERCEPTOR IMP_NOINT", "43 PERCEPTOR IMP_NOINT"}},
        {"an association may carry it", G, "0", 2003, "100", "-50", "0", "150", "15", "22.5",
         {"101 PERCEPTOR IMP_NOINT"}},
        {"positive non-integrated with negative income", kPF, "0", 2003, "-100", "10", "0", "-110", "0", "0",
         {"99 PERCEPTOR IMP_NOINT"}},
        {"unrecognised number, COD_REP 0: a company", "ZZZ", "0", 2003, "100", "10", "0", "90", "15", "13.5",
         {"43 PERCEPTOR IMP_NOINT"}},
        {"unrecognised number, COD_REP 1: a minor", "ZZZ", "1", 2003, "100", "10", "0", "90", "15", "13.5", {}},
        // Reductions.
        {"reductions above income less non-integrated", kPF, "0", 2003, "100", "30", "80", "-10", "0", "0",
         {"91 PERCEPTOR REDUCCIONES", "97 PERCEPTOR BASE_RET_IC"}},
        {"reductions equal to it", kPF, "0", 2003, "100", "30", "70", "0", "0", "0", {}},
        {"reductions with negative income", kPF, "0", 2003, "-100", "0", "1", "-101", "0", "0",
         {"105 PERCEPTOR REDUCCIONES"}},
        {"reductions of a company", kPJ, "0", 2003, "100", "0", "50", "50", "15", "7.5",
         {"92 PERCEPTOR REDUCCIONES"}},
        // Base and its sign.
        {"zero base with negative income", kPF, "0", 2003, "-100", "0", "0", "0", "0", "0",
         {"96 PERCEPTOR BASE_RET_IC", "45 PERCEPTOR BASE_RET_IC"}},
        {"negative base with positive income", kPF, "0", 2003, "100", "0", "0", "-10", "0", "0",
         {"97 PERCEPTOR BASE_RET_IC", "45 PERCEPTOR BASE_RET_IC"}},
        {"all zero", kPF, "0", 2003, "0", "0", "0", "0", "0", "0", {}},
        {"base off by a ten-thousandth", kPF, "0", 2003, "70", "0", "0", "69.9999", "15", "10.5",
         {"45 PERCEPTOR BASE_RET_IC"}},
        // Percentage: the last failing check gives the code.
        {"year 0 at 15", kPF, "0", 0, "1000", "0", "0", "1000", "15", "150", {}},
        {"natural person at 7.5", kPF, "0", 2003, "1000", "0", "0", "1000", "7.5", "75", {"50 PERCEPTOR RET"}},
        {"natural person at 9: 50 replaces 48", kPF, "0", 2003, "1000", "0", "0", "1000", "9", "90",
         {"50 PERCEPTOR RET"}},
        {"earlier year at 18", kPF, "0", 2002, "1000", "0", "0", "1000", "18", "180", {}},
        {"earlier year at 20", kPF, "0", 2002, "1000", "0", "0", "1000", "20", "200", {"49 PERCEPTOR RET"}},
        {"percentage without base", kPF, "0", 2003, "0", "0", "0", "0", "15", "0", {"47 PERCEPTOR RET"}},
        {"company at 7.5", kPJ, "0", 2003, "1000", "0", "0", "1000", "7.5", "75", {}},
        {"company at 9: 53 replaces 48", kPJ, "0", 2003, "1000", "0", "0", "1000", "9", "90", {"53 PERCEPTOR RET"}},
        {"association at 7.5", G, "0", 2003, "1000", "0", "0", "1000", "7.5", "75", {"50 PERCEPTOR RET"}},
        // Withholding.
        {"withholding a cent short", kPF, "0", 2003, "1000", "0", "0", "1000", "15", "149.99",
         {"54 PERCEPTOR RET_IC"}},
        {"4.9995 rounds to 5.00", kPF, "0", 2003, "33.33", "0", "0", "33.33", "15", "5", {}},
        {"4.99 is not 5.00", kPF, "0", 2003, "33.33", "0", "0", "33.33", "15", "4.99", {"54 PERCEPTOR RET_IC"}},
        {"negative base: withholding not compared", kPF, "0", 2003, "-10", "0", "0", "-10", "15", "99",
         {"47 PERCEPTOR RET"}},
        {"negative base and percentage", kPF, "0", 2003, "-10", "0", "0", "-10", "-15", "0",
         {"47 PERCEPTOR RET", "93 PERCEPTOR RET_IC"}},
    };
    for (const Importes& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Built from default values and not with perceptor, since the amount rules are called
        // directly and need no name, province or modality.
        auto p = e.objeto("PERCEPTOR", {{"NIF", c.nif},
                                        {"COD_REP", c.codRep},
                                        {"EJ_DEVENGO", c.ejercicio},
                                        {"RDTOS_CAP_MOB", A(c.rdtos)},
                                        {"IMP_NOINT", A(c.noInt)},
                                        {"REDUCCIONES", A(c.red)},
                                        {"BASE_RET_IC", A(c.base)},
                                        {"RET", A(c.ret)},
                                        {"RET_IC", A(c.retIC)}});
        rt::Collection errores;
        // Skips the other perceptor rules, so a row lists amount codes only, even where its NIF is
        // the declarant's or is not valid.
        EXPECT_EQ(e.val->booValidarImportes(*p, *retenedor, errores), c.esperado.isEmpty());
        EXPECT_EQ(fixture::resumenes(errores), c.esperado);
    }
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join(" / ").toStdString();
}

TEST_F(Perceptor, AnOverflowingWithholdingIsAFaultOfItsRule)
{
    // Each amount is valid by itself and the base equals the income, so the base rule is content.
    // The withholding would be 8.1E27, which no amount can hold.
    auto p = perceptor({{"RDTOS_CAP_MOB", A("900000000000000")},
                        {"BASE_RET_IC", A("900000000000000")},
                        {"RET", A("900000000000000")}});
    rt::Collection errores;
    EXPECT_FALSE(e.val->booValidarImportes(*p, *retenedor, errores));
    // The percentage rule still judges; the withholding rule appends nothing after its fault.
    EXPECT_EQ(fixture::resumenes(errores), QStringList{"50 PERCEPTOR RET"});
    // One box for the one rule that broke off. The answer is false for the fault as well as for
    // the record.
    ASSERT_EQ(cajas->count(), 1u);
    EXPECT_EQ(cajas->last().title, "Validar Retención e Ingresos a Cuenta");
}

TEST_F(Perceptor, MissingProvinceListSkipsOnlyTheProvinceRule)
{
    e.val->colListas->remove("PROVINCIAS");
    bool ok = true;
    // Province 0 would normally add code 1. Its absence shows that the rule was skipped, and the
    // 30 for modality 9 that the rules behind it still ran.
    EXPECT_EQ(validar(perceptor({{"PROVINCIA_COD", 0}, {"MODALIDAD", 9}}), &ok), QStringList{"30 PERCEPTOR MODALIDAD"});
    EXPECT_FALSE(ok);
    ASSERT_EQ(cajas->count(), 1u);
    EXPECT_EQ(cajas->last().title, "Validar Perceptor");

    // Called on its own, the province rule needs no list.
    auto p = perceptor({{"PROVINCIA_COD", 47}});
    rt::Collection errores;
    // The null list does no harm because 47 is refused by its number alone.
    EXPECT_FALSE(e.val->booValidarCodProvincia(*p, nullptr, "C", errores));
    EXPECT_EQ(fixture::resumenes(errores), QStringList{"102 PERCEPTOR PROVINCIA"});
}

TEST_F(Perceptor, AnUnreadableProvinceCountsAsZero)
{
    auto p = perceptor({});
    // Removes the property itself instead of setting it to 0, so reading it fails. That failure
    // shows its own box, and the rule then goes on with 0 and gives the same code 1 as for
    // province 0.
    p->remove("PROVINCIA_COD");
    rt::Collection errores;
    EXPECT_FALSE(e.val->booValidarCodProvincia(*p, nullptr, "C", errores));
    EXPECT_EQ(fixture::resumenes(errores), QStringList{"1 PERCEPTOR PROVINCIA"});
    ASSERT_EQ(cajas->count(), 1u);
    EXPECT_EQ(cajas->last().title, "Recuperar Valor");
}

TEST_F(Perceptor, SummaryAmountsAgainstTheirLimit)
{
    struct Resumen {
        const char* nombre;
        Entorno::Valores valores;
        QStringList esperado;
    };
    // The limit itself is allowed and 0.0001 more is not. There is no lower limit, so large
    // negative months pass, and the total is not compared with the sum of the months: -5 and
    // -99999999999999 with a total of 7 are accepted.
    const Resumen casos[] = {
        {"all zero", {}, {}},
        {"exactly the limit", {{"ENERO", A("99999999999.99")}, {"TOTAL", A("99999999999.99")}}, {}},
        {"a ten-thousandth above",
         {{"MARZO", A("99999999999.9901")}, {"TOTAL", A("99999999999.9901")}},
         {"66 DEC_188 MARZO", "67 DEC_188 TOTAL"}},
        {"negative months and a total that does not add up",
         {{"ENERO", A("-5")}, {"DICIEMBRE", A("-99999999999999")}, {"TOTAL", A("7")}}, {}},
    };
    for (const Resumen& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto d = e.objeto("DEC_188", c.valores);
        // The language must make no difference to the records, so both are run against the same
        // expectation.
        for (const char* idioma : {"C", "E"}) {
            rt::Collection errores;
            EXPECT_EQ(e.val->booValidarDeclaracion(*d, idioma, errores), c.esperado.isEmpty());
            EXPECT_EQ(fixture::resumenes(errores), c.esperado);
        }
    }
    // All thirteen too large: thirteen records in table order.
    Entorno::Valores todos;
    const QStringList meses = {"ENERO", "FEBRERO", "MARZO",   "ABRIL",     "MAYO",      "JUNIO",    "JULIO",
                               "AGOSTO", "SEPTIEMBRE", "OCTUBRE", "NOVIEMBRE", "DICIEMBRE", "TOTAL"};
    QStringList esperado;
    // Values are assigned from TOTAL back to ENERO while the records are expected from ENERO on,
    // so the order must come from the rule and not from the assignments.
    for (auto it = meses.rbegin(); it != meses.rend(); ++it)
        todos.push_back({*it, A("100000000000")});
    // The total has its own code, 67; the twelve months share 66 and differ by the field name.
    for (const QString& m : meses)
        esperado << QString("%1 DEC_188 %2").arg(m == "TOTAL" ? 67 : 66).arg(m);
    rt::Collection errores;
    EXPECT_FALSE(e.val->booValidarDeclaracion(*e.objeto("DEC_188", todos), "C", errores));
    EXPECT_EQ(fixture::resumenes(errores), esperado);
    EXPECT_EQ(cajas->count(), 0u);
}

TEST_F(Perceptor, ComputedTotalsAreReadNotJudged)
{
    // Values that a judging rule could well refuse: a negative positive base, a huge negative
    // base, a negative withholding and counts that do not fit them. They are accepted, and the
    // missing box shows that they could be read.
    auto otros = e.objeto("OTROS", {{"BASE_RET_IC_POS", A("-1")},
                                    {"BASE_RET_IC_NEG", A("999999999999999")},
                                    {"RET_IC", A("-5")},
                                    {"TOT_PER_POS", 0},
                                    {"TOT_PER_NEG", 99999999}});
    rt::Collection errores;
    EXPECT_TRUE(e.val->booValidarTotCalculados(*otros, *retenedor, "C", errores));
    EXPECT_EQ(errores.count(), 0);
    EXPECT_EQ(cajas->count(), 0u);
}
