// The perceptor's rules on its split record: the NIF it is known by, its name, province,
// modality and accrual year, and its signs and amounts with their rescaling into units.
#include "Fixture.h"

#include "runtime/MessageBox.h"

#include <gtest/gtest.h>

using namespace pmtest;

namespace {

using Campos = std::initializer_list<std::pair<QString, QString>>;

class Perceptor : public ::testing::Test {
protected:
    Presentacion p;
    rt::ScopedRecordingBoxes boxes;

    rt::Amount importe(rt::Collection& m, const QString& propiedad)
    {
        rt::Variant v = rt::Amount();
        EXPECT_TRUE(DatosRegistro::mao(m).RecuperarValor(p.gestor, "PERCEPTOR", propiedad, v));
        return v.asAmount();
    }
};

// An amount in units written with its decimals: "1000", "150.01".
rt::Amount unidades(const char* texto)
{
    return *rt::Amount::parse(QString::fromLatin1(texto));
}

} // namespace

TEST_F(Perceptor, APerceptorThatPassesHasItsAmountsInUnits)
{
    auto m = perceptor();
    EXPECT_TRUE(p.reglas.booValidarDatosPerceptor(*m, p.colErrores));
    EXPECT_TRUE(p.colErrores.isEmpty());
    EXPECT_EQ(boxes->count(), 0u);
    const std::pair<const char*, const char*> esperados[] = {{"RDTOS_CAP_MOB", "1000"}, {"IMP_NOINT", "0"},
                                                             {"REDUCCIONES", "0"},      {"BASE_RET_IC", "1000"},
                                                             {"RET", "15"},             {"RET_IC", "150"}};
    for (const auto& [propiedad, valor] : esperados)
        EXPECT_EQ(importe(*m, propiedad), unidades(valor)) << propiedad;
}

TEST_F(Perceptor, TheNifTheRecordIsKnownBy)
{
    const struct {
        Campos campos;
        QStringList codigos;
        QStringList detalles;  // of the findings, in order
    } casos[] = {
        // Neither NIF: 680 without detail; later findings quote an empty NIF.
        {{{"NIF_PER_2", "  "}, {"NIF_REP_2", ""}, {"MODALIDAD", "3"}},
         {"680", "260"},
         {"Debe constar el NIF del perceptor o el de su representante legal, no los dos", "Modalidad incorrecta: NIF = "}},
        // Both: 680, no NIF check; the amount checks quote the perceptor's own NIF.
        {{{"NIF_PER_2", "12345678A"}, {"NIF_REP_2", "B12345670"}, {"MODALIDAD", "3"}, {"RET_IC", "0000000015001"}},
         {"680", "260", "480"},
         {"Debe constar el NIF del perceptor o el de su representante legal, no los dos", "Modalidad incorrecta: NIF = ",
          QString::fromUtf8("Retención mal calculada: NIF = 12345678A")}},
        {{{"NIF_PER_2", ""}, {"NIF_REP_2", " 12345678A "}},
         {"650"},
         {"NIF del representante legal incorrecto: NIF = 12345678A"}},
        {{{"NIF_PER_2", "12345678A"}}, {"640"}, {"NIF del perceptor incorrecto: NIF = 12345678A"}},
        {{{"NIF_PER_2", "B12345674"}, {"NOM_PER_2", "EMPRESA"}}, {}, {}},
    };
    for (const auto& c : casos) {
        p.colErrores.clear();
        auto m = perceptor(c.campos);
        EXPECT_EQ(p.reglas.booValidarDatosPerceptor(*m, p.colErrores), c.codigos.isEmpty());
        EXPECT_EQ(p.codigos(), c.codigos);
        QStringList detalles;
        for (int i = 1; i <= p.colErrores.count(); ++i)
            detalles << registro(p.colErrores, i).descripcion;
        EXPECT_EQ(detalles, c.detalles);
    }
    EXPECT_EQ(boxes->count(), 0u);
}

