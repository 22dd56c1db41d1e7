// Tax identification numbers: normalisation, modes, kinds, codes and the shared assignment protocol.
#include "clsValNIF.h"

#include "runtime/MessageBox.h"

#include <gtest/gtest.h>

namespace {

enum Modo { Todos, SoloNif, SoloCif };

void asignar(clsValNIF& v, const QString& s, Modo m)
{
    switch (m) {
    case Todos: v.strValor(s); break;
    case SoloNif: v.strValorNIF(s); break;
    case SoloCif: v.strValorCIF(s); break;
    }
}

struct Caso {
    const char* entrada;
    Modo modo;
    bool autoFormato;
    const char* valor;  // held value after normalisation
    bool fmt;
    bool val;
    int error;
    const char* letra;
    const char* digito;
};

const Caso kCasos[] = {
    {"12345678Z", Todos, false, "12345678Z", true, true, 0, "Z", ""},
    {"12345678Y", Todos, false, "12345678Y", true, false, 0, "Z", ""},
    {"X1234567L", Todos, false, "X1234567L", true, true, 0, "L", ""},
    {"  x1234567l ", Todos, false, "X1234567L", true, true, 0, "L", ""},
    // the numbers 0 and 1 have their letters like any other
    {"00000000T", Todos, false, "00000000T", true, true, 0, "T", ""},
    {"00000001R", Todos, false, "00000001R", true, true, 0, "R", ""},
    {"X0000001R", Todos, false, "X0000001R", true, true, 0, "R", ""},
    {"K0000001R", SoloNif, false, "K0000001R", true, true, 0, "R", ""},
    // zero fill
    {" x123l ", Todos, true, "X0000123L", true, false, 0, "P", ""},
    {"x123p", Todos, true, "X0000123P", true, true, 0, "P", ""},
    {"1234567Z", Todos, true, "01234567Z", true, false, 0, "L", ""},
    {"123", Todos, true, "00000123", false, false, 2, "", ""},
    {"B", Todos, true, "B00000000", true, true, 0, "J", "0"},
    {" x123l ", Todos, false, "X123L", false, false, 2, "", ""},
    {"123", Todos, false, "123", false, false, 2, "", ""},
    {"12345678901", Todos, true, "12345678901", false, false, 1, "", ""},
    // legal persons: control digit or letter by first letter
    {"B12345674", Todos, false, "B12345674", true, true, 0, "D", "4"},
    {"B1234567D", Todos, false, "B1234567D", true, true, 0, "D", "4"},
    {"P12345674", Todos, false, "P12345674", true, false, 4, "D", "4"},
    {"P1234567D", Todos, false, "P1234567D", true, true, 0, "D", "4"},
    {"N12345674", Todos, false, "N12345674", true, false, 4, "D", ""},
    {"N1234567D", Todos, false, "N1234567D", true, true, 0, "D", ""},
    {"P12345674", SoloCif, false, "P12345674", true, false, 0, "D", "4"},
    {"B12345679", SoloCif, false, "B12345679", true, false, 0, "D", "4"},
    {"B12345679", Todos, false, "B12345679", true, false, 4, "D", "4"},
    // codes by mode
    {"B12345674", SoloNif, false, "B12345674", false, false, 4, "", ""},
    {"12345678Z", SoloCif, false, "12345678Z", false, false, 3, "", ""},
    {"X1234567L", SoloCif, false, "X1234567L", false, false, 4, "", ""},
    {"1234 678Z", SoloNif, false, "1234 678Z", false, false, 5, "", ""},
    {"1234 678Z", Todos, false, "1234 678Z", false, false, 3, "", ""},
    {"B12A45674", Todos, false, "B12A45674", false, false, 5, "", ""},
    {"Z1234567R", Todos, false, "Z1234567R", false, false, 4, "", ""},
    {"1234567890", Todos, true, "1234567890", false, false, 1, "", ""},
};

TEST(ValNif, TableOfValuesModesAndCodes)
{
    rt::ScopedRecordingBoxes boxes;
    for (const Caso& c : kCasos) {
        SCOPED_TRACE(std::string(c.entrada) + " mode " + std::to_string(c.modo));
        clsValNIF v;
        v.booAutoFormato(c.autoFormato);
        asignar(v, QString::fromUtf8(c.entrada), c.modo);
        EXPECT_EQ(v.strValor(), QString::fromUtf8(c.valor));
        EXPECT_EQ(v.booFmt_Correcto(), c.fmt);
        EXPECT_EQ(v.booVal_Correcto(), c.val);
        EXPECT_EQ(v.intError(), c.error);
        EXPECT_EQ(v.strLetra_Control(), QString::fromUtf8(c.letra));
        EXPECT_EQ(v.strDigito_Control(), QString::fromUtf8(c.digito));
    }
    EXPECT_EQ(boxes->count(), 0u) << "invalid input never shows a box";
}

TEST(ValNif, KindPropertiesFollowFirstCharacterAndAcceptedKind)
{
    using Getter = bool (clsValNIF::*)() const;
    struct Tipo {
        const char* valor;
        Modo modo;
        Getter propiedad;
        bool pf;
    };
    const Tipo tipos[] = {
        {"12345678Z", Todos, &clsValNIF::booPFNormal, true},
        {"K1234567L", Todos, &clsValNIF::booPFMenorDeEdad, true},
        {"L1234567L", Todos, &clsValNIF::booPFResidenteEnExtranjero, true},
        {"X1234567L", Todos, &clsValNIF::booPFExtranjeroConNie, true},
        {"M1234567L", Todos, &clsValNIF::booPFExtranjeroConNieNoResidente, true},
        {"T1234567L", Todos, &clsValNIF::booPFExtranjeroSinNie, true},
        {"W1234567L", Todos, &clsValNIF::booPFProvisionalKdv, true},
        {"A12345674", Todos, &clsValNIF::booPJSociedadAnonima, false},
        {"B12345674", Todos, &clsValNIF::booPJSociedadLimitada, false},
        {"C12345674", Todos, &clsValNIF::booPJSociedadColectiva, false},
        {"D12345674", Todos, &clsValNIF::booPJSociedadComanditaria, false},
        {"E12345674", Todos, &clsValNIF::booPJComunidadDeBienes, false},
        {"F12345674", Todos, &clsValNIF::booPJSociedadCooperativa, false},
        {"G12345674", Todos, &clsValNIF::booPJAsociacion, false},
        {"H12345674", Todos, &clsValNIF::booPJComunidadDePropietarios, false},
        {"N1234567D", Todos, &clsValNIF::booPJEntidadNoResidente, false},
        {"P1234567D", Todos, &clsValNIF::booPJCorporacionLocal, false},
        {"Q1234567D", Todos, &clsValNIF::booPJOrganismoAutonomo, false},
        {"S1234567D", Todos, &clsValNIF::booPJOrganoDeLaAdministracion, false},
        {"W1234567D", SoloCif, &clsValNIF::booPJProvisionalKdv, false},
    };
    const Getter todas[] = {
        &clsValNIF::booPFNormal, &clsValNIF::booPFMenorDeEdad, &clsValNIF::booPFResidenteEnExtranjero,
        &clsValNIF::booPFExtranjeroConNie, &clsValNIF::booPFExtranjeroConNieNoResidente,
        &clsValNIF::booPFExtranjeroSinNie, &clsValNIF::booPFProvisionalKdv, &clsValNIF::booPJSociedadAnonima,
        &clsValNIF::booPJSociedadLimitada, &clsValNIF::booPJSociedadColectiva,
        &clsValNIF::booPJSociedadComanditaria, &clsValNIF::booPJComunidadDeBienes,
        &clsValNIF::booPJSociedadCooperativa, &clsValNIF::booPJAsociacion,
        &clsValNIF::booPJComunidadDePropietarios, &clsValNIF::booPJEntidadNoResidente,
        &clsValNIF::booPJCorporacionLocal, &clsValNIF::booPJOrganismoAutonomo,
        &clsValNIF::booPJOrganoDeLaAdministracion, &clsValNIF::booPJProvisionalKdv,
    };
    for (const Tipo& t : tipos) {
        SCOPED_TRACE(t.valor);
        clsValNIF v;
        asignar(v, QString::fromUtf8(t.valor), t.modo);
        EXPECT_EQ(v.booPF(), t.pf);
        EXPECT_EQ(v.booPJ(), !t.pf);
        for (Getter g : todas)
            EXPECT_EQ((v.*g)(), g == t.propiedad);
        const bool estatal = t.propiedad == &clsValNIF::booPJCorporacionLocal ||
                             t.propiedad == &clsValNIF::booPJOrganismoAutonomo ||
                             t.propiedad == &clsValNIF::booPJOrganoDeLaAdministracion;
        EXPECT_EQ(v.booPJOrganismoEstatalLocal(), estatal);
    }

    // The kind does not depend on the control character.
    clsValNIF v;
    v.strValor(QStringLiteral("E12345679"));
    EXPECT_FALSE(v.booVal_Correcto());
    EXPECT_TRUE(v.booPJComunidadDeBienes());
    // Under either kind a W is first a natural person.
    v.strValor(QStringLiteral("W1234567D"));
    EXPECT_TRUE(v.booPFProvisionalKdv());
    EXPECT_FALSE(v.booPJProvisionalKdv());
}

TEST(ValNif, EmptyValueClearsEveryResult)
{
    clsValNIF v;
    v.strValor(QStringLiteral("X1234567L"));
    ASSERT_TRUE(v.booPFExtranjeroConNie());
    v.strValor(QString());
    EXPECT_EQ(v.strValor(), QString());
    EXPECT_FALSE(v.booFmt_Correcto());
    EXPECT_FALSE(v.booVal_Correcto());
    EXPECT_FALSE(v.booPF());
    EXPECT_FALSE(v.booPFExtranjeroConNie());
    EXPECT_EQ(v.strLetra_Control(), QString());
    EXPECT_EQ(v.intError(), 0);
}

TEST(ValNif, SameValueIsNotAnalysedAgainAndCaseCountsAsNew)
{
    clsValNIF v;
    v.strValorCIF(QStringLiteral("W1234567D"));
    ASSERT_TRUE(v.booPJProvisionalKdv());
    // The same text through another mode changes nothing: it is not analysed again.
    v.strValor(QStringLiteral("W1234567D"));
    EXPECT_TRUE(v.booPJProvisionalKdv());
    EXPECT_FALSE(v.booPF());
    // Through the upper-casing the small letters reach the held value unchanged.
    v.strValor(QStringLiteral("w1234567d"));
    EXPECT_TRUE(v.booPJProvisionalKdv());
}

TEST(ValNif, UnknownOptionAcceptsAnyValueAndReanalysesInModeZero)
{
    clsValNIF v;
    v.strValorCIF(QStringLiteral("W1234567D"));
    ASSERT_TRUE(v.booPJ());
    v.booDesconocido(true);  // analysed again in mode 0: now a natural person
    EXPECT_TRUE(v.booPF());
    EXPECT_FALSE(v.booPJ());
    EXPECT_TRUE(v.booVal_Correcto());

    v.strValor(QStringLiteral("ABC"));
    EXPECT_TRUE(v.booFmt_Correcto());
    EXPECT_TRUE(v.booVal_Correcto());
    EXPECT_EQ(v.intError(), 0);
    EXPECT_FALSE(v.booPF());
    EXPECT_FALSE(v.booPJ());

    v.booAutoFormato(true);  // no zero fill while the option is on
    v.strValor(QStringLiteral("123"));
    EXPECT_EQ(v.strValor(), QStringLiteral("123"));

    // Switching it off assigns the held value again, now with the fill.
    v.booDesconocido(false);
    EXPECT_EQ(v.strValor(), QStringLiteral("00000123"));
    EXPECT_FALSE(v.booFmt_Correcto());
    EXPECT_EQ(v.intError(), 2);
    // Changing the fill option does not analyse the held value again.
    v.strValor(QStringLiteral("1234567Z"));
    EXPECT_EQ(v.strValor(), QStringLiteral("01234567Z"));
    v.booAutoFormato(false);
    EXPECT_EQ(v.strValor(), QStringLiteral("01234567Z"));
}

} // namespace
