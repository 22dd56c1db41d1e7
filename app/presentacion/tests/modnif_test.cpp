#include "BaseNif.h"
#include "clsModNifPublica.h"

#include "runtime/MessageBox.h"
#include "testing/TestFolders.h"

#include <gtest/gtest.h>

namespace {

class ModNif : public ::testing::Test {
protected:
    void SetUp() override
    {
        bd = prueba::crearBaseNif(carpetas.file(QStringLiteral("TESVA_BDE.MDB")));
        mod.strMSG_NifCoincidente = QStringLiteral("Ya es de");
        mod.strMSG_DeseaContinuar = QStringLiteral("¿Seguir?");
        mod.strTablaPersonas = QStringLiteral("PERSONAS");
        mod.strCampoNifPersonas = QStringLiteral("NIF");
        mod.strCampoNombrePersonas = QStringLiteral("NOMBRE");
        for (const char* t : {"PRESENTADOR", "DECLARANTE", "PERCEPTOR"})
            ASSERT_TRUE(mod.booAgregarTabla(QString::fromLatin1(t), QStringLiteral("NIF")));
    }
    QString volcado(const QString& tabla)
    {
        QString s;
        auto rs = bd->openRecordset(QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral(" ORDER BY 1, 2"));
        for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
            for (int i = 0; i < rs->fieldCount(); ++i)
                s += (rs->value(i).isNull() ? QStringLiteral("<null>") : rs->value(i).toText()) + u'|';
            s += u'\n';
        }
        return s;
    }
    int filas(const QString& sql) { return bd->openRecordset(sql)->recordCount(); }
    bool cambiar(const QString& tabla, const QString& anterior, const QString& nuevo, const QString& campo = {},
                 const rt::Variant& valor = {})
    {
        return mod.booModificacionNif(tabla, QStringLiteral("NIF"), QStringLiteral("DUPLICADO"), anterior, nuevo, bd,
                                      mensaje, campo, valor, existente);
    }

    rt::testing::ScratchFolders carpetas;
    rt::ScopedRecordingBoxes cajas;
    db::DatabaseRef bd;
    clsModNifPublica mod;
    QString mensaje = QStringLiteral("x");
    bool existente = true;
};

TEST_F(ModNif, UnusedNifDropsTheOrphanPersonAndCopiesTheOldOne)
{
    // 44444444A is a persons row no table refers to: it goes, the copy of 22222222J takes its place.
    EXPECT_TRUE(cambiar(QStringLiteral("PERCEPTOR"), QStringLiteral("22222222J"), QStringLiteral("44444444A")));
    EXPECT_EQ(mensaje, QString());
    EXPECT_FALSE(existente);
    EXPECT_EQ(cajas->count(), 0u);
    EXPECT_EQ(filas("SELECT * FROM PERSONAS WHERE NIF = '44444444A' AND NOMBRE = 'PERCEPTOR DOS' AND "
                    "DOMICILIO = 'Calle 5'"), 1);
    EXPECT_EQ(filas("SELECT * FROM PERSONAS WHERE NIF = '22222222J'"), 1);
    EXPECT_EQ(filas("SELECT * FROM PERCEPTOR WHERE NIF = '44444444A' AND COD_PER = 2"), 1);
}

TEST_F(ModNif, NifOfANamedPersonAsksAndNoLeavesEverything)
{
    const QString antes = volcado("PERSONAS") + volcado("PERCEPTOR");
    cajas->script({rt::BoxAnswer::No});
    EXPECT_FALSE(cambiar(QStringLiteral("PERCEPTOR"), QStringLiteral("22222222J"), QStringLiteral("A0000001")));
    ASSERT_EQ(cajas->count(), 1u);
    EXPECT_EQ(cajas->last().text, QStringLiteral("Ya es de\r\n\r\nA0000001 - PRESENTADOR SA\r\n\r\n¿Seguir?"));
    EXPECT_EQ(cajas->last().title, QStringLiteral("Orbeldia"));
    EXPECT_EQ(cajas->last().buttons, rt::BoxButtons::YesNoCancel);
    EXPECT_EQ(mensaje, QString());
    EXPECT_FALSE(existente);
    EXPECT_EQ(volcado("PERSONAS") + volcado("PERCEPTOR"), antes);
}

TEST_F(ModNif, YesTakesOverTheExistingPersonWithoutACopy)
{
    cajas->script({rt::BoxAnswer::Yes});
    EXPECT_TRUE(cambiar(QStringLiteral("PERCEPTOR"), QStringLiteral("22222222J"), QStringLiteral("A0000001")));
    EXPECT_TRUE(existente);
    EXPECT_EQ(filas("SELECT * FROM PERSONAS"), 7);
    EXPECT_EQ(filas("SELECT * FROM PERCEPTOR WHERE NIF = 'A0000001' AND COD_PER = 2"), 1);
}

