// The error text file, the heading messages and the whole-return blocks.
#include "Fixture.h"
#include "clsGesVal188.h"
#include "runtime/MessageBox.h"
#include "testing/TestFolders.h"

#include <QFile>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using fixture::bloque;
using fixture::registro;

namespace {

// Drives the error text file writer, the search for existing errors, the message store and the
// whole-return block builder, and compares what they leave behind down to single bytes and items.
// The set-up gives val no object manager and an empty list collection, so the tests bring their
// own blocks and data. tresBloques and kRunTresBloques belong together: the second is the exact
// output for the first under the texts in mensajes. The recorded boxes are checked beside the
// return value, because a call can answer true and still have shown one.
class Errores : public ::testing::Test {
protected:
    Errores()
    {
        val.booInicializar(nullptr, rt::newCollection(), "PRESENTADOR", "DECLARANTE", "DEC_188", "PERCEPTOR", "OTROS",
                           "Titulo");
        mensajes = fixture::lista({fixture::fila("2", "NIF no válido", "IFZ okerra"),
                                   fixture::fila("9", "Teléfono incorrecto", "Telefono okerra")});
    }
    QString ruta() const { return rt::folders::join(rt::folders::data(), "Errores.txt"); }
    // The marker keeps a missing file apart from an existing empty one, which the locked-file test
    // depends on.
    QByteArray contenido() const
    {
        QFile f(ruta());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
    }

    // Members are built in this order and destroyed in reverse, so the folders and the box
    // recorder are in place before val exists and outlast it.
    rt::testing::ScratchFolders carpetas;
    rt::ScopedRecordingBoxes cajas;
    clsGesVal188 val;
    rt::CollectionRef mensajes;
};

const QByteArray kRaya(41, '-');

// The heading block, a block without records and a block with two records.
rt::CollectionRef tresBloques()
{
    // The second block has no records and leaves no trace in the expected run. Record 9 has no
    // CMP1, so its line ends in two blanks.
    auto c = rt::newCollection();
    c->add(bloque("Modelo 188", "Empresa SA", {}));
    c->add(bloque("Retenedor", "Empresa SA", {}));
    c->add(bloque("Perceptor", "Pérez", {registro(2, "PERCEPTOR", "NIF"), registro(9, "PERCEPTOR")}));
    return c;
}

// Seven lines: four for the framed heading, one for the block title and two for the records.
// Accented letters are single bytes, E9 for é and E1 for á. The literal is split after \xE9
// because the f of "fono" is a hexadecimal digit and would be read as part of the escape.
const QByteArray kRunTresBloques = kRaya + "\r\n" + " * Modelo 188\r\n" + "   Empresa SA * \r\n" + kRaya + "\r\n" +
                                   " - Perceptor P\xE9rez - \r\n" + "   2 Grave NIF no v\xE1lido NIF \r\n" +
                                   "   9 Grave Tel\xE9" "fono incorrecto  \r\n";

} // namespace

TEST_F(Errores, WritesOneRunByteExactInWindows1252)
{
    auto c = tresBloques();
    EXPECT_TRUE(val.booMostrarErrores(*c, *mensajes));
    EXPECT_EQ(contenido(), kRunTresBloques);
    EXPECT_EQ(cajas->count(), 0u);

    // A second run goes below the first.
    EXPECT_TRUE(val.booMostrarErrores(*c, *mensajes));
    EXPECT_EQ(contenido(), kRunTresBloques + kRunTresBloques);
}

TEST_F(Errores, NoRecordsNoFile)
{
    auto c = rt::newCollection();
    c->add(bloque("Modelo 188", "Empresa SA", {}));
    c->add(bloque("Retenedor", "Empresa SA", {}));
    EXPECT_FALSE(val.booExistenErrores(*c));
    // Having nothing to write counts as success, and headings alone do not create the file.
    EXPECT_TRUE(val.booMostrarErrores(*c, *mensajes));
    EXPECT_FALSE(QFile::exists(ruta()));
    EXPECT_EQ(cajas->count(), 0u);
}

