// The checks every record goes through and the shared checks of NIFs, names, provinces,
// postal codes and signatures, with the frame that reports their findings.
#include "Fixture.h"

#include "GesMI_InterfazAlmac.h"

#include "runtime/LineIO.h"
#include "runtime/MessageBox.h"

#include <gtest/gtest.h>

using namespace pmtest;

namespace {

class Comunes : public ::testing::Test {
protected:
    Presentacion p;
    PruebaValidaciones188 prueba{p.reglas};
    rt::ScopedRecordingBoxes boxes;

    rt::Collection conjunto(const QString& objeto, const rt::CollectionRef& valores)
    {
        rt::Collection c;
        c.add(valores, objeto);
        return c;
    }
};

} // namespace

TEST_F(Comunes, WordsEndAtBlanksAndCommas)
{
    const std::pair<const char*, int> casos[] = {{"ALFA BETA, GAMMA", 3}, {"ALFA-BETA", 1}, {" , ,, ", 0}, {"", 0},
                                                 {"A\tB", 1},            {"A.B  C,", 2},   {",X", 1}};
    for (const auto& [texto, palabras] : casos)
        EXPECT_EQ(prueba.palabras(QString::fromLatin1(texto)), palabras) << texto;
}

TEST_F(Comunes, MandatoryPropertiesOfTheRecordTypeInTheirOrder)
{
    auto pre = p.objeto("PRESENTADOR", {{"EJERCICIO_0", std::int32_t(2003)}});
    // Record "0": NOM_CONTACTO (mandatory, record "6") is not examined.
    EXPECT_FALSE(p.reglas.booValidarDatosObligatorios(p.gestor, *pre, "PRESENTADOR", "0", "B12345674", p.colErrores));
    ASSERT_EQ(p.codigos(), (QStringList{"610", "610"}));
    EXPECT_EQ(registro(p.colErrores, 1),
              (Registro{3, "610", "GRV", "Falta un dato obligatorio: NIF del presentador( NIF = B12345674)", "REF-0001"}));
    EXPECT_EQ(registro(p.colErrores, 2).descripcion,
              "Falta un dato obligatorio: Nombre del presentador( NIF = B12345674)");

    p.colErrores.clear();
    p.poner(*pre, "PRESENTADOR", "NIF_PRE_6", QString("B12345674"));
    p.poner(*pre, "PRESENTADOR", "TOT_RETENEDORES", std::int32_t(2));
    p.poner(*pre, "PRESENTADOR", "EJERCICIO_6", std::int32_t(2003));
    EXPECT_FALSE(p.reglas.booValidarDatosObligatorios(p.gestor, *pre, "PRESENTADOR", "6", "B12345674", p.colErrores));
    ASSERT_EQ(p.codigos(), QStringList{"610"});
    EXPECT_EQ(registro(p.colErrores, 1).descripcion,
              "Falta un dato obligatorio: Persona de contacto( NIF = B12345674)");

    p.colErrores.clear();
    p.poner(*pre, "PRESENTADOR", "NOM_CONTACTO", QString("ANA RUIZ"));
    EXPECT_TRUE(p.reglas.booValidarDatosObligatorios(p.gestor, *pre, "PRESENTADOR", "6", "B12345674", p.colErrores));
    EXPECT_TRUE(p.colErrores.isEmpty());
    EXPECT_EQ(boxes->count(), 0u);
}

TEST_F(Comunes, TheDefinitionsInUseDecide)
{
    // The same rules with another object manager whose contact person is not mandatory.
    QStringList lineas;
    ASSERT_TRUE(rt::readLines(p.carpeta.filePath("_PRN/OBJ_PRO.TXT"), lineas));
    for (QString& l : lineas)
        if (l.startsWith("PRESENTADOR|7|NOM_CONTACTO|"))
            l.replace("|STR|S|", "|STR|N|");
    p.escribir("OBJ_PRO2.TXT", lineas);
    GesMI::clsInterfazAlmac almacen;
    almacen.setStrFicheroObjetos(p.carpeta.filePath("_PRN/OBJ_OBJ.TXT"));
    almacen.setStrFicheroPropiedades(p.carpeta.filePath("_PRN/OBJ_PRO2.TXT"));
    clsgestorObjetos otro;
    ASSERT_TRUE(otro.booCargarGestorObjetos(almacen));

    auto pre = p.objeto("PRESENTADOR", {{"NIF_PRE_6", QString("B12345674")}, {"TOT_RETENEDORES", std::int32_t(2)},
                                        {"EJERCICIO_6", std::int32_t(2003)}});
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        p.colErrores.clear();
        EXPECT_FALSE(p.reglas.booValidarDatosObligatorios(p.gestor, *pre, "PRESENTADOR", "6", "X", p.colErrores));
        EXPECT_EQ(p.codigos(), QStringList{"610"});
        p.colErrores.clear();
        EXPECT_TRUE(p.reglas.booValidarDatosObligatorios(otro, *pre, "PRESENTADOR", "6", "X", p.colErrores));
        EXPECT_TRUE(p.colErrores.isEmpty());
    }
    EXPECT_EQ(boxes->count(), 0u);
}

