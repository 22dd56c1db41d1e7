// The fixture declaration run to the end with the real outputs.
#include "Salidas.h"

#include "runtime/MessageBox.h"

#include <gtest/gtest.h>

using namespace pmsal;

TEST(Ejecucion, Sonda)
{
    rt::ScopedRecordingBoxes cajas;
    Entorno e;
    e.ejecutar();
    for (const QString& l : e.lineasErrores())
        std::cerr << l.toStdString() << "\n";
    for (int i = 0; i < cajas->titles().size(); ++i)
        std::cerr << "BOX " << cajas->titles()[i].toStdString() << ": " << cajas->texts()[i].toStdString() << "\n";
    std::cerr << e.ficherosPDF().join(",").toStdString() << "\n";
    EXPECT_TRUE(e.booCompletada);
}
