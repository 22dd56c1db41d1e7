/*
 * Feeds the importer with records built by hand and follows them through its stages: conversion
 * into objects, checks that accept or reject each one and build the tree of groups, and storage in
 * the database. A record travels in a group together with its declarant's record, which is how the
 * importer knows whose it is. The importer keeps state from one call to the next, such as a
 * reject-all flag and the declarants already replaced, so the order of calls within a test is part
 * of what it checks. The fixture first stores a presenter, whose NIF and contact some cases reuse.
 */
#include "Entorno.h"
#include "clsArbolErrores.h"
#include "clsGrupoErrores.h"
#include "clsImportador.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsPresentador.h"
#include "clsgestorObjetos.h"

#include "runtime/MessageBox.h"

#include <gtest/gtest.h>

using namespace regtest;

namespace {

// Builds a record as the importer reads it: every value is text under the key K_ plus its field
// number, so {211, "12345"} is found as K_211. Conversion to numbers is left to the code under
// test.
rt::CollectionRef mac(std::initializer_list<std::pair<int, const char*>> campos)
{
    auto m = rt::newCollection();
    for (const auto& [k, v] : campos)
        m->add(rt::Variant(QString::fromUtf8(v)), QStringLiteral("K_") + QString::number(k));
    return m;
}
// A declarant's record, with its NIF in 103 and its name in 104. The optional texts are the
// contact (108) and the two marks (921 and 922) from which the tests expect TIPO_CONTACTO and
// TIPO.
rt::CollectionRef declaranteMAC(const char* nif, const char* nombre, const char* contacto = "", const char* c = "",
                                const char* s = "")
{
    return mac({{911, "1"}, {901, "188"}, {902, "2003"}, {103, nif}, {104, nombre}, {907, "D"}, {107, "944000000"},
                {108, contacto}, {921, c}, {922, s}});
}
// A perceptor's record: the declarant's NIF is in 203 and its own in 205, with 206 for the
// representative's. Amounts are whole hundredths, so the default base "10000" means 100.00. `base`
// and `signo` each fill two fields.
rt::CollectionRef perceptorMAC(const char* dec, const char* nif, const char* rep, const char* nombre,
                               const char* base = "10000", const char* signo = "")
{
    return mac({{201, "2"}, {203, dec}, {205, nif}, {206, rep}, {207, nombre}, {208, "48"}, {209, "1"}, {210, signo},
                {211, base}, {215, signo}, {216, base}, {217, "1500"}, {218, "1500"}, {219, "2003"}});
}
// An expenses record. It names its declarant in 304 and its perceptor by NIF and name, and carries
// the amount in hundredths in 308.
rt::CollectionRef gastosMAC(const char* dec, const char* nif, const char* rep, const char* nombre, const char* importe)
{
    return mac({{301, "3"}, {302, "188"}, {303, "2003"}, {304, dec}, {305, nif}, {306, rep}, {307, nombre},
                {308, importe}});
}
// Without `entidad` the group holds the declarant alone, which is the form used to check or store
// the declarant itself. Otherwise the record is added under the name of its kind, the same name
// that is passed to booValidar and booImportar.
rt::CollectionRef grupo(const rt::CollectionRef& dec, const char* entidad = nullptr, rt::CollectionRef propio = {})
{
    auto g = rt::newCollection();
    g->add(dec, QStringLiteral("DECLARANTE"));
    if (entidad)
        g->add(propio, QString::fromLatin1(entidad));
    return g;
}

class Importador : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The contact's name is matched by the second contact case below, and the NIF is reused by
        // the last test, where this person also becomes a declarant.
        auto p = objeto(ctx(), "PRESENTADOR", {{"NIF", QStringLiteral("B48000012")}, {"NOMBRE", QStringLiteral("ASESORIA")},
                                               {"NOM_CONTACTO", QStringLiteral("ARANA ETXEBERRIA ANE")}});
        rt::Collection datos;
        datos.add(p, QStringLiteral("PRESENTADOR"));
        ASSERT_TRUE(clsPresentador(ctx()).booMEM_BAS(datos, true, "C"));
        // Leaves the recorder empty, as several tests require that no box at all was shown.
        cajas->clear();
    }
    TESVA_MAIN& ctx() { return programa.ctx(); }
    QString bd(const QString& sql) { return valor(ctx(), sql); }
    // Reads a property through the object manager and returns it as text, so that properties of
    // different types compare alike.
    QString prop(rt::Collection& o, const char* kind, const char* p)
    {
        rt::Variant v = QString();
        ctx().objGestorObjetos->RecuperarValor(QString::fromLatin1(kind), QString::fromLatin1(p), v, o);
        return v.toText();
    }

    // Must stay ahead of `imp`, which is built from its context: members are initialised in the
    // order of declaration.
    Programa programa;
    rt::ScopedRecordingBoxes cajas;
    clsImportador imp{programa.ctx()};
    clsArbolErrores arbol;
};

