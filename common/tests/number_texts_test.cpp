// Number texts: splitting, the database number form and amounts from number texts.
#include "BFG_FOR.h"

#include "runtime/MessageBox.h"
#include "runtime/Text.h"

#include <gtest/gtest.h>

namespace {

rt::Amount A(const char* text) { return *rt::Amount::parse(QString::fromUtf8(text)); }

struct Parts {
    const char* text;
    const char* sign;
    const char* integer;
    const char* decimals;
};

TEST(TrocearNumero, SplitsAtTheLastSeparatorAndCleansTheParts)
{
    struct Case {
        Parts p;
        const char* separator;
    };
    const Case cases[] = {
        {{"-1.234,50", "-", "1234", "5"}, ","},
        {{"12", "+", "12", "0"}, "."},
        {{"-", "-", "0", "0"}, ","},
        {{"0.50", "+", "0", "5"}, "."},
        {{".5", "+", "0", "5"}, "."},
        {{"12.", "+", "12", "0"}, "."},
        {{"", "+", "0", "0"}, "."},
        {{"  + 007 ", "+", "7", "0"}, ","},
        {{"1,5", "+", "15", "0"}, ",,"},  // a separator of two characters never matches
    };
    for (const Case& c : cases) {
        QString sign, integer, decimals;
        voidTrocearNumero(c.p.text, sign, integer, decimals, c.separator);
        EXPECT_EQ(sign, c.p.sign) << c.p.text;
        EXPECT_EQ(integer, c.p.integer) << c.p.text;
        EXPECT_EQ(decimals, c.p.decimals) << c.p.text;
    }
}

TEST(TrocearNumero, TypedTextChoosesItsSeparatorAndKeepsDigitsAsTyped)
{
    const Parts cases[] = {
        {"1.234.567,89", "", "1234567", "89"},
        {"1.5", "", "1", "5"},
        {"1.234.567", "", "1234567", ""},
        {"-3,5", "-", "3", "5"},
        {"1,5.3", "", "1", "53"},
        {",50", "", "", "50"},
        {"007,", "", "007", ""},
        {"", "", "", ""},
    };
    for (const Parts& c : cases) {
        QString sign = "x", integer = "x", decimals = "x";
        booTrocearNumero(c.text, sign, integer, decimals);
        EXPECT_EQ(sign, c.sign) << c.text;
        EXPECT_EQ(integer, c.integer) << c.text;
        EXPECT_EQ(decimals, c.decimals) << c.text;
    }
}

TEST(NumberTextHelpers, ZerosAndNonDigits)
{
    EXPECT_EQ(strEliminarCerosIzquierda("000"), "0");
    EXPECT_EQ(strEliminarCerosIzquierda("0120"), "120");
    EXPECT_EQ(strEliminarCerosIzquierda(""), "");
    EXPECT_EQ(strEliminarCerosDerecha("5.00"), "5.");
    EXPECT_EQ(strEliminarCerosDerecha("000"), "0");
    EXPECT_EQ(strEliminarCaracteresNoNumericos("a1-2.3b"), "123");
    EXPECT_EQ(strEliminarCaracteresNoNumericos("abc"), "0");
    EXPECT_EQ(strEliminarCaracteresNoNumericos(""), "0");
}

TEST(NumberTextHelpers, PowerAndDecimalRounding)
{
    EXPECT_EQ(lngPotencia(10, -1), 0.0);
    EXPECT_EQ(lngPotencia(10, 0), 1.0);
    EXPECT_EQ(lngPotencia(2, 10), 1024.0);

    struct Case {
        const char* digits;
        std::int16_t places;
        const char* text;
    };
    const Case cases[] = {
        {"995", 2, "1"}, {"5", 0, "1"}, {"49", 0, "0"}, {"5", 2, "0.5"},
        {"344", 2, "0.34"}, {"345", 2, "0.35"}, {"12", 2, "0.12"}, {"", 2, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(strRedondearDecimales(c.digits, c.places), c.text) << c.digits << "/" << c.places;
}

TEST(NumberTextHelpers, UnreadableDigitsShowTheModuleBoxAndCountAsZero)
{
    rt::ScopedRecordingBoxes boxes;
    // Integer digits that are not a number: the integer part stays 0, the fraction is kept.
    EXPECT_EQ(curCrearCurrency("+", "1x", "25", "E"), A("0.25"));
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().title, QStringLiteral(u"Funciones generales de conversión de formatos:curCrearCurrency"));
    EXPECT_EQ(boxes->last().kind, rt::BoxKind::Information);
    EXPECT_EQ(boxes->last().buttons, rt::BoxButtons::Ok);

    boxes->clear();
    EXPECT_EQ(strRedondearDecimales("ab", 2), "0");
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().title, QStringLiteral(u"Funciones generales de conversión de formatos:strRedondearDecimales"));

    // Kept digits that are not a number leave them at 0, but the dropped digits still round.
    boxes->clear();
    EXPECT_EQ(strRedondearDecimales("1x5", 2), "0.01");
    EXPECT_EQ(strRedondearDecimales("1x4", 2), "0");
    EXPECT_EQ(boxes->count(), 2u);
}

TEST(DatabaseNumberForm, NormalisesAnyNumberText)
{
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"1.234,56", "1234.56"}, {"1,234.56", "1234.56"}, {"1.234", "1.234"},
        {"-0,50", "-0.5"},       {"-0", "0"},             {"12abc", "12"},
        {"abc", "0"},            {" +007,500 ", "7.5"},   {"1e5", "1.5"},
        {"", "0"},               {"-", "0"},              {"7", "7"},
        {"-0.25", "-0.25"},      {"1234.5", "1234.5"},    {"0,00", "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(strFormalizarValorBaseDatos(c.in), c.out) << c.in;
}

TEST(AmountsFromText, AnyNumberText)
{
    struct Case {
        const char* in;
        const char* code;
        const char* amount;
    };
    const Case cases[] = {
        {"1.234,56", "E", "1234.56"}, {"12,345", "E", "12.35"}, {"1.234", "E", "1.23"},
        {"-5", "E", "-5"},            {"", "E", "0"},           {"12,5", "", "13"},
        {"12,4", "X", "12"},          {"12,995", "E", "13"},    {"-0,005", "E", "-0.01"},
        {"1234.5", "e", "1235"},  // the code is compared exactly
        // The last non-digit is the separator; a sign only leads; rounding carries into units.
        {"99,995", "E", "100"},       {"1e5", "E", "1.5"},      {"+-5", "E", "0.5"},
        {"- -5", "", "-1"},           {"5-", "E", "5"},         {"\t5", "E", "0.5"},
        {"0,0049", "E", "0"},         {"-0,4", "", "0"},        {"1,2,3", "E", "12.3"},
        {"000000000001234567", "E", "1234567"},                 {"99999999999999,5", "", "100000000000000"},
        {"0,000000000000000049", "E", "0"},                    {"12,3456789012345675", "E", "12.35"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(curBAS_VAL(c.in, c.code), A(c.amount)) << c.in << " " << c.code;
}

TEST(AmountsFromText, FixedFormatFields)
{
    struct Case {
        const char* in;
        const char* separator;
        std::int16_t count;
        const char* out;
    };
    const Case cases[] = {
        {"12345", ".", 2, "123.45"}, {"5", ".", 2, "0.05"}, {"", ".", 2, "0.00"},
        {"45", ".", 2, ".45"},       {"7", ".", 3, "0.007"}, {" 12 ", ".", 0, "12"},
        {"123", ",", -1, "123"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(insertarseparadordecimales(c.in, c.separator, c.count), c.out) << c.in;

    EXPECT_DOUBLE_EQ(curFic_VAL("0012345", "E"), 123.45);
    EXPECT_DOUBLE_EQ(curFic_VAL("5", "E"), 0.05);
    EXPECT_DOUBLE_EQ(curFic_VAL("000000000000", "E"), 0.0);
    EXPECT_DOUBLE_EQ(curFic_VAL(" 12 ", "N"), 12.0);
}

TEST(NumberTexts, FieldOfDigitsReadsAsTheGeneralReading)
{
    // The general reading of a field: its decimal point put in, then the amount of the text.
    auto general = [](const QString& t, const QString& code) {
        const QString texto = code == u"E" ? insertarseparadordecimales(t, QStringLiteral("."), 2) : rt::trim(t);
        return curBAS_VAL(texto, code).toDouble();
    };
    for (const char* t : {"10000", "5", "05", "0012345", "  42 ", "000000000000", "9999999999999", "1234567890123",
                          "12345678901234", "1 2", "12a", "-12", "+12", "", "   "})
        for (const char* code : {"E", "", "N"})
            EXPECT_EQ(curFic_VAL(QString::fromLatin1(t), QString::fromLatin1(code)),
                      general(QString::fromLatin1(t), QString::fromLatin1(code)))
                << t << " " << code;
}

} // namespace