TEST_F(Comunes, TheDescriptionFollowsTheRunLanguage)
{
    Presentacion e("E");
    auto per = e.objeto("PERCEPTOR");
    EXPECT_FALSE(e.reglas.booValidarDatosObligatorios(e.gestor, *per, "PERCEPTOR", "2", "", e.colErrores));
    ASSERT_EQ(e.codigos(), (QStringList{"610", "610", "610", "610"}));  // name, province, modality, year
    EXPECT_EQ(registro(e.colErrores, 1).descripcion,
              "Derrigorrezko datu bat falta da: Hartzailearen izena( NIF = )");
}

TEST_F(Comunes, FiscalYearOfEitherShape)
{
    for (const auto& [ano, codigos] : {std::pair{2002, QStringList{"110"}}, std::pair{2003, QStringList{}},
                                        std::pair{0, QStringList{"110"}}}) {
        p.colErrores.clear();
        auto ret = conjunto("RETENEDOR", p.objeto("RETENEDOR", {{"EJERCICIO_1", std::int32_t(ano)}}));
        EXPECT_EQ(p.reglas.booValidarModeloEjercicio(DatosRegistro::objetos(ret), "RETENEDOR", "1", 2003, "A12345674",
                                                     p.colErrores),
                  codigos.isEmpty());
        auto per = perceptor({{"EJERCICIO_2", QString::number(ano).rightJustified(4, u'0')}});
        EXPECT_EQ(p.reglas.booValidarModeloEjercicio(DatosRegistro::mao(*per), "PERCEPTOR", "2", 2003, "12345678Z",
                                                     p.colErrores),
                  codigos.isEmpty());
        EXPECT_EQ(p.codigos(), codigos + codigos) << ano;
    }
    EXPECT_EQ(registro(p.colErrores, 2),
              (Registro{3, "110", "GRV", QString::fromUtf8("El ejercicio del registro no es el de la presentación: NIF = 12345678Z"),
                        "REF-0001"}));
}

