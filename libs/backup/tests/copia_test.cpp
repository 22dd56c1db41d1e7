/*
 * Runs the backup manager against real files in scratch folders and judges it by the bytes, folder
 * listings and message boxes it leaves. Entorno prepares a data folder with one database, replaces
 * the message boxes with recorded ones and hands out managers with a fixed clock; VentanasFalsas
 * answers for the user and logs the progress window. A typical test saves through Entorno, takes
 * the backup apart with kdv_test, alters a member or the digest block, puts it together again and
 * restores it. The answer of the windows and the scripted box answers have to be set before the
 * save or restore that uses them. Two tests exercise the rules of the save and restore windows
 * alone, without the manager.
 */
#include "BFG_FIC.h"
#include "Compresor.h"
#include "Dcl.h"
#include "F_GUARDAR.h"
#include "Kdv.h"
#include "ModeloAvance.h"
#include "clsGestorCopiaSeguridad.h"
#include "runtime/FileCopy.h"
#include "runtime/MessageBox.h"
#include "testing/FileModes.h"
#include "testing/RawFiles.h"
#include "testing/TestFolders.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <gtest/gtest.h>

using rt::testing::readRaw;
using rt::testing::writeRaw;

namespace {
// Windows that answer as scripted and remember what they were asked.
class VentanasFalsas : public VentanasCopiaSeguridad {
public:
    // Both guardar and elegir return this same answer, so a test sets it again before a run that
    // needs another path. Entorno::salvar and Entorno::restaurar overwrite it.
    Respuesta respuesta;
    QString idioma, carpeta, archivo;
    std::vector<ExtensionCopia> extensiones;
    int veces = 0;
    Respuesta guardar(const QString& i, const QString& c, const QString& a) override
    {
        ++veces;
        idioma = i, carpeta = c, archivo = a;
        return respuesta;
    }
    Respuesta elegir(const QString& i, const QString& c, const std::vector<ExtensionCopia>& e) override
    {
        ++veces;
        idioma = i, carpeta = c, extensiones = e;
        return respuesta;
    }
    // What the progress windows were told; the cancel button is pressed at the window's
    // `cancelarEn`-th running of events (never when 0).
    struct Vista {
        // The counts add up over all the progress windows of one VentanasFalsas. A test that runs
        // several restores assigns an empty Vista between them; otherwise eventos would already be
        // past cancelarEn and the cancel would not come.
        int ventanas = 0, eventos = 0, cerradas = 0;
        std::int32_t maximo = 0;
        std::vector<std::int32_t> valores;
        QStringList titulos, mensajes;
    } vista;
    // Copied into the progress window when that window is made, so it has to be set before the
    // restore starts; a later change does not reach an open window.
    int cancelarEn = 0;
    class Avance : public ModeloAvance {
    public:
        // The manager owns the window and destroys it, so the records go by reference into the
        // Vista of the VentanasFalsas, where the test can still read them after the restore. The
        // VentanasFalsas must therefore outlive the window.
        Avance(Vista& v, int cancelarEn) : v(v), cancelarEn(cancelarEn) {}
        Vista& v;
        int cancelarEn;

    protected:
        void verTitulo(const QString& t) override { v.titulos << t; }
        void verBarra(std::int32_t, std::int32_t max, std::int32_t valor) override
        {
            v.maximo = max;
            v.valores.push_back(valor);
        }
        void verMensaje(const QString& t) override { v.mensajes << t; }
        void cerrar() override { ++v.cerradas; }
        void dejarCorrerEventos() override
        {
            // The count goes up before the comparison, so the first running of events is number 1.
            // With cancelarEn at 5 the fifth one presses cancel; with 0 no running matches.
            if (++v.eventos == cancelarEn)
                PulsarCancelar();
        }
    };
    std::unique_ptr<ModeloAvance> avance(const QString& titulo, const QString& cancelar, std::int32_t pasos) override
    {
        ++vista.ventanas;
        auto a = std::make_unique<Avance>(vista, cancelarEn);
        // The title, the caption and the bar are set before Cargar, because the manager expects to
        // receive a window that is already loaded with them.
        prepararAvance(*a, titulo, cancelar, pasos);
        a->Cargar();
        EXPECT_TRUE(a->booCancelarHabilitado());
        // The window is given no language, so the expected caption comes from the one that elegir
        // stored. This holds because a restore asks which backup to use before it opens its
        // progress window.
        EXPECT_EQ(a->strCancelar(), idioma == "E" ? "&Ezeztatu" : "&Cancelar");
        return a;
    }
};

// Gives the same bytes for the same size and seed, so a test can call it again to get the expected
// content instead of keeping a copy. The bytes are partly regular and partly noise, which gives
// the compressor both kinds of input.
QByteArray datosDePrueba(int n, int semilla = 1)
{
    QByteArray b(n, '\0');
    unsigned x = unsigned(semilla);
    for (int i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        // In each run of 97 bytes the first 60 are letters from A to G and the other 37 are the
        // top byte of the generator. For example i = 59 gives 59 % 7 = 3, a 'D', and i = 60 is the
        // first noise byte. The unsigned arithmetic wraps, so the sequence is well defined.
        b[i] = char((i % 97 < 60) ? 'A' + (i % 7) : char(x >> 24));  // part text, part noise
    }
    return b;
}

struct Entorno {
    // Declared first because datos is built from it, and bd from datos; members are initialised in
    // the order of their declaration, so moving this one below them would use it before it exists.
    rt::testing::ScratchFolders carpetas;
    // While this object lives, message boxes are recorded instead of shown and are answered from
    // the script, so no test waits for a user. The tests count these records to prove that a run
    // was silent or told something once.
    rt::ScopedRecordingBoxes cajas;
    std::shared_ptr<VentanasFalsas> ventanas = std::make_shared<VentanasFalsas>();
    QString datos = carpetas.file("datos");
    QString bd = datos + "/TESVA_BDE.mdb";
    Entorno()
    {
        QDir().mkpath(datos);
        // The size and the default seed matter to other tests: the expected header holds the text
        // 30000, and several restores are compared with a fresh datosDePrueba(30000).
        writeRaw(bd, datosDePrueba(30000));
    }
    std::unique_ptr<clsGestorCopiaSeguridad> gestor(const QString& idioma = "C")
    {
        // Each call gives a new manager with no registered files and no headers, so nothing
        // carries over from an earlier save. The windows are shared, so answers and records stay
        // in one place.
        auto g = std::make_unique<clsGestorCopiaSeguridad>(ventanas);
        g->strIdioma = idioma;
        g->strClave = "COP_188_2003";
        g->strModelo = "188";
        g->intEjercicio = 2003;
        g->strRuta = datos;
        // A fixed clock makes the date and time fields of the header predictable: 07/02/2004 and
        // 09:05:03.
        g->reloj = [] { return QDateTime(QDate(2004, 2, 7), QTime(9, 5, 3)); };
        return g;
    }
    // Saves the data database into `destino`; true when it went through.
    bool salvar(const QString& destino, bool* cancelado = nullptr)
    {
        auto g = gestor();
        g->booAgregarFichero("", "TESVA_BDE.mdb");
        ventanas->respuesta = {true, destino};
        QString fichero;
        bool c = false;
        const bool ok = g->booSalvar(fichero, c);
        if (cancelado)
            *cancelado = c;
        // A save the user cancels also returns true from booSalvar, so the flag has to be tested
        // as well. The last condition checks that the manager hands back the path the window gave.
        return ok && !c && fichero == destino;
    }
    // The data database saved into copia.KDV, and its members.
    std::vector<kdv_test::Miembro> guardada()
    {
        const QString c = carpetas.file("copia.KDV");
        EXPECT_TRUE(salvar(c));
        return kdv_test::miembros(readRaw(c));
    }
    // Restores with a fresh manager and counts a cancelled restore as a failure, since
    // booRestaurar returns true for it. Passing another key lets a test provoke the mismatch with
    // the key stored in the backup.
    bool restaurar(const QString& origen, const QString& clave = "COP_188_2003")
    {
        auto g = gestor();
        g->strClave = clave;
        ventanas->respuesta = {true, origen};
        bool c = false;
        return g->booRestaurar(c) && !c;
    }
    QStringList temporales() const
    {
        // QDir::Hidden is needed because the work files start with a dot, as in ".KDV_Ab12Cd";
        // without it the list would look empty even when some were left behind.
        return QDir(carpetas.file("tmp")).entryList(QDir::Files | QDir::Hidden);
    }
};
} // namespace

