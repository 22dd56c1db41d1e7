#pragma once
// The libraries the main window's commands drive, as this program is built: each factory
// member gives the library's object behind the interface the main window knows.
#include "Fabricas.h"
#include "clsGesPresentacion.h"
#include "clsGestorCopiaSeguridad.h"

class TESVA_MAIN;

// The presentation manager as the main window drives it; the presentation object it is
// handed must also be the hand-off's IPresentacion.
class GesPresentacionPrograma : public IGesPresentacion {
public:
    void strIdioma(const QString& v) override;
    void strBD(const QString& v) override;
    void strCaption(const QString& v) override;
    void strConsulta(const QString& v) override;
    void strFicConfiguracion(const QString& v) override;
    void booExclusivo(bool v) override;
    void objPresentacion(std::shared_ptr<IObjetoAplicacion> v) override;
    bool booCargarConfiguracion(const QString& p_strBDL) override;
    bool booMostrarPantallaSeleccion() override;
    void Cerrar() override;
    // The manager itself, for a run that hands it its declarations directly.
    clsGesPresentacion& gestor() { return m_gestor; }

private:
    std::shared_ptr<IObjetoAplicacion> m_presentacion;
    clsGesPresentacion m_gestor;
};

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
