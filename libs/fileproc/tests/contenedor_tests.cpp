/*
 * Exercises the multi-file container and its braced header lists through real files in scratch
 * folders. The helpers write source files and hand-built containers, the tests create, append,
 * reopen and extract, and the results are compared byte by byte with what is on disk. Message
 * boxes are recorded while containers are in use, so a test can check both that a refusal is
 * reported and that a success stays silent. Entry numbers count from 1, and 0 asks an extraction
 * for all entries. Several tests build each step on the container left by the step before, so
 * their order matters.
 */
#include "FicheroMultiple.h"

#include "runtime/MessageBox.h"
#include "testing/TestFolders.h"

#include <QDir>
#include <QFile>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

// A file that cannot be opened gives a marker text instead of empty bytes, so a comparison can
// tell a missing file from an empty one.
QByteArray leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<falta>");
}

void escribir(const QString& ruta, const QByteArray& datos)
{
    QFile f(ruta);
    // A fatal assertion leaves only the function it stands in: after a failure here the calling
    // test still runs on, without its file.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(datos);
}

// The pattern repeats every 251 bytes, a length that divides no power of two, so a block copied
// twice, skipped or swapped during a buffered copy changes the content and shows up in the
// comparison.
QByteArray bytes(int n, char semilla)
{
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i)
        b[i] = char(semilla + i % 251);
    return b;
}

// One raw entry as the container stores it.
QByteArray entrada(const QByteArray& cabecera, const QByteArray& datos)
{
    // The length prefix counts the header text with its CR LF but not the data: "{5},{A.TXT},{}"
    // is 14 characters, so the prefix is 000000016. The data size inside the header is taken as
    // the caller wrote it, which lets a test declare a size that does not match.
    const QByteArray texto = cabecera + "\r\n";
    return QByteArray::number(texto.size()).rightJustified(9, '0') + ' ' + texto + datos;
}

} // namespace

TEST(ListaCabecera, ComposesAndReadsBracedItems)
{
    rt::Collection lista;
    lista.add(QString("  5 "));
    lista.add(QString("A.TXT"));
    lista.add(QString());
    // Items are trimmed when composed, and an empty item keeps its braces, so the number and
    // position of the items survive.
    EXPECT_EQ(B_FICHEROS_ESPECIALES::strComponerRegistro(lista), "{5},{A.TXT},{}");
    rt::Collection vacia;
    EXPECT_EQ(B_FICHEROS_ESPECIALES::strComponerRegistro(vacia), "");

    // The first case also shows that the CR LF after the last item is ignored, the second that
    // text before the first brace is skipped and blanks inside the braces are trimmed.
    struct Caso {
        const char* texto;
        QStringList items;
    } casos[] = {
        {"{5},{A.TXT},{}\r\n", {"5", "A.TXT", ""}},
        {"ruido{ a },{b}", {"a", "b"}},
        {"{a}{b}", {"a"}},             // without a comma the second item is ignored
        {"{a{,x}", {"a{,x"}},          // braces and commas inside an item are kept
        {"{a},{b", {"a"}},             // an item still open at the end is dropped
        {"", {}},
    };
    for (const auto& c : casos) {
        rt::Collection items;
        // The collection starts with a leftover item because reading must replace its content,
        // even for the empty text, which has to give no items at all.
        items.add(QString("viejo"));
        ASSERT_TRUE(B_FICHEROS_ESPECIALES::booDescomponerRegistro(QString::fromLatin1(c.texto), items));
        QStringList leidos;
        for (const auto& v : items)
            leidos << v.asString();
        EXPECT_EQ(leidos, c.items) << c.texto;
    }
}

