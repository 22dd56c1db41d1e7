// The manager: defaults, rules from the rules database, lists, formats and settings.
#include "Banco.h"

#include "runtime/MessageBox.h"
#include "sqlite/Database.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(GesImportacion, DefaultsOfANewManager)
{
    rt::testing::ScratchFolders carpetas;
    clsGesImportacion g;
    EXPECT_EQ(g.strIdioma, "C");
    EXPECT_EQ(g.strNombre, "IMPORTACION");
    EXPECT_TRUE(g.strFicheroFormatoPersonalizado.isEmpty());
    EXPECT_TRUE(g.StrFicheroINI.endsWith("/Gestor Importaciones.INI"));
    EXPECT_EQ(g.PreguntaSiNo("¿Seguro?"), 0);
    EXPECT_EQ(g.strParametroIni("Fichero"), "");
}

TEST(GesImportacion, AManagerNeverInitialisedEndsWithoutABox)
{
    rt::testing::ScratchFolders carpetas;
    rt::ScopedRecordingBoxes cajas;
    { clsGesImportacion g; }
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join(" / ").toStdString();
}

TEST(GesImportacion, LoadsTheShippedEntitiesInOrderAndLanguage)
{
    rt::testing::ScratchFolders carpetas;
    for (const char* idioma : {"C", "E"}) {
        clsGesImportacion g;
        g.strIdioma = QString::fromLatin1(idioma);
        ASSERT_TRUE(g.booInicializar(banco::baseReglas()));
        ASSERT_EQ(g.colEntidades->count(), 3);
        EXPECT_EQ(g.entidad(1)->strNombre, "DECLARANTE");
        EXPECT_EQ(g.entidad(2)->strNombre, "PERCEPTOR");
        EXPECT_EQ(g.entidad(3)->strNombre, "GASTOS");
        EXPECT_EQ(g.entidad(1)->strDescripcionPlural, g.strIdioma == "E" ? "Aitortzaileak" : "Declarantes");
        EXPECT_FALSE(g.entidad(1)->booComprobarExistencia());
        EXPECT_TRUE(g.entidad(2)->booComprobarExistencia());
        EXPECT_TRUE(g.entidad(1)->booEsRaiz());
        EXPECT_EQ(g.entidad(2)->strPadre, "DECLARANTE");
        EXPECT_EQ(g.lngNumeroEntidad("  perceptor "), 2);
        EXPECT_EQ(g.lngNumeroEntidad("DECLARANTE"), 1);
        EXPECT_EQ(g.lngNumeroEntidad("OTRA"), 0);
        EXPECT_FALSE(g.objGestorMensajes->strMensaje("M_CANCELAR").isEmpty());
    }
}

