#include "runtime/Amount.h"
#include "runtime/Collection.h"
#include "runtime/Error.h"
#include "runtime/LineIO.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"
#include "runtime/Variant.h"

#include <QBuffer>
#include <clocale>
#include <gtest/gtest.h>

using namespace rt;

static int errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const RuntimeError& e) {
        return e.number();
    }
    return 0;
}

TEST(Collection, KeysFoldCaseIncludingAccentsAndFailWithRuntimeNumbers)
{
    Collection c;
    c.add(QString("uno"), "K_1");
    c.add(QString("eñe"), "año");
    c.add(QString("sin clave"));
    EXPECT_EQ(c.count(), 3);
    EXPECT_EQ(c.item("k_1").asString(), "uno");
    EXPECT_EQ(c.item("AÑO").asString(), "eñe");
    EXPECT_EQ(errorOf([&] { c.add(QString("x"), "K_1"); }), 457);
    EXPECT_EQ(errorOf([&] { c.add(QString("x"), "AñO"); }), 457);
    EXPECT_EQ(errorOf([&] { c.item("K_9"); }), 5);
    EXPECT_EQ(errorOf([&] { c.item(0); }), 9);
    EXPECT_EQ(errorOf([&] { c.item(4); }), 9);
    EXPECT_EQ(c.count(), 3);
}

TEST(Collection, RemovalRenumbersAndKeepsKeysRight)
{
    Collection c;
    for (int i = 1; i <= 5; ++i)
        c.add(std::int32_t(i), QString("K_%1").arg(i));
    c.remove(1);
    c.remove("K_3");
    ASSERT_EQ(c.count(), 3);
    EXPECT_EQ(c.item(1).asLong(), 2);
    EXPECT_EQ(c.item(2).asLong(), 4);
    EXPECT_EQ(c.indexOf("K_5"), 3);
    EXPECT_EQ(c.item("K_4").asLong(), 4);
    c.add(std::int32_t(1), "K_1");  // a removed key can be used again
    EXPECT_EQ(c.indexOf("K_1"), 4);
    c.addBefore(std::int32_t(0), nullptr, 1);
    EXPECT_EQ(c.item("K_2").asLong(), 2);
    EXPECT_EQ(c.indexOf("K_2"), 2);
    EXPECT_EQ(errorOf([&] { c.remove("K_3"); }), 5);
    EXPECT_EQ(errorOf([&] { c.remove(9); }), 9);
}

TEST(Collection, HoldsObjects)
{
    auto inner = newCollection();
    inner->add(QString("v"), "K");
    Collection outer;
    outer.add(inner, "DECLARANTE");
    EXPECT_EQ(outer.object<Collection>("declarante")->item("k").asString(), "v");
    EXPECT_EQ(errorOf([&] { outer.item(1).asString(); }), 13);
}

TEST(Variant, TypeCodes)
{
    EXPECT_EQ(Variant().type(), 0);
    EXPECT_EQ(Variant::null().type(), 1);
    EXPECT_EQ(Variant(std::int16_t(1)).type(), 2);
    EXPECT_EQ(Variant(std::int32_t(1)).type(), 3);
    EXPECT_EQ(Variant(1.5).type(), 5);
    EXPECT_EQ(Variant(Amount::fromInt(1)).type(), 6);
    EXPECT_EQ(Variant(QDateTime(QDate(2003, 1, 5), QTime(0, 0))).type(), 7);
    EXPECT_EQ(Variant(QString("a")).type(), 8);
    EXPECT_EQ(Variant(newCollection()).type(), 9);
    EXPECT_EQ(Variant(true).type(), 11);
    EXPECT_EQ(Variant(QDateTime(QDate(2003, 1, 5), QTime(0, 0))).toText(), "05/01/2003");
    EXPECT_EQ(Variant(0.1).toText(), "0.1");
}

