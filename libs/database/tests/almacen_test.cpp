/*
 * Tests the data store against database files created in temporary directories, mainly through
 * clsInterfazAlmacDAO36, with direct calls to clsSGBD for generated SELECT texts and to
 * booBAS_CargarColeccion for loading rows. A Fixture creates and closes the file, after which the
 * test connects a store of its own. Recording boxes take the place of message boxes, so the
 * number, title and text of the boxes can be checked along with the return value. Several tests
 * share the rows of kDatos, so a change there alters expected values in more than one place.
 */
#include "BFG_BAS.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsSGBD.h"
#include "runtime/Fold.h"
#include "runtime/Error.h"
#include "runtime/MessageBox.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The blank at the end belongs to the title and is compared with it.
const QString kTituloGrabacion = QStringLiteral("Error de grabación en Base de Datos ");

// Owns the temporary directory, which is removed with it. Tests declare it before the stores, so
// the stores are destroyed, and their files closed, first.
struct Fixture {
    QTemporaryDir dir;
    QString path;
    explicit Fixture(const QString& script, const QString& name = QStringLiteral("TESVA_BDE.MDB"))
    {
        path = dir.path() + "/" + name;
        auto d = db::Database::create(path);
        d->execute(script);
        // Closed here because a handle left open would make the exclusive opens in the tests fail.
        d->close();
    }
};

// PERSONAS has a name with blanks around it, a null and one of blanks alone, for the trimming
// checks. The codes of LISTA_MALA are equal once read as numbers, R repeats words in different
// case and accents, and VACIA is a view without rows.
const char* kDatos =
    "CREATE TABLE PERSONAS (NIF TEXT COLLATE FOLD PRIMARY KEY, NOMBRE TEXT COLLATE FOLD, EDAD INTEGER);"
    "INSERT INTO PERSONAS VALUES ('1', '  ab ', 30), ('2', NULL, NULL), ('3', '   ', 7);"
    "CREATE TABLE LISTA_PROVINCIAS (CODIGO TEXT COLLATE FOLD, TXT_CAS TEXT COLLATE FOLD, TXT_EUS TEXT COLLATE FOLD);"
    "INSERT INTO LISTA_PROVINCIAS VALUES ('01','Álava','Araba'), ('02','Albacete','Albacete');"
    "CREATE TABLE LISTA_MALA (CODIGO TEXT COLLATE FOLD, TXT_CAS TEXT COLLATE FOLD, TXT_EUS TEXT COLLATE FOLD);"
    "INSERT INTO LISTA_MALA VALUES ('1','a','a'), ('01','b','b');"
    "CREATE TABLE R (V TEXT COLLATE FOLD);"
    "INSERT INTO R VALUES ('Peña'),('PEÑA'),('peña'),('Ávila'),('avila'),('Bilbao'),('Bilbao');"
    "CREATE VIEW LST01 AS SELECT NIF, NOMBRE FROM PERSONAS;"
    "CREATE VIEW VACIA AS SELECT NIF FROM PERSONAS WHERE 0;";

rt::CollectionRef texts(std::initializer_list<const char*> items)
{
    auto c = rt::newCollection();
    for (const char* s : items)
        c->add(QString::fromUtf8(s));
    return c;
}

QStringList values(const rt::Collection& row)
{
    QStringList out;
    for (const rt::Variant& v : row)
        out << v.toText();
    return out;
}

// Takes one value from each row; positions count from 1, so the default is the first field.
QStringList column(const rt::Collection& rows, int position = 1)
{
    QStringList out;
    for (const rt::Variant& r : rows)
        out << r.as<rt::Collection>()->item(position).toText();
    return out;
}

// Recording boxes that run an action when the first box is shown.
class HookedBoxes : public rt::RecordingBoxes {
public:
    std::function<void()> onFirst;
    rt::BoxAnswer show(const rt::Box& box) override
    {
        // count() is still 0 here because the base class records the box afterwards. The action
        // thus runs before the answer is returned, as if something had changed while the box was
        // on screen.
        if (count() == 0 && onFirst)
            onFirst();
        return RecordingBoxes::show(box);
    }
};

} // namespace

