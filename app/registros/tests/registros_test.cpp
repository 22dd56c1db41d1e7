// The record classes on a copy of the shipped write database: load, store with its
// duplicate and compensation rules, delete, validation and calculation.
#include "Entorno.h"

#include "B_Utilidades_Comun.h"
#include "RegistrosComun.h"
#include "clsDeclaracion.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsPerceptor.h"
#include "clsPresentador.h"
#include "clsRetenedor.h"
#include "clsgestorObjetos.h"
#include "runtime/Amount.h"
#include "runtime/Folders.h"
#include "runtime/MessageBox.h"
#include "sqlite/Database.h"
#include "testing/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using namespace regtest;

namespace {

class Registros : public ::testing::Test {
protected:
    TESVA_MAIN& ctx() { return programa.ctx(); }
    QString consulta(const QString& sql) { return valor(ctx(), sql); }
    bool ejecutar(const QString& sql) { return ctx().objBDEscritura->booEjecutarSQL(sql, false, false); }
    // A declarant stored new, with its name.
    rt::CollectionRef declarante(const char* nif, const char* nombre = "TALLERES ORBE SA")
    {
        auto d = objeto(ctx(), "DECLARANTE", {{"NIF", QString::fromLatin1(nif)}, {"NOMBRE", QString::fromUtf8(nombre)}});
        rt::Collection datos;
        datos.add(d, QStringLiteral("DECLARANTE"));
        EXPECT_TRUE(clsRetenedor(ctx()).booMEM_BAS(datos, true, "C"));
        return d;
    }
    // A perceptor of the declarant stored new.
    bool grabarPerceptor(const rt::CollectionRef& dec, const rt::CollectionRef& per, bool alta = true)
    {
        rt::Collection datos;
        datos.add(per, QStringLiteral("PERCEPTOR"));
        datos.add(dec, QStringLiteral("DECLARANTE"));
        return clsPerceptor(ctx()).booMEM_BAS(datos, alta, "C");
    }
    rt::CollectionRef perceptor(std::initializer_list<std::pair<const char*, rt::Variant>> valores)
    {
        return objeto(ctx(), "PERCEPTOR", valores);
    }