TEST_F(Errores, UnknownCodeGivesItsBoxAndAnEmptyMessage)
{
    auto c = rt::newCollection();
    c->add(bloque("T1", "T2", {}));
    c->add(bloque("B1", "B2", {registro(777, "DECLARANTE", "CP")}));
    EXPECT_TRUE(val.booMostrarErrores(*c, *mensajes));
    // The line is written even without a text: the empty message leaves two blanks between "Grave"
    // and CP.
    EXPECT_EQ(contenido(), kRaya + "\r\n * T1\r\n   T2 * \r\n" + kRaya + "\r\n - B1 B2 - \r\n   777 Grave  CP \r\n");
    ASSERT_EQ(cajas->count(), 1u);
    EXPECT_EQ(cajas->last().title, "Mensaje de Error");
}

TEST_F(Errores, ALockedFileLosesEachLineWithItsOwnBox)
{
    QFile::remove(ruta());
    const int fd = ::open(QFile::encodeName(ruta()).constData(), O_WRONLY | O_CREAT, 0666);
    ASSERT_GE(fd, 0);
    // An flock lock belongs to the open file description, so it also holds against a second open
    // of the same file within this process.
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);

    auto c = tresBloques();
    EXPECT_TRUE(val.booMostrarErrores(*c, *mensajes));
    EXPECT_EQ(cajas->count(), 7u);  // every line of the run
    for (const QString& t : cajas->titles())
        EXPECT_EQ(t, "Escribir en fichero de errores");
    ::close(fd);
    // The file exists, created by the open above, but not one line got into it.
    EXPECT_EQ(contenido(), QByteArray());

    // Released, the next run writes normally.
    cajas->clear();
    EXPECT_TRUE(val.booMostrarErrores(*c, *mensajes));
    EXPECT_EQ(contenido(), kRunTresBloques);
    EXPECT_EQ(cajas->count(), 0u);
}

TEST_F(Errores, ExistenErroresLooksIntoEveryBlock)
{
    auto c = rt::newCollection();
    c->add(bloque("T", "", {}));
    EXPECT_FALSE(val.booExistenErrores(*c));
    c->add(bloque("B", "", {}));
    c->add(bloque("C", "", {registro(1, "PERCEPTOR", "NIF")}));
    EXPECT_TRUE(val.booExistenErrores(*c));

    // A block without its record collection ends the search as a fault, answering true.
    auto roto = rt::newCollection();
    // This block has a single item, while the records are expected in the third.
    auto b = rt::newCollection();
    b->add(QStringLiteral("solo"));
    roto->add(b);
    EXPECT_TRUE(val.booExistenErrores(*roto));
    ASSERT_EQ(cajas->count(), 1u);
    EXPECT_EQ(cajas->last().title, "Existen Errores");
}

TEST_F(Errores, MessagesKeepTheFirstTextOfAKey)
{
    val.VaciarMsg();  // on an empty collection: nothing happens
    EXPECT_EQ(cajas->count(), 0u);
    val.AgregarMsg("Resumen del modelo ", "K_1");
    // Keys are compared without regard to case, so this is a duplicate of "K_1": it is refused
    // with a box and the first text stays.
    val.AgregarMsg("otro", "k_1");
    ASSERT_EQ(cajas->count(), 1u);
    EXPECT_EQ(cajas->last().title, "Agregar mensaje al Gestor de Validaciones");

    rt::Collection datos;
    auto dec = rt::newCollection();
    dec->add(QStringLiteral("EMPRESA SA"), "NOMBRE");
    auto per = rt::newCollection();
    per->add(QStringLiteral("0"), "COD_REP");
    per->add(QStringLiteral("PEREZ"), "NOMBRE");
    per->add(QStringLiteral("MENOR"), "NOMBRE_REP");
    datos.add(dec, "DECLARANTE");
    datos.add(per, "PERCEPTOR");
    // Left null on purpose: the call has to supply the collection itself.
    rt::CollectionRef bloques;
    EXPECT_TRUE(val.booValidarModelo188(datos, bloques, "C"));
    // The number is appended straight to the message, so the blank between them must come from the
    // message text. With the messages emptied, "188" stands alone.
    EXPECT_EQ(bloques->object<rt::Collection>("Titulo")->item(1).asString(), "Resumen del modelo 188");

    val.VaciarMsg();
    EXPECT_TRUE(val.booValidarModelo188(datos, bloques, "C"));
    EXPECT_EQ(bloques->object<rt::Collection>("Titulo")->item(1).asString(), "188");
}

