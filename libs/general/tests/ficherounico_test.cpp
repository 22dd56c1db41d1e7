// Unique files of a numbered series, claimed by an exclusive lock, also across processes.
#include "clsFicheroUnico.h"

#include "testing/TestFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The length of 6 covers prefix and digits, so "LOG" leaves three digits and code 1 is written
// 001. Leaving the inner block destroys both objects, which deletes their files.
TEST(FicheroUnico, SeriesNamesAndReleaseDeletes)
{
    rt::testing::ScratchFolders folders;
    const QString carpeta = folders.file(QStringLiteral("Series"));
    QDir().mkpath(carpeta);
    QString primero;
    {
        clsFicheroUnico a;
        primero = a.strCrear(carpeta, QStringLiteral("LOG"), 6, QStringLiteral("txt"), 1);
        EXPECT_EQ(primero, carpeta + QStringLiteral("/LOG001.txt"));
        EXPECT_EQ(a.strPath(), carpeta + u'/') << "the folder keeps its letter case";
        EXPECT_EQ(a.strFileName(), QStringLiteral("LOG001.txt"));
        EXPECT_EQ(a.strCodigo(), QStringLiteral("001"));
        EXPECT_TRUE(a.booAbierto());
        EXPECT_TRUE(QFileInfo::exists(primero));

        // LOG001 is held by the first object, so the search moves on to the next code.
        clsFicheroUnico b;
        EXPECT_EQ(b.strCrear(carpeta, QStringLiteral("LOG"), 6, QStringLiteral("txt"), 1),
                  carpeta + QStringLiteral("/LOG002.txt"));
        // An object holds one claim at a time: a further request returns an empty name and leaves
        // the current claim open.
        EXPECT_EQ(a.strCrear(), QString()) << "a claim is held";
        EXPECT_TRUE(a.booAbierto());
    }
    EXPECT_FALSE(QFileInfo::exists(primero));
    EXPECT_FALSE(QFileInfo::exists(carpeta + QStringLiteral("/LOG002.txt")));
}

// Settings that cannot give a file yield an empty name and no exception.
TEST(FicheroUnico, RefusedSettings)
{
    rt::testing::ScratchFolders folders;
    const QString carpeta = folders.path();
    clsFicheroUnico u;
    // "LOG" already fills a length of 3, so there is no room for a code.
    EXPECT_EQ(u.strCrear(carpeta, QStringLiteral("LOG"), 3), QString()) << "no digits left";
    EXPECT_EQ(u.strCrear(carpeta, QStringLiteral("LOG"), 0), QString());
    // The same object is refused for a blank folder, a missing one and a path that is a plain
    // file.
    clsFicheroUnico sinCarpeta;
    EXPECT_EQ(sinCarpeta.strCrear(QStringLiteral("   "), QStringLiteral("LOG"), 6), QString());
    EXPECT_EQ(sinCarpeta.strCrear(folders.file(QStringLiteral("missing")), QStringLiteral("LOG"), 6), QString());
    QFile archivo(folders.file(QStringLiteral("plain")));
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.close();
    EXPECT_EQ(sinCarpeta.strCrear(archivo.fileName(), QStringLiteral("LOG"), 6), QString());

    clsFicheroUnico e;
    e.strFileExt(QStringLiteral("dat"));
    EXPECT_EQ(e.strFileExt(), QStringLiteral(".dat"));
    // An extension with a second dot, a blank one, a lone dot and an empty one are ignored, and
    // the previous ".dat" stays.
    for (const char* ignorada : {".a.b", " ", ".", ""})
        e.strFileExt(QString::fromUtf8(ignorada));
    EXPECT_EQ(e.strFileExt(), QStringLiteral(".dat"));
    e.strFileExt(QStringLiteral(".txt"));
    EXPECT_EQ(e.strFileExt(), QStringLiteral(".txt"));
    // Outer spaces are trimmed and a final slash is added; a blank path leaves the earlier folder
    // in place.
    e.strPath(QStringLiteral("  /tmp/Abc  "));
    EXPECT_EQ(e.strPath(), QStringLiteral("/tmp/Abc/"));
    e.strPath(QStringLiteral("  "));
    EXPECT_EQ(e.strPath(), QStringLiteral("/tmp/Abc/"));
}

