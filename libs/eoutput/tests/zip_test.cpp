#include "TestFiles.h"
#include "Zip.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"
#include "ui/Hourglass.h"
#include "testing/SmallDisk.h"
#include "testing/TestFolders.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <zip.h>

using namespace eouttest;

namespace {

QString run(const QString& program, const QStringList& args, int* code = nullptr)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(20000);
    if (code)
        *code = p.exitCode();
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// An archive written entry by entry with the given names, whatever they are.
void craft(const QString& path, const std::vector<std::pair<QByteArray, QByteArray>>& entries)
{
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, data] : entries) {
        zip_source_t* s = zip_source_buffer(z, data.constData(), zip_uint64_t(data.size()), 0);
        ASSERT_GE(zip_file_add(z, name.constData(), s, ZIP_FL_ENC_RAW), 0) << name.constData();
    }
    ASSERT_EQ(zip_close(z), 0);
}

QStringList allFiles(const QString& root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

} // namespace

TEST(Zip, PacksExactlyTheQueuedFilesIntoANewArchive)
{
    rt::testing::ScratchFolders folders;
    const QString a = folders.file("kdvEnvio.txt");
    const QString b = folders.file("second.dat");
    ASSERT_TRUE(writeFile(a, sampleText(5000)));
    ASSERT_TRUE(writeFile(b, randomBytes(3000, 9)));
    const QString archive = folders.file("out.zip");
    ASSERT_TRUE(writeFile(archive, "not an archive"));  // replaced, never added to

    clsCompresorZip zip;
    zip.AddFile(" " + a + " ");
    zip.AddFile("   ");
    zip.AddFile(b);
    ASSERT_TRUE(zip.booComprimir(archive));
    EXPECT_TRUE(zip.colFiles().isEmpty());

    int code = -1;
    const QString listing = run("unzip", {"-Z1", archive}, &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(listing.split('\n', Qt::SkipEmptyParts), QStringList({"KDVENVIO.TXT", "SECOND.DAT"}));
    EXPECT_EQ(run("unzip", {"-p", archive, "KDVENVIO.TXT"}).toLatin1(), readFile(a));
    run("unzip", {"-t", archive}, &code);
    EXPECT_EQ(code, 0);

    // The queue was used up: a second packing has nothing to pack, and writes nothing.
    EXPECT_FALSE(zip.booComprimir(folders.file("again.zip")));
    EXPECT_FALSE(QFileInfo::exists(folders.file("again.zip")));
    zip.AddFile(folders.file("missing.txt"));
    EXPECT_FALSE(zip.booComprimir(folders.file("missing.zip")));
    EXPECT_FALSE(QFileInfo::exists(folders.file("missing.zip")));
}

// A packing that fails (nothing queued, a file gone, a disk that fills while the archive is
// written) leaves the archive already at the path as it was, and no work file beside it.
TEST(Zip, AFailedPackingKeepsTheEarlierArchive)
{
    rt::testing::ScratchFolders folders;
    const QString big = folders.file("big.dat");
    ASSERT_TRUE(writeFile(big, randomBytes(256 * 1024, 3)));  // does not compress
    rt::testing::SmallDisk disk(1024 * 1024, 512 * 1024);
    const QString archive = disk.file("SALIDA.188");
    const QByteArray earlier = "the earlier archive";
    const struct {
        const char* caso;
        QStringList files;
        qint64 room;
    } casos[] = {{"nothing queued", {}, 512 * 1024},
                 {"a file gone", {big, folders.file("gone.txt")}, 512 * 1024},
                 {"a full disk", {big}, 64 * 1024}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ASSERT_TRUE(writeFile(archive, earlier));
        clsCompresorZip zip;
        for (const QString& f : c.files)
            zip.AddFile(f);
        disk.leaveFree(c.room);
        disk.arm();
        EXPECT_FALSE(zip.booComprimir(archive));
        disk.disarm();
        EXPECT_EQ(readFile(archive), earlier);
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files), QStringList{"SALIDA.188"});
    }
}

