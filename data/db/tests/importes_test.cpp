// Amounts: two implied decimals in the data file, and exact to the cent in the write database,
// alone and summed over a million perceptors; the write database's keys and relations.
#include "Comprobador.h"

#include "BFG_FOR.h"
#include "runtime/Error.h"
#include "runtime/MessageBox.h"
#include "sqlite/Database.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using comprobador::carpetaPrograma;

namespace {

struct Entorno {
    QTemporaryDir dir;
    comprobador::Gestores g;
    QString bde;
    Entorno()
    {
        bde = dir.path() + QStringLiteral("/TESVA_BDE.MDB");
        const QString bdl = dir.path() + QStringLiteral("/TESVA_BDL.MDB");
        EXPECT_TRUE(QFile::copy(carpetaPrograma() + QStringLiteral("/TESVA_BDE.MDB"), bde));
        EXPECT_TRUE(QFile::copy(carpetaPrograma() + QStringLiteral("/TESVA_BDL.MDB"), bdl));
        QFile::setPermissions(bde, QFile::ReadOwner | QFile::WriteOwner);
        QStringList h;
        comprobador::cargar(g, bdl, bde,
                            comprobador::escribirFEnt(dir.path()), h);
        EXPECT_TRUE(h.isEmpty()) << h.join(u'\n').toStdString();
        // The store of the checker opens the write database read-only; these tests write.
        EXPECT_TRUE(g.bde.booConectar(bde, false, false));
    }
    rt::CollectionRef objeto(const char* tipo, std::initializer_list<std::pair<const char*, rt::Variant>> valores)
    {
        auto o = rt::newCollection();
        EXPECT_TRUE(g.objetos.booCrearObjeto(tipo, *o));
        for (const auto& [p, v] : valores)
            EXPECT_TRUE(g.objetos.AsignarValor(tipo, p, v, *o)) << p;
        return o;
    }
    // Generates the statements of the mappings for the data set and runs the first of each.
    bool grabar(rt::Collection& datos, std::initializer_list<const char*> conexiones, bool insertar = true)
    {
        for (const char* c : conexiones) {
            rt::Collection sql;
            const bool ok = insertar ? g.sql.booGenerarINSERT(c, datos, g.objetos, sql)
                                     : g.sql.booGenerarUPDATE(c, datos, g.objetos, sql);
            if (!ok || !g.bde.booEjecutarSQL(sql.item(1).toText(), false, false))
                return false;
        }
        return true;
    }
};

rt::Amount importe(const char* texto) { return *rt::Amount::parse(QString::fromUtf8(texto)); }

} // namespace

TEST(Importes, LasCantidadesIMPVanAlFicheroConDosDecimalesImplicitos)
{
    Entorno e;
    rt::ScopedRecordingBoxes cajas;
    auto dec = e.objeto("DECLARANTE", {{"NIF", QStringLiteral("B48000011")}, {"NOMBRE", QStringLiteral("TALLERES ORBE SA")}});
    auto per = e.objeto("PERCEPTOR", {{"NIF", QStringLiteral("12345678Z")}, {"BASE_RET_IC", importe("9999999999999.99")},
                                      {"RET", importe("15")}, {"RET_IC", importe("0.01")}, {"IMP_NOINT", importe("12.5")}});
    auto otros = e.objeto("OTROS", {});
    auto reg = e.objeto("REG_PERCEPTOR", {{"NIF_PER", QStringLiteral("12345678Z")}, {"NOMBRE", QStringLiteral("ARANA ETXEBERRIA, JON")}});
    // The record map of a perceptor line, as the perceptor record builds it.
    rt::Collection mac;
    const std::pair<const char*, rt::CollectionRef> objetos[] = {
        {"DECLARANTE", dec}, {"PERCEPTOR", per}, {"OTROS", otros}, {"REG_PERCEPTOR", reg}};
    for (const auto& [tipo, o] : objetos)
        ASSERT_TRUE(e.g.objetos.booObtenerMAC_FIC(*o, tipo, mac));
    for (const auto& [tipo, o] : objetos) {
        rt::Collection props;
        e.g.objetos.ObtenerListaPropiedades(tipo, props);
        for (const rt::Variant& p : props) {
            const QString tag = e.g.objetos.strTag(tipo, p.toText());
            const int n = e.g.objetos.lngContador(tipo, p.toText());
            if (n <= 0 || tag.isEmpty())
                continue;
            const QString clave = QStringLiteral("K_") + QString::number(n);
            if (tag.contains(QStringLiteral("IMP"))) {
                const QString sinPunto = mac.item(clave).toText().remove(u'.');
                mac.remove(clave);
                mac.add(sinPunto, clave);
            }
            for (const QString& item : tag.split(u',')) {
                const QString t = item.trimmed();
                if (t.size() > 1 && t.startsWith(u'C'))
                    mac.add(mac.item(clave), QStringLiteral("K_") + t.mid(1));
            }
        }
    }
    const QString linea = e.g.ficheros.strMAC_FTO(QStringLiteral("2"), mac);
    ASSERT_EQ(linea.size(), 250);
    auto campo = [&](const char* c) { return e.g.ficheros.strFTO_ExtraerCampo(linea, QString::fromUtf8(c), {}, 0); };
    EXPECT_EQ(campo("BASE_RET_IC"), QStringLiteral("999999999999999"));
    EXPECT_EQ(campo("RET"), QStringLiteral("01500"));
    EXPECT_EQ(campo("RET_IC"), QStringLiteral("000000000000001"));
    EXPECT_EQ(campo("IMP_NOINT"), QStringLiteral("000000000001250"));
    EXPECT_EQ(campo("NIF_DECLARANTE"), QStringLiteral("B48000011"));
    EXPECT_EQ(campo("NIF_PERCEPTOR"), QStringLiteral("12345678Z"));
    // Read back as the import reads an IMP amount.
    EXPECT_DOUBLE_EQ(curFic_VAL(campo("RET"), QStringLiteral("E")), 15.0);
    EXPECT_DOUBLE_EQ(curFic_VAL(campo("IMP_NOINT"), QStringLiteral("E")), 12.5);
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join(u'\n').toStdString();
}

