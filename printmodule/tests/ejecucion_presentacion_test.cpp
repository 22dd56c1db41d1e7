// The presentation and its parts over the fixture definitions, without the driver: object
// helpers, presentation checks and totals, the order of the presenter's and declarant's
// records, the declaration's summary check and saved records, and the perceptor group.
#include "Ejecucion.h"
#include "Fixture.h"
#include "ObjetosPresentacion.h"
#include "ValoresDatos.h"
#include "clsPresentacion.h"

#include "GesMI_Errores.h"
#include "GesMI_InterfazAlmac.h"
#include "GesMI_Mensajes.h"
#include "GesMI_Parametros.h"
#include "ProcesadorFicheros.h"
#include "clsLstDescrip.h"
#include "clsgestorObjetos.h"

#include "runtime/LineIO.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

// Calls booAcumularDatosPerceptor directly, so split records can reach the totals without the line
// checks of booValidar. It stays outside the unnamed namespace, where it would be a different
// type, local to this source.
class PruebaGrupoPerceptor {
public:
    static bool acumular(clsGrupoPerceptor& g, rt::Collection& mao) { return g.booAcumularDatosPerceptor(mao); }
};

using namespace pmrun;

namespace {

// The text must be a valid amount with a decimal point, because the parsed result is dereferenced
// without a check.
rt::Amount A(const char* t)
{
    return *rt::Amount::parse(QString::fromLatin1(t));
}

// A presentation with the run's managers loaded from the fixture definitions.
class Presentacion : public ::testing::Test {
protected:
    // Loads each manager from the fixture's _PRN folder, connects them to the presentation and
    // assigns its defaults last, since those need the managers. A failed ASSERT here makes
    // GoogleTest skip the test body, so no test runs on half-loaded managers.
    void SetUp() override
    {
        const QString prn = e.carpetaPrograma() + QStringLiteral("/_PRN/");
        ASSERT_TRUE(parametros.booCargar_FicConfiguracion(prn + QStringLiteral("PAR_ENTRADA.TXT")));
        bool aceptado = false;
        ASSERT_TRUE(parametros.booCargar_FicParametros(e.ficheroParametros(), aceptado));
        GesMI::clsInterfazAlmac almacen;
        almacen.setStrFicheroObjetos(prn + QStringLiteral("OBJ_OBJ.TXT"));
        almacen.setStrFicheroPropiedades(prn + QStringLiteral("OBJ_PRO.TXT"));
        ASSERT_TRUE(objetos.booCargarGestorObjetos(almacen));
        ASSERT_TRUE(ficheros.booFormatos_Cargar(prn + QStringLiteral("F_ENT.TXT")));
        mensajes.setStrFicheroMensajes(prn + QStringLiteral("MENSAJES.TXT"));
        ASSERT_TRUE(mensajes.booCargarTabla());
        ASSERT_TRUE(errores.booInicializar(prn + QStringLiteral("F_LOG.TXT")));
        // The layout of the descriptions has to be known before the file is read: two fields split
        // by "|", the key first and the description second.
        provincias.intNumeroCampos = 2;
        provincias.intPosicionClave = 1;
        provincias.intPosicionDescripcion = 2;
        provincias.strSeparador = QStringLiteral("|");
        ASSERT_TRUE(provincias.booCargar_FicDescripciones(prn + QStringLiteral("PROVINCIAS.TXT")));
        // The presentation gets the addresses of fixture members. They are declared before p, so
        // they are destroyed after it and the pointers stay valid for its whole life.
        p.objProcesadorFicheros = &ficheros;
        p.objGestorParametros = &parametros;
        p.objGestorObjetos = &objetos;
        p.objGestorMensajes = &mensajes;
        p.objGestorErrores = &errores;
        p.objGestorProgreso = &e.progreso;
        p.objProvincias = &provincias;
        p.objSalidas = &e.salidas;
        p.setStrCarpetaPrograma(e.carpetaPrograma());
        // Must come before the defaults, which carry it into SELLO of OTROS; DefaultsAndTotals
        // checks it there.
        p.strSelloDigital = QStringLiteral("KDV SELLO0001");
        ASSERT_TRUE(p.booAsignarValoresPorDefecto());
    }

    // Adds an empty declaration that has loaded no record. The presentation owns it, and the
    // reference stays valid when more are added, because the list holds pointers and the object
    // itself does not move.
    clsDeclaracion& nuevaDeclaracion()
    {
        auto d = std::make_unique<clsDeclaracion>();
        d->objPresentacion = &p;
        p.colDeclaraciones.push_back(std::move(d));
        return *p.colDeclaraciones.back();
    }