TEST_F(ModNif, YesWithADuplicateKeyGivesTheDuplicateText)
{
    // Declarant B0000003 already has perceptor 11111111H: moving 33333333P onto it duplicates.
    cajas->script({rt::BoxAnswer::Yes});
    const QString antes = volcado("PERSONAS") + volcado("PERCEPTOR");
    EXPECT_FALSE(cambiar(QStringLiteral("PERCEPTOR"), QStringLiteral("33333333P"), QStringLiteral("11111111H")));
    EXPECT_EQ(mensaje, QStringLiteral("DUPLICADO"));
    EXPECT_TRUE(existente);
    EXPECT_EQ(volcado("PERSONAS") + volcado("PERCEPTOR"), antes);
}

TEST_F(ModNif, NifInUseWithAnEmptyNameChangesWithoutAsking)
{
    EXPECT_TRUE(cambiar(QStringLiteral("PERCEPTOR"), QStringLiteral("22222222J"), QStringLiteral("33333333P")));
    EXPECT_EQ(cajas->count(), 0u);
    EXPECT_FALSE(existente);
    EXPECT_EQ(filas("SELECT * FROM PERCEPTOR WHERE NIF = '33333333P'"), 2);
}

TEST_F(ModNif, AnOptionalColumnNarrowsTheRows)
{
    // 11111111H is perceptor 1 of B0000002 and perceptor 3 of B0000003: only code 3 changes.
    EXPECT_TRUE(cambiar(QStringLiteral("PERCEPTOR"), QStringLiteral("11111111H"), QStringLiteral("55555555K"),
                        QStringLiteral("COD_PER"), rt::Variant(std::int32_t(3))));
    EXPECT_EQ(filas("SELECT * FROM PERCEPTOR WHERE NIF = '55555555K' AND COD_PER = 3"), 1);
    EXPECT_EQ(filas("SELECT * FROM PERCEPTOR WHERE NIF = '11111111H' AND COD_PER = 1"), 1);
    // The persons name with its apostrophe is copied as it stands, the null address stays null.
    EXPECT_EQ(filas("SELECT * FROM PERSONAS WHERE NIF = '55555555K' AND NOMBRE = 'O''NEILL PERCEPTOR' AND "
                    "DOMICILIO IS NULL"), 1);
}

TEST_F(ModNif, NoPersonForEitherNifFailsSilentlyAndChangesNothing)
{
    bd->execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
    bd->execute(QStringLiteral("INSERT INTO PERCEPTOR VALUES ('B0000002', '66666666Q', '0', 9)"));
    bd->execute(QStringLiteral("PRAGMA foreign_keys = ON"));
    const QString antes = volcado("PERSONAS") + volcado("PERCEPTOR");
    EXPECT_FALSE(cambiar(QStringLiteral("PERCEPTOR"), QStringLiteral("66666666Q"), QStringLiteral("77777777B")));
    EXPECT_EQ(mensaje, QString());
    EXPECT_EQ(cajas->count(), 0u);
    EXPECT_EQ(volcado("PERSONAS") + volcado("PERCEPTOR"), antes);
}

TEST_F(ModNif, AFailureAfterTheOrphanDeleteLeavesThePersonsAsTheyWere)
{
    // A table of codes keyed by NIF that is not registered: the new NIF looks unused, its orphan
    // persons row is deleted, then the table's own key refuses the update.
    bd->execute(QStringLiteral("CREATE TABLE CODIGOS (NIF TEXT PRIMARY KEY, CODIGO INTEGER)"));
    bd->execute(QStringLiteral("INSERT INTO CODIGOS VALUES ('44444444A', 1)"));
    bd->execute(QStringLiteral("INSERT INTO CODIGOS VALUES ('22222222J', 2)"));
    const QString antes = volcado("PERSONAS") + volcado("CODIGOS");
    EXPECT_FALSE(cambiar(QStringLiteral("CODIGOS"), QStringLiteral("22222222J"), QStringLiteral("44444444A")));
    EXPECT_EQ(mensaje, QStringLiteral("DUPLICADO"));
    EXPECT_EQ(volcado("PERSONAS") + volcado("CODIGOS"), antes);
    // The connection is usable again afterwards; the declarant's perceptors follow its NIF.
    EXPECT_TRUE(cambiar(QStringLiteral("DECLARANTE"), QStringLiteral("B0000003"), QStringLiteral("B0000009")));
    EXPECT_EQ(filas("SELECT * FROM PERCEPTOR WHERE NIF_DEC = 'B0000009'"), 2);
}

TEST_F(ModNif, AnotherEngineErrorComesBackAsItsText)
{
    EXPECT_FALSE(cambiar(QStringLiteral("NO_EXISTE"), QStringLiteral("22222222J"), QStringLiteral("88888888Y")));
    EXPECT_FALSE(mensaje.isEmpty());
    EXPECT_NE(mensaje, QStringLiteral("DUPLICADO"));
    EXPECT_EQ(filas("SELECT * FROM PERSONAS WHERE NIF = '88888888Y'"), 0);
}

} // namespace
