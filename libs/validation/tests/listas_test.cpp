// Lookups in the code lists and the expense-record test.
#include "Fixture.h"
#include "clsGesVal188.h"
#include "runtime/MessageBox.h"

#include <gtest/gtest.h>

namespace {

class Listas : public ::testing::Test {
protected:
    rt::ScopedRecordingBoxes cajas;
    clsGesVal188 val;
};

} // namespace

TEST_F(Listas, ProvinceByNameInTheUsersLanguage)
{
    auto prov = fixture::provincias();
    // A duplicate name behind the first: the first match wins.
    prov->remove("K_52");
    prov->add(fixture::fila("52", "VIZCAYA", "BIZKAIA"), "K_52");
    struct Caso {
        QString nombre, idioma;
        bool resultado, correcta;
        std::int32_t codigo;
    };
    const Caso casos[] = {
        {" vizcaya ", "C", true, true, 48},  // upper-cased and trimmed before comparing
        {"BIZKAIA", "E", true, true, 48},
        {"BIZKAIA", "C", false, false, 0},
        {"GIPUZKOA", "E", true, true, 20},
        {"ATLANTIS", "C", false, false, 0},
        {"VIZCAYA", "c", false, false, 0},   // no column for another language code
        {"VIZCAYA", "", false, false, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE((c.nombre + "/" + c.idioma).toStdString());
        bool correcta = true;
        std::int32_t codigo = 0;
        EXPECT_EQ(val.booValidarProvincia(*prov, c.nombre, correcta, c.idioma, codigo), c.resultado);
        EXPECT_EQ(correcta, c.correcta);
        EXPECT_EQ(codigo, c.codigo);
    }
    // Rows must stand under the consecutive codes: a gap is a fault and a false answer.
    prov->remove("K_10");
    bool correcta = false;
    std::int32_t codigo = 0;
    EXPECT_FALSE(val.booValidarProvincia(*prov, "VIZCAYA", correcta, "C", codigo));
    EXPECT_EQ(cajas->count(), 0u);
}

TEST_F(Listas, MunicipalityByPositionClearsItsOutputs)
{
    auto mun = rt::newCollection();
    mun->add(fixture::fila("20", "BILBAO", "BILBO"));
    mun->add(fixture::fila("0", "SIN CODIGO", "KODERIK GABE"));
    bool correcta = true;
    std::int32_t codigo = 99;
    EXPECT_TRUE(val.booValidarMunicipio(*mun, "bilbo", correcta, "E", codigo));
    EXPECT_TRUE(correcta);
    EXPECT_EQ(codigo, 20);
    EXPECT_FALSE(val.booValidarMunicipio(*mun, "GETXO", correcta, "C", codigo));
    EXPECT_FALSE(correcta);
    EXPECT_EQ(codigo, 0);
    // Found, but code 0: not a success.
    EXPECT_FALSE(val.booValidarMunicipio(*mun, "SIN CODIGO", correcta, "C", codigo));
    EXPECT_TRUE(correcta);
}

TEST_F(Listas, StreetTypeAndCountryCodes)
{
    auto sig = fixture::siglas();
    EXPECT_TRUE(val.booValidarSiglas(*sig, " cl "));
    EXPECT_FALSE(val.booValidarSiglas(*sig, "XX"));
    EXPECT_EQ(cajas->count(), 0u);

    auto paises = rt::newCollection();
    paises->add(fixture::fila("34", "ESPAÑA", "ESPAINIA"));
    paises->add(fixture::fila("250", "FRANCIA", "FRANTZIA"));
    struct Caso {
        QString codigo;
        bool correcta;
    };
    for (const Caso& c : {Caso{"250", true}, Caso{"034", true}, Caso{"35", false}, Caso{"abc", false}, Caso{"", false}}) {
        SCOPED_TRACE(c.codigo.toStdString());
        bool correcta = !c.correcta;
        EXPECT_TRUE(val.booValidarCodigoPais(*paises, c.codigo, "C", correcta));
        EXPECT_EQ(correcta, c.correcta);
    }
    // A code of the list that is no number makes the comparison a fault.
    paises->add(fixture::fila("XX", "NINGUNO", "BAT ERE EZ"));
    bool correcta = false;
    EXPECT_FALSE(val.booValidarCodigoPais(*paises, "999", "C", correcta));
    ASSERT_EQ(cajas->count(), 1u);
    EXPECT_EQ(cajas->last().title, "Validar Código País");
}

TEST_F(Listas, ExpenseRecordHasAtMostFiveFilledValues)
{
    rt::Collection o;
    o.add(QStringLiteral("12345678Z"));
    o.add(QStringLiteral("   "));            // blank text
    o.add(rt::Amount());                     // zero amount
    o.add(std::int32_t(0));
    o.add(true);                             // flags never count
    o.add(std::int16_t(7));                  // nor 16-bit integers
    o.add(rt::Amount::fromRaw(1));
    o.add(std::int32_t(-3));
    o.add(QStringLiteral("x"));
    o.add(rt::Amount::fromInt(-5));
    EXPECT_TRUE(val.booEsRegistroGastos(o));  // 5 filled
    o.add(QStringLiteral(" y "));
    EXPECT_FALSE(val.booEsRegistroGastos(o)); // 6 filled
}