TEST(Amount, ParsesAndFormatsExactly)
{
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        {"0", "0"}, {"1234.56", "1234.56"}, {"-0.25", "-0.25"}, {"  7 ", "7"}, {"+3.10", "3.1"},
        {"0.00005", "0"}, {"0.00015", "0.0002"}, {"0.000151", "0.0002"}, {"922337203685477.5807", "922337203685477.5807"},
    };
    for (const auto& c : cases) {
        auto a = Amount::parse(c.in);
        ASSERT_TRUE(a) << c.in;
        EXPECT_EQ(a->toString(), c.out) << c.in;
    }
    for (const char* bad : {"", "-", ".", "1,5", "1e3", "12a", "922337203685477.5808"})
        EXPECT_FALSE(Amount::parse(bad)) << bad;
}

TEST(Amount, ArithmeticRoundingAndOverflow)
{
    const Amount a = *Amount::parse("33.33");
    const Amount pct = *Amount::parse("0.15");
    EXPECT_EQ((a * pct).toString(), "4.9995");
    EXPECT_EQ((a * pct).rounded(2).toString(), "5");
    EXPECT_EQ(Amount::parse("-2.345")->rounded(2).toString(), "-2.35");
    EXPECT_EQ(Amount::parse("2.344")->toFixed(2), "2.34");
    EXPECT_EQ(Amount::parse("-0.5")->toFixed(0), "-1");
    EXPECT_EQ(Amount::fromInt(10).operator/(Amount::fromInt(4)).toString(), "2.5");
    EXPECT_EQ(errorOf([] { Amount::fromInt(1) / Amount(); }), 11);
    EXPECT_EQ(errorOf([] { Amount::fromRaw(INT64_MAX) + Amount::fromRaw(1); }), 6);
    EXPECT_EQ(Amount::fromDouble(0.1).toString(), "0.1");
}

TEST(Text, LeadingNumberReader)
{
    struct Case { const char* in; double out; };
    const Case cases[] = {
        {"", 0}, {"abc", 0}, {"1 2", 12}, {"12.5abc", 12.5}, {"  -3.25", -3.25}, {"+4", 4},
        {"1.2.3", 1.2}, {"1,5", 1}, {"2e2x", 200}, {"7e", 7}, {".5", 0.5}, {"- 1", -1},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(val(c.in), c.out) << c.in;
}

TEST(Text, WholeNumberConversionsRoundHalvesToEven)
{
    EXPECT_EQ(clng(QString("2.5")), 2);
    EXPECT_EQ(clng(QString("3.5")), 4);
    EXPECT_EQ(clng(QString("-2.5")), -2);
    EXPECT_EQ(clng(QString(" 12 ")), 12);
    EXPECT_EQ(clng(2.5000001), 3);
    EXPECT_EQ(cint(QString("-3.5")), -4);
    EXPECT_EQ(errorOf([] { clng(QString("12a")); }), 13);
    EXPECT_EQ(errorOf([] { cint(QString("40000")); }), 6);
    EXPECT_EQ(errorOf([] { clng(3e10); }), 6);
    EXPECT_EQ(ccur(QString("1.23456")).toString(), "1.2346");
}

TEST(Text, NumberPatterns)
{
    EXPECT_EQ(formatNumber(1.5, "#0.0000"), "1.5000");
    EXPECT_EQ(formatNumber(-0.5, "#0.0000"), "-0.5000");
    EXPECT_EQ(formatNumber(1234567.891, "#,##0.00"), "1,234,567.89");
    EXPECT_EQ(formatNumber(0.125, "0.00"), "0.13");
    EXPECT_EQ(formatNumber(0.25, "#.##"), ".25");
    EXPECT_EQ(formatNumber(7.0, "000"), "007");
    EXPECT_EQ(formatNumber(*Amount::parse("-12.34565"), "#0.000"), "-12.346");
    EXPECT_EQ(formatNumber(-0.00001, "0.00"), "0.00");
}

TEST(Text, TrimTouchesSpacesOnly)
{
    EXPECT_EQ(trim("  a b  "), "a b");
    EXPECT_EQ(trim("\ta\t"), "\ta\t");
    EXPECT_EQ(instr("abcabc", "c", 4), 6);
    EXPECT_EQ(mid("abc", 5), "");
}

TEST(Text, CodePages)
{
    const QString s = QString::fromUtf8("Ñandú €");
    const QByteArray ansi = toAnsi(s);
    EXPECT_EQ(ansi, QByteArray("\xD1" "and\xFA \x80"));
    EXPECT_EQ(fromAnsi(ansi), s);
    const QByteArray oem = toOem(QString::fromUtf8("ñÑ"));
    EXPECT_EQ(oem, QByteArray("\xA4\xA5"));
    EXPECT_EQ(fromOem(oem), QString::fromUtf8("ñÑ"));
    EXPECT_EQ(toOem(QString::fromUtf8("€")), QByteArray("?"));
    for (int b = 0; b < 256; ++b) {
        const QByteArray one(1, char(b));
        EXPECT_EQ(toAnsi(fromAnsi(one)), one) << b;
        EXPECT_EQ(toOem(fromOem(one)), one) << b;
    }
}

TEST(LineIO, CrEndsALineAndLoneLfStaysInside)
{
    const QByteArray text("a\r\nb\rc\nd\r\n\r\ne");
    const auto lines = splitLines(text);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], "a");
    EXPECT_EQ(lines[1], "b");
    EXPECT_EQ(lines[2], "c\nd");
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], "e");
    QByteArray copy = text;
    QBuffer buf(&copy);
    buf.open(QIODevice::ReadOnly);
    LineReader r(buf);
    QByteArray l;
    int n = 0;
    while (r.next(l)) {
        EXPECT_EQ(l, lines[n]);
        ++n;
    }
    EXPECT_EQ(n, 5);
    EXPECT_TRUE(splitLines("x\r\n").size() == 1);
}

