#include "GesMen_Mensajes.h"
#include "runtime/MessageBox.h"
#include "sqlite/Database.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace GesMen;

namespace {
QString makeDb(QTemporaryDir& d, const QStringList& extra = {})
{
    const QString path = d.filePath("TESVA_BDL.MDB");
    auto db = db::Database::create(path);
    db->execute("CREATE TABLE MENSAJES (OBJETO TEXT COLLATE FOLD, CODIGO INTEGER, TXT_CAS TEXT, TXT_EUS TEXT)");
    db->execute("INSERT INTO MENSAJES VALUES ('CON', 1, ' Aceptar ', 'Onartu')");
    db->execute("INSERT INTO MENSAJES VALUES ('CON', 2, 'Cancelar', 'Ezeztatu')");
    db->execute("INSERT INTO MENSAJES VALUES ('PAN', 38, 'Nombre', 'Izena')");
    db->execute("INSERT INTO MENSAJES VALUES ('O''X', 1, 'comilla', 'komatxoa')");
    for (int i = 1; i <= 501; ++i)
        db->execute(QString("INSERT INTO MENSAJES VALUES ('LIS', %1, 'lista %1', 'zerrenda %1')").arg(i));
    for (const QString& s : extra)
        db->execute(s);
    db->close();
    return path;
}
}

TEST(GestorMensajes, PreloadedGroupsAndTheImmediatePath)
{
    QTemporaryDir d;
    const QString path = makeDb(d);
    rt::ScopedRecordingBoxes boxes;
    clsGestorMensajes m;
    ASSERT_TRUE(m.booInicializar(path, " con ", "CON"));
    EXPECT_EQ(m.strMensaje("con", 1, "C"), "Aceptar");
    EXPECT_EQ(m.strMensaje("CON", 1, " e "), "Onartu");
    EXPECT_EQ(m.strMensaje("CON", 1, "EUS"), "Aceptar");
    EXPECT_EQ(m.strMensaje("CON", 1, ""), "Aceptar");
    EXPECT_EQ(boxes->count(), 0u);
    EXPECT_EQ(m.strMensaje("CON", 99, "C"), "");
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().title, "Mensaje");
    EXPECT_EQ(boxes->last().text, "No se encuentra el mensaje número '99':'C' en la tabla 'CON'");

    EXPECT_EQ(m.strMensaje("pan ", 38, "e"), "Izena");
    EXPECT_EQ(m.entradasCache(), 1);
    EXPECT_EQ(clsGestorMensajes::strClaveCache("pan", 38, "e"), "PAN_000038_E");
    EXPECT_EQ(m.strMensajeInmediato("PAN", 38, "E"), "Izena");
    EXPECT_EQ(m.entradasCache(), 1);
    EXPECT_EQ(m.strMensaje("PAN", 39, "C"), "");  // missing outside the preloaded groups: silent
    EXPECT_EQ(m.entradasCache(), 1);
    EXPECT_EQ(m.strMensaje("O'X", 1, "C"), "comilla");  // a quote in a group name is just a value
    EXPECT_EQ(boxes->count(), 1u);

    EXPECT_TRUE(m.booCargarTablaMensajes("PAN"));
    EXPECT_TRUE(m.booCargarTablaMensajes(" pan "));
    EXPECT_FALSE(m.booCargarTablaMensajes("  "));
    EXPECT_EQ(m.strMensaje("PAN", 38, "C"), "Nombre");
}

TEST(GestorMensajes, CacheIsFirstInFirstOut)
{
    QTemporaryDir d;
    const QString path = makeDb(d);
    rt::ScopedRecordingBoxes boxes;
    clsGestorMensajes m;
    ASSERT_TRUE(m.booInicializar(path, "CON", "CON"));
    for (int i = 1; i <= 500; ++i)
        ASSERT_EQ(m.strMensaje("LIS", i, "C"), QString("lista %1").arg(i));
    EXPECT_EQ(m.entradasCache(), 500);
    EXPECT_EQ(m.strMensaje("LIS", 1, "C"), "lista 1");  // read again: not moved
    EXPECT_EQ(m.strMensaje("LIS", 501, "C"), "lista 501");
    EXPECT_EQ(m.entradasCache(), 500);
    // The first text cached is gone: the database is asked again (and answers).
    auto probe = db::Database::open(path, false, false);
    probe->execute("UPDATE MENSAJES SET TXT_CAS = 'cambiado' WHERE OBJETO = 'LIS' AND CODIGO IN (1, 2)");
    probe->close();
    EXPECT_EQ(m.strMensaje("LIS", 1, "C"), "cambiado");
    EXPECT_EQ(m.strMensaje("LIS", 3, "C"), "lista 3");  // still cached
}

TEST(GestorMensajes, Failures)
{
    QTemporaryDir d;
    const QString path = makeDb(d, {"INSERT INTO MENSAJES VALUES ('DUP', 5, 'a', 'b')",
                                    "INSERT INTO MENSAJES VALUES ('DUP', 5, 'c', 'd')",
                                    "INSERT INTO MENSAJES VALUES ('VAC', 1, 'a', NULL)"});
    {
        rt::ScopedRecordingBoxes boxes;
        clsGestorMensajes m;
        EXPECT_FALSE(m.booInicializar(path, "CON", "DUP"));
        EXPECT_EQ(boxes->titles(), QStringList({"Agregar Mensaje", "Agregar Mensaje"}));
        EXPECT_TRUE(m.booCargarTablaMensajes("DUP"));  // already the local table
        EXPECT_EQ(m.strMensaje("DUP", 5, "C"), "a");
        EXPECT_FALSE(m.booCargarTablaMensajes("VAC"));
        EXPECT_EQ(boxes->last().title, "Cargar Tabla");
    }
    {
        rt::ScopedRecordingBoxes boxes;
        clsGestorMensajes m;
        EXPECT_EQ(m.strMensaje("PAN", 38, "C"), "");
        EXPECT_EQ(boxes->last().title, "Mensaje Inmediato");
        EXPECT_EQ(m.strMensaje("", 1, "C"), "");
        EXPECT_EQ(boxes->last().title, "Mensaje");
        EXPECT_FALSE(m.booInicializar(d.filePath("none.mdb"), "CON", "CON"));
        EXPECT_EQ(boxes->last().title, "Conectar Servidor de Mensajes");
    }
}
