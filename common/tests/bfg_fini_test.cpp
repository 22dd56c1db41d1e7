#include "BFG_FINI.h"
#include "runtime/MessageBox.h"
#include "testing/RawFiles.h"
#include "testing/TestFolders.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using rt::testing::readRaw;
using rt::testing::writeRaw;

TEST(BFG_FINI, WriterCreatesKeepsAndNeverComplains)
{
    rt::ScopedRecordingBoxes boxes;
    rt::testing::ScratchFolders s;
    const QString ini = s.file("Visor.ini");
    EscribirValorINI(ini, "Visor", "Fichero", "/datos/SE2003.001");
    EXPECT_EQ(readRaw(ini), "[Visor]\r\nFichero=/datos/SE2003.001\r\n");
    EXPECT_EQ(strLeerValorINI(ini, "Visor", "Fichero", "x"), "/datos/SE2003.001");

    writeRaw(ini, "; nota\r\n[Otra]\r\nA=1\r\n[Visor]\r\nFichero=viejo\r\nB=2\r\n");
    EscribirValorINI(ini, "Visor", "Fichero", "");
    EXPECT_EQ(readRaw(ini), "; nota\r\n[Otra]\r\nA=1\r\n[Visor]\r\nFichero=\r\nB=2\r\n");
    EXPECT_EQ(strLeerValorINI(ini, "Visor", "Fichero", "x"), "");

    EscribirValorINI(s.file("no/existe/Visor.ini"), "Visor", "Fichero", "a");
    EXPECT_FALSE(QFileInfo::exists(s.file("no")));
    EXPECT_EQ(boxes->count(), 0u);
}