TEST(CopiaSeguridad, HeaderIsByteExact)
{
    const QDateTime momento(QDate(2004, 2, 7), QTime(9, 5, 3));
    const QByteArray c = clsGestorCopiaSeguridad::cabeceraFichero(
        "COP_188_2003", momento, 1, {{"", "TESVA_BDE.mdb", "12345", "67890"}});
    // The first line is 10 + 40 + 12 + 10 + 40 + 6 = 118 characters plus CR LF, so 120 bytes. A
    // file line is 30 + 15 + 9 + 9 = 63 plus CR LF, so 65. With one file the body therefore starts
    // at 120 + 65 = 185, the number written in the first field.
    const QByteArray esperado = QByteArray("185       ") + "COP_188_2003" + QByteArray(28, ' ')
                                + "07/02/2004  " + "09:05:03  " + "Comentario" + QByteArray(30, ' ')
                                + "1     " + "\r\n" + QByteArray(30, ' ') + "TESVA_BDE.mdb  " + "12345    "
                                + "67890    " + "\r\n";
    EXPECT_EQ(c, esperado);
    EXPECT_EQ(clsGestorCopiaSeguridad::cabeceraFichero("k", momento, 0, {}).left(10), "120       ");
    // The blanks go before the cut is made: "  abc  " becomes "abc" and then "ab". Cutting to two
    // characters first would leave nothing but blanks.
    EXPECT_EQ(clsGestorCopiaSeguridad::strAjustar("  abc  ", 2), "ab");
    EXPECT_EQ(clsGestorCopiaSeguridad::strAjustar(QString(45, 'k'), 40).size(), 40);
}

TEST(CopiaSeguridad, SaveWritesHeaderAndBodyThatExpandToTheFile)
{
    Entorno e;
    const QString copia = e.carpetas.file("copias/copia.KDV");
    QDir().mkpath(e.carpetas.file("copias"));
    ASSERT_TRUE(e.salvar(copia));
    EXPECT_EQ(e.cajas->count(), 0u);
    // The proposed name is made from strModelo and intEjercicio, which Entorno::gestor sets to 188
    // and 2003.
    EXPECT_EQ(e.ventanas->archivo, "Copia Seguridad 188 2003");
    EXPECT_EQ(e.ventanas->carpeta, e.datos);

    // The header as the layout gives it for one file: offset 185, the key, date and time, the
    // comment, the count 1, and the file's line; the compressed file from offset 185 on.
    const QByteArray kdv = readRaw(copia);
    // The compressed size of the first file starts at 120 + 30 + 15 = 165 and is nine wide. It is
    // read from the backup because the test does not fix how well the codec packs; the other
    // fields are compared with literal text.
    const QByteArray tamcomp = kdv.mid(165, 9).trimmed();
    const QByteArray cabecera = QByteArray("185       ") + "COP_188_2003" + QByteArray(28, ' ') + "07/02/2004  "
                                + "09:05:03  " + "Comentario" + QByteArray(30, ' ') + "1     " + "\r\n"
                                + QByteArray(30, ' ') + "TESVA_BDE.mdb  " + tamcomp.leftJustified(9, ' ')
                                + QByteArray("30000").leftJustified(9, ' ') + "\r\n";
    EXPECT_EQ(kdv.left(185), cabecera);
    // The body is cut out and expanded with the codec alone, without booRestaurar, so the save is
    // checked even if the save and the restore shared the same misreading of the layout.
    writeRaw(e.carpetas.file("cuerpo"), kdv.mid(185, tamcomp.toLongLong()));
    ASSERT_TRUE(clsCompresorPkware().bPKWExtract(e.carpetas.file("cuerpo"), e.carpetas.file("vuelta")));
    EXPECT_EQ(readRaw(e.carpetas.file("vuelta")), readRaw(e.bd));
    // After it, and nowhere else, the digest of the file.
    EXPECT_EQ(kdv.mid(185 + tamcomp.toLongLong()),
              "SHA-256\r\n" + QCryptographicHash::hash(readRaw(e.bd), QCryptographicHash::Sha256).toHex()
                  + "  TESVA_BDE.mdb\r\n");
    // Nothing left in the temporary folder or beside the backup.
    EXPECT_TRUE(e.temporales().isEmpty()) << e.temporales().join(",").toStdString();
    // The backup goes into a folder of its own so that this listing shows any work file the save
    // left beside it, hidden ones included.
    EXPECT_EQ(QDir(e.carpetas.file("copias")).entryList(QDir::Files | QDir::Hidden), QStringList{"copia.KDV"});
}

// A save removes from the temporary folder the work files a stopped save left there, unless a
// save that runs holds the folder; nothing else there, and nothing beside the file the user
// chose (a work file of a save into that folder stopped half-way stays).
TEST(CopiaSeguridad, ASaveRemovesTheWorkFilesAStoppedSaveLeftInTheTemporaryFolder)
{
    Entorno e;
    const QString tmp = e.carpetas.file("tmp"), copias = e.carpetas.file("copias");
    QDir().mkpath(tmp);
    QDir().mkpath(copias);
    // These have the form that the save clears away: ".KDV_" followed by exactly six letters or
    // digits.
    const QStringList restos = {".KDV_Ab12Cd", ".KDV_000000"};
    // Near misses that have to stay: no leading dot, another prefix, five characters instead of
    // six, and a longer name that merely begins like a work file. A looser match in the cleaning
    // would delete one of them.
    const QStringList ajenos = {"KDVAb12Cd", "_$$1A2.TMP", ".KDV_Ab12C", ".KDV_Ab12Cd.Qx9y8z", ".KDV_Ab12Cd-wal"};
    for (const QString& n : restos + ajenos)
        writeRaw(tmp + "/" + n, "resto");
    writeRaw(copias + "/.KDV_Ab12Cd", "resto");
    // Both sides of the comparisons are sorted with the same rule, because the order of a folder
    // listing need not be that of the lists above.
    const auto ordenadas = [](QStringList l) {
        l.sort();
        return l;
    };
    {
        // Another copy's save that runs holds the folder: its work files stay.
        rt::FolderHold otraCopia(tmp);
        ASSERT_TRUE(e.salvar(copias + "/copia.KDV"));
        EXPECT_EQ(ordenadas(e.temporales()), ordenadas(restos + ajenos));
    }
    // The hold ended with the block above, so this save may clean the folder: the two leftovers go
    // and the others remain.
    ASSERT_TRUE(e.salvar(copias + "/otra.KDV"));
    EXPECT_EQ(ordenadas(e.temporales()), ordenadas(ajenos));
    EXPECT_EQ(QDir(copias).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{".KDV_Ab12Cd", "copia.KDV", "otra.KDV"}));
}

TEST(CopiaSeguridad, HeaderLengthFollowsTheFileCount)
{
    Entorno e;
    // Zero files is a valid backup too: a header of 120 bytes with the count 0, and a digest block
    // that consists of its first line alone.
    for (int k : {0, 1, 3}) {
        auto g = e.gestor();
        for (int i = 0; i < k; ++i) {
            const QString nombre = QString("F%1.DAT").arg(i);
            writeRaw(e.datos + "/" + nombre, datosDePrueba(1000 + i, i));
            g->booAgregarFichero("", nombre);
        }
        const QString copia = e.carpetas.file(QString("k%1.KDV").arg(k));
        e.ventanas->respuesta = {true, copia};
        QString fichero;
        bool cancelado = false;
        ASSERT_TRUE(g->booSalvar(fichero, cancelado)) << k;
        const QByteArray kdv = readRaw(copia);
        // The registered files, and after them the digest of each.
        EXPECT_EQ(kdv.left(10).trimmed().toInt(), 120 + 65 * k);
        EXPECT_EQ(kdv.mid(112, 6), QByteArray::number(k).leftJustified(6, ' '));
        const auto m = kdv_test::miembros(kdv);
        ASSERT_EQ(m.size(), std::size_t(k));
        const QByteArray cola = kdv_test::cola(kdv);
        EXPECT_TRUE(cola.startsWith("SHA-256\r\n")) << k;
        // The block has its first line and one line for each file, so three files give four line
        // ends.
        EXPECT_EQ(cola.count('\n'), k + 1);
    }
    EXPECT_EQ(e.cajas->count(), 0u);
}

