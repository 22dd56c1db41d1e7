#include "clsGestorConexSQL.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsgestorObjetos.h"
#include "runtime/MessageBox.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Definitions: kind DECLARANTE with one property of each memory type, kind T with A and B.
const char* kObjetos =
    "CREATE TABLE OBJETOS (OBJETO TEXT COLLATE FOLD, ORDEN INTEGER, CAMPO TEXT COLLATE FOLD, DES_CAS TEXT,"
    " DES_EUS TEXT, TIPO TEXT, OBLIGATORIO TEXT, VAL_DEF TEXT, NUM INTEGER, TAG TEXT, CONTADOR INTEGER,"
    " PARTIDA INTEGER, SUBPARTIDA TEXT, TIPO_DATO TEXT, DECIMALES INTEGER, TIPO_EXT TEXT, LON_EXT INTEGER,"
    " TIPO_SAL TEXT, LON_SAL INTEGER, ADMITE_NEG TEXT, CONTADOR_ALTERNATIVO INTEGER, MODALIDAD TEXT);"
    "INSERT INTO OBJETOS (OBJETO, ORDEN, CAMPO, TIPO, NUM, TIPO_DATO, CONTADOR, LON_EXT, LON_SAL,"
    " CONTADOR_ALTERNATIVO, VAL_DEF) VALUES"
    " ('DECLARANTE', 1, 'NIF', 'STR', 9, 'TEXTO', 0, 0, 0, 0, ''),"
    " ('DECLARANTE', 2, 'IMPORTE', 'CUR', 2, 'IMPORTE', 0, 0, 0, 0, '0'),"
    " ('DECLARANTE', 3, 'NUMERO', 'LNG', 0, 'ENTERO', 0, 0, 0, 0, '0'),"
    " ('DECLARANTE', 4, 'MARCA', 'BOO', 0, 'LOGICO', 0, 0, 0, 0, ''),"
    " ('DECLARANTE', 5, 'FECHA', 'STR', 10, 'FECHA', 0, 0, 0, 0, ''),"
    " ('DECLARANTE', 6, 'NOMBRE', 'STR', 40, 'TEXTO', 0, 0, 0, 0, ''),"
    " ('T', 1, 'A', 'STR', 10, 'TEXTO', 0, 0, 0, 0, ''),"
    " ('T', 2, 'B', 'STR', 10, 'TEXTO', 0, 0, 0, 0, '');"
    "CREATE TABLE INTERFACES_BAS (CONEXION TEXT COLLATE FOLD, TABLA TEXT COLLATE FOLD, CAMPO TEXT COLLATE FOLD,"
    " CLAVE TEXT, OBJETO TEXT, PROPIEDAD TEXT, TIPO_BAS TEXT);";

const char* kMapeos =
    "INSERT INTO INTERFACES_BAS VALUES"
    " ('DATOS_RETENEDOR', 'DECLARANTE', 'NIF', ' s ', 'DECLARANTE', 'NIF', 'TXT'),"
    " ('datos_retenedor', 'declarante', 'IMPORTE', '', 'DECLARANTE', 'IMPORTE', ' num '),"
    " ('DATOS_RETENEDOR', 'DECLARANTE', 'NUMERO', 'SI', 'DECLARANTE', 'NUMERO', 'Num'),"
    " ('DATOS_RETENEDOR', 'DECLARANTE', 'MARCA', NULL, 'DECLARANTE', 'MARCA', 'TXT'),"
    " ('DATOS_RETENEDOR', 'DECLARANTE', 'FECHA', 'X', 'DECLARANTE', 'FECHA', 'FEC'),"
    " ('DATOS_RETENEDOR', 'DECLARANTE', 'NOMBRE', 'N', 'DECLARANTE', 'NOMBRE', 'txt'),"
    " ('CT', 'T', 'B', 'N', 'T', 'B', 'TXT'),"
    " ('CT', 'T', 'A', 'S', 'T', 'A', 'TXT'),"
    " ('DOS', 'T2', 'A', 'S', 'T', 'A', 'TXT'),"
    " ('DOS', 'T', 'A', 'S', 'T', 'A', 'TXT'),"
    " ('MALO', 'T', 'A', 'S', 'T', 'B', 'NUM');";