TEST(FicheroMultiple, StoresEntriesByteExactAndIndexesThem)
{
    rt::testing::ScratchFolders scratch;
    rt::ScopedRecordingBoxes boxes;
    const QString contenedor = scratch.file("C.BIN");
    escribir(scratch.file("A.TXT"), "hola!");
    QDir().mkpath(scratch.file("sub"));
    escribir(scratch.file("sub/B.DAT"), bytes(5000, 'b'));
    escribir(scratch.file("VACIO"), {});

    clsFicheroMultiple f;
    ASSERT_TRUE(f.booCrear(contenedor));
    EXPECT_EQ(f.strNombre(), contenedor);
    // Creating writes nothing yet: a container without entries is a file of zero bytes, and the
    // object stays open on it, ready for appends.
    EXPECT_EQ(QFileInfo(contenedor).size(), 0);
    EXPECT_EQ(f.lngItemNumero(), 0);

    ASSERT_TRUE(f.booAgregarFichero(scratch.file("A.TXT"), ""));
    EXPECT_EQ(leer(contenedor), QByteArray("000000016 {5},{A.TXT},{}\r\nhola!"));
    // Positions count from 1: the prefix of 10 bytes and the header of 16 take bytes 1 to 26, so
    // the data starts at 27.
    EXPECT_EQ(f.lngItemPosicion(1), 27);

    // Blanks around the path and the description are dropped, and only the file name is stored,
    // without its folder, as the checks on entry 2 show.
    ASSERT_TRUE(f.booAgregarFichero("  " + scratch.file("sub/B.DAT") + " ", "  datos de b  "));
    ASSERT_TRUE(f.booAgregarFichero(scratch.file("VACIO"), "nada"));
    EXPECT_EQ(boxes->count(), 0u);

    // A second object has to build its index from the bytes on disk, so these checks do not rest
    // on what the first one remembers from its own appends.
    clsFicheroMultiple g;
    ASSERT_TRUE(g.booAbrir(contenedor));
    ASSERT_EQ(g.lngItemNumero(), 3);
    EXPECT_EQ(g.strItemNombre(2), "B.DAT");
    EXPECT_EQ(g.strItemDescripcion(2), "datos de b");
    EXPECT_EQ(g.lngItemTamano(2), 5000);
    // The first entry takes 10 + 16 + 5 = 31 bytes. The second adds its prefix of 10 and its
    // header of 29, and the data starts on the next byte, 71.
    EXPECT_EQ(g.lngItemPosicion(2), 31 + 10 + 29 + 1);   // "{5000},{B.DAT},{datos de b}" + CR LF is 29
    EXPECT_EQ(g.lngItemTamano(3), 0);
    // No such entry: empty values, no box.
    EXPECT_EQ(g.strItemNombre(4), "");
    EXPECT_EQ(g.lngItemTamano(0), 0);
    EXPECT_EQ(g.lngItemPosicion(-1), 0);
    EXPECT_EQ(boxes->count(), 0u);

    g.Cerrar();
    EXPECT_EQ(g.strNombre(), "");
    EXPECT_EQ(g.lngItemNumero(), 0);
}

