// Temporary file names.
#include "clsFicheroTemporal.h"

#include "testing/TestFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Without an index, or with index 0, the number is generated and the file is created at once,
// empty, which reserves the name.
TEST(FicheroTemporal, NamesInTheTemporaryFolderWithPrefixNumberAndExtension)
{
    rt::testing::ScratchFolders folders;
    clsFicheroTemporal t;
    EXPECT_FALSE(t.booCreado());
    const QString primero = t.strCrear(QString(), QStringLiteral("KDV"), 0);
    // The prefix is cut to three characters, so this name must match the same KDV pattern as the
    // first.
    const QString segundo = t.strCrear(QString(), QStringLiteral("KDVXYZ"));
    ASSERT_FALSE(primero.isEmpty());
    ASSERT_FALSE(segundo.isEmpty());
    EXPECT_NE(primero, segundo);
    const QRegularExpression forma(QStringLiteral("^KDV[0-9A-F]{1,4}\\.TMP$"));
    for (const QString& n : {primero, segundo}) {
        const QFileInfo fi(n);
        EXPECT_EQ(fi.path() + u'/', rt::folders::temp()) << n.toStdString();
        EXPECT_TRUE(forma.match(fi.fileName()).hasMatch()) << n.toStdString();
        EXPECT_TRUE(fi.exists());
        EXPECT_EQ(fi.size(), 0);
    }
    // One object can create several files but remembers just the latest name.
    EXPECT_TRUE(t.booCreado());
    EXPECT_EQ(t.strNF_Temporal(), segundo);
    EXPECT_EQ(t.strPath(), rt::folders::temp());

    // With no arguments the prefix is "_$$".
    clsFicheroTemporal porDefecto;
    EXPECT_TRUE(QFileInfo(porDefecto.strCrear()).fileName().startsWith(QStringLiteral("_$$")));
}

// The second call names a folder that does not exist and still succeeds, because the folder of the
// first call stays in force.
TEST(FicheroTemporal, FolderIsFixedByTheFirstNameOrAnAssignment)
{
    rt::testing::ScratchFolders folders;
    const QString otra = folders.file(QStringLiteral("otra"));
    QDir().mkpath(otra);
    clsFicheroTemporal t;
    const QString n1 = t.strCrear(otra, QStringLiteral("ABC"));
    EXPECT_EQ(QFileInfo(n1).path(), otra);
    const QString n2 = t.strCrear(QStringLiteral("/no/such/folder"), QStringLiteral("ABC"));
    EXPECT_EQ(QFileInfo(n2).path(), otra);
}

// An index other than 0 becomes the number itself, in upper-case hexadecimal: 10 gives A, and -1
// gives FFFF, its 16-bit pattern. 40000 is above 32767 and gives no name.
TEST(FicheroTemporal, IndexGivesTheNumberAndCreatesNothing)
{
    rt::testing::ScratchFolders folders;
    clsFicheroTemporal t;
    const QString n = t.strCrear(QString(), QStringLiteral("KDP"), 10);
    EXPECT_EQ(n, rt::folders::temp() + QStringLiteral("KDPA.TMP"));
    EXPECT_FALSE(QFileInfo::exists(n));
    EXPECT_EQ(t.strCrear(QString(), QStringLiteral("KDP"), -1), rt::folders::temp() + QStringLiteral("KDPFFFF.TMP"));
    EXPECT_EQ(t.strCrear(QString(), QStringLiteral("KDP"), 40000), QString()) << "not a 16-bit index";
    EXPECT_FALSE(t.booCreado());
}

// Re-creation uses the held name again, and deletion gives that name up, so nothing can be
// re-created afterwards.
TEST(FicheroTemporal, ReCreateAndDelete)
{
    rt::testing::ScratchFolders folders;
    clsFicheroTemporal t;
    const QString n = t.strCrear(QString(), QStringLiteral("KDD"));
    {
        QFile f(n);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("datos");
    }
    // Removed behind the object's back; the new file must come back under the same name without
    // the five bytes written above.
    QFile::remove(n);
    EXPECT_TRUE(t.booReCrear());
    EXPECT_TRUE(QFileInfo::exists(n));
    EXPECT_EQ(QFileInfo(n).size(), 0);
    t.Borrar();
    EXPECT_FALSE(QFileInfo::exists(n));
    EXPECT_FALSE(t.booCreado());
    EXPECT_EQ(t.strNF_Temporal(), QString());
    EXPECT_FALSE(t.booReCrear());
    t.Borrar();  // nothing held: nothing happens
}

// The folder is assigned but never made, so creation fails. The object must then hold no name, or
// a later delete would act on a file it never created.
TEST(FicheroTemporal, NoNameWhenTheFileCannotBeCreated)
{
    rt::testing::ScratchFolders folders;
    clsFicheroTemporal t;
    t.strPath(folders.file(QStringLiteral("missing")));
    EXPECT_EQ(t.strCrear(QString(), QStringLiteral("KDV")), QString());
    EXPECT_FALSE(t.booCreado());
    EXPECT_EQ(t.strNF_Temporal(), QString());
}

} // namespace
