#include "BFG_FIC.h"
#include "runtime/Folders.h"
#include "runtime/MessageBox.h"
#include "testing/RawFiles.h"
#include "testing/TestFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <unistd.h>

using rt::testing::readRaw;
using rt::testing::writeRaw;

namespace {
void soloLectura(const QString& ruta)
{
    QFile::setPermissions(ruta, QFileDevice::ReadOwner | QFileDevice::ReadUser);
}
} // namespace

TEST(BFG_FIC, SplitsAndJoinsPathsAtTheSlash)
{
    rt::ScopedRecordingBoxes boxes;
    const std::pair<QString, QString> rutas[] = {
        {"  /datos/A.TXT ", "/datos/"}, {"A.TXT", ""}, {"/", "/"}, {"/datos/", "/datos/"},
        {"datos\\A.TXT", ""},  // a backslash is an ordinary character
    };
    for (const auto& [ruta, esperado] : rutas)
        EXPECT_EQ(strExtraerRuta(ruta), esperado) << ruta.toStdString();

    const std::pair<QString, QString> ficheros[] = {
        {"/datos/A.TXT", "A.TXT"}, {"A.TXT", "A.TXT"}, {" A.TXT ", "A.TXT"}, {"/datos/", ""},
        {"/datos/ A.TXT", "A.TXT"}, {"/datos/a*b?.txt", "a*b?.txt"},
    };
    for (const auto& [ruta, esperado] : ficheros)
        EXPECT_EQ(strExtraerFichero(ruta), esperado) << ruta.toStdString();

    struct Union {
        QString carpeta, fichero, esperado;
    };
    const Union uniones[] = {
        {"/datos", "A.TXT", "/datos/A.TXT"}, {"/datos/", "/A.TXT", "/datos/A.TXT"},
        {"", "/A.TXT", "/A.TXT"},            {" /datos ", "", "/datos/"},
        {"/datos", "//A", "/datos//A"},      {"/datos", " / A.TXT ", "/datos/A.TXT"},
        {"Datos", "ModImp/_PRN/F_ENT.TXT", "Datos/ModImp/_PRN/F_ENT.TXT"},  // never upper-cased
    };
    for (const Union& u : uniones)
        EXPECT_EQ(strComponerRuta(u.carpeta, u.fichero), u.esperado) << u.carpeta.toStdString();
    EXPECT_EQ(boxes->count(), 0u);
}

TEST(BFG_FIC, TestsFilesAndFolders)
{
    rt::testing::ScratchFolders scratch;
    const QString fichero = scratch.file("A.TXT");
    writeRaw(fichero, "x");
    EXPECT_TRUE(booExisteFichero(fichero));
    EXPECT_TRUE(booExisteFichero("  " + fichero + "  "));
    EXPECT_FALSE(booExisteFichero(""));
    EXPECT_FALSE(booExisteFichero(scratch.file("B.TXT")));
    EXPECT_FALSE(booExisteFichero(scratch.path()));
    EXPECT_FALSE(booExisteFichero(scratch.file("a.txt")));  // names are exact

    EXPECT_TRUE(booEsDirectorio("/"));
    EXPECT_TRUE(booEsDirectorio(scratch.path()));
    EXPECT_FALSE(booEsDirectorio(fichero));
    EXPECT_FALSE(booEsDirectorio(scratch.file("nada")));
    EXPECT_FALSE(booEsDirectorio(""));
    EXPECT_FALSE(booEsDirectorio(" " + scratch.path()));  // not trimmed
}

TEST(BFG_FIC, DeletesExactlyTheNamedFile)
{
    rt::testing::ScratchFolders scratch;
    const QString protegido = scratch.file("P.TXT");
    writeRaw(protegido, "x");
    soloLectura(protegido);
    EXPECT_TRUE(booBorrarFichero(protegido));
    EXPECT_FALSE(QFileInfo::exists(protegido));
    EXPECT_FALSE(booBorrarFichero(protegido));
    EXPECT_FALSE(booBorrarFichero(""));

    // "*" and "?" are characters of a name, never patterns.
    writeRaw(scratch.file("a1.txt"), "1");
    writeRaw(scratch.file("a2.txt"), "2");
    EXPECT_FALSE(booBorrarFichero(scratch.file("a*.txt")));
    EXPECT_FALSE(booBorrarFichero(scratch.file("a?.txt")));
    writeRaw(scratch.file("a*.txt"), "3");
    EXPECT_TRUE(booBorrarFichero(scratch.file("a*.txt")));
    EXPECT_TRUE(QFileInfo::exists(scratch.file("a1.txt")));
    EXPECT_TRUE(QFileInfo::exists(scratch.file("a2.txt")));

    // A folder is not deleted.
    QDir(scratch.path()).mkdir("carpeta");
    EXPECT_FALSE(booBorrarFichero(scratch.file("carpeta")));
    EXPECT_TRUE(booEsDirectorio(scratch.file("carpeta")));
}