TEST(Importes, LaBaseDeEscrituraGuardaCadaImporteAlCentimo)
{
    Entorno e;
    rt::ScopedRecordingBoxes cajas;
    rt::Collection datos;
    datos.add(e.objeto("DECLARANTE", {{"NIF", QStringLiteral("B48000011")}, {"NOMBRE", QStringLiteral("TALLERES ORBE SA")}}),
              QStringLiteral("DECLARANTE"));
    datos.add(e.objeto("DEC_188", {{"TOTAL", importe("9999999999999.99")}, {"ENERO", importe("0.01")}}), QStringLiteral("DEC_188"));
    const char* casos[][2] = {{"9999999999999.99", "-9999999999999.99"}, {"0.01", "-0.01"}, {"1234567.89", "-7654321.09"}};
    ASSERT_TRUE(e.grabar(datos, {"DATOS_PERSONA_RETENEDOR", "DATOS_RETENEDOR"}));
    ASSERT_TRUE(e.grabar(datos, {"DATOS_DEC_188"}, false));
    int codigo = 0;
    for (const auto& c : casos) {
        auto per = e.objeto("PERCEPTOR", {{"NIF", QStringLiteral("1234567%1Z").arg(codigo)}, {"COD_PER", std::int32_t(++codigo)},
                                          {"BASE_RET_IC", importe(c[1])}, {"RDTOS_CAP_MOB", importe(c[1])},
                                          {"RET_IC", importe(c[0])}, {"REDUCCIONES", importe(c[0])}});
        datos.add(per, QStringLiteral("PERCEPTOR"));
        ASSERT_TRUE(e.grabar(datos, {"DATOS_PERSONA_PERCEPTOR", "DATOS_PERCEPTOR"})) << c[0];
        // Read back through the mapping into a fresh perceptor.
        rt::Collection sql, filas, leido;
        leido.add(datos.item(QStringLiteral("DECLARANTE")), QStringLiteral("DECLARANTE"));
        leido.add(e.objeto("PERCEPTOR", {{"COD_PER", std::int32_t(codigo)}}), QStringLiteral("PERCEPTOR"));
        ASSERT_TRUE(e.g.sql.booGenerarSELECT(QStringLiteral("DATOS_PERCEPTOR"), leido, e.g.objetos, sql));
        ASSERT_TRUE(e.g.bde.booRecuperarDatosSQL(sql.item(1).toText(), filas));
        ASSERT_EQ(filas.count(), 1);
        e.g.sql.booBAS_MEM(QStringLiteral("DATOS_PERCEPTOR"), *filas.object<rt::Collection>(1), leido, e.g.objetos);
        auto p = leido.object<rt::Collection>(QStringLiteral("PERCEPTOR"));
        EXPECT_EQ(p->item(QStringLiteral("RET_IC")).asAmount(), importe(c[0])) << c[0];
        EXPECT_EQ(p->item(QStringLiteral("REDUCCIONES")).asAmount(), importe(c[0])) << c[0];
        EXPECT_EQ(p->item(QStringLiteral("BASE_RET_IC")).asAmount(), importe(c[1])) << c[1];
        EXPECT_EQ(p->item(QStringLiteral("RDTOS_CAP_MOB")).asAmount(), importe(c[1])) << c[1];
        datos.remove(QStringLiteral("PERCEPTOR"));
    }
    auto r = e.g.bde.Dtb()->query(QStringLiteral("SELECT TOTAL, ENERO FROM DECLARANTE"));
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.text(0), QStringLiteral("9999999999999.99"));
    EXPECT_EQ(r.text(1), QStringLiteral("0.01"));
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join(u'\n').toStdString();
}

