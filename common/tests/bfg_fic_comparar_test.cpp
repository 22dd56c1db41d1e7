#include "BFG_FIC.h"
#include "runtime/MessageBox.h"
#include "testing/RawFiles.h"
#include "testing/TestFolders.h"

#include <QDir>
#include <gtest/gtest.h>

using rt::testing::writeRaw;

TEST(BFG_FIC, ComparesFilesBlockByBlock)
{
    rt::ScopedRecordingBoxes boxes;
    rt::testing::ScratchFolders scratch;
    struct Caso {
        int longitud;
        int cambio;  // position of a changed byte in the second file, -1 none
        bool iguales;
    };
    const Caso casos[] = {{0, -1, true},     {5000, -1, true}, {10000, -1, true},
                          {5001, -1, true},  {5001, 5000, false}, {10000, 9999, false},
                          {10000, 0, false}, {4999, 2500, false}};
    for (const Caso& c : casos) {
        QByteArray a(c.longitud, '\0');
        for (int i = 0; i < c.longitud; ++i)
            a[i] = char(i * 7 + 3);
        QByteArray b = a;
        if (c.cambio >= 0)
            b[c.cambio] = char(b[c.cambio] ^ 0x5A);
        writeRaw(scratch.file("a"), a);
        writeRaw(scratch.file("b"), b);
        EXPECT_EQ(booCompararFicheros(scratch.file("a"), scratch.file("b")), c.iguales)
            << c.longitud << " " << c.cambio;
    }
    writeRaw(scratch.file("c"), QByteArray(10, 'x'));
    EXPECT_FALSE(booCompararFicheros(scratch.file("a"), scratch.file("c")));  // lengths differ
    EXPECT_EQ(boxes->count(), 0u);

    EXPECT_FALSE(booCompararFicheros(scratch.file("a"), scratch.file("falta")));
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().title, "Comparar Ficheros");
}

TEST(BFG_FIC, NameWithoutExtensionAndFolderMaking)
{
    rt::ScopedRecordingBoxes boxes;
    const std::pair<QString, QString> casos[] = {
        {"/DATOS/TESVA_BDE.MDB", "TESVA_BDE"}, {"/DATOS/A.B.C", "A.B"}, {"/DATOS/LEEME", "LEEME"},
        {"/DATOS/.oculto", ""}, {" copia .KDV ", "copia"}, {"", ""}, {"/DATOS/", ""},
    };
    for (const auto& [ruta, nombre] : casos)
        EXPECT_EQ(strExtraerNombre(ruta), nombre) << ruta.toStdString();

    rt::testing::ScratchFolders scratch;
    const QString carpeta = scratch.file("_bak");
    CrearDirectorio(carpeta);
    EXPECT_TRUE(QDir(carpeta).exists());
    CrearDirectorio(carpeta);                       // exists already: nothing reported
    CrearDirectorio(scratch.file("no/hay/padre"));  // parent missing: ignored
    EXPECT_EQ(boxes->count(), 0u);
}