TEST_F(Importador, ObjectsFromRecords)
{
    auto per = rt::newCollection();
    ctx().objGestorObjetos->booCrearObjeto(QStringLiteral("PERCEPTOR"), *per);
    // Covers the conversions: "12345" and "5" are hundredths and give 123.45 and 0.05, leading
    // zeros are dropped ("0012" gives 12), and an empty text gives 0. Field 217 is left out, so
    // RET keeps the zero of a new object.
    auto m = mac({{211, "12345"}, {213, "5"}, {219, "0012"}, {209, ""}});
    ASSERT_TRUE(imp.booObtenerObjetoDesdeMAC(*m, *per, QStringLiteral("PERCEPTOR")));
    EXPECT_EQ(per->item(QStringLiteral("RDTOS_CAP_MOB")).asAmount(), rt::Amount::fromDouble(123.45));
    EXPECT_EQ(per->item(QStringLiteral("IMP_NOINT")).asAmount(), rt::Amount::fromDouble(0.05));
    EXPECT_EQ(per->item(QStringLiteral("EJ_DEVENGO")).asLong(), 12);
    EXPECT_EQ(per->item(QStringLiteral("MODALIDAD")).asLong(), 0);
    EXPECT_EQ(per->item(QStringLiteral("RET")).asAmount(), rt::Amount());  // not in the record

    struct Caso {
        const char* nombre;
        const char* contacto;
        const char* c;
        const char* s;
        const char* tipoContacto;
        const char* tipo;
    };
    // The contact is the declarant itself (R) when the names match apart from case and outer
    // blanks, the presenter's contact (P) when it matches that name, and otherwise O. For TIPO,
    // "C" wins over "S" when both are present, and a lower-case "c" does not count, which gives N.
    const Caso casos[] = {{"ORBE SA", " orbe sa ", "C", "S", "R", "C"},
                          {"ORBE SA", "ARANA ETXEBERRIA ANE", "", "S", "P", "S"},
                          {"ORBE SA", "OTRA PERSONA", "c", "", "O", "N"}};
    for (const Caso& c : casos) {
        auto dec = rt::newCollection();
        ctx().objGestorObjetos->booCrearObjeto(QStringLiteral("DECLARANTE"), *dec);
        auto m = declaranteMAC("A48000012", c.nombre, c.contacto, c.c, c.s);
        imp.booObtenerObjetoDesdeMAC(*m, *dec, QStringLiteral("DECLARANTE"));
        // Works on the object that the call above has filled, and supplies the two properties read
        // below.
        imp.booDarFormatoRetenedor(*m, *dec, false);
        EXPECT_EQ(prop(*dec, "DECLARANTE", "TIPO_CONTACTO"), QString::fromLatin1(c.tipoContacto)) << c.contacto;
        EXPECT_EQ(prop(*dec, "DECLARANTE", "TIPO"), QString::fromLatin1(c.tipo)) << c.contacto;
    }
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join(u'\n').toStdString();
}

