#include "GestorXML.h"
#include "KdvMD5.h"
#include "MD5.h"
#include "TestFiles.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"
#include "testing/TestFolders.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <zip.h>

using namespace eouttest;

namespace {

// A small layout: stamp, header, and the two sections of a declaration block.
const QByteArray kLayout =
    "RC|FCREAC|0\r\n"
    "RC|HCREAC|0\r\n"
    "RC|HASH|0\r\n"
    "RC|VERSION|0|1.0\r\n"
    "\r\n"
    "R0|ORIGEN|122\r\n"
    "R0|MODELO|101\r\n"
    "R0|EJERCICIO|102\r\n"
    "R0|RESERVA|103|V\r\n"
    "RI|NIF|201\r\n"
    "RI|NOMBRE|202\r\n"
    "RP|IMPORTE|301||OBJ|PROP|s|N|FTO|13\r\n"
    "RP|SIGNO|302||||S|S\r\n";

rt::Collection header()
{
    rt::Collection c;
    c.add(rt::Variant(QStringLiteral("I")), "K_122");
    c.add(rt::Variant(QStringLiteral("188")), "K_101");
    c.add(rt::Variant(2003), "K_102");
    c.add(rt::Variant(QStringLiteral("no se escribe")), "K_103");
    return c;
}

rt::Collection declaration(const QString& nif, const QString& name, const QString& amount, const QString& sign)
{
    rt::Collection c;
    c.add(rt::Variant(nif), "K_201");
    c.add(rt::Variant(name), "K_202");
    c.add(rt::Variant(amount), "K_301");
    c.add(rt::Variant(sign), "K_302");
    return c;
}

QString unzipEntry(const QString& archive, QString* name = nullptr)
{
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &err);
    if (!z)
        return {};
    QByteArray bytes;
    if (zip_get_num_entries(z, 0) == 1) {
        if (name)
            *name = QString::fromUtf8(zip_get_name(z, 0, 0));
        zip_stat_t st;
        zip_stat_index(z, 0, 0, &st);
        bytes.resize(qsizetype(st.size));
        zip_file_t* f = zip_fopen_index(z, 0, 0);
        zip_fread(f, bytes.data(), st.size);
        zip_fclose(f);
    }
    zip_discard(z);
    return QString::fromLatin1(bytes);
}

class XmlFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        layout = folders.file("F_XML.TXT");
        ASSERT_TRUE(writeFile(layout, kLayout));
    }
    std::unique_ptr<clsGestor_XML> writer()
    {
        auto w = std::make_unique<clsGestor_XML>();
        w->strKDVNET = folders.file("KDVNET.TXT");
        w->lngMaxTamaño = 5000000;
        EXPECT_TRUE(w->booCargarFormato(layout));
        return w;
    }
    rt::testing::ScratchFolders folders;
    rt::ScopedRecordingBoxes boxes;
    QString layout;
};

} // namespace