TEST(FicheroMultiple, ExtractsAllOrOneEntry)
{
    rt::testing::ScratchFolders scratch;
    rt::ScopedRecordingBoxes boxes;
    // The container gets a folder of its own, so files extracted beside it are not mistaken for
    // the sources one level up.
    QDir().mkpath(scratch.file("caja"));
    const QString contenedor = scratch.file("caja/C.BIN");
    escribir(scratch.file("A.TXT"), "hola!");
    escribir(scratch.file("GRANDE"), bytes(10000, 'g'));
    escribir(scratch.file("VACIO"), {});
    escribir(scratch.file("A2"), "segunda");

    clsFicheroMultiple f;
    ASSERT_TRUE(f.booCrear(contenedor));
    for (const char* n : {"A.TXT", "GRANDE", "VACIO"})
        ASSERT_TRUE(f.booAgregarFichero(scratch.file(n), n));

    // Every entry into the container's folder; the folder comes back filled in.
    std::int32_t todas = 0;
    // A folder of blanks stands for the container's own folder. The argument is also an output:
    // the call replaces it with the folder used, ending in a slash.
    QString carpeta = "  ";
    // A new name applies to a single entry; when all are extracted it must have no effect, which
    // the check for a missing IGNORADO confirms.
    QString nuevo = "IGNORADO";
    ASSERT_TRUE(f.booExtraerFichero(todas, carpeta, nuevo));
    EXPECT_EQ(carpeta, scratch.file("caja/"));
    EXPECT_EQ(leer(scratch.file("caja/A.TXT")), "hola!");
    EXPECT_EQ(leer(scratch.file("caja/GRANDE")), bytes(10000, 'g'));
    // An entry without data must still create its file, so existence is checked apart from the
    // size.
    EXPECT_TRUE(QFileInfo::exists(scratch.file("caja/VACIO")));
    EXPECT_EQ(QFileInfo(scratch.file("caja/VACIO")).size(), 0);
    EXPECT_FALSE(QFileInfo::exists(scratch.file("caja/IGNORADO")));

    // One entry under a new name, overwriting what is there.
    QDir().mkpath(scratch.file("fuera"));
    // The old content, 28 characters, is longer than the 5 extracted, so a target that was not cut
    // first would keep a tail of it.
    escribir(scratch.file("fuera/OTRO"), "contenido anterior mas largo");
    std::int32_t una = 1;
    carpeta = scratch.file("fuera");
    nuevo = "OTRO";
    ASSERT_TRUE(f.booExtraerFichero(una, carpeta, nuevo));
    EXPECT_EQ(leer(scratch.file("fuera/OTRO")), "hola!");

    // An entry number that names no entry: box with an empty title, false.
    std::int32_t ninguna = 9;
    EXPECT_FALSE(f.booExtraerFichero(ninguna, carpeta, nuevo));
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().title, "");

    // With two entries of one name the later one wins.
    ASSERT_TRUE(f.booAgregarFichero(scratch.file("A2"), ""));
    QDir().mkpath(scratch.file("dos"));
    carpeta = scratch.file("dos");
    nuevo.clear();
    escribir(scratch.file("dos/x"), {});
    // Store A2 under the name A.TXT by extracting it renamed, then adding it back.
    std::int32_t cuarta = 4;
    nuevo = "A.TXT";
    ASSERT_TRUE(f.booExtraerFichero(cuarta, carpeta, nuevo));
    ASSERT_TRUE(f.booAgregarFichero(scratch.file("dos/A.TXT"), ""));
    nuevo.clear();
    // Entry 1 writes "hola!" to dos/A.TXT and entry 5, added under the same name, then writes
    // "segunda" over it, so the result proves that entries are extracted in stored order.
    ASSERT_TRUE(f.booExtraerFichero(todas, carpeta, nuevo));
    EXPECT_EQ(leer(scratch.file("dos/A.TXT")), "segunda");
}

