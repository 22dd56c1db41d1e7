// The print module's text and number pieces: the host fold, the OEM form, the version text,
// extensions and shortened paths, the seal, the description list's load rules and the amount
// conversions.
#include "Ejecucion.h"
#include "ObjetosPresentacion.h"
#include "TextosHost.h"
#include "clsLstDescrip.h"
#include "clsReferencia.h"

#include "FuncConversionYColecciones.h"
#include "GesMI_Parametros.h"

#include "runtime/Error.h"
#include "runtime/LineIO.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QChar ansi(int c)
{
    return rt::fromAnsi(QByteArray(1, char(c))).at(0);
}

// The fold as its table of rules gives it, row by row: the code each code becomes.
int plegado(int c)
{
    struct Fila {
        std::initializer_list<std::pair<int, int>> rangos;
        int resultado;
    };
    if (c < 32 || c == 34 || c == 39 || c == 91 || c == 93 || c == 94 || c == 96 || (c >= 123 && c <= 127))
        return ' ';
    if (c >= 'a' && c <= 'z')
        return c - 32;
    if (c < 128)
        return c;
    const Fila filas[] = {
        {{{128, 128}}, 'E'},
        {{{165, 165}, {208, 209}, {241, 241}}, 209},
        {{{192, 198}, {224, 230}}, 'A'},
        {{{200, 203}, {232, 235}}, 'E'},
        {{{204, 207}, {236, 239}}, 'I'},
        {{{210, 214}, {242, 246}}, 'O'},
        {{{217, 220}, {249, 252}}, 'U'},
        {{{162, 162}, {169, 169}, {199, 199}, {231, 231}}, 'C'},
        {{{163, 163}}, 'L'},
        {{{221, 221}, {253, 253}, {255, 255}}, 'Y'},
        {{{174, 174}}, 'R'},
        {{{215, 215}}, 'X'},
        {{{216, 216}, {248, 248}}, '0'},
        {{{222, 222}, {254, 254}}, 'P'},
        {{{223, 223}}, 'B'},
        {{{240, 240}}, 'O'},
        {{{247, 247}}, '/'},
    };
    for (const Fila& f : filas)
        for (const auto& [a, b] : f.rangos)
            if (c >= a && c <= b)
                return f.resultado;
    return ' ';
}

TEST(TextosHost, TheWholeFoldTable)
{
    for (int c = 0; c < 256; ++c) {
        EXPECT_EQ(TextosHost::tablaHost()[std::size_t(c)], plegado(c)) << c;
        QString t(ansi(c));
        if (rt::ansiByte(t[0]) < 0)
            continue;  // a byte the page leaves undefined
        ASSERT_TRUE(TextosHost::booConvertir_Cadena_HOST(t)) << c;
        EXPECT_EQ(t, QString(ansi(plegado(c)))) << c;
    }
}

TEST(TextosHost, FoldedTextsKeepTheirLength)
{
    const std::pair<const char*, const char*> casos[] = {
        {"el año", "EL AÑO"},      {"façade", "FACADE"},          {"€ £ ¥ ß Ø", "E L Ñ B 0"},
        {"a\t\"'|b", "A    B"},   {"0-9,./@", "0-9,./@"},        {"ÁÉÍÓÚ ü ç", "AEIOU U C"},
        {"x✓y", "X?Y"},
    };
    for (const auto& [entrada, salida] : casos) {
        QString t = QString::fromUtf8(entrada);
        const qsizetype n = t.size();
        EXPECT_TRUE(TextosHost::booConvertir_Cadena_HOST(t)) << entrada;
        EXPECT_EQ(t, QString::fromUtf8(salida)) << entrada;
        EXPECT_EQ(t.size(), n);
    }
    QString t = QStringLiteral("año");
    EXPECT_EQ(TextosHost::strCadena_HOST_OEM(t), QString(u'A') + ansi(0xA5) + u'O');
    EXPECT_EQ(t, QStringLiteral("AÑO"));
}

TEST(TextosHost, VersionText)
{
    rt::ScopedRecordingBoxes cajas;
    QTemporaryDir d;
    const QString ini = d.filePath(QStringLiteral("p.ini"));
    GesMI::clsGestorParametros conKdv;
    ASSERT_TRUE(rt::writeLines(ini, {QStringLiteral("[Parametros]"), QStringLiteral("KDV=S")}));
    conKdv.strFicheroParametros = ini;
    GesMI::clsGestorParametros sinKdv;
    const QString ini2 = d.filePath(QStringLiteral("q.ini"));
    ASSERT_TRUE(rt::writeLines(ini2, {QStringLiteral("[Parametros]")}));
    sinKdv.strFicheroParametros = ini2;
    EXPECT_EQ(TextosHost::strVersion(conKdv, QStringLiteral("2003"), {1, 0, 0}), QStringLiteral("V1.0 1-2003"));
    EXPECT_EQ(TextosHost::strVersion(sinKdv, QStringLiteral("2003"), {1, 0, 7}), QStringLiteral("V1.0.7 2-2003"));
    EXPECT_EQ(TextosHost::strVersion(sinKdv, QStringLiteral("   "), {2, 3, 0}), QStringLiteral("V2.3 2"));
}

