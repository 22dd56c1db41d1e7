#pragma once
// Windows that always accept with one path, for runs that ask nobody.
#include "clsGestorCopiaSeguridad.h"

class VentanasFijas : public VentanasCopiaSeguridad {
public:
    QString ruta;
    Respuesta guardar(const QString&, const QString&, const QString&) override { return {true, ruta}; }
    Respuesta elegir(const QString&, const QString&, const std::vector<ExtensionCopia>&) override
    {
        return {true, ruta};
    }
};