TEST_F(Importador, ChecksRejectAndGroup)
{
    bool rechazar = false, existe = false;
    auto dec = declaranteMAC("A48000012", "ORBE SA");
    // The declarant goes first, with no parent: its key K_1 is the parent that the records below
    // refer to.
    imp.booValidar(*grupo(dec), QStringLiteral("DECLARANTE"), arbol, QStringLiteral("K_1"), QString(), rechazar, existe);
    EXPECT_FALSE(rechazar);
    EXPECT_FALSE(existe);
    struct Caso {
        const char* entidad;
        rt::CollectionRef registro;
        bool rechazado;
    };
    // In order: the declarant's NIF matches despite blanks and case; another declarant's NIF is
    // rejected; a representative's NIF makes up for a missing one; with neither, the record is
    // rejected. For expenses, a zero amount is rejected, and 999999999 passes only with the name
    // VALORES PENDIENTES DE ABONO.
    const Caso casos[] = {
        {"PERCEPTOR", perceptorMAC(" a48000012 ", "11111111H", "", "ALFA ALFA JON"), false},
        {"PERCEPTOR", perceptorMAC("A48000099", "22222222J", "", "BETA BETA MIREN"), true},
        {"PERCEPTOR", perceptorMAC("A48000012", "", "33333333P", "GAMMA GAMMA IKER"), false},
        {"PERCEPTOR", perceptorMAC("A48000012", "", "", "NADIE"), true},
        {"GASTOS", gastosMAC("A48000012", "44444444A", "", "DELTA", "0"), true},
        {"GASTOS", gastosMAC("A48000012", "999999999", "", "VALORES PENDIENTES DE ABONO", "100"), false},
        {"GASTOS", gastosMAC("A48000012", "999999999", "", "OTRO", "100"), true},
    };
    // K_1 belongs to the declarant, so the seven cases take K_2 to K_8.
    int n = 2;
    QStringList aceptados;
    for (const Caso& c : casos) {
        bool r = false, e = false;
        const QString clave = QStringLiteral("K_") + QString::number(n++);
        imp.booValidar(*grupo(dec, c.entidad, c.registro), QString::fromLatin1(c.entidad), arbol, clave,
                       QStringLiteral("K_1"), r, e);
        EXPECT_EQ(r, c.rechazado) << clave.toStdString();
        if (!r)
            aceptados << clave;
    }
    // A rejected perceptor or expense affects only itself; the flag is for a rejected declarant,
    // as shown below.
    EXPECT_FALSE(imp.booRechazarTodo);
    QStringList claves;
    for (const rt::Variant& v : *arbol.colErrores) {
        auto g = v.as<clsGrupoErrores>();
        claves << g->strClave + u'<' + g->strClavePadre;
    }
    // Each entry reads key<parent. The two intermediate groups come straight after the declarant,
    // ahead of the records they hold. The rejected K_3, K_5, K_6 and K_8 leave no entry.
    EXPECT_EQ(claves, (QStringList{"K_1<", "K_1_PER<K_1", "K_1_GAS<K_1", "K_2<K_1_PER", "K_4<K_1_PER", "K_7<K_1_GAS"}));
    EXPECT_EQ(aceptados, (QStringList{"K_2", "K_4", "K_7"}));

    // A declarant without a usable NIF: rejected, no group, and the rest of the file with it.
    bool r = false, e = false;
    // The number accepted above for pending expenses does not serve to identify a declarant.
    imp.booValidar(*grupo(declaranteMAC("999999999", "X")), QStringLiteral("DECLARANTE"), arbol, QStringLiteral("K_20"),
                   QString(), r, e);
    EXPECT_TRUE(r);
    EXPECT_TRUE(imp.booRechazarTodo);
    EXPECT_FALSE(arbol.colErrores->contains(QStringLiteral("K_20")));
}