TEST(TextosHost, ExtensionsAndShortenedPaths)
{
    rt::ScopedRecordingBoxes cajas;
    const std::pair<const char*, const char*> extensiones[] = {
        {"C:\\KDV\\FICHERO.188", "188"}, {"/datos/kdv/FICHERO.188", "188"}, {"NOMBRE", "NOMBRE"},
        {"NOMBRE.", ""},                 {"C:\\KDV\\", ""},                  {"/datos/", ""},
        {"A.B.C", "C"},                  {"  SALIDA.188  ", "188"},
    };
    for (const auto& [ruta, ext] : extensiones)
        EXPECT_EQ(TextosHost::strExtraerExtension(QString::fromLatin1(ruta)), QString::fromLatin1(ext)) << ruta;

    struct Corte {
        const char* ruta;
        int ancho;
        const char* resultado;
    };
    const Corte cortes[] = {
        {"C:\\PROGRAMA\\MODIMP\\INTERNET\\FICHERO.188", 30, "C:\\...IMP\\INTERNET\\FICHERO.188"},
        {"/home/usuario/modimp/internet/FICHERO.188", 30, "/...odimp/internet/FICHERO.188"},
        {"C:\\UNA\\RUTA\\DE\\TREIN\\ABCDE.TXT", 30, "C:\\...\\RUTA\\DE\\TREIN\\ABCDE.TXT"},
        {"C:\\UNA\\RUTA\\DE\\TREIN\\ABCDE.TXT", 31, "C:\\UNA\\RUTA\\DE\\TREIN\\ABCDE.TXT"},
        {"C:\\KDV\\UN_NOMBRE_MUY_LARGO.188", 10, "##########"},
        {"UNA_CARPETA_LARGUISIMA\\X\\NOMBRE.188", 20, "NOMBRE.188"},
        {"SINSEPARADOR", 12, "SINSEPARADOR"},
    };
    for (const Corte& c : cortes)
        EXPECT_EQ(TextosHost::strAcortarRuta(QString::fromLatin1(c.ruta), c.ancho), QString::fromLatin1(c.resultado))
            << c.ruta << " " << c.ancho;
    EXPECT_THROW(TextosHost::strAcortarRuta(QString(), 10), rt::RuntimeError);
}

TEST(Sello, ShapeWithAFixedClockAndRandomSource)
{
    const auto reloj = [] { return QDateTime(QDate(2004, 1, 15), QTime(10, 20, 30)); };
    clsReferencia par(reloj, [] { return 0.25; });
    EXPECT_EQ(par.strValor(), QStringLiteral("KDV 994895999"));
    clsReferencia impar(reloj, [] { return 0.75; });
    EXPECT_EQ(impar.strValor(), QStringLiteral("KDV IKPBUCCCC"));
    impar.setIntLongitud(12);
    EXPECT_EQ(impar.strValor().size(), 12);
    impar.setIntLongitud(10);
    EXPECT_EQ(impar.strValor().size(), 12);
    impar.setStrPrefijo(QStringLiteral("AB"));
    EXPECT_TRUE(impar.strValor().startsWith(QStringLiteral("AB  IK")));
    impar.setStrPrefijo(QStringLiteral("ABCDEF"));
    EXPECT_TRUE(impar.strValor().startsWith(QStringLiteral("ABCDIK")));
    impar.setStrPrefijo(QString());
    EXPECT_TRUE(impar.strValor().startsWith(QStringLiteral("ABCDIK")));

    clsReferencia real;
    for (int i = 0; i < 50; ++i) {
        const QString s = real.strValor();
        ASSERT_EQ(s.size(), 13);
        EXPECT_TRUE(s.startsWith(QStringLiteral("KDV ")));
        for (QChar c : s.mid(4))
            EXPECT_TRUE((c >= u'A' && c <= u'V') || c.isDigit()) << s.toStdString();
    }
}

TEST(ListaDescripciones, LoadRules)
{
    rt::ScopedRecordingBoxes cajas;
    QTemporaryDir d;
    auto cargar = [&](clsLstDescrip& l, const QStringList& lineas) {
        const QString f = d.filePath(QStringLiteral("l.txt"));
        EXPECT_TRUE(rt::writeLines(f, lineas));
        l.intNumeroCampos = 2;
        l.intPosicionClave = 1;
        l.intPosicionDescripcion = 2;
        l.strSeparador = QStringLiteral("|");
        return l.booCargar_FicDescripciones(f);
    };
    clsLstDescrip l;
    ASSERT_TRUE(cargar(l, {QStringLiteral("01|ARALDA"), QString(), QStringLiteral("   "), QStringLiteral("0\t8|BERSANA"),
                           QStringLiteral("20"), QStringLiteral("ab|TRES|CAMPOS")}));
    QString t = QStringLiteral("sin tocar");
    EXPECT_TRUE(l.booObtenerDescripcion(QStringLiteral("08"), t));
    EXPECT_EQ(t, QStringLiteral("BERSANA"));
    EXPECT_TRUE(l.booObtenerDescripcion(QStringLiteral("20"), t));
    EXPECT_EQ(t, QString());
    EXPECT_TRUE(l.booObtenerDescripcion(QStringLiteral("AB"), t));
    EXPECT_EQ(t, QStringLiteral("TRES"));
    t = QStringLiteral("sin tocar");
    EXPECT_FALSE(l.booObtenerDescripcion(QStringLiteral("99"), t));
    EXPECT_EQ(t, QStringLiteral("sin tocar"));
    EXPECT_EQ(l.count(), 4);

    EXPECT_FALSE(cargar(l, {QStringLiteral("48|VANTORA"), QStringLiteral("48|OTRA"), QStringLiteral("52|ZUMELA")}));
    EXPECT_EQ(l.count(), 1);
    EXPECT_FALSE(l.booObtenerDescripcion(QStringLiteral("01"), t));
}