const char* kEscritura =
    "CREATE TABLE DECLARANTE (NIF TEXT COLLATE FOLD PRIMARY KEY, IMPORTE REAL, NUMERO INTEGER, MARCA TEXT,"
    " FECHA TEXT, NOMBRE TEXT COLLATE FOLD);"
    "CREATE TABLE T (A TEXT COLLATE FOLD PRIMARY KEY, B TEXT COLLATE FOLD);"
    "CREATE TABLE T2 (A TEXT COLLATE FOLD PRIMARY KEY);";

struct Bases {
    QTemporaryDir dir;
    QString lectura, escritura;
    clsInterfazAlmacDAO36 bdl, bde;
    clsgestorObjetos objetos;
    clsGestorConexSQL gestor;

    explicit Bases(const QString& mapeos = kMapeos)
    {
        lectura = dir.path() + "/TESVA_BDL.MDB";
        escritura = dir.path() + "/TESVA_BDE.MDB";
        db::Database::create(lectura)->execute(QString(kObjetos) + mapeos);
        db::Database::create(escritura)->execute(kEscritura);
        EXPECT_TRUE(bdl.booConectar(lectura, false, true));
        EXPECT_TRUE(bde.booConectar(escritura, false, false));
        EXPECT_TRUE(objetos.booCargarGestorObjetos(bdl));
    }

    rt::Collection conjunto(std::initializer_list<std::pair<const char*, std::initializer_list<std::pair<const char*, rt::Variant>>>> datos)
    {
        rt::Collection c;
        for (const auto& [tipo, valores] : datos) {
            auto o = rt::newCollection();
            EXPECT_TRUE(objetos.booCrearObjeto(tipo, *o));
            for (const auto& [p, v] : valores)
                EXPECT_TRUE(objetos.AsignarValor(tipo, p, v, *o)) << p;
            c.add(o, tipo);
        }
        return c;
    }
};

QStringList textos(const rt::Collection& c)
{
    QStringList out;
    for (const rt::Variant& v : c)
        out << v.toText();
    return out;
}

} // namespace

TEST(GestorSQL, LoadsMappingsGroupedAndSorted)
{
    Bases b;
    rt::ScopedRecordingBoxes boxes;
    ASSERT_TRUE(b.gestor.booCargarConexiones(b.bdl));
    EXPECT_EQ(boxes->count(), 0u) << boxes->texts().join("|").toStdString();
    rt::Collection diseno;
    b.gestor.DiseñoBaseDatos(diseno);
    QStringList tablas;
    for (const rt::Variant& v : diseno) {
        auto item = v.as<rt::Collection>();
        tablas << item->item("TABLA").toText() + ":" + textos(*item->object<rt::Collection>("CAMPOS")).join(",");
    }
    EXPECT_EQ(tablas, (QStringList{"[T]:[A],[B]", "[DECLARANTE]:[FECHA],[IMPORTE],[MARCA],[NIF],[NOMBRE],[NUMERO]",
                                   "[T]:[A]", "[T2]:[A]", "[T]:[A]"}));
    // The write database has every mapped table and column.
    EXPECT_TRUE(b.bde.booValidarDiseñoBaseDatos(diseno).asBoolean());
    EXPECT_EQ(boxes->count(), 0u);

    EXPECT_EQ(b.gestor.strNombreCampoBas("datos_retenedor", "DECLARANTE", "IMPORTE"), "IMPORTE");
    EXPECT_EQ(b.gestor.strNombreCampoBas("DATOS_RETENEDOR", "declarante", "IMPORTE"), "");
    EXPECT_EQ(b.gestor.strNombreCampoBas("DOS", "T", "A"), "A");
    EXPECT_EQ(b.gestor.strNombreCampoBas("NADA", "T", "A"), "");

    b.gestor.colTablasExternas().add(QString(" t"));
    b.gestor.DiseñoBaseDatos(diseno);
    EXPECT_EQ(diseno.count(), 2);
    // Loading again gives the same tree.
    ASSERT_TRUE(b.gestor.booCargarConexiones(b.bdl));
    b.gestor.colTablasExternas().clear();
    b.gestor.DiseñoBaseDatos(diseno);
    EXPECT_EQ(diseno.count(), 5);
}