TEST(Almacen, StatementsFailWholeAndReportDuplicatesAsTheFlagsSay)
{
    Fixture f(kDatos);
    clsInterfazAlmacDAO36 s;
    ASSERT_TRUE(s.booConectar(f.path, false, false));
    // NIF '1' is already in kDatos, so this insert breaks the primary key.
    const QString dup = "INSERT INTO PERSONAS (NIF) VALUES ('1')";
    struct Case {
        bool error, siDuplicado;
        std::size_t boxes;
    } cases[] = {{false, false, 0}, {false, true, 0}, {true, false, 0}, {true, true, 1}};
    // The statement fails and is remembered as a duplicate in all four cases; the flags decide
    // about the box alone, which appears just for true and true.
    for (const Case& c : cases) {
        rt::ScopedRecordingBoxes boxes;
        EXPECT_FALSE(s.booEjecutarSQL(dup, c.error, c.siDuplicado));
        EXPECT_TRUE(s.booClaveDuplicada());
        EXPECT_EQ(boxes->count(), c.boxes);
        if (c.boxes) {
            EXPECT_EQ(boxes->last().title, kTituloGrabacion);
            EXPECT_EQ(boxes->last().text, db::standardText(3022) + "\r\n\r\n" + dup);
        }
    }
    {
        rt::ScopedRecordingBoxes boxes;
        // The second flag is false and the box still appears, because that flag holds back
        // duplicate keys and no other failure.
        EXPECT_FALSE(s.booEjecutarSQL("INSERT INTO NADA VALUES (1)", true, false));
        EXPECT_FALSE(s.booClaveDuplicada());
        ASSERT_EQ(boxes->count(), 1u);
        EXPECT_EQ(boxes->last().text, db::standardText(3078) + "\r\n\r\nINSERT INTO NADA VALUES (1)");
        // Sets the duplicate-key state again, so that the successful UPDATE after it can be seen
        // to clear it.
        EXPECT_FALSE(s.booEjecutarSQL(dup, false, false));
        EXPECT_TRUE(s.booEjecutarSQL("UPDATE PERSONAS SET EDAD = 31 WHERE NIF = '1'", true, true));
        EXPECT_FALSE(s.booClaveDuplicada());
        // Part-way failure: the first row is not kept either.
        EXPECT_FALSE(s.booEjecutarSQL("INSERT INTO PERSONAS (NIF) VALUES ('9'), ('1')", false, false));
        rt::Collection rows;
        EXPECT_TRUE(s.booRecuperarDatosSQL("SELECT NIF FROM PERSONAS WHERE NIF = '9'", rows));
        EXPECT_EQ(rows.count(), 0);
    }
}