TEST_F(Perceptor, ModalityAndAccrualYear)
{
    for (const auto& [modalidad, pasa] : {std::pair{"0", false}, std::pair{"3", false}, std::pair{"1", true},
                                          std::pair{"2", true}}) {
        p.colErrores.clear();
        auto m = perceptor({{"MODALIDAD", modalidad}});
        EXPECT_EQ(p.reglas.booValidarModalidad(*m, "12345678Z", p.colErrores), pasa) << modalidad;
        EXPECT_EQ(p.codigos(), pasa ? QStringList{} : QStringList{"260"});
    }
    const std::pair<const char*, const char*> anos[] = {{"0000", ""},    {"1993", ""},    {"2003", ""},
                                                        {"1992", "510"}, {"2004", "500"}, {"0001", "510"}};
    for (const auto& [ano, codigo] : anos) {
        p.colErrores.clear();
        auto m = perceptor({{"EJ_DEVENGO", ano}});
        EXPECT_EQ(p.reglas.booValidarEjDevengo(*m, "12345678Z", p.colErrores), !*codigo) << ano;
        EXPECT_EQ(p.codigos(), *codigo ? QStringList{QString::fromLatin1(codigo)} : QStringList{}) << ano;
        if (*codigo) {
            EXPECT_TRUE(registro(p.colErrores, 1).descripcion.endsWith(": NIF = 12345678Z"));
        }
    }
    EXPECT_EQ(boxes->count(), 0u);

    // A modality that cannot be read stays 0 (after the reader's box) and is reported.
    p.colErrores.clear();
    auto m = perceptor({{"MODALIDAD", "X"}});
    EXPECT_FALSE(p.reglas.booValidarModalidad(*m, "12345678Z", p.colErrores));
    EXPECT_EQ(p.codigos(), QStringList{"260"});
    EXPECT_EQ(boxes->last().title, "Recuperar Valor");
}

TEST_F(Perceptor, EveryStepRunsInItsOrder)
{
    auto m = perceptor({{"NIF_PER_2", "12345678A"}, {"NOM_PER_2", "GARCIA"}, {"COD_PRO", "47"}, {"MODALIDAD", "3"},
                        {"SIGNO_RDTOS", "X"}, {"EJ_DEVENGO", "2004"}});
    EXPECT_FALSE(p.reglas.booValidarDatosPerceptor(*m, p.colErrores));
    // The income of sign X counts as negative in the base check.
    EXPECT_EQ(p.codigos(), (QStringList{"640", "700", "250", "260", "270", "420", "500"}));
    EXPECT_EQ(importe(*m, "BASE_RET_IC"), unidades("1000"));
    EXPECT_EQ(importe(*m, "RET_IC"), unidades("150"));
}

