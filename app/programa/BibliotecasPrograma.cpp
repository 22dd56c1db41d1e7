/*
 * Joins the program's libraries to the interfaces the main window works through. The factory keeps
 * the program context and the backup windows and builds a new object on each call. The adapters
 * pass values and calls straight on to the manager they wrap and catch nothing, so results and
 * errors reach the caller unchanged. Building the factory also sets up the import windows, so that
 * is done before it hands out an import manager.
 */
#include "BibliotecasPrograma.h"

#include "ClsPresentacion.h"
#include "FabricaConsultas.h"
#include "FabricaImportacion.h"
#include "ImportadorPrograma.h"
#include "VisorPrograma.h"
#include "clsGesPresentacion.h"

namespace {
// Adapter for the backup manager: the setters write its public fields, so they must be called
// before booSalvar or booRestaurar for the values to count. The windows are shared with the
// factory, and so with the other backup managers it creates.
class CopiaSeguridad : public IGestorCopiaSeguridad {
public:
    explicit CopiaSeguridad(std::shared_ptr<VentanasCopiaSeguridad> ventanas) : m_gestor(std::move(ventanas)) {}
    void strIdioma(const QString& v) override { m_gestor.strIdioma = v; }
    void strClave(const QString& v) override { m_gestor.strClave = v; }
    void strModelo(const QString& v) override { m_gestor.strModelo = v; }
    void intEjercicio(std::int16_t v) override { m_gestor.intEjercicio = v; }
    void strRuta(const QString& v) override { m_gestor.strRuta = v; }
    bool booAgregarFichero(const QString& p_strSubRuta, const QString& p_strArchivo) override
    {
        return m_gestor.booAgregarFichero(p_strSubRuta, p_strArchivo);
    }
    bool booSalvar(QString& p_strFichero, bool& p_booCancelado) override
    {
        return m_gestor.booSalvar(p_strFichero, p_booCancelado);
    }
    bool booRestaurar(bool& p_booCancelado) override { return m_gestor.booRestaurar(p_booCancelado); }
    void comprobarRestaurado(std::function<bool(const QString&, const QString&)> v) override
    {
        m_gestor.comprobarRestaurado = std::move(v);
    }

private:
    clsGestorCopiaSeguridad m_gestor;
};

} // namespace

void GesPresentacionPrograma::strIdioma(const QString& v) { m_gestor.strIdioma = v; }
void GesPresentacionPrograma::strBD(const QString& v) { m_gestor.strBD = v; }
void GesPresentacionPrograma::strCaption(const QString& v) { m_gestor.strCaption = v; }
void GesPresentacionPrograma::strConsulta(const QString& v) { m_gestor.strConsulta = v; }
void GesPresentacionPrograma::strFicConfiguracion(const QString& v) { m_gestor.strFicConfiguracion = v; }
void GesPresentacionPrograma::booExclusivo(bool v) { m_gestor.booExclusivo = v; }
void GesPresentacionPrograma::objPresentacion(std::shared_ptr<IObjetoAplicacion> v)
{
    // The manager gets only a plain pointer, so the shared reference kept here is what holds the
    // object alive. It is declared before m_gestor in the class and therefore outlives it on
    // destruction.
    m_presentacion = std::move(v);
    // The cast gives null when the object handed over is null or does not also implement
    // IPresentacion.
    m_gestor.objPresentacion = dynamic_cast<IPresentacion*>(m_presentacion.get());
}
bool GesPresentacionPrograma::booCargarConfiguracion(const QString& p_strBDL)
{
    return m_gestor.booCargarConfiguracion(p_strBDL);
}
bool GesPresentacionPrograma::booMostrarPantallaSeleccion() { return m_gestor.booMostrarPantallaSeleccion(); }
void GesPresentacionPrograma::Cerrar() { m_gestor.Cerrar(); }

FabricaBibliotecasPrograma::FabricaBibliotecasPrograma(TESVA_MAIN& contexto,
                                                       std::shared_ptr<VentanasCopiaSeguridad> ventanasCopia)
    : m_ctx(contexto), m_ventanasCopia(std::move(ventanasCopia))
{
    // Sets program-wide hooks rather than state of this factory; a second factory would just set
    // them again.
    prepararImportacion();
}

std::unique_ptr<IGesImportacion> FabricaBibliotecasPrograma::crearImportacion()
{
    return std::make_unique<GesImportacionPrograma>();
}

std::shared_ptr<IObjetoAplicacion> FabricaBibliotecasPrograma::crearImportador()
{
    return std::make_shared<ImportadorPrograma>(m_ctx);
}

std::unique_ptr<IGestorCopiaSeguridad> FabricaBibliotecasPrograma::crearCopiaSeguridad()
{
    return std::make_unique<CopiaSeguridad>(m_ventanasCopia);
}

std::unique_ptr<IVisor> FabricaBibliotecasPrograma::crearVisor()
{
    return std::make_unique<VisorPrograma>();
}

std::unique_ptr<IVentanaConsultas> FabricaBibliotecasPrograma::crearConsultas()
{
    return FabricaConsultas(m_ctx).crearConsultas();
}

std::unique_ptr<IGesPresentacion> FabricaBibliotecasPrograma::crearPresentacion()
{
    return std::make_unique<GesPresentacionPrograma>();
}

std::shared_ptr<IObjetoAplicacion> FabricaBibliotecasPrograma::crearClsPresentacion()
{
    return std::make_shared<ClsPresentacion>(m_ctx);
}