TEST(Almacen, OpeningSharedAndExclusive)
{
    Fixture f(kDatos);
    Fixture otro("CREATE TABLE T (A INTEGER)", "OTRA.MDB");
    rt::ScopedRecordingBoxes boxes;
    // Two stores on the same file stand for two users of it.
    clsInterfazAlmacDAO36 holder, s;
    ASSERT_TRUE(holder.booConectar(f.path, false, false));
    // An exclusive open of a file in use fails without a box.
    EXPECT_FALSE(s.booConectar(f.path, true, false));
    // A refused open leaves no handle behind.
    EXPECT_EQ(s.Dtb(), nullptr);
    EXPECT_EQ(boxes->count(), 0u);
    holder.CerrarBD();
    // The second call checks that closing with nothing open does no harm and shows nothing.
    holder.CerrarBD();
    ASSERT_TRUE(holder.booConectar(f.path, true, false));

    // A shared open of a file held exclusively asks; Cancel gives up.
    boxes->script({rt::BoxAnswer::Cancel});
    // The file is held exclusively, so even a read-only shared open is refused.
    EXPECT_FALSE(s.booConectar(f.path, false, true));
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().title, "Base de Datos");
    EXPECT_EQ(boxes->last().kind, rt::BoxKind::Exclamation);
    EXPECT_EQ(boxes->last().buttons, rt::BoxButtons::RetryCancel);
    EXPECT_TRUE(boxes->last().text.contains(f.path));

    // Retry once the holder has let go succeeds.
    auto hooked = std::make_shared<HookedBoxes>();
    // The holder lets go while the box is up, so the attempt after Retry finds the file free.
    hooked->onFirst = [&] { holder.CerrarBD(); };
    hooked->script({rt::BoxAnswer::Retry});
    auto previous = rt::installedBoxes();
    rt::installBoxes(hooked);
    const bool connected = s.booConectar(f.path, false, true);
    // The earlier recorder goes back before the checks, so that a failing assertion cannot leave
    // the hooked one installed.
    rt::installBoxes(previous);
    EXPECT_TRUE(connected);
    EXPECT_EQ(hooked->count(), 1u);
    rt::Collection rows;
    EXPECT_TRUE(s.booRecuperarDatosSQL("SELECT NIF FROM PERSONAS", rows));
    EXPECT_EQ(rows.count(), 3);

    // A second connect leaves only the new file open.
    ASSERT_TRUE(s.booConectar(otro.path, false, false));
    // This exclusive open can succeed only if s let go of the first file when it connected to the
    // other.
    EXPECT_TRUE(holder.booConectar(f.path, true, false));
}

TEST(Almacen, RowsAreTrimmedTextsOptionallyKeyed)
{
    Fixture f(kDatos);
    clsInterfazAlmacDAO36 s;
    ASSERT_TRUE(s.booConectar(f.path, false, true));
    rt::ScopedRecordingBoxes boxes;
    rt::Collection rows;
    // Nulls and blanks alone both come back as "", and the number 30 as the text "30".
    ASSERT_TRUE(s.booRecuperarDatosSQL("SELECT NIF, NOMBRE, EDAD FROM PERSONAS ORDER BY NIF", rows, true));
    ASSERT_EQ(rows.count(), 3);
    EXPECT_EQ(values(*rows.object<rt::Collection>(1)), (QStringList{"1", "ab", "30"}));
    EXPECT_EQ(values(*rows.object<rt::Collection>(2)), (QStringList{"2", "", ""}));
    EXPECT_EQ(values(*rows.object<rt::Collection>(3)), (QStringList{"3", "", "7"}));
    // The column is NOMBRE; the key is found in lower case too.
    EXPECT_EQ(rows.object<rt::Collection>(1)->item("nombre").toText(), "ab");
    // A name the result has twice, in any case, reads its first column each time.
    ASSERT_TRUE(s.booRecuperarDatosSQL("SELECT NIF, EDAD AS nif FROM PERSONAS WHERE NIF = '1'", rows));
    EXPECT_EQ(values(*rows.object<rt::Collection>(1)), (QStringList{"1", "1"}));
    ASSERT_TRUE(s.booRecuperarDatosSQL("SELECT NIF FROM PERSONAS", rows));
    // Without indexing the rows have no keys, so asking by name throws.
    EXPECT_THROW(rows.object<rt::Collection>(1)->item("NIF"), rt::RuntimeError);
    EXPECT_TRUE(s.booRecuperarDatosSQL("SELECT NIF FROM PERSONAS WHERE NIF = 'x'", rows));
    EXPECT_EQ(rows.count(), 0);
    EXPECT_EQ(boxes->count(), 0u);

    // An empty text generates an empty query, which the engine refuses.
    ASSERT_TRUE(s.booRecuperarDatosSQL("SELECT NIF FROM PERSONAS", rows));
    EXPECT_FALSE(s.booRecuperarDatosSQL("", rows));
    EXPECT_EQ(rows.count(), 0);
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().title, "Consulta SQL");
    // The dialect of the other subsystems' statements.
    EXPECT_TRUE(s.booRecuperarDatosSQL("SELECT TOP 1 NIF FROM PERSONAS WHERE NOMBRE LIKE '*AB*' ORDER BY NIF", rows));
    EXPECT_EQ(column(rows), QStringList{"1"});
}