TEST_F(Perceptor, SignsAndAmounts)
{
    // Amounts in hundredths as they arrive; a natural person 12345678Z with income and base
    // 100000, percentage 1500 and withholding 15000 unless changed.
    const struct {
        Campos campos;
        QStringList codigos;
    } casos[] = {
        {{}, {}},
        {{{"RET_IC", "0000000015001"}}, {"480"}},
        // A legal person at 7.5 %: 123.45 x 7.5 / 100 = 9.25875, rounded 9.26.
        {{{"NIF_PER_2", "B12345674"}, {"RDTOS_CAP_MOB", "0000000012345"}, {"BASE_RET_IC", "0000000012345"},
          {"RET", "0750"}, {"RET_IC", "0000000000926"}},
         {}},
        {{{"NIF_PER_2", "B12345674"}, {"RDTOS_CAP_MOB", "0000000012345"}, {"BASE_RET_IC", "0000000012345"},
          {"RET", "0750"}, {"RET_IC", "0000000000925"}},
         {"480"}},
        // The same for a natural person: only 15 % with a positive base.
        {{{"RDTOS_CAP_MOB", "0000000012345"}, {"BASE_RET_IC", "0000000012345"}, {"RET", "0750"},
          {"RET_IC", "0000000000926"}},
         {"440"}},
        // Negative income and base.
        {{{"SIGNO_RDTOS", "N"}, {"SIGNO_BASE", "N"}, {"RET", "0000"}, {"RET_IC", "0000000000000"}}, {}},
        {{{"SIGNO_RDTOS", "N"}, {"SIGNO_BASE", "N"}, {"RET", "0000"}, {"RET_IC", "0000000000500"}}, {"490"}},
        // A zero base.
        {{{"RDTOS_CAP_MOB", "0000000000000"}, {"BASE_RET_IC", "0000000000000"}, {"RET", "0000"},
          {"RET_IC", "0000000000000"}},
         {}},
        {{{"RDTOS_CAP_MOB", "0000000000000"}, {"BASE_RET_IC", "0000000000000"}, {"RET_IC", "0000000000000"}},
         {"430"}},
        // Invalid signs: the income, then the base, count as negative afterwards.
        {{{"SIGNO_RDTOS", "X"}}, {"270", "420"}},
        {{{"SIGNO_BASE", "x"}}, {"380", "420", "430"}},
        {{{"SIGNO_RDTOS", "N"}}, {"390", "420"}},
        {{{"SIGNO_BASE", "N"}}, {"400", "420", "430", "490"}},
        // The amount not integrated.
        {{{"NIF_PER_2", "B12345674"}, {"SIGNO_NO_INT", "N"}, {"IMP_NOINT", "0000000000100"},
          {"BASE_RET_IC", "0000000100100"}, {"RET_IC", "0000000015015"}},
         {"320", "330", "340"}},
        {{{"IMP_NOINT", "0000000200000"}}, {"350", "370", "420"}},
        {{{"SIGNO_RDTOS", "N"}, {"SIGNO_NO_INT", "N"}, {"IMP_NOINT", "0000000200000"}}, {"970", "390"}},
        {{{"SIGNO_NO_INT", "X"}}, {"290"}},
        {{{"SIGNO_RDTOS", "N"}, {"IMP_NOINT", "0000000000100"}}, {"310", "390", "420"}},
        // Reductions.
        {{{"NIF_PER_2", "B12345674"}, {"REDUCCIONES", "0000000000100"}}, {"360", "420"}},
        {{{"SIGNO_RDTOS", "N"}, {"REDUCCIONES", "0000000000100"}}, {"950", "390", "420"}},
        {{{"REDUCCIONES", "0000000100001"}}, {"370", "420"}},
        // The base one hundredth off.
        {{{"BASE_RET_IC", "0000000100001"}}, {"420"}},
        // Percentages.
        {{{"RET", "2100"}, {"RET_IC", "0000000021000"}}, {"450", "440"}},
        {{{"RET", "2100"}, {"RET_IC", "0000000021000"}, {"EJ_DEVENGO", "1999"}}, {"460"}},
        {{{"RET", "2500"}, {"RET_IC", "0000000025000"}, {"EJ_DEVENGO", "1999"}}, {}},
        {{{"NIF_PER_2", "B12345674"}, {"RET", "0000"}, {"RET_IC", "0000000000000"}}, {"980"}},
        {{{"NIF_PER_2", "B12345674"}, {"RET", "0750"}, {"RET_IC", "0000000007500"}}, {}},
        {{{"NIF_PER_2", "G12345674"}, {"RET", "0750"}, {"RET_IC", "0000000007500"}}, {"440"}},
        // Known by a representative only: a natural person, whatever the NIF; no NIF: legal.
        {{{"NIF_PER_2", " "}, {"NIF_REP_2", "B12345674"}, {"RET", "0750"}, {"RET_IC", "0000000007500"}}, {"440"}},
        {{{"NIF_PER_2", " "}, {"RET", "0750"}, {"RET_IC", "0000000007500"}}, {}},
    };
    for (const auto& c : casos) {
        p.colErrores.clear();
        auto m = perceptor(c.campos);
        EXPECT_EQ(p.reglas.booValidarImportesPerceptor("IGNORADO", *m, p.colErrores), c.codigos.isEmpty())
            << c.codigos.join(",").toStdString();
        EXPECT_EQ(p.codigos(), c.codigos);
        for (int i = 1; i <= p.colErrores.count(); ++i)
            EXPECT_FALSE(registro(p.colErrores, i).descripcion.contains("IGNORADO"));
    }
    EXPECT_EQ(boxes->count(), 0u);
}

TEST_F(Perceptor, EveryAmountIsRescaledOnceWhateverWasFound)
{
    auto m = perceptor({{"SIGNO_RDTOS", "X"}, {"IMP_NOINT", "0000000000250"}, {"REDUCCIONES", "0000000000007"},
                        {"RET", "0750"}, {"RET_IC", "0000000015001"}});
    EXPECT_FALSE(p.reglas.booValidarImportesPerceptor("", *m, p.colErrores));
    const std::pair<const char*, const char*> esperados[] = {{"RDTOS_CAP_MOB", "1000"}, {"IMP_NOINT", "2.5"},
                                                             {"REDUCCIONES", "0.07"},   {"BASE_RET_IC", "1000"},
                                                             {"RET", "7.5"},            {"RET_IC", "150.01"}};
    for (const auto& [propiedad, valor] : esperados)
        EXPECT_EQ(importe(*m, propiedad), unidades(valor)) << propiedad;
    EXPECT_EQ(registro(p.colErrores, 1),
              (Registro{3, "270", "GRV", "Signo de los rendimientos incorrecto: NIF = 12345678Z", "REF-0001"}));
}