TEST(GestorSQL, BadMappingsFailTheLoad)
{
    struct Case {
        const char* rows;
        const char* title;
        const char* text;
    } cases[] = {
        {"INSERT INTO INTERFACES_BAS VALUES ('C','T','A','S','T','A','DATE')", "Carga de Campo",
         "Tipo de campo de conexión incorrecto: C,T,A de tipo 'DATE'"},
        {"INSERT INTO INTERFACES_BAS VALUES ('C','T','A','S','T','A','TXT'), ('C','T','a','N','T','B','TXT')",
         "Cargar Tabla", nullptr},
    };
    for (const Case& c : cases) {
        Bases b(c.rows);
        rt::ScopedRecordingBoxes boxes;
        EXPECT_FALSE(b.gestor.booCargarConexiones(b.bdl)) << c.rows;
        ASSERT_EQ(boxes->count(), 1u) << boxes->texts().join("|").toStdString();
        EXPECT_EQ(boxes->last().title, c.title);
        if (c.text) {
            EXPECT_EQ(boxes->last().text, c.text);
        }
    }
}

TEST(GestorSQL, StatementTexts)
{
    Bases b;
    ASSERT_TRUE(b.gestor.booCargarConexiones(b.bdl));
    rt::ScopedRecordingBoxes boxes;
    rt::Collection datos = b.conjunto({{"T", {{"A", "X1"}, {"B", "RUIZ"}}}});
    rt::Collection sql;
    EXPECT_TRUE(b.gestor.booGenerarINSERT("CT", datos, b.objetos, sql));
    EXPECT_TRUE(b.gestor.booGenerarUPDATE("ct", datos, b.objetos, sql));
    EXPECT_TRUE(b.gestor.booGenerarDELETE("CT", datos, b.objetos, sql));
    EXPECT_TRUE(b.gestor.booGenerarSELECT("CT", datos, b.objetos, sql));
    EXPECT_TRUE(b.gestor.booGenerarINSERT("DOS", datos, b.objetos, sql));
    EXPECT_EQ(textos(sql), (QStringList{"INSERT INTO [T] ([A], [B]) VALUES ('X1', 'RUIZ')",
                                         "UPDATE [T] SET [B]='RUIZ' WHERE [A]='X1'", "DELETE FROM [T] WHERE [A]='X1'",
                                         "SELECT [A], [B] FROM [T] WHERE [A]='X1'", "INSERT INTO [T] ([A]) VALUES ('X1')",
                                         "INSERT INTO [T2] ([A]) VALUES ('X1')"}));

    rt::Collection where, orden;
    auto cond = rt::newCollection();
    cond->add(QString("A"), "CAMPO");
    cond->add(QString("="), "OPERADOR");
    where.add(cond);
    orden.add(QString("B"));
    orden.add(QString("A"));
    QString consulta;
    EXPECT_TRUE(b.gestor.booGenerarCONSULTA("CT", datos, orden, where, b.objetos, consulta));
    EXPECT_EQ(consulta, "SELECT DISTINCT [A], [B] FROM [T] WHERE A = 'X1' ORDER BY B ASC, A ASC");
    rt::Collection vacio;
    EXPECT_TRUE(b.gestor.booGenerarCONSULTA("CT", datos, vacio, vacio, b.objetos, consulta));
    EXPECT_EQ(consulta, "SELECT DISTINCT [A], [B] FROM [T]");
    // Quotes are doubled, empty texts are NULL.
    rt::Collection comillas = b.conjunto({{"T", {{"A", "O'B"}, {"B", ""}}}});
    sql.clear();
    EXPECT_TRUE(b.gestor.booGenerarINSERT("CT", comillas, b.objetos, sql));
    EXPECT_EQ(textos(sql), QStringList{"INSERT INTO [T] ([A], [B]) VALUES ('O''B', NULL)"});
    EXPECT_EQ(boxes->count(), 0u);

    // One table only for queries and row copies.
    EXPECT_FALSE(b.gestor.booGenerarCONSULTA("DOS", datos, vacio, vacio, b.objetos, consulta));
    EXPECT_TRUE(b.gestor.booBAS_MEM("DOS", vacio, datos, b.objetos).isEmpty());
    EXPECT_EQ(boxes->texts(), (QStringList{"Solo pueden efectuarse consultas sobre conexiones con una sola tabla.",
                                           "Solo pueden efectuarse recuperaciones de datos conexiones con una sola tabla."}));
    EXPECT_EQ(boxes->titles(), (QStringList{"Desarrollo", "Desarrollo"}));
    boxes->clear();
    sql.clear();
    EXPECT_FALSE(b.gestor.booGenerarINSERT(" CT", datos, b.objetos, sql));
    EXPECT_EQ(boxes->titles(), QStringList{"Generar SQL"});
    EXPECT_EQ(sql.count(), 0);
}

