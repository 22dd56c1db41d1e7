// The presenter's and the declarant's record pairs, and the counts and totals of their
// second records.
#include "Fixture.h"

#include "runtime/MessageBox.h"

#include <gtest/gtest.h>

using namespace pmtest;

namespace {

const char* const kMeses[] = {"ENERO", "FEBRERO", "MARZO",      "ABRIL",   "MAYO",      "JUNIO",
                              "JULIO", "AGOSTO",  "SEPTIEMBRE", "OCTUBRE", "NOVIEMBRE", "DICIEMBRE"};

class Personas : public ::testing::Test {
protected:
    Presentacion p;
    rt::ScopedRecordingBoxes boxes;

    // A presenter that passes every rule.
    rt::Collection presentador(std::initializer_list<std::pair<QString, rt::Variant>> cambios = {})
    {
        auto o = p.objeto("PRESENTADOR", {{"NIF_PRE_0", QString("B12345674")},
                                          {"NOMBRE_PRE", QString("GESTORIA NORTE SL")},
                                          {"PROVINCIA_COD", std::int32_t(48)},
                                          {"CP", std::int32_t(48001)},
                                          {"NOM_CONTACTO", QString("ANA RUIZ")},
                                          {"TOT_RETENEDORES", std::int32_t(2)},
                                          {"NIF_PRE_6", QString("B12345674")},
                                          {"FIRMA_LOC_6", QString("LUGAR")},
                                          {"FIRMA_DIA_6", std::int32_t(5)},
                                          {"FIRMA_MES_6", QString("MARZO")},
                                          {"FIRMA_ANO_6", std::int32_t(2004)}});
        for (const auto& [propiedad, valor] : cambios)
            p.poner(*o, "PRESENTADOR", propiedad, valor);
        rt::Collection c;
        c.add(o, "PRESENTADOR");
        return c;
    }

    // A declarant that passes every rule: one positive perceptor, base 250, withholding 37,
    // twelve months of 100 and a total of 1200 (hundredths).
    rt::Collection declarante(std::initializer_list<std::pair<QString, rt::Variant>> cambios = {})
    {
        auto ret = p.objeto("RETENEDOR", {{"NIF_RET_1", QString("A12345674")},
                                          {"NOMBRE_RET_1", QString("EMPRESA SA")},
                                          {"NOM_CONTACTO", QString("LUIS PEREZ")},
                                          {"PROVINCIA_COD", std::int32_t(48)},
                                          {"CP", std::int32_t(48002)},
                                          {"NIF_RET_8", QString("A12345674")},
                                          {"NOMBRE_RET_8", QString("EMPRESA SA")}});
        auto dec = p.objeto("DEC_188", {{"TOT_PER_POS", std::int32_t(1)},
                                        {"BASE_RET_IC_POS", rt::Amount::fromInt(250)},
                                        {"RET_IC", rt::Amount::fromInt(37)},
                                        {"BASE_RET_IC_NEG", rt::Amount::fromInt(1234)},
                                        {"TOTAL", rt::Amount::fromInt(1200)},
                                        {"FIRMA_LOC_8", QString("")},
                                        {"FIRMA_DIA_8", std::int32_t(28)},
                                        {"FIRMA_MES_8", QString("FEBRERO")},
                                        {"FIRMA_ANO_8", std::int32_t(2004)}});
        for (const char* mes : kMeses)
            p.poner(*dec, "DEC_188", QString::fromLatin1(mes), rt::Amount::fromInt(100));
        for (const auto& [propiedad, valor] : cambios)
            p.poner(ret->contains(propiedad) ? *ret : *dec, ret->contains(propiedad) ? "RETENEDOR" : "DEC_188",
                    propiedad, valor);
        rt::Collection c;
        c.add(ret, "RETENEDOR");
        c.add(dec, "DEC_188");
        return c;
    }

