// The shared assignment protocol, the number validator and the fixed-length number with check letter.
#include "clsValNumFijo.h"
#include "clsValNumero.h"
#include "clsValidacion.h"

#include "runtime/Error.h"
#include "runtime/MessageBox.h"

#include <gtest/gtest.h>

namespace {

TEST(Validacion, AssignmentRuleAndLinkedFlags)
{
    clsValidacion e;
    EXPECT_EQ(e.strValor(), QString());
    EXPECT_FALSE(e.booFormato_Correcto());
    EXPECT_FALSE(e.booValor_Correcto());

    e.strValor(QStringLiteral("abc"));
    EXPECT_TRUE(e.booValor_Iniciado());
    EXPECT_TRUE(e.booValor_Cambiado());
    e.booValor_Cambiado(false);
    e.booFormato_Correcto(true);
    e.booValor_Correcto(true);
    e.strValor(QStringLiteral("abc"));  // already analysed: nothing happens
    EXPECT_FALSE(e.booValor_Cambiado());
    EXPECT_TRUE(e.booValor_Correcto());
    e.strValor(QStringLiteral("ABC"));  // another case is another value
    EXPECT_TRUE(e.booValor_Cambiado());
    EXPECT_FALSE(e.booFormato_Correcto());

    e.booFormato_Correcto(true);
    e.booValor_Correcto(true);
    e.booFormato_Correcto(false);
    e.booFormato_Correcto(true);
    EXPECT_FALSE(e.booValor_Correcto()) << "storing false into the format clears the value flag";

    e.intError(7);
    e.booValor_Correcto(true);
    EXPECT_EQ(e.intError(), 0);
    e.booFormato_Correcto(false);
    e.booValor_Correcto(true);
    EXPECT_FALSE(e.booValor_Correcto()) << "gated by the format";

    e.strValor(QString());
    EXPECT_EQ(e.strValor(), QString());
    EXPECT_FALSE(e.booValor_Iniciado());
    EXPECT_TRUE(e.booValor_Cambiado()) << "an empty value keeps the changed flag";
}

TEST(Validacion, ErrorReportText)
{
    rt::ScopedRecordingBoxes boxes;
    try {
        rt::throwError(13, QStringLiteral("No coinciden los tipos"));
    } catch (...) {
        clsValidacion::MostrarError(QStringLiteral("Get_strValor"));
    }
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().text, QStringLiteral("[13]:No coinciden los tipos"));
    EXPECT_EQ(boxes->last().title, QStringLiteral("Get_strValor"));
}

struct CasoNumero {
    const char* texto;
    const char* separadores;
    int error;
    const char* entero;
    const char* decimal;
    double valor;
    int enteros, decimales, ceros;
    const char* signo;
    const char* separador;
    bool cero;
};

const CasoNumero kNumeros[] = {
    {"12.50", ".,", 0, "12", "50", 12.5, 2, 2, 0, "", ".", false},
    {"-0,05", ".,", 0, "0", "05", -0.05, 1, 2, 0, "-", ",", false},
    {"007", ".,", 0, "7", "", 7, 1, 0, 2, "", " ", false},
    {"000", ".,", 0, "0", "", 0, 1, 0, 2, "", " ", true},
    {"+", ".,", 0, "", "", 0, 0, 0, 0, "+", " ", true},
    {"-", ".,", 0, "", "", 0, 0, 0, 0, "-", " ", true},
    {" ", ".,", 0, "", "", 0, 0, 0, 0, " ", " ", true},
    {" 5", ".,", 0, "5", "", 5, 1, 0, 0, " ", " ", false},
    {"-.5", ".,", 0, "", "5", -0.5, 0, 1, 0, "-", ".", false},
    {"5.", ".,", 0, "5", "", 5, 1, 0, 0, "", ".", false},
    {"100200", ".,", 0, "100200", "", 100200, 6, 0, 0, "", " ", false},
    {"12x34", "", 0, "12", "34", 12.34, 2, 2, 0, "", "x", false},
    {".5", ".,", 1, "", "", 0, 0, 0, 0, "", "", false},
    {"a1", ".,", 1, "", "", 0, 0, 0, 0, "", "", false},
    {"5 ", ".,", 2, "", "", 0, 0, 0, 0, "", "", false},
    {"1-2", ".,", 2, "", "", 0, 0, 0, 0, "", "", false},
    {"1,234.5", ".,", 3, "", "", 0, 0, 0, 0, "", "", false},
    {"1,234.5", ".", 2, "", "", 0, 0, 0, 0, "", "", false},
    {"1.2 ", ".,", 3, "", "", 0, 0, 0, 0, "", "", false},
};

TEST(ValNumero, TableOfTexts)
{
    rt::ScopedRecordingBoxes boxes;
    for (const CasoNumero& c : kNumeros) {
        SCOPED_TRACE(std::string("'") + c.texto + "' with '" + c.separadores + "'");
        clsValNumero n;
        n.strSeparadores_Decimales_Validos(QString::fromUtf8(c.separadores));
        n.strValor(QString::fromUtf8(c.texto));
        EXPECT_EQ(n.strValor(), QString::fromUtf8(c.texto));
        EXPECT_EQ(n.intError(), c.error);
        EXPECT_EQ(n.booFmt_Correcto(), c.error == 0);
        EXPECT_EQ(n.booVal_Correcto(), c.error == 0);
        EXPECT_EQ(n.strValor_Entero(), QString::fromUtf8(c.entero));
        EXPECT_EQ(n.strValor_Decimal(), QString::fromUtf8(c.decimal));
        EXPECT_DOUBLE_EQ(n.dblValor_Numerico(), c.valor);
        EXPECT_EQ(n.intNum_Enteros(), c.enteros);
        EXPECT_EQ(n.intNum_Decimales(), c.decimales);
        EXPECT_EQ(n.intNum_Ceros_Izquierda(), c.ceros);
        EXPECT_EQ(n.strSigno(), QString::fromUtf8(c.signo));
        EXPECT_EQ(n.strSeparador_Decimal(), c.error == 0 ? QString::fromUtf8(c.separador) : QString());
        EXPECT_EQ(n.booEs_Cero(), c.cero);
        EXPECT_EQ(n.booNegativo(), c.error == 0 && c.signo[0] == '-');
        EXPECT_EQ(n.booPositivo(), c.error == 0 && c.signo[0] != '-');
    }
    EXPECT_EQ(boxes->count(), 0u);
}