TEST(GestorSQL, ColumnsOfOneTableAndALoadFromALongerRow)
{
    Bases b;
    ASSERT_TRUE(b.gestor.booCargarConexiones(b.bdl));
    rt::ScopedRecordingBoxes boxes;
    QString tabla;
    QStringList columnas;
    ASSERT_TRUE(b.gestor.booColumnasSELECT(" ct", tabla, columnas));
    EXPECT_EQ(tabla, "[T]");
    EXPECT_EQ(columnas, (QStringList{"[A]", "[B]"}));  // as its SELECT names them
    EXPECT_FALSE(b.gestor.booColumnasSELECT("DOS", tabla, columnas));
    EXPECT_FALSE(b.gestor.booColumnasSELECT("NINGUNA", tabla, columnas));
    EXPECT_TRUE(columnas.isEmpty());
    // The connection's values from position 3 on of a row read with others.
    rt::Collection fila;
    for (const char* v : {"OTRO", "MAS", "X1", "RUIZ", "DESPUES"})
        fila.add(QString::fromLatin1(v));
    rt::Collection datos = b.conjunto({{"T", {{"A", ""}, {"B", ""}}}});
    EXPECT_EQ(b.gestor.booBAS_MEM("CT", fila, 2, datos, b.objetos), rt::Variant(true));
    auto t = datos.object<rt::Collection>("T");
    EXPECT_EQ(t->item("A").toText(), "X1");
    EXPECT_EQ(t->item("B").toText(), "RUIZ");
    EXPECT_EQ(boxes->count(), 0u) << boxes->texts().join("|").toStdString();
}