// A rules table of our own: ORDER, names upper-cased and trimmed, associations, a duplicate.
TEST(GesImportacion, EntityTableEdgeCases)
{
    rt::testing::ScratchFolders carpetas;
    const QString bdl = carpetas.file("reglas.mdb");
    {
        auto bd = db::Database::create(bdl);
        bd->execute("CREATE TABLE IMPORTACION_MENSAJES (CODIGO TEXT, DES_CAS TEXT, DES_EUS TEXT)");
        bd->execute("CREATE TABLE IMPORTACION_ENTIDADES (ENTIDAD TEXT, DES_CAS TEXT, DES_EUS TEXT, DES_PLURAL_CAS TEXT,"
                    " DES_PLURAL_EUS TEXT, PADRE TEXT, LISTA_MSG_CAS TEXT, LISTA_MSG_EUS TEXT, LISTA_CODIGO TEXT,"
                    " LISTA_CAMPO TEXT, TIPO_REGISTRO TEXT, RECHAZO_CAS TEXT, RECHAZO_EUS TEXT, FRASE1_CAS TEXT,"
                    " FRASE2_CAS TEXT, FRASE3_CAS TEXT, FRASE4_CAS TEXT, FRASE1_EUS TEXT, FRASE2_EUS TEXT,"
                    " FRASE3_EUS TEXT, FRASE4_EUS TEXT, ENTIDAD_ASOCIADA TEXT, ORDEN INTEGER)");
        auto fila = [&](const QString& ent, const QString& padre, const QString& frase, const QString& asoc, int orden) {
            bd->execute(QString("INSERT INTO IMPORTACION_ENTIDADES VALUES ('%1',' Uno ','Bat','Unos','Batzuk','%2',"
                                "'','','','',' 2 ','r','r','%3','','','','','','','','%4',%5)")
                            .arg(ent, padre, frase, asoc)
                            .arg(orden));
        };
        fila(" hijo ", "padre", " -", "PADRE, OTRO", 2);
        fila("PADRE", "PADRE", "-", "", 1);
        fila("OTRO", "PADRE", "--", "", 3);
        fila("padre", "PADRE", "-", "", 4);
        fila("ULTIMO", "ULTIMO", "-", "", 5);
    }
    rt::ScopedRecordingBoxes cajas;
    clsGesImportacion g;
    EXPECT_FALSE(g.booInicializar(bdl));
    ASSERT_EQ(g.colEntidades->count(), 3);  // the duplicate stops the load; ULTIMO is never read
    EXPECT_EQ(g.entidad(1)->strNombre, "PADRE");
    auto hijo = g.entidad(2);
    EXPECT_EQ(hijo->strNombre, "HIJO");
    EXPECT_EQ(hijo->strDescricion, " Uno ");
    EXPECT_EQ(hijo->strTipoRegistro, "2");
    EXPECT_TRUE(hijo->booComprobarExistencia());          // " -" is not "-"
    EXPECT_TRUE(g.entidad(3)->booComprobarExistencia());  // "--"
    ASSERT_EQ(hijo->colEntidadesAsociadas->count(), 2);
    EXPECT_EQ(hijo->colEntidadesAsociadas->item(2).toText(), "OTRO");
    EXPECT_TRUE(g.entidad(1)->colEntidadesDependientes->contains("HIJO"));
    EXPECT_TRUE(g.entidad(3)->colEntidadesDependientes->contains("HIJO"));
    EXPECT_TRUE(cajas->texts().contains("Error al cargar la entidad 'PADRE'"));
}

TEST(GesImportacion, ListsAndFormatsByTrimmedUpperCasedName)
{
    rt::testing::ScratchFolders carpetas;
    rt::ScopedRecordingBoxes cajas;
    clsGesImportacion g;
    auto primera = rt::newCollection();
    EXPECT_TRUE(g.booAgregarListaCOL(primera, "  lst_uno "));
    EXPECT_FALSE(g.booAgregarListaCOL(rt::newCollection(), "LST_UNO"));
    EXPECT_EQ(g.colListas->object<rt::Collection>("LST_UNO"), primera);
    EXPECT_EQ(cajas->last().text, "Error al agregar la lista 'LST_UNO'");

    cajas->clear();
    EXPECT_TRUE(g.booAgregarFormato("gaz2002", carpetas.file("no_existe.txt"), "Formato", false));
    EXPECT_EQ(g.colFormatosImportacion->count(), 0);
    EXPECT_TRUE(g.booAgregarFormato("gaz2002", banco::ficheroFormatos(), "Formato", false));
    EXPECT_TRUE(g.colFormatosImportacion->contains("GAZ2002"));
    EXPECT_FALSE(g.booAgregarFormato("GAZ2002", banco::ficheroFormatos(), "Otro", false));
    EXPECT_EQ(g.colFormatosImportacion->object<clsFtoImportacion>(1)->strDescripcion, "Formato");

    // A list from a query of a database.
    const QString bd = carpetas.file("lista.mdb");
    {
        auto d = db::Database::create(bd);
        d->execute("CREATE TABLE LST01 (NIF TEXT, C020_NOMBRE TEXT)");
        d->execute("INSERT INTO LST01 VALUES ('11111111H', 'UNO')");
    }
    EXPECT_TRUE(g.booAgregarListaSQL("SELECT * FROM LST01", bd, "LST_RETENEDORES"));
    EXPECT_EQ(g.colListas->object<rt::Collection>("LST_RETENEDORES")->count(), 1);
    EXPECT_FALSE(g.booAgregarListaSQL("SELECT * FROM LST01", carpetas.file("nada.mdb"), "OTRA"));
}

TEST(GesImportacion, RemembersSettingsOfSectionImportacion)
{
    rt::testing::ScratchFolders carpetas;
    clsGesImportacion g;
    g.StrFicheroINI = carpetas.file("g.ini");
    EXPECT_EQ(g.strParametroIni("Fichero"), "");
    g.setStrParametroIni("Fichero", "/datos/x.txt");
    EXPECT_EQ(g.strParametroIni("Fichero"), "/datos/x.txt");
}

} // namespace