TEST(FicheroMultiple, RefusesDamagedContainersWithAClearMessage)
{
    rt::testing::ScratchFolders scratch;
    // One well-formed entry: it is the valid start of the last two cases, where the damage comes
    // after it, and the container that must open at the end.
    const QByteArray buena = entrada("{5},{A.TXT},{}", "hola!");
    struct Caso {
        const char* que;
        QByteArray datos;
    } casos[] = {
        {"header longer than the file", "999999999 {5},{A.TXT},{}\r\nhola!"},
        {"size beyond the end", entrada("{999999999},{A.TXT},{}", "hola!")},
        {"size a byte too many", entrada("{6},{A.TXT},{}", "hola!")},
        {"negative size", entrada("{-5},{A.TXT},{}", "hola!")},
        {"size not a number", entrada("{5x},{A.TXT},{}", "hola!")},
        {"length not digits", "00000001x {5},{A.TXT},{}\r\nhola!"},
        {"no blank after the length", "000000016#{5},{A.TXT},{}\r\nhola!"},
        {"missing items", entrada("{5},{A.TXT}", "hola!")},
        {"truncated second entry", buena + "0000"},
        {"garbage after an entry", buena + "ABCDEFGHIJKLMNOP"},
    };
    for (const auto& c : casos) {
        // Each case has its own recorder, so its count starts at zero and a box from an earlier
        // case cannot satisfy the check.
        rt::ScopedRecordingBoxes boxes;
        escribir(scratch.file("MALO"), c.datos);
        clsFicheroMultiple f;
        EXPECT_FALSE(f.booAbrir(scratch.file("MALO"))) << c.que;
        // A refused container leaves the object closed, with no name and no entries, even when its
        // first entry was readable.
        EXPECT_EQ(f.strNombre(), "") << c.que;
        EXPECT_EQ(f.lngItemNumero(), 0) << c.que;
        ASSERT_GE(boxes->count(), 1u) << c.que;
        EXPECT_EQ(boxes->last().title, "Cargar") << c.que;
        EXPECT_TRUE(boxes->last().text.contains("no es un contenedor válido")) << c.que;
    }

    // 1 to 12 bytes: refused without a message.
    rt::ScopedRecordingBoxes boxes;
    // This is 12 bytes, the top of the range: the 10 of the prefix and two of the header.
    escribir(scratch.file("CORTO"), "000000016 {5");
    clsFicheroMultiple f;
    EXPECT_FALSE(f.booAbrir(scratch.file("CORTO")));
    EXPECT_EQ(f.strNombre(), "");
    // A missing container is reported.
    EXPECT_FALSE(f.booAbrir(scratch.file("NO_EXISTE")));
    // The single box covers both refusals above: the missing container raised it, so the short one
    // raised none.
    EXPECT_EQ(boxes->count(), 1u);
    escribir(scratch.file("BUENO"), buena);
    // The same object opens a good container after two failed attempts, so a failure leaves
    // nothing behind that blocks it.
    EXPECT_TRUE(f.booAbrir(scratch.file("BUENO")));
}

TEST(FicheroMultiple, StoredNamesNeverLeaveTheTargetFolder)
{
    rt::testing::ScratchFolders scratch;
    // The target lies two folders below a, so a file that climbed one or two levels would land in
    // a place the test looks at.
    QDir().mkpath(scratch.file("a/b/destino"));
    const char* nombres[] = {"../x", "..", ".", "", "sub/x", "..\\x", "/tmp/x", "c:x"};
    for (const char* n : nombres) {
        rt::ScopedRecordingBoxes boxes;
        // The entry with the bad name comes first and a valid one follows, which shows whether
        // extraction stops at the refusal or carries on.
        const QByteArray datos = entrada("{4},{" + QByteArray(n) + "},{}", "MALO") + entrada("{2},{ok},{}", "ok");
        escribir(scratch.file("a/b/C.BIN"), datos);
        clsFicheroMultiple f;
        // Opening accepts these names, even the empty one; they are refused only when an
        // extraction has to turn them into a path.
        ASSERT_TRUE(f.booAbrir(scratch.file("a/b/C.BIN"))) << n;
        std::int32_t todas = 0;
        QString carpeta = scratch.file("a/b/destino");
        QString nuevo;
        EXPECT_FALSE(f.booExtraerFichero(todas, carpeta, nuevo)) << n;
        ASSERT_EQ(boxes->count(), 1u) << n;
        EXPECT_TRUE(boxes->last().text.contains("no es un nombre de fichero válido")) << n;
        // Nothing written anywhere, and the later entry is not extracted either.
        EXPECT_TRUE(QDir(scratch.file("a/b/destino")).isEmpty()) << n;
        EXPECT_FALSE(QFileInfo::exists(scratch.file("a/b/x"))) << n;
        EXPECT_FALSE(QFileInfo::exists(scratch.file("a/x"))) << n;
        EXPECT_EQ(QDir(scratch.file("a/b")).entryList(QDir::Files), QStringList{"C.BIN"}) << n;
    }
}