TEST(Almacen, GeneratedQueries)
{
    Fixture f(kDatos);
    clsSGBD sgbd;
    rt::Collection none;
    // The two blanks before ORDER BY are the place of the absent WHERE part.
    EXPECT_EQ(sgbd.strConstruirSELECT(*texts({"CONEXION", "TABLA"}), *texts({"INTERFACES_BAS"}), "",
                                      *texts({"CONEXION"})),
              "SELECT DISTINCT [CONEXION],[TABLA] FROM [INTERFACES_BAS]  ORDER BY [CONEXION]");
    EXPECT_EQ(sgbd.strConstruirSELECT(*texts({"A"}), *texts({"T"}), "[OBJETO]='DECLARANTE'", none),
              "SELECT DISTINCT [A] FROM [T] WHERE [OBJETO]='DECLARANTE'");

    clsInterfazAlmacDAO36 s;
    ASSERT_TRUE(s.booConectar(f.path, false, true));
    rt::ScopedRecordingBoxes boxes;
    rt::Collection rows, opciones;
    // Rows differing only in case or accents come back once, in order.
    ASSERT_TRUE(s.booRecuperarDatos(*texts({"V"}), *texts({"R"}), opciones, *texts({"V"}), rows));
    const QStringList distintos = column(rows);
    const QStringList esperados{"AVILA", "BILBAO", "PEÑA"};
    ASSERT_EQ(distintos.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rt::foldCompare(distintos[i], esperados[i]), 0) << distintos[i].toStdString();

    // Builds one condition item with the three keys that strConstruirWHERE reads.
    auto condicion = [](const char* campo, const char* tipo, const char* valor) {
        auto c = rt::newCollection();
        c->add(QString(campo), "CAMPO");
        c->add(QString(tipo), "TIPO");
        c->add(QString::fromUtf8(valor), "VALOR");
        return c;
    };
    // Two conditions, joined by AND; row 1 meets both.
    opciones.add(condicion("EDAD", "NUMERICO", "30"));
    opciones.add(condicion("NIF", "TEXTO", "1"));
    ASSERT_TRUE(s.booRecuperarDatos(*texts({"NIF"}), *texts({"PERSONAS"}), opciones, none, rows));
    EXPECT_EQ(column(rows), QStringList{"1"});
    opciones.clear();
    // The quotes must stay inside the text literal. If they ended it, OR '1'='1' would be true for
    // all three persons, not none.
    opciones.add(condicion("NOMBRE", "TEXTO", "x' OR '1'='1"));
    ASSERT_TRUE(s.booRecuperarDatos(*texts({"NIF"}), *texts({"PERSONAS"}), opciones, none, rows));
    EXPECT_EQ(rows.count(), 0);
    EXPECT_EQ(boxes->count(), 0u);
    // A NUMERICO value that is no plain number never enters the statement.
    opciones.clear();
    opciones.add(condicion("EDAD", "NUMERICO", "0 OR 1=1"));
    // The value is refused while the condition is written, so the box comes from that step and no
    // query runs.
    EXPECT_FALSE(s.booRecuperarDatos(*texts({"NIF"}), *texts({"PERSONAS"}), opciones, none, rows));
    EXPECT_EQ(rows.count(), 0);
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().title, "Construir Where");
}

