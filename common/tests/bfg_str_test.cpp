#include "BFG_COL.h"
#include "BFG_STR.h"
#include "runtime/Error.h"
#include "runtime/MessageBox.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {
QStringList valores(const rt::Collection& c)
{
    QStringList l;
    for (const rt::Variant& v : c)
        l << v.asString();
    return l;
}
} // namespace

TEST(DividirCadena, SplitsAtTheFirstSeparator)
{
    struct Caso {
        QString texto, sep;
        bool recortar;
        bool resultado;
        QString primero, resto;
    };
    const Caso casos[] = {
        {"abc", "|", false, true, "abc", ""},
        {"", "|", false, false, "", ""},
        {"|abc", "|", false, true, "", "abc"},
        {"abc|", "|", false, true, "abc", ""},
        {"a|b|c", "|", false, true, "a", "b|c"},
        {"a|b", "", false, true, "a", "b"},       // empty separator means "|"
        {"a;b,c", ";,", false, true, "a", "b,c"}, // only the first character counts
        {"a,b;c", ";,", false, true, "a,b", "c"},
        {" a | b ", "|", true, true, "a", "b"},
        {" a | b ", "|", false, true, " a ", " b "},
        {"   ", "|", true, true, "", ""},         // a blank text is not empty
        {"aBc", "b", false, true, "aBc", ""},     // exact comparison
    };
    for (const Caso& c : casos) {
        QString primero = "x", resto = "y";
        EXPECT_EQ(DividirCadena(c.texto, c.sep, primero, resto, c.recortar), c.resultado) << c.texto.toStdString();
        EXPECT_EQ(primero, c.primero) << c.texto.toStdString();
        EXPECT_EQ(resto, c.resto) << c.texto.toStdString();
    }
}

TEST(DividirCadena, OutputMayBeTheInput)
{
    QString texto = "a|b|c", primero;
    EXPECT_TRUE(DividirCadena(texto, "|", primero, texto));
    EXPECT_EQ(primero, "a");
    EXPECT_EQ(texto, "b|c");
}

TEST(DescomponerCadena, SplitsIntoTheCollection)
{
    struct Caso {
        QString texto, sep;
        int minimo;
        bool recortar;
        QStringList esperado;
    };
    const QStringList diezVacios(10, QString());
    const Caso casos[] = {
        {"", ",", 10, true, diezVacios},
        {"1,2", ",", 10, true, QStringList{"1", "2"} + QStringList(8, QString())},
        {"1,2,3", ",", 0, true, {"1", "2", "3"}},
        {"1, 2 ,3", ",", 0, true, {"1", "2", "3"}},
        {"a||b", "|", 0, false, {"a", "", "b"}},
        {"a|b|", "|", 0, false, {"a", "b"}},
        {"|", "|", 0, false, {""}},
        {"", ",", 0, false, {}},
        {"a, ", ",", 0, true, {"a"}},
        {"a, ", ",", 0, false, {"a", " "}},
        {"1,2,3,4", ",", 2, true, {"1", "2", "3", "4"}},
    };
    for (const Caso& c : casos) {
        rt::Collection col;
        col.add("old", "old");
        DescomponerCadena(c.texto, c.sep, col, std::int16_t(c.minimo), c.recortar, false);
        EXPECT_EQ(valores(col), c.esperado) << c.texto.toStdString();
    }
}

TEST(DescomponerCadena, KeyedLeavesOutRepeatedElementsWithABox)
{
    rt::ScopedRecordingBoxes boxes;
    rt::Collection col;
    DescomponerCadena("a,B,b,c", ",", col, 0, true, true);
    EXPECT_EQ(valores(col), QStringList({"a", "B", "c"}));
    EXPECT_TRUE(col.contains("C"));
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().title, "Funciones generales de cadenas de caracteres:DescomponerCadena");
    EXPECT_EQ(boxes->last().text, rt::errorDescription(rt::errDuplicateKey));
    EXPECT_EQ(boxes->last().kind, rt::BoxKind::Information);
    EXPECT_EQ(boxes->last().buttons, rt::BoxButtons::Ok);
}