TEST(CopiaSeguridad, CancelAndOverwriteQuestion)
{
    Entorno e;
    const QString copia = e.carpetas.file("copia.KDV");
    auto g = e.gestor();
    g->booAgregarFichero("", "TESVA_BDE.mdb");
    QString fichero;
    bool cancelado = false;
    e.ventanas->respuesta = {false, {}};
    // Cancelling is not a failure: the call returns true and the flag alone tells that nothing was
    // saved. The empty headers below show that no file was packed.
    EXPECT_TRUE(g->booSalvar(fichero, cancelado));
    EXPECT_TRUE(cancelado);
    EXPECT_TRUE(g->cabeceras().empty());
    EXPECT_FALSE(QFileInfo::exists(copia));

    writeRaw(copia, "antigua");
    // The script has to be set before the save that raises the box. Answering No counts as a
    // cancelled save and leaves the older file as it was.
    e.cajas->script({rt::BoxAnswer::No});
    e.ventanas->respuesta = {true, copia};
    EXPECT_TRUE(g->booSalvar(fichero, cancelado));
    EXPECT_TRUE(cancelado);
    EXPECT_EQ(readRaw(copia), "antigua");
    ASSERT_EQ(e.cajas->count(), 1u);
    EXPECT_EQ(e.cajas->last().text, QString::fromUtf8("El Fichero ya existe ¿Desea sobreescribirlo?"));
    EXPECT_EQ(e.cajas->last().title, "KDV");
    EXPECT_EQ(e.cajas->last().buttons, rt::BoxButtons::YesNo);

    e.cajas->script({rt::BoxAnswer::Yes});
    auto g2 = e.gestor("E");
    g2->booAgregarFichero("", "TESVA_BDE.mdb");
    EXPECT_TRUE(g2->booSalvar(fichero, cancelado));
    // The flag is still true from the refused save above, so this also proves that booSalvar
    // clears it when a save goes through.
    EXPECT_FALSE(cancelado);
    EXPECT_EQ(e.cajas->last().text, "Fitxategi hau badago. Gainean idatzi nahi duzu?");
    EXPECT_EQ(readRaw(copia).left(3), "185");
}

TEST(CopiaSeguridad, MissingFileFailsWithoutTouchingAnOlderBackup)
{
    for (const char* idioma : {"C", "E"}) {
        Entorno e;
        const QString copia = e.carpetas.file("copia.KDV");
        writeRaw(copia, "antigua");
        auto g = e.gestor(idioma);
        g->booAgregarFichero("", "NO_EXISTE.mdb");
        // An older file is in the way, so the overwrite question comes before the missing file is
        // noticed. The Yes gets the save past it, and the last box is then the one about the
        // compression.
        e.cajas->script({rt::BoxAnswer::Yes});
        e.ventanas->respuesta = {true, copia};
        QString fichero;
        bool cancelado = false;
        EXPECT_FALSE(g->booSalvar(fichero, cancelado));
        EXPECT_EQ(e.cajas->last().text, QString(idioma) == "C" ? "No se ha podido comprimir el fichero"
                                                               : "Fitxategia ezin izan da konprimatu");
        EXPECT_EQ(readRaw(copia), "antigua");
        EXPECT_TRUE(e.temporales().isEmpty());
        // The listing takes files alone, hidden ones included, so the data and temporary folders
        // do not appear and any work file of the failed save beside the chosen path would.
        EXPECT_EQ(QDir(e.carpetas.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"copia.KDV"});
    }
}

TEST(CopiaSeguridad, SaveIntoAFolderThatCannotTakeTheFileFails)
{
    Entorno e;
    writeRaw(e.carpetas.file("fichero"), "x");
    auto g = e.gestor();
    g->booAgregarFichero("", "TESVA_BDE.mdb");
    e.ventanas->respuesta = {true, e.carpetas.file("fichero/copia.KDV")};  // parent is a file
    QString fichero;
    bool cancelado = false;
    EXPECT_FALSE(g->booSalvar(fichero, cancelado));
    // The chosen file stays named, for the caller to tell which one could not be written.
    EXPECT_EQ(fichero, e.carpetas.file("fichero/copia.KDV"));
    EXPECT_FALSE(cancelado);
    // At least one box is required, without fixing its text or how many follow.
    EXPECT_GE(e.cajas->count(), 1u);
}

TEST(CopiaSeguridad, RestoreChecksTheKeyAndKeepsSafetyCopies)
{
    Entorno e;
    const QString copia = e.carpetas.file("copia.KDV");
    ASSERT_TRUE(e.salvar(copia));
    const QByteArray original = readRaw(e.bd);

    // Another key: the caller's key in the box, nothing written.
    writeRaw(e.bd, "cambiada");
    EXPECT_FALSE(e.restaurar(copia, "COP_188_2002"));
    ASSERT_EQ(e.cajas->count(), 1u);
    EXPECT_EQ(e.cajas->last().text,
              QString::fromUtf8("La clave no coincide con la de ésta copia de seguridad (COP_188_2002)"));
    EXPECT_EQ(e.cajas->last().title, "Restaurar copia de seguridad");
    EXPECT_EQ(readRaw(e.bd), "cambiada");
    EXPECT_FALSE(QDir(e.datos + "/_bak").exists());

    // The same key in other letters' case: restored, with a first safety copy.
    EXPECT_TRUE(e.restaurar(copia, "cop_188_2003"));
    EXPECT_EQ(readRaw(e.bd), original);
    // The safety copy takes the target's base name, a number and ".BAK". The next restore finds
    // number 1 in use and makes TESVA_BDE2.BAK, so earlier copies are not overwritten.
    EXPECT_EQ(readRaw(e.datos + "/_bak/TESVA_BDE1.BAK"), "cambiada");
    EXPECT_EQ(e.ventanas->extensiones.size(), 1u);
    EXPECT_EQ(e.ventanas->extensiones[0].ext, "*.KDV");
    EXPECT_EQ(e.ventanas->extensiones[0].eus, "Segurtasun  kopia");

    EXPECT_TRUE(e.restaurar(copia));
    EXPECT_TRUE(QFileInfo::exists(e.datos + "/_bak/TESVA_BDE2.BAK"));

    // No target: no safety copy, the file is made.
    QFile::remove(e.bd);
    // The safety folder is removed as well, so that its absence after the restore proves that a
    // missing target makes no safety copy and no empty folder.
    QDir(e.datos + "/_bak").removeRecursively();
    EXPECT_TRUE(e.restaurar(copia));
    EXPECT_EQ(readRaw(e.bd), original);
    EXPECT_FALSE(QDir(e.datos + "/_bak").exists());
    // The single box is still the one about the key: the restores since then were silent, because
    // a backup that carries its digest is checked without a notice.
    EXPECT_EQ(e.cajas->count(), 1u);
    EXPECT_TRUE(e.temporales().isEmpty());

    // Cancelled choice: true, cancelled, nothing done.
    auto g = e.gestor();
    e.ventanas->respuesta = {false, {}};
    bool cancelado = false;
    EXPECT_TRUE(g->booRestaurar(cancelado));
    EXPECT_TRUE(cancelado);
}