TEST(BFG_FIC, UnprotectsAFile)
{
    rt::testing::ScratchFolders scratch;
    const QString f = scratch.file("R.TXT");
    writeRaw(f, "x");
    soloLectura(f);
    EXPECT_TRUE(booDesprotegerFichero(f));
    EXPECT_TRUE(QFileInfo(f).isWritable());
    EXPECT_FALSE(booDesprotegerFichero(scratch.file("nada")));
}

TEST(BFG_FIC, CopiesOverTheTarget)
{
    rt::ScopedRecordingBoxes boxes;
    rt::testing::ScratchFolders scratch;
    const QString origen = scratch.file("O.TXT"), destino = scratch.file("D.TXT");
    writeRaw(origen, "nuevo");
    writeRaw(destino, "viejo y largo");
    EXPECT_TRUE(booCopiarFichero(origen, destino));
    EXPECT_EQ(readRaw(destino), "nuevo");
    EXPECT_EQ(boxes->count(), 0u);
}

TEST(BFG_FIC, AFailedCopyShowsSourceTargetAndError)
{
    rt::testing::ScratchFolders scratch;
    const QString origen = scratch.file("O.TXT");
    writeRaw(origen, "dato");
    struct Caso {
        QString origen, destino;
    };
    const Caso casos[] = {
        {scratch.file("NADA.TXT"), scratch.file("D.TXT")},
        {origen, scratch.file("no/existe/D.TXT")},
        {origen, origen},  // onto itself: the file must survive
    };
    for (const Caso& c : casos) {
        rt::ScopedRecordingBoxes boxes;
        EXPECT_FALSE(booCopiarFichero(c.origen, c.destino)) << c.destino.toStdString();
        ASSERT_EQ(boxes->count(), 1u);
        const rt::Box& b = boxes->last();
        EXPECT_EQ(b.title, "Funciones generales de ficheros:booCopiarFichero");
        EXPECT_EQ(b.kind, rt::BoxKind::Information);
        EXPECT_EQ(b.buttons, rt::BoxButtons::Ok);
        const QString inicio = "Origen: " + c.origen + "\r\nDestino: " + c.destino + "\r\nError: ";
        EXPECT_TRUE(b.text.startsWith(inicio)) << b.text.toStdString();
        EXPECT_GT(b.text.size(), inicio.size());
    }
    EXPECT_EQ(readRaw(origen), "dato");
    EXPECT_FALSE(QFileInfo::exists(scratch.file("D.TXT")));
}

TEST(BFG_FIC, WindowsAndSystemFoldersAreTheConfiguredOnes)
{
    rt::testing::ScratchFolders scratch;
    rt::folders::setOverride(rt::folders::Kind::Windows, scratch.file("Win Dir"));
    EXPECT_EQ(strDirectorioWindows(), scratch.file("Win Dir"));
    EXPECT_EQ(strDirectorioSystem(), scratch.path() + "/system");
    EXPECT_TRUE(booEsDirectorio(strDirectorioWindows()));
}

TEST(BFG_FIC, MakesFoldersLevelByLevel)
{
    rt::testing::ScratchFolders scratch;
    const QString base = scratch.path();
    QDir(base).mkdir("A");
    EXPECT_FALSE(booCrearDirectorio(base + "/A"));  // already there
    EXPECT_FALSE(booCrearDirectorio(base + "/X/Y"));
    EXPECT_FALSE(booCrearDirectorio(""));
    EXPECT_TRUE(booCrearDirectorio(base + "/X"));

    EXPECT_TRUE(booCrearRuta(base + "/A/B/C"));
    EXPECT_TRUE(booEsDirectorio(base + "/A/B/C"));
    EXPECT_TRUE(booCrearRuta(base + "/A/D/"));
    EXPECT_TRUE(booEsDirectorio(base + "/A/D"));
    EXPECT_TRUE(booCrearRuta(base + "//A//E"));
    EXPECT_TRUE(booEsDirectorio(base + "/A/E"));
    EXPECT_TRUE(booCrearRuta(""));
    EXPECT_TRUE(booCrearRuta("/"));

    // A level that can neither be found nor made stops the walk.
    writeRaw(base + "/F", "x");
    EXPECT_FALSE(booCrearRuta(base + "/F/G/H"));
    EXPECT_FALSE(QFileInfo::exists(base + "/F/G"));

    // A relative path is made below the current folder.
    const QString antes = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(base));
    EXPECT_TRUE(booCrearRuta("rel/uno"));
    QDir::setCurrent(antes);
    EXPECT_TRUE(booEsDirectorio(base + "/rel/uno"));
}