// Names, values and records go as they stand, "&", "<", apostrophes and quotes included, and
// the digest covers those bytes.
TEST_F(XmlFile, EnvelopeNumberingAndDigestRegion)
{
    auto w = writer();
    w->AddDeclaracion(declaration("12345678Z", "A & B, S.L.", "1500", " "), {"1188 0001 <A & B> \"C\" 'D' &amp;", "2188 0002"}, false);
    w->AddDeclaracion(declaration("B48000000", "  O'Neil", "", "N"), {"1188 0003"}, false);
    const QString archive = folders.file("2003A00cE000001.188");
    ASSERT_TRUE(w->booGenerarFichero(archive, header(), false)) << boxes->texts().join("|").toStdString();
    EXPECT_EQ(boxes->count(), 0u);

    const QByteArray text = readFile(w->strKDVNET);
    const QString expected =
        "<ENVIO>\r\n"
        "<RC>\r\n"
        "<FCREAC>@DATE</FCREAC>\r\n"
        "<HCREAC>@TIME</HCREAC>\r\n"
        "<HASH>@HASH</HASH>\r\n"
        "<VERSION>1.0</VERSION>\r\n"
        "</RC>\r\n"
        "<R0>\r\n"
        "<ORIGEN>I</ORIGEN>\r\n"
        "<MODELO>188</MODELO>\r\n"
        "<EJERCICIO>2003</EJERCICIO>\r\n"
        "<RESERVA />\r\n"
        "</R0>\r\n"
        "<RD NUMERO='2'>\r\n"
        "<DECLAR NAME='1'>\r\n"
        "<RI>\r\n"
        "<NIF>12345678Z</NIF>\r\n"
        "<NOMBRE>A & B, S.L.</NOMBRE>\r\n"
        "</RI>\r\n"
        "<RP>\r\n"
        "<CMP ID='IMPORTE' IMP='N' PRC='S'>1500</CMP>\r\n"
        "<CMP ID='SIGNO' IMP='S' PRC='S' />\r\n"
        "</RP>\r\n"
        "</DECLAR>\r\n"
        "<DECLAR NAME='2'>\r\n"
        "<RI>\r\n"
        "<NIF>B48000000</NIF>\r\n"
        "<NOMBRE>  O'Neil</NOMBRE>\r\n"
        "</RI>\r\n"
        "<RP>\r\n"
        "<CMP ID='IMPORTE' IMP='N' PRC='S' />\r\n"
        "<CMP ID='SIGNO' IMP='S' PRC='S'>N</CMP>\r\n"
        "</RP>\r\n"
        "</DECLAR>\r\n"
        "</RD>\r\n"
        "<DATOS>\r\n"
        "<REG NAME='1'>\r\n"
        "<SUBREG ORDEN='1'>1188 0001 <A & B> \"C\" 'D' &amp;</SUBREG>\r\n"
        "<SUBREG ORDEN='2'>2188 0002</SUBREG>\r\n"
        "</REG>\r\n"
        "<REG NAME='2'>\r\n"
        "<SUBREG ORDEN='1'>1188 0003</SUBREG>\r\n"
        "</REG>\r\n"
        "</DATOS>\r\n"
        "</ENVIO>\r\n";
    QString pattern = QRegularExpression::escape(expected);
    pattern.replace("\\@DATE", "(\\d{8})").replace("\\@TIME", "(\\d{6})").replace("\\@HASH", "([0-9A-F]{32})");
    const auto m = QRegularExpression("^" + pattern + "$").match(QString::fromLatin1(text));
    ASSERT_TRUE(m.hasMatch()) << text.constData();

    // The digest: keyed MD5 from "<R0>" to "</DATOS>" without its line end.
    const int from = text.indexOf("<R0>");
    const int to = text.indexOf("</DATOS>") + 8;
    const QByteArray region = text.mid(from, to - from);
    const QByteArray keyed = clsMD5::keyBlock(eout::markKey()) + region;
    EXPECT_EQ(m.captured(3), QString::fromLatin1(QCryptographicHash::hash(keyed, QCryptographicHash::Md5).toHex().toUpper()));

    // The archive holds the same text as its one entry, under the envelope's name.
    QString entry;
    EXPECT_EQ(unzipEntry(archive, &entry).toLatin1(), text);
    EXPECT_TRUE(entry.startsWith("KDV"));

    // Work files are gone once the archive is written.
    EXPECT_TRUE(QDir(folders.path() + "/tmp").entryList({"KDV*"}, QDir::Files).isEmpty());
}

TEST_F(XmlFile, PresenterBlockNumbersFromZeroAndEmptyRuns)
{
    auto w = writer();
    for (int i = 0; i < 3; ++i)
        w->AddDeclaracion(declaration("1", "N", "1", "N"), {"R"}, true);
    ASSERT_TRUE(w->booGenerarFichero(folders.file("a.zip"), header(), true));
    const QByteArray text = readFile(w->strKDVNET);
    EXPECT_TRUE(text.contains("<RD NUMERO='2'>\r\n<DECLAR NAME='0'>"));
    EXPECT_TRUE(text.contains("<DECLAR NAME='2'>"));
    EXPECT_TRUE(text.contains("<REG NAME='0'>"));
    EXPECT_TRUE(text.contains("<REG NAME='2'>"));
    EXPECT_FALSE(text.contains("<REG NAME='3'>"));

    auto none = writer();
    ASSERT_TRUE(none->booGenerarFichero(folders.file("b.zip"), header(), false));
    const QByteArray empty = readFile(none->strKDVNET);
    EXPECT_TRUE(empty.contains("<RD NUMERO='0'>\r\n</RD>\r\n<DATOS>\r\n</DATOS>\r\n</ENVIO>\r\n"));
}

TEST_F(XmlFile, DigestIgnoresTheStampAndFollowsTheContent)
{
    auto digestOf = [&](const QString& name) {
        auto w = writer();
        w->AddDeclaracion(declaration("1", name, "1", "N"), {"R"}, false);
        EXPECT_TRUE(w->booGenerarFichero(folders.file("d.zip"), header(), false));
        const QString t = QString::fromLatin1(readFile(w->strKDVNET));
        return QRegularExpression("<HASH>(\\w+)</HASH>").match(t).captured(1);
    };
    const QString first = digestOf("NOMBRE");
    EXPECT_EQ(digestOf("NOMBRE"), first);
    EXPECT_NE(digestOf("NOMBRF"), first);
}

