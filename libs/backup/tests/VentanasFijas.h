#pragma once
// Windows that always accept with one path, for runs that ask nobody, and a save through them.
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

// Saves the data database TESVA_BDE.mdb of `ruta` through these windows under the program's
// key; true when it went through.
inline bool salvarDatos(const QString& ruta, const std::shared_ptr<VentanasCopiaSeguridad>& ventanas)
{
    clsGestorCopiaSeguridad g(ventanas);
    g.strClave = QStringLiteral("COP_188_2003");
    g.strRuta = ruta;
    g.booAgregarFichero(QString(), QStringLiteral("TESVA_BDE.mdb"));
    QString fichero;
    bool cancelado = false;
    return g.booSalvar(fichero, cancelado) && !cancelado;
}