TEST_F(Importador, ADeclarantStoredByTheImportIsFoundStoredAfterwards)
{
    // Its perceptors were checked before it was stored (not there), then after (there).
    auto dec = declaranteMAC("A48000012", "ORBE SA");
    // Checks a perceptor of the same declarant record under a new key and returns whether the
    // declarant was found stored.
    auto existe = [&](int n) {
        bool r = false, e = false;
        imp.booValidar(*grupo(dec, "PERCEPTOR", perceptorMAC("A48000012", "11111111H", "", "ALFA ALFA JON")),
                       QStringLiteral("PERCEPTOR"), arbol, QStringLiteral("K_") + QString::number(n), QStringLiteral("K_1"),
                       r, e);
        EXPECT_FALSE(r);
        return e;
    };
    bool r = false, e = false;
    imp.booValidar(*grupo(dec), QStringLiteral("DECLARANTE"), arbol, QStringLiteral("K_1"), QString(), r, e);
    EXPECT_FALSE(e);
    EXPECT_FALSE(existe(2));
    // The second check before the store gives the importer the chance to answer from memory; a
    // remembered "not there" that outlived the store would make the last check fail.
    EXPECT_FALSE(existe(3));
    rt::Collection textos;
    // The first flag asks for replace mode and the second says whether this kind of record is to
    // be imported at all.
    ASSERT_TRUE(imp.booImportar(*grupo(dec), QStringLiteral("DECLARANTE"), false, true, textos));
    EXPECT_EQ(bd("SELECT NIF FROM DECLARANTE"), "A48000012");
    EXPECT_TRUE(existe(4));
}