TEST_F(XmlFile, LimitsOnBlocksAndArchiveSize)
{
    for (int blocks : {26, 27}) {
        auto w = writer();
        w->lngMaxDeclaraciones = 26;
        for (int i = 0; i < blocks; ++i)
            w->AddDeclaracion(declaration("1", "N", "1", "N"), {"R"}, false);
        const bool ok = w->booGenerarFichero(folders.file("n.zip"), header(), false);
        EXPECT_EQ(ok, blocks == 26);
        EXPECT_EQ(w->strCodigoError, blocks == 26 ? "" : "E1");
    }

    // Archives of the same content have the same size: find it, then try the limit around it.
    // The stamp is fixed by the layout so that nothing varies between runs.
    QByteArray fixed = kLayout;
    fixed.replace("RC|FCREAC|0", "RC|FCREAC|0|20040101").replace("RC|HCREAC|0", "RC|HCREAC|0|120000");
    ASSERT_TRUE(writeFile(layout, fixed));
    auto sized = [&](std::int32_t limit, QString& code) {
        auto w = writer();
        w->lngMaxTamaño = limit;
        w->AddDeclaracion(declaration("1", "N", "1", "N"), {"R"}, false);
        const QString archive = folders.file("s.zip");
        const bool ok = w->booGenerarFichero(archive, header(), false);
        code = w->strCodigoError;
        return ok ? QFileInfo(archive).size() : (QFileInfo::exists(archive) ? -2 : -1);
    };
    QString code;
    const qint64 size = sized(5000000, code);
    ASSERT_GT(size, 0);
    EXPECT_EQ(sized(std::int32_t(size), code), size);
    // Too large: not written, and the archive of that name stays as it was.
    const QByteArray earlier = readFile(folders.file("s.zip"));
    EXPECT_EQ(sized(std::int32_t(size - 1), code), -2);
    EXPECT_EQ(code, "E2");
    EXPECT_EQ(readFile(folders.file("s.zip")), earlier);
    QFile::remove(folders.file("s.zip"));
    EXPECT_EQ(sized(std::int32_t(size - 1), code), -1);
    EXPECT_TRUE(QFileInfo::exists(folders.file("KDVNET.TXT")));  // the copy stays
}

TEST_F(XmlFile, AFailedWriteFailsTheRun)
{
    auto w = writer();
    // The block file is the one work file reserved so far: make every write to it fail.
    const QStringList reserved = QDir(folders.path() + "/tmp").entryList({"KDV*"}, QDir::Files);
    ASSERT_EQ(reserved.size(), 1);
    const QString body = folders.path() + "/tmp/" + reserved.first();
    ASSERT_TRUE(QFile::remove(body));
    ASSERT_TRUE(QFile::link("/dev/full", body));

    w->AddDeclaracion(declaration("1", "N", "1", "N"), {"R"}, false);
    EXPECT_GT(boxes->count(), 0u);
    const QString archive = folders.file("t.zip");
    EXPECT_FALSE(w->booGenerarFichero(archive, header(), false));
    EXPECT_FALSE(QFileInfo::exists(archive));
}

TEST_F(XmlFile, ElementValuesAndMissingData)
{
    auto w = writer();
    rt::Collection partial;
    partial.add(rt::Variant(QStringLiteral("   ")), "K_201");  // blanks only: empty form
    w->AddDeclaracion(partial, {}, false);
    // NOMBRE, IMPORTE and SIGNO have no data: written empty, each with its message.
    EXPECT_EQ(boxes->texts(), QStringList({"Elemento no tratado:NOMBRE", "Elemento no tratado:IMPORTE",
                                           "Elemento no tratado:SIGNO"}));
    EXPECT_EQ(boxes->last().title, "Generar Sección");
    ASSERT_TRUE(w->booGenerarFichero(folders.file("m.zip"), header(), false));
    const QByteArray text = readFile(w->strKDVNET);
    EXPECT_TRUE(text.contains("<RI>\r\n<NIF />\r\n<NOMBRE />\r\n</RI>"));

    boxes->clear();
    auto quiet = writer();
    quiet->booDesarrollo = true;
    quiet->AddDeclaracion(partial, {}, false);
    EXPECT_EQ(boxes->count(), 0u);
}