TEST(CopiaSeguridad, RestoreFindsTheTargetWhateverItsLettersCase)
{
    Entorno e;
    const QString copia = e.carpetas.file("copia.KDV");
    ASSERT_TRUE(e.salvar(copia));
    const QByteArray original = readRaw(e.bd);
    // The data database now carries its name in capitals: the restore replaces that file.
    QFile::rename(e.bd, e.datos + "/TESVA_BDE.MDB");
    writeRaw(e.datos + "/TESVA_BDE.MDB", "cambiada");
    EXPECT_TRUE(e.restaurar(copia));
    EXPECT_EQ(readRaw(e.datos + "/TESVA_BDE.MDB"), original);
    // On a file system that tells capitals apart, restoring under the stored spelling would leave
    // two databases side by side. Their number is checked through the absence of this one.
    EXPECT_FALSE(QFileInfo::exists(e.bd));
}

TEST(CopiaSeguridad, BadBackupsLoseNothing)
{
    Entorno e;
    const QString copia = e.carpetas.file("copia.KDV");
    ASSERT_TRUE(e.salvar(copia));
    const QByteArray buena = readRaw(copia);
    writeRaw(e.bd, "datos actuales");

    // Rewrites one of the nine-character size fields, 165 for the compressed size or 174 for the
    // original one. The value is padded to the full width so that all later offsets stay where
    // they were.
    const auto conTamaño = [&](int campo, const QByteArray& valor) {
        QByteArray b = buena;
        b.replace(campo, 9, valor.leftJustified(9, ' '));
        return b;
    };
    // The changes start at byte 200, past the 185 bytes of the header, and invert one byte in 97.
    // The header stays well formed, so the refusal has to come from the body or its digest.
    QByteArray volteada = buena;
    for (int i = 200; i < buena.size(); i += 97)
        volteada[i] = char(volteada[i] ^ 0xFF);
    // A stored name (sub-folder or name) holding NUL or another control character is no name
    // this program wrote: refused as damaged.
    const auto conNombre = [&](int campo, const QByteArray& valor) {
        // The sub-folder field starts at 120 and is 30 wide; the name starts at 150 and is 15
        // wide. Padding to that width keeps the file line at its length, so that the characters in
        // the name are what is wrong and not the layout.
        const int ancho = campo == 120 ? 30 : 15;
        return QByteArray(buena).replace(campo, ancho, valor.leftJustified(ancho, ' '));
    };
    // Every one is told as damaged, in one box, and replaces nothing.
    const std::pair<const char*, QByteArray> casos[] = {
        {"NUL en el nombre", conNombre(150, QByteArray("TESVA\0BDE.mdb", 13))},
        {"control en el nombre", conNombre(150, "TESVA\x01" "BDE.mdb")},
        {"tabulador al final del nombre", conNombre(150, "TESVA_BDE.mdb\t")},
        {"DEL en el nombre", conNombre(150, "TESVA\x7f" "BDE.mdb")},
        {"CR en la subcarpeta", conNombre(120, "sub\rcarpeta")},
        {"NUL en la subcarpeta", conNombre(120, QByteArray("sub\0", 4))},
        {"truncada", buena.left(buena.size() - 40)},
        {"solo cabecera a medias", buena.left(150)},
        {"primera línea a medias", buena.left(60)},
        {"sin cuerpo", buena.left(185)},
        {"cuerpo volteado", volteada},
        {"tamaño comprimido que miente", conTamaño(165, "999999")},
        {"tamaño comprimido negativo", conTamaño(165, "-5")},
        {"tamaño original equivocado", conTamaño(174, "12")},
        {"tamaño original que no es un número", conTamaño(174, "doce")},
        {"cuenta negativa", QByteArray(buena).replace(112, 6, "-1    ")},
        {"cuenta de más de 32.767", QByteArray(buena).replace(112, 6, "32768 ")},
        {"cuenta mayor que los ficheros", QByteArray(buena).replace(112, 6, "2     ")},
        {"desplazamiento basura", QByteArray(buena).replace(0, 10, "abc       ")},
        {"desplazamiento tras el final", QByteArray(buena).replace(0, 10, "99999999  ")},
        {"vacía", QByteArray()},
        {"otro formato de base de datos", QByteArray("\0\1\0\0Standard Jet DB", 19) + QByteArray(2000, 'x')},
    };
    for (const auto& [nombre, bytes] : casos) {
        writeRaw(e.carpetas.file("mala.KDV"), bytes);
        // Clearing the records lets the comparison below demand exactly one box for this case, not
        // one somewhere among those of earlier cases.
        e.cajas->clear();
        EXPECT_FALSE(e.restaurar(e.carpetas.file("mala.KDV"))) << nombre;
        EXPECT_EQ(readRaw(e.bd), "datos actuales") << nombre;
        EXPECT_EQ(e.cajas->texts(),
                  QStringList{QString::fromUtf8("La copia de seguridad está dañada: no se ha recuperado el fichero")})
            << nombre;
        // Folders are listed too, so this also shows that no "_bak" was made: a refused backup
        // must be found out before the safety copies begin.
        EXPECT_EQ(QDir(e.datos).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"TESVA_BDE.mdb"})
            << nombre;
    }
    EXPECT_TRUE(e.temporales().isEmpty());
}

