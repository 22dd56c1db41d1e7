// The presentation manager over the shipped read and data databases: the configuration the
// program carries loads without a box and its query runs on a data database.
#include "clsGesPresentacion.h"
#include "runtime/MessageBox.h"
#include "testing/TestFolders.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(GestorPresentacionDatos, ShippedConfigurationLoadsAndQueries)
{
    rt::ScopedRecordingBoxes boxes;
    rt::testing::ScratchFolders s;
    const QString programa = QStringLiteral(TESVA_PROGRAM_FOLDER);
    // The data database is written by the manager's loads; work on a copy of the template.
    ASSERT_TRUE(QFile::copy(programa + "/TESVA_BDE.MDB", s.file("TESVA_BDE.MDB")));
    QFile::setPermissions(s.file("TESVA_BDE.MDB"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    for (const char* idioma : {"C", "E"}) {
        clsGesPresentacion g;
        g.strIdioma = idioma;
        g.strBD = s.file("TESVA_BDE.MDB");
        g.strCaption = "Presentación";
        g.strConsulta = "LST03";
        g.strFicConfiguracion = s.file("TESVA_2003.INI");
        EXPECT_TRUE(g.booCargarConfiguracion(programa + "/TESVA_BDL.MDB")) << boxes->texts().join(" | ").toStdString();
        EXPECT_GT(g.colCampos->count(), 0);
        EXPECT_GT(g.colCombos->count(), 0);
        g.Cerrar();
    }
    EXPECT_EQ(boxes->count(), 0u) << boxes->texts().join(" | ").toStdString();
}