TEST(FicheroMultiple, FailedAppendLeavesTheContainerAsItWas)
{
    rt::testing::ScratchFolders scratch;
    rt::ScopedRecordingBoxes boxes;
    const QString contenedor = scratch.file("C.BIN");
    escribir(scratch.file("A.TXT"), "hola!");
    escribir(scratch.file("GRANDE"), bytes(20000, 'g'));
    clsFicheroMultiple f;
    ASSERT_TRUE(f.booCrear(contenedor));
    ASSERT_TRUE(f.booAgregarFichero(scratch.file("A.TXT"), "uno"));
    const QByteArray antes = leer(contenedor);

    // Missing file and no container: refused with the operation's title.
    EXPECT_FALSE(f.booAgregarFichero(scratch.file("NO_EXISTE"), ""));
    EXPECT_EQ(boxes->last().title, "Agregar Archivo: '" + scratch.file("NO_EXISTE") + "'.");
    clsFicheroMultiple sinAbrir;
    EXPECT_FALSE(sinAbrir.booAgregarFichero(scratch.file("A.TXT"), ""));

    // The copy fails after the header went out: the file-size limit stops the write.
    const auto previo = std::signal(SIGXFSZ, SIG_IGN);
    rlimit viejo{};
    getrlimit(RLIMIT_FSIZE, &viejo);
    rlimit limite = viejo;
    // The container holds 34 bytes, so the limit is 3034. The new prefix and header take 34 more
    // and fit, and the 20000 bytes of data cannot. Only the soft limit changes, because an
    // unprivileged process can raise that one again.
    limite.rlim_cur = rlim_t(antes.size() + 3000);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limite), 0);
    const bool agregado = f.booAgregarFichero(scratch.file("GRANDE"), "dos");
    // The limit holds for the whole process, so it is restored before any check runs; the result
    // waits in a variable until then.
    setrlimit(RLIMIT_FSIZE, &viejo);
    std::signal(SIGXFSZ, previo);

    EXPECT_FALSE(agregado);
    EXPECT_EQ(leer(contenedor), antes);
    EXPECT_EQ(f.lngItemNumero(), 1);
    // The next append must start where the good content ends. Reopening then finds two entries,
    // "uno" and "tres", with no trace of the failed one.
    ASSERT_TRUE(f.booAgregarFichero(scratch.file("A.TXT"), "tres"));
    clsFicheroMultiple g;
    ASSERT_TRUE(g.booAbrir(contenedor));
    EXPECT_EQ(g.lngItemNumero(), 2);
    EXPECT_EQ(g.strItemDescripcion(2), "tres");
}