// A stored file that would land outside the base folder, by its name or through a link already
// in the folder, is refused before anything is replaced, and the box names it; with or without
// a digest no box tells of a restore that then does not happen. Nothing is written outside.
TEST(CopiaSeguridad, FilesOutsideTheBaseFolderAreRefusedAndNamed)
{
    struct Caso {
        const char* que;
        QByteArray sub, nombre;
        const char* enlace;  // made in the base folder, leading to the folder "fuera" (or a file in it)
    };
    const Caso casos[] = {
        {"../ en el nombre", "", "../fuera.mdb", nullptr},
        {"..\\ en el nombre", "", "..\\fuera.mdb", nullptr},
        {"nombre absoluto", "", "/tmp/abs.mdb", nullptr},
        {"vuelta atrás en el nombre", "", "a/../../x.mdb", nullptr},
        {".. como subcarpeta", "..", "TESVA_BDE.mdb", nullptr},
        {"subcarpeta absoluta", "/x/evil", "TESVA_BDE.mdb", nullptr},
        {"barra invertida en la subcarpeta", "sub\\TESVA_BDE.MDB", "TESVA_BDE.mdb", nullptr},
        {"subcarpeta que empieza por barra invertida", "\\sub", "TESVA_BDE.mdb", nullptr},
        {"barra invertida en el nombre", "", "sub\\TESVA.MDB", nullptr},
        {"subcarpeta que es un enlace", "enlace", "F.DAT", "enlace"},
        {"subcarpeta bajo un enlace", "enlace/nueva", "F.DAT", "enlace"},
        {"fichero que es un enlace", "", "ENLACE.MDB", "ENLACE.MDB"},
        {"copias aparte tras un enlace", "", "TESVA_BDE.mdb", "_bak"},
    };
    // Without a digest a restore normally opens with a notice that it cannot be checked. Running
    // the cases both ways shows that the notice is held back when the restore is going to be
    // refused.
    for (const bool conResumen : {true, false}) {
        for (const Caso& c : casos) {
            // A fresh environment for each case, because the links made in the data folder would
            // otherwise change the outcome of the next one.
            Entorno e;
            const QString copia = e.carpetas.file("copia.KDV");
            ASSERT_TRUE(e.salvar(copia));
            const QString fuera = e.carpetas.file("fuera");
            QDir().mkpath(fuera);
            writeRaw(fuera + "/x.mdb", "de fuera");
            if (c.enlace) {
                // A link named like a database leads to the file inside "fuera", the others to the
                // folder itself, so a linked target and a linked sub-folder are both covered. The
                // "_bak" case has an ordinary target, but its safety copy would land outside.
                ASSERT_TRUE(QFile::link(QString(c.enlace).endsWith(".MDB") ? fuera + "/x.mdb" : fuera,
                                        e.datos + "/" + c.enlace));
            }
            writeRaw(e.bd, "datos actuales");
            const QStringList antes = QDir(e.datos).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
            auto m = kdv_test::miembros(readRaw(copia));
            // Just the header changes; the digest lines still hold the name saved. In the cases
            // that alter the name or sub-folder, the digest no longer matches either, so the
            // expected box shows that the outside path is reported ahead of a damaged backup.
            m[0].cabecera.subrutina = QString::fromLatin1(c.sub);
            m[0].cabecera.nombre = QString::fromLatin1(c.nombre);
            writeRaw(e.carpetas.file("mala.KDV"),
                     kdv_test::montar(m, "Comentario", conResumen ? kdv_test::cola(readRaw(copia)) : QByteArray()));
            e.cajas->clear();
            const std::string caso = std::string(c.que) + (conResumen ? " (con resumen)" : " (sin resumen)");
            EXPECT_FALSE(e.restaurar(e.carpetas.file("mala.KDV"))) << caso;
            // The box joins sub-folder and name with a backslash, as the digest lines do: ".." and
            // "TESVA_BDE.mdb" are told as "..\TESVA_BDE.mdb". With an empty sub-folder the name
            // stands alone.
            const QString nombre = c.sub.isEmpty() ? QString(c.nombre) : QString(c.sub) + "\\" + QString(c.nombre);
            EXPECT_EQ(e.cajas->texts(),
                      QStringList{QString::fromUtf8("La copia de seguridad contiene un fichero que quedaría fuera de la "
                                                    "carpeta de los datos (%1): no se ha recuperado ningún fichero")
                                      .arg(nombre)})
                << caso;
            EXPECT_EQ(readRaw(e.bd), "datos actuales") << caso;
            EXPECT_EQ(QDir(e.datos).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), antes) << caso;
            EXPECT_EQ(QDir(fuera).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"x.mdb"})
                << caso;
            EXPECT_EQ(readRaw(fuera + "/x.mdb"), "de fuera") << caso;
            // The parent of the data folder is where "../fuera.mdb" or "a/../../x.mdb" would land,
            // so it must hold no file of those kinds.
            EXPECT_EQ(QDir(e.carpetas.path()).entryList({"*.mdb", "*.MDB", "F.DAT"}, QDir::Files), QStringList{}) << caso;
            EXPECT_FALSE(QFileInfo::exists("/tmp/abs.mdb")) << caso;
            EXPECT_TRUE(e.temporales().isEmpty()) << caso;
        }
    }
    // In Basque.
    Entorno e;
    const QString copia = e.carpetas.file("copia.KDV");
    ASSERT_TRUE(e.salvar(copia));
    auto m = kdv_test::miembros(readRaw(copia));
    // This backup carries no digest block, yet a single box is expected, the one with the name.
    m[0].cabecera.nombre = "../fuera.mdb";
    writeRaw(e.carpetas.file("mala.KDV"), kdv_test::montar(m, "Comentario"));
    auto g = e.gestor("E");
    e.ventanas->respuesta = {true, e.carpetas.file("mala.KDV")};
    bool cancelado = false;
    EXPECT_FALSE(g->booRestaurar(cancelado));
    ASSERT_EQ(e.cajas->texts(), QStringList{"Segurtasun kopiak datuen karpetatik kanpo geratuko litzatekeen fitxategi "
                                            "bat du (../fuera.mdb): ez da fitxategirik berreskuratu"});
    EXPECT_EQ(e.cajas->last().title, "KDV");

    // A sub-folder below the base folder restores there; a link inside the base folder that
    // stays inside it is followed.
    QDir().mkpath(e.datos + "/sub");
    writeRaw(e.datos + "/sub/F.DAT", "en sub");
    g = e.gestor();
    g->booAgregarFichero("sub", "F.DAT");
    e.ventanas->respuesta = {true, e.carpetas.file("sub.KDV")};
    QString f;
    ASSERT_TRUE(g->booSalvar(f, cancelado));
    writeRaw(e.datos + "/sub/F.DAT", "cambiado");
    EXPECT_TRUE(e.restaurar(e.carpetas.file("sub.KDV")));
    EXPECT_EQ(readRaw(e.datos + "/sub/F.DAT"), "en sub");
    ASSERT_TRUE(QFile::link(e.datos + "/sub", e.datos + "/dentro"));
    m = kdv_test::miembros(readRaw(e.carpetas.file("sub.KDV")));
    // The member keeps its content and points to the link. It is put together without the digest
    // block, whose line names "sub\F.DAT" and would not match the new sub-folder.
    m[0].cabecera.subrutina = "dentro";
    writeRaw(e.carpetas.file("dentro.KDV"), kdv_test::montar(m, "Comentario"));
    writeRaw(e.datos + "/sub/F.DAT", "cambiado");
    e.cajas->clear();
    EXPECT_TRUE(e.restaurar(e.carpetas.file("dentro.KDV")));
    EXPECT_EQ(readRaw(e.datos + "/sub/F.DAT"), "en sub");
}