TEST(Importes, LasSumasDeUnMillonDePerceptoresSonExactasAlCentimo)
{
    Entorno e;
    rt::ScopedRecordingBoxes cajas;
    rt::Collection datos;
    datos.add(e.objeto("DECLARANTE", {{"NIF", QStringLiteral("B48000011")}}), QStringLiteral("DECLARANTE"));
    datos.add(e.objeto("PERCEPTOR", {{"NIF", QStringLiteral("12345678Z")}, {"COD_PER", std::int32_t(1)},
                                     {"BASE_RET_IC", importe("99999999.99")}}), QStringLiteral("PERCEPTOR"));
    ASSERT_TRUE(e.grabar(datos, {"DATOS_PERSONA_RETENEDOR", "DATOS_RETENEDOR", "DATOS_PERSONA_PERCEPTOR", "DATOS_PERCEPTOR"}));
    // A million perceptors of one declarant, each with its own amount in cents.
    constexpr std::int64_t kPerceptores = 1000000;
    auto centimos = [](std::int64_t n) { return (n * 7919) % 9999999999 + 1; };
    e.g.bde.CerrarBD();
    auto d = db::Database::open(e.bde, true, false);
    d->execute(QStringLiteral(
        "WITH RECURSIVE N(I) AS (SELECT 2 UNION ALL SELECT I + 1 FROM N WHERE I < %1) "
        "INSERT INTO PERCEPTOR (COD_PER, NIF_DEC, NIF, COD_REP, BASE_RET_IC) "
        "SELECT I, 'B48000011', '12345678Z', I, ((I * 7919) % 9999999999 + 1) / 100.0 FROM N").arg(kPerceptores));
    std::int64_t esperado = 9999999999;
    for (std::int64_t n = 2; n <= kPerceptores; ++n)
        esperado += centimos(n);
    auto r = d->query(QStringLiteral("SELECT COUNT(*), SUM(CAST(ROUND(BASE_RET_IC * 100) AS INTEGER)),"
                                     " SUM(CASE WHEN CAST(ROUND(BASE_RET_IC * 100) AS INTEGER) <> (COD_PER * 7919) % 9999999999 + 1"
                                     " AND COD_PER > 1 THEN 1 ELSE 0 END) FROM PERCEPTOR WHERE NIF_DEC = 'B48000011'"));
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.text(0).toLongLong(), kPerceptores);
    EXPECT_EQ(r.text(1).toLongLong(), esperado);
    EXPECT_EQ(r.text(2).toLongLong(), 0) << "every amount is kept to the cent";
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join(u'\n').toStdString();
}