// A value that cannot be read is no 0 that passes: the check that read it fails (the reader's
// box says why), whatever else it found.
TEST_F(Perceptor, AValueThatCannotBeReadFailsItsCheck)
{
    const struct {
        const char* campo;
        const char* texto;
    } casos[] = {{"IMP_NOINT", "99999999999999999999"}, {"REDUCCIONES", "9999999999999999"}, {"EJ_DEVENGO", "X"}};
    for (const auto& c : casos) {
        boxes->clear();
        p.colErrores.clear();
        auto m = perceptor({{QString::fromLatin1(c.campo), QString::fromLatin1(c.texto)}});
        EXPECT_FALSE(p.reglas.booValidarDatosPerceptor(*m, p.colErrores)) << c.campo;
        EXPECT_EQ(p.codigos(), QStringList()) << c.campo;
        ASSERT_GE(boxes->count(), 1u) << c.campo;
        EXPECT_EQ(boxes->last().title, "Recuperar Valor") << c.campo;
    }
}

TEST_F(Perceptor, FindingsInBasque)
{
    Presentacion e("E");
    e.numeroDeclaracion = 12;
    e.reglas.strReferencia = "REF-0099";
    auto m = perceptor({{"RET_IC", "0000000015001"}, {"EJ_DEVENGO", "2004"}});
    EXPECT_FALSE(e.reglas.booValidarDatosPerceptor(*m, e.colErrores));
    ASSERT_EQ(e.codigos(), (QStringList{"480", "500"}));
    EXPECT_EQ(registro(e.colErrores, 1),
              (Registro{12, "480", "GRV", "Atxikipena gaizki kalkulatuta dago: NIF = 12345678Z", "REF-0099"}));
    EXPECT_EQ(registro(e.colErrores, 2).descripcion,
              "Sortzapen-ekitaldia aitorpenarena baino geroagokoa da: NIF = 12345678Z");
}

// Large amounts: the rescale into units gives the decimal quotient, so the base and the
// withholding compare exactly up to the largest amount each field holds (13 digits in the
// data file, 15 readable by the checks).
TEST_F(Perceptor, LargeAmountsCompareExactlyAfterTheirRescale)
{
    const struct {
        const char* renta;
        const char* noIntegrada;
        const char* reducciones;
        const char* base;
        const char* retencion;
        QStringList codigos;
    } casos[] = {
        {"65360003655621", "65360003655521", "0", "100", "15", {}},
        {"65360003655621", "65360003655521", "0", "101", "15", {"420"}},
        {"18797604190369", "0", "0", "18797604190369", "2819640628555", {}},
        {"87916849352590", "0", "0", "87916849352590", "13187527402889", {}},
        {"90330721838605", "0", "0", "90330721838605", "13549608275791", {}},
        {"46229524333076", "0", "0", "46229524333076", "6934428649961", {}},
        {"64402256702929", "0", "0", "64402256702929", "9660338505439", {}},
        {"96631175771631", "0", "0", "96631175771631", "14494676365745", {}},
        {"96631175771631", "0", "0", "96631175771631", "14494676365746", {"480"}},
        // The largest of the data file's fields, every one full.
        {"9999999999999", "0", "0", "9999999999999", "1500000000000", {}},
        {"9999999999999", "9999999999999", "0", "0", "0", {}},
        {"9999999999999", "0", "9999999999999", "0", "0", {}},
        // The largest the checks read.
        {"922337203685477", "0", "0", "922337203685477", "138350580552822", {}},
        {"922337203685477", "0", "0", "922337203685477", "138350580552821", {"480"}},
        {"922337203685477", "0", "0", "922337203685477", "138350580552823", {"480"}},
        {"922337203685477", "500000000000000", "122337203685476", "300000000000001", "45000000000000", {}},
        {"922337203685477", "922337203685476", "0", "1", "0", {}},
    };
    for (const auto& c : casos) {
        p.colErrores.clear();
        auto m = perceptor({{"RDTOS_CAP_MOB", c.renta},
                            {"IMP_NOINT", c.noIntegrada},
                            {"REDUCCIONES", c.reducciones},
                            {"BASE_RET_IC", c.base},
                            {"RET", QString::fromLatin1(QByteArray(c.base) == "0" ? "0000" : "1500")},
                            {"RET_IC", c.retencion}});
        p.reglas.booValidarImportesPerceptor("", *m, p.colErrores);
        EXPECT_EQ(p.codigos(), c.codigos) << c.renta << " " << c.base << " " << c.retencion;
        const std::pair<const char*, const char*> campos[] = {{"RDTOS_CAP_MOB", c.renta},
                                                              {"IMP_NOINT", c.noIntegrada},
                                                              {"REDUCCIONES", c.reducciones},
                                                              {"BASE_RET_IC", c.base},
                                                              {"RET_IC", c.retencion}};
        for (const auto& [propiedad, centesimas] : campos)
            EXPECT_EQ(importe(*m, propiedad).raw(), unidades(centesimas).raw() / 100) << propiedad << " " << centesimas;
    }
    EXPECT_EQ(boxes->count(), 0u);
}