// A reader that follows the layout to the letter (line 1 to its line end, the count from its
// last six characters, as many file lines, the body from the offset of bytes 1-10, each file
// TAMCOMP bytes long) finds the saved files and nothing else.
TEST(CopiaSeguridad, AReaderOfTheLayoutFindsTheSavedFilesAndNothingElse)
{
    Entorno e;
    QDir().mkpath(e.datos + "/sub");
    writeRaw(e.datos + "/sub/F.DAT", datosDePrueba(7000, 2));
    writeRaw(e.datos + "/OTRO.DAT", datosDePrueba(512, 3));
    auto g = e.gestor();
    g->booAgregarFichero("", "TESVA_BDE.mdb");
    g->booAgregarFichero("sub", "F.DAT");
    g->booAgregarFichero("", "OTRO.DAT");
    e.ventanas->respuesta = {true, e.carpetas.file("tres.KDV")};
    QString fichero;
    bool cancelado = false;
    ASSERT_TRUE(g->booSalvar(fichero, cancelado));

    const QString leida = e.carpetas.file("leida");
    QFile kdv(e.carpetas.file("tres.KDV"));
    ASSERT_TRUE(kdv.open(QIODevice::ReadOnly));
    QByteArray linea1 = kdv.readLine();
    // Removes CR LF, so that the last six characters of the line are the file count field.
    linea1.chop(2);
    // The count is read as a 16-bit signed number, which is why a header goes no further than
    // 32,767 files.
    const int n = linea1.right(6).trimmed().toShort();
    std::vector<std::pair<QString, qint64>> ficheros;
    for (int i = 0; i < n; ++i) {
        const QByteArray l = kdv.readLine();
        const QString sub = QString::fromLatin1(l.left(30)).trimmed();
        const QString nombre = QString::fromLatin1(l.mid(30, 15)).trimmed();
        ficheros.emplace_back(sub.isEmpty() ? nombre : sub + "/" + nombre, l.mid(45, 9).trimmed().toLongLong());
    }
    kdv.seek(0);
    // The first ten bytes hold the offset of the body. The jump to it is made by that number and
    // not by the lines already read, so a wrong offset would show up here.
    ASSERT_TRUE(kdv.seek(kdv.read(10).trimmed().toLongLong()));
    for (const auto& [nombre, tamcomp] : ficheros) {
        // The reads follow one another from the body's start, each as long as the header states,
        // so one wrong size would shift all later files. The digest block after the last of them
        // is left unread.
        writeRaw(e.carpetas.file("parte"), kdv.read(tamcomp));
        QDir().mkpath(QFileInfo(leida + "/" + nombre).path());
        ASSERT_TRUE(clsCompresorPkware().bPKWExtract(e.carpetas.file("parte"), leida + "/" + nombre)) << nombre.toStdString();
    }
    QStringList halladas;
    QDirIterator it(leida, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        halladas << it.next().mid(leida.size() + 1);
    // The iterator gives no fixed order. The sort goes by character code, which puts capitals
    // before lower case and so "sub/F.DAT" last.
    halladas.sort();
    EXPECT_EQ(halladas, (QStringList{"OTRO.DAT", "TESVA_BDE.mdb", "sub/F.DAT"}));
    for (const QString& h : halladas)
        EXPECT_EQ(readRaw(leida + "/" + h), readRaw(e.datos + "/" + h)) << h.toStdString();
}

TEST(VentanasCopia, SaveWindowRules)
{
    struct Caso {
        QString carpeta, nombre, ruta;
    };
    // The name is trimmed, cut at its first dot and given ".KDV": "copia.old.txt" becomes
    // "copia.KDV". A folder that already ends in a slash gets no second one, and an empty name
    // gives the folder with its slash and no extension.
    const Caso casos[] = {
        {"/datos", "Copia Seguridad 188 2003", "/datos/Copia Seguridad 188 2003.KDV"},
        {"/datos", "copia.old.txt", "/datos/copia.KDV"},
        {"/", "copia", "/copia.KDV"},
        {"/datos/", "  x.kdv ", "/datos/x.KDV"},
        {"/datos", "", "/datos/"},
    };
    for (const Caso& c : casos) {
        ModeloGuardar m;
        m.aceptar(c.carpeta, c.nombre);
        EXPECT_TRUE(m.booAceptar);
        EXPECT_EQ(m.strArchivoEscogido(), c.ruta) << c.nombre.toStdString();
        m.cancelar();
        EXPECT_FALSE(m.booAceptar);
        // Cancelling also empties the path chosen before, so a caller that looked at the path
        // alone would not pick up a stale one.
        EXPECT_EQ(m.strArchivoEscogido(), "");
    }
    // A name of blanks trims to nothing, so accepting is disabled for it.
    EXPECT_FALSE(ModeloGuardar::aceptarHabilitado("   "));
    EXPECT_TRUE(ModeloGuardar::aceptarHabilitado(" a "));
    ModeloGuardar m;
    EXPECT_EQ(m.caption(), "Indicar el nombre del fichero donde crear la copia de seguridad");
    m.strIdioma = "E";
    EXPECT_EQ(m.textoAceptar(), "&Onartu");
    EXPECT_EQ(m.textoCancelar(), "&Ezeztatu");
}

TEST(VentanasCopia, RestoreWindowRules)
{
    ModeloElegir m;
    m.AddExtension("*.KDV", "Copia de seguridad", "Segurtasun  kopia");
    m.cargar();
    // Once loaded, the filter list ends with the one for all files, after those the caller added.
    // The texts follow strIdioma when they are asked for, so changing the language afterwards is
    // enough.
    EXPECT_EQ(m.textosFiltros(), (QStringList{"Copia de seguridad (*.KDV)", "Todos los archivos (*.*)"}));
    m.strIdioma = "E";
    EXPECT_EQ(m.textosFiltros(), (QStringList{"Segurtasun  kopia (*.KDV)", "Artxivo Guztiak (*.*)"}));
    EXPECT_EQ(m.caption(), "Hautatu berreskuratu beharreko segurtasun kopia dagoen fitxategia");
    EXPECT_TRUE(m.confirmacion().startsWith("Segurtasun kopia berreskuratzen"));
    m.strIdioma = "X";  // the confirmation tests the other way: Basque for anything but "C"
    EXPECT_TRUE(m.confirmacion().startsWith("Segurtasun"));
    EXPECT_EQ(m.caption(), "Seleccionar el fichero de copia de seguridad para restaurar");
    m.strIdioma = "C";
    EXPECT_EQ(m.confirmacion(),
              QString::fromUtf8("Al restaurar la copia de seguridad perderá todos los datos que tiene en el "
                                "programa en este momento , siendo sustituidos por los de la copia de "
                                "seguridad. ¿Desea continuar?"));
    m.aceptar("/datos", "copia.KDV", true);
    EXPECT_TRUE(m.booAceptar);
    EXPECT_EQ(m.strArchivoEscogido(), "/datos/copia.KDV");
    // The third argument is the answer to the confirmation. A refusal acts like a cancel and drops
    // the path accepted just before.
    m.aceptar("/datos", "copia.KDV", false);
    EXPECT_FALSE(m.booAceptar);
    EXPECT_EQ(m.strArchivoEscogido(), "");

    rt::testing::ScratchFolders s;
    for (const char* n : {"a.kdv", "B.KDV", "c.txt"})
        writeRaw(s.file(n), "x");
    // The pattern matches without regard to case, and the names are sorted that way too, so
    // "a.kdv" comes before "B.KDV".
    EXPECT_EQ(ficherosDe(s.path(), "*.KDV"), (QStringList{"a.kdv", "B.KDV"}));
    EXPECT_EQ(ficherosDe(s.path(), "*.*").size(), 3);
}

TEST(CopiaSeguridad, LargeDatabaseRoundTripsThroughTheStreamedCodec)
{
    Entorno e;
    QByteArray grande;
    // Adds pieces of 700 to 999 bytes with a different seed each until 3 MiB are reached, so the
    // content does not simply repeat and the codec has to work through it in many steps.
    for (int i = 0; grande.size() < 3 * 1024 * 1024; ++i)
        grande += datosDePrueba(700 + i % 300, i);  // longer than the codec's pieces
    writeRaw(e.bd, grande);
    const QString copia = e.carpetas.file("grande.KDV");
    ASSERT_TRUE(e.salvar(copia));
    writeRaw(e.bd, "otra cosa");
    ASSERT_TRUE(e.restaurar(copia));
    EXPECT_EQ(readRaw(e.bd), grande);
    // A body cut short expands to nothing: the data stay as they are.
    QByteArray cortada = readRaw(copia);
    cortada.chop(cortada.size() / 3);
    // The size field is rewritten to what is left after the 185 header bytes, so the header agrees
    // with the shortened file. The refusal then has to come from expanding the body, not from a
    // size that runs past the end.
    const qint64 tam = cortada.size() - 185;
    cortada.replace(165, 9, QByteArray::number(tam).leftJustified(9, ' '));
    writeRaw(e.carpetas.file("cortada.KDV"), cortada);
    EXPECT_FALSE(e.restaurar(e.carpetas.file("cortada.KDV")));
    EXPECT_EQ(readRaw(e.bd), grande);
}

TEST(CopiaSeguridad, ExpansionStopsPastTheStatedOriginalSize)
{
    Entorno e;
    const QByteArray original = readRaw(e.bd);
    // 64 MiB that pack into a few hundred kilobytes, stated as a small file.
    const QByteArray cuerpo = dcl::implode(QByteArray(64 << 20, 'A'), dcl::Mode::Ascii, 4096);
    // A stated size of 0 is tried as well: it is a limit like any other and must not be read as
    // "unknown" and let the expansion run on.
    for (const char* tamorig : {"1000", "0"}) {
        const QByteArray kdv = clsGestorCopiaSeguridad::cabeceraFichero(
                                   "COP_188_2003", QDateTime(QDate(2004, 2, 7), QTime(9, 5, 3)), 1,
                                   {{"", "TESVA_BDE.mdb", QString::number(cuerpo.size()), tamorig}})
                               + cuerpo;
        writeRaw(e.carpetas.file("bomba.KDV"), kdv);
        // Taken after the backup itself has been written, so the difference further down covers
        // the restore alone. The check that follows rejects a negative count, which would make
        // that difference meaningless.
        const qint64 antes = rt::testing::bytesWritten();
        ASSERT_GE(antes, 0);
        EXPECT_FALSE(e.restaurar(e.carpetas.file("bomba.KDV"))) << tamorig;
        // Expanding everything would write 64 MiB. Staying below 8 MiB proves that the restore
        // stops soon after passing the stated size, and does not expand it all and compare
        // afterwards.
        EXPECT_LT(rt::testing::bytesWritten() - antes, 8 << 20) << tamorig;
        EXPECT_EQ(readRaw(e.bd), original) << tamorig;
        QDir(e.datos + "/_bak").removeRecursively();
    }
    EXPECT_TRUE(e.temporales().isEmpty());
}

// A restored file and a rewritten backup keep the mode of the file they replace; new ones
// take the umask's.
TEST(CopiaSeguridad, ReplacedFilesKeepTheirModeNewOnesTakeTheUmasks)
{
    using rt::testing::modeOf;
    using rt::testing::setMode;
    // Set before any file is made. With this mask a new file gets 0666 without the 002 bit, so
    // 0664, whatever mask the tests are started with.
    rt::testing::ScopedUmask mascara(002);
    Entorno e;
    const QString copia = e.carpetas.file("copia.KDV");
    ASSERT_TRUE(e.salvar(copia));
    EXPECT_EQ(modeOf(copia), 0664);
    // A mode the mask would not produce, so finding it again after the second save shows that it
    // was taken from the replaced file. The same reasoning holds for the 0660 of the database.
    setMode(copia, 0640);
    e.cajas->script({rt::BoxAnswer::Yes});
    ASSERT_TRUE(e.salvar(copia));
    EXPECT_EQ(modeOf(copia), 0640);

    setMode(e.bd, 0660);
    ASSERT_TRUE(e.restaurar(copia));
    EXPECT_EQ(modeOf(e.bd), 0660);
    // With the target gone there is no mode to keep, and the restored file must fall back to 0664
    // instead of repeating the 0660 of before.
    QFile::remove(e.bd);
    ASSERT_TRUE(e.restaurar(copia));
    EXPECT_EQ(modeOf(e.bd), 0664);
}

// A restored file that fails the caller's check replaces nothing: the backup is damaged.
TEST(CopiaSeguridad, ARestoredFileThatFailsTheCheckReplacesNothing)
{
    for (const char* idioma : {"C", "E"}) {
        Entorno e;
        const QString copia = e.carpetas.file("copia.KDV");
        ASSERT_TRUE(e.salvar(copia));
        const QByteArray guardada = readRaw(e.bd);
        writeRaw(e.bd, "datos actuales");
        auto g = e.gestor(idioma);
        QString visto;
        bool aceptar = false;
        // The check captures aceptar by reference, so changing the variable later changes its
        // answer on the same manager. It is handed the finished work file and the path of the real
        // target, which at that moment still holds the current data.
        g->comprobarRestaurado = [&](const QString& f, const QString& destino) {
            EXPECT_EQ(destino, e.bd);
            visto = f;
            EXPECT_EQ(readRaw(f), guardada);
            return aceptar;
        };
        e.ventanas->respuesta = {true, copia};
        bool cancelado = false;
        EXPECT_FALSE(g->booRestaurar(cancelado));
        EXPECT_EQ(readRaw(e.bd), "datos actuales");
        ASSERT_EQ(e.cajas->count(), 1u);
        EXPECT_EQ(e.cajas->last().text, QString(idioma) == "C"
                                            ? QString::fromUtf8("La copia de seguridad está dañada: no se ha recuperado el fichero")
                                            : "Segurtasun kopia hondatuta dago: ez da fitxategia berreskuratu");
        EXPECT_EQ(e.cajas->last().title, "KDV");
        EXPECT_FALSE(visto.isEmpty());
        // The work file the check was shown must be gone after the refusal.
        EXPECT_FALSE(QFileInfo::exists(visto));
        EXPECT_EQ(QDir(e.datos).entryList(QDir::Files | QDir::Hidden), QStringList{"TESVA_BDE.mdb"});
        aceptar = true;
        // The same manager restores again after its failure, so nothing of the refused run, such
        // as its headers or list of work files, may get in the way of the next one.
        EXPECT_TRUE(g->booRestaurar(cancelado));
        EXPECT_EQ(readRaw(e.bd), guardada);
        EXPECT_TRUE(e.temporales().isEmpty());
    }
}

// One changed byte inside a stored value that still expands to a file of the stated size (as a
// flipped bit of the body can give): the digest differs and the backup is refused before
// anything is replaced. So is a changed or damaged digest, in the layout of today (after the
// last stored file) and in the earlier one (a stored file of its own).
TEST(CopiaSeguridad, AChangedStoredValueIsRefusedAndReplacesNothing)
{
    for (const char* idioma : {"C", "E"}) {
        Entorno e;
        const auto buena = e.guardada();
        ASSERT_EQ(buena.size(), 1u);
        const QByteArray cola = kdv_test::cola(readRaw(e.carpetas.file("copia.KDV")));
        writeRaw(e.bd, "datos actuales");

        auto valor = buena;
        QByteArray datos = valor[0].expandido();
        // Flips one bit and keeps the length. The member is then compressed again with its sizes
        // brought up to date, so it expands without error to the stated 30,000 bytes and the
        // digest alone can tell the difference.
        datos[12345] = char(datos[12345] ^ 0x20);
        valor[0].cambiar(datos);
        QByteArray otroResumen = cola;
        // The first line, "SHA-256" with CR LF, takes 9 bytes, so index 12 is the fourth digit of
        // the digest. It is exchanged for another valid digit, which leaves the block well formed
        // but wrong.
        otroResumen[12] = otroResumen[12] == '0' ? '1' : '0';
        QByteArray otroNombre = cola;
        // Both names have the same length, so the digest is right and the line intact, but it
        // belongs to a file the header does not list.
        otroNombre.replace("TESVA_BDE", "TESVA_BDX");
        auto anteriorResumen = kdv_test::conResumen(buena, cola);
        QByteArray lista = anteriorResumen[1].expandido();
        // In the earlier layout the digest lines come without the first line, so index 3 is the
        // same fourth digit. The changed list is compressed again below and still expands cleanly.
        lista[3] = lista[3] == '0' ? '1' : '0';
        anteriorResumen[1].cambiar(lista);
        auto anteriorNombre = kdv_test::conResumen(buena, cola);
        // The digest member is no longer recognised by its name, while the comment in the header
        // still announces the earlier layout. Such a backup must be refused, not restored with the
        // list as if it were a data file.
        anteriorNombre[1].cabecera.nombre = "RESUMEN.SHA25v ";
        const auto anterior = kdv_test::conResumen(buena, cola);
        const QString kAnterior = clsGestorCopiaSeguridad::kComentarioResumen;
        // Skipping 9 bytes of the block drops its first line: used alone that leaves digest lines
        // without their marker, and appended to the whole block it lists the file a second time.
        const std::pair<const char*, QByteArray> casos[] = {
            {"valor cambiado", kdv_test::montar(valor, "Comentario", cola)},
            {"resumen cambiado", kdv_test::montar(buena, "Comentario", otroResumen)},
            {"resumen de otro nombre", kdv_test::montar(buena, "Comentario", otroNombre)},
            {"resumen cortado", kdv_test::montar(buena, "Comentario", cola.left(cola.size() - 20))},
            {"resumen sin su primera línea", kdv_test::montar(buena, "Comentario", cola.mid(9))},
            {"algo tras el resumen", kdv_test::montar(buena, "Comentario", cola + "x")},
            {"dos resúmenes", kdv_test::montar(buena, "Comentario", cola + cola.mid(9))},
            {"anterior: valor cambiado", kdv_test::montar(kdv_test::conResumen(valor, cola), kAnterior)},
            {"anterior: resumen cambiado", kdv_test::montar(anteriorResumen, kAnterior)},
            {"anterior: nombre del resumen dañado", kdv_test::montar(anteriorNombre, kAnterior)},
            {"anterior: dos resúmenes", kdv_test::montar({anterior[0], anterior[1], anterior[1]}, kAnterior)},
        };
        for (const auto& [caso, bytes] : casos) {
            writeRaw(e.carpetas.file("mala.KDV"), bytes);
            e.cajas->clear();
            auto g = e.gestor(idioma);
            e.ventanas->respuesta = {true, e.carpetas.file("mala.KDV")};
            bool cancelado = false;
            EXPECT_FALSE(g->booRestaurar(cancelado)) << caso;
            EXPECT_EQ(readRaw(e.bd), "datos actuales") << caso;
            EXPECT_EQ(QDir(e.datos).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      QStringList{"TESVA_BDE.mdb"})
                << caso;
            ASSERT_EQ(e.cajas->count(), 1u) << caso << ": " << e.cajas->texts().join(" / ").toStdString();
            EXPECT_EQ(e.cajas->last().text,
                      QString(idioma) == "C" ? QString::fromUtf8("La copia de seguridad está dañada: no se ha recuperado el fichero")
                                             : "Segurtasun kopia hondatuta dago: ez da fitxategia berreskuratu")
                << caso;
        }
        // The backup as it was saved restores, and so does the same in the earlier layout
        // (the backups written before the digest moved after the stored files), both checked.
        for (const QByteArray& bien : {readRaw(e.carpetas.file("copia.KDV")), kdv_test::montar(anterior, kAnterior)}) {
            writeRaw(e.carpetas.file("bien.KDV"), bien);
            writeRaw(e.bd, "datos actuales");
            e.cajas->clear();
            EXPECT_TRUE(e.restaurar(e.carpetas.file("bien.KDV")));
            EXPECT_EQ(readRaw(e.bd), datosDePrueba(30000));
            // No box at all means that both layouts were recognised as carrying a digest;
            // otherwise the notice about an unchecked backup would have been recorded.
            EXPECT_EQ(e.cajas->count(), 0u) << e.cajas->texts().join(" / ").toStdString();
            // Folders are left out here, because these restores replace an existing database and
            // so do make a "_bak" folder.
            EXPECT_EQ(QDir(e.datos).entryList(QDir::Files | QDir::Hidden), QStringList{"TESVA_BDE.mdb"});
        }
        EXPECT_TRUE(e.temporales().isEmpty());
    }
}

// A backup made before its files carried a digest restores as it always did, after a box that
// says it cannot be checked.
TEST(CopiaSeguridad, AnOldBackupWithoutDigestRestoresAfterSayingSo)
{
    for (const char* idioma : {"C", "E"}) {
        Entorno e;
        // Neither sign of a digest is present: nothing follows the last member, and the comment is
        // not the one of the earlier layout.
        writeRaw(e.carpetas.file("vieja.KDV"), kdv_test::montar({e.guardada().at(0)}, "Comentario"));
        writeRaw(e.bd, "datos actuales");
        auto g = e.gestor(idioma);
        e.ventanas->respuesta = {true, e.carpetas.file("vieja.KDV")};
        bool cancelado = false;
        EXPECT_TRUE(g->booRestaurar(cancelado));
        EXPECT_EQ(readRaw(e.bd), datosDePrueba(30000));
        ASSERT_EQ(e.cajas->count(), 1u) << e.cajas->texts().join(" / ").toStdString();
        EXPECT_EQ(e.cajas->last().text,
                  QString(idioma) == "C"
                      ? QString::fromUtf8("Esta copia de seguridad se hizo sin la comprobación de sus ficheros: no se "
                                          "puede comprobar que no esté dañada. Se recupera tal como está.")
                      : "Segurtasun kopia hau bere fitxategien egiaztapenik gabe egin zen: ezin da egiaztatu hondatuta "
                        "ez dagoela. Dagoen bezala berreskuratzen da.");
        EXPECT_EQ(e.cajas->last().title, "KDV");
        // A restore that cannot be checked still makes its safety copy, so the replaced data can
        // be got back.
        EXPECT_EQ(readRaw(e.datos + "/_bak/TESVA_BDE1.BAK"), "datos actuales");
    }
}

// A backup of 32,767 files, the most its header can count, is read and its restore shows its
// progress; cancelled there, it leaves the folder as it was (no file replaced, no work file left).
// Restored whole (a backup of fewer files), the bar moves forward to its end and every file is in
// its place.
TEST(CopiaSeguridad, ARestoreShowsItsProgressAndCanBeCancelled)
{
    Entorno e;
    constexpr int kFicheros = 32767;
    const auto nombre = [](int i) { return QString("F%1.DAT").arg(i, 5, 10, QChar('0')); };
    // The number repeated 1 to 40 times: file 42 holds "42" three times, "424242", since 1 + 42 %
    // 40 = 3. Names and contents can be worked out from the number, so nothing has to be stored
    // for the later comparison.
    const auto contenido = [](int i) { return QByteArray::number(i).repeated(1 + i % 40); };
    std::vector<kdv_test::Miembro> m;
    QList<QByteArray> resumen;
    for (int i = 0; i < kFicheros; ++i) {
        kdv_test::Miembro x{{QString(), nombre(i), {}, {}}, {}};
        x.cambiar(contenido(i));
        m.push_back(x);
        // One line as the digest block holds it: the hexadecimal digits, two blanks, the name and
        // CR LF. There is no sub-folder, so no backslash comes before the name.
        resumen << QCryptographicHash::hash(contenido(i), QCryptographicHash::Sha256).toHex() + "  " + nombre(i).toLatin1() + "\r\n";
    }
    const auto copiaDe = [&](int n) {
        const QString copia = e.carpetas.file(QString("copia%1.KDV").arg(n));
        // Takes the first n members and the first n digest lines, which keeps the two in step; a
        // backup with more lines than files would be refused as damaged.
        writeRaw(copia, kdv_test::montar({m.begin(), m.begin() + n}, "Comentario",
                                         clsGestorCopiaSeguridad::kMarcaResumen + resumen.mid(0, n).join()));
        return copia;
    };
    const QString llena = copiaDe(kFicheros);
    // A hundred of the targets exist beforehand. They show that a cancelled restore leaves current
    // files alone, and later how many safety copies a whole restore makes.
    for (int i = 0; i < 100; ++i)
        writeRaw(e.datos + "/" + nombre(i), "anterior");
    const QStringList antes = QDir(e.datos).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    for (const char* idioma : {"C", "E"}) {
        e.ventanas->vista = {};
        // Cancels at the fifth running of events, while the files are still being expanded and
        // checked, the stage in which nothing has been replaced.
        e.ventanas->cancelarEn = 5;
        auto g = e.gestor(idioma);
        e.ventanas->respuesta = {true, llena};
        bool cancelado = false;
        EXPECT_TRUE(g->booRestaurar(cancelado)) << idioma;
        EXPECT_TRUE(cancelado) << idioma;
        EXPECT_EQ(e.cajas->count(), 0u) << e.cajas->texts().join(" / ").toStdString();
        EXPECT_EQ(QDir(e.datos).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), antes) << idioma;
        EXPECT_EQ(readRaw(e.datos + "/" + nombre(0)), "anterior");
        const auto& vista = e.ventanas->vista;
        EXPECT_EQ(vista.ventanas, 1);
        EXPECT_EQ(vista.cerradas, 1);
        EXPECT_EQ(vista.titulos.value(0),
                  QString(idioma) == "C" ? "Recuperando la copia de seguridad" : "Segurtasun kopia berreskuratzen");
        // The second message must begin with a stored name. Asking through value() gives an empty
        // text if fewer messages came, so the test fails there instead of reading past the list.
        EXPECT_TRUE(vista.mensajes.value(1).startsWith("F0")) << vista.mensajes.value(1).toStdString();
        // The bar has 1000 steps even for 32,767 files, so its range does not follow the file
        // count.
        EXPECT_EQ(vista.maximo, 1000);
    }

    e.ventanas->vista = {};
    e.ventanas->cancelarEn = 0;
    constexpr int kRestaurados = 3000;
    EXPECT_TRUE(e.restaurar(copiaDe(kRestaurados))) << e.cajas->texts().join(" / ").toStdString();
    EXPECT_EQ(e.cajas->count(), 0u);
    const auto& vista = e.ventanas->vista;
    // Requires a bar that really moves. The checks on order and end value below would also pass
    // with a couple of values.
    ASSERT_GE(vista.valores.size(), 100u);
    EXPECT_TRUE(std::is_sorted(vista.valores.begin(), vista.valores.end()));
    EXPECT_EQ(vista.valores.back(), vista.maximo);
    EXPECT_EQ(vista.cerradas, 1);
    // 99 is the last file that had a target and 100 the first that had none, so both sides of that
    // boundary are compared, along with the two ends and one in the middle.
    for (int i : {0, 1, 99, 100, 1234, kRestaurados - 1})
        EXPECT_EQ(readRaw(e.datos + "/" + nombre(i)), contenido(i)) << i;
    // The one more is TESVA_BDE.mdb, which Entorno made and this backup does not contain; a
    // restore leaves such files in place. Hidden files are counted, so a forgotten work file would
    // spoil the number.
    EXPECT_EQ(QDir(e.datos).entryList(QDir::Files | QDir::Hidden).size(), kRestaurados + 1);
    // One safety copy for each of the hundred files that existed; the other 2,900 had nothing to
    // save.
    EXPECT_EQ(QDir(e.datos + "/_bak").entryList(QDir::Files).size(), 100);
    EXPECT_TRUE(e.temporales().isEmpty());
}