    Programa programa;
    rt::ScopedRecordingBoxes cajas;
};

TEST_F(Registros, RetenedorNuevoConPersonaNuevaOExistente)
{
    clsRetenedor r(ctx());
    declarante("B48000011");
    EXPECT_EQ(consulta("SELECT NOMBRE FROM PERSONAS WHERE NIF = 'B48000011'"), "TALLERES ORBE SA");
    EXPECT_EQ(consulta("SELECT COUNT(*) FROM DECLARANTE WHERE NIF = 'B48000011'"), "1");

    // A person row stored before (as a perceptor's): the declarant row goes in, then the
    // person row takes the declarant's data.
    ASSERT_TRUE(ejecutar("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('A48000013', 'VIEJO')"));
    declarante("A48000013", "NUEVO NOMBRE SL");
    EXPECT_EQ(consulta("SELECT NOMBRE FROM PERSONAS WHERE NIF = 'A48000013'"), "NUEVO NOMBRE SL");
    EXPECT_EQ(consulta("SELECT COUNT(*) FROM DECLARANTE WHERE NIF = 'A48000013'"), "1");
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join('\n').toStdString();

    // Loaded back from a NIF typed in lower case with blanks.
    rt::Collection leido;
    ASSERT_TRUE(r.booBAS_MEM(leido, "  b48000011 "));
    EXPECT_EQ(leido.item("NOMBRE").toText(), "TALLERES ORBE SA");
    EXPECT_EQ(leido.item("NIF").toText(), "B48000011");
    // An empty NIF gives a fresh object without reading.
    rt::Collection vacio;
    EXPECT_TRUE(r.booBAS_MEM(vacio, ""));
    EXPECT_EQ(vacio.item("NOMBRE").toText(), "");
    // No person row: fails without reading the declarant row.
    ASSERT_TRUE(ejecutar("DELETE FROM DECLARANTE WHERE NIF = 'A48000013'"));
    EXPECT_FALSE(r.booBAS_MEM(vacio, "C48000010"));
}

TEST_F(Registros, RetenedorDuplicadoNoCambiaNada)
{
    declarante("B48000011");
    auto d = objeto(ctx(), "DECLARANTE", {{"NIF", QStringLiteral("B48000011")}, {"NOMBRE", QStringLiteral("OTRO")}});
    rt::Collection datos;
    datos.add(d, "DECLARANTE");
    EXPECT_FALSE(clsRetenedor(ctx()).booMEM_BAS(datos, true, "E"));
    ASSERT_EQ(cajas->count(), 1u);
    EXPECT_EQ(cajas->last().text, "Badago IFZ hau duen aitortzaile bat.");
    EXPECT_EQ(cajas->last().title, "Orbeldia");
    EXPECT_EQ(consulta("SELECT NOMBRE FROM PERSONAS WHERE NIF = 'B48000011'"), "TALLERES ORBE SA");
}

TEST_F(Registros, RetenedorQueNoSeInsertaNoDejaPersona)
{
    ASSERT_TRUE(ejecutar("CREATE TRIGGER NO_DEC BEFORE INSERT ON DECLARANTE BEGIN SELECT RAISE(ABORT, 'no'); END"));
    auto d = objeto(ctx(), "DECLARANTE", {{"NIF", QStringLiteral("B48000011")}, {"NOMBRE", QStringLiteral("X")}});
    rt::Collection datos;
    datos.add(d, "DECLARANTE");
    EXPECT_FALSE(clsRetenedor(ctx()).booMEM_BAS(datos, true, "C"));
    EXPECT_EQ(cajas->count(), 1u);  // the store's own box
    EXPECT_EQ(consulta("SELECT COUNT(*) FROM PERSONAS WHERE NIF = 'B48000011'"), "0");
}

TEST_F(Registros, RetenedorContactoYBorrado)
{
    clsRetenedor r(ctx());
    auto pre = objeto(ctx(), "PRESENTADOR", {{"NOM_CONTACTO", QStringLiteral("ANE")}, {"TEL_CONTACTO", QStringLiteral("944000000")}});
    const std::tuple<const char*, const char*, const char*> casos[] = {
        {"p", "ANE", "944000000"}, {"R", "SU NOMBRE", "111"}, {"", "", "111"}, {"X", "", "111"}};
    for (auto [tipo, nombre, tel] : casos) {
        auto d = objeto(ctx(), "DECLARANTE", {{"NOMBRE", QStringLiteral("SU NOMBRE")}, {"TIPO_CONTACTO", QString::fromLatin1(tipo)},
                                              {"TEL_CONTACTO", QStringLiteral("111")}});
        r.Calcular(*pre, *d);
        EXPECT_EQ(d->item("NOM_CONTACTO").toText(), nombre) << tipo;
        EXPECT_EQ(d->item("TEL_CONTACTO").toText(), tel) << tipo;
    }
    auto d = declarante("B48000011");
    ASSERT_TRUE(grabarPerceptor(d, perceptor({{"NIF", QStringLiteral("12345678Z")}, {"NOMBRE", QStringLiteral("JON")}})));
    ASSERT_TRUE(ejecutar("UPDATE PERCEPTOR SET CLAVE = 'A', GASTOS = 12.5, COD_EMISOR = 'X'"));
    r.Recalcular_Perceptores(*d);
    EXPECT_EQ(consulta("SELECT GASTOS || '|' || CLAVE || '|' || length(COD_EMISOR) || '|' || length(COD_CV) FROM PERCEPTOR"),
              "0|0|12|20");
    EXPECT_TRUE(r.booELIMINAR(*d, "C"));
    EXPECT_EQ(consulta("SELECT COUNT(*) FROM DECLARANTE"), "0");
    EXPECT_EQ(consulta("SELECT COUNT(*) FROM PERCEPTOR"), "0");  // the relation takes them
    EXPECT_EQ(consulta("SELECT COUNT(*) FROM PERSONAS WHERE NIF = 'B48000011'"), "1");
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join('\n').toStdString();
}

TEST_F(Registros, PrimerErrorDeValidacionConSuCampo)
{
    // A declarant without NIF nor name breaks several rules; only the first is shown.
    rt::Collection datos;
    datos.add(objeto(ctx(), "DECLARANTE"), "DECLARANTE");
    QString campo = "sin tocar";
    EXPECT_FALSE(clsRetenedor(ctx()).booValidar(datos, campo, "C"));
    ASSERT_EQ(cajas->count(), 1u);
    EXPECT_EQ(cajas->last().title, "Orbeldia");
    EXPECT_FALSE(campo.isEmpty());
    const QString descripcion = ctx().objGestorObjetos->strDescripcion("DECLARANTE", campo, "C");
    EXPECT_TRUE(cajas->last().text.endsWith(":\n" + descripcion)) << cajas->last().text.toStdString();

    // The composition itself: no field, only CMP2, both fields.
    rt::Collection errores;
    auto error = [&](const char* c1, const char* c2) {
        auto e = rt::newCollection();
        e->add(std::int32_t(1), "COD");
        e->add(QStringLiteral("DECLARANTE"), "OBJ");
        e->add(QString::fromLatin1(c1), "CMP1");
        e->add(QString::fromLatin1(c2), "CMP2");
        e->add(QStringLiteral("Grave"), "TIP");
        errores.clear();
        errores.add(e);
        QString c = "x";
        const QString t = registros::strPrimerError(ctx(), errores, "DECLARANTE", "C", c);
        return std::pair(t, c);
    };
    const QString base = error("", "").first;
    EXPECT_FALSE(base.isEmpty());
    EXPECT_EQ(error("", ""), std::pair(base, QString()));
    EXPECT_EQ(error("", "NOMBRE"), std::pair(base + ",Apellidos y nombre o razón social", QString()));
    const QString nif = ctx().objGestorObjetos->strDescripcion("DECLARANTE", "NIF", "C");
    EXPECT_EQ(error("NIF", "NOMBRE"), std::pair(base + ":\n" + nif + ",Apellidos y nombre o razón social", QString("NIF")));
}

TEST_F(Registros, ResumenSeGuardaPorUpdateConSumaExacta)
{
    auto d = declarante("B48000011");
    clsDeclaracion dec(ctx());
    rt::Collection resumen;
    ASSERT_TRUE(dec.booBAS_MEM(resumen, *d));
    const char* meses[] = {"0.0001", "-2.5", "1000000000.1234", "0", "0", "0", "0", "0", "0", "0", "0", "0.01"};
    for (int i = 0; i < 12; ++i)
        resumen.itemRef(clsDeclaracion::kMeses[i]) = importe(meses[i]);
    dec.Calcular(resumen);
    EXPECT_EQ(resumen.item("TOTAL").asAmount(), importe("999999997.6335"));
    rt::Collection datos;
    datos.add(registros::sinPropiedad(resumen), "DEC_188");
    datos.add(d, "DECLARANTE");
    EXPECT_TRUE(dec.booMEM_BAS(datos, false, "C"));
    EXPECT_EQ(consulta("SELECT FEBRERO FROM DECLARANTE"), "-2.5");
    // A new summary is refused: its columns are the declarant's row.
    EXPECT_FALSE(dec.booMEM_BAS(datos, true, "C"));
    EXPECT_EQ(cajas->count(), 1u);
    cajas->clear();
    // Deleting the summary clears its columns and keeps the declarant.
    EXPECT_TRUE(dec.booELIMINAR(resumen, *d, "C"));
    EXPECT_EQ(consulta("SELECT COUNT(*) FROM DECLARANTE"), "1");
    EXPECT_EQ(consulta("SELECT COALESCE(FEBRERO, 0) + 0 FROM DECLARANTE"), "0");
    // No summary row for a declarant that is not stored.
    auto otro = objeto(ctx(), "DECLARANTE", {{"NIF", QStringLiteral("A48000013")}});
    EXPECT_FALSE(dec.booBAS_MEM(resumen, *otro));
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join('\n').toStdString();
}


// A save that meets another connection's write held past the wait is told as a write that was
// locked and writes nothing.
TEST_F(Registros, UnaGrabacionQueNoConsigueElBloqueoLoDiceYNoEscribeNada)
{
    auto d = declarante("B12345674");
    auto otra = db::Database::open(programa.bde(), false, false);
    otra->beginTrans();
    otra->execute("UPDATE PERSONAS SET NOMBRE = 'OTRA COPIA' WHERE NIF = 'B12345674'");
    cajas->clear();
    EXPECT_FALSE(grabarPerceptor(d, perceptor({{"NIF", QStringLiteral("12345678Z")}, {"NOMBRE", QStringLiteral("ZUBIRI")}})));
    ASSERT_EQ(cajas->count(), 1u) << cajas->texts().join('\n').toStdString();
    EXPECT_TRUE(cajas->last().text.startsWith("No se pudo actualizar; bloqueado por otro usuario.")) << cajas->last().text.toStdString();
    otra->rollback();
    EXPECT_EQ(consulta("SELECT COUNT(*) FROM PERCEPTOR"), "0");
    EXPECT_EQ(consulta("SELECT COUNT(*) FROM PERSONAS WHERE NIF = '12345678Z'"), "0");
}

// A save whose own transaction the engine undid part-way (a full disk) ends it: the next save
// runs on the connection as before, in a transaction of its own.
TEST(Transaccion, UnaTransaccionQueElMotorDeshizoTerminaYLaSiguienteGraba)
{
    rt::testing::SmallDisk disco(4 * 1024 * 1024, 4 * 1024 * 1024);
    const QString ruta = disco.file("t.mdb");
    db::Database::create(ruta)->execute("CREATE TABLE T (ID INTEGER PRIMARY KEY, V TEXT)");
    auto base = db::Database::open(ruta, false, false);
    base->query("PRAGMA cache_size = 10").next();  // a small cache spills part-way
    const QString fila = "INSERT INTO T (V) VALUES ('" + QString(2000, u'x') + "')";
    {
        registros::Transaccion t(base);
        ASSERT_TRUE(t.booIniciada());
        disco.leaveFree(256 * 1024);
        disco.arm();
        for (int i = 0; i < 1000 && !base->transactionLost(); ++i)
            rt::ignoreErrors([&] { base->execute(fila); });
        disco.disarm();
        ASSERT_TRUE(base->transactionLost());
        EXPECT_FALSE(t.terminar(false));
    }
    EXPECT_FALSE(base->transactionLost());
    disco.leaveFree(2 * 1024 * 1024);
    registros::Transaccion otra(base);
    ASSERT_TRUE(otra.booIniciada());
    base->execute("INSERT INTO T (V) VALUES ('dos')");
    EXPECT_TRUE(otra.terminar(true));
    auto filas = base->query("SELECT V FROM T");
    ASSERT_TRUE(filas.next());
    EXPECT_EQ(filas.text(0), "dos");
    EXPECT_FALSE(filas.next());
}

TEST_F(Registros, PerceptoresDeUnDeclarante)
{
    auto d = declarante("B48'00011");  // a quote in the NIF still finds them
    clsDeclaracion dec(ctx());
    rt::Collection lista;
    EXPECT_TRUE(dec.booObtenerPerceptores("B48'00011", lista));
    EXPECT_TRUE(lista.isEmpty());
    ASSERT_TRUE(grabarPerceptor(d, perceptor({{"NIF", QStringLiteral("12345678Z")}, {"NOMBRE", QStringLiteral("ZUBIRI")}})));
    ASSERT_TRUE(grabarPerceptor(d, perceptor({{"NIF", QStringLiteral("87654321X")}, {"NOMBRE", QStringLiteral("ARANA")}})));
    EXPECT_TRUE(dec.booObtenerPerceptores("B48'00011", lista));
    ASSERT_EQ(lista.count(), 2);
    auto fila = lista.object<rt::Collection>(1);
    EXPECT_EQ(fila->count(), 4);
    EXPECT_EQ(fila->item(1).toText(), "87654321X");
    EXPECT_EQ(fila->item(2).toText(), "0");
    EXPECT_EQ(fila->item(4).toText(), "ARANA");
}

// An object's entries in order, each as key, type and text.
QStringList entradas(const rt::Collection& o)
{
    QStringList r;
    for (int i = 1; i <= o.count(); ++i) {
        const QString* k = o.keyAt(i);
        r << (k ? *k : QString()) + u'=' + QString::number(int(o.item(i).type())) + u':' + o.item(i).toText();
    }
    return r;
}

TEST_F(Registros, PerceptoresDeUnDeclaranteEnUnaLectura)
{
    auto d = declarante("B48'00011");
    auto otro = declarante("A48000013");
    const std::pair<const char*, const char*> personas[] = {
        {"12345678Z", "ZUBIRI"}, {"87654321X", "ARANA"}, {"11111111H", "ARANA"}, {"22222222J", "MENDI"}};
    for (const auto& [nif, nombre] : personas)
        ASSERT_TRUE(grabarPerceptor(d, perceptor({{"NIF", QString::fromLatin1(nif)}, {"NOMBRE", QString::fromLatin1(nombre)},
                                                  {"RDTOS_CAP_MOB", importe("1234.56")}, {"RET", importe("19")},
                                                  {"EJ_DEVENGO", std::int32_t(2003)}, {"CLAVE", QStringLiteral("A")}})));
    // A minor through a representative (listed by the representative's name), a perceptor of
    // another declarant, and one whose stored NIF has a blank its person's has not (the
    // person then comes from the look-up by the NIF as loaded).
    ASSERT_TRUE(grabarPerceptor(d, perceptor({{"NIF", QStringLiteral("12345678Z")}, {"COD_REP", QStringLiteral("1")},
                                              {"NOMBRE_REP", QStringLiteral("BIDE TUTOR")}})));
    ASSERT_TRUE(grabarPerceptor(otro, perceptor({{"NIF", QStringLiteral("33333333P")}, {"NOMBRE", QStringLiteral("BESTE")}})));
    ASSERT_TRUE(ejecutar("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('22222222J ', 'MENDI BIS')"));
    ASSERT_TRUE(ejecutar("UPDATE PERCEPTOR SET NIF = '22222222J ' WHERE NIF = '22222222J'"));

    rt::Collection lista;
    ASSERT_TRUE(clsDeclaracion(ctx()).booObtenerPerceptores("B48'00011", lista));
    ASSERT_EQ(lista.count(), 5);
    int n = 0;
    clsPerceptor per(ctx());
    auto retenedor = objeto(ctx(), "DECLARANTE");
    ASSERT_TRUE(clsRetenedor(ctx()).booBAS_MEM(*retenedor, "B48'00011"));
    auto retenedorAntes = objeto(ctx(), "DECLARANTE");
    ASSERT_TRUE(clsRetenedor(ctx()).booBAS_MEM(*retenedorAntes, "B48'00011"));
    EXPECT_TRUE(per.booRecorrerPerceptores(*retenedor, "B48'00011", [&](const rt::CollectionRef& fila, const clsPerceptor::Cargar& cargar) {
        const auto esperada = lista.object<rt::Collection>(++n);
        for (int i = 1; i <= 4; ++i)
            EXPECT_EQ(fila->item(i).toText(), esperada->item(i).toText()) << n << ' ' << i;
        // The objects of the load by key and of the row's, entry by entry.
        rt::Collection porClave, deLaFila;
        EXPECT_TRUE(per.booBAS_MEM(porClave, *retenedorAntes, esperada->item(1).toText(), esperada->item(2).toText(),
                                   std::int32_t(esperada->item(3).toText().toInt())));
        EXPECT_TRUE(cargar(deLaFila));
        EXPECT_EQ(entradas(deLaFila), entradas(porClave)) << n;
        EXPECT_EQ(entradas(*retenedor), entradas(*retenedorAntes)) << n;
        return true;
    }));
    EXPECT_EQ(n, 5);
    // Stopped at the first row.
    n = 0;
    EXPECT_TRUE(per.booRecorrerPerceptores(*retenedor, "B48'00011", [&](const rt::CollectionRef&, const clsPerceptor::Cargar&) {
        ++n;
        return false;
    }));
    EXPECT_EQ(n, 1);
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join('\n').toStdString();
}

TEST_F(Registros, CodigosDelPerceptor)
{
    auto d = declarante("B48000011");
    // The first perceptor of an empty table gets code 1, and can be opened and deleted.
    auto p1 = perceptor({{"NIF", QStringLiteral("12345678Z")}, {"NOMBRE", QStringLiteral("JON")}, {"COD_PER", std::int32_t(0)}});
    ASSERT_TRUE(grabarPerceptor(d, p1));
    EXPECT_EQ(p1->item("COD_PER").asLong(), 1);
    EXPECT_EQ(p1->item("COD_REP").toText(), "0");
    clsPerceptor per(ctx());
    rt::Collection leido;
    ASSERT_TRUE(per.booBAS_MEM(leido, *d, "12345678Z", "0", 1));
    EXPECT_EQ(leido.item("NOMBRE").toText(), "JON");

    // Minors of one NIF told apart by their representative's name.
    auto menor = [&](const char* nombre) {
        auto p = perceptor({{"NIF", QStringLiteral("87654321X")}, {"COD_REP", QStringLiteral("1")},
                            {"NOMBRE_REP", QString::fromLatin1(nombre)}});
        EXPECT_TRUE(grabarPerceptor(d, p)) << nombre << cajas->texts().join(QChar(10)).toStdString();
        return p;
    };
    auto m1 = menor("PADRE UNO");
    EXPECT_EQ(m1->item("COD_REP").toText(), "1");  // no row for that NIF yet
    auto m2 = menor("PADRE DOS");
    EXPECT_EQ(m2->item("COD_REP").toText(), "2");  // max + 1
    for (int i = 3; i <= 9; ++i)
        menor(QStringLiteral("PADRE %1").arg(i).toLatin1().constData());
    EXPECT_EQ(menor("PADRE DIEZ")->item("COD_REP").toText(), "10");  // ordered as numbers
    // A name already stored keeps its code: the second store of the same minor is a duplicate.
    auto otraVez = perceptor({{"NIF", QStringLiteral("87654321X")}, {"COD_REP", QStringLiteral("1")},
                              {"NOMBRE_REP", QStringLiteral("padre  dos")}});
    EXPECT_FALSE(grabarPerceptor(d, otraVez));
    EXPECT_EQ(otraVez->item("COD_REP").toText(), "2");
    ASSERT_EQ(cajas->count(), 1u);
    EXPECT_EQ(cajas->last().text, "Ya existe un perceptor con estos datos.");
    // COD_PER is the maximum over every declarant + 1.
    auto d2 = declarante("A48000013");
    ASSERT_TRUE(ejecutar("UPDATE PERCEPTOR SET COD_PER = 41 WHERE COD_PER = 1"));
    auto p2 = perceptor({{"NIF", QStringLiteral("12345678Z")}});
    ASSERT_TRUE(grabarPerceptor(d2, p2));
    EXPECT_EQ(p2->item("COD_PER").asLong(), 42);

    // A minor whose representative's name is edited is saved and found again.
    m2->itemRef("NOMBRE_REP") = QStringLiteral("MADRE DOS");
    EXPECT_TRUE(grabarPerceptor(d, m2, false));
    ASSERT_TRUE(per.booBAS_MEM(leido, *d, "87654321X", m2->item("COD_REP").toText(), m2->item("COD_PER").asLong()));
    EXPECT_EQ(leido.item("NOMBRE_REP").toText(), "MADRE DOS");
    // Delete.
    EXPECT_TRUE(per.booELIMINAR(leido, *d, "C"));
    EXPECT_FALSE(per.booBAS_MEM(leido, *d, "87654321X", m2->item("COD_REP").toText(), m2->item("COD_PER").asLong()));
    // Nothing read for a key without NIF, with code 0 or below "0".
    EXPECT_TRUE(per.booBAS_MEM(leido, *d, "87654321X", "1", 0));
    EXPECT_TRUE(per.booBAS_MEM(leido, *d, "", "1", 5));
    EXPECT_TRUE(per.booBAS_MEM(leido, *d, "87654321X", "", 5));
}

TEST_F(Registros, PerceptorConPersonaExistente)
{
    auto d = declarante("B48000011");
    ASSERT_TRUE(ejecutar("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('12345678Z', 'ANTES')"));
    // Code "2": the person row stays as it was.
    ASSERT_TRUE(grabarPerceptor(d, perceptor({{"NIF", QStringLiteral("12345678Z")}, {"COD_REP", QStringLiteral("2")},
                                              {"NOMBRE", QStringLiteral("OTRO")}, {"NOMBRE_REP", QStringLiteral("TUTOR")}})));
    EXPECT_EQ(consulta("SELECT NOMBRE FROM PERSONAS WHERE NIF = '12345678Z'"), "ANTES");
    // Code "0": the person row takes the perceptor's name.
    ASSERT_TRUE(grabarPerceptor(d, perceptor({{"NIF", QStringLiteral("12345678Z")}, {"NOMBRE", QStringLiteral("DESPUES")}})));
    EXPECT_EQ(consulta("SELECT NOMBRE FROM PERSONAS WHERE NIF = '12345678Z'"), "DESPUES");
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join('\n').toStdString();
}

TEST_F(Registros, CalculoDeLaRetencion)
{
    clsPerceptor per(ctx());
    auto d = objeto(ctx(), "DECLARANTE");
    const std::tuple<const char*, const char*, const char*, const char*, const char*, const char*> casos[] = {
        {"1000", "0", "0", "19", "1000", "190"},
        {"100.005", "0", "0", "100", "100.005", "100.01"},
        {"10", "0", "25", "19", "-15", "0"},
        {"50", "20", "30", "19", "0", "0"},
    };
    for (auto [rdtos, noint, red, ret, base, retic] : casos) {
        auto p = perceptor({{"RDTOS_CAP_MOB", importe(rdtos)}, {"IMP_NOINT", importe(noint)},
                            {"REDUCCIONES", importe(red)}, {"RET", importe(ret)},
                            {"NOMBRE", QStringLiteral("N")}, {"NOMBRE_REP", QStringLiteral("R")}});
        per.Calcular(*p, *d);
        EXPECT_EQ(p->item("BASE_RET_IC").asAmount(), importe(base)) << rdtos;
        EXPECT_EQ(p->item("RET_IC").asAmount(), importe(retic)) << rdtos;
        EXPECT_EQ(p->item("NOMBRE_REP").toText(), "") << "code 0 keeps NOMBRE";
    }
    auto p = perceptor({{"COD_REP", QString()}, {"NOMBRE", QStringLiteral("N")}, {"NOMBRE_REP", QStringLiteral("R")}});
    per.Calcular(*p, *d);
    EXPECT_EQ(p->item("NOMBRE").toText(), "");
    EXPECT_EQ(p->item("NOMBRE_REP").toText(), "R");
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join('\n').toStdString();
}

TEST_F(Registros, PresentadorSeActualizaNuncaSeInserta)
{
    clsPresentador pre(ctx());
    rt::Collection p;
    EXPECT_FALSE(pre.booBAS_MEM(p));  // fresh database: its row without NIF, no person row
    EXPECT_EQ(p.item("COD_PRESENTADOR").toText(), "PRESENTADOR");
    p.itemRef("NIF") = QStringLiteral("B48000011");
    p.itemRef("NOMBRE") = QStringLiteral("ASESORIA ORBE");
    p.itemRef("TIPO_CONTACTO") = QStringLiteral("p");
    pre.Calcular(p);
    EXPECT_EQ(p.item("NOM_CONTACTO").toText(), "ASESORIA ORBE");
    rt::Collection datos;
    datos.add(registros::sinPropiedad(p), "PRESENTADOR");
    ASSERT_TRUE(pre.booMEM_BAS(datos, true, "C"));
    EXPECT_EQ(consulta("SELECT COUNT(*) || NIF FROM PRESENTADOR"), "1B48000011");
    rt::Collection leido;
    ASSERT_TRUE(pre.booBAS_MEM(leido));
    EXPECT_EQ(leido.item("NOMBRE").toText(), "ASESORIA ORBE");

    // A new presenter whose person row exists (a declarant's): both updated, no message.
    declarante("A48000013", "DECLARANTE SA");
    p.itemRef("NIF") = QStringLiteral("A48000013");
    p.itemRef("NOMBRE") = QStringLiteral("PRESENTA SA");
    ASSERT_TRUE(pre.booMEM_BAS(datos, true, "C"));
    EXPECT_EQ(consulta("SELECT NOMBRE FROM PERSONAS WHERE NIF = 'A48000013'"), "PRESENTA SA");
    EXPECT_EQ(consulta("SELECT COUNT(*) || NIF FROM PRESENTADOR"), "1A48000013");
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join('\n').toStdString();

    // Deleting empties the row and keeps a person row that a declarant uses.
    EXPECT_TRUE(pre.booELIMINAR(p, "C"));
    EXPECT_EQ(consulta("SELECT COUNT(*) || COALESCE(NIF, '') FROM PRESENTADOR"), "1");
    EXPECT_EQ(consulta("SELECT COUNT(*) FROM PERSONAS WHERE NIF = 'A48000013'"), "1");
    // A person row nobody else uses goes with it.
    p.itemRef("NIF") = QStringLiteral("C48000010");
    ASSERT_TRUE(pre.booMEM_BAS(datos, true, "C"));
    EXPECT_TRUE(pre.booELIMINAR(p, "C"));
    EXPECT_EQ(consulta("SELECT COUNT(*) FROM PERSONAS WHERE NIF = 'C48000010'"), "0");
    // A store after the deletion finds the row again.
    ASSERT_TRUE(pre.booMEM_BAS(datos, true, "C"));
    EXPECT_EQ(consulta("SELECT NIF FROM PRESENTADOR"), "C48000010");
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join('\n').toStdString();
}

} // namespace