TEST(DescomponerCadena, KeyedFillReachesTheMinimumWithoutABox)
{
    rt::ScopedRecordingBoxes boxes;
    rt::Collection col;
    DescomponerCadena("x", ",", col, 3, true, true);
    EXPECT_EQ(valores(col), QStringList({"x", "", ""}));
    EXPECT_TRUE(col.contains(""));
    EXPECT_EQ(boxes->count(), 0u);
}

TEST(strJustificar, BringsTextsToTheLength)
{
    using namespace bfg_str;
    struct Caso {
        QString texto;
        std::int16_t tipo, alin;
        int largo;
        QString esperado;
    };
    const Caso casos[] = {
        {"-12", kJustNumero, kAlinDerecha, 5, "00012"},
        {"+12", kJustNumero, kAlinIzquierda, 4, "1200"},
        {" - 7 ", kJustNumero, kAlinCentro, 4, "0700"},
        {"123456", kJustNumero, kAlinDerecha, 3, "456"},
        {"-123456", kJustNumero, kAlinDerecha, 3, "456"},
        {"12 345", kJustNumero, kAlinDerecha, 4, "0345"},  // cut " 345", trimmed, filled
        {"abcdef", kJustTexto, kAlinDerecha, 3, "abc"},
        {"-ab", kJustTexto, kAlinDerecha, 4, " -ab"},       // texts keep the sign
        {"ab", kJustTexto, kAlinCentro, 5, " ab  "},
        {"ab", kJustTexto, kAlinCentro, 6, "  ab  "},
        {"ab", kJustTexto, kAlinIzquierda, 5, "ab   "},
        {"ab", kJustTexto, kAlinDerecha, 5, "   ab"},
        {"ab", kJustTexto, 13, 5, "ab"},
        {"ab  cd", kJustTexto, kAlinDerecha, 4, "  ab"},
        {"  ab  ", kJustTexto, kAlinDerecha, 2, "ab"},
        {"abc", kJustTexto, kAlinDerecha, 0, ""},
        {"", kJustNumero, kAlinDerecha, 3, "000"},
        {"-", kJustNumero, kAlinDerecha, 2, "00"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(strJustificar(c.texto, c.tipo, c.alin, c.largo), c.esperado)
            << c.texto.toStdString() << " " << c.tipo << " " << c.alin << " " << c.largo;
}

TEST(strBurcarCaracterDesdeElFinal, FindsTheLastOccurrence)
{
    struct Caso {
        QString texto, car;
        int esperado;
    };
    const Caso casos[] = {
        {"C:/A/B.TXT", "/", 5}, {"abc", "", 0}, {"abc", "xyz", 0}, {"abca", "a", 4},
        {"abc", "cba", 3},      {"", "a", 0},   {"ABC", "a", 0},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(strBurcarCaracterDesdeElFinal(c.texto, c.car), c.esperado) << c.texto.toStdString();
}

TEST(BFG_COL, VaciarColeccionEmptiesAndFreesTheKeys)
{
    rt::Collection col;
    col.add(1, "a");
    col.add(2);
    col.add(3, "b");
    VaciarColeccion(col);
    EXPECT_EQ(col.count(), 0);
    col.add(4, "a");  // the key is free again
    EXPECT_EQ(col.count(), 1);
}

TEST(BFG_COL, booExisteClaveLeavesTheCollectionAsItWas)
{
    rt::ScopedRecordingBoxes boxes;
    rt::Collection col;
    col.add("uno", "K_1");
    col.add("dos");
    col.add("tres", " K_3 ");
    struct Caso {
        QString clave;
        bool esperado;
    };
    const Caso casos[] = {
        {"k_1", true}, {"K_1", true}, {" K_1 ", true}, {"K_2", false}, {"K_3", false}, {" K_3 ", false},
        {"", false},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(booExisteClave(c.clave, col), c.esperado) << c.clave.toStdString();
        ASSERT_EQ(col.count(), 3);
        EXPECT_EQ(col.item(1).asString(), "uno");
        EXPECT_EQ(col.item(3).asString(), "tres");
        EXPECT_FALSE(col.contains("K_2"));
    }
    EXPECT_EQ(boxes->count(), 0u);
}