TEST_F(Comunes, AmountLimitsFromTheFieldLength)
{
    // RET_IC has NUM 11 (limit 999999999.99), the monthly amounts NUM 13 (99999999999.99).
    const struct {
        const char* campo;
        const char* texto;
        bool pasa;
    } casos[] = {
        {"RET_IC", "99999999999", true},     {"RET_IC", "100000000000", false},  {"RET_IC", "-99999999999", true},
        {"RET_IC", "-100000000000", false},  {"ENERO", "9999999999999", true},   {"ENERO", "10000000000000", false},
        {"ENERO", "-10000000000000", false}, {"ENERO", "0000000000000", true},
    };
    for (const auto& c : casos) {
        p.colErrores.clear();
        const QString tipo = QString::fromLatin1(c.campo) == u"RET_IC" ? "8" : "1";
        auto completo = mao("DEC_188", {});
        for (const char* mes : {"ENERO", "FEBRERO", "MARZO", "ABRIL", "MAYO", "JUNIO", "JULIO", "AGOSTO",
                                "SEPTIEMBRE", "OCTUBRE", "NOVIEMBRE", "DICIEMBRE", "TOTAL", "BASE_RET_IC_POS",
                                "BASE_RET_IC_NEG", "RET_IC"})
            completo->object<rt::Collection>("DEC_188")->add(QString("00"), QString::fromLatin1(mes));
        completo->object<rt::Collection>("DEC_188")->itemRef(QString::fromLatin1(c.campo)) = QString::fromLatin1(c.texto);
        EXPECT_EQ(p.reglas.booValidarTopesImportes(*completo, "DEC_188", tipo, "A12345674", p.colErrores), c.pasa)
            << c.campo << " " << c.texto;
        EXPECT_EQ(p.codigos(), c.pasa ? QStringList{} : QStringList{"750"}) << c.texto;
        if (!c.pasa && QString::fromLatin1(c.campo) == u"ENERO") {
            EXPECT_EQ(registro(p.colErrores, 1).descripcion,
                      QString::fromUtf8("Importe superior al máximo permitido: Ingreso de enero( NIF = A12345674)"));
        }
    }
    EXPECT_EQ(boxes->count(), 0u);

    // Every amount over its limit is its own finding, in the properties' order.
    p.colErrores.clear();
    auto dos = perceptor({{"BASE_RET_IC", "99999999999999"}, {"RDTOS_CAP_MOB", "99999999999999"}});
    EXPECT_FALSE(p.reglas.booValidarTopesImportes(*dos, "PERCEPTOR", "2", "12345678Z", p.colErrores));
    ASSERT_EQ(p.codigos(), (QStringList{"750", "750"}));
    EXPECT_TRUE(registro(p.colErrores, 1).descripcion.endsWith(": Rendimientos del capital mobiliario( NIF = 12345678Z)"));
    EXPECT_TRUE(registro(p.colErrores, 2).descripcion.endsWith(
        ": Base de retenciones e ingresos a cuenta( NIF = 12345678Z)"));
}

TEST_F(Comunes, NifByRecordType)
{
    const struct {
        std::int16_t tipo;
        bool representante;
        const char* codigo;
    } casos[] = {{0, false, "620"}, {6, false, "660"}, {1, false, "630"}, {8, false, "670"},
                 {2, false, "640"}, {2, true, "650"},  {7, false, ""}};
    for (const auto& c : casos) {
        p.colErrores.clear();
        EXPECT_TRUE(prueba.nif(" 12345678Z ", c.tipo, p.colErrores, c.representante));
        EXPECT_FALSE(prueba.nif(" 12345678A ", c.tipo, p.colErrores, c.representante)) << c.tipo;
        EXPECT_EQ(p.codigos(), *c.codigo ? QStringList{QString::fromLatin1(c.codigo)} : QStringList{}) << c.tipo;
    }
    p.colErrores.clear();
    prueba.nif(" 12345678A ", 2, p.colErrores, true);
    EXPECT_EQ(registro(p.colErrores, 1),
              (Registro{3, "650", "GRV", "NIF del representante legal incorrecto: NIF = 12345678A", "REF-0001"}));
    EXPECT_EQ(boxes->count(), 0u);
}

TEST_F(Comunes, NamesByKindOfPerson)
{
    const struct {
        const char* nif;
        const char* nombre;
        const char* codigo;
    } casos[] = {
        {"B12345674", "EMPRESA", ""},          {"B12345674", " , ", "710"},        {"", "", "710"},
        {"X1234567L", "SMITH JOHN", ""},       {"X1234567L", "SMITH", "690"},      {"T1234567L", "SMITH", "690"},
        {"12345678Z", "GARCIA LOPEZ", "700"},  {"12345678Z", "GARCIA LOPEZ, ANA", ""},
        {"K1234567L", "RUIZ ANA", "700"},
    };
    for (const auto& c : casos) {
        p.colErrores.clear();
        EXPECT_EQ(prueba.nombre(QString::fromLatin1(c.nombre), QString::fromLatin1(c.nif), p.colErrores), !*c.codigo)
            << c.nif << " " << c.nombre;
        EXPECT_EQ(p.codigos(), *c.codigo ? QStringList{QString::fromLatin1(c.codigo)} : QStringList{}) << c.nombre;
    }
    EXPECT_EQ(registro(p.colErrores, 1).descripcion,
              "Apellidos y nombre deben tener al menos tres palabras: NIF = K1234567L");

    p.colErrores.clear();
    EXPECT_FALSE(prueba.contacto("ANA", "B12345674", p.colErrores));
    EXPECT_TRUE(prueba.contacto("ANA RUIZ", "B12345674", p.colErrores));
    EXPECT_EQ(p.codigos(), QStringList{"740"});
}