// Two desks of a network installation storing perceptors at the same time into the one data
// database: every save of both succeeds, each waiting for the other's write.
TEST(DosPuestos, DosCopiasGuardanPerceptoresALaVez)
{
    Programa programa;
    rt::ScopedRecordingBoxes cajas;
    const QString red = programa.carpetas.file("red");
    QDir().mkpath(red);
    for (const char* f : {"TESVA_BDE.MDB", "XW03RED.MDB"})
        ASSERT_TRUE(QFile::copy(rt::folders::data() + "/" + f, red + "/" + f));
    EscribirINIFichero(rt::folders::join(rt::folders::config(), QStringLiteral("TESVA_2003.INI")),
                       {{"Instalacion", "TipoInstalacion", "RED"}, {"Instalacion", "CarpetaRed", red}});
    ASSERT_TRUE(programa.iniciar());
    auto d = objeto(programa.ctx(), "DECLARANTE", {{"NIF", QStringLiteral("B12345674")}, {"NOMBRE", QStringLiteral("ORBE SA")}});
    rt::Collection datos;
    datos.add(d, QStringLiteral("DECLARANTE"));
    ASSERT_TRUE(clsRetenedor(programa.ctx()).booMEM_BAS(datos, true, "C"));
    programa.terminar();

    constexpr int kPorPuesto = 1500;
    std::vector<std::unique_ptr<QProcess>> puestos;
    for (int i = 0; i < 2; ++i) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(entornoDeOtraCopia());
        p->start(QStringLiteral(REGISTROS_RED_COPIA), QStringList());
        ASSERT_TRUE(p->waitForReadyRead(20000)) << p->readAllStandardError().toStdString();
        ASSERT_EQ(p->readLine().trimmed(), "listo") << p->readAllStandardError().toStdString();
        puestos.push_back(std::move(p));
    }
    // Both desks get their order before either answers.
    for (int i = 0; i < 2; ++i) {
        puestos[i]->write(QStringLiteral("guardar-perceptores B12345674 %1 %2\n").arg(1 + i * 100000).arg(kPorPuesto).toUtf8());
        ASSERT_TRUE(puestos[i]->waitForBytesWritten(10000));
    }
    for (auto& p : puestos) {
        ASSERT_TRUE(p->waitForReadyRead(300000)) << p->readAllStandardError().toStdString();
        EXPECT_EQ(p->readLine().trimmed(), "ok");
        p->closeWriteChannel();
        ASSERT_TRUE(p->waitForFinished(30000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    auto bde = db::Database::open(red + "/TESVA_BDE.MDB", false, true);
    auto rs = bde->openRecordset(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT COD_PER) FROM PERCEPTOR"));
    EXPECT_EQ(rs->row(0)[0].toText(), QString::number(2 * kPorPuesto));
    EXPECT_EQ(rs->row(0)[1].toText(), QString::number(2 * kPorPuesto));
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join('\n').toStdString();
}
