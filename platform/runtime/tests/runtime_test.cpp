#include "runtime/Amount.h"
#include "runtime/Collection.h"
#include "runtime/Error.h"
#include "runtime/FileCopy.h"
#include "runtime/Folders.h"
#include "runtime/LineIO.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"
#include "runtime/Variant.h"
#include "runtime/WriteGuard.h"
#include "runtime/Ini.h"

#include "testing/FileModes.h"
#include "testing/RawFiles.h"
#include "testing/ReadOnlyFolder.h"
#include "testing/SmallDisk.h"
#include "testing/TestFolders.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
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

    // Many keys taken out of the middle, and put back at the end, as an assignment does.
    Collection m;
    for (int i = 0; i < 200; ++i)
        m.add(std::int32_t(i), QString("P%1").arg(i));
    for (int i = 0; i < 200; i += 3) {
        m.remove(QString("P%1").arg(i));
        m.add(std::int32_t(i), QString("p%1").arg(i));
    }
    ASSERT_EQ(m.count(), 200);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(m.item(QString("P%1").arg(i)).asLong(), i) << i;
    EXPECT_EQ(m.indexOf("P1"), 1);
    EXPECT_EQ(m.indexOf("P0"), 134);
    EXPECT_EQ(m.indexOf("P198"), 200);
}

// Moving entries to the end gives what removing each and adding it again would: keys still
// found, at their new positions; a bad position moves nothing.
TEST(Collection, MovesEntriesToTheEnd)
{
    struct Caso {
        std::vector<int> posiciones;
        const char* orden;  // the values afterwards; 0 for the unkeyed entry
    };
    const Caso casos[] = {
        {{}, "12034"},
        {{2}, "10342"},
        {{5}, "12034"},
        {{4, 2}, "10432"},
        {{2, 4, 2}, "10432"},
        {{1, 2, 3, 4, 5}, "12034"},
        {{3, 1}, "23401"},
    };
    for (const Caso& caso : casos) {
        Collection c;
        c.add(std::int32_t(1), "uno");
        c.add(std::int32_t(2), "Dos");
        c.add(std::int32_t(0));
        c.add(std::int32_t(3), "tres");
        c.add(std::int32_t(4), "cuatro");
        c.moveToEnd(caso.posiciones);
        QString orden;
        for (const Variant& v : c)
            orden += QString::number(v.asLong());
        EXPECT_EQ(orden, caso.orden);
        for (const char* clave : {"UNO", "dos", "TRES", "Cuatro"})
            EXPECT_EQ(orden.indexOf(QString::number(c.item(clave).asLong())) + 1, c.indexOf(clave)) << clave;
        EXPECT_EQ(c.keyAt(orden.indexOf(u'0') + 1), nullptr);
    }
    Collection c;
    c.add(std::int32_t(1), "uno");
    c.add(std::int32_t(2), "dos");
    EXPECT_EQ(errorOf([&] { c.moveToEnd({1, 3}); }), 9);
    EXPECT_EQ(c.indexOf("uno"), 1);
    EXPECT_EQ(c.indexOf("dos"), 2);
}

// Replacing a value and moving it to the end gives what removing the entry and adding the
// value again under the key gives: same order, key texts and look-ups, also with entries
// taken from the front and unkeyed entries between; a missing key raises 5 and changes nothing.
TEST(Collection, ReplacesAValueMovingItToTheEnd)
{
    const auto llenar = [](Collection& c) {
        c.add(std::int32_t(99), "fuera");
        for (int i = 0; i < 40; ++i) {
            c.add(std::int32_t(i), QString("P%1").arg(i));
            if (i % 7 == 0)
                c.add(std::int32_t(-i));
        }
        c.remove(1);  // the front taken: the entries no longer start at the beginning
    };
    Collection hecho, esperado;
    llenar(hecho);
    llenar(esperado);
    QStringList claves = {"P0", "p39", "P39", "p5", "P17", "Ñ", "P0", "p20", "P21", "P1"};
    // Then every key in turn, as a record is filled: always the first entry.
    for (int vuelta = 0; vuelta < 3; ++vuelta)
        for (int i = 1; i <= esperado.count(); ++i)
            if (const QString* k = esperado.keyAt(i))
                claves << *k;
    int valor = 1000;
    for (const QString& clave : claves) {
        const CollectionKey k{clave};
        if (!esperado.contains(k.text())) {
            EXPECT_EQ(errorOf([&] { hecho.replaceMovingToEnd(k, Variant(std::int32_t(valor))); }), 5) << qPrintable(clave);
        } else {
            esperado.remove(k.text());
            esperado.add(Variant(std::int32_t(valor)), k.text());
            hecho.replaceMovingToEnd(k, Variant(std::int32_t(valor)));
        }
        ++valor;
        ASSERT_EQ(hecho.count(), esperado.count());
        for (int i = 1; i <= esperado.count(); ++i) {
            EXPECT_EQ(hecho.item(i).asLong(), esperado.item(i).asLong()) << qPrintable(clave) << ' ' << i;
            const QString* a = hecho.keyAt(i);
            const QString* b = esperado.keyAt(i);
            ASSERT_EQ(a == nullptr, b == nullptr) << qPrintable(clave) << ' ' << i;
            if (a) {
                EXPECT_EQ(*a, *b) << qPrintable(clave) << ' ' << i;
                EXPECT_EQ(hecho.indexOf(a->toLower()), i) << qPrintable(clave) << ' ' << i;
            }
        }
    }
}

