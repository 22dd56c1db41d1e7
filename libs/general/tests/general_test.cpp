// The basic procedures published by the general utility class.
#include "General.h"

#include "runtime/Error.h"
#include "runtime/Text.h"
#include "testing/TestFolders.h"

#include <QFile>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

TEST(General, BlankTestAndFolderPaths)
{
    EXPECT_TRUE(General::booStrVacio(QStringLiteral("   ")));
    EXPECT_TRUE(General::booStrVacio(QString()));
    EXPECT_FALSE(General::booStrVacio(QStringLiteral("\t")));
    EXPECT_EQ(General::strAddBS(QStringLiteral("  /home/user/Datos  ")), QStringLiteral("/home/user/Datos/"));
    EXPECT_EQ(General::strAddBS(QStringLiteral("/tmp/")), QStringLiteral("/tmp/"));
    EXPECT_EQ(General::strAddBS(QString()), QStringLiteral("/"));

    rt::testing::ScratchFolders folders;
    EXPECT_EQ(General::strGetTempPath(), rt::folders::temp());
    EXPECT_TRUE(General::strGetTempPath().endsWith(u'/'));
    EXPECT_EQ(General::strGetWindowsDirectory(), rt::folders::windows());
    EXPECT_EQ(General::strGetSystemDirectory(), rt::folders::system());
    EXPECT_TRUE(General::booExisteFile(folders.path())) << "a folder counts";
    EXPECT_FALSE(General::booExisteFile(folders.file(QStringLiteral("none"))));
    EXPECT_FALSE(General::booExisteFile(QStringLiteral("  ")));
    EXPECT_TRUE(General::strGetShortFileName(QStringLiteral(" ")).isEmpty());
    EXPECT_EQ(General::strGetShortFileName(QStringLiteral("/no/such")), rt::Variant(QStringLiteral("/no/such")));
    EXPECT_TRUE(General::booIsAppRunning(std::int32_t(::getpid())));
    EXPECT_FALSE(General::booIsAppRunning(0));
}