TEST_F(Importador, StoringDeclarantsPerceptorsAndExpenses)
{
    rt::Collection textos;
    auto dec = declaranteMAC("A48000012", "ORBE SA");
    ASSERT_TRUE(imp.booImportar(*grupo(dec), QStringLiteral("DECLARANTE"), false, true, textos));
    // The year comes from the record, which gives 2003 in field 902.
    EXPECT_EQ(bd("SELECT EJERCICIO FROM DECLARANTE WHERE NIF = 'A48000012'"), QStringLiteral("2003"));
    imp.booImportar(*grupo(dec, "PERCEPTOR", perceptorMAC("A48000012", "11111111H", "", "alfa alfa, jon")),
                    QStringLiteral("PERCEPTOR"), false, true, textos);
    // Expenses right after its perceptor, with the stored (normalised) name, merge into it.
    imp.booImportar(*grupo(dec, "GASTOS", gastosMAC("A48000012", "11111111H", "", "ALFA ALFA JON", "2500")),
                    QStringLiteral("GASTOS"), false, true, textos);
    // A second one for the same perceptor does not merge: it is stored as a perceptor of its
    // own, beside the first under the same NIF and code; so is one whose name is in lower case.
    imp.booImportar(*grupo(dec, "GASTOS", gastosMAC("A48000012", "11111111H", "", "ALFA ALFA JON", "700")),
                    QStringLiteral("GASTOS"), false, true, textos);
    imp.booImportar(*grupo(dec, "PERCEPTOR", perceptorMAC("A48000012", "66666666Q", "", "zeta zeta ane")),
                    QStringLiteral("PERCEPTOR"), false, true, textos);
    imp.booImportar(*grupo(dec, "GASTOS", gastosMAC("A48000012", "66666666Q", "", "zeta zeta ane", "150")),
                    QStringLiteral("GASTOS"), false, true, textos);
    // No perceptor with this NIF has been imported, so the expenses become a row of their own.
    imp.booImportar(*grupo(dec, "GASTOS", gastosMAC("A48000012", "55555555K", "", "EPSILON", "300")),
                    QStringLiteral("GASTOS"), false, true, textos);
    EXPECT_EQ(cajas->texts(), QStringList());
    // Two perceptors and four expenses were sent and one of the expenses was merged: 2 + 4 - 1 = 5
    // rows.
    EXPECT_EQ(bd("SELECT COUNT(*) FROM PERCEPTOR WHERE NIF_DEC = 'A48000012'"), QStringLiteral("5"));
    struct Fila {
        const char* nif;
        const char* gastos;
        const char* soloGastos;
    };
    // The merged 2500 appears as 25 on the perceptor's own row, without the S that marks the rows
    // made from expenses alone. The 700, 150 and 300 give 7, 1.5 and 3 on rows marked S.
    for (const Fila& f : {Fila{"11111111H", "25", ""}, Fila{"11111111H", "7", "S"}, Fila{"66666666Q", "0", ""},
                          Fila{"66666666Q", "1.5", "S"}, Fila{"55555555K", "3", "S"}}) {
        // COALESCE lets a column left null match the 0 or the empty text of the table above. A
        // count of one also proves that no row was stored twice.
        EXPECT_EQ(bd(QStringLiteral("SELECT COUNT(*) FROM PERCEPTOR WHERE NIF = '%1' AND COALESCE(GASTOS, 0) = %2 "
                                    "AND COALESCE(SOLO_GASTOS, '') = '%3' AND COD_REP = 0")
                         .arg(QLatin1String(f.nif), QLatin1String(f.gastos), QLatin1String(f.soloGastos))),
                  QStringLiteral("1"))
            << f.nif << " " << f.gastos;
    }
    // A perceptor of the file repeated under its declarant is still refused by the key, and
    // reported as not stored (the wizard counts it among the refused, not the imported).
    EXPECT_FALSE(imp.booImportar(*grupo(dec, "PERCEPTOR", perceptorMAC("A48000012", "11111111H", "", "alfa alfa, jon")),
                                 QStringLiteral("PERCEPTOR"), false, true, textos));
    EXPECT_EQ(cajas->texts(), QStringList{ctx().ObtenerMensaje(QStringLiteral("CLS"), 2, QStringLiteral("C"))});
    EXPECT_EQ(bd("SELECT COUNT(*) FROM PERCEPTOR WHERE NIF_DEC = 'A48000012'"), QStringLiteral("5"));
    // Outside replace mode nothing is added to `textos`; the refusal went to a box.
    EXPECT_EQ(textos.count(), 0);

    // The same declarant again in replace mode, twice in one file: its perceptors go once, so
    // the first block's perceptor stays beside the second block's.
    clsImportador otro(ctx());
    // `otro` has replaced nothing yet, so this first declarant record in replace mode clears the
    // five perceptors stored by `imp`.
    otro.booImportar(*grupo(dec), QStringLiteral("DECLARANTE"), true, true, textos);
    ASSERT_EQ(textos.count(), 1);
    // The collection counts from 1. The notice is the duplicate text followed by the NIF in
    // brackets.
    EXPECT_EQ(textos.item(1).toText(), ctx().ObtenerMensaje(QStringLiteral("CLS"), 1, QStringLiteral("C")) +
                                           QStringLiteral(" (A48000012)"));
    EXPECT_EQ(bd("SELECT COUNT(*) FROM PERCEPTOR WHERE NIF_DEC = 'A48000012'"), QStringLiteral("0"));
    otro.booImportar(*grupo(dec, "PERCEPTOR", perceptorMAC("A48000012", "22222222J", "", "BETA BETA MIREN")),
                     QStringLiteral("PERCEPTOR"), true, true, textos);
    // `otro` has already replaced this declarant, so 22222222J must survive this second record.
    otro.booImportar(*grupo(dec), QStringLiteral("DECLARANTE"), true, true, textos);
    otro.booImportar(*grupo(dec, "PERCEPTOR", perceptorMAC("A48000012", "33333333P", "", "GAMMA GAMMA IKER")),
                     QStringLiteral("PERCEPTOR"), true, true, textos);
    EXPECT_EQ(bd("SELECT COUNT(*) FROM PERCEPTOR WHERE NIF_DEC = 'A48000012'"), QStringLiteral("2"));
    // Not imported entities store nothing.
    EXPECT_TRUE(otro.booImportar(*grupo(dec, "PERCEPTOR", perceptorMAC("A48000012", "44444444A", "", "DELTA")),
                                 QStringLiteral("PERCEPTOR"), true, false, textos));
    // The call returned true although no row was written: its result reports a failure to store,
    // not the presence of a row.
    EXPECT_EQ(bd("SELECT COUNT(*) FROM PERCEPTOR WHERE NIF = '44444444A'"), QStringLiteral("0"));
}

} // namespace