    // A declaration with its "1" and "8" loaded.
    clsDeclaracion& declaracion(const QString& p_strNif, const QString& p_strBase = QStringLiteral("100000"),
                                const QString& p_strRetencion = QStringLiteral("15000"), int p_intPositivos = 1)
    {
        // Amounts are given as the record writes them, in cents: the default base "100000" is
        // 1000.00. The presenter's records are not needed for this path, as the tests use it
        // without loading them.
        auto d = std::make_unique<clsDeclaracion>();
        d->objPresentacion = &p;
        bool obligatorios = true;
        EXPECT_TRUE(d->objDeclarante->booCargarRegistro(*d, declarante1(p_strNif), colErrores, QStringLiteral("1"),
                                                        obligatorios));
        // The declaration passes to the presentation between its two records. From here d is
        // empty, so the rest works through the reference r.
        p.colDeclaraciones.push_back(std::move(d));
        clsDeclaracion& r = *p.colDeclaraciones.back();
        EXPECT_TRUE(r.objDeclarante->booCargarRegistro(r, declarante8(p_intPositivos, p_strBase, p_strRetencion, p_strNif),
                                                       colErrores, QStringLiteral("8"), obligatorios));
        // Loading a record can clear this flag but does not set it again, so one check at the end
        // covers both the "1" and the "8".
        EXPECT_TRUE(obligatorios);
        return r;
    }

    // Sets one property and fails the test if the assignment is refused, so a mistyped object or
    // property name does not pass unnoticed as a value that was never stored.
    void poner(rt::Collection& datos, const char* objeto, const char* propiedad, const rt::Variant& v)
    {
        EXPECT_TRUE(ValoresDatos::booAsignar(objetos, datos, QString::fromLatin1(objeto), QString::fromLatin1(propiedad), v))
            << propiedad;
    }

    // The codes of the collected errors in the order they were added, so a comparison covers both
    // which checks failed and the order in which they ran.
    QStringList codigos() const
    {
        QStringList l;
        for (const rt::Variant& v : colErrores)
            l << v.as<rt::Collection>()->item(QStringLiteral("CODIGO")).toText();
        return l;
    }