// What a container cannot hold or would destroy: a target that is the container itself (by its
// name, a new name or a link to it) is refused before it is opened, and a name or description
// holding "}" or a character outside the container's code page is refused before anything is
// appended; the container stays byte for byte as it was.
TEST(FicheroMultiple, RefusesWhatItCannotStoreAndNeverExtractsOverItself)
{
    struct Caso {
        const char* hallazgo;
        const char* contenedor;
        QString fichero, descripcion;
        bool agregado;
        std::int32_t entrada;  // -1: nothing extracted
        QString nuevo;
        const char* enlace;    // a link to the container beside it
        bool extraido;
    };
    // The first case extracts everything, so PRIMERO comes out before DATOS.BIN meets the
    // container. In the two renaming cases entry 1 is PRIMERO, and only its new name leads to the
    // container. The last case is the counterpart of the refusals: ñ and € belong to the code page
    // and must come back unchanged.
    const Caso casos[] = {
        {"contiene un fichero de su nombre", "DATOS.BIN", "DATOS.BIN", "", true, 0, "", nullptr, false},
        {"nombre nuevo el del contenedor", "C.BIN", "A.TXT", "", true, 1, "C.BIN", nullptr, false},
        {"nombre nuevo un enlace al contenedor", "C.BIN", "A.TXT", "", true, 1, "L.BIN", "L.BIN", false},
        {"nombre con llave", "C.BIN", "a}b.txt", "", false, -1, "", nullptr, false},
        {"descripción con llave", "C.BIN", "A.TXT", "x}y", false, -1, "", nullptr, false},
        {"nombre fuera de la página", "C.BIN", QString::fromUtf8("Łukasz.txt"), "", false, -1, "", nullptr, false},
        {"descripción fuera de la página", "C.BIN", "A.TXT", QString::fromUtf8("Łódź"), false, -1, "", nullptr, false},
        {"nombre y descripción de la página", "C.BIN", QString::fromUtf8("año€.txt"), QString::fromUtf8("descripción ñ€"),
         true, 0, "", nullptr, true},
    };
    for (const Caso& c : casos) {
        rt::testing::ScratchFolders scratch;
        rt::ScopedRecordingBoxes boxes;
        QDir().mkpath(scratch.file("caja"));
        QDir().mkpath(scratch.file("sub"));
        const QString contenedor = scratch.file("caja/") + c.contenedor;
        escribir(scratch.file("caja/PRIMERO"), "primero");
        // The source lies in another folder than the container, because in the first case both
        // have the same name.
        escribir(scratch.file("sub/") + c.fichero, "contenido");
        clsFicheroMultiple f;
        ASSERT_TRUE(f.booCrear(contenedor));
        ASSERT_TRUE(f.booAgregarFichero(scratch.file("caja/PRIMERO"), "uno"));
        QFile::remove(scratch.file("caja/PRIMERO"));
        const QByteArray antes = leer(contenedor);

        EXPECT_EQ(f.booAgregarFichero(scratch.file("sub/") + c.fichero, c.descripcion), c.agregado) << c.hallazgo;
        if (!c.agregado) {
            EXPECT_EQ(leer(contenedor), antes) << c.hallazgo;
            ASSERT_EQ(boxes->count(), 1u) << c.hallazgo;
            EXPECT_EQ(boxes->last().title, "Agregar Archivo: '" + scratch.file("sub/") + c.fichero + "'.") << c.hallazgo;
            EXPECT_EQ(f.lngItemNumero(), 1) << c.hallazgo;
            continue;
        }
        clsFicheroMultiple g;
        ASSERT_TRUE(g.booAbrir(contenedor)) << c.hallazgo;
        EXPECT_EQ(g.strItemNombre(2), c.fichero) << c.hallazgo;
        EXPECT_EQ(g.strItemDescripcion(2), c.descripcion) << c.hallazgo;
        if (c.enlace)
            ASSERT_TRUE(QFile::link(contenedor, scratch.file("caja/") + c.enlace));
        // The reference is taken after the append, since from here on the container must not
        // change, whether the extraction succeeds or is refused.
        const QByteArray completo = leer(contenedor);
        std::int32_t entrada = c.entrada;
        // An empty folder means the container's own, which is what lets a stored or new name meet
        // the container itself.
        QString carpeta;
        QString nuevo = c.nuevo;
        EXPECT_EQ(f.booExtraerFichero(entrada, carpeta, nuevo), c.extraido) << c.hallazgo;
        EXPECT_EQ(leer(contenedor), completo) << c.hallazgo;
        if (c.extraido) {
            EXPECT_EQ(leer(scratch.file("caja/") + c.fichero), "contenido") << c.hallazgo;
            EXPECT_EQ(boxes->count(), 0u) << c.hallazgo;
        } else {
            ASSERT_EQ(boxes->count(), 1u) << c.hallazgo;
            EXPECT_TRUE(boxes->last().text.contains("es el propio contenedor")) << c.hallazgo;
        }
    }
}