TEST(Errors, TrapShowsTheBoxAndGoesOn)
{
    ScopedRecordingBoxes boxes;
    bool after = false;
    const bool ok = trap("Funciones generales de ficheros:strComponerRuta", [&] { throwError(9); });
    after = true;
    EXPECT_FALSE(ok);
    EXPECT_TRUE(after);
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().title, "Funciones generales de ficheros:strComponerRuta");
    EXPECT_EQ(boxes->last().text, "El subíndice está fuera del intervalo");
    EXPECT_EQ(boxes->last().kind, BoxKind::Information);
}

TEST(Boxes, StylesAndScriptedAnswers)
{
    ScopedRecordingBoxes boxes;
    boxes->script({BoxAnswer::Retry});
    EXPECT_EQ(msgBox("x", 5 + 48, "t"), 4);
    EXPECT_EQ(boxes->last().kind, BoxKind::Exclamation);
    EXPECT_EQ(boxes->last().buttons, BoxButtons::RetryCancel);
    EXPECT_EQ(msgBox("x", 5, "t"), 2);  // unscripted: Cancel
    EXPECT_EQ(msgBox("x", 4, "t"), 7);  // unscripted: No
    EXPECT_EQ(Box::fromStyle("", 64 + 1 + 256, "").style(), 64 + 1 + 256);
}

TEST(Locale, ResultsDoNotDependOnTheProcessLocale)
{
    const char* saved = std::setlocale(LC_ALL, nullptr);
    const std::string keep = saved ? saved : "C";
    for (const char* loc : {"de_DE.UTF-8", "fr_FR.UTF-8", "es_ES.UTF-8"}) {
        if (!std::setlocale(LC_ALL, loc))
            continue;
        EXPECT_DOUBLE_EQ(val("12.5"), 12.5) << loc;
        EXPECT_EQ(formatNumber(1234.5, "#,##0.00"), "1,234.50") << loc;
        EXPECT_EQ(clng(QString("3.5")), 4) << loc;
        EXPECT_EQ(Variant(2.5).toText(), "2.5") << loc;
    }
    std::setlocale(LC_ALL, keep.c_str());
}