    // Members are destroyed in reverse order, so the order here matters: the box recorder outlives
    // the rest, and the managers outlive the presentation that points to them.
    rt::ScopedRecordingBoxes cajas;
    Entorno e;
    GesMI::clsGestorParametros parametros;
    clsgestorObjetos objetos;
    clsProcesadorFicheros ficheros;
    GesMI::clsGestorMensajes mensajes;
    GesMI::ClsGestorErrores errores;
    clsLstDescrip provincias;
    clsPresentacion p;
    rt::Collection colErrores;
};

TEST_F(Presentacion, ObjectHelpers)
{
    using namespace FuncionesEspecialesObjetos;
    rt::Collection datos;
    // The name is trimmed and put in capitals before it becomes the key, so "  otros " is found as
    // OTROS and the second call below is a duplicate. That one is refused with a box and leaves
    // the collection with its single object.
    EXPECT_TRUE(booAgregarObjeto(objetos, QStringLiteral("  otros "), datos));
    EXPECT_TRUE(datos.contains(QStringLiteral("OTROS")));
    EXPECT_FALSE(booAgregarObjeto(objetos, QStringLiteral("OTROS"), datos));
    EXPECT_EQ(cajas->last().title, QStringLiteral("Agregar Objeto"));
    EXPECT_EQ(datos.count(), 1);

    // Only what the split record carries moves; a record without the object changes nothing.
    ASSERT_TRUE(booAgregarObjeto(objetos, QStringLiteral("RETENEDOR"), datos));
    // Set beforehand because the split record does not carry this property: a transfer that
    // blanked missing properties would lose "ANTES".
    poner(datos, "RETENEDOR", "NOMBRE_RET_8", QStringLiteral("ANTES"));
    // The values arrive as text. The transfer trims the blanks around the NIF and turns "2003"
    // into the number that lngLeer returns.
    auto mao = pmtest::mao(QStringLiteral("RETENEDOR"), {{"NIF_RET_1", " B12345674 "}, {"EJERCICIO_1", "2003"}});
    EXPECT_TRUE(booMAO_MEM(objetos, *mao, datos, QStringLiteral("RETENEDOR")));
    EXPECT_EQ(ValoresDatos::strLeer(objetos, datos, QStringLiteral("RETENEDOR"), QStringLiteral("NIF_RET_1")),
              QStringLiteral("B12345674"));
    EXPECT_EQ(ValoresDatos::lngLeer(objetos, datos, QStringLiteral("RETENEDOR"), QStringLiteral("EJERCICIO_1")), 2003);
    EXPECT_EQ(ValoresDatos::strLeer(objetos, datos, QStringLiteral("RETENEDOR"), QStringLiteral("NOMBRE_RET_8")),
              QStringLiteral("ANTES"));
    EXPECT_TRUE(booMAO_MEM(objetos, *pmtest::mao(QStringLiteral("PERCEPTOR"), {}), datos, QStringLiteral("RETENEDOR")));

    // Box-number amounts in whole units.
    ASSERT_TRUE(booAgregarObjeto(objetos, QStringLiteral("DEC_188"), datos));
    // Each row holds the base, the expected text and the retention. Halves round away from zero:
    // 1234.50 gives 1235, where rounding to even would give 1234, and -0.50 gives -1. An amount of
    // exactly zero gives an empty text, while 0.40 rounds down to a visible "0".
    const std::tuple<const char*, const char*, const char*> partidas[] = {
        {"1234.50", "1235", "0"}, {"0.40", "0", "0"}, {"0", "", "0"}, {"-0.50", "-1", "0"}};
    for (const auto& [importe, texto, retencion] : partidas) {
        poner(datos, "DEC_188", "BASE_RET_IC_POS", A(importe));
        poner(datos, "DEC_188", "RET_IC", A(retencion));
        // A new collection for each row, because a key that is already there makes the call fail,
        // as the end of this test shows.
        rt::Collection mac;
        EXPECT_TRUE(booObtenerImportesEspeciales(objetos, datos, QStringLiteral("DEC_188"), mac));
        EXPECT_EQ(mac.count(), 2);
        EXPECT_EQ(mac.item(QStringLiteral("K_15")).toText(), QString::fromLatin1(texto)) << importe;
    }
    rt::Collection mac;
    // With K_15 taken the call reports failure but still goes on to add K_16, so a false result
    // does not mean that the collection was left as it was.
    mac.add(QStringLiteral("ya"), QStringLiteral("K_15"));
    EXPECT_FALSE(booObtenerImportesEspeciales(objetos, datos, QStringLiteral("DEC_188"), mac));
    EXPECT_TRUE(mac.contains(QStringLiteral("K_16")));
}

// The label holds 23 characters. Street type and name come first, then the number after a blank,
// the postal code padded to five digits and the town, the last two after commas. A number or code
// that does not fit whole is dropped; the street and the town are cut instead.
TEST_F(Presentacion, LabelAddresses)
{
    struct Caso {
        const char *siglas, *via;
        int numero, cp;
        const char *municipio, *resultado;
    };
    // In the third row the street takes 20 characters: " 1234" would make 25 and ",12345" 26, so
    // both are skipped and the town fills the last three as ",PU". In the fourth, 22 are taken and
    // a comma alone would fit, so nothing is added. In the last there is no street, so the number
    // is left out and no comma leads.
    const Caso casos[] = {
        {"CL", "MAYOR", 5, 1234, "PUEBLO", "CLMAYOR 5,01234,PUEBLO"},
        {"CL", "ABCDEFGHIJKLMNOPQRSTUVW", 7, 12345, "PUEBLO", "CLABCDEFGHIJKLMNOPQRSTU"},
        {"CL", "ABCDEFGHIJKLMNOPQR", 1234, 12345, "PUEBLO", "CLABCDEFGHIJKLMNOPQR,PU"},
        {"CL", "ABCDEFGHIJKLMNOPQRST", 0, 0, "PUEBLO", "CLABCDEFGHIJKLMNOPQRST"},
        {"", "", 7, 12345, "PUEBLO", "12345,PUEBLO"},
    };
    rt::Collection& presentador = p.objPresentador->colValores;
    // Each round sets all five properties again, so nothing of the previous address remains.
    for (const Caso& c : casos) {
        poner(presentador, "PRESENTADOR", "SIGLAS", QString::fromLatin1(c.siglas));
        poner(presentador, "PRESENTADOR", "VIA", QString::fromLatin1(c.via));
        poner(presentador, "PRESENTADOR", "NUMERO", std::int32_t(c.numero));
        poner(presentador, "PRESENTADOR", "CP", std::int32_t(c.cp));
        poner(presentador, "PRESENTADOR", "MUNICIPIO", QString::fromLatin1(c.municipio));
        EXPECT_EQ(FuncionesEspecialesObjetos::strCalcularDireccionParaEtiquetas(p, true), QString::fromLatin1(c.resultado))
            << c.via;
    }
    using FuncionesEspecialesObjetos::strAñadirDomicilio;
    // An empty part adds nothing, not even its separator.
    EXPECT_EQ(strAñadirDomicilio(QStringLiteral("CALLE"), QString(), QStringLiteral(","), false), QStringLiteral("CALLE"));
    declaracion(QStringLiteral("B12345674"));
    rt::Collection& retenedor = p.colDeclaraciones[0]->objDeclarante->colValores;
    poner(retenedor, "RETENEDOR", "SIGLAS", QStringLiteral("AV"));
    poner(retenedor, "RETENEDOR", "VIA", QStringLiteral("SOL"));
    // With false the address comes from the declarant. The postal code is that of the "1" loaded
    // by declaracion; there is neither a number nor a town, so the label ends after it.
    EXPECT_EQ(FuncionesEspecialesObjetos::strCalcularDireccionParaEtiquetas(p, false), QStringLiteral("AVSOL,48001"));
}

TEST_F(Presentacion, DefaultsAndTotals)
{
    EXPECT_EQ(ValoresDatos::strLeer(objetos, p.colOtros, QStringLiteral("OTROS"), QStringLiteral("ORIGEN_FICHERO")),
              QStringLiteral("M"));
    EXPECT_EQ(ValoresDatos::strLeer(objetos, p.colOtros, QStringLiteral("OTROS"), QStringLiteral("SELLO")),
              QStringLiteral("KDV SELLO0001"));
    // Without declarations the totals are zero and the reference is empty; asking for them is not
    // an error.
    EXPECT_EQ(p.intNumeroDeclaracion(), 0);
    EXPECT_EQ(p.curBaseRIC_Pos(), rt::Amount());
    EXPECT_EQ(p.strReferencia(), QString());

    // The figures are set after each declaration has joined the presentation, so the totals have
    // to be worked out when asked for: twice 100, 40 and 19.5 gives 200, 80 and 39.
    for (int i = 0; i < 2; ++i) {
        clsGrupoPerceptor& g = *nuevaDeclaracion().objGrupoPerceptor;
        g.curBaseRIC_Pos = A("100");
        g.curBaseRIC_Neg = A("40");
        g.curRetIC = A("19.5");
    }
    EXPECT_EQ(p.intNumeroDeclaracion(), 2);
    EXPECT_EQ(p.curBaseRIC_Pos(), A("200"));
    EXPECT_EQ(p.curBaseRIC_Neg(), A("80"));
    EXPECT_EQ(p.curRetIC(), A("39"));

    // With the flag KDV of the parameter file, the origin is "Y".
    e.escribirParametros({{"KDV", "S"}});
    // Assigning the defaults needs just these two managers. The parameters are not loaded again
    // after the file is rewritten, so the new flag can reach the defaults only by a fresh reading
    // of the file.
    clsPresentacion otra;
    otra.objGestorObjetos = &objetos;
    otra.objGestorParametros = &parametros;
    ASSERT_TRUE(otra.booAsignarValoresPorDefecto());
    EXPECT_EQ(ValoresDatos::strLeer(objetos, otra.colOtros, QStringLiteral("OTROS"), QStringLiteral("ORIGEN_FICHERO")),
              QStringLiteral("Y"));
}

// A collective presentation of more declarations than a 16-bit count holds sums them all.
TEST_F(Presentacion, TotalsOverMoreDeclarationsThanASixteenBitCount)
{
    // Two more than 32767, the largest signed 16-bit value. At 0.01 each the exact sum is 327.69,
    // which also shows that no cents are lost in adding so many small amounts.
    constexpr int kDeclaraciones = 32769;
    for (int i = 0; i < kDeclaraciones; ++i)
        nuevaDeclaracion().objGrupoPerceptor->curRetIC = A("0.01");
    EXPECT_EQ(p.curRetIC(), A("327.69"));
    // Each declaration is ended before the list lets go of it, as Terminar does not follow from
    // clearing the list.
    for (auto& d : p.colDeclaraciones)
        d->Terminar();
    p.colDeclaraciones.clear();
}

TEST_F(Presentacion, PresentationChecksInTheirOrder)
{
    rt::Collection& presentador = p.objPresentador->colValores;
    poner(presentador, "PRESENTADOR", "NIF_PRE_0", QStringLiteral("12345678Z"));
    // Three declarants and ten perceptors are announced, but two declarations are added below with
    // 6 + 3 = 9 perceptors between them. Together with the repeated declarant that makes three
    // separate discrepancies.
    poner(presentador, "PRESENTADOR", "TOT_RETENEDORES", std::int32_t(3));
    poner(presentador, "PRESENTADOR", "TOT_PERCEPTORES", std::int32_t(10));
    declaracion(QStringLiteral("B12345674"));
    declaracion(QStringLiteral("B12345674"));
    // The same declarant but for letter case and blanks around.
    poner(p.colDeclaraciones[1]->objDeclarante->colValores, "RETENEDOR", "NIF_RET_1", QStringLiteral(" b12345674"));
    p.colDeclaraciones[0]->objGrupoPerceptor->lngTotalPerceptores_Pos = 6;
    p.colDeclaraciones[1]->objGrupoPerceptor->lngTotalPerceptores_Neg = 3;
    colErrores.clear();
    EXPECT_FALSE(p.booValidar(colErrores));
    // All three are reported by one call: a failed check does not stop those after it.
    EXPECT_EQ(codigos(), (QStringList{"520", "530", "540"}));
    EXPECT_TRUE(pmtest::registro(colErrores, 1).descripcion.endsWith(QStringLiteral(": NIF = 12345678Z")));
    EXPECT_FALSE(p.booAgregarNifsDeclarantes());

    // Now each figure agrees: two declarations, nine perceptors counting positive and negative
    // ones, and two different NIFs.
    poner(presentador, "PRESENTADOR", "TOT_RETENEDORES", std::int32_t(2));
    poner(presentador, "PRESENTADOR", "TOT_PERCEPTORES", std::int32_t(9));
    poner(p.colDeclaraciones[1]->objDeclarante->colValores, "RETENEDOR", "NIF_RET_1", QStringLiteral("A58818501"));
    colErrores.clear();
    EXPECT_TRUE(p.booValidar(colErrores));
    EXPECT_TRUE(colErrores.isEmpty());
}

// The contact is taken as the presenter when both names match, without regard to letter case or
// blanks around them.
TEST_F(Presentacion, ContactPerson)
{
    rt::Collection& presentador = ValoresDatos::objeto(p.objPresentador->colValores, QStringLiteral("PRESENTADOR"));
    objetos.AsignarValor(QStringLiteral("PRESENTADOR"), QStringLiteral("NOMBRE_PRE"), QStringLiteral("Garcia Lopez Juan"), presentador);
    objetos.AsignarValor(QStringLiteral("PRESENTADOR"), QStringLiteral("NOM_CONTACTO"), QStringLiteral("  GARCIA LOPEZ JUAN "), presentador);
    // A starting text tells "emptied" from "left alone": a match without a telephone has to clear
    // it, whereas a different person, at the end, must not touch it.
    QString telefono = QStringLiteral("sin tocar");
    EXPECT_TRUE(p.booEsPersonaContacto(presentador, QStringLiteral("PRESENTADOR"), telefono));
    EXPECT_EQ(telefono, QString());
    // The telephone is stored as a number and handed back as text.
    objetos.AsignarValor(QStringLiteral("PRESENTADOR"), QStringLiteral("TEL_CONTACTO"), std::int32_t(944123456), presentador);
    EXPECT_TRUE(p.booEsPersonaContacto(presentador, QStringLiteral("PRESENTADOR"), telefono));
    EXPECT_EQ(telefono, QStringLiteral("944123456"));
    objetos.AsignarValor(QStringLiteral("PRESENTADOR"), QStringLiteral("NOM_CONTACTO"), QStringLiteral("OTRA PERSONA"), presentador);
    telefono = QStringLiteral("sin tocar");
    EXPECT_FALSE(p.booEsPersonaContacto(presentador, QStringLiteral("PRESENTADOR"), telefono));
    EXPECT_EQ(telefono, QStringLiteral("sin tocar"));
}

TEST_F(Presentacion, OrderOfThePresentersAndDeclarantsRecords)
{
    bool obligatorios = true;
    clsPresentador& pre = *p.objPresentador;
    // "6" first, then a second "0".
    EXPECT_FALSE(pre.booCargarRegistro(p, presentador6(), colErrores, QStringLiteral("6"), obligatorios));
    EXPECT_TRUE(pre.booCargarRegistro(p, presentador0(2), colErrores, QStringLiteral("0"), obligatorios));
    EXPECT_FALSE(pre.booCargarRegistro(p, presentador0(2), colErrores, QStringLiteral("0"), obligatorios));
    EXPECT_EQ(codigos(), (QStringList{"020", "020"}));
    EXPECT_EQ(pre.colRegistros.size(), 1);

    // A declarant while the presenter holds one line only.
    colErrores.clear();
    clsDeclaracion& d = nuevaDeclaracion();
    // The declarant is refused with 030 until the presenter holds both of its lines; the "6"
    // loaded next completes them.
    EXPECT_FALSE(d.objDeclarante->booCargarRegistro(d, declarante1(), colErrores, QStringLiteral("1"), obligatorios));
    EXPECT_EQ(codigos(), (QStringList{"030"}));
    EXPECT_TRUE(pre.booCargarRegistro(p, presentador6(), colErrores, QStringLiteral("6"), obligatorios));
    // Records out of order are reported by the return value and the error list; the flag for
    // mandatory data is not affected.
    EXPECT_TRUE(obligatorios);

    // An "8" before its "1"; then "1", "8" load and a failed "8" keeps the flag.
    colErrores.clear();
    clsDeclaracion& d2 = nuevaDeclaracion();
    // Refused with 050, yet the declaration remains usable: the "1" that follows loads normally.
    EXPECT_FALSE(d2.objDeclarante->booCargarRegistro(d2, declarante8(1, "1", "1"), colErrores, QStringLiteral("8"),
                                                     obligatorios));
    EXPECT_EQ(codigos(), (QStringList{"050"}));
    EXPECT_TRUE(d2.objDeclarante->booCargarRegistro(d2, declarante1(), colErrores, QStringLiteral("1"), obligatorios));
    EXPECT_FALSE(d2.objDeclarante->booAdicionalCargado);
    colErrores.clear();
    // A summary with no perceptors and zero amounts is refused with 200. booAdicionalCargado must
    // stay false, so that a refused "8" is not taken for a loaded one.
    EXPECT_FALSE(d2.objDeclarante->booCargarRegistro(
        d2, declarante8(0, "0", "0"), colErrores, QStringLiteral("8"), obligatorios));
    EXPECT_EQ(codigos(), (QStringList{"200"}));
    EXPECT_FALSE(d2.objDeclarante->booAdicionalCargado);
    // The reference can be read although no "8" has been accepted.
    EXPECT_EQ(d2.strReferencia(), QStringLiteral("D000000000001"));
}

TEST_F(Presentacion, MissingMandatoryDataOnlyClearTheirFlag)
{
    bool obligatorios = true;
    clsDeclaracion& d = nuevaDeclaracion();
    const QString sinNombre = linea(QStringLiteral("1"), {{"EJERCICIO", "2003"}, {"NIF_DECLARANTE", "B12345674"}});
    // The name is missing, yet the record loads: the return value stays true, and the gap shows in
    // the cleared flag and error 610. A caller has to look at both results.
    EXPECT_TRUE(d.objDeclarante->booCargarRegistro(d, sinNombre, colErrores, QStringLiteral("1"), obligatorios));
    EXPECT_FALSE(obligatorios);
    EXPECT_EQ(codigos(), (QStringList{"610"}));
    colErrores.clear();
    // Set back by hand, because a load never raises the flag again by itself; otherwise the check
    // below would see the previous result.
    obligatorios = true;
    clsDeclaracion& otra = nuevaDeclaracion();
    const QString otroAno = linea(QStringLiteral("1"), {{"EJERCICIO", "2002"},
                                                        {"NIF_DECLARANTE", "B12345674"},
                                                        {"NOMBRE_DECLARANTE", "EMPRESA SA"}});
    // The opposite case: a year other than that of the run refuses the record with 110, while the
    // flag stays true because nothing mandatory is missing.
    EXPECT_FALSE(otra.objDeclarante->booCargarRegistro(otra, otroAno, colErrores, QStringLiteral("1"), obligatorios));
    EXPECT_TRUE(obligatorios);
    EXPECT_EQ(codigos(), (QStringList{"110"}));
}

TEST_F(Presentacion, SummaryAgainstThePerceptorGroupInOrder)
{
    // The summary announces three positive perceptors, a base of 3000.00 and a retention of
    // 450.00, the very figures given to the group below. The negative side is zero on both.
    clsDeclaracion& d = declaracion(QStringLiteral("B12345674"), QStringLiteral("300000"), QStringLiteral("45000"), 3);
    clsGrupoPerceptor& g = *d.objGrupoPerceptor;
    g.lngTotalPerceptores_Pos = 3;
    g.curBaseRIC_Pos = A("3000");
    g.curRetIC = A("450");
    colErrores.clear();
    EXPECT_TRUE(d.booValidarDeclaracion(colErrores));
    // One negative perceptor against none announced is enough for 590, alone.
    g.lngTotalPerceptores_Neg = 1;
    EXPECT_FALSE(d.booValidarDeclaracion(colErrores));
    EXPECT_EQ(codigos(), (QStringList{"590"}));
    EXPECT_EQ(pmtest::registro(colErrores, 1).descripcion.section(QStringLiteral(": "), 1), QStringLiteral("NIF = B12345674"));
    EXPECT_EQ(pmtest::registro(colErrores, 1).referencia, QStringLiteral("D000000000001"));
    // Now all five figures differ, the negative count still being 1 from above. The base is one
    // cent over and the retention one cent under, so no tolerance is allowed. The codes come in
    // the order of the checks, which is not numeric: 590 is reported before 580.
    g.lngTotalPerceptores_Pos = 2;
    g.curBaseRIC_Pos = A("3000.01");
    g.curRetIC = A("449.99");
    g.curBaseRIC_Neg = A("1");
    colErrores.clear();
    EXPECT_FALSE(d.booValidarDeclaracion(colErrores));
    EXPECT_EQ(codigos(), (QStringList{"560", "550", "570", "590", "580"}));
}

TEST_F(Presentacion, AmountsInTheSameUnit)
{
    // The records carry cents on both sides: 12345 is 123.45 in the summary and in the perceptor's
    // line. If one side were left unconverted, the declaration check below would find a difference
    // of a hundredfold.
    clsDeclaracion& d = declaracion(QStringLiteral("B12345674"), QStringLiteral("12345"), QStringLiteral("1852"));
    clsGrupoPerceptor& g = *d.objGrupoPerceptor;
    // The group checks its lines against the declarant, which it reaches through this pointer, so
    // it has to be set before booValidar.
    g.objDeclaracion = &d;
    colErrores.clear();
    ASSERT_TRUE(g.booValidar(perceptor({{"RDTOS_CAP_MOB", "12345"}, {"BASE_RET_IC", "12345"}, {"RET_IC", "1852"}}),
                             colErrores))
        << codigos().join(u',').toStdString();
    EXPECT_EQ(g.curBaseRIC_Pos, A("123.45"));
    EXPECT_TRUE(d.booValidarDeclaracion(colErrores)) << codigos().join(u',').toStdString();
    EXPECT_EQ(ValoresDatos::curLeer(objetos, d.objDeclarante->colValores, QStringLiteral("DEC_188"),
                                    QStringLiteral("BASE_RET_IC_POS")),
              A("123.45"));
}

TEST_F(Presentacion, PerceptorGroup)
{
    clsDeclaracion& d = declaracion(QStringLiteral("B12345674"));
    clsGrupoPerceptor& g = *d.objGrupoPerceptor;
    g.objDeclaracion = &d;
    // Totals by sign, from perceptors already checked (amounts in units).
    const std::tuple<const char*, const char*, const char*> lineas[] = {{" ", "100", "19"}, {"N", "40", "0"}, {" ", "10", "1.9"}};
    for (const auto& [signo, base, ret] : lineas) {
        auto mao = pmtest::mao(QStringLiteral("PERCEPTOR"), {{"SIGNO_BASE", signo}});
        // The amounts go in as rt::Amount and not as text, the form they have once a line has been
        // checked.
        mao->object<rt::Collection>(QStringLiteral("PERCEPTOR"))->add(A(base), QStringLiteral("BASE_RET_IC"));
        mao->object<rt::Collection>(QStringLiteral("PERCEPTOR"))->add(A(ret), QStringLiteral("RET_IC"));
        EXPECT_TRUE(PruebaGrupoPerceptor::acumular(g, *mao));
    }
    EXPECT_EQ(g.lngTotalPerceptores_Pos, 2);
    EXPECT_EQ(g.curBaseRIC_Pos, A("110"));
    EXPECT_EQ(g.lngTotalPerceptores_Neg, 1);
    EXPECT_EQ(g.curBaseRIC_Neg, A("40"));
    EXPECT_EQ(g.curRetIC, A("20.9"));

    // Ties to the declarant: another NIF, and the perceptor's own.
    clsGrupoPerceptor nuevo;
    // A new group starts its totals from zero but shares the declarant of d, so the counts below
    // belong to the lines validated here.
    nuevo.objDeclaracion = &d;
    EXPECT_TRUE(nuevo.booValidar(perceptor(), colErrores));
    EXPECT_EQ(nuevo.lngTotalPerceptores_Pos, 1);
    colErrores.clear();
    // One changed NIF breaks two rules at once: it is not that of the declarant (130), and it
    // matches the perceptor's own (230).
    EXPECT_FALSE(nuevo.booValidar(perceptor({{"NIF_DEC", "12345678Z"}}), colErrores));
    EXPECT_EQ(codigos(), (QStringList{"130", "230"}));
    colErrores.clear();
    // Without a NIF of its own, the perceptor is compared through its representative's, which
    // again equals the declarant's and gives 230. Other errors may come with it, so the test asks
    // just for this code.
    EXPECT_FALSE(nuevo.booValidar(perceptor({{"NIF_DEC", "12345678Z"}, {"NIF_PER_2", ""}, {"NIF_REP_2", "12345678Z"}}),
                                  colErrores));
    EXPECT_TRUE(codigos().contains(QStringLiteral("230")));
    // The two refused lines added nothing: the totals are still those of the one accepted line.
    EXPECT_EQ(nuevo.lngTotalPerceptores_Pos, 1);
    EXPECT_EQ(nuevo.curBaseRIC_Pos, A("1000"));
    // Every check of the line runs: mandatory data of the split record among them.
    colErrores.clear();
    // An empty name and a wrong year in the same line must both be reported, so neither check may
    // end the validation early.
    EXPECT_FALSE(nuevo.booValidar(perceptor({{"NOM_PER_2", ""}, {"EJERCICIO", "2002"}}), colErrores));
    EXPECT_TRUE(codigos().contains(QStringLiteral("610"))) << codigos().join(u',').toStdString();
    EXPECT_TRUE(codigos().contains(QStringLiteral("110"))) << codigos().join(u',').toStdString();
    // A line of another layout is neither checked nor counted.
    colErrores.clear();
    EXPECT_TRUE(nuevo.booValidar(declarante1(), colErrores));
    EXPECT_TRUE(colErrores.isEmpty());
}

TEST_F(Presentacion, SavedRecordsAndTemporaryFiles)
{
    clsDeclaracion& d = declaracion(QStringLiteral("B12345674"));
    // Both files exist before any record is saved, because the declaration creates them itself.
    EXPECT_TRUE(QFile::exists(d.strFicheroDisco));
    EXPECT_TRUE(QFile::exists(d.strFicheroPDF));
    EXPECT_TRUE(QFileInfo(d.strFicheroDisco).fileName().startsWith(QStringLiteral("KDD")));
    EXPECT_TRUE(QFileInfo(d.strFicheroPDF).fileName().startsWith(QStringLiteral("KDP")));
    const QString uno = declarante1();
    // The two perceptors differ in the year of accrual. The one equal to the year of the
    // declaration, 2003, is saved as "0000"; the earlier 2002 is saved unchanged.
    const QString devengo2003 = perceptor({{"EJ_DEVENGO", "2003"}});
    const QString devengo2002 = perceptor({{"EJ_DEVENGO", "2002"}});
    ASSERT_TRUE(d.booGuardarRegistro(uno, QStringLiteral("1")));
    ASSERT_TRUE(d.booGuardarRegistro(devengo2003, QStringLiteral("2")));
    ASSERT_TRUE(d.booGuardarRegistro(devengo2002, QStringLiteral("2")));
    QStringList disco;
    ASSERT_TRUE(rt::readLines(d.strFicheroDisco, disco));
    // What is saved is not the line as it came in: origin "M" and the seal are the presentation's
    // defaults, written into the declarant's record on saving.
    const QString unoGuardado = linea(QStringLiteral("1"), {{"EJERCICIO", "2003"},
                                                            {"NIF_DECLARANTE", "B12345674"},
                                                            {"NOMBRE_DECLARANTE", "EMPRESA EJEMPLO SA"},
                                                            {"NOM_CONTACTO", "ANA LOPEZ"},
                                                            {"PROVINCIA_COD", "48"},
                                                            {"CP", "48001"},
                                                            {"ORIGEN_FIC", "M"},
                                                            {"SOPORTE", "D"},
                                                            {"SELLO", "KDV SELLO0001"}});
    EXPECT_EQ(disco, (QStringList{unoGuardado, perceptor({{"EJ_DEVENGO", "0000"}}), devengo2002}));
    // The barcode records are built from the saved lines.
    EXPECT_EQ(e.salidas.registros, disco);
    QStringList pdf;
    ASSERT_TRUE(rt::readLines(d.strFicheroPDF, pdf));
    EXPECT_EQ(pdf.size(), 3);
    // The expected line is the record type, a colon and the first 40 characters of the saved line,
    // trimmed.
    EXPECT_EQ(pdf[0], QStringLiteral("1:") + rt::trim(unoGuardado.left(40)));

    // A barcode record that cannot be built fails the save after the diskette record.
    e.salidas.booPDF = false;
    // The diskette file grows to four lines while the barcode file stays at three: the first write
    // is not undone, so after a failure the two no longer match line by line.
    EXPECT_FALSE(d.booGuardarRegistro(devengo2002, QStringLiteral("2")));
    ASSERT_TRUE(rt::readLines(d.strFicheroDisco, disco));
    EXPECT_EQ(disco.size(), 4);
    ASSERT_TRUE(rt::readLines(d.strFicheroPDF, pdf));
    EXPECT_EQ(pdf.size(), 3);

    // The paths are copied first, because Terminar empties the list of declarations and the
    // reference d must not be used after it.
    const QString kdd = d.strFicheroDisco;
    const QString kdp = d.strFicheroPDF;
    const QString disquete = p.strFicheroDisco;
    EXPECT_TRUE(QFile::exists(disquete));
    // Ending the presentation removes its own diskette file as well as both temporary files of the
    // declaration.
    p.Terminar();
    EXPECT_FALSE(QFile::exists(kdd));
    EXPECT_FALSE(QFile::exists(kdp));
    EXPECT_FALSE(QFile::exists(disquete));
    EXPECT_TRUE(p.colDeclaraciones.empty());
}

} // namespace
