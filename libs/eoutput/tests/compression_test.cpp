#include "Compresor.h"
#include "Dcl.h"
#include "TestFiles.h"
#include "runtime/MessageBox.h"
#include "testing/SmallDisk.h"
#include "testing/TestFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <StormLib.h>

using namespace eouttest;

namespace {

struct Sample {
    const char* name;
    QByteArray data;
};

std::vector<Sample> samples()
{
    return {{"empty", {}},
            {"one byte", "A"},
            {"text", sampleText(20000)},
            {"random binary", randomBytes(70000, 7)},
            {"repeats longer than a match", QByteArray(5000, 'x') + "y" + QByteArray(3000, 'x')},
            {"one megabyte", sampleText(512 * 1024) + randomBytes(512 * 1024, 11)}};
}

} // namespace

TEST(Compression, FileRoundTripAndIndependentDecoder)
{
    rt::testing::ScratchFolders folders;
    clsCompresorPkware pk;
    for (const Sample& s : samples()) {
        SCOPED_TRACE(s.name);
        const QString src = folders.file("src.bin");
        const QString packed = folders.file("packed.bin");
        const QString back = folders.file("back.bin");
        ASSERT_TRUE(writeFile(src, s.data));
        ASSERT_TRUE(pk.bPKWCompress(src, packed));
        const QByteArray stream = readFile(packed);
        // Header of the stream: text literal mode (1) and a 4096-byte dictionary (6).
        ASSERT_GE(stream.size(), 4);
        EXPECT_EQ(stream.at(0), 1);
        EXPECT_EQ(stream.at(1), 6);
        ASSERT_TRUE(pk.bPKWExtract(packed, back));
        EXPECT_EQ(readFile(back), s.data);
        // The independent decoder refuses an empty result, so the empty file is left to ours.
        if (!s.data.isEmpty()) {
            QByteArray out(s.data.size() + stream.size() + 16, '\0');
            int size = int(out.size());
            ASSERT_EQ(SCompExplode(out.data(), &size, const_cast<char*>(stream.data()), int(stream.size())), 1);
            EXPECT_EQ(out.left(size), s.data);
        }
    }
}

TEST(Compression, TextShrinksAndBinaryModeAlsoRoundTrips)
{
    const QByteArray text = sampleText(100000);
    EXPECT_LT(dcl::implode(text, dcl::Mode::Ascii, 4096).size(), text.size() / 10);
    const QByteArray bin = randomBytes(3000, 3) + text.left(3000);
    for (int dict : {1024, 2048, 4096}) {
        const QByteArray packed = dcl::implode(bin, dcl::Mode::Binary, dict);
        ASSERT_EQ(packed.at(0), 0);
        QByteArray back;
        ASSERT_EQ(dcl::explode(packed, back), dcl::Ok);
        EXPECT_EQ(back, bin);
    }
    EXPECT_TRUE(dcl::implode(bin, dcl::Mode::Ascii, 1000).isEmpty());
}

TEST(Compression, MalformedStreamsAreRefused)
{
    const QByteArray good = dcl::implode(sampleText(5000), dcl::Mode::Ascii, 4096);
    QByteArray out;
    struct Case {
        const char* name;
        QByteArray stream;
    } cases[] = {
        {"no stop code", good.left(good.size() - 2)},
        {"unknown literal mode", QByteArray("\x02\x06") + good.mid(2)},
        {"unknown dictionary", QByteArray("\x01\x07") + good.mid(2)},
        {"too short", QByteArray("\x01")},
        // A back-reference as the very first token points before the start.
        {"reference before start", QByteArray("\x01\x06\x01\x00\x00", 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dcl::explode(c.stream, out), dcl::BadData);
    }
}

TEST(Compression, FailuresOfTheFileCalls)
{
    rt::testing::ScratchFolders folders;
    rt::ScopedRecordingBoxes boxes;
    clsCompresorPkware pk;
    const QString src = folders.file("src.txt");
    ASSERT_TRUE(writeFile(src, "some text"));

    // A missing source: false, and the destination made first stays behind, empty.
    const QString dest = folders.file("dest.bin");
    EXPECT_FALSE(pk.bPKWCompress(folders.file("missing.txt"), dest));
    ASSERT_TRUE(QFileInfo::exists(dest));
    EXPECT_EQ(QFileInfo(dest).size(), 0);

    // A destination that cannot be created: false.
    EXPECT_FALSE(pk.bPKWCompress(src, folders.file("no/such/folder/dest.bin")));

    // Data that is not compressed: false, and no destination written.
    const QString plainOut = folders.file("plain.out");
    EXPECT_FALSE(pk.bPKWExtract(src, plainOut));
    EXPECT_FALSE(QFileInfo::exists(plainOut));
    EXPECT_FALSE(pk.bPKWExtract(folders.file("missing.bin"), plainOut));
    EXPECT_EQ(boxes->count(), 0u);

    // An expansion that does not fit on its disk, even by its last buffered bytes: false, and an
    // earlier file of that name stays.
    const QString packed = folders.file("packed.bin");
    ASSERT_TRUE(writeFile(packed, dcl::implode(sampleText(900), dcl::Mode::Ascii, 4096)));
    rt::testing::SmallDisk disk(1024 * 1024, 512 * 1024);
    ASSERT_TRUE(writeFile(disk.file("back.txt"), "antes"));
    disk.leaveFree(0);
    disk.arm();
    EXPECT_EQ(dcl::files::extractFile(packed, disk.file("back.txt"), -1), dcl::WriteFailed);
    disk.disarm();
    EXPECT_EQ(readFile(disk.file("back.txt")), "antes");
}

TEST(Compression, ExpansionStopsPastItsLimit)
{
    rt::testing::ScratchFolders folders;
    clsCompresorPkware pk;
    const QByteArray data = sampleText(300000);
    const QString packed = folders.file("packed.bin");
    const QString back = folders.file("back.bin");
    ASSERT_TRUE(writeFile(packed, dcl::implode(data, dcl::Mode::Ascii, 4096)));
    // Up to the limit the file is written; one byte past it, nothing.
    EXPECT_TRUE(pk.bPKWExtract(packed, back, data.size()));
    EXPECT_EQ(readFile(back), data);
    QFile::remove(back);
    for (qint64 limite : {qint64(data.size()) - 1, qint64(1000), qint64(0)}) {
        EXPECT_EQ(dcl::files::extractFile(packed, back, limite), dcl::BadData) << limite;
        EXPECT_FALSE(QFileInfo::exists(back)) << limite;
    }
}

TEST(TemporaryFiles, EachNameIsNewExistingAndEmpty)
{
    rt::testing::ScratchFolders folders;
    clsFicTemporal tmp;
    const QString folder = tmp.strGetTempPath();
    EXPECT_TRUE(folder.endsWith('/'));
    const QString a = tmp.strCrear();
    const QString b = tmp.strCrear();
    ASSERT_FALSE(a.isEmpty());
    EXPECT_NE(a, b);
    for (const QString& p : {a, b}) {
        const QFileInfo fi(p);
        EXPECT_TRUE(fi.exists());
        EXPECT_EQ(fi.size(), 0);
        EXPECT_TRUE(fi.fileName().startsWith("KDV"));
        EXPECT_EQ(fi.absolutePath(), QDir::cleanPath(folder));
    }
}
