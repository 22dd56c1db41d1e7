// The print module's shared helpers: the error collector, the description list, the amount
// conversions and the typed reads of a split record.
#include "Fixture.h"

#include "DatosRegistro.h"
#include "FuncConversionImportes.h"
#include "FuncionesEspecialesObjetos.h"
#include "Principal.h"
#include "ProcesadorFicheros.h"

#include "runtime/LineIO.h"
#include "runtime/MessageBox.h"

#include <gtest/gtest.h>
#include <random>

using namespace pmtest;

TEST(ColeccionarError, TextInTheRunLanguageWithTheDetailAfterAColon)
{
    for (const auto& [idioma, texto] :
         {std::pair{"C", "NIF del perceptor incorrecto"}, std::pair{"E", "Hartzailearen IFZ okerra da"}}) {
        Presentacion p(QString::fromLatin1(idioma));
        rt::ScopedRecordingBoxes boxes;
        Principal::ColeccionarError(p.mensajes, p.parametros, p.errores, "640", "GRV", 7, "REF", p.colErrores,
                                    "NIF = 1234");
        Principal::ColeccionarError(p.mensajes, p.parametros, p.errores, "600", "AVI", 0, "", p.colErrores, "");
        ASSERT_EQ(p.colErrores.count(), 2);
        EXPECT_EQ(registro(p.colErrores, 1),
                  (Registro{7, "640", "GRV", QString::fromUtf8(texto) + ": NIF = 1234", "REF"}));
        EXPECT_EQ(registro(p.colErrores, 2).descripcion,
                  idioma == std::string("C") ? QString::fromUtf8("La suma de los ingresos mensuales no coincide con el total")
                                             : QString::fromUtf8("Hileko sarreren batura ez dator bat guztizkoarekin"));
        EXPECT_EQ(boxes->count(), 0u);
    }
}

TEST(ColeccionarError, AMissingMessageStillRecordsTheEntry)
{
    Presentacion p;
    p.cargarMensajes({" 610 | grv |  Falta un dato   |Datu bat falta"});
    rt::ScopedRecordingBoxes boxes;
    Principal::ColeccionarError(p.mensajes, p.parametros, p.errores, "610", "GRV", 1, "R", p.colErrores, "x");
    Principal::ColeccionarError(p.mensajes, p.parametros, p.errores, "999", "GRV", 1, "R", p.colErrores, "NIF = 1");
    Principal::ColeccionarError(p.mensajes, p.parametros, p.errores, "998", "GRV", 1, "R", p.colErrores, "");
    ASSERT_EQ(p.colErrores.count(), 3);
    EXPECT_EQ(registro(p.colErrores, 1).descripcion, "Falta un dato: x");
    EXPECT_EQ(registro(p.colErrores, 2), (Registro{1, "999", "GRV", ": NIF = 1", "R"}));
    EXPECT_EQ(registro(p.colErrores, 3).descripcion, "");
    ASSERT_EQ(boxes->count(), 2u);
    EXPECT_EQ(boxes->last().title, "Mensaje");
}

class ListaDescripciones : public ::testing::Test {
protected:
    ListaDescripciones()
    {
        lista.intNumeroCampos = 2;
        lista.intPosicionClave = 1;
        lista.intPosicionDescripcion = 2;
        lista.strSeparador = "|";
    }
    QString escribir(const QStringList& lineas)
    {
        const QString ruta = dir.filePath("L.TXT");
        EXPECT_TRUE(rt::writeLines(ruta, lineas));
        return ruta;
    }
    QTemporaryDir dir;
    clsLstDescrip lista;
    rt::ScopedRecordingBoxes boxes;
};

TEST_F(ListaDescripciones, LoadsTrimmedDescriptionsSkippingBlankLines)
{
    ASSERT_TRUE(lista.booCargar_FicDescripciones(
        escribir({"01|  ARALDA ", "", "   ", "4\t8|VANTORA|sobra", "07", "ab|Minúsculas"})));
    EXPECT_EQ(lista.count(), 4);
    QString d = "sin tocar";
    EXPECT_TRUE(lista.booObtenerDescripcion("01", d));
    EXPECT_EQ(d, "ARALDA");
    EXPECT_TRUE(lista.booObtenerDescripcion("48", d));
    EXPECT_EQ(d, "VANTORA");
    EXPECT_TRUE(lista.booObtenerDescripcion("07", d));
    EXPECT_EQ(d, "");
    EXPECT_TRUE(lista.booObtenerDescripcion("AB", d));
    EXPECT_EQ(d, QString::fromUtf8("Minúsculas"));
    d = "sin tocar";
    EXPECT_FALSE(lista.booObtenerDescripcion("02", d));
    EXPECT_EQ(d, "sin tocar");
    EXPECT_EQ(boxes->count(), 0u);

    ASSERT_TRUE(lista.booCargar_FicDescripciones(escribir({"99|OTRA"})));
    EXPECT_EQ(lista.count(), 1);
    EXPECT_FALSE(lista.booObtenerDescripcion("01", d));
}