TEST(GestorSQL, OutsideTextNeverChangesTheStatement)
{
    Bases b;
    ASSERT_TRUE(b.gestor.booCargarConexiones(b.bdl));
    rt::ScopedRecordingBoxes boxes;
    // A NUM column over a text property: a value that is no plain number fails the statement.
    rt::Collection datos = b.conjunto({{"T", {{"A", "X1"}, {"B", "1 OR 1=1"}}}});
    rt::Collection sql;
    EXPECT_FALSE(b.gestor.booGenerarINSERT("MALO", datos, b.objetos, sql));
    EXPECT_EQ(sql.count(), 0);
    EXPECT_EQ(boxes->titles(), QStringList{"Generar Insert"});
    rt::Collection numero = b.conjunto({{"T", {{"B", "-12.5"}}}});
    EXPECT_TRUE(b.gestor.booGenerarINSERT("MALO", numero, b.objetos, sql));
    EXPECT_EQ(textos(sql), QStringList{"INSERT INTO [T] ([A]) VALUES (-12.5)"});

    // Query conditions and orders accept mapped columns, known operators and directions only.
    auto item = [](std::initializer_list<std::pair<const char*, const char*>> entries) {
        auto c = rt::newCollection();
        for (const auto& [k, v] : entries)
            c->add(QString(v), k);
        return c;
    };
    struct Case {
        rt::CollectionRef where, orden;
        bool ok;
    } cases[] = {
        {item({{"CAMPO", "a"}, {"OPERADOR", " like "}}), nullptr, true},
        {item({{"CAMPO", "A"}, {"OPERADOR", "= 'X' OR 1=1 --"}}), nullptr, false},
        {item({{"CAMPO", "A) OR (1=1"}, {"OPERADOR", "="}}), nullptr, false},
        {nullptr, item({{"CAMPO", "B"}, {"TIPO_ORDEN", "desc"}}), true},
        {nullptr, item({{"CAMPO", "B"}, {"TIPO_ORDEN", "DESC; DROP TABLE T"}}), false},
        {nullptr, item({{"CAMPO", "(SELECT 1)"}, {"TIPO_ORDEN", "ASC"}}), false},
    };
    rt::Collection t = b.conjunto({{"T", {{"A", "X1"}, {"B", "Y"}}}});
    for (const Case& c : cases) {
        rt::Collection where, orden;
        if (c.where)
            where.add(c.where);
        if (c.orden)
            orden.add(c.orden);
        QString consulta = "old";
        EXPECT_EQ(b.gestor.booGenerarCONSULTA("CT", t, orden, where, b.objetos, consulta), c.ok);
        if (!c.ok) {
            EXPECT_EQ(consulta, "");
        }
    }
}

TEST(GestorSQL, RoundTripThroughTheWriteDatabase)
{
    Bases b;
    ASSERT_TRUE(b.gestor.booCargarConexiones(b.bdl));
    rt::ScopedRecordingBoxes boxes;
    rt::Collection datos = b.conjunto({{"DECLARANTE",
                                        {{"NIF", "12345678Z"},
                                         {"IMPORTE", rt::Amount::fromRaw(-12345600)},
                                         {"NUMERO", std::int32_t(42)},
                                         {"MARCA", true},
                                         {"FECHA", "05-03-2003"},
                                         {"NOMBRE", "D'Arcy Peña"}}}});
    rt::Collection sql;
    ASSERT_TRUE(b.gestor.booGenerarINSERT("DATOS_RETENEDOR", datos, b.objetos, sql));
    EXPECT_EQ(sql.item(1).toText(),
              "INSERT INTO [DECLARANTE] ([FECHA], [IMPORTE], [MARCA], [NIF], [NOMBRE], [NUMERO]) VALUES "
              "('2003-03-05', -1234.56, 'S', '12345678Z', 'D''Arcy Peña', 42)");
    ASSERT_TRUE(b.bde.booEjecutarSQL(sql.item(1).toText(), true, false));
    EXPECT_FALSE(b.bde.booEjecutarSQL(sql.item(1).toText(), true, false));
    EXPECT_TRUE(b.bde.booClaveDuplicada());
    EXPECT_EQ(boxes->count(), 0u);

    rt::Collection leido = b.conjunto({{"DECLARANTE", {{"NIF", "12345678z"}}}});
    sql.clear();
    ASSERT_TRUE(b.gestor.booGenerarSELECT("DATOS_RETENEDOR", leido, b.objetos, sql));
    rt::Collection filas;
    ASSERT_TRUE(b.bde.booRecuperarDatosSQL(sql.item(1).toText(), filas));
    ASSERT_EQ(filas.count(), 1);
    EXPECT_EQ(b.gestor.booBAS_MEM(" datos_retenedor ", *filas.object<rt::Collection>(1), leido, b.objetos),
              rt::Variant(true));
    EXPECT_EQ(boxes->count(), 0u) << boxes->texts().join("|").toStdString();
    auto original = datos.object<rt::Collection>("DECLARANTE");
    auto copia = leido.object<rt::Collection>("DECLARANTE");
    for (const char* p : {"NIF", "IMPORTE", "NUMERO", "MARCA", "FECHA", "NOMBRE"})
        EXPECT_EQ(copia->item(p), original->item(p)) << p << ": " << copia->item(p).toText().toStdString();

    // Update and delete run too.
    sql.clear();
    ASSERT_TRUE(b.gestor.booGenerarUPDATE("DATOS_RETENEDOR", datos, b.objetos, sql));
    ASSERT_TRUE(b.gestor.booGenerarDELETE("DATOS_RETENEDOR", datos, b.objetos, sql));
    EXPECT_TRUE(b.bde.booEjecutarSQL(sql.item(1).toText(), true, true));
    EXPECT_TRUE(b.bde.booEjecutarSQL(sql.item(2).toText(), true, true));
    EXPECT_TRUE(b.bde.booRecuperarDatosSQL("SELECT * FROM DECLARANTE", filas));
    EXPECT_EQ(filas.count(), 0);
}