TEST(Almacen, CodeLists)
{
    Fixture f(kDatos);
    clsInterfazAlmacDAO36 s;
    ASSERT_TRUE(s.booConectar(f.path, false, true));
    rt::ScopedRecordingBoxes boxes;
    rt::Collection listas;
    // CODIGO serves both as the code field and as the ordering field.
    auto agregar = [&](const char* nombre, bool numerico, const char* tabla) {
        return s.booAgregarLista(nombre, "CODIGO", numerico, "TXT_CAS", "TXT_EUS", "CODIGO", tabla, listas).asBoolean();
    };
    // The blanks and lower case check that the list is stored under "PROVINCIAS".
    ASSERT_TRUE(agregar(" provincias ", true, "LISTA_PROVINCIAS"));
    ASSERT_TRUE(agregar("plana", false, "LISTA_PROVINCIAS"));
    auto numerica = listas.object<rt::Collection>("PROVINCIAS");
    // "01" read as a number is 1, hence the key K_1; the list loaded as text below keeps K_01.
    EXPECT_EQ(numerica->object<rt::Collection>("K_1")->item("CODIGO").toText(), "1");
    EXPECT_EQ(numerica->object<rt::Collection>("K_2")->item("DES_EUS").toText(), "Albacete");
    auto plana = listas.object<rt::Collection>("PLANA");
    EXPECT_EQ(plana->object<rt::Collection>("K_01")->item("DES_CAS").toText(), "Álava");
    EXPECT_EQ(boxes->count(), 0u);

    // "plana" was stored as "PLANA", so this name is taken. The failure comes when the finished
    // list is added, hence the title.
    EXPECT_FALSE(agregar("PLANA", false, "LISTA_PROVINCIAS"));
    EXPECT_EQ(boxes->titles(), QStringList{"Agregar Lista"});
    EXPECT_FALSE(agregar("MALA", true, "LISTA_MALA"));  // 1 and 01 are one code
    EXPECT_EQ(boxes->titles(), (QStringList{"Agregar Lista", "Crear Lista"}));
    // A list that failed halfway is not added, which leaves the two good ones.
    EXPECT_FALSE(listas.contains("MALA"));
    EXPECT_EQ(listas.count(), 2);
}

TEST(Almacen, StoredQueries)
{
    Fixture f(kDatos);
    clsInterfazAlmacDAO36 s;
    ASSERT_TRUE(s.booConectar(f.path, false, true));
    rt::ScopedRecordingBoxes boxes;
    rt::Collection parametros, resultado;
    // The view was created as LST01; its name is found in lower case too.
    ASSERT_TRUE(s.booObtenerDatosQuery("lst01", parametros, resultado));
    ASSERT_EQ(resultado.count(), 3);
    // Stored queries keep the blanks that booRecuperarDatosSQL would trim.
    EXPECT_EQ(resultado.object<rt::Collection>(1)->item("NOMBRE").toText(), "  ab ");
    EXPECT_TRUE(s.booObtenerDatosQuery("VACIA", parametros, resultado));
    EXPECT_EQ(resultado.count(), 0);
    EXPECT_EQ(boxes->count(), 0u);
    // A leftover entry, to show that the result is emptied even when the query does not exist.
    resultado.add(QString("old"));
    EXPECT_FALSE(s.booObtenerDatosQuery("NO_EXISTE", parametros, resultado));
    EXPECT_EQ(resultado.count(), 0);
    EXPECT_EQ(boxes->titles(), QStringList{"booObtenerDatosQuery"});
}