// Perceptors stored under the declarant of their own record group, whether the declarant
// record is another one or the same record changed in place.
TEST_F(Importador, EachPerceptorUnderItsGroupsDeclarant)
{
    rt::Collection textos;
    auto a = declaranteMAC("A48000012", "ORBE SA");
    auto b = declaranteMAC("B48000013", "BESTE SL");
    ASSERT_TRUE(imp.booImportar(*grupo(a), QStringLiteral("DECLARANTE"), false, true, textos));
    ASSERT_TRUE(imp.booImportar(*grupo(b), QStringLiteral("DECLARANTE"), false, true, textos));
    // Starts with the same NIF as `a` but is a separate collection, so the importer cannot tell
    // the two apart by the NIF alone.
    auto cambiado = declaranteMAC("A48000012", "ORBE SA");
    struct Caso {
        rt::CollectionRef dec;
        const char* nifDec;
        const char* nif;
    };
    // Going from `a` to `b` and back shows that the last declarant used is not carried over. The
    // last two cases share one collection whose NIF changes between them.
    const Caso casos[] = {{a, "A48000012", "11111111H"}, {b, "B48000013", "22222222J"},
                          {a, "A48000012", "33333333P"}, {cambiado, "A48000012", "44444444A"},
                          {cambiado, "B48000013", "55555555K"}};
    for (const Caso& c : casos) {
        // Rewrites the NIF inside the shared record. For `a` and `b` the value stays the same; for
        // `cambiado` it turns from A48000012 into B48000013, so a declarant remembered by its
        // collection would put 55555555K in the wrong place.
        c.dec->itemRef(QStringLiteral("K_103")) = rt::Variant(QString::fromLatin1(c.nifDec));
        auto g = grupo(c.dec, "PERCEPTOR", perceptorMAC(c.nifDec, c.nif, "", "ALFA ALFA JON"));
        bool r = false, e = false;
        imp.booValidar(*g, QStringLiteral("PERCEPTOR"), arbol, QStringLiteral("K_") + QLatin1String(c.nif),
                       QStringLiteral("K_1"), r, e);
        EXPECT_FALSE(r) << c.nif;
        // Both declarants were stored at the start, so every perceptor must find its own already
        // there.
        EXPECT_TRUE(e) << c.nif;
        EXPECT_TRUE(imp.booImportar(*g, QStringLiteral("PERCEPTOR"), false, true, textos));
        EXPECT_EQ(bd(QStringLiteral("SELECT NIF_DEC FROM PERCEPTOR WHERE NIF = '%1'").arg(QLatin1String(c.nif))),
                  QLatin1String(c.nifDec))
            << c.nif;
    }
}

// A record group that lacks what a check reads, or a database that cannot answer, shows the
// check's box and goes on: nothing escapes the check.
TEST_F(Importador, ChecksThatCannotRunShowTheirBoxAndGoOn)
{
    // Field 103 is missing, so the check has no declarant's NIF to compare with the one in the
    // perceptor's record.
    auto sinNif = mac({{911, "1"}, {104, "ORBE SA"}, {108, ""}});
    bool r = false, e = false;
    EXPECT_NO_THROW(imp.booValidar(*grupo(sinNif, "PERCEPTOR", perceptorMAC("A48000012", "11111111H", "", "ALFA ALFA JON")),
                                   QStringLiteral("PERCEPTOR"), arbol, QStringLiteral("K_2"), QStringLiteral("K_1"), r, e));
    // A check that could not run does not reject: the flag stays false and the record still gets
    // its group in the tree.
    EXPECT_FALSE(r);
    ASSERT_GE(cajas->count(), 1u);
    EXPECT_EQ(cajas->titles().first(), QStringLiteral("Validar Datos Importacion"));
    EXPECT_TRUE(arbol.colErrores->contains(QStringLiteral("K_2")));
}