    rt::Amount importe(rt::Collection& c, const QString& objeto, const QString& propiedad)
    {
        return p.leer(*c.object<rt::Collection>(objeto), objeto, propiedad, rt::Amount()).asAmount();
    }
    QString texto(rt::Collection& c, const QString& objeto, const QString& propiedad)
    {
        return p.leer(*c.object<rt::Collection>(objeto), objeto, propiedad, QString()).asString();
    }
};

} // namespace

TEST_F(Personas, PresenterRulesInTheirOrder)
{
    const struct {
        std::initializer_list<std::pair<QString, rt::Variant>> cambios;
        QStringList codigos;
    } casos[] = {
        {{}, {}},
        // An invalid first NIF: the NIFs of the two records are not compared.
        {{{"NIF_PRE_0", QString("12345678A")}}, {"620"}},
        // Fewer than two declarants: no 660 for the other NIF of record "6".
        {{{"TOT_RETENEDORES", std::int32_t(1)}, {"NIF_PRE_6", QString("A12345674")}}, {"100"}},
        {{{"NIF_PRE_6", QString("A12345674")}}, {"660"}},
        {{{"NIF_PRE_6", QString("B12345674 ")}}, {"660"}},
        {{{"NIF_PRE_6", QString("b12345674")}}, {"660"}},
        {{{"NIF_PRE_6", QString("12345678A")}}, {"660"}},
        {{{"NOMBRE_PRE", QString("")}, {"PROVINCIA_COD", std::int32_t(53)}, {"CP", std::int32_t(53001)},
          {"NOM_CONTACTO", QString("ANA")}, {"TOT_RETENEDORES", std::int32_t(0)}},
         {"710", "730", "720", "740", "100"}},
        {{{"FIRMA_ANO_6", std::int32_t(2002)}}, {"760"}},
    };
    for (const auto& c : casos) {
        p.colErrores.clear();
        auto d = presentador(c.cambios);
        const bool grave = !c.codigos.isEmpty() && c.codigos != QStringList{"760"};
        EXPECT_EQ(p.reglas.booValidarDatosPresentador(d, p.colErrores), !grave) << c.codigos.join(",").toStdString();
        EXPECT_EQ(p.codigos(), c.codigos);
    }
    EXPECT_EQ(boxes->count(), 0u);

    p.colErrores.clear();
    auto d = presentador({{"NIF_PRE_6", QString("A12345674")}});
    p.reglas.booValidarDatosPresentador(d, p.colErrores);
    EXPECT_EQ(registro(p.colErrores, 1),
              (Registro{3, "660", "GRV", "NIF del presentador incorrecto en su segundo registro: NIF = B12345674",
                        "REF-0001"}));
    EXPECT_EQ(texto(d, "PRESENTADOR", "IMP_FIRMA"), "LUGAR, 05 MARZO 2004");
}

TEST_F(Personas, DeclarantRulesInTheirOrder)
{
    const struct {
        std::initializer_list<std::pair<QString, rt::Variant>> cambios;
        QStringList codigos;
    } casos[] = {
        {{}, {}},
        {{{"NIF_RET_1", QString("B12345670")}, {"NIF_RET_8", QString("B12345670")}}, {"630", "670"}},
        {{{"NIF_RET_8", QString("B12345674")}}, {"670"}},
        // The second record's name is judged by the first record's NIF.
        {{{"NIF_RET_1", QString("12345678Z")}, {"NIF_RET_8", QString("12345678Z")},
          {"NOMBRE_RET_1", QString("GARCIA LOPEZ ANA")}, {"NOMBRE_RET_8", QString("GARCIA LOPEZ")}},
         {"700"}},
        {{{"TOT_PER_POS", std::int32_t(0)}, {"NIF_RET_8", QString("B12345674")}}, {"200"}},
        {{{"NOM_CONTACTO", QString("LUIS")}, {"NOMBRE_RET_8", QString(" ")}, {"PROVINCIA_COD", std::int32_t(60)},
          {"CP", std::int32_t(2000)}, {"FIRMA_MES_8", QString("")}},
         {"740", "710", "730", "720", "760"}},
    };
    for (const auto& c : casos) {
        p.colErrores.clear();
        auto d = declarante(c.cambios);
        EXPECT_EQ(p.reglas.booValidarDatosDeclarante(d, p.colErrores), c.codigos.isEmpty())
            << c.codigos.join(",").toStdString();
        EXPECT_EQ(p.codigos(), c.codigos);
        // The summary's totals are in units afterwards, whatever was found.
        EXPECT_EQ(importe(d, "DEC_188", "BASE_RET_IC_POS"), rt::Amount::fromRaw(25000));
        EXPECT_EQ(importe(d, "DEC_188", "RET_IC"), rt::Amount::fromRaw(3700));
        EXPECT_EQ(importe(d, "DEC_188", "BASE_RET_IC_NEG"), rt::Amount::fromRaw(123400));
    }
    EXPECT_EQ(boxes->count(), 0u);
    auto d = declarante();
    p.reglas.booValidarDatosDeclarante(d, p.colErrores);
    EXPECT_EQ(texto(d, "DEC_188", "IMP_FIRMA"), "28 FEBRERO 2004");
}