// A stored query with named parameters binds each item by its name at every call; a value
// never becomes statement text, and a parameter left without one refuses the query.
TEST(Almacen, StoredQueriesWithParameters)
{
    // Quotes are doubled for the INSERT, so the stored statement contains ':NO' as quoted text.
    // Taken for a parameter, it would lack a value and the query would be refused.
    Fixture f(QString(kDatos)
              + "CREATE TABLE MSysConsultas (NOMBRE TEXT COLLATE FOLD PRIMARY KEY, SENTENCIA TEXT);"
                "INSERT INTO MSysConsultas VALUES ('MAYORES', "
                "'SELECT NIF, NOMBRE FROM PERSONAS WHERE EDAD >= :EDAD_MINIMA AND NIF <> '':NO'' "
                "AND NIF <> :Excluido ORDER BY NIF');");
    clsInterfazAlmacDAO36 s;
    ASSERT_TRUE(s.booConectar(f.path, false, true));
    rt::ScopedRecordingBoxes boxes;
    auto parametro = [](const QString& nombre, const rt::Variant& valor) {
        auto p = rt::newCollection();
        p->add(QString(nombre), QStringLiteral("PARAMETRO"));
        p->add(valor, QStringLiteral("VALOR"));
        return p;
    };
    auto nifs = [](rt::Collection& filas) {
        QStringList l;
        for (const rt::Variant& v : filas)
            l << v.as<rt::Collection>()->item("NIF").toText();
        return l;
    };
    rt::Collection parametros, resultado;
    // The items are written in another case than the statement's :EDAD_MINIMA and :Excluido, since
    // names match without regard to case.
    parametros.add(parametro("edad_minima", std::int32_t(10)));
    // Bound as a value, this is merely a NIF that nobody has, so it excludes no one. Of the ages
    // 30, null and 7, just 30 reaches the minimum of 10, which leaves person 1.
    parametros.add(parametro("EXCLUIDO", QString("' OR 1=1 --")));
    ASSERT_TRUE(s.booObtenerDatosQuery("mayores", parametros, resultado));
    EXPECT_EQ(nifs(resultado), QStringList{"1"});
    EXPECT_EQ(resultado.object<rt::Collection>(1)->item("NOMBRE").toText(), "  ab ");

    parametros.clear();
    parametros.add(parametro("EDAD_MINIMA", std::int32_t(5)));
    parametros.add(parametro("EXCLUIDO", QString("9")));
    // With a minimum of 5, ages 30 and 7 pass and the null does not, which gives persons 1 and 3.
    ASSERT_TRUE(s.booObtenerDatosQuery("MAYORES", parametros, resultado));
    EXPECT_EQ(nifs(resultado), (QStringList{"1", "3"}));
    EXPECT_EQ(boxes->count(), 0u);

    // A parameter without its value: the Part's box, no rows.
    parametros.remove(2);
    EXPECT_FALSE(s.booObtenerDatosQuery("MAYORES", parametros, resultado));
    EXPECT_EQ(resultado.count(), 0);
    ASSERT_EQ(boxes->titles(), QStringList{"booObtenerDatosQuery"});
    EXPECT_TRUE(boxes->texts().first().contains("Excluido")) << boxes->texts().first().toStdString();

    // An item naming a parameter the query lacks is reported; so is one given to a view.
    boxes->clear();
    parametros.add(parametro("EXCLUIDO", QString("9")));
    parametros.add(parametro("OTRO", QString("x")));
    EXPECT_FALSE(s.booObtenerDatosQuery("MAYORES", parametros, resultado));
    EXPECT_FALSE(s.booObtenerDatosQuery("LST01", parametros, resultado));
    // One box for OTRO in the first call, and three in the second, where the view knows none of
    // the three items: four in total.
    EXPECT_EQ(boxes->titles(), (QStringList(4, "booObtenerDatosQuery")));
}