TEST_F(Importador, ADeclarantThatCannotBeLookedUpCountsAsExisting)
{
    // With the table under another name, the query that looks for the declarant fails, while the
    // rest of the database stays usable.
    ASSERT_TRUE(ctx().objBDEscritura->booEjecutarSQL(QStringLiteral("ALTER TABLE DECLARANTE RENAME TO DECLARANTE_X"),
                                                     true, true));
    bool r = false, e = false;
    imp.booValidar(*grupo(declaranteMAC("A48000099", "ORBE SA")), QStringLiteral("DECLARANTE"), arbol,
                   QStringLiteral("K_3"), QString(), r, e);
    EXPECT_FALSE(r);
    // A48000099 was not stored, yet the answer is that it exists, so a failed lookup cannot be
    // mistaken for a new declarant.
    EXPECT_TRUE(e);
    EXPECT_GE(cajas->count(), 1u);
    ASSERT_TRUE(ctx().objBDEscritura->booEjecutarSQL(QStringLiteral("ALTER TABLE DECLARANTE_X RENAME TO DECLARANTE"),
                                                     true, true));
}

// A declarant whose NIF is already a person (here the presenter's) keeps that person's
// address: its record carries none. A new person gets the defaults.
TEST_F(Importador, ADeclarantKeepsTheStoredColumnsItsRecordDoesNotCarry)
{
    // The presenter's person row was stored by SetUp without these columns, so the address is
    // written directly and any later loss of it would show.
    ASSERT_TRUE(ctx().objBDEscritura->booEjecutarSQL(
        QStringLiteral("UPDATE PERSONAS SET SIGLAS = 'CL', VIA = 'MAYOR', NUMERO = 1, MUN_DES = 'BILBAO', "
                       "PRO_DES = 'VANTORA', COD_POS = '48001' WHERE NIF = 'B48000012'"),
        true, true));
    rt::Collection textos;
    ASSERT_TRUE(imp.booImportar(*grupo(declaranteMAC("B48000012", "ASESORIA ORBE SL")), QStringLiteral("DECLARANTE"),
                                false, true, textos));
    ASSERT_TRUE(imp.booImportar(*grupo(declaranteMAC("A48000012", "ORBE SA")), QStringLiteral("DECLARANTE"), false,
                                true, textos));
    // Joins the seven columns into one text, so that a single query compares them all. In SQL,
    // joining a null makes the whole result null, hence the COALESCE around the columns that may
    // be empty.
    const QString columnas = QStringLiteral("NOMBRE || '|' || COALESCE(SIGLAS, '') || '|' || COALESCE(VIA, '') || '|' || "
                                            "COALESCE(NUMERO, '') || '|' || COALESCE(MUN_DES, '') || '|' || "
                                            "COALESCE(PRO_DES, '') || '|' || COALESCE(COD_POS, '')");
    // The name is the new one from the record, while the address written above is still there.
    EXPECT_EQ(bd(QStringLiteral("SELECT %1 FROM PERSONAS WHERE NIF = 'B48000012'").arg(columnas)),
              QStringLiteral("ASESORIA ORBE SL|CL|MAYOR|1|BILBAO|VANTORA|48001"));
    // Six bars with nothing between them: all the columns after the name are empty for a new
    // person.
    EXPECT_EQ(bd(QStringLiteral("SELECT %1 FROM PERSONAS WHERE NIF = 'A48000012'").arg(columnas)),
              QStringLiteral("ORBE SA||||||"));
    EXPECT_EQ(bd("SELECT COUNT(*) FROM DECLARANTE WHERE NIF IN ('A48000012', 'B48000012')"), QStringLiteral("2"));
    EXPECT_EQ(cajas->texts(), QStringList());
}
