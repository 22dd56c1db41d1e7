// Value conversions between database text, memory value and screen text.
#include "BFG_FOR.h"
#include "FuncConversionYColecciones.h"

#include "runtime/MessageBox.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

rt::Amount A(const char* text) { return *rt::Amount::parse(QString::fromUtf8(text)); }

// ---- Separators, splitting, forming and rounding ----------------------------------------

TEST(Separators, AreFixed)
{
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(strSeparadorDecimal(), ",");
        EXPECT_EQ(strSeparadorMiles(), ".");
    }
}

TEST(SepararNumeroEnPartes, SplitsSkippingOtherCharacters)
{
    struct Case {
        const char* text;
        const char* separator;
        std::int16_t decimals;
        const char* sign;
        const char* integer;
        const char* digits;
    };
    const Case cases[] = {
        {"-1.234,5", ",", 4, "-", "1234", "5"},
        {"", ",", 4, "", "0", "0"},
        {"12,34567", ",", 4, "", "12", "3456"},
        {"12,34567", ",", 0, "", "12", "34567"},
        {"+ 1 2,3,4", ",", 4, "", "12", "34"},
        {",5", ",", 2, "", "0", "5"},
        {"-", ",", 2, "-", "0", "0"},
        {"7.5", ",", 2, "", "75", "0"},
    };
    for (const Case& c : cases) {
        QString sign = "x", integer = "x", digits = "x";
        SepararNumeroEnPartes(c.text, c.separator, sign, integer, digits, c.decimals);
        EXPECT_EQ(sign, c.sign) << c.text;
        EXPECT_EQ(integer, c.integer) << c.text;
        EXPECT_EQ(digits, c.digits) << c.text;
    }
}

TEST(curRedondear, RoundsHalfAwayFromZeroWithClampedDecimals)
{
    struct Case {
        const char* amount;
        std::int16_t decimals;
        const char* result;
    };
    const Case cases[] = {
        {"2.345", 2, "2.35"},   {"-2.345", 2, "-2.35"}, {"1.5", 0, "2"},     {"0.125", 2, "0.13"},
        {"0.1249", 2, "0.12"},  {"-0.5", 0, "-1"},      {"3.1416", 9, "3.1416"},
        {"2.7", -1, "3"},       {"0", 2, "0"},          {"-0.0049", 2, "0"}, {"9.9999", 3, "10"},
        {"922337203685477.5807", 4, "922337203685477.5807"},
    };
    for (const Case& c : cases) {
        bool ok = false;
        EXPECT_EQ(curRedondear(A(c.amount), c.decimals, &ok), A(c.result)) << c.amount;
        EXPECT_TRUE(ok);
    }
    // Rounding up past the largest amount overflows: no amount, with the overflow box.
    rt::ScopedRecordingBoxes cajas;
    bool ok = true;
    EXPECT_EQ(curRedondear(A("922337203685477.5807"), 3, &ok), A("0"));
    EXPECT_FALSE(ok);
    EXPECT_EQ(cajas->texts(), QStringList{QStringLiteral("Desbordamiento")});
}

TEST(curFormarCurrency, FormsTheAmountFromItsParts)
{
    EXPECT_EQ(curFormarCurrency("", "1234", "5"), A("1234.5"));
    EXPECT_EQ(curFormarCurrency(" - ", " 12 ", " 0034 "), A("-12.0034"));
    EXPECT_EQ(curFormarCurrency("+", "", ""), A("0"));
    EXPECT_EQ(curFormarCurrency("-", "0", "12345"), A("-0.1234"));  // 0.12345 to four decimals, half to even
}

TEST(curFormarCurrency, AnAmountTooLargeFailsWithItsBox)
{
    rt::ScopedRecordingBoxes boxes;
    const char* tooLarge[][2] = {
        {"99999999999999999999", "5"},            // integer part
        {"1", "99999999999999999999"},            // decimal digits
        {"922337203685477", "9999"},              // the sum
    };
    for (const auto& c : tooLarge) {
        boxes->clear();
        bool ok = true;
        EXPECT_EQ(curFormarCurrency("-", c[0], c[1], &ok), A("0")) << c[0];
        EXPECT_FALSE(ok);
        ASSERT_EQ(boxes->count(), 1u);
        EXPECT_EQ(boxes->last().text, "Importe demasiado grande");
        EXPECT_EQ(boxes->last().title, "");
        EXPECT_EQ(boxes->last().kind, rt::BoxKind::Information);
    }
    boxes->clear();
    bool ok = true;
    curFormarCurrency("", "12a", "", &ok);
    EXPECT_FALSE(ok);
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().title, "Formar Currency");
}