TEST_F(Comunes, KindsOfNif)
{
    const struct {
        const char* nif;
        bool fisica, extranjero, menor, representante;
    } casos[] = {
        {"12345678Z", true, false, false, true},  {" X1234567L ", true, true, false, true},
        {"M1234567L", true, true, false, true},   {"K1234567L", true, false, true, false},
        {"B12345674", false, false, false, false}, {"12345678A", true, false, false, true},
        {"", false, false, false, false},
    };
    for (const auto& c : casos) {
        bool b = true;
        EXPECT_TRUE(prueba.personaFisica(c.nif, b));
        EXPECT_EQ(b, c.fisica) << c.nif;
        EXPECT_TRUE(prueba.extranjero(c.nif, b));
        EXPECT_EQ(b, c.extranjero) << c.nif;
        EXPECT_TRUE(prueba.menor(c.nif, b));
        EXPECT_EQ(b, c.menor) << c.nif;
        EXPECT_EQ(prueba.representante(c.nif), c.representante) << c.nif;
    }
    EXPECT_TRUE(p.colErrores.isEmpty());
}

TEST_F(Comunes, ProvinceCodes)
{
    const struct {
        const char* objeto;
        int provincia;
        const char* codigo;
    } casos[] = {{"RETENEDOR", 53, "730"}, {"RETENEDOR", 0, ""},   {"RETENEDOR", 52, ""},  {"PRESENTADOR", 53, "730"},
                 {"PRESENTADOR", 1, ""},   {"PERCEPTOR", 0, "250"}, {"PERCEPTOR", 47, "250"}, {"PERCEPTOR", 48, ""}};
    for (const auto& c : casos) {
        p.colErrores.clear();
        const QString objeto = QString::fromLatin1(c.objeto);
        bool pasa;
        if (objeto == u"PERCEPTOR") {
            auto m = perceptor({{"COD_PRO", QString::number(c.provincia).rightJustified(2, u'0')}});
            pasa = p.reglas.booValidarCodProvincia(DatosRegistro::mao(*m), objeto, "12345678Z", p.colErrores);
        } else {
            auto d = conjunto(objeto, p.objeto(objeto, {{"PROVINCIA_COD", std::int32_t(c.provincia)}}));
            pasa = p.reglas.booValidarCodProvincia(DatosRegistro::objetos(d), objeto, "A12345674", p.colErrores);
        }
        EXPECT_EQ(pasa, !*c.codigo) << c.objeto << " " << c.provincia;
        EXPECT_EQ(p.codigos(), *c.codigo ? QStringList{QString::fromLatin1(c.codigo)} : QStringList{});
        if (c.provincia == 47) {
            EXPECT_EQ(registro(p.colErrores, 1).descripcion,
                      QString::fromUtf8("Código de provincia del perceptor incorrecto: NIF = 12345678Z"));
        }
    }
}

TEST_F(Comunes, PostalCodesByTheirProvince)
{
    // The test province list holds 01, 08, 20, 28, 48 and 52.
    const std::pair<int, bool> casos[] = {{0, true},     {-5, true},     {1234, true},  {8500, true}, {2500, false},
                                          {48001, true}, {53000, false}, {52999, true}, {999, false}};
    for (const auto& [cp, pasa] : casos) {
        p.colErrores.clear();
        auto d = conjunto("RETENEDOR", p.objeto("RETENEDOR", {{"CP", std::int32_t(cp)}}));
        EXPECT_EQ(prueba.codPostal(DatosRegistro::objetos(d), "RETENEDOR", "A12345674", p.colErrores), pasa) << cp;
        EXPECT_EQ(p.codigos(), pasa ? QStringList{} : QStringList{"720"}) << cp;
    }
    // A postal code of 0 is not looked up: it passes with an empty province list.
    p.provincias.booCargar_FicDescripciones(p.carpeta.filePath("_PRN/MESES.TXT"));
    p.colErrores.clear();
    auto d = conjunto("PRESENTADOR", p.objeto("PRESENTADOR", {{"CP", std::int32_t(0)}}));
    EXPECT_TRUE(prueba.codPostal(DatosRegistro::objetos(d), "PRESENTADOR", "A12345674", p.colErrores));
}