TEST_F(Errores, Modelo188BuildsTitleDeclarantAndPerceptorBlocks)
{
    val.AgregarMsg("M", "K_1");
    val.AgregarMsg("Declarante: ", "K_2");
    val.AgregarMsg("Retenedor", "K_3");
    val.AgregarMsg("Perceptor", "K_4");
    struct Caso {
        QString codRep, nombreBloque;
    };
    // Only the exact text "0" selects NOMBRE. COD_REP is not trimmed here, so " 0" selects
    // NOMBRE_REP, unlike in the perceptor rules.
    for (const Caso& caso : {Caso{"0", "PEREZ"}, Caso{"1", "MENOR"}, Caso{" 0", "MENOR"}}) {
        SCOPED_TRACE(caso.codRep.toStdString());
        rt::Collection datos;
        auto dec = rt::newCollection();
        dec->add(QStringLiteral("EMPRESA SA"), "NOMBRE");
        auto per = rt::newCollection();
        per->add(caso.codRep, "COD_REP");
        per->add(QStringLiteral("PEREZ"), "NOMBRE");
        per->add(QStringLiteral("MENOR"), "NOMBRE_REP");
        datos.add(dec, "DECLARANTE");
        datos.add(per, "PERCEPTOR");

        rt::CollectionRef bloques = rt::newCollection();
        // An old entry that must be gone afterwards, otherwise the count would be 4.
        bloques->add(QStringLiteral("viejo"));
        EXPECT_TRUE(val.booValidarModelo188(datos, bloques, "C"));
        ASSERT_EQ(bloques->count(), 3);
        EXPECT_EQ(*bloques->keyAt(1), "Titulo");
        EXPECT_EQ(*bloques->keyAt(2), "DECLARANTE");
        EXPECT_EQ(*bloques->keyAt(3), "PERCEPTOR");
        // Uses EXPECT because an ASSERT returns without a value and would not compile in a lambda
        // that returns a string.
        auto items = [&](int i) {
            auto b = bloques->object<rt::Collection>(i);
            EXPECT_EQ(b->count(), 3);
            EXPECT_EQ(b->object<rt::Collection>(3)->count(), 0);
            return b->item(1).asString() + "|" + b->item(2).asString();
        };
        EXPECT_EQ(items(1), "M188|Declarante: EMPRESA SA");
        EXPECT_EQ(items(2), "Retenedor|EMPRESA SA");
        EXPECT_EQ(items(3), "Perceptor|" + caso.nombreBloque);
    }
    EXPECT_EQ(cajas->count(), 0u);
}

TEST_F(Errores, Modelo188WithoutThePerceptorStillAddsItsBlock)
{
    rt::Collection datos;
    auto dec = rt::newCollection();
    dec->add(QStringLiteral("EMPRESA SA"), "NOMBRE");
    datos.add(dec, "DECLARANTE");
    rt::CollectionRef bloques;
    EXPECT_FALSE(val.booValidarModelo188(datos, bloques, "C"));
    ASSERT_EQ(cajas->count(), 1u);
    EXPECT_EQ(cajas->last().title, "Validar Modelo188");
    ASSERT_EQ(bloques->count(), 3);
    auto b = bloques->object<rt::Collection>("PERCEPTOR");
    // With the name missing, the record collection moves up from third to second place, so code
    // reading item 3 of this block would fail.
    ASSERT_EQ(b->count(), 2);  // the name is left out
    EXPECT_EQ(b->item(2).type(), rt::vbObject);
}