// ---- Thousands separators and whole numbers ---------------------------------------------

// The screen puts the minus sign in front, the SQL manager behind the digits.
TEST(strPonerSeparadoresMiles, GroupsByThreeWithTheSignWhereItsFormSays)
{
    const char* cases[][3] = {
        {"+1234", "1.234", "1.234"},          {"-1234567", "-1.234.567", "1.234.567-"},
        {"123", "123", "123"},                {"", "", ""},
        {"1234567", "1.234.567", "1.234.567"}, {" 1000 ", "1.000", "1.000"},
        {"-", "", ""},                        {"123456", "123.456", "123.456"},
        {"-1234", "-1.234", "1.234-"},        {"-12", "-12", "12-"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(strPonerSeparadoresMiles(c[0], SignoMiles::Delante), c[1]) << c[0];
        EXPECT_EQ(strPonerSeparadoresMiles(c[0], SignoMiles::Detras), c[2]) << c[0];
    }
}

TEST(strLNG_PAN_Long, WholeNumbersAndCodes)
{
    struct Case {
        std::int32_t value, length;
        bool showZero, thousands, isCode, zerosRight, zerosLeft;
        const char* text;
    };
    const Case cases[] = {
        {-7, 3, false, false, true, false, true, "007"},
        {12345, 3, false, false, true, false, false, "123"},
        {0, 0, false, false, false, false, false, ""},
        {0, 0, true, false, false, false, false, "0"},
        {-1234, 0, false, true, false, false, false, "-1.234"},
        {-1234567, 0, true, true, false, false, false, "-1.234.567"},
        {1234567, 0, false, true, false, false, false, "1.234.567"},
        {7, 3, false, false, true, true, false, "700"},
        {7, 3, false, false, true, true, true, "007"},   // left filling wins
        {7, 3, false, false, true, false, false, "7"},   // a code without filling flags
        {-7, 3, false, false, false, false, true, "-7"}, // not a code: sign kept, no filling
        {-7, -2, false, false, true, false, true, "-7"}, // negative length counts as 0
        {1234, 6, false, true, true, false, true, "001.234"},
        {-2147483647 - 1, 0, false, false, false, false, false, "-2147483648"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(strLNG_PAN_Long(c.value, c.length, c.showZero, c.thousands, c.isCode, c.zerosRight,
                                  c.zerosLeft),
                  c.text)
            << c.value << "/" << c.length;
}

// The SQL manager's form agrees with the screen's code form but for the place of the sign
// of a negative number grouped by thousands.
TEST(strLNG_PAN_Long, FixedWidthFormAgreesWithTheCodeForm)
{
    const char* fixed[][2] = {{"5", "005"}, {"-5", "005"}, {"12345", "123"}, {"123", "123"}};
    for (const auto& c : fixed)
        EXPECT_EQ(strLNG_PAN_Long(QString(c[0]).toInt(), 3, false, false, true), c[1]) << c[0];
    EXPECT_EQ(strLNG_PAN_Long(-1234, 0, false, true, false), "1.234-");
    EXPECT_EQ(strLNG_PAN_Long(-1234, 0, false, true, false, false, false), "-1.234");

    for (std::int32_t value : {0, 5, -5, 123, -1234, 12345, 1234567})
        for (std::int32_t length : {-1, 0, 3, 8})
            for (bool showZero : {false, true})
                for (bool thousands : {false, true})
                    for (bool fixedWidth : {false, true}) {
                        if (value < 0 && thousands && !(fixedWidth && length > 0))
                            continue;
                        EXPECT_EQ(strLNG_PAN_Long(value, length, showZero, thousands, fixedWidth),
                                  strLNG_PAN_Long(value, length, showZero, thousands, fixedWidth, false,
                                                  fixedWidth))
                            << value << "/" << length;
                    }
}

// ---- Texts ------------------------------------------------------------------------------

TEST(strMEM_PAN_String, TrimsCutsNormalisesAndFillsCodes)
{
    struct Case {
        const char* text;
        std::int32_t length;
        const char* kind;
        bool isCode, zerosRight, zerosLeft;
        const char* out;
    };
    const Case cases[] = {
        {" 1/2/03 ", 10, "fecha", false, false, false, "01-02-2003"},
        {" 1/2/03 ", 0, "fecha", false, false, false, "1/2/03"},
        {" 7:5 ", 8, " Hora ", false, false, false, "07:05:00"},
        {"  abc  ", 2, "", false, false, false, "ab"},
        {"ab  cd", 4, "TEXTO", false, false, false, "ab"},
        {"12", 5, "CODIGO", true, false, true, "00012"},
        {"1A", 5, "CODIGO", true, false, true, "1A"},
        {"12", 5, "CODIGO", true, true, false, "12000"},
        {"12", 5, "CODIGO", true, true, true, "00012000"},  // the same fill on both sides
        {"12", 5, "CODIGO", false, false, true, "12"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(strMEM_PAN_String(c.text, c.length, c.kind, c.isCode, c.zerosRight, c.zerosLeft), c.out)
            << c.text;
}

TEST(strMEM_PAN_String, ShortFormAgreesWithTheLongForm)
{
    for (const char* text : {" 1/2/03 ", "  abc  ", "12", "", "23:59:59"})
        for (std::int32_t length : {-1, 0, 2, 5, 10})
            for (const char* kind : {"", "FECHA", "hora", "CODIGO"})
                EXPECT_EQ(strMEM_PAN_String(text, length, kind),
                          strMEM_PAN_String(text, length, kind, false, false, false))
                    << text << "/" << length << "/" << kind;
}

TEST(ScreenTexts, BooleansAndDigitTest)
{
    EXPECT_EQ(strMEM_PAN_Boolean(true), "S");
    EXPECT_EQ(strMEM_PAN_Boolean(false), "N");
    EXPECT_EQ(strPAN_MEM_Boolean(" s "), "True");
    EXPECT_EQ(strPAN_MEM_Boolean("SI"), "False");
    EXPECT_EQ(strPAN_MEM_Boolean(""), "False");
    EXPECT_TRUE(booSoloDigitos(""));
    EXPECT_TRUE(booSoloDigitos("0123"));
    EXPECT_FALSE(booSoloDigitos("12 "));
    EXPECT_FALSE(booSoloDigitos("-1"));
}

// ---- Amounts on screen ------------------------------------------------------------------

TEST(strMEM_PAN_Currency, WritesTheScreenForm)
{
    struct Case {
        const char* amount;
        bool thousands;
        std::int16_t decimals;
        bool showZero;
        const char* text;
    };
    const Case cases[] = {
        {"1234567.891", true, 2, false, "1.234.567,89"},
        {"-0.5", false, 0, false, "-1"},
        {"0", false, 2, true, "0,00"},
        {"0", false, 2, false, ""},
        {"0.001", false, 2, false, "0,00"},
        {"-2.345", false, 2, false, "-2,35"},
        {"12.5", false, 7, false, "12,5000"},
        {"-1234567.5", true, 1, false, "-1.234.567,5"},
        {"0.5", false, -3, false, "1"},
        {"-0.004", false, 2, false, "0,00"},
        {"0", false, 0, true, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(strMEM_PAN_Currency(A(c.amount), c.thousands, c.decimals, c.showZero), c.text) << c.amount;
}

TEST(curPAN_MEM_Currency, ReadsTheScreenForm)
{
    struct Case {
        const char* text;
        std::int32_t decimals;
        const char* amount;
    };
    const Case cases[] = {
        {"1.234,567", 2, "1234.57"}, {"12,34567", 2, "12.35"}, {"12.5", 2, "125"},
        {"", 2, "0"},                {" -3,5 ", 0, "-4"},      {"1.234.567,891", 7, "1234567.891"},
        {"+0,125", 2, "0.13"},
    };
    for (const Case& c : cases) {
        bool ok = false;
        EXPECT_EQ(curPAN_MEM_Currency(c.text, c.decimals, &ok), A(c.amount)) << c.text;
        EXPECT_TRUE(ok);
    }
}

TEST(curPAN_MEM_Currency, PlainFormsOfTheDataFiles)
{
    // Sign, digits and one decimal mark, at and past the lengths read without the general
    // parse: every one the amount the general reading gives.
    struct Case {
        const char* text;
        std::int32_t decimals;
        const char* amount;
    };
    const Case cases[] = {
        {"0000012345", 2, "12345"},        {"  -0012,5 ", 2, "-12.5"},       {"+7", 0, "7"},
        {"-", 2, "0"},                     {"5,", 2, "5"},                   {",5", 2, "0.5"},
        {"12,3456", 2, "12.35"},           {"12,34567", 4, "12.3456"},       {"12,3455", 3, "12.346"},
        {"99999999999999,9999", 4, "99999999999999.9999"},
        {"000000000000000012,5", 2, "12.5"}, {"1,2,3", 2, "1.23"},          {"  ", 2, "0"},
        {"922337203685477", 2, "922337203685477"}, {"-0000000000000000000000042", 0, "-42"},
    };
    for (const Case& c : cases) {
        bool ok = false;
        EXPECT_EQ(curPAN_MEM_Currency(c.text, c.decimals, &ok), A(c.amount)) << c.text;
        EXPECT_TRUE(ok) << c.text;
    }
}

TEST(curPAN_MEM_Currency, ScreenTextsReadBackToTheAmountShown)
{
    for (const char* a : {"1234567.89", "-0.5", "0.01", "-987654321.12", "922337203685477.58"})
        for (bool thousands : {false, true})
            EXPECT_EQ(curPAN_MEM_Currency(strMEM_PAN_Currency(A(a), thousands, 2, true), 2), A(a)) << a;
}

// ---- Database to memory -----------------------------------------------------------------

TEST(strBAS_MEM, TextsAndDates)
{
    struct Case {
        const char* text;
        std::int32_t length;
        const char* type;
        const char* out;
    };
    const Case cases[] = {
        {"2003-12-31", 0, "FEC", "31-12-2003"},
        {"2003-12-31 10:00", 0, "FEC", ""},
        {" 2003-02-30 ", 0, " fec ", ""},
        {" ABCDEF ", 3, "TXT", "ABC"},
        {" AB CDEF ", 3, "NUM", "AB"},
        {" ABC ", 3, "TXT", "ABC"},
        {" ABC ", 0, "TXT", "ABC"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(strBAS_MEM(c.text, c.length, c.type), c.out) << c.text;
    EXPECT_EQ(strBAS_MEM_Fecha("2004-02-29"), "29-02-2004");
    EXPECT_EQ(strBAS_MEM_Fecha("2003-02-29"), "");
}

TEST(lngBAS_MEM, LeadingNumberRoundedHalfToEven)
{
    struct Case {
        const char* text;
        std::int32_t length;
        std::int32_t value;
    };
    const Case cases[] = {
        {"", 0, 0},     {" 12 ", 0, 12}, {"2.5", 0, 2}, {"3.5", 0, 4}, {"1.234", 0, 1},
        {"12abc", 0, 12}, {"12345", 2, 12}, {"-7", 0, -7}, {"1,5", 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lngBAS_MEM(c.text, c.length), c.value) << c.text;

    rt::ScopedRecordingBoxes boxes;
    EXPECT_EQ(lngBAS_MEM("99999999999", 0), 0);
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().title, "(long) BAS -> MEM");
}

TEST(booBAS_MEM_Boolean, OnlySIsTrue)
{
    EXPECT_TRUE(booBAS_MEM_Boolean(" s "));
    EXPECT_TRUE(booBAS_MEM_Boolean("S"));
    EXPECT_FALSE(booBAS_MEM_Boolean("SI"));
    EXPECT_FALSE(booBAS_MEM_Boolean(""));
    EXPECT_FALSE(booBAS_MEM_Boolean("N"));
}

TEST(curBAS_MEM_Currency, ReadsDatabaseAndScreenAmountTexts)
{
    struct Case {
        const char* text;
        std::int32_t decimals;
        const char* amount;
    };
    const Case cases[] = {
        {"1234.56", 2, "1234.56"},  {"1234,56", 2, "1234.56"},
        {"1.234,56", 2, "1234.56"},  // dots are thousands marks beside a comma
        {"-0.5", 2, "-0.5"},        {"", 2, "0"},             {"1234.567", 2, "1234.57"},
        {"12", 2, "12"},            {"1234.5", 0, "1235"},    {"  -12.3456 ", 4, "-12.3456"},
        {"1.234.567,8", 2, "1234567.8"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(curBAS_MEM_Currency(c.text, c.decimals), A(c.amount)) << c.text;
}

// ---- Memory to database -----------------------------------------------------------------

TEST(strMEM_BAS_Currency, DatabaseAmountTexts)
{
    struct Case {
        const char* amount;
        std::int32_t decimals;
        const char* text;
    };
    const Case cases[] = {
        {"1234.5", 2, "1234.50"}, {"-1234.5678", 2, "-1234.57"}, {"1234.5", 0, "1235"},
        {"0", 2, ""},             {"0.001", 2, "0.00"},          {"1234567.5", 9, "1234567.5000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(strMEM_BAS_Currency(A(c.amount), c.decimals), c.text) << c.amount;
}

// The database text is the screen text without thousands marks and with "." for the mark,
// over amounts around every rounding edge, signs, sizes and decimals.
TEST(strMEM_BAS_Currency, AgreesWithTheScreenTextEverywhere)
{
    std::vector<std::int64_t> raws;
    for (std::int64_t base : {0LL, 1LL, 10000LL, 12345678LL, 99999999LL, 1000000000000LL, 99999999999999995LL})
        for (std::int64_t delta : {-50LL, -49LL, -5LL, -1LL, 0LL, 1LL, 4LL, 5LL, 49LL, 50LL, 51LL, 500LL, 4999LL, 5000LL})
            for (std::int64_t sign : {1LL, -1LL})
                raws.push_back(sign * (base + delta));
    for (std::int64_t raw : raws)
        for (std::int32_t d : {-1, 0, 1, 2, 3, 4, 7}) {
            const rt::Amount a = rt::Amount::fromRaw(raw);
            QString screen = strMEM_PAN_Currency(a, false, std::int16_t(std::clamp(d, 0, 4)), false);
            screen.replace(strSeparadorDecimal(), QStringLiteral("."));
            EXPECT_EQ(strMEM_BAS_Currency(a, d), screen) << raw << " " << d;
        }
}

TEST(strMEM_BAS_Currency, DatabaseTextsReadBackToTheAmount)
{
    for (const char* a : {"1234.5", "-1234.5678", "0.0001", "-987654321.1234"})
        EXPECT_EQ(curBAS_MEM_Currency(strMEM_BAS_Currency(A(a), 4), 4), A(a)) << a;
}

TEST(strMEM_BAS, ByTheValueType)
{
    rt::ScopedRecordingBoxes boxes;
    EXPECT_EQ(strMEM_BAS(std::int32_t(0), 0), "");
    EXPECT_EQ(strMEM_BAS(std::int32_t(-42), 5), "-42");
    EXPECT_EQ(strMEM_BAS(std::int32_t(1234567), 0), "1234567");
    EXPECT_EQ(strMEM_BAS(A("0"), 2), "");
    EXPECT_EQ(strMEM_BAS(A("1234.5"), 2), "1234.50");
    EXPECT_EQ(strMEM_BAS(false, 0), "N");
    EXPECT_EQ(strMEM_BAS(true, 0), "S");
    EXPECT_EQ(strMEM_BAS(QStringLiteral("  abc  "), 2), "ab");
    EXPECT_EQ(strMEM_BAS(QStringLiteral("  abc  "), 0), "abc");
    EXPECT_EQ(strMEM_BAS(QStringLiteral("ab  cd "), 4), "ab");
    EXPECT_EQ(strMEM_BAS(QStringLiteral(" abc"), 3), "abc");
    EXPECT_EQ(strMEM_BAS(std::numeric_limits<std::int32_t>::min(), 2), "-2147483648");
    EXPECT_EQ(boxes->count(), 0u);
}

TEST(strMEM_BAS, UntreatableTypesShowTheirTypeCode)
{
    const struct {
        rt::Variant value;
        const char* code;
    } cases[] = {
        {rt::Variant(std::int16_t(5)), "2"}, {rt::Variant(), "0"}, {rt::Variant::null(), "1"},
        {rt::Variant(2.5), "5"}, {rt::Variant(QDateTime(QDate(2003, 1, 5), QTime())), "7"},
    };
    for (const auto& c : cases) {
        rt::ScopedRecordingBoxes boxes;
        EXPECT_EQ(strMEM_BAS(c.value, 2), "");
        ASSERT_EQ(boxes->count(), 1u);
        EXPECT_EQ(boxes->last().text, QStringLiteral("Variable de tipo no tratable '%1'").arg(c.code));
        EXPECT_EQ(boxes->last().title, "");
        EXPECT_EQ(boxes->last().kind, rt::BoxKind::Information);
    }
}

// ---- Dates and times --------------------------------------------------------------------

TEST(Dates, NormaliseTypedDates)
{
    const char* cases[][2] = {
        {"311203", "31-12-2003"},   {"31122003", "31-12-2003"}, {"1/2/51", "01-02-1951"},
        {"1.2.50", "01-02-2050"},   {"31/12", "31-12-2000"},    {"5/1/2003", "05-01-2003"},
        {" 29-02-2004 ", "29-02-2004"},
        {"32/01/2003", ""},         {"31/04/2003", ""},         {"0/1/2003", ""},
        {"3112003", ""},            {"29/02/2003", ""},         {"30/02/2004", ""},
        {"", ""},                   {"abc", ""},                {"1/13/2003", ""},
        {"1/1/10000", ""},          {"1/1/500", "01-01-0500"},  {"15 / 6 / 2003 x", "15-06-2003"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(strNormalizarFecha(c[0]), c[1]) << c[0];
}

TEST(Dates, SplitsAndRewrites)
{
    std::int32_t d = -1, m = -1, y = -1;
    DescomponerFecha("31", d, m, y);
    EXPECT_EQ(d, 31);
    EXPECT_EQ(m, 0);
    EXPECT_EQ(y, 2000);
    DescomponerFecha("1/2/3/4", d, m, y);  // further separators are ignored
    EXPECT_EQ(d, 1);
    EXPECT_EQ(m, 2);
    EXPECT_EQ(y, 2034);
    EXPECT_EQ(strFormatoFecha("5/1/2003"), "05-01-2003");
    EXPECT_EQ(strFormatoFecha("31/2/2003"), "");
}

TEST(Dates, DatabaseDateFromAnyTypedDate)
{
    const char* cases[][2] = {
        {"5/1/2003", "2003-01-05"}, {"31-13-2003", ""}, {"", ""}, {"311203", "2003-12-31"},
        {"05-01-2003", "2003-01-05"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(strMEM_BAS_Fecha(c[0]), c[1]) << c[0];
}

TEST(Times, NormaliseTypedTimes)
{
    const char* cases[][2] = {
        {"7:5", "07:05:00"}, {"23:59:59", "23:59:59"}, {"24:00", ""}, {"12:60", ""},
        {"1230", ""},        {"", ""},                 {" 0:0:0 ", "00:00:00"}, {"1:2:3:4", "01:02:34"},
        {"12h30", ""},  // letters are skipped: 1230 hours
    };
    for (const auto& c : cases)
        EXPECT_EQ(strNormalizarHora(c[0]), c[1]) << c[0];
}

// ---- Screen to memory -------------------------------------------------------------------

namespace screen {

TEST(strCambiarPuntoPorComa, OnlyALonePointBecomesTheDecimalSeparator)
{
    const char* cases[][2] = {{"12.5", "12,5"}, {"1.234.5", "1.234.5"}, {"1,5", "1,5"}, {"", ""}, {"1.2,3", "1.2,3"}};
    for (const auto& c : cases)
        EXPECT_EQ(strCambiarPuntoPorComa(c[0]), c[1]) << c[0];
}

TEST(strPAN_MEM_String, TrimsCutsAndNormalises)
{
    struct Case {
        const char* text;
        std::int32_t length;
        const char* kind;
        const char* out;
    };
    const Case cases[] = {
        {" 1/2/03 ", 10, " fecha ", "01-02-2003"}, {" 1/2/03 ", 0, "FECHA", "1/2/03"},
        {"31/02/2003", 10, "FECHA", ""},           {"7:5", 8, "HORA", "07:05:00"},
        {" abcdef ", 3, "TEXTO", "abc"},           {"ab cd", 3, "", "ab"},
        {" abc ", 5, "CODIGO", "abc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(strPAN_MEM_String(c.text, c.length, c.kind), c.out) << c.text;
}

TEST(lngPAN_MEM, ReadsBackWhatTheScreenShows)
{
    struct Case {
        const char* text;
        std::int32_t value;
    };
    const Case cases[] = {
        {"1.234", 1234},       {"1.234.567", 1234567}, {"1.234-", -1234}, {"-1.234", -1234},
        {" 12 ", 12},          {"", 0},                {"abc", 0},        {"1,5", 1},
        {"2 5", 25},           {"-", 0},               {"+7", 7},
        // A "." is a thousands mark only between groups of three digits; elsewhere it is
        // the decimal point of the leading-number reading (halves to even).
        {"12.345.678", 12345678}, {"-12.345.678", -12345678}, {"1.234,5", 1234},
        {"2.5", 2},            {"12.5", 12},           {"1.5E3", 1500},   {"1.2345", 1},
        {"1.23", 1},           {"1234.567", 1235},     {"1.234.56", 1},   {"3.5", 4},
    };
    for (const Case& c : cases) {
        bool ok = false;
        EXPECT_EQ(lngPAN_MEM(c.text, &ok), c.value) << c.text;
        EXPECT_TRUE(ok);
    }
    // Every whole number shown, with or without thousands marks, reads back unchanged.
    for (std::int32_t v : {0, 7, -7, 999, 1000, -1234, 1234567, -2147483647 - 1, 2147483647})
        for (bool thousands : {false, true})
            EXPECT_EQ(lngPAN_MEM(strLNG_PAN_Long(v, 0, true, thousands, false, false, false)), v) << v;
}

TEST(lngPAN_MEM, PlainWholeNumbers)
{
    struct Case {
        const char* text;
        std::int32_t value;
    };
    const Case cases[] = {
        {"000012345", 12345}, {" -0042 ", -42}, {"+0", 0}, {"999999999", 999999999},
        {"2147483647", 2147483647}, {"0000000000012", 12}, {"12-", -12}, {"-2147483648", -2147483647 - 1},
        {"1000000000", 1000000000}, {"-000000000000999999999", -999999999},
    };
    for (const Case& c : cases) {
        bool ok = false;
        EXPECT_EQ(lngPAN_MEM(c.text, &ok), c.value) << c.text;
        EXPECT_TRUE(ok) << c.text;
    }
}

TEST(lngPAN_MEM, ANumberBeyondThirtyTwoBitsFails)
{
    rt::ScopedRecordingBoxes boxes;
    bool ok = true;
    EXPECT_EQ(lngPAN_MEM("2.147.483.648", &ok), 0);
    EXPECT_FALSE(ok);
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().title, "PAN->MEM (long)");
}

TEST(varPAN_MEM, ConvertsByMemoryType)
{
    struct Case {
        const char* text;
        const char* type;
        std::int32_t length, decimals;
        const char* kind;
        bool pointComma, sign;
        rt::Variant value;
        const char* textAfter;
    };
    const Case cases[] = {
        {"12.5", "CUR", 0, 2, "IMPORTE", true, false, A("12.5"), "12,5"},
        {"12.5", "CUR", 0, 2, "IMPORTE", false, false, A("125"), "12.5"},
        {" 1.234,567 ", " cur ", 0, 2, "IMPORTE", true, false, A("1234.57"), "1.234,567"},
        {"-3,5", "CUR", 0, 2, "IMPORTE", false, false, A("0"), "-3,5"},
        {"-3,5", "CUR", 0, 2, "IMPORTE", false, true, A("-3.5"), "-3,5"},
        {"-3", "LNG", 0, 0, "NUMERO", false, false, rt::Variant(std::int32_t(0)), "-3"},
        {"-3", "LNG", 0, 0, "NUMERO", false, true, rt::Variant(std::int32_t(-3)), "-3"},
        {" 1.234 ", "LNG", 0, 0, "NUMERO", false, false, rt::Variant(std::int32_t(1234)), "1.234"},
        {"s", "BOO", 0, 0, "", false, false, rt::Variant(true), "s"},
        {"N", "boo", 0, 0, "", false, false, rt::Variant(false), "N"},
        {" 5/1/03 ", "STR", 10, 0, "FECHA", false, false, rt::Variant("05-01-2003"), "5/1/03"},
        {" abcdef ", "STR", 3, 0, "TEXTO", false, false, rt::Variant("abc"), "abcdef"},
    };
    rt::ScopedRecordingBoxes boxes;
    for (const Case& c : cases) {
        QString text = c.text;
        bool ok = false;
        EXPECT_EQ(varPAN_MEM(text, c.type, c.length, c.decimals, c.kind, c.pointComma, c.sign, &ok), c.value)
            << c.text << " " << c.type;
        EXPECT_TRUE(ok);
        EXPECT_EQ(text, c.textAfter) << c.text;
    }
    EXPECT_EQ(boxes->count(), 0u);
}

TEST(varPAN_MEM, AnUnknownMemoryTypeGivesTheText)
{
    rt::ScopedRecordingBoxes boxes;
    QString text = " x ";
    EXPECT_EQ(varPAN_MEM(text, "DBL", 0, 0, "", false, false), rt::Variant("x"));
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().text, "Variable de tipo no tratable 'DBL'");
    EXPECT_EQ(boxes->last().title, "");
}

TEST(varPAN_MEM, ANumberTooLargeForItsTypeFailsInsteadOfStoringAnotherValue)
{
    struct Case {
        const char* text;
        const char* type;
        std::int32_t decimals;
        const char* box;
    };
    const Case cases[] = {
        {"99999999999999999999,25", "CUR", 2, "Importe demasiado grande"},
        {"922.337.203.685.477,5", "CUR", 0, "Desbordamiento"},  // fits, but not once rounded
        {"99999999999", "LNG", 0, "Desbordamiento"},
    };
    for (const Case& c : cases) {
        rt::ScopedRecordingBoxes boxes;
        QString text = c.text;
        bool ok = true;
        const rt::Variant v = varPAN_MEM(text, c.type, 0, c.decimals, "", false, true, &ok);
        EXPECT_FALSE(ok) << c.text;
        EXPECT_TRUE(v.isEmpty()) << c.text;
        ASSERT_EQ(boxes->count(), 1u) << c.text;
        EXPECT_EQ(boxes->last().text, c.box);

        if (std::string(c.type) == "CUR") {
            ok = true;
            EXPECT_EQ(curPAN_MEM_Currency(c.text, c.decimals, &ok), A("0"));
            EXPECT_FALSE(ok) << c.text;
        }
    }
}

// ---- Memory to screen -------------------------------------------------------------------

TEST(strMEM_PAN, ChoosesByTheValueType)
{
    rt::ScopedRecordingBoxes boxes;
    // length, decimals, show-zero, is-code, thousands, kind, zeros-left, zeros-right
    EXPECT_EQ(strMEM_PAN(std::int32_t(-7), 3, 0, false, true, false, "CODIGO", true, false), "007");
    EXPECT_EQ(strMEM_PAN(std::int32_t(7), 3, 0, false, true, false, "CODIGO", false, true), "700");
    EXPECT_EQ(strMEM_PAN(std::int32_t(1234), 0, 0, false, false, true, "NUMERO", false, false), "1.234");
    EXPECT_EQ(strMEM_PAN(std::int32_t(-1234), 0, 0, false, false, true, "NUMERO", false, false), "-1.234");
    EXPECT_EQ(strMEM_PAN(A("1234567.891"), 21, 2, false, false, true, "IMPORTE", false, false), "1.234.567,89");
    EXPECT_EQ(strMEM_PAN(A("0"), 21, 2, true, false, false, "IMPORTE", false, false), "0,00");
    EXPECT_EQ(strMEM_PAN(A("12.5"), 21, 7, false, false, false, "IMPORTE", false, false), "12,5000");
    EXPECT_EQ(strMEM_PAN(QStringLiteral("12"), 5, 0, false, true, false, "CODIGO", true, false), "00012");
    EXPECT_EQ(strMEM_PAN(QStringLiteral("12"), 5, 0, false, true, false, "CODIGO", false, true), "12000");
    EXPECT_EQ(strMEM_PAN(QStringLiteral("2003-1-5"), 10, 0, false, false, false, "FECHA", false, false), "");
    EXPECT_EQ(strMEM_PAN(QStringLiteral("5-1-2003"), 10, 0, false, false, false, "FECHA", false, false), "05-01-2003");
    EXPECT_EQ(strMEM_PAN(true, 1, 0, false, false, false, "", false, false), "S");
    EXPECT_EQ(boxes->count(), 0u);

    EXPECT_EQ(strMEM_PAN(2.5, 0, 0, false, false, false, "", false, false), "");
    EXPECT_EQ(strMEM_PAN(std::int16_t(3), 0, 0, false, false, false, "", false, false), "");
    ASSERT_EQ(boxes->count(), 2u);
    EXPECT_EQ(boxes->texts(), QStringList({"Variable de tipo no tratable '5'", "Variable de tipo no tratable '2'"}));
    EXPECT_EQ(boxes->last().title, "");
}

TEST(strMEM_PAN, MemoryValuesSurviveAScreenRoundTrip)
{
    struct Case {
        rt::Variant value;
        const char* type;
        bool thousands;
    };
    const Case cases[] = {
        {A("1234567.89"), "CUR", true},  {A("-0.5"), "CUR", true},  {A("1234.5"), "CUR", false},
        {rt::Variant(std::int32_t(1234567)), "LNG", true}, {rt::Variant(std::int32_t(-1234)), "LNG", true},
        {rt::Variant(std::int32_t(999)), "LNG", true},     {rt::Variant(true), "BOO", false},
        {rt::Variant(false), "BOO", false},                {rt::Variant("31-12-2003"), "STR", false},
    };
    for (const Case& c : cases) {
        QString text = strMEM_PAN(c.value, 10, 2, true, false, c.thousands,
                                  std::string(c.type) == "STR" ? "FECHA" : "", false, false);
        bool ok = false;
        EXPECT_EQ(varPAN_MEM(text, c.type, 10, 2, std::string(c.type) == "STR" ? "FECHA" : "", false, true, &ok),
                  c.value)
            << text.toStdString();
        EXPECT_TRUE(ok);
    }
}

} // namespace screen

} // namespace

TEST(BFG_FOR, CurrencyScreenText)
{
    const std::pair<const char*, const char*> casos[] = {
        {"1234.56", "1.234,56"}, {"-0.5", "-0,50"}, {"0", ""}, {"0.01", "0,01"},
        {"1234567.5", "1.234.567,50"}, {"999.995", "1.000,00"}, {"12", "12,00"},
    };
    for (const auto& [valor, texto] : casos)
        EXPECT_EQ(strCurrencyVAL_PAN(*rt::Amount::parse(valor), "E"), texto) << valor;
    EXPECT_EQ(strCurrencyVAL_PAN(*rt::Amount::parse("-1234.56"), "P"), "-1.235");
}