TEST(Importes, ConversionsIndependentOfTheSystem)
{
    rt::ScopedRecordingBoxes cajas;
    QString s, e, d;
    const std::tuple<const char*, const char*, int, const char*, const char*, const char*> partes[] = {
        {" -12,345 ", ",", 2, "-", "12", "34"}, {"+7", ",", 2, "", "7", "0"},
        {"", ",", 2, "", "0", "0"},             {"1.234,5", ",", 2, "", "1234", "5"},
    };
    for (const auto& [texto, sep, dec, signo, entero, decimal] : partes) {
        SepararNumeroEnPartes(QString::fromUtf8(texto), QString::fromLatin1(sep), s, e, d, std::int16_t(dec));
        EXPECT_EQ(s + u'|' + e + u'|' + d, QString::fromLatin1(signo) + u'|' + QString::fromLatin1(entero) + u'|' +
                                               QString::fromLatin1(decimal))
            << texto;
    }
    auto A = [](const char* t) { return *rt::Amount::parse(QString::fromLatin1(t)); };
    const std::tuple<const char*, int, const char*> redondeos[] = {
        {"2.345", 2, "2.35"}, {"-2.345", 2, "-2.35"}, {"2.3449", 2, "2.34"}, {"0.5", 0, "1"},
        {"-0.5", 0, "-1"},    {"1.2345", 4, "1.2345"}, {"1.23456", 7, "1.2346"}, {"1.5", -1, "2"},
        {"0", 2, "0"},
    };
    for (const auto& [v, dec, r] : redondeos)
        EXPECT_EQ(curRedondear(A(v), std::int16_t(dec)), A(r)) << v << " " << dec;
    EXPECT_EQ(curPAN_MEM_Currency(QStringLiteral("10,005"), 2), A("10.01"));
    EXPECT_EQ(curPAN_MEM_Currency(QStringLiteral("-10,005"), 2), A("-10.01"));
    EXPECT_EQ(curPAN_MEM_Currency(QStringLiteral("   "), 2), A("0"));
    const std::tuple<const char*, bool, int, bool, const char*> textos[] = {
        {"1234567.891", true, 2, false, "1.234.567,89"}, {"-1234.5", true, 2, false, "-1.234,50"},
        {"0", false, 2, true, "0,00"},                   {"0", false, 2, false, ""},
        {"0.004", false, 2, false, "0,00"},              {"12.5", false, 0, false, "13"},
        {"0.4", false, 0, false, "0"},                   {"1234567", false, 2, false, "1234567,00"},
    };
    for (const auto& [v, miles, dec, cero, r] : textos)
        EXPECT_EQ(strMEM_PAN_Currency(A(v), miles, std::int16_t(dec), cero), QString::fromLatin1(r)) << v;
    EXPECT_EQ(strPonerSeparadoresMiles(QStringLiteral("1234567"), SignoMiles::Detras), QStringLiteral("1.234.567"));
    EXPECT_EQ(strPonerSeparadoresMiles(QStringLiteral("-1234"), SignoMiles::Detras), QStringLiteral("1.234-"));
    EXPECT_EQ(strPonerSeparadoresMiles(QStringLiteral("123"), SignoMiles::Detras), QStringLiteral("123"));
    EXPECT_EQ(strPonerSeparadoresMiles(QString(), SignoMiles::Detras), QString());

    EXPECT_EQ(curMAO_MEM_Currency(QStringLiteral("1234.567")), A("1234.57"));
    EXPECT_EQ(curMAO_MEM_Currency(QStringLiteral("1234,5")), A("1234.50"));
    EXPECT_EQ(curMAO_MEM_Currency(QStringLiteral("00000012345")), A("12345"));
    for (const char* si : {"S", "s", " X "})
        EXPECT_TRUE(booMAO_MEM_Boolean(QString::fromLatin1(si))) << si;
    for (const char* no : {"N", "", "1"})
        EXPECT_FALSE(booMAO_MEM_Boolean(QString::fromLatin1(no))) << no;
    EXPECT_EQ(lngMAO_MEM_Long(QStringLiteral("00042")), 42);
    EXPECT_EQ(strMAO_MEM_String(QStringLiteral("  ab  ")), QStringLiteral("ab"));
}

} // namespace