TEST_F(ListaDescripciones, ADuplicateKeyOrAMissingFileFailsWithItsBox)
{
    EXPECT_FALSE(lista.booCargar_FicDescripciones(escribir({"01|A", "02|B", "01|C", "03|D"})));
    EXPECT_EQ(lista.count(), 2);
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().title, "Cargar Fichero Descripciones");
    EXPECT_TRUE(boxes->last().text.endsWith(": " + dir.filePath("L.TXT")));

    EXPECT_FALSE(lista.booCargar_FicDescripciones(dir.filePath("NO.TXT")));
    EXPECT_EQ(lista.count(), 0);
    EXPECT_EQ(boxes->count(), 2u);
}

TEST(ConversionesImporte, DecimalPointAndTwoDecimals)
{
    rt::ScopedRecordingBoxes boxes;
    using FuncionesEspecialesObjetos::strConvertirValorFIC;
    EXPECT_EQ(strConvertirValorFIC(" importe ", "12"), ".12");
    EXPECT_EQ(strConvertirValorFIC("IMPORTE", "0000012345"), "00000123.45");
    EXPECT_EQ(strConvertirValorFIC("ENTERO", "12"), "12");
    EXPECT_EQ(boxes->count(), 0u);
    EXPECT_EQ(strConvertirValorFIC("IMPORTE", "7"), "7");
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().title, "Convertir valor FIC");

    const struct {
        const char* texto;
        std::int64_t diezmilesimas;
    } casos[] = {{"00000123.45", 1234500}, {"", 0}, {"   ", 0}, {"1234.567", 12345700},
                 {"-0000012.34", -123400}, {"99999999999.99", 999999999999900}, {".12", 1200}};
    for (const auto& c : casos)
        EXPECT_EQ(curFIC_MEM_Currency(c.texto).raw(), c.diezmilesimas) << c.texto;
    EXPECT_EQ(curCentesimasAUnidades(rt::Amount::fromInt(12345)), rt::Amount::fromRaw(1234500));
    EXPECT_EQ(curCentesimasAUnidades(rt::Amount::fromInt(-1)), rt::Amount::fromRaw(-100));
    // Any amount, of whole hundredths or not, comes out as the division in double precision
    // brought back to four decimals.
    std::mt19937_64 azar(188);
    for (int i = 0; i < 200000; ++i) {
        const int cifras = int(azar() % (i % 3 ? 17 : 19));
        std::int64_t tope = 1;
        for (int k = 0; k < cifras; ++k)
            tope *= 10;
        std::int64_t raw = std::int64_t(azar() % std::uint64_t(tope)) * (i % 3 ? 100 : 1);
        if (i % 2)
            raw = -raw;
        const rt::Amount a = rt::Amount::fromRaw(raw);
        ASSERT_EQ(curCentesimasAUnidades(a), rt::Amount::fromDouble(a.toDouble() / 100.0)) << raw;
    }
    EXPECT_EQ(curRedondear(rt::Amount::fromRaw(92588), 2), rt::Amount::fromRaw(92600));
}

TEST(RegistroDividido, TypedReadsAndWritesOfFieldTexts)
{
    Presentacion p;
    rt::ScopedRecordingBoxes boxes;
    auto m = mao("PERCEPTOR", {{"NOM_PER_2", "  ANA  "}, {"COD_PRO", "48"}, {"EJ_DEVENGO", "    "},
                               {"RDTOS_CAP_MOB", "0000000012345"}, {"MODALIDAD", "1X"}});
    const auto datos = DatosRegistro::mao(*m);
    rt::Variant s = QString();
    ASSERT_TRUE(datos.RecuperarValor(p.gestor, "PERCEPTOR", "NOM_PER_2", s));
    EXPECT_EQ(s.asString(), "  ANA  ");
    rt::Variant n = std::int32_t(7);
    ASSERT_TRUE(datos.RecuperarValor(p.gestor, "PERCEPTOR", "COD_PRO", n));
    EXPECT_EQ(n.asLong(), 48);
    ASSERT_TRUE(datos.RecuperarValor(p.gestor, "PERCEPTOR", "EJ_DEVENGO", n));
    EXPECT_EQ(n.asLong(), 0);
    rt::Variant a = rt::Amount();
    ASSERT_TRUE(datos.RecuperarValor(p.gestor, "PERCEPTOR", "RDTOS_CAP_MOB", a));
    EXPECT_EQ(a.asAmount(), rt::Amount::fromInt(12345));  // hundredths
    EXPECT_EQ(boxes->count(), 0u);

    // Not a number, a type that is not the memory type, a property the record lacks.
    n = std::int32_t(7);
    EXPECT_FALSE(datos.RecuperarValor(p.gestor, "PERCEPTOR", "MODALIDAD", n));
    EXPECT_EQ(n.asLong(), 7);
    EXPECT_FALSE(datos.RecuperarValor(p.gestor, "PERCEPTOR", "COD_PRO", s));
    EXPECT_FALSE(datos.RecuperarValor(p.gestor, "PERCEPTOR", "RET", a));
    EXPECT_EQ(boxes->count(), 3u);
    EXPECT_EQ(boxes->last().title, "Recuperar Valor");

    // An amount written back replaces the text and reads back as written.
    ASSERT_TRUE(datos.AsignarValor(p.gestor, "PERCEPTOR", "RDTOS_CAP_MOB", rt::Amount::fromRaw(1234500)));
    ASSERT_TRUE(datos.RecuperarValor(p.gestor, "PERCEPTOR", "RDTOS_CAP_MOB", a));
    EXPECT_EQ(a.asAmount(), rt::Amount::fromRaw(1234500));
    EXPECT_EQ(m->object<rt::Collection>("PERCEPTOR")->count(), 5);
    EXPECT_FALSE(datos.AsignarValor(p.gestor, "PERCEPTOR", "RDTOS_CAP_MOB", QString("1")));
    EXPECT_EQ(boxes->last().title, "Asignar Valor");
}