TEST(ValNumero, PartsThousandsAndReanalysis)
{
    clsValNumero n;
    n.strValor(QStringLiteral("12.50"));
    EXPECT_DOUBLE_EQ(n.dblValor_Entero(), 12);
    EXPECT_DOUBLE_EQ(n.dblValor_Decimal(), 50);
    EXPECT_TRUE(n.booEs_Decimal());
    EXPECT_FALSE(n.booTiene_Signo());

    const struct {
        const char* texto;
        std::optional<QString> sep;
        const char* miles;
    } miles[] = {
        {"1234567", std::nullopt, "1.234.567"}, {"123", std::nullopt, "123"}, {"1000", QStringLiteral(","), "1,000"},
        {"123456", std::nullopt, "123.456"},     {"000", std::nullopt, "0"},   {"-.5", std::nullopt, ""},
        {"1234", QString(), "1234"},             {"1234", QStringLiteral("ab"), "1a234"},
    };
    for (const auto& m : miles) {
        n.strValor(QString::fromUtf8(m.texto));
        EXPECT_EQ(n.strEntero_con_miles(m.sep), QString::fromUtf8(m.miles)) << m.texto;
    }

    n.strValor(QStringLiteral("3,5"));
    ASSERT_TRUE(n.booFmt_Correcto());
    n.strSeparadores_Decimales_Validos(QStringLiteral("."));
    EXPECT_EQ(n.intError(), 2);
    EXPECT_EQ(n.strSeparadores_Decimales_Validos(), QStringLiteral("."));
    n.strSeparadores_Decimales_Validos(QStringLiteral(",."));
    EXPECT_DOUBLE_EQ(n.dblValor_Numerico(), 3.5);

    n.strValor(QString());
    EXPECT_EQ(n.strValor(), QString());
    EXPECT_EQ(n.strValor_Entero(), QString());
    EXPECT_EQ(n.intError(), 0);
    EXPECT_EQ(n.strEntero_con_miles(), QString());
}

TEST(ValNumero, DigitsBeyondARealAreACaughtFailure)
{
    rt::ScopedRecordingBoxes boxes;
    clsValNumero n;
    n.strValor(QString(400, u'9'));
    EXPECT_EQ(n.intError(), 100);
    EXPECT_FALSE(n.booFmt_Correcto());
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().title, QStringLiteral("Analizar"));
    EXPECT_TRUE(boxes->last().text.startsWith(QStringLiteral("[6]:")));
}

TEST(ValNumFijo, TableOfValues)
{
    struct Caso {
        const char* entrada;
        bool autoFormato;
        const char* valor;
        bool fmt, val;
        int error;
        const char* letra;
        const char* tipo;
    };
    const Caso casos[] = {
        {"1234567E", false, "1234567E", true, true, 0, "E", ""},
        {"A1234567E", false, "A1234567E", true, true, 0, "E", "A"},
        {" a1234567e ", false, "A1234567E", true, true, 0, "E", "A"},
        {"1000000K", false, "1000000K", true, true, 0, "K", ""},
        {"0000000C", false, "0000000C", true, true, 0, "C", ""},
        {"12345678", false, "12345678", true, false, 0, "E", ""},
        {"123456789", false, "123456789", false, false, 1, "", ""},
        {"A123456E", false, "A123456E", false, false, 2, "", ""},
        {"1234567", false, "1234567", false, false, 2, "", ""},
        {"12A4567E", false, "12A4567E", false, false, 5, "", ""},
        {"AX234567E", false, "AX234567E", false, false, 5, "", ""},
        {"12345L", true, "0012345L", true, true, 0, "L", ""},
        {"12345", true, "0012345", false, false, 2, "", ""},
        {"A12E", true, "A000012E", false, false, 2, "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.entrada);
        clsValNumFijo v;
        v.booAutoFormato(c.autoFormato);
        v.strValor(QString::fromUtf8(c.entrada));
        EXPECT_EQ(v.strValor(), QString::fromUtf8(c.valor));
        EXPECT_EQ(v.booFmtCorrecto(), c.fmt);
        EXPECT_EQ(v.booValCorrecto(), c.val);
        EXPECT_EQ(v.intError(), c.error);
        EXPECT_EQ(v.strLetraControl(), QString::fromUtf8(c.letra));
        if (c.fmt) {
            EXPECT_EQ(v.strTipo(), rt::Variant(QString::fromUtf8(c.tipo)));
        }
    }

    clsValNumFijo v;
    v.strValor(QStringLiteral("A1234567E"));
    v.strValor(QString());
    EXPECT_FALSE(v.booFmtCorrecto());
    EXPECT_EQ(v.strLetraControl(), QString());
    EXPECT_EQ(v.strTipo(), rt::Variant(QStringLiteral("A"))) << "the type letter of the last analysis stays";
}

} // namespace
