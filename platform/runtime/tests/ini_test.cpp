#include "runtime/FileCopy.h"
#include "runtime/Ini.h"
#include "runtime/Text.h"
#include "testing/RawFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace rt;

using rt::testing::readRaw;
using rt::testing::writeRaw;

TEST(Ini, ReadsAsTheProfileFunctionsDo)
{
    QTemporaryDir dir;
    const QString p = dir.filePath("t.ini");
    writeRaw(p, "; comment\r\n[Opciones]\r\n  Idioma =  E  \r\nQ=\" a b \"\r\nS=' x'\r\nEmpty=\r\n"
                "Bare\n[otra]\rk=v\r\n");
    EXPECT_EQ(ini::readString(p, "OPCIONES", "idioma", "C"), "E");
    EXPECT_EQ(ini::readString(p, " opciones ", " IDIOMA ", "C"), "E");
    EXPECT_EQ(ini::readString(p, "Opciones", "Q"), " a b ");
    EXPECT_EQ(ini::readString(p, "Opciones", "S"), " x");
    EXPECT_EQ(ini::readString(p, "Opciones", "Empty", "D"), "");
    EXPECT_EQ(ini::readString(p, "Opciones", "Missing", "S"), "S");
    EXPECT_EQ(ini::readString(p, "Nada", "Idioma", "C"), "C");
    EXPECT_EQ(ini::readString(p, "otra", "k"), "v");
    EXPECT_EQ(ini::readString(dir.filePath("missing.ini"), "a", "b", "dflt"), "dflt");
    // A line without "=" is no key: it is not listed and reading it gives the default.
    EXPECT_EQ(ini::keys(p, "opciones"), QStringList({"Idioma", "Q", "S", "Empty"}));
    EXPECT_EQ(ini::readString(p, "Opciones", "Bare", "D"), "D");
    EXPECT_EQ(ini::sectionLines(p, "Opciones").last(), "Bare");
    EXPECT_EQ(ini::sections(p), QStringList({"Opciones", "otra"}));
}

TEST(Ini, ValuesAreCutToTheBufferLessOne)
{
    QTemporaryDir dir;
    const QString p = dir.filePath("t.ini");
    const QString longValue(300, u'x');
    ASSERT_TRUE(ini::writeString(p, "S", "K", longValue));
    QString out;
    EXPECT_EQ(ini::getString("S", "K", "", out, 256, p), 255);
    EXPECT_EQ(out, QString(255, u'x'));
    EXPECT_EQ(ini::getString("S", "none", QString(300, u'd'), out, 256, p), 255);
    EXPECT_EQ(ini::readString(p, "S", "K", "", 1024).size(), 300);
}

TEST(Ini, WritesKeepEveryOtherLineAndAreWindows1252)
{
    QTemporaryDir dir;
    const QString p = dir.filePath("t.ini");
    writeRaw(p, "; keep me\n[A]\nx=1\n\n[B]\r\ny=2\r\n");
    ASSERT_TRUE(ini::writeString(p, "a", "X", "9"));
    ASSERT_TRUE(ini::writeString(p, "A", "z", QString::fromUtf8("año")));
    ASSERT_TRUE(ini::writeString(p, "C", "w", "3"));
    EXPECT_EQ(readRaw(p), QByteArray("; keep me\nx=9\n").replace("x=9", "[A]\nx=9") + "z=a\xF1o\r\n\n[B]\r\ny=2\r\n[C]\r\nw=3\r\n");
    EXPECT_EQ(ini::readString(p, "A", "Z"), QString::fromUtf8("año"));
    ASSERT_TRUE(ini::writeString(dir.filePath("new.ini"), "S", "K", "V"));
    EXPECT_EQ(readRaw(dir.filePath("new.ini")), QByteArray("[S]\r\nK=V\r\n"));
    // A last line without its end keeps it so unless a line goes after it.
    struct Write {
        QByteArray before;
        const char *section, *key;
        QByteArray after;
    };
    const Write writes[] = {
        {"[A]\r\nx=1\r\n[B]\r\ny=2", "A", "x", "[A]\r\nx=5\r\n[B]\r\ny=2"},
        {"[A]\r\nx=1", "A", "x", "[A]\r\nx=5"},
        {"[A]\r\nx=1\r\n[B]\r\ny=2", "A", "k", "[A]\r\nx=1\r\nk=5\r\n[B]\r\ny=2"},
        {"[A]\r\nx=1", "A", "k", "[A]\r\nx=1\r\nk=5\r\n"},
        {"[A]", "A", "k", "[A]\r\nk=5\r\n"},
        {"[A]\nx=1", "B", "k", "[A]\nx=1\r\n[B]\r\nk=5\r\n"},
    };
    for (const Write& w : writes) {
        const QString f = dir.filePath("ends.ini");
        writeRaw(f, w.before);
        ASSERT_TRUE(ini::writeString(f, w.section, w.key, "5"));
        EXPECT_EQ(readRaw(f), w.after) << w.before.toStdString();
    }

    ASSERT_TRUE(ini::removeKey(p, "A", "x"));
    EXPECT_EQ(ini::keys(p, "A"), QStringList({"z"}));
    ASSERT_TRUE(ini::removeSection(p, "b"));
    EXPECT_EQ(ini::sections(p), QStringList({"A", "C"}));
}