// Long mixed sequences of adds, inserts and removals (front, back, middle, by key) checked
// after every step against a plain list: positions, keys (folded, accents included) and the
// error numbers must agree, also after the collection is cleared and used again.
TEST(Collection, MatchesAPlainListOverLongMixedSequences)
{
    struct Ref {
        QString key;  // empty for an unkeyed entry
        bool keyed;
        int value;
    };
    std::vector<Ref> ref;
    Collection c;
    std::uint32_t seed = 12345;
    auto next = [&](std::uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    const QString stems[] = {"k_", "K_", "año", "AÑO", "x", "ß"};
    auto findRef = [&](const QString& key) {
        for (std::size_t i = 0; i < ref.size(); ++i)
            if (ref[i].keyed && ref[i].key.toUpper() == key.toUpper())
                return int(i) + 1;
        return 0;
    };
    int value = 0;
    for (int step = 0; step < 6000; ++step) {
        const QString key = stems[next(6)] + QString::number(next(60));
        const int n = int(ref.size());
        switch (step == 3000 ? 99 : next(10)) {
        case 0: case 1: case 2: {  // append, keyed or not
            const bool keyed = next(3) != 0;
            const bool dup = keyed && findRef(key) > 0;
            const int e = errorOf([&] { keyed ? c.add(Variant(++value), key) : c.add(Variant(++value)); });
            EXPECT_EQ(e, dup ? 457 : 0);
            if (!dup)
                ref.push_back({key, keyed, value});
            break;
        }
        case 3: {  // insert before a position
            const int at = n == 0 ? 1 : 1 + int(next(std::uint32_t(n)));
            const bool dup = findRef(key) > 0;
            const int e = errorOf([&] { c.addBefore(Variant(++value), &key, at); });
            EXPECT_EQ(e, n == 0 ? 5 : dup ? 457 : 0);
            if (n > 0 && !dup)
                ref.insert(ref.begin() + (at - 1), Ref{key, true, value});
            break;
        }
        case 4: case 5: {  // remove the first entry
            EXPECT_EQ(errorOf([&] { c.remove(1); }), n == 0 ? 9 : 0);
            if (n > 0)
                ref.erase(ref.begin());
            break;
        }
        case 6: {  // remove the last or a middle entry
            const int at = n == 0 ? 1 : (next(2) ? n : 1 + int(next(std::uint32_t(n))));
            EXPECT_EQ(errorOf([&] { c.remove(at); }), n == 0 ? 9 : 0);
            if (n > 0)
                ref.erase(ref.begin() + (at - 1));
            break;
        }
        case 7: {  // remove by key
            const int at = findRef(key);
            EXPECT_EQ(errorOf([&] { c.remove(key.toLower()); }), at ? 0 : 5);
            if (at)
                ref.erase(ref.begin() + (at - 1));
            break;
        }
        case 99:
            c.clear();
            ref.clear();
            break;
        default: {  // look-ups
            const int at = findRef(key);
            EXPECT_EQ(c.indexOf(key), at);
            EXPECT_EQ(c.contains(key.toLower()), at > 0);
            if (at)
                EXPECT_EQ(c.item(key).asLong(), ref[std::size_t(at - 1)].value);
            else
                EXPECT_EQ(errorOf([&] { c.item(key); }), 5);
        }
        }
        ASSERT_EQ(c.count(), int(ref.size())) << "step " << step;
        if (step % 97 == 0 || step > 5900) {
            int pos = 0;
            for (const Variant& v : c)
                ASSERT_EQ(v.asLong(), ref[std::size_t(pos++)].value) << "step " << step;
            for (std::size_t i = 0; i < ref.size(); ++i) {
                const QString* k = c.keyAt(int(i) + 1);
                ASSERT_EQ(k != nullptr, ref[i].keyed);
                if (k) {
                    EXPECT_EQ(*k, ref[i].key);
                    EXPECT_EQ(c.indexOf(k->toLower()), int(i) + 1);
                }
            }
        }
    }
}

// A field text replaced by an amount, record after record: the next record's text is the
// text written, under its key, and a text that something else still holds never changes.
TEST(Collection, TextReplacedByAValueAndFilledAgain)
{
    Collection c;
    const CollectionKey base("BASE"), signo("SIGNO");
    c.putText(0, u"0000012345", &base);
    c.putText(1, u"N", &signo);
    c.replaceKeepingText(1, Variant(Amount::fromInt(123)));
    EXPECT_EQ(c.item("BASE").type(), vbCurrency);
    EXPECT_EQ(c.item(1).asAmount(), Amount::fromInt(123));
    c.putText(0, u"0000067890", &base);
    c.putText(1, u" ", &signo);
    EXPECT_EQ(c.item("BASE").asString(), "0000067890");
    EXPECT_EQ(c.item(2).asString(), " ");

    const QString retenido = c.item(1).asString();
    c.replaceKeepingText(1, Variant(Amount::fromInt(1)));
    c.putText(0, u"0000000001", &base);
    EXPECT_EQ(retenido, "0000067890");
    EXPECT_EQ(c.item(1).asString(), "0000000001");
    // A text of another length, and an empty one, where an amount was.
    c.replaceKeepingText(1, Variant(Amount::fromInt(2)));
    c.putText(0, u"12", &base);
    EXPECT_EQ(c.item(1).asString(), "12");
    c.replaceKeepingText(1, Variant(Amount::fromInt(3)));
    c.putText(0, u"", &base);
    EXPECT_EQ(c.item(1).asString(), QString());
    EXPECT_EQ(c.item("SIGNO").asString(), " ");
    EXPECT_EQ(errorOf([&] { c.replaceKeepingText(3, Variant(Amount())); }), 9);
}

// Filling a collection again in place gives what emptying it and adding would, and never
// changes a text or a collection that something else still holds.
TEST(Collection, FilledAgainInPlace)
{
    Collection c;
    const CollectionKey uno("K_1"), dos("k_2"), tres("K_3"), dosMayus("K_2");
    c.putText(0, u"uno", &uno);
    c.putText(1, u"dos", &dos);
    c.putText(2, u"x", nullptr);
    ASSERT_EQ(c.count(), 3);
    EXPECT_EQ(*c.keyAt(2), "k_2");
    EXPECT_EQ(c.item("K_2").asString(), "dos");

    const QString copia = c.item(1).asString();
    c.putText(0, u"UNO", &uno);  // same length, but shared with `copia`
    c.putText(1, u"dos!", &dos);  // longer
    c.putText(2, u"y", nullptr);
    EXPECT_EQ(copia, "uno");
    EXPECT_EQ(c.item(1).asString(), "UNO");
    EXPECT_EQ(c.item("k_2").asString(), "dos!");
    EXPECT_EQ(c.item(3).asString(), "y");

    // The same key written otherwise is stored as written this time.
    c.putText(1, u"d", &dosMayus);
    EXPECT_EQ(*c.keyAt(2), "K_2");
    EXPECT_EQ(c.count(), 2);

    // Another key in a place drops what follows; a key already earlier is 457.
    c.putText(1, u"tres", &tres);
    EXPECT_EQ(c.count(), 2);
    EXPECT_FALSE(c.contains("K_2"));
    EXPECT_EQ(c.indexOf("k_3"), 2);
    EXPECT_EQ(errorOf([&] { c.putText(1, u"z", &uno); }), 457);
    EXPECT_EQ(c.count(), 1);
    EXPECT_EQ(errorOf([&] { c.putText(3, u"z", nullptr); }), 9);
    EXPECT_EQ(c.item("K_1").asString(), "UNO");

    // Collections: one nobody else holds is filled again; a shared one is left alone.
    Collection& fila = c.putCollection(1);
    fila.add("a");
    auto retenida = c.object<Collection>(2);
    Collection& otra = c.putCollection(1);
    EXPECT_NE(&otra, retenida.get());
    EXPECT_EQ(retenida->count(), 1);
    EXPECT_EQ(otra.count(), 0);
    retenida.reset();
    EXPECT_EQ(&c.putCollection(1), &otra);
    c.putText(1, u"t", nullptr);  // a text where a collection was
    EXPECT_EQ(c.item(2).asString(), "t");
    c.truncate(1);
    EXPECT_EQ(c.count(), 1);
    c.truncate(5);
    EXPECT_EQ(c.count(), 1);

    // Reading in order: the cursor follows the entries and recovers from any place.
    Collection d;
    for (int i = 1; i <= 5; ++i)
        d.add(Variant(i), QString("K_%1").arg(i));
    int cursor = 0;
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(d.findFrom(CollectionKey(QString("k_%1").arg(i)), cursor)->asLong(), i);
    EXPECT_EQ(cursor, 5);
    EXPECT_EQ(d.findFrom(CollectionKey("K_2"), cursor)->asLong(), 2);
    EXPECT_EQ(cursor, 2);
    cursor = -3;
    EXPECT_EQ(d.findFrom(CollectionKey("K_5"), cursor)->asLong(), 5);
    EXPECT_EQ(d.findFrom(CollectionKey("K_6"), cursor), nullptr);
    EXPECT_EQ(cursor, 5);
}

// Emptying a large keyed collection from the front keeps every key reachable on the way.
TEST(Collection, EmptiedFromTheFront)
{
    Collection c;
    const int n = 20000;
    for (int i = 1; i <= n; ++i)
        c.add(Variant(i), QString("K_%1").arg(i));
    for (int i = 1; i <= n; ++i) {
        ASSERT_EQ(c.item(1).asLong(), i);
        if (i % 1000 == 0) {
            ASSERT_EQ(c.indexOf("k_" + QString::number(n)), n - i + 1);
            ASSERT_EQ(c.indexOf("K_" + QString::number(i - 1)), 0);
        }
        c.remove(1);
    }
    EXPECT_TRUE(c.isEmpty());
    c.add(Variant(7), "K_1");
    EXPECT_EQ(c.item("k_1").asLong(), 7);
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

// Large amounts through a double and back: a whole number of hundredths divided by 100 comes
// back as the decimal quotient, up to the largest amount whose hundredths the type holds; the
// double's own value often lies below that decimal by more than half a ten-thousandth.
TEST(Amount, LargeAmountsThroughADouble)
{
    const char* cientos[] = {"65360003655621", "65360003655521", "99999999999999", "138350580552822",
                             "922337203685477", "-922337203685477", "12345678901234", "549755813888001"};
    for (const char* c : cientos) {
        const Amount centesimas = *Amount::parse(c);
        const Amount esperado = centesimas / Amount::fromInt(100);
        EXPECT_EQ(Amount::fromDouble(centesimas.toDouble() / 100.0).raw(), esperado.raw()) << c;
        EXPECT_EQ(Amount::fromDouble(esperado.toDouble()).raw(), esperado.raw()) << c;
    }
    // The nearest double of an amount above 2^53 ten-thousandths.
    EXPECT_EQ(Amount::parse("922337203685477.5807")->toDouble(), 922337203685477.5807);
    EXPECT_EQ(Amount::parse("-900719925474.0993")->toDouble(), -900719925474.0993);
    // Small values keep the double's own nearest amount, halves to even.
    EXPECT_EQ(Amount::fromDouble(0.00015).toString(), "0.0001");
    EXPECT_EQ(Amount::fromDouble(2.5e-5).toString(), "0");
    EXPECT_EQ(Amount::fromDouble(-1.23456).toString(), "-1.2346");
    EXPECT_EQ(Amount::fromDouble(1e-300).toString(), "0");
    EXPECT_EQ(errorOf([] { Amount::fromDouble(1e15); }), 6);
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
    // Plain digits, by their count either side of nine, up to the type's limit.
    EXPECT_EQ(clng(QString("000002003")), 2003);
    EXPECT_EQ(clng(QString("999999999")), 999999999);
    EXPECT_EQ(clng(QString("2147483647")), 2147483647);
    EXPECT_EQ(clng(QString("-2147483648")), -2147483647 - 1);
    EXPECT_EQ(errorOf([] { clng(QString("2147483648")); }), 6);
    EXPECT_EQ(errorOf([] { clng(QString("12 3")); }), 13);
    EXPECT_EQ(clng(2.5000001), 3);
    // Digits past the fourth decimal decide on their own, never after a first rounding.
    EXPECT_EQ(clng(QString("3.49999")), 3);
    EXPECT_EQ(clng(QString("2.50001")), 3);
    EXPECT_EQ(clng(QString("-3.49999")), -3);
    EXPECT_EQ(clng(QString("2.50000")), 2);
    EXPECT_EQ(cint(QString("5.49995")), 5);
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
    EXPECT_EQ(trimView(u"  a b  "), u"a b");
    EXPECT_EQ(trimView(u"   "), u"");
    EXPECT_TRUE(trim("   ").isEmpty());
}

// Digits alone, counted after their leading zeros.
TEST(Text, PlainDigits)
{
    struct Caso {
        const char16_t* texto;
        int cifras;
        bool leido;
        std::int64_t valor;
    };
    const Caso casos[] = {{u"0", 1, true, 0},          {u"000", 1, true, 0},       {u"007", 1, true, 7},
                          {u"0012", 1, false, 0},      {u"999999999", 9, true, 999999999},
                          {u"1000000000", 9, false, 0}, {u"", 9, false, 0},        {u" 1", 9, false, 0},
                          {u"1-", 9, false, 0},        {u"+1", 9, false, 0},       {u"\u0661", 9, false, 0}};
    for (const Caso& c : casos) {
        std::int64_t v = -1;
        EXPECT_EQ(plainDigits(QStringView(c.texto), c.cifras, v), c.leido) << QString::fromUtf16(c.texto).toStdString();
        EXPECT_EQ(v, c.leido ? c.valor : -1) << QString::fromUtf16(c.texto).toStdString();
    }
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
    // Any character anywhere among plain ones (the plain runs are taken several at a time) is
    // written as it is alone, and every byte read back as it is alone.
    for (int c = 1; c < 0x10000; ++c) {
        const QString solo(1, QChar(char16_t(c)));
        const QByteArray uno = toAnsi(solo);
        ASSERT_EQ(uno.size(), 1) << c;
        for (int at : {0, 1, 3, 4, 7, 8}) {
            QString t(9, u'a');
            t[at] = QChar(char16_t(c));
            QByteArray esperado(9, 'a');
            esperado[at] = uno[0];
            ASSERT_EQ(toAnsi(t), esperado) << c << " at " << at;
            if (c < 256) {
                QByteArray b(9, 'a');
                b[at] = char(c);
                QString leido(9, u'a');
                leido[at] = fromAnsi(QByteArray(1, char(c)))[0];
                ASSERT_EQ(fromAnsi(b), leido) << c << " at " << at;
            }
        }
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

    // Lines longer than the reader's block, and a CR LF split across two blocks.
    for (int largo : {8191, 8192, 20000, 65535, 65536, 65537, 140000}) {
        QByteArray largo1(largo, 'x');
        QByteArray t = largo1 + "\r\n" + "y\r" + "z";
        QBuffer b(&t);
        b.open(QIODevice::ReadOnly);
        LineReader lr(b);
        QList<QByteArray> leidas;
        while (lr.next(l))
            leidas << l;
        EXPECT_EQ(leidas, (QList<QByteArray>{largo1, "y", "z"})) << largo;
    }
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

TEST(Folders, ProgramFolderOfAnInstalledProgramAndOfThePrintModule)
{
    QTemporaryDir raiz;
    const QString prefijo = raiz.path();
    ASSERT_TRUE(QDir().mkpath(prefijo + "/bin"));
    ASSERT_TRUE(QDir().mkpath(prefijo + "/lib/tesva2003/ModImp"));
    ASSERT_TRUE(QDir().mkpath(prefijo + "/otra/mas"));
    // A bin/ beside a share/tesva2003 only (the data folder of a home, or the program folder of
    // an installation made before the program folder moved to lib/) is no installation of ours.
    ASSERT_TRUE(QDir().mkpath(prefijo + "/casa/bin"));
    ASSERT_TRUE(QDir().mkpath(prefijo + "/casa/share/tesva2003/ModImp"));
    const QString carpeta = QDir::cleanPath(prefijo + "/lib/tesva2003");
    const std::pair<QString, QString> casos[] = {
        {prefijo + "/bin", carpeta},              // TESVA_2003, Desinstalar
        {carpeta + "/ModImp", carpeta},           // XWMODIMP
        {prefijo + "/casa/bin", QString()},
        {prefijo + "/otra/mas", QString()},
        {QString(), QString()},
    };
    for (const auto& [programa, esperada] : casos)
        EXPECT_EQ(rt::folders::programOfExecutable(programa), esperada) << programa.toStdString();
}

// The data folder is never the program folder nor inside it: where it would be, it moves beside.
TEST(Folders, DataFolderIsNeverTheProgramFolderNorInsideIt)
{
    QTemporaryDir raiz;
    const QString prefijo = raiz.path();
    const QString programa = prefijo + "/lib/tesva2003";
    const QString aparte = prefijo + "/lib/tesva2003-datos";
    ASSERT_TRUE(QDir().mkpath(programa + "/ModImp"));
    ASSERT_TRUE(QDir().mkpath(prefijo + "/bin"));
    ASSERT_TRUE(QFile::link(prefijo, prefijo + "/enlace"));
    const std::pair<QString, QString> casos[] = {
        {programa, aparte},
        {programa + "/", aparte},
        {programa + "/ModImp/datos", aparte},
        {prefijo + "/bin/../lib/tesva2003", aparte},
        {prefijo + "/enlace/lib/tesva2003", aparte},
        {prefijo + "/enlace/lib/tesva2003/nueva/carpeta", aparte},
        {prefijo + "/lib/tesva2003-otra", prefijo + "/lib/tesva2003-otra"},
        {prefijo + "/lib", prefijo + "/lib"},
        {prefijo + "/share/tesva2003", prefijo + "/share/tesva2003"},
    };
    for (const auto& [querida, esperada] : casos)
        EXPECT_EQ(rt::folders::dataBesideProgram(querida, programa), esperada) << querida.toStdString();
}

// Where the three programs (TESVA_2003 and Desinstalar in bin/, XWMODIMP in ModImp/ of the
// program folder) and a build's keep the user's data: $XDG_DATA_HOME/tesva2003 or
// TESVA_DATA_DIR, one folder for all of them, also when the prefix is the one above
// $XDG_DATA_HOME (an installation into ~/.local); beside, in tesva2003-datos, only where that
// folder is an installation's program folder (an installation into ~/.local made before the
// program folder moved to lib/, which holds its uninstaller's settings). Only data() creates it.
TEST(Folders, OneDataFolderForTheInstalledProgramsAndABuildsBesideThem)
{
    QTemporaryDir raiz;
    const QString prefijo = raiz.path();
    const QString programa = prefijo + "/lib/tesva2003";
    const QString datos = prefijo + "/share/tesva2003";
    const QString compilado = prefijo + "/build/share/tesva2003";
    ASSERT_TRUE(QDir().mkpath(programa + "/ModImp"));
    ASSERT_TRUE(QDir().mkpath(prefijo + "/bin"));
    ASSERT_TRUE(QDir().mkpath(compilado + "/ModImp"));
    rt::testing::writeRaw(programa + "/Desinstalar.Ini", "[Configuracion]\r\n");
    struct Caso {
        const char* variable;
        QString valor;
        bool anterior;  // share/tesva2003 is the program folder of an earlier installation
        QString esperada;
    };
    const Caso casos[] = {
        {"XDG_DATA_HOME", prefijo + "/share", false, datos},
        {"TESVA_DATA_DIR", datos, false, datos},
        {"XDG_DATA_HOME", prefijo + "/share", true, datos + "-datos"},
        {"TESVA_DATA_DIR", datos + "/sub", true, datos + "-datos"},
        {"TESVA_DATA_DIR", programa, false, programa + "-datos"},
    };
    const QByteArray xdg = qgetenv("XDG_DATA_HOME"), propia = qgetenv("TESVA_DATA_DIR");
    for (const Caso& c : casos) {
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("TESVA_DATA_DIR");
        qputenv(c.variable, QFile::encodeName(c.valor));
        QDir(datos).removeRecursively();
        if (c.anterior) {
            ASSERT_TRUE(QDir().mkpath(datos));
            rt::testing::writeRaw(datos + "/Desinstalar.Ini", "[Configuracion]\r\n");
        }
        for (const QString& inicio : {prefijo + "/bin", programa + "/ModImp", compilado + "/ModImp"}) {
            const std::string donde = std::string(c.variable) + "=" + c.valor.toStdString() + " from " + inicio.toStdString();
            QDir(c.esperada).removeRecursively();
            folders::setOverride(folders::Kind::Program, folders::programOfExecutable(inicio));
            EXPECT_EQ(folders::where(folders::Kind::Data), c.esperada) << donde;
            EXPECT_FALSE(QFileInfo::exists(c.esperada)) << donde;
            EXPECT_EQ(folders::data(), c.esperada) << donde;
            EXPECT_TRUE(QFileInfo(c.esperada).isDir()) << donde;
        }
    }
    folders::setOverride(folders::Kind::Program, QString());
    for (const auto& [variable, valor] : {std::pair{"XDG_DATA_HOME", xdg}, std::pair{"TESVA_DATA_DIR", propia}})
        if (valor.isNull())
            qunsetenv(variable);
        else
            qputenv(variable, valor);
}

// A copy that does not fit on the target's disk fails and leaves the target as it was, with no
// work file beside it, whether the write itself or the last of its buffered bytes meets the full
// disk; given the room, it replaces it.
TEST(FileCopy, ACopyOnAFullDiskKeepsTheTarget)
{
    QTemporaryDir dir;
    rt::testing::SmallDisk disk(1024 * 1024, 512 * 1024);
    const QString to = disk.file("destino");
    for (const auto& [bytes, sitio] : {std::pair{900, 0}, std::pair{64 * 1024, 16 * 1024}}) {
        SCOPED_TRACE(bytes);
        const QString from = dir.filePath("origen");
        rt::testing::writeRaw(from, QByteArray(bytes, 'n'));
        rt::testing::writeRaw(to, "viejo");
        disk.leaveFree(sitio);
        disk.arm();
        EXPECT_FALSE(copyReplacing(from, to));
        disk.disarm();
        EXPECT_EQ(rt::testing::readRaw(to), "viejo");
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files), QStringList{"destino"});
        disk.leaveFree(512 * 1024);
        EXPECT_TRUE(copyReplacing(from, to));
        EXPECT_EQ(rt::testing::readRaw(to), QByteArray(bytes, 'n'));
    }
}

// A replacement keeps the replaced file's permission bits; a new file gets the umask's.
TEST(FileCopy, ReplacementKeepsTheModeANewFileTakesTheUmasks)
{
    QTemporaryDir dir;
    const QString from = dir.filePath("origen");
    rt::testing::writeRaw(from, "nuevo");
    struct Caso {
        mode_t umask;
        int antes;  // -1: no target yet
        int despues;
    };
    const Caso casos[] = {{002, 0664, 0664}, {022, 0660, 0660}, {077, 0644, 0644}, {022, 0444, 0444},
                          {002, -1, 0664},   {027, -1, 0640},   {022, -1, 0644}};
    for (const Caso& c : casos) {
        rt::testing::ScopedUmask mascara(c.umask);
        const QString to = dir.filePath("destino");
        QFile::remove(to);
        if (c.antes >= 0) {
            rt::testing::writeRaw(to, "viejo");
            rt::testing::setMode(to, c.antes);
        }
        EXPECT_EQ(int(replacementMode(to)), c.despues) << c.antes;
        const QString work = dir.filePath("trabajo");
        rt::testing::writeRaw(work, "");
        rt::testing::setMode(work, 0600);
        EXPECT_TRUE(giveReplacementMode(work, to));
        EXPECT_EQ(rt::testing::modeOf(work), c.despues) << c.antes;
        ASSERT_TRUE(copyReplacing(from, to));
        EXPECT_EQ(rt::testing::modeOf(to), c.despues) << c.antes;
        EXPECT_EQ(rt::testing::readRaw(to), "nuevo");
    }
}

// The rule of the data folder's writes: a link that leads outside the data folder (or the
// working folder) is never written through. In the target's place it goes before a write that
// makes the file whole and refuses one that changes it in place; on the way to the target it
// refuses both. Links that stay inside are followed (the data folder itself may be reached
// through one), and paths outside are left alone.
TEST(WriteGuard, LinksLeadingOutOfTheDataFolderAreNeverWrittenThrough)
{
    enum Fin { Nada, Quitado, Rechazado };
    struct Caso {
        const char* nombre;
        const char* base;      // "datos", "trabajo" (the working folder), "enlazada" (the data
                               // folder reached through a link), "config"
        const char* objetivo;  // below the base
        const char* enlace;    // the link made below the base
        const char* lleva;     // "fichero", "falta" or "carpeta" outside; else a path below the base
        Fin reemplazar, cambiar;
    };
    const Caso casos[] = {
        {"file linked outside", "datos", "f", "f", "fichero", Quitado, Rechazado},
        {"file linked to nothing outside", "datos", "f", "f", "falta", Quitado, Rechazado},
        {"file linked inside", "datos", "f", "f", "g", Nada, Nada},
        {"folder on the way linked outside", "datos", "sub/f", "sub", "carpeta", Rechazado, Rechazado},
        {"folder on the way linked inside", "datos", "sub/f", "sub", "real", Nada, Nada},
        {"folder itself linked outside", "datos", "sub", "sub", "carpeta", Quitado, Rechazado},
        {"working folder's file linked outside", "trabajo", "f", "f", "fichero", Quitado, Rechazado},
        {"data folder through a link, file linked inside", "enlazada", "f", "f", "g", Nada, Nada},
        {"data folder through a link, file linked outside", "enlazada", "f", "f", "fichero", Quitado, Rechazado},
        {"configuration folder's file", "config", "f", "f", "fichero", Nada, Nada},
    };
    for (const Caso& c : casos) {
        for (const WriteKind kind : {WriteKind::Replace, WriteKind::InPlace}) {
            SCOPED_TRACE(std::string(c.nombre) + (kind == WriteKind::Replace ? " (replace)" : " (in place)"));
            rt::testing::ScratchFolders carpetas;
            const QString base = QString::fromLatin1(c.base);
            QString raiz = folders::data();
            if (base == u"trabajo") {
                raiz = carpetas.file("red");
                QDir().mkpath(raiz);
                folders::setWorking(raiz);
            } else if (base == u"enlazada") {
                QDir().mkpath(carpetas.file("real"));
                ASSERT_TRUE(QFile::link(carpetas.file("real"), carpetas.file("datos")));
                folders::setOverride(folders::Kind::Data, carpetas.file("datos"));
                raiz = folders::data();
            } else if (base == u"config") {
                raiz = folders::config();
            }
            QTemporaryDir afuera;
            rt::testing::writeRaw(afuera.filePath("guardado"), "fuera");
            QDir().mkpath(raiz + "/real");
            rt::testing::writeRaw(raiz + "/g", "dentro");
            const QString lleva = QString::fromLatin1(c.lleva);
            const QString destino = lleva == u"fichero"   ? afuera.filePath("guardado")
                                    : lleva == u"falta"   ? afuera.filePath("falta")
                                    : lleva == u"carpeta" ? afuera.path()
                                                          : raiz + "/" + lleva;
            const QString enlace = raiz + "/" + QLatin1String(c.enlace);
            ASSERT_TRUE(QFile::link(destino, enlace));

            int numero = 0;
            QString texto;
            try {
                guardWrite(raiz + "/" + QLatin1String(c.objetivo), kind);
            } catch (const RuntimeError& e) {
                numero = e.number();
                texto = e.description();
            }
            const Fin fin = kind == WriteKind::Replace ? c.reemplazar : c.cambiar;
            EXPECT_EQ(numero, fin == Rechazado ? int(errPermissionDenied) : 0) << texto.toStdString();
            if (fin == Rechazado) {
                EXPECT_TRUE(texto.contains("'" + enlace + "'")) << texto.toStdString();
            }
            EXPECT_EQ(QFileInfo(enlace).isSymLink(), fin != Quitado);
            EXPECT_EQ(rt::testing::readRaw(afuera.filePath("guardado")), "fuera");
            EXPECT_EQ(QDir(afuera.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"guardado"});
        }
    }
}

// The refusal speaks the user's language: in a Basque run both of its texts are Basque, and
// name the link, where it leads and the data folder.
TEST(WriteGuard, TheRefusalIsToldInTheUsersLanguage)
{
    struct Caso {
        const char* idioma;
        const char* rechazo;  // a link on the way; %1 the link, %2 where it leads, %3 the folder
        const char* sinQuitar;  // a link that could not be removed; %1 the link, %2 the folder
    };
    const Caso casos[] = {
        {"C",
         "No se escribe a través de '%1': es un enlace a '%2', fuera de la carpeta de los datos '%3'. Quítelo o "
         "ponga en su lugar la carpeta o el fichero mismo.",
         "No se pudo quitar el enlace '%1', que lleva fuera de la carpeta de los datos '%2': no se escribe a través "
         "de él."},
        {"E",
         "Ez da '%1' bidez idazten: esteka bat da, eta datuen karpetatik ('%3') kanpo dagoen '%2' du helburu. "
         "Kendu, edo jarri haren lekuan karpeta edo fitxategia bera.",
         "Ezin izan da '%1' esteka kendu, datuen karpetatik ('%2') kanpora daramana: ez da haren bidez idazten."},
    };
    const auto descripcion = [](const QString& objetivo, WriteKind kind) {
        try {
            guardWrite(objetivo, kind);
        } catch (const RuntimeError& e) {
            return e.description();
        }
        return QString();
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.idioma);
        rt::testing::ScratchFolders carpetas;
        QTemporaryDir afuera;
        const QString datos = folders::data();
        const QString enlace = datos + "/sub";
        ASSERT_TRUE(QFile::link(afuera.path(), enlace));
        setApplicationLanguage(QString::fromLatin1(c.idioma));
        EXPECT_EQ(descripcion(enlace + "/f", WriteKind::Replace),
                  QString::fromUtf8(c.rechazo).arg(enlace, folders::resolved(afuera.path()), datos));
        // A link the write cannot remove (its folder on a read-only disk).
        QDir().mkpath(datos + "/fija");
        ASSERT_TRUE(QFile::link(afuera.path(), datos + "/fija/f"));
        rt::testing::ReadOnlyFolder soloLectura(datos + "/fija");
        if (soloLectura.mounted()) {
            EXPECT_EQ(descripcion(datos + "/fija/f", WriteKind::Replace),
                      QString::fromUtf8(c.sinQuitar).arg(datos + "/fija/f", datos));
        }
        setApplicationLanguage(QStringLiteral("C"));
    }
}

// The rule as a reader that follows links only to what is there counts it: a link that leads
// to nothing, inside or outside, leads outside, and so does a base reached through one; where a
// link points counts otherwise.
TEST(WriteGuard, ALinkToNothingLeadsOutsideForAReaderOfWhatIsThere)
{
    struct Caso {
        const char* nombre;
        const char* enlace;  // below the scratch folder
        const char* lleva;   // below the scratch folder
        const char* objetivo;  // below the base "base"
        const char* donde, *nada;  // the link linkOutside names (below the scratch folder) in each mode
    };
    const Caso casos[] = {
        {"link to nothing inside", "base/l", "base/falta", "l/f", "", "base/l"},
        {"link to nothing outside", "base/l", "falta", "l/f", "base/l", "base/l"},
        {"link to a folder inside", "base/l", "base/real", "l/f", "", ""},
        {"link to a folder outside", "base/l", "fuera", "l/f", "base/l", "base/l"},
        {"base through a link to nothing", "base", "falta", "f", "", "base"},
        {"base through a link to a folder", "base", "fuera", "f", "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QTemporaryDir raiz;
        QDir().mkpath(raiz.filePath("fuera"));
        if (QString(c.enlace) != u"base")
            QDir().mkpath(raiz.filePath("base/real"));
        ASSERT_TRUE(QFile::link(raiz.filePath(c.lleva), raiz.filePath(c.enlace)));
        const QString base = raiz.filePath("base"), objetivo = base + "/" + c.objetivo;
        const auto esperado = [&](const char* e) { return *e ? raiz.filePath(e) : QString(); };
        EXPECT_EQ(linkOutside(base, objetivo), esperado(c.donde));
        EXPECT_EQ(linkOutside(base, objetivo, nullptr, LinkToNothing::Outside), esperado(c.nada));
    }
}

// The writers that replace a file whole follow the rule: a copy and an INI file in the data
// folder take the place of a link leading outside and leave what it led to as it was; an INI
// file of the configuration folder kept elsewhere through a link is still written there.
TEST(WriteGuard, WritersThatReplaceAFileTakeTheLinksPlace)
{
    rt::testing::ScratchFolders carpetas;
    QTemporaryDir afuera;
    const QString origen = afuera.filePath("origen");
    rt::testing::writeRaw(origen, "nuevo");
    struct Caso {
        QString objetivo;
        std::function<bool(const QString&)> escribir;
        bool seSigue;
    };
    const Caso casos[] = {
        {folders::data() + "/KDVNET.TXT", [&](const QString& t) { return copyReplacing(origen, t); }, false},
        {folders::data() + "/XW03_GesPan.INI", [](const QString& t) { return ini::writeString(t, "S", "K", "nuevo"); }, false},
        {folders::data() + "/lineas.txt", [](const QString& t) { return writeLines(t, {"nuevo"}); }, false},
        {folders::config() + "/TESVA_2003.INI", [](const QString& t) { return ini::writeString(t, "S", "K", "nuevo"); }, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.objetivo.toStdString());
        const QString guardado = afuera.filePath("guardado");
        QFile::remove(guardado);
        rt::testing::writeRaw(guardado, "[S]\r\nK=fuera\r\n");
        ASSERT_TRUE(QFile::link(guardado, c.objetivo));
        ASSERT_TRUE(c.escribir(c.objetivo));
        EXPECT_EQ(QFileInfo(c.objetivo).isSymLink(), c.seSigue);
        EXPECT_EQ(rt::testing::readRaw(guardado).contains("nuevo"), c.seSigue);
        EXPECT_TRUE(rt::testing::readRaw(c.objetivo).contains("nuevo"));
    }
}
