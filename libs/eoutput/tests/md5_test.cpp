#include "KdvMD5.h"
#include "MD5.h"
#include "TestFiles.h"
#include "runtime/MessageBox.h"
#include "runtime/Ini.h"
#include "runtime/Text.h"
#include "testing/TestFolders.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

using namespace eouttest;

namespace {

QString reference(const QByteArray& b)
{
    return QString::fromLatin1(QCryptographicHash::hash(b, QCryptographicHash::Md5).toHex().toUpper());
}

QString md5sum(const QString& path)
{
    QProcess p;
    p.start("md5sum", {path});
    if (!p.waitForFinished(10000))
        return {};
    return QString::fromLatin1(p.readAllStandardOutput().left(32)).toUpper();
}

} // namespace

TEST(MD5, Rfc1321Vectors)
{
    const std::pair<const char*, const char*> vectors[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"a", "0CC175B9C0F1B6A831C399E269772661"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "D174AB98D277D9F5A5611C2C9F419D9F"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57EDF4A22BE3C955AC49DA2E2107B67A"},
    };
    clsMD5 md5;
    for (const auto& [text, digest] : vectors)
        EXPECT_EQ(md5.DigestStrToHexStr(QString::fromLatin1(text)), QString::fromLatin1(digest)) << text;
    // Text is digested as Windows-1252 bytes.
    EXPECT_EQ(md5.DigestStrToHexStr(QString::fromUtf8("Ñandú €")), reference("\xD1" "and\xFA \x80"));
}

TEST(MD5, FilesAroundBlockBoundariesMatchMd5sum)
{
    rt::testing::ScratchFolders folders;
    clsMD5 md5;
    for (int n : {0, 55, 56, 57, 63, 64, 65, 119, 120, 128, 100000}) {
        SCOPED_TRACE(n);
        const QByteArray data = randomBytes(n, unsigned(n));
        const QString path = folders.file("f.bin");
        ASSERT_TRUE(writeFile(path, data));
        const QString digest = md5.DigestFileToHexStr(path, 0);
        EXPECT_TRUE(md5.booProcesoOK());
        EXPECT_EQ(digest, reference(data));
        EXPECT_EQ(digest, md5sum(path));
        const QByteArray text = sampleText(n);
        EXPECT_EQ(md5.DigestStrToHexStr(QString::fromLatin1(text)), reference(text));
    }
}

TEST(MD5, UpdatesInPiecesEqualOneUpdate)
{
    const QByteArray data = randomBytes(300, 1);
    clsMD5 md5;
    md5.MD5Init();
    int at = 0;
    for (int piece : {1, 63, 64, 2, 100, 70}) {
        md5.MD5Update(data.mid(at, piece));
        at += piece;
    }
    md5.MD5Final();
    EXPECT_EQ(md5.GetValues(), reference(data));
}

TEST(MD5, KeyBlockAndTrailingMark)
{
    rt::testing::ScratchFolders folders;
    clsMD5 md5;
    const QByteArray body = sampleText(1000);
    const QByteArray mark = "Z0123456789ABCDEF0123456789ABCDEF\r\n";
    const QString path = folders.file("marked.txt");
    ASSERT_TRUE(writeFile(path, body + mark));

    EXPECT_EQ(md5.DigestFileToHexStr(path, 35), reference(body));
    EXPECT_EQ(md5.strMarcaFichero(), "0123456789ABCDEF0123456789ABCDEF");

    const QString key = "clave";
    const QByteArray block = QByteArray("clave").leftJustified(64, ' ');
    EXPECT_EQ(md5.DigestFileToHexStr(path, 0, key), reference(block + body + mark));
    EXPECT_EQ(md5.DigestFileToHexStr(path, 0, key.leftJustified(64, ' ')), reference(block + body + mark));
    const QString longKey = QString(64, 'k');
    EXPECT_EQ(md5.DigestFileToHexStr(path, 0, longKey + "extra"), md5.DigestFileToHexStr(path, 0, longKey));

    const QString empty = folders.file("empty.txt");
    ASSERT_TRUE(writeFile(empty, {}));
    EXPECT_EQ(md5.DigestFileToHexStr(empty, 0, key), reference(block));
}