TEST_F(Personas, KindOfDeclaration)
{
    const struct {
        const char* complementaria;
        const char* sustitutiva;
        QStringList codigos;
    } casos[] = {{" c ", "", {}},   {"", " s", {}},     {"", "", {}},           {"X", "", {"140"}},
                 {"", "N", {"150"}}, {"C", "S", {"160"}}, {"X", "Y", {"140", "150"}}};
    for (const auto& c : casos) {
        p.colErrores.clear();
        auto d = declarante({{"COMPLEMENTARIA", QString::fromLatin1(c.complementaria)},
                             {"SUSTITUTIVA", QString::fromLatin1(c.sustitutiva)}});
        EXPECT_EQ(p.reglas.booValidarDatosDeclaracion(d, p.colErrores), c.codigos.isEmpty());
        EXPECT_EQ(p.codigos(), c.codigos) << c.complementaria << "/" << c.sustitutiva;
        EXPECT_EQ(importe(d, "DEC_188", "TOTAL"), rt::Amount::fromInt(12));
    }
    EXPECT_EQ(registro(p.colErrores, 2).descripcion, "Marca de declaración sustitutiva incorrecta: NIF = A12345674");

    Presentacion e("E");
    auto o = e.objeto("RETENEDOR", {{"NIF_RET_1", QString("A12345674")}, {"COMPLEMENTARIA", QString("C")},
                                    {"SUSTITUTIVA", QString("S")}});
    auto dec = e.objeto("DEC_188");
    rt::Collection d;
    d.add(o, "RETENEDOR");
    d.add(dec, "DEC_188");
    EXPECT_FALSE(e.reglas.booValidarDatosDeclaracion(d, e.colErrores));
    ASSERT_EQ(e.codigos(), QStringList{"160"});
    EXPECT_EQ(registro(e.colErrores, 1),
              (Registro{3, "160", "GRV", "Aitorpena ezin da aldi berean osagarria eta ordezkoa izan: NIF = A12345674",
                        "REF-0001"}));
}