TEST(General, Alignments)
{
    struct Caso {
        QString (*f)(const QString&, std::int16_t, const QString&);
        const char* texto;
        int ancho;
        const char* relleno;
        const char* resultado;
    };
    const Caso casos[] = {
        {&General::strAlinNumeroDer, "-12", 5, "0", "-0012"},
        {&General::strAlinNumeroDer, "123456", 4, "0", "3456"},
        {&General::strAlinNumeroDer, "", 3, "0", "000"},
        {&General::strAlinNumeroDer, "+7", 3, "*", "+*7"},
        {&General::strAlinNumeroIzq, "12", 5, "0", "12000"},
        {&General::strAlinNumeroIzq, "-123456", 4, "0", "-123"},
        {&General::strAlinCadenaIzq, "abcdef", 3, " ", "abc"},
        {&General::strAlinCadenaDer, "abcdef", 3, " ", "def"},
        {&General::strAlinCadenaCen, "abcdef", 3, " ", "abc"},
        {&General::strAlinCadenaIzq, "ab", 4, ".", "ab.."},
        {&General::strAlinCadenaDer, "ab", 4, ".", "..ab"},
        {&General::strAlinCadenaCen, "ab", 7, ".", "...ab.."},
        {&General::strAlinCadenaCen, "ab", 5, ".", ".ab.."},
        {&General::strAlinCadenaCen, "ab", 3, ".", ".ab"},
        {&General::strAlinCadenaCen, "ab", 9, ".", "...ab...."},
        {&General::strAlinCadenaIzq, "ab", 4, "", "ab"},
        {&General::strAlinNumeroDer, "12", 4, "", "12"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(c.f(QString::fromUtf8(c.texto), std::int16_t(c.ancho), QString::fromUtf8(c.relleno)),
                  QString::fromUtf8(c.resultado))
            << c.texto << " " << c.ancho;
}

TEST(General, RealsAndRanges)
{
    const struct {
        double x;
        int d;
        double r;
    } redondeos[] = {
        {2.5, 0, 3}, {-2.5, 0, -2}, {0.125, 2, 0.13}, {-0.125, 2, -0.12}, {7, 3, 7}, {1250, -2, 1300},
        {1.005, 2, 1}, {2.4, 0, 2}, {-2.6, 0, -3},
    };
    for (const auto& c : redondeos)
        EXPECT_DOUBLE_EQ(General::dblRound(c.x, std::int16_t(c.d)).asDouble(), c.r) << c.x << " " << c.d;
    EXPECT_TRUE(General::dblRound(1.5, 400).isEmpty()) << "an overflowing scale";

    EXPECT_EQ(General::dblMax(1, 2), 2);
    EXPECT_EQ(General::dblMin(1, 2), 1);
    const double cero = 0.0, menosCero = -0.0;
    EXPECT_TRUE(std::signbit(General::dblMax(menosCero, cero))) << "equal numbers give the first";
    EXPECT_TRUE(std::signbit(General::dblMin(menosCero, cero)));
    EXPECT_TRUE(General::booBetween(5, 5, 5));
    EXPECT_FALSE(General::booBetween(6, 5, 4));
    EXPECT_TRUE(General::booBetween(-1, -3, 0));
}

TEST(General, SplitIntoPieces)
{
    const struct {
        const char* texto;
        const char* sep;
        QStringList piezas;
    } casos[] = {
        {"a,b", ",", {"a", "b"}},
        {"a,b,", ",", {"a", "b"}},
        {",a", ",", {"", "a"}},
        {"a,,b", ",", {"a", "", "b"}},
        {"a<>b<>c", "<>", {"a", "b", "c"}},
        {"abc", ",", {"abc"}},
        {"abc", "", {"abc"}},
    };
    for (const auto& c : casos) {
        QStringList destino;
        const int n = General::intTrocear(QString::fromUtf8(c.texto), QString::fromUtf8(c.sep), destino);
        EXPECT_EQ(n, c.piezas.size()) << c.texto;
        EXPECT_EQ(destino.mid(1), c.piezas) << c.texto;
    }
    QStringList destino{QStringLiteral("x")};
    EXPECT_EQ(General::intTrocear(QString(), QStringLiteral(","), destino), 0);
    EXPECT_EQ(destino.size(), 2);
    EXPECT_EQ(destino[1], QString());
    destino = QStringList{QStringLiteral("kept")};
    EXPECT_EQ(General::intTrocear(QString(40000, u'a'), QStringLiteral(","), destino), 0);
    EXPECT_EQ(destino, QStringList{QStringLiteral("kept")});
}

TEST(General, ReplaceEndsForEveryInput)
{
    const struct {
        const char* donde;
        const char* origen;
        const char* destino;
        bool mayusculas;
        int veces;
        const char* resultado;
    } casos[] = {
        {"aXbxc", "x", "-", false, -1, "a-b-c"},
        {"aXbxc", "x", "-", true, 1, "aXb-c"},
        {"a.b.c.d", ".", "", true, 2, "abc.d"},
        {"abc", "", "z", true, -1, "abc"},
        {"abc", "b", "z", true, 0, "abc"},
        {"", "b", "z", true, -1, ""},
        {"abb", "ab", "a", true, -1, "a"},     // a shorter replacement may form the text again
        {"x", "x", "xx", true, -1, "xx"},      // a replacement holding the text is not searched again
        {"axbx", "x", "xyx", true, -1, "axyxbxyx"},
        {"xx", "x", "xx", true, 3, "xxxxx"},   // a limited count searches what it inserted
        {"aaa", "a", "ba", true, 2, "bbaaa"},
        {"aaa", "a", "ba", true, -1, "bababa"}, // an unlimited one goes on behind it
        {"ÑAÑa", "ña", "n", false, -1, "nn"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(General::strSustituirString(QString::fromUtf8(c.donde), QString::fromUtf8(c.origen),
                                              QString::fromUtf8(c.destino), c.mayusculas, std::int16_t(c.veces)),
                  QString::fromUtf8(c.resultado))
            << c.donde << " " << c.origen << " " << c.destino;
    EXPECT_EQ(General::strSustituirString(QStringLiteral("aXbxc"), QStringLiteral("x"), QStringLiteral("-")),
              QStringLiteral("aXb-c"));
}

TEST(General, CodePagesAndCollections)
{
    // "ñ" is 0xA4 in the OEM page; read as ANSI that byte is "¤".
    EXPECT_EQ(General::strOemToAnsi(QStringLiteral("Espa\u00A4a")), QStringLiteral("Espa\u00F1a"));
    EXPECT_EQ(General::strAnsiToOem(QStringLiteral("Espa\u00F1a")), QStringLiteral("Espa\u00A4a"));
    const QString castellano = QStringLiteral("\u00E1\u00E9\u00ED\u00F3\u00FA\u00FC\u00D1\u00BF\u00A1\u00AA\u00BA");
    EXPECT_EQ(General::strOemToAnsi(General::strAnsiToOem(castellano)), castellano);
    EXPECT_EQ(General::strOemToAnsi(QStringLiteral("\u4E2D")), QStringLiteral("\u4E2D")) << "unchanged when it cannot convert";

    auto col = rt::newCollection();
    col->add(std::int32_t(1));
    col->add(std::int32_t(2), QStringLiteral("K_2"));
    EXPECT_EQ(General::lngClearColeccion(col), 2);
    EXPECT_EQ(col->count(), 0);
    col->add(std::int32_t(3));
    EXPECT_EQ(General::lngBorrarColeccion(col), 1);
    EXPECT_EQ(col, nullptr);
    EXPECT_EQ(General::lngBorrarColeccion(col), 0);
    EXPECT_EQ(General::lngClearColeccion(nullptr), 0);
}

TEST(General, IniMembers)
{
    rt::testing::ScratchFolders folders;
    const QString ini = folders.file(QStringLiteral("prueba.ini"));
    EXPECT_NE(General::INI_intEscribirString(ini, QStringLiteral("Opciones"), QStringLiteral("Idioma"), QStringLiteral("E")), 0);
    EXPECT_NE(General::INI_intEscribirString(ini, QStringLiteral("Opciones"), QStringLiteral("Ruta"), QString(300, u'r')), 0);
    EXPECT_EQ(General::INI_strLeerString(ini, QStringLiteral("opciones"), QStringLiteral("IDIOMA"), QStringLiteral("C")),
              QStringLiteral("E"));
    EXPECT_EQ(General::INI_strLeerString(ini, QStringLiteral("Opciones"), QStringLiteral("Falta"), QStringLiteral("C")),
              QStringLiteral("C"));
    EXPECT_EQ(General::INI_strLeerString(ini, QStringLiteral("Opciones"), QStringLiteral("Ruta"), QString()).size(), 254);
    QStringList claves;
    EXPECT_EQ(General::INI_intLeerSeccion(ini, QStringLiteral("Opciones"), claves), 2);
    EXPECT_EQ(claves.mid(1), (QStringList{QStringLiteral("Idioma"), QStringLiteral("Ruta")}));
    EXPECT_EQ(General::INI_intLeerSeccion(ini, QStringLiteral("Falta"), claves), 0);
    EXPECT_EQ(claves.size(), 2);
    EXPECT_EQ(General::INI_intEscribirString(folders.file(QStringLiteral("no/such/dir.ini")), QStringLiteral("A"),
                                             QStringLiteral("B"), QStringLiteral("C")),
              0);
}

} // namespace