TEST(Zip, UnpacksIntoTheFolderAndNamesTheEntries)
{
    rt::testing::ScratchFolders folders;
    rt::ScopedRecordingBoxes boxes;
    const QString archive = folders.file("in.zip");
    craft(archive, {{"uno.txt", "primero"}, {"sub/dos.txt", "segundo"}, {"\\tres.txt", "tercero"}});
    const QString target = folders.file("work");

    clsCompresorZip zip;
    ASSERT_TRUE(zip.booDescomprimir(archive, target));
    EXPECT_EQ(zip.colFiles(), QStringList({"uno.txt", "sub/dos.txt", "/tres.txt"}));
    EXPECT_EQ(zip.strArchivo(1), target + "/uno.txt");
    EXPECT_EQ(readFile(zip.strArchivo(2)), "segundo");
    EXPECT_EQ(zip.strArchivo(3), target + "/tres.txt");  // a leading separator is not doubled
    EXPECT_EQ(readFile(zip.strArchivo(3)), "tercero");
    EXPECT_EQ(zip.strArchivo(0), "");
    EXPECT_EQ(zip.strArchivo(4), "");

    // An archive without entries unpacks to nothing, successfully.
    const QString empty = folders.file("empty.zip");
    ASSERT_TRUE(writeFile(empty, QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0')));
    ASSERT_TRUE(zip.booDescomprimir(empty, folders.file("none")));
    EXPECT_TRUE(zip.colFiles().isEmpty());

    // Something that is no archive: false, and nothing to name afterwards.
    EXPECT_FALSE(zip.booDescomprimir(folders.file("missing.zip"), target));
    EXPECT_EQ(zip.strArchivo(1), "");
    EXPECT_EQ(boxes->count(), 0u);
}

TEST(Zip, EntriesLeadingOutOfTheFolderAreNotWritten)
{
    rt::testing::ScratchFolders folders;
    const QString archive = folders.file("evil.zip");
    craft(archive, {{"bueno.txt", "ok"},
                    {"../x", "escape"},
                    {"sub/../../y", "escape"},
                    {"/tmp/abs_eoutput_test", "escape"},
                    {"..\\z", "escape"}});
    const QString target = folders.file("area/inner");
    QDir().mkpath(target);
    const QStringList before = allFiles(folders.path());

    clsCompresorZip zip;
    EXPECT_FALSE(zip.booDescomprimir(archive, target));
    EXPECT_EQ(zip.strArchivo(1), "");
    QStringList after = allFiles(folders.path());
    after.removeAll(target + "/bueno.txt");
    after.removeAll(target + "/tmp/abs_eoutput_test");  // a rooted name stays below the folder
    EXPECT_EQ(after, before);
    EXPECT_FALSE(QFileInfo::exists("/tmp/abs_eoutput_test"));
}

TEST(Zip, PasswordProtectsTheEntries)
{
    rt::testing::ScratchFolders folders;
    const QString file = folders.file("secreto.txt");
    ASSERT_TRUE(writeFile(file, "datos reservados"));
    const QString archive = folders.file("p.zip");
    clsCompresorZip packer;
    packer.strPassword("clave");
    packer.AddFile(file);
    ASSERT_TRUE(packer.booComprimir(archive));

    clsCompresorZip without;
    EXPECT_FALSE(without.booDescomprimir(archive, folders.file("a")));
    clsCompresorZip with;
    with.strPassword("clave");
    ASSERT_TRUE(with.booDescomprimir(archive, folders.file("b")));
    EXPECT_EQ(readFile(with.strArchivo(1)), "datos reservados");
}

namespace {

// Writes `size` as the uncompressed size of every entry, in its local header and in the
// central directory: an archive that states a size its data do not have.
void stateSize(const QString& path, quint32 size)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray b = f.readAll();
    auto put = [&](qsizetype at) {
        for (int k = 0; k < 4; ++k)
            b[at + k] = char((size >> (8 * k)) & 0xFF);
    };
    for (qsizetype i = 0; (i = b.indexOf("PK\x03\x04", i)) >= 0; i += 4)
        put(i + 22);
    for (qsizetype i = 0; (i = b.indexOf("PK\x01\x02", i)) >= 0; i += 4)
        put(i + 24);
    f.seek(0);
    f.write(b);
}

} // namespace

// An unpacking over its bounds (one entry, all entries together, their number) is refused:
// by the sizes the archive states before any folder is made, and when the data unpack past
// them (sizes stated falsely) with every file and folder it made removed. One entry of an
// archive larger than the bounds unpacks alone.
TEST(Zip, UnpackingsOverTheirBoundsLeaveNothing)
{
    rt::testing::ScratchFolders folders;
    const QByteArray seiscientos(600, 'A');
    struct Caso {
        const char* nombre;
        std::vector<QByteArray> datos;
        quint32 declarado;  // 0: as written
        eout::zip::Limits limites;
        int solo;           // 0: every entry, else that one (from 1)
        int escritos;       // -1: refused
    };
    const Caso casos[] = {
        {"within", {"ok", QByteArray(900, 'A')}, 0, {1000, 0, 0}, 0, 2},
        {"entry stated", {"ok", QByteArray(5000, 'A')}, 0, {1000, 0, 0}, 0, -1},
        {"entry false size", {"ok", QByteArray(5000, 'A')}, 400, {1000, 0, 0}, 0, -1},
        {"total stated", {seiscientos, seiscientos, seiscientos}, 0, {0, 1500, 0}, 0, -1},
        {"total false size", {seiscientos, seiscientos, seiscientos}, 400, {0, 1500, 0}, 0, -1},
        {"entries", {"a", "b", "c"}, 0, {0, 0, 2}, 0, -1},
        {"one entry of a larger archive", {seiscientos, seiscientos, seiscientos}, 0, {700, 700, 1}, 2, 1},
    };
    for (const Caso& c : casos) {
        const QString archive = folders.file(QString::fromLatin1(c.nombre) + ".zip");
        std::vector<std::pair<QByteArray, QByteArray>> entradas;
        for (const QByteArray& d : c.datos)
            entradas.emplace_back("e" + QByteArray::number(int(entradas.size())) + ".txt", d);
        craft(archive, entradas);
        if (c.declarado)
            stateSize(archive, c.declarado);
        const QString base = folders.file(QString::fromLatin1(c.nombre));
        clsCompresorZip zip;
        zip.lngTamanoMaximo(c.limites.maxEntry);
        zip.lngTotalMaximo(c.limites.maxTotal);
        zip.lngArchivosMaximo(c.limites.maxEntries);
        const bool ok = c.solo ? zip.booDescomprimirArchivo(archive, base + "/dentro", c.solo)
                               : zip.booDescomprimir(archive, base + "/dentro");
        EXPECT_EQ(ok, c.escritos >= 0) << c.nombre;
        EXPECT_EQ(zip.booDemasiadoGrande(), c.escritos < 0) << c.nombre;
        if (c.escritos < 0) {
            EXPECT_FALSE(QFileInfo::exists(base)) << c.nombre;
            EXPECT_EQ(zip.strArchivo(1), "") << c.nombre;
        } else {
            EXPECT_EQ(allFiles(base).size(), c.escritos) << c.nombre;
            EXPECT_EQ(zip.colFiles().size(), c.escritos) << c.nombre;
            EXPECT_EQ(readFile(zip.strArchivo(1)), c.datos.at(std::max(c.solo, 1) - 1)) << c.nombre;
        }
    }
}

// Findings on packing and unpacking: a password outside ASCII unpacks what it packed, as
// Windows-1252 bytes both ways (one that page cannot hold packs nothing); a link already in the
// target folder never lets the unpacking make folders outside it; the hourglass shows during
// every pack and unpack and is gone after.
TEST(Zip, PasswordsLinksAndTheHourglass)
{
    struct Caso {
        const char* hallazgo;
        QString clave;
        QByteArray entrada;  // name of the entry in an archive made elsewhere
        bool empaqueta;
        bool escrita;
    };
    const Caso casos[] = {
        {"clave ASCII", "clave", "DATOS.TXT", true, true},
        {"clave con eñe", QString::fromUtf8("año"), "DATOS.TXT", true, true},
        {"clave con euro", QString::fromUtf8("contraseña€"), "DATOS.TXT", true, true},
        {"clave fuera de la página", QString::fromUtf8("Łódź"), "DATOS.TXT", false, false},
        {"enlace en la carpeta", "", "enlace/nueva/DATOS.TXT", true, false},
        {"enlace con clave", QString::fromUtf8("año"), "enlace/DATOS.TXT", true, false},
    };
    for (const Caso& c : casos) {
        rt::testing::ScratchFolders folders;
        rt::ScopedRecordingBoxes boxes;
        const QString fichero = folders.file("DATOS.TXT");
        ASSERT_TRUE(writeFile(fichero, "datos reservados"));
        const QString destino = folders.file("destino");
        const QString fuera = folders.file("fuera");
        QDir().mkpath(destino);
        QDir().mkpath(fuera);
        ASSERT_TRUE(QFile::link(fuera, destino + "/enlace"));

        // Packed and unpacked here.
        const int antes = ui::hourglassShowings();
        clsCompresorZip packer;
        packer.strPassword(c.clave);
        packer.AddFile(fichero);
        EXPECT_EQ(packer.booComprimir(folders.file("p.zip")), c.empaqueta) << c.hallazgo;
        EXPECT_EQ(ui::hourglassShowings(), antes + 1) << c.hallazgo;
        EXPECT_FALSE(ui::hourglassShown()) << c.hallazgo;
        if (c.empaqueta) {
            clsCompresorZip unpacker;
            unpacker.strPassword(c.clave);
            ASSERT_TRUE(unpacker.booDescomprimir(folders.file("p.zip"), folders.file("vuelta"))) << c.hallazgo;
            EXPECT_EQ(readFile(unpacker.strArchivo(1)), "datos reservados") << c.hallazgo;
            EXPECT_EQ(ui::hourglassShowings(), antes + 2) << c.hallazgo;
            EXPECT_FALSE(ui::hourglassShown()) << c.hallazgo;
        } else {
            EXPECT_FALSE(QFileInfo::exists(folders.file("p.zip"))) << c.hallazgo;
        }

        // An archive made elsewhere, its password given as Windows-1252 bytes.
        const QString ajeno = folders.file("ajeno.zip");
        int err = 0;
        zip_t* z = zip_open(QFile::encodeName(ajeno).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        ASSERT_NE(z, nullptr);
        static const char datos[] = "datos reservados";
        const zip_int64_t i =
            zip_file_add(z, c.entrada.constData(), zip_source_buffer(z, datos, sizeof datos - 1, 0), ZIP_FL_ENC_UTF_8);
        ASSERT_GE(i, 0);
        if (!c.clave.isEmpty())
            ASSERT_EQ(zip_file_set_encryption(z, zip_uint64_t(i), ZIP_EM_AES_256, rt::toAnsi(c.clave).constData()), 0);
        ASSERT_EQ(zip_close(z), 0);
        clsCompresorZip unpacker;
        unpacker.strPassword(c.clave);
        EXPECT_EQ(unpacker.booDescomprimir(ajeno, destino), c.escrita) << c.hallazgo;
        if (c.escrita) {
            EXPECT_EQ(readFile(destino + "/DATOS.TXT"), "datos reservados") << c.hallazgo;
        }
        EXPECT_TRUE(QDir(fuera).isEmpty()) << c.hallazgo;
        EXPECT_FALSE(ui::hourglassShown()) << c.hallazgo;
        EXPECT_EQ(boxes->count(), 0u) << c.hallazgo;
    }
}
