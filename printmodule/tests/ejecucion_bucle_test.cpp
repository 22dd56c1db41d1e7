// Whole runs of the print module over fixture data files: the error file they leave, byte
// for byte, and the outputs they ask for.
#include "Ejecucion.h"

#include "runtime/MessageBox.h"

#include <gtest/gtest.h>

using namespace pmrun;

TEST(Bucle, Explorar)
{
    rt::ScopedRecordingBoxes cajas;
    Entorno e;
    e.escribirDatos({declarante1(), declarante8(3, "300000", "45000"), perceptor(), perceptor(), perceptor()});
    e.ejecutar();
    for (const QString& l : e.lineasErrores())
        std::cout << l.toStdString() << "|\n";
    for (const QString& t : cajas->texts())
        std::cout << "BOX: " << t.toStdString() << "\n";
    std::cout << e.salidas.llamadas.join(",").toStdString() << "\n";
}
