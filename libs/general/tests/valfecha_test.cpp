// Dates: orders, separators, century rule, calendar and range checks, and output forms.
#include "clsValFecha.h"

#include "runtime/MessageBox.h"

#include <gtest/gtest.h>

namespace {

struct Caso {
    const char* valor;
    tipFormatoFecha formato;
    int error;
    bool fmt;
    const char* aaaammdd;  // "" when the format is wrong
};

const Caso kCasos[] = {
    {"31/12/2003", tipffDDMMAAAA, 0, true, "20031231"},
    {"31122003", tipffDDMMAAAA, 0, true, "20031231"},
    {"1/1/03", tipffDDMMAAAA, 0, true, "20030101"},
    {"31-12-03", tipffDDMMAAAA, 0, true, "20031231"},
    {"1/1/04", tipffDDMMAAAA, 0, true, "19040101"},
    {"1/1/7", tipffDDMMAAAA, 0, true, "20070101"},
    {"1/1/500", tipffDDMMAAAA, 0, true, "15000101"},
    {"1/1/499", tipffDDMMAAAA, 0, true, "24990101"},
    {"31/122003", tipffDDMMAAAA, 0, true, "20031231"},
    {"31/12-2003", tipffDDMMAAAA, 2, false, ""},
    {"31//12/2003", tipffDDMMAAAA, 2, false, ""},
    {"3112/2003", tipffDDMMAAAA, 2, false, ""},
    {"31/12/2003x", tipffDDMMAAAA, 3, false, ""},
    {"31/12/20031", tipffDDMMAAAA, 4, false, ""},
    {"/12/2003", tipffDDMMAAAA, 1, false, ""},
    {"31/12/", tipffDDMMAAAA, 3, false, ""},
    {"01x02x2003", tipffDDMMAAAA, 1, false, ""},
    {"20031231", tipffaaaammdd, 0, true, "20031231"},
    {"2003/12/31", tipffaaaammdd, 0, true, "20031231"},
    {"03/12/31", tipffaaaammdd, 0, true, "20031231"},
    {"031231", tipffaaaammdd, 1, false, ""},
    {"2003/12/31/", tipffaaaammdd, 1, false, ""},
    // calendar and range: the format stays correct
    {"29/02/2004", tipffDDMMAAAA, 0, true, "20040229"},
    {"29/02/2000", tipffDDMMAAAA, 0, true, "20000229"},
    {"29/02/1900", tipffDDMMAAAA, 16, true, "19000229"},
    {"29/02/2003", tipffDDMMAAAA, 16, true, "20030229"},
    {"30/02/2004", tipffDDMMAAAA, 15, true, "20040230"},
    {"31/02/2004", tipffDDMMAAAA, 14, true, "20040231"},
    {"31/04/2003", tipffDDMMAAAA, 14, true, "20030431"},
    {"32/01/2003", tipffDDMMAAAA, 10, true, "20030132"},
    {"00/01/2003", tipffDDMMAAAA, 10, true, "20030100"},
    {"15/13/2003", tipffDDMMAAAA, 11, true, "20031315"},
    {"15/00/2003", tipffDDMMAAAA, 11, true, "20030015"},
    {"01/01/1499", tipffDDMMAAAA, 13, true, "14990101"},
    {"01/01/2501", tipffDDMMAAAA, 12, true, "25010101"},
    {"01/01/1500", tipffDDMMAAAA, 0, true, "15000101"},
    {"31/12/2500", tipffDDMMAAAA, 0, true, "25001231"},
};

TEST(ValFecha, TableOfValues)
{
    rt::ScopedRecordingBoxes boxes;
    for (const Caso& c : kCasos) {
        SCOPED_TRACE(c.valor);
        clsValFecha f;
        f.Formato(c.formato);
        f.strValor(QString::fromUtf8(c.valor));
        EXPECT_EQ(f.intError(), c.error);
        EXPECT_EQ(f.booFmt_Correcto(), c.fmt);
        EXPECT_EQ(f.booVal_Correcto(), c.fmt && c.error == 0);
        EXPECT_EQ(f.strFecha_aaaammdd(), QString::fromUtf8(c.aaaammdd));
    }
    EXPECT_EQ(boxes->count(), 0u);
}

TEST(ValFecha, OutputFormsAndSeparators)
{
    clsValFecha f;
    f.strValor(QStringLiteral("1-2-2003"));
    ASSERT_TRUE(f.booVal_Correcto());
    EXPECT_EQ(f.strFechaS_ddmmaaaa(), QStringLiteral("01-02-2003"));
    EXPECT_EQ(f.strFechaS_ddmmaaaa(QStringLiteral(".")), QStringLiteral("01.02.2003"));
    EXPECT_EQ(f.strFechaS_ddmmaaaa(QStringLiteral(" ")), QStringLiteral("01-02-2003"));
    EXPECT_EQ(f.strFechaS_ddmmaa(QStringLiteral("/x")), QStringLiteral("01/02/03"));
    EXPECT_EQ(f.strFechaS_aammdd(), QStringLiteral("03-02-01"));
    EXPECT_EQ(f.strFechaS_aaaammdd(), QStringLiteral("2003-02-01"));
    EXPECT_EQ(f.strFecha_ddmmaa(), QStringLiteral("010203"));
    EXPECT_EQ(f.strFecha_ddmmaaaa(), QStringLiteral("01022003"));
    EXPECT_EQ(f.strFecha_aammdd(), rt::Variant(QStringLiteral("030201")));
    EXPECT_EQ(f.strFecha(), QStringLiteral("01022003"));
    EXPECT_EQ(f.strFechaS(), QStringLiteral("01-02-2003"));
    EXPECT_EQ(f.strDia(), QStringLiteral("1"));
    EXPECT_EQ(f.strDia_dd(), QStringLiteral("01"));
    EXPECT_EQ(f.strMes_mm(), QStringLiteral("02"));
    EXPECT_EQ(f.strAno_aa(), QStringLiteral("03"));
    EXPECT_EQ(f.strAno_aaaa(), QStringLiteral("2003"));
    EXPECT_EQ(f.intNum_Digitos_Dia(), 1);
    EXPECT_EQ(f.intNum_Digitos_Ano(), 4);
    EXPECT_TRUE(f.booHay_Separador());
    EXPECT_EQ(f.strSeparador(), QStringLiteral("-"));

    f.strValor(QStringLiteral("01022003"));
    EXPECT_EQ(f.strFechaS_ddmmaaaa(), QStringLiteral("01/02/2003"));
    EXPECT_FALSE(f.booHay_Separador());
    EXPECT_EQ(f.strSeparador(), QStringLiteral("0"));

    f.Formato(tipffaaaammdd);
    f.strValor(QStringLiteral("03.12.31"));
    EXPECT_EQ(f.strFecha(), QStringLiteral("20031231"));
    EXPECT_EQ(f.strFechaS(), QStringLiteral("2003.12.31"));
    EXPECT_EQ(f.intAno(), 3);
    EXPECT_EQ(f.intAno_con_siglo(), 2003);
    EXPECT_EQ(f.strAno_con_Siglo(), QStringLiteral("2003"));

    // An order outside the enumeration never has a correct format.
    f.Formato(static_cast<tipFormatoFecha>(7));
    EXPECT_FALSE(f.booFmt_Correcto());
    EXPECT_EQ(f.intError(), 0);
    EXPECT_EQ(f.strFecha(), QString());
}

TEST(ValFecha, WrongCalendarStillGivesFormsButEmptyValueGivesNothing)
{
    clsValFecha f;
    f.strValor(QStringLiteral("31/02/2004"));
    EXPECT_FALSE(f.booVal_Correcto());
    EXPECT_EQ(f.strFecha_aaaammdd(), QStringLiteral("20040231"));
    f.strValor(QString());
    EXPECT_EQ(f.intError(), 0);
    EXPECT_EQ(f.strFecha_aaaammdd(), QString());
    EXPECT_TRUE(f.strFecha_aammdd().isEmpty());
    EXPECT_EQ(f.intDia(), 0);
    EXPECT_EQ(f.strSeparador(), QString());
}

TEST(ValFecha, SettingsReanalyseTheHeldValue)
{
    clsValFecha f;
    f.strValor(QStringLiteral("31122003"));
    ASSERT_TRUE(f.booVal_Correcto());
    f.Formato(tipffaaaammdd);
    EXPECT_EQ(f.intAno(), 3112);
    EXPECT_EQ(f.intMes(), 20);
    EXPECT_EQ(f.intDia(), 3);
    EXPECT_EQ(f.intError(), 11);
    f.Formato(tipffDDMMAAAA);
    EXPECT_TRUE(f.booVal_Correcto());

    f.strValor(QStringLiteral("01x02x2003"));
    EXPECT_EQ(f.intError(), 1);
    f.strSeparadores_Validos(QString());
    EXPECT_TRUE(f.booVal_Correcto());
    EXPECT_EQ(f.strSeparador(), QStringLiteral("x"));

    f.strValor(QStringLiteral("01/01/2400"));
    ASSERT_TRUE(f.booVal_Correcto());
    f.intAno_Mayor_Valido(2300);
    EXPECT_EQ(f.intError(), 12);
    for (int ignorado : {1499, 2501, 1500})  // out of range, or not above the earliest year
        f.intAno_Mayor_Valido(std::int16_t(ignorado));
    EXPECT_EQ(f.intAno_Mayor_Valido(), 2300);
    f.intAno_Menor_Valido(2300);  // not below the latest year
    EXPECT_EQ(f.intAno_Menor_Valido(), 1500);
    f.intAno_Menor_Valido(2000);
    EXPECT_EQ(f.intAno_Menor_Valido(), 2000);
    f.strValor(QStringLiteral("01/01/1999"));
    EXPECT_EQ(f.intError(), 13);
}

} // namespace