TEST_F(Comunes, SignatureDateAndPlace)
{
    const struct {
        const char* lugar;
        int dia;
        const char* mes;
        int ano;
        const char* firma;  // "" with the warning 760
    } casos[] = {
        {"LUGAR", 5, "MARZO", 2004, "LUGAR, 05 MARZO 2004"},
        {"", 5, "MARZO", 2004, "05 MARZO 2004"},
        {"   ", 5, "MARZO", 2004, "05 MARZO 2004"},
        {"LUGAR", 5, "MARZO", 2002, ""},
        {"LUGAR", 5, "MARZO", 0, ""},
        {"LUGAR", 5, "  ", 2004, ""},
        {"LUGAR", 32, "MARZO", 2004, ""},
        {"LUGAR", 0, "MARZO", 2004, ""},
        {"LUGAR", 31, "FEBRERO", 2003, "LUGAR, 31 FEBRERO 2003"},
    };
    for (const auto& c : casos) {
        for (const char* tipo : {"6", "8"}) {
            p.colErrores.clear();
            const QString t = QString::fromLatin1(tipo);
            const QString objeto = t == u"6" ? "PRESENTADOR" : "DEC_188";
            auto o = p.objeto(objeto, {{"FIRMA_LOC_" + t, QString::fromLatin1(c.lugar)},
                                       {"FIRMA_DIA_" + t, std::int32_t(c.dia)},
                                       {"FIRMA_MES_" + t, QString::fromLatin1(c.mes)},
                                       {"FIRMA_ANO_" + t, std::int32_t(c.ano)},
                                       {"IMP_FIRMA", QString("antes")}});
            auto d = conjunto(objeto, o);
            EXPECT_TRUE(prueba.fechaFirma(DatosRegistro::objetos(d), t, "A12345674", p.colErrores));
            EXPECT_EQ(p.leer(*o, objeto, "IMP_FIRMA", QString()).asString(), QString::fromLatin1(c.firma))
                << c.dia << " " << c.mes << " " << c.ano;
            EXPECT_EQ(p.codigos(), *c.firma ? QStringList{} : QStringList{"760"});
            if (!*c.firma) {
                EXPECT_EQ(registro(p.colErrores, 1),
                          (Registro{3, "760", "AVI", "Fecha de firma incompleta o incorrecta: NIF = A12345674", "REF-0001"}));
            }
        }
    }
    EXPECT_EQ(boxes->count(), 0u);
}

TEST_F(Comunes, AFaultShowsTheCheckBoxAndFailsWithoutAFinding)
{
    rt::Collection vacio;
    EXPECT_FALSE(p.reglas.booValidarModeloEjercicio(DatosRegistro::objetos(vacio), "RETENEDOR", "1", 2003, "X",
                                                    p.colErrores));
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().title, "Validar Modelo Ejercicio");
    EXPECT_EQ(boxes->last().kind, rt::BoxKind::Information);
    EXPECT_FALSE(prueba.fechaFirma(DatosRegistro::objetos(vacio), "7", "X", p.colErrores));
    EXPECT_EQ(boxes->last().title, "Validar Fecha-Firma Impreso");
    EXPECT_FALSE(p.reglas.booValidarTopesImportes(vacio, "PERCEPTOR", "2", "X", p.colErrores));
    EXPECT_EQ(boxes->last().title, "Validar Topes Importes");
    EXPECT_TRUE(p.colErrores.isEmpty());

    // A code the message file lacks: the finding is recorded all the same, with an empty text.
    p.cargarMensajes({"100|GRV|Menos de dos declarantes|Bi aitortzaile baino gutxiago"});
    EXPECT_FALSE(prueba.contacto("ANA", "B12345674", p.colErrores));
    ASSERT_EQ(p.colErrores.count(), 1);
    EXPECT_EQ(registro(p.colErrores, 1), (Registro{3, "740", "GRV", ": NIF = B12345674", "REF-0001"}));
    EXPECT_EQ(boxes->last().title, "Mensaje");
    p.colErrores.clear();

    // Without its presentation every check fails, and says so.
    clsValidaciones188 solas;
    auto m = perceptor({{"MODALIDAD", "3"}});
    EXPECT_FALSE(solas.booValidarModalidad(*m, "X", p.colErrores));
    EXPECT_EQ(boxes->last().title, "Validar Modalidad");
    EXPECT_TRUE(p.colErrores.isEmpty());
}
