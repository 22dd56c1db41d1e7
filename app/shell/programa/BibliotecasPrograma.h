#pragma once
// The libraries the main window's commands drive, as this program is built: each factory
// member gives the library's object behind the interface the shell knows.
#include "Fabricas.h"
#include "clsGestorCopiaSeguridad.h"

class TESVA_MAIN;

class FabricaBibliotecasPrograma : public FabricaBibliotecas {
public:
    // The backup windows are the Qt ones unless others are given (runs that ask nobody).
    explicit FabricaBibliotecasPrograma(std::shared_ptr<VentanasCopiaSeguridad> ventanasCopia = ventanasCopiaQt())
        : m_ventanasCopia(std::move(ventanasCopia))
    {
    }
    std::unique_ptr<IGestorCopiaSeguridad> crearCopiaSeguridad() override;
    std::unique_ptr<IGesPresentacion> crearPresentacion() override;
    std::shared_ptr<IObjetoAplicacion> crearClsPresentacion() override;

    // The program's globals, which the presentation hand-off works on (set by the program).
    TESVA_MAIN* contexto = nullptr;

private:
    std::shared_ptr<VentanasCopiaSeguridad> m_ventanasCopia;
};