TEST(MD5, FileFailuresSetAnErrorNumber)
{
    rt::testing::ScratchFolders folders;
    const QString small = folders.file("small.txt");
    ASSERT_TRUE(writeFile(small, QByteArray(20, 'a')));
    const QString big = folders.file("big.txt");
    ASSERT_TRUE(writeFile(big, QByteArray(200, 'a')));
    struct Case {
        const char* name;
        QString file;
        int mark;
    } cases[] = {{"missing file", folders.file("none.txt"), 0},
                 {"file shorter than its mark", small, 35},
                 {"mark above 64", big, 65},
                 {"mark of 1", big, 1},
                 {"mark of 2", big, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clsMD5 md5;
        md5.DigestFileToHexStr(c.file, c.mark);
        EXPECT_FALSE(md5.booProcesoOK());
        EXPECT_GT(md5.intError(), 0);
        EXPECT_FALSE(md5.strError().isEmpty());
    }
}

TEST(MD5, RegistersAndRotation)
{
    clsMD5 md5;
    md5.MD5Init();
    EXPECT_EQ(md5.RegisterA(), "1732584193");
    EXPECT_EQ(md5.RegisterB(), "-271733879");  // 0xEFCDAB89 reads as a signed number
    std::uint32_t v = 0x80000001u;
    std::int32_t bits = 33;
    EXPECT_EQ(clsMD5::LongLeftRotate(v, bits), 3u);
    EXPECT_EQ(bits, 1);
    v = 0x12345678u;
    bits = 32;
    EXPECT_EQ(clsMD5::LongLeftRotate(v, bits), 0x12345678u);
    EXPECT_EQ(bits, 0);
}

// ---- keyed file mark ----

TEST(KeyedMark, MarkAndCheck)
{
    rt::testing::ScratchFolders folders;
    const QString path = folders.file("content.txt");
    const QByteArray body = sampleText(3000);
    ASSERT_TRUE(writeFile(path, body));

    clsKdvMD5 kdv;
    kdv.strClave("una clave");
    ASSERT_TRUE(kdv.booCodificarFichero(path));
    EXPECT_EQ(readFile(path), body);  // the copy option leaves the file alone
    const QString marked = kdv.strFicheroCodificado();
    ASSERT_NE(marked, path);
    EXPECT_TRUE(QFileInfo(marked).fileName().startsWith("KDV"));
    const QByteArray markedBytes = readFile(marked);
    ASSERT_EQ(markedBytes.size(), body.size() + 35);
    EXPECT_EQ(markedBytes.left(body.size()), body);
    const QByteArray line = markedBytes.right(35);
    EXPECT_EQ(line, "Z" + kdv.strMD5().toLatin1() + "\r\n");
    EXPECT_EQ(kdv.strMD5(), reference(QByteArray("una clave").leftJustified(64, ' ') + body));

    clsKdvMD5 same;
    same.strClave("una clave");
    EXPECT_TRUE(same.booDeCodificarFichero(marked));
    EXPECT_EQ(same.intError(), 0);
    EXPECT_EQ(same.strMarcaFichero(), kdv.strMD5());

    clsKdvMD5 other;
    other.strClave("otra clave");
    EXPECT_FALSE(other.booDeCodificarFichero(marked));
    EXPECT_EQ(other.intError(), -2);
    EXPECT_TRUE(other.booClaveIncorrecta());
    EXPECT_EQ(other.strError(), "La clave del fichero no coincide con su contenido.");
}

TEST(KeyedMark, TamperedMarksAreRefused)
{
    rt::testing::ScratchFolders folders;
    clsKdvMD5 kdv;
    const QString path = folders.file("c.txt");
    ASSERT_TRUE(writeFile(path, sampleText(500)));
    ASSERT_TRUE(kdv.booCodificarFichero(path));
    const QByteArray good = readFile(kdv.strFicheroCodificado());

    QByteArray changed = good;
    changed[10] = char(changed[10] ^ 1);
    QByteArray lower = good.left(good.size() - 34) + good.right(34).toLower();
    for (const QByteArray& bad : {changed, lower}) {
        const QString p = folders.file("bad.txt");
        ASSERT_TRUE(writeFile(p, bad));
        EXPECT_FALSE(kdv.booDeCodificarFichero(p));
        EXPECT_EQ(kdv.intError(), -2);
    }

    // Shorter than a mark line: a digest failure, not a mismatch.
    const QString tiny = folders.file("tiny.txt");
    ASSERT_TRUE(writeFile(tiny, "Z123"));
    EXPECT_FALSE(kdv.booDeCodificarFichero(tiny));
    EXPECT_GT(kdv.intError(), 0);
    EXPECT_FALSE(kdv.booClaveIncorrecta());
    EXPECT_FALSE(kdv.booCodificarFichero(folders.file("none.txt")));
    EXPECT_GT(kdv.intError(), 0);
    EXPECT_TRUE(kdv.strFicheroCodificado().isEmpty());
}

TEST(KeyedMark, InPlaceMarkingEmptyFilesAndRemarking)
{
    rt::testing::ScratchFolders folders;
    clsKdvMD5 kdv;
    kdv.booUtilizarTemporal(false);
    kdv.strClave("k");

    const QString empty = folders.file("empty.txt");
    ASSERT_TRUE(writeFile(empty, {}));
    ASSERT_TRUE(kdv.booCodificarFichero(empty));
    EXPECT_EQ(kdv.strFicheroCodificado(), empty);
    EXPECT_EQ(QFileInfo(empty).size(), 35);
    EXPECT_EQ(kdv.strMD5(), reference(QByteArray("k").leftJustified(64, ' ')));

    // A second mark covers the first one; the check looks at the last line only.
    ASSERT_TRUE(kdv.booCodificarFichero(empty));
    EXPECT_EQ(QFileInfo(empty).size(), 70);
    EXPECT_TRUE(kdv.booDeCodificarFichero(empty));

    // Without a key the mark carries the plain digest.
    kdv.strClave("");
    const QString plain = folders.file("plain.txt");
    ASSERT_TRUE(writeFile(plain, "abc"));
    ASSERT_TRUE(kdv.booCodificarFichero(plain));
    EXPECT_EQ(kdv.strMD5(), "900150983CD24FB0D6963F7D28E17F72");
}

TEST(KeyedMark, KeyLengthLimitAndSetting)
{
    rt::testing::ScratchFolders folders;
    rt::ScopedRecordingBoxes boxes;
    const QString path = folders.file("c.txt");
    ASSERT_TRUE(writeFile(path, "contenido"));

    clsKdvMD5 kdv;
    const QString key64(64, 'q');
    kdv.strClave(key64);
    ASSERT_TRUE(kdv.booCodificarFichero(path));
    const QString with64 = kdv.strMD5();
    EXPECT_EQ(with64, reference(key64.toLatin1() + "contenido"));

    kdv.strClave(QString(65, 'r'));  // refused: the 64-character key stays
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().text, "La longitud de la clave no puede ser superior a 64 caracteres.");
    EXPECT_EQ(boxes->last().title, "KDV");
    ASSERT_TRUE(kdv.booCodificarFichero(path));
    EXPECT_EQ(kdv.strMD5(), with64);

    // The default key comes from the settings when they name one.
    clsKdvMD5 builtIn;
    ASSERT_TRUE(builtIn.booCodificarFichero(path));
    ASSERT_TRUE(rt::ini::writeString(rt::folders::join(rt::folders::config(), "TESVA_2003.INI"), "Marca",
                                     "Clave", "clave acordada"));
    clsKdvMD5 configured;
    ASSERT_TRUE(configured.booCodificarFichero(path));
    EXPECT_NE(configured.strMD5(), builtIn.strMD5());
    EXPECT_EQ(configured.strMD5(), reference(QByteArray("clave acordada").leftJustified(64, ' ') + "contenido"));

    // A setting too long to be a key is refused with the message, and marks keep the
    // program's own key instead of losing the key block.
    boxes->clear();
    ASSERT_TRUE(rt::ini::writeString(rt::folders::join(rt::folders::config(), "TESVA_2003.INI"), "Marca",
                                     "Clave", QString(65, 'x')));
    clsKdvMD5 refused;
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().title, "KDV");
    ASSERT_TRUE(refused.booCodificarFichero(path));
    EXPECT_EQ(refused.strMD5(), builtIn.strMD5());
}
