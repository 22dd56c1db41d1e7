#pragma once
// The libraries the main window's commands drive, as this program is built: each factory
// member gives the library's object behind the interface the main window knows.
#include "Fabricas.h"
#include "clsGestorCopiaSeguridad.h"

class TESVA_MAIN;

class FabricaBibliotecasPrograma : public FabricaBibliotecas {
public:
    // The backup windows are the Qt ones unless others are given (runs that ask nobody).
    explicit FabricaBibliotecasPrograma(TESVA_MAIN& contexto,
                                        std::shared_ptr<VentanasCopiaSeguridad> ventanasCopia = ventanasCopiaQt());
    std::unique_ptr<IGestorCopiaSeguridad> crearCopiaSeguridad() override;
    std::unique_ptr<IGesImportacion> crearImportacion() override;
    std::shared_ptr<IObjetoAplicacion> crearImportador() override;
    std::unique_ptr<IVisor> crearVisor() override;
    std::unique_ptr<IVentanaConsultas> crearConsultas() override;
    std::unique_ptr<IGesPresentacion> crearPresentacion() override;
    std::shared_ptr<IObjetoAplicacion> crearClsPresentacion() override;

private:
    TESVA_MAIN& m_ctx;
    std::shared_ptr<VentanasCopiaSeguridad> m_ventanasCopia;
};