// A length of 3 with the prefix "AB" leaves one digit, so a series that starts at 5 has the codes
// 5 to 9 and no more.
TEST(FicheroUnico, OnlyTheCodesOfTheSeriesAreTried)
{
    rt::testing::ScratchFolders folders;
    const QString carpeta = folders.path();
    // The claims must outlive the loop: an object destroyed inside it would free its code for the
    // next turn.
    std::vector<std::unique_ptr<clsFicheroUnico>> holders;
    for (int codigo = 5; codigo <= 9; ++codigo) {
        holders.push_back(std::make_unique<clsFicheroUnico>());
        EXPECT_EQ(holders.back()->strCrear(carpeta, QStringLiteral("AB"), 3, std::nullopt, 5),
                  carpeta + QStringLiteral("/AB") + QString::number(codigo));
    }
    // With the five codes taken the answer is an empty name; the search neither goes on to 10 nor
    // returns to the codes below 5.
    clsFicheroUnico otro;
    EXPECT_EQ(otro.strCrear(carpeta, QStringLiteral("AB"), 3, std::nullopt, 5), QString());
    EXPECT_FALSE(QFileInfo::exists(carpeta + QStringLiteral("/AB10")));
}

// Claims are tested from a forked child, first while the parent holds the name and then after it
// has closed it.
TEST(FicheroUnico, AnotherProcessCannotClaimAHeldName)
{
    rt::testing::ScratchFolders folders;
    const QString carpeta = folders.path();
    clsFicheroUnico a;
    const QString nombre = a.strCrear(carpeta, QStringLiteral("USR"), 7, QStringLiteral("TXT"), 1);
    ASSERT_EQ(nombre, carpeta + QStringLiteral("/USR0001.TXT"));
    {
        // Four known bytes go into the held file, so that the size check further down shows
        // whether a refused claim truncated it.
        QFile f(nombre);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append));
        f.write("held");
    }

    // The second process claims the next code; its exit status tells which one it got.
    const auto enOtroProceso = [&](auto&& cuerpo) {
        const pid_t pid = ::fork();
        // The child leaves through _exit, so its copies of the parent's objects are not destroyed.
        // Destroying the copy of the holder would delete the file that the parent still claims.
        if (pid == 0)
            ::_exit(cuerpo());
        int estado = 0;
        ::waitpid(pid, &estado, 0);
        // A child that did not exit normally gives -1, which matches none of the expected codes.
        return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
    };
    const int codigo = enOtroProceso([&] {
        clsFicheroUnico b;
        const QString n = b.strCrear(carpeta, QStringLiteral("USR"), 7, QStringLiteral("TXT"), 1);
        // 2 means the next code was claimed, 0 that no name was given and 9 that some other name
        // came back.
        return n.endsWith(QStringLiteral("USR0002.TXT")) ? 2 : n.isEmpty() ? 0 : 9;
    });
    EXPECT_EQ(codigo, 2);
    EXPECT_EQ(QFileInfo(nombre).size(), 4) << "a refused claim leaves the holder's file alone";

    // Once the first holder closes, a later process takes the name over.
    a.booCerrar();
    // Closing gives the claim up but keeps the file, so the child must take over the existing
    // USR0001 and not move on to USR0002.
    const int tomado = enOtroProceso([&] {
        clsFicheroUnico b;
        const QString n = b.strCrear(carpeta, QStringLiteral("USR"), 7, QStringLiteral("TXT"), 1);
        b.booCerrar();  // keep the file: booBorrar of a closed claim deletes only an unheld file
        return n.endsWith(QStringLiteral("USR0001.TXT")) ? 1 : 9;
    });
    EXPECT_EQ(tomado, 1);
}

// The first object still knows its name after closing, but by then the second one has claimed that
// same file.
TEST(FicheroUnico, DeletingAfterCloseSparesAFileClaimedSince)
{
    rt::testing::ScratchFolders folders;
    const QString carpeta = folders.path();
    clsFicheroUnico a;
    const QString nombre = a.strCrear(carpeta, QStringLiteral("K"), 3, std::nullopt, 1);
    ASSERT_FALSE(nombre.isEmpty());
    a.booCerrar();
    clsFicheroUnico b;
    ASSERT_EQ(b.strCrear(carpeta, QStringLiteral("K"), 3, std::nullopt, 1), nombre);
    // The delete request must notice the other claim and leave the file; only the current holder's
    // own request removes it.
    a.booBorrar();
    EXPECT_TRUE(QFileInfo::exists(nombre));
    b.booBorrar();
    EXPECT_FALSE(QFileInfo::exists(nombre));
}

} // namespace