TEST_F(Personas, CountsOfThePresenterAndTheDeclarant)
{
    for (const auto& [declarantes, pasa] : {std::pair{0, false}, std::pair{1, false}, std::pair{2, true}}) {
        p.colErrores.clear();
        auto d = presentador({{"TOT_RETENEDORES", std::int32_t(declarantes)}});
        EXPECT_EQ(p.reglas.booValidarTotalesPresentador(d, "B12345674", p.colErrores), pasa);
        EXPECT_EQ(p.codigos(), pasa ? QStringList{} : QStringList{"100"});
        if (!pasa) {
            EXPECT_EQ(registro(p.colErrores, 1).descripcion,
                      "El presentador declara menos de dos declarantes: NIF = B12345674");
        }
    }

    for (const auto& [positivos, negativos, pasa] : {std::tuple{0, 3, true}, std::tuple{0, 0, false},
                                                     std::tuple{4, 0, true}}) {
        p.colErrores.clear();
        auto d = declarante({{"TOT_PER_POS", std::int32_t(positivos)}, {"TOT_PER_NEG", std::int32_t(negativos)}});
        EXPECT_EQ(p.reglas.booValidarTotalesDeclarante(d, "A12345674", p.colErrores), pasa);
        EXPECT_EQ(p.codigos(), pasa ? QStringList{} : QStringList{"200"});
        EXPECT_EQ(importe(d, "DEC_188", "BASE_RET_IC_POS"), rt::Amount::fromRaw(25000));  // 250 → 2.50
        EXPECT_EQ(importe(d, "DEC_188", "RET_IC"), rt::Amount::fromRaw(3700));
        EXPECT_EQ(importe(d, "DEC_188", "BASE_RET_IC_NEG"), rt::Amount::fromRaw(123400));
    }
}

TEST_F(Personas, MonthlyAmountsAgainstTheTotal)
{
    auto d = declarante();
    EXPECT_TRUE(p.reglas.booValidarImporteTotalResumen("A12345674", d, p.colErrores));
    EXPECT_TRUE(p.colErrores.isEmpty());
    for (const char* mes : kMeses)
        EXPECT_EQ(importe(d, "DEC_188", QString::fromLatin1(mes)), rt::Amount::fromInt(1)) << mes;
    EXPECT_EQ(importe(d, "DEC_188", "TOTAL"), rt::Amount::fromInt(12));

    auto otra = declarante({{"TOTAL", rt::Amount::fromInt(1201)}});
    EXPECT_TRUE(p.reglas.booValidarImporteTotalResumen("A12345674", otra, p.colErrores));
    ASSERT_EQ(p.colErrores.count(), 1);
    EXPECT_EQ(registro(p.colErrores, 1),
              (Registro{3, "600", "AVI", "La suma de los ingresos mensuales no coincide con el total: NIF = A12345674",
                        "REF-0001"}));
    EXPECT_EQ(importe(otra, "DEC_188", "TOTAL"), rt::Amount::fromRaw(120100));
    EXPECT_EQ(boxes->count(), 0u);
}

TEST_F(Personas, AFaultyMonthListFailsWithoutAFinding)
{
    QStringList sinJulio, julioEnBlanco;
    for (int i = 0; i < 12; ++i) {
        const QString linea = QStringLiteral("%1|%2").arg(i + 1, 2, 10, QLatin1Char('0')).arg(kMeses[i]);
        if (i != 6)
            sinJulio << linea;
        julioEnBlanco << (i == 6 ? QStringLiteral("07|  ") : linea);
    }
    for (const QStringList& lista : {sinJulio, julioEnBlanco}) {
        p.escribir("MESES.TXT", lista);
        auto d = declarante({{"TOTAL", rt::Amount::fromInt(5)}});
        EXPECT_FALSE(p.reglas.booValidarImporteTotalResumen("A12345674", d, p.colErrores));
        EXPECT_TRUE(p.colErrores.isEmpty());
        EXPECT_EQ(importe(d, "DEC_188", "TOTAL"), rt::Amount::fromInt(5));  // not compared, not rescaled
        EXPECT_EQ(importe(d, "DEC_188", "AGOSTO"), rt::Amount::fromInt(100));
    }
    EXPECT_EQ(boxes->count(), 0u);

    QFile::remove(p.carpeta.filePath("_PRN/MESES.TXT"));
    auto d = declarante();
    EXPECT_FALSE(p.reglas.booValidarImporteTotalResumen("A12345674", d, p.colErrores));
    EXPECT_TRUE(p.colErrores.isEmpty());
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().title, "Cargar Fichero Descripciones");
    // The declarant's pair still fails its record: booValidarDatosDeclaracion is false.
    EXPECT_FALSE(p.reglas.booValidarDatosDeclaracion(d, p.colErrores));
}