// A field's digits read as a whole number of the property's type, by its names and named once
// (a plain value), up to the largest the type holds; past it, or with any other character, the
// read fails with its box and leaves the value.
TEST(RegistroDividido, WholeNumbersUpToTheirTypesLimit)
{
    Presentacion p;
    rt::ScopedRecordingBoxes boxes;
    struct Caso {
        const char* texto;
        bool leido;
        std::int64_t valor;
    };
    const Caso enteros[] = {{"2147483647", true, 2147483647}, {"0000000002147483647", true, 2147483647},
                            {"2147483648", false, 0},         {"00000000021474836470", false, 0},
                            {"-2147483647", true, -2147483647}, {" 12 ", true, 12}, {"   ", true, 0},
                            {"+5", true, 5}, {"1 2", false, 0}, {"-", false, 0}, {"000000000", true, 0}};
    const Caso importes[] = {{"922337203685477", true, 922337203685477},
                             {"000000922337203685477", true, 922337203685477},
                             {"922337203685478", false, 0}, {"9999999999999999", false, 0},
                             {"000000000012345", true, 12345}, {"12a", false, 0}};
    const PropiedadRegistro codPro(QStringLiteral("PERCEPTOR"), QStringLiteral("COD_PRO"));
    const PropiedadRegistro rdtos(QStringLiteral("PERCEPTOR"), QStringLiteral("RDTOS_CAP_MOB"));
    for (const Caso& c : enteros) {
        auto m = mao("PERCEPTOR", {{"COD_PRO", c.texto}});
        const auto datos = DatosRegistro::mao(*m);
        boxes->clear();
        rt::Variant v = std::int32_t(7);
        std::int32_t llano = 7;
        EXPECT_EQ(datos.RecuperarValor(p.gestor, "PERCEPTOR", "COD_PRO", v), c.leido) << c.texto;
        EXPECT_EQ(datos.RecuperarEntero(p.gestor, codPro, llano), c.leido) << c.texto;
        EXPECT_EQ(v.asLong(), c.leido ? c.valor : 7) << c.texto;
        EXPECT_EQ(llano, c.leido ? c.valor : 7) << c.texto;
        EXPECT_EQ(boxes->count(), c.leido ? 0u : 2u) << c.texto;
    }
    for (const Caso& c : importes) {
        auto m = mao("PERCEPTOR", {{"RDTOS_CAP_MOB", c.texto}});
        const auto datos = DatosRegistro::mao(*m);
        boxes->clear();
        rt::Variant v = rt::Amount::fromInt(7);
        rt::Amount llano = rt::Amount::fromInt(7);
        EXPECT_EQ(datos.RecuperarValor(p.gestor, "PERCEPTOR", "RDTOS_CAP_MOB", v), c.leido) << c.texto;
        EXPECT_EQ(datos.RecuperarImporte(p.gestor, rdtos, llano), c.leido) << c.texto;
        EXPECT_EQ(v.asAmount(), rt::Amount::fromInt(c.leido ? c.valor : 7)) << c.texto;
        EXPECT_EQ(llano, rt::Amount::fromInt(c.leido ? c.valor : 7)) << c.texto;
        EXPECT_EQ(boxes->count(), c.leido ? 0u : 2u) << c.texto;
    }
}

TEST(RegistroDividido, TheFileProcessorGivesTheShapeTheRulesRead)
{
    Presentacion p;
    rt::ScopedRecordingBoxes boxes;
    clsProcesadorFicheros procesador;
    ASSERT_TRUE(procesador.booFormatos_Cargar(p.carpeta.filePath("_PRN/F_ENT.TXT")));
    rt::Collection partido;
    QString formato;
    ASSERT_TRUE(procesador.booFTO_MAO(lineaPerceptor(), partido, formato)) << boxes->texts().join("/").toStdString();
    EXPECT_EQ(formato, "2");
    const auto esperado = perceptor();
    const auto campos = partido.object<rt::Collection>("PERCEPTOR");
    const auto esperados = esperado->object<rt::Collection>("PERCEPTOR");
    ASSERT_EQ(campos->count(), esperados->count());
    for (int i = 1; i <= esperados->count(); ++i)
        EXPECT_EQ(campos->item(*esperados->keyAt(i)).toText(), esperados->item(i).toText()) << esperados->keyAt(i)->toStdString();
}