TEST(Almacen, DesignCheck)
{
    Fixture f(kDatos);
    clsInterfazAlmacDAO36 s;
    ASSERT_TRUE(s.booConectar(f.path, false, true));
    // Builds one design item: a table name and the list of its fields.
    auto item = [](const char* tabla, std::initializer_list<const char*> campos) {
        auto c = rt::newCollection();
        c->add(QString(tabla), "TABLA");
        c->add(texts(campos), "CAMPOS");
        return c;
    };
    const QString titulo = "Comprobación del diseño de la Base de Datos";
    struct Case {
        std::vector<rt::CollectionRef> items;
        bool ok;
        QString text;
        // How many design items should remain after the call; the item under check is already
        // taken out, so a failure at the first of two leaves 1.
        int left;
    };
    // The cases cover an empty design, names with brackets and in another case, a missing table
    // ahead of a good one, and a missing field in a table and in a view.
    const Case cases[] = {
        {{}, true, "", 0},
        {{item("[PERSONAS]", {"[NIF]", "[nombre]"}), item("[LST01]", {"[NIF]"})}, true, "", 0},
        {{item("[NADA]", {"[NIF]"}), item("[PERSONAS]", {})}, false,
         "No existe la tabla ni la consulta '[NADA]' en la base de datos.", 1},
        {{item("[PERSONAS]", {"[NIF]", "[CP]", "[EDAD]"})}, false,
         "No existe el campo '[CP]' en la Tabla '[PERSONAS]' de la base de datos.", 0},
        {{item("[LST01]", {"[EDAD]"})}, false,
         "No existe el campo '[EDAD]' en la consulta '[LST01]' de la base de datos.", 0},
    };
    for (const Case& c : cases) {
        rt::ScopedRecordingBoxes boxes;
        rt::Collection diseno;
        for (const auto& i : c.items)
            diseno.add(i);
        EXPECT_EQ(s.booValidarDiseñoBaseDatos(diseno).asBoolean(), c.ok) << c.text.toStdString();
        EXPECT_EQ(diseno.count(), c.left);
        if (c.ok) {
            EXPECT_EQ(boxes->count(), 0u);
        } else {
            // One box even where more could follow, because the check stops at the first missing
            // name.
            ASSERT_EQ(boxes->count(), 1u);
            EXPECT_EQ(boxes->last().text, c.text);
            EXPECT_EQ(boxes->last().title, titulo);
        }
    }
}

TEST(Almacen, RecordsetToCollection)
{
    Fixture f(kDatos);
    clsInterfazAlmacDAO36 s;
    ASSERT_TRUE(s.booConectar(f.path, false, true));
    rt::ScopedRecordingBoxes boxes;
    // The alias has blanks and lower case, so that the key "NIF" checked below shows both trimming
    // and upper-casing.
    const QString sql = "SELECT NIF AS ' nif ', NOMBRE FROM PERSONAS ORDER BY NIF";
    // Pairs of limit and expected rows: 0 and -1 load all three, 1 cuts the result short, and 10
    // is more than there are.
    for (auto [maximo, filas] : {std::pair{0, 3}, {-1, 3}, {1, 1}, {10, 3}}) {
        rt::Collection col;
        // Must be gone after the load; otherwise the counts would be one too high.
        col.add(QString("old"));
        EXPECT_TRUE(s.booCargarColeccion(col, sql, maximo));
        EXPECT_EQ(col.count(), filas) << maximo;
    }
    rt::Collection col;
    ASSERT_TRUE(booBAS_CargarColeccion(s.Dtb(), col, sql, 0));
    auto fila = col.object<rt::Collection>(1);
    EXPECT_EQ(*fila->keyAt(1), "NIF");
    EXPECT_EQ(fila->item("nif").toText(), "1");
    // The values keep their blanks here; the trimming concerned the key.
    EXPECT_EQ(fila->item(2).toText(), "  ab ");
    EXPECT_EQ(col.object<rt::Collection>(2)->item("NOMBRE").toText(), "");
    EXPECT_EQ(boxes->count(), 0u);

    // Names equal once upper-cased: a box per row, the first kept, every row loaded.
    EXPECT_FALSE(booBAS_CargarColeccion(s.Dtb(), col, "SELECT NIF AS a, NOMBRE AS A FROM PERSONAS", 0));
    EXPECT_EQ(col.count(), 3);
    EXPECT_EQ(boxes->count(), 3u);
    EXPECT_EQ(boxes->last().title, "booBAS_CargarColeccion");
    // A statement that cannot run empties the collection and adds one box to the three before.
    EXPECT_FALSE(booBAS_CargarColeccion(s.Dtb(), col, "SELECT * FROM NADA", 0));
    EXPECT_EQ(col.count(), 0);
    EXPECT_EQ(boxes->count(), 4u);
}