TEST(BaseEscritura, ClavesYRelacionesDelDiseno)
{
    Entorno e;
    rt::ScopedRecordingBoxes cajas;
    e.g.bde.CerrarBD();
    auto d = db::Database::open(e.bde, true, false);
    auto falla = [&](const char* sql) {
        try {
            d->execute(QString::fromUtf8(sql));
        } catch (const rt::RuntimeError& err) {
            return err.number();
        }
        return 0;
    };
    EXPECT_EQ(falla("INSERT INTO PERSONAS (NIF) VALUES ('B48000011'), ('12345678Z'), ('87654321X')"), 0);
    EXPECT_EQ(falla("INSERT INTO DECLARANTE (NIF) VALUES ('B48000011')"), 0);
    // A NIF without its person row is refused (3201); so is a second row of one key (3022).
    EXPECT_EQ(falla("INSERT INTO DECLARANTE (NIF) VALUES ('00000000T')"), 3201);
    EXPECT_EQ(falla("INSERT INTO PERCEPTOR (COD_PER, NIF_DEC, NIF, COD_REP) VALUES (1, 'B48000011', '00000000T', '0')"), 3201);
    EXPECT_EQ(falla("INSERT INTO PERCEPTOR (COD_PER, NIF_DEC, NIF, COD_REP) VALUES (1, 'B48000011', '12345678Z', '0'),"
                    " (2, 'B48000011', '12345678Z', '2'), (3, 'B48000011', '12345678Z', '10')"), 0);
    EXPECT_EQ(falla("INSERT INTO PERCEPTOR (COD_PER, NIF_DEC, NIF, COD_REP) VALUES (4, 'B48000011', '12345678Z', '2')"), 3022);
    EXPECT_EQ(falla("INSERT INTO PERCEPTOR (COD_PER, NIF_DEC, NIF, COD_REP) VALUES (3, 'B48000011', '87654321X', '0')"), 3022);
    auto uno = [&](const char* sql) {
        auto c = d->query(QString::fromUtf8(sql));
        return c.next() ? c.text(0) : QString();
    };
    // Representation codes are numbers: the highest is 10, not 2.
    EXPECT_EQ(uno("SELECT MAX(COD_REP) FROM PERCEPTOR WHERE NIF_DEC = 'B48000011' AND NIF = '12345678Z'"), QStringLiteral("10"));
    // A new declarant NIF carries its perceptors; a deleted declarant leaves none.
    EXPECT_EQ(falla("INSERT INTO PERSONAS (NIF) VALUES ('A48000022')"), 0);
    EXPECT_EQ(falla("UPDATE DECLARANTE SET NIF = 'A48000022' WHERE NIF = 'B48000011'"), 0);
    EXPECT_EQ(uno("SELECT COUNT(*) FROM PERCEPTOR WHERE NIF_DEC = 'A48000022'"), QStringLiteral("3"));
    EXPECT_EQ(falla("DELETE FROM DECLARANTE WHERE NIF = 'A48000022'"), 0);
    EXPECT_EQ(uno("SELECT COUNT(*) FROM PERCEPTOR"), QStringLiteral("0"));
    // The presenter's one row is there from the start, without a NIF; the template has its version.
    EXPECT_EQ(uno("SELECT COUNT(*) FROM PRESENTADOR WHERE COD_PRESENTADOR = 'PRESENTADOR' AND NIF IS NULL"), QStringLiteral("1"));
    EXPECT_EQ(uno("SELECT MAX(NUMERO) FROM T_VERSION"), QStringLiteral("1"));
    EXPECT_EQ(d->fieldNames(QStringLiteral("LST01")), (QStringList{"C010_NIF", "C020_NOMBRE"}));
    // Text keys compare without regard to case.
    EXPECT_EQ(falla("INSERT INTO PERSONAS (NIF) VALUES ('a48000022')"), 3022);
}

// The lists' names compare and sort as the tables' own texts do, without regard to case or
// accents, also where a list takes its name from the person or from the representative.
TEST(BaseEscritura, LosNombresDeLasListasSeOrdenanSinMayusculasNiAcentos)
{
    Entorno e;
    rt::ScopedRecordingBoxes cajas;
    e.g.bde.CerrarBD();
    auto d = db::Database::open(e.bde, true, false);
    d->execute(QString::fromUtf8("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('B48000011', 'DECLARANTE'),"
                                 " ('12345678Z', 'ZUBIZARRETA ZABALA ANE'), ('87654321X', 'ÁLVAREZ ARANA JON'),"
                                 " ('11111111H', 'BAROJA BERRIO MIREN')"));
    d->execute(QString::fromUtf8("INSERT INTO DECLARANTE (NIF) VALUES ('B48000011')"));
    d->execute(QString::fromUtf8("INSERT INTO PERCEPTOR (COD_PER, NIF_DEC, NIF, COD_REP, NOMBRE_REP) VALUES"
                                 " (1, 'B48000011', '12345678Z', '0', NULL), (2, 'B48000011', '87654321X', '0', NULL),"
                                 " (3, 'B48000011', '11111111H', '1', 'álava ortiz koldo')"));
    for (const char* vista : {"LST02", "LST04_CAS", "LST04_EUS"}) {
        SCOPED_TRACE(vista);
        QStringList nombres;
        auto c = d->query(QStringLiteral("SELECT NOMBRE FROM %1 ORDER BY NOMBRE").arg(QLatin1String(vista)));
        while (c.next())
            nombres << c.text(0);
        EXPECT_EQ(nombres, (QStringList{QString::fromUtf8("álava ortiz koldo"), QString::fromUtf8("ÁLVAREZ ARANA JON"),
                                        QStringLiteral("ZUBIZARRETA ZABALA ANE")}));
        auto n = d->query(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE NOMBRE = 'alvarez arana jon'").arg(QLatin1String(vista)));
        ASSERT_TRUE(n.next());
        EXPECT_EQ(n.text(0), QStringLiteral("1"));
    }
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join(u'\n').toStdString();
}
