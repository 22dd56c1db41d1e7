#include "Avance.h"

#include "F_AVANCE.h"

#include <QApplication>

namespace importacion {

std::unique_ptr<ModeloAvance> crearAvance()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        return std::make_unique<F_AVANCE>();
    return std::make_unique<ModeloAvance>();
}

void mostrarAvance(ModeloAvance& avance)
{
    if (auto* ventana = dynamic_cast<F_AVANCE*>(&avance))
        ventana->Mostrar();
    else
        avance.Cargar();
}

void dejarCorrerEventos()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

} // namespace importacion