TEST(GestorSQL, DesignCheckOfTheWriteDatabaseFindsAMissingColumn)
{
    Bases b("INSERT INTO INTERFACES_BAS VALUES ('C','T','CP','S','T','A','TXT')");
    ASSERT_TRUE(b.gestor.booCargarConexiones(b.bdl));
    rt::ScopedRecordingBoxes boxes;
    rt::Collection diseno;
    b.gestor.DiseñoBaseDatos(diseno);
    EXPECT_FALSE(b.bde.booValidarDiseñoBaseDatos(diseno).asBoolean());
    EXPECT_EQ(boxes->texts(), QStringList{"No existe el campo '[CP]' en la Tabla '[T]' de la base de datos."});
}

TEST(GestorSQL, LengthsFollowTheObjectManagerInUse)
{
    Bases b;
    ASSERT_TRUE(b.gestor.booCargarConexiones(b.bdl));
    // A second manager whose T.A is two characters long.
    const QString otra = b.dir.path() + "/OTRA.MDB";
    db::Database::create(otra)->execute(QString(kObjetos).replace("'A', 'STR', 10", "'A', 'STR', 2"));
    clsInterfazAlmacDAO36 bdo;
    ASSERT_TRUE(bdo.booConectar(otra, false, true));
    clsgestorObjetos corto;
    ASSERT_TRUE(corto.booCargarGestorObjetos(bdo));

    rt::ScopedRecordingBoxes boxes;
    rt::Collection datos = b.conjunto({{"T", {{"A", "X1234"}, {"B", "Y"}}}});
    auto insertar = [&](clsgestorObjetos& objetos) {
        rt::Collection sql;
        EXPECT_TRUE(b.gestor.booGenerarINSERT("CT", datos, objetos, sql));
        return sql.count() ? sql.item(1).toText() : QString();
    };
    EXPECT_EQ(insertar(b.objetos), "INSERT INTO [T] ([A], [B]) VALUES ('X1234', 'Y')");
    EXPECT_EQ(insertar(corto), "INSERT INTO [T] ([A], [B]) VALUES ('X1', 'Y')");
    EXPECT_EQ(insertar(b.objetos), "INSERT INTO [T] ([A], [B]) VALUES ('X1234', 'Y')");
    EXPECT_EQ(boxes->count(), 0u);

    // Definitions changed through the manager are read again: a kind taken away shows its
    // box on every statement and its texts are no longer cut.
    corto.Objetos().remove("T");
    EXPECT_EQ(insertar(corto), "INSERT INTO [T] ([A], [B]) VALUES ('X1234', 'Y')");
    EXPECT_EQ(insertar(corto), "INSERT INTO [T] ([A], [B]) VALUES ('X1234', 'Y')");
    EXPECT_EQ(boxes->titles(), (QStringList{"Numero", "Numero", "Numero", "Numero"}));
}