TEST(XmlLayout, Loading)
{
    rt::testing::ScratchFolders folders;
    rt::ScopedRecordingBoxes boxes;
    struct Case {
        const char* name;
        QByteArray file;
        bool ok;
    } cases[] = {
        {"section coming back", "RI|A|1\r\nRP|B|2\r\nRI|C|3\r\n", false},
        {"same name in another case", "RI|A|1\r\nRP|B|2\r\nri|C|3\r\n", false},
        {"blank line inside a section", "RI|A|1\r\n\r\nRI|B|2\r\n", false},
        {"blank line between sections", "RI|A|1\r\n\r\nRP|B|2\r\n", true},
        {"lone CR ends a line", "RI|A|1\rRP|B|2\r", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes->clear();
        const QString path = folders.file("layout.txt");
        ASSERT_TRUE(writeFile(path, c.file));
        clsGestor_XML w;
        EXPECT_EQ(w.booCargarFormato(path), c.ok);
        if (!c.ok) {
            ASSERT_EQ(boxes->count(), 1u);
            EXPECT_EQ(boxes->last().title, "Cargar formatos");
        }
    }
    clsGestor_XML missing;
    EXPECT_FALSE(missing.booCargarFormato(folders.file("none.txt")));

    // A short line gets defaults; tabs vanish and join what they separated; the counter is
    // the leading number; a lone LF stays inside the line and is removed with it.
    const QString path = folders.file("short.txt");
    ASSERT_TRUE(writeFile(path, "R0|EJER\tCICIO|102\r\nR0|X|7 bis|D|O|P| s |n|F|4\nZ\r\n"));
    clsGestor_XML w;
    ASSERT_TRUE(w.booCargarFormato(path));
    const auto* r0 = w.seccion("r0");
    ASSERT_NE(r0, nullptr);
    ASSERT_EQ(r0->size(), 2u);
    const clsCampo_XML& a = r0->at(0);
    EXPECT_EQ(a.strNombre, "EJERCICIO");
    EXPECT_EQ(a.lngContador, 102);
    EXPECT_EQ(a.strVDefecto, "");
    EXPECT_FALSE(a.booTratable);
    EXPECT_FALSE(a.booImprimible);
    const clsCampo_XML& b = r0->at(1);
    EXPECT_EQ(b.lngContador, 7);
    EXPECT_EQ(b.strVDefecto, "D");
    EXPECT_TRUE(b.booTratable);
    EXPECT_FALSE(b.booImprimible);
    EXPECT_EQ(b.lngLongitud, 4);  // "4" followed by the LF-joined "Z" reads as its leading number

    EXPECT_EQ(eout::xml::layoutItems("A|B|").size(), 10);
    EXPECT_EQ(eout::xml::layoutItems("A|B| ").at(2), "");
    EXPECT_EQ(eout::xml::layoutItems("1|2|3|4|5|6|7|8|9|10|11|12").size(), 12);
}

TEST_F(XmlFile, ControlCharactersAreWrittenAsBlanks)
{
    // Imports bring the end mark of old text files and other control characters along.
    const QString controls = QString(QChar(0x01)) + QChar(0x0B) + QChar(0x0C) + QChar(0x1A) + QChar(0x81);
    const QString record = "1188 2003 A" + controls + "B" + QString(QChar(0x1A)).repeated(3) + "  N";
    const QString name = "ACME" + QString(QChar(0x1A)) + " S.L." + QChar(0x0C);
    auto w = writer();
    w->AddDeclaracion(declaration("1234" + QString(QChar(0x01)) + "Z", name, controls, "N"), {record, "2188 0002"},
                      false);
    const QString archive = folders.file("c.zip");
    ASSERT_TRUE(w->booGenerarFichero(archive, header(), false));

    const QString text = rt::fromAnsi(readFile(w->strKDVNET));
    for (const QChar c : text)
        EXPECT_TRUE(c.category() != QChar::Other_Control || c == u'\r' || c == u'\n') << int(c.unicode());
    EXPECT_TRUE(text.contains("<NIF>1234 Z</NIF>"));
    EXPECT_TRUE(text.contains("<NOMBRE>ACME  S.L. </NOMBRE>"));
    EXPECT_TRUE(text.contains("<CMP ID='IMPORTE' IMP='N' PRC='S' />"));  // nothing but controls: empty
    // The record keeps its width, one blank for each control character.
    const auto m = QRegularExpression("<SUBREG ORDEN='1'>([^<]*)</SUBREG>").match(text);
    ASSERT_TRUE(m.hasMatch());
    EXPECT_EQ(m.captured(1), "1188 2003 A     B     N");
    EXPECT_EQ(m.captured(1).size(), record.size());

    // Read as Windows-1252: the file has no declaration of its own, so one goes in front.
    QProcess lint;
    lint.start("xmllint", {"--noout", "-"});
    lint.write("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n" + readFile(w->strKDVNET));
    lint.closeWriteChannel();
    ASSERT_TRUE(lint.waitForFinished(20000));
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().constData();

    EXPECT_EQ(eout::xml::blankControls("a\tb\r\nc\x7f"), "a\tb\r\nc ");
}