TEST(Ini, SeveralValuesAtOnceAsTheirWritesInTurn)
{
    QTemporaryDir dir;
    const QByteArray antes = "; keep me\n[A]\nx=1\n\n[B]\r\ny=2";
    const std::vector<ini::Assignment> valores = {
        {"a", "X", "9"}, {"B", "new", "n"}, {"C", "w", "3"}, {"c", "W", "4"}, {"A", "z", QString::fromUtf8("año")}};
    const QString uno = dir.filePath("uno.ini"), todos = dir.filePath("todos.ini");
    writeRaw(uno, antes);
    writeRaw(todos, antes);
    for (const ini::Assignment& v : valores)
        ASSERT_TRUE(ini::writeString(uno, v.section, v.key, v.value));
    ASSERT_TRUE(ini::writeStrings(todos, valores));
    EXPECT_EQ(readRaw(todos), readRaw(uno));
    // Nothing to write: no file appears.
    ASSERT_TRUE(ini::writeStrings(dir.filePath("ninguno.ini"), {}));
    EXPECT_FALSE(QFile::exists(dir.filePath("ninguno.ini")));
}

// A value that Windows-1252 cannot hold comes back whole: the file is then written in UTF-8
// behind its byte-order mark, and read so; once every text fits again, Windows-1252 it is.
TEST(Ini, EveryCharacterOfAPathComesBack)
{
    QTemporaryDir dir;
    const QString p = dir.filePath("par.ini");
    const QString polaco = QString::fromUtf8("/home/Łukasz/datos/KDV1.tmp");
    const QString griego = QString::fromUtf8("/home/Ελένη/Internet/2003A00cE000001.188");
    ASSERT_TRUE(ini::writeString(p, "Parametros", "FICHERODATOS", polaco));
    ASSERT_TRUE(ini::writeString(p, "Parametros", "FICHEROINTERNET", griego));
    ASSERT_TRUE(ini::writeString(p, "Parametros", "IDIOMA", QString::fromUtf8("ñ")));
    EXPECT_EQ(ini::readString(p, "Parametros", "FICHERODATOS"), polaco);
    EXPECT_EQ(ini::readString(p, "Parametros", "FICHEROINTERNET"), griego);
    EXPECT_EQ(ini::readString(p, "Parametros", "IDIOMA"), QString::fromUtf8("ñ"));
    EXPECT_EQ(ini::sections(p), QStringList{"Parametros"});
    EXPECT_EQ(readRaw(p), QByteArray("\xEF\xBB\xBF") + (QStringLiteral("[Parametros]\r\nFICHERODATOS=") + polaco +
                                                           QStringLiteral("\r\nFICHEROINTERNET=") + griego +
                                                           QString::fromUtf8("\r\nIDIOMA=ñ\r\n")).toUtf8());
    ASSERT_TRUE(ini::writeStrings(p, {{"Parametros", "FICHERODATOS", "/tmp/a"}, {"Parametros", "FICHEROINTERNET", ""}}));
    EXPECT_EQ(readRaw(p), QByteArray("[Parametros]\r\nFICHERODATOS=/tmp/a\r\nFICHEROINTERNET=\r\nIDIOMA=\xF1\r\n"));
}

// A write keeps the bytes of every line it does not change: in a UTF-8 file, bytes that are
// not UTF-8 stay as they were, not turned into U+FFFD; so they do in a Windows-1252 file.
TEST(Ini, AWriteKeepsTheBytesOfEveryOtherLine)
{
    QTemporaryDir dir;
    const QString p = dir.filePath("mezcla.ini");
    const QByteArray marca = "\xEF\xBB\xBF";
    struct Caso {
        QByteArray antes, despues;
    };
    const Caso casos[] = {
        {marca + "[A]\r\nruta=/home/\xC5\x81ukasz\r\nroto=\xFF\xFE caf\xE9\r\nk=1\r\n",
         marca + "[A]\r\nruta=/home/\xC5\x81ukasz\r\nroto=\xFF\xFE caf\xE9\r\nk=2\r\n"},
        {marca + "[A]\r\nroto=\xC3\r\nk=1\r\n", marca + "[A]\r\nroto=\xC3\r\nk=2\r\n"},
        {"[A]\r\nv=\x81\x8D\x9D\xE9\r\nk=1\r\n", "[A]\r\nv=\x81\x8D\x9D\xE9\r\nk=2\r\n"},
    };
    for (const Caso& c : casos) {
        writeRaw(p, c.antes);
        ASSERT_TRUE(ini::writeString(p, "A", "k", "2"));
        EXPECT_EQ(readRaw(p), c.despues) << c.antes.toHex().toStdString();
    }
}

// Work files of writes that a stopped run left beside an INI file ("<name>.XXXXXX") go at the
// file's first use; a work file that a writer still holds, and every other file, stay.
TEST(Ini, TheFirstUseRemovesWorkFilesThatNoWriterHolds)
{
    QTemporaryDir dir;
    const QString p = dir.filePath("FP.INI");
    writeRaw(p, "[A]\r\nk=1\r\n");
    const QStringList restos = {"FP.INI.Ab12Cd", "FP.INI.000000"};
    const QStringList ajenos = {"FP.INI.bak", "FP.INI.Ab12C", "FP.INI.Ab12Cde", "FP.INI.Ab-2Cd", "OTRO.INI.Ab12Cd",
                                "fp.ini.Ab12Cd"};
    for (const QString& n : restos + ajenos)
        writeRaw(dir.filePath(n), "resto");
    writeRaw(dir.filePath("FP.INI.vivo00"), "en curso");
    QFile vivo(dir.filePath("FP.INI.vivo00"));
    ASSERT_TRUE(vivo.open(QIODevice::ReadOnly));
    rt::holdWorkFile(vivo.handle());
    EXPECT_EQ(ini::readString(p, "A", "k"), "1");
    for (const QString& n : restos)
        EXPECT_FALSE(QFile::exists(dir.filePath(n))) << n.toStdString();
    for (const QString& n : ajenos + QStringList{"FP.INI.vivo00"})
        EXPECT_TRUE(QFile::exists(dir.filePath(n))) << n.toStdString();
    vivo.close();
}
