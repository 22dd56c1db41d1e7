#include "FabricaConsultas.h"

#include "F_MENSAJES.h"
#include "F_ORDENAR_CONSULTA.h"
#include "TESVA_MAIN.h"

#include "runtime/Error.h"
#include "runtime/Folders.h"

namespace {
// The program's progress window for a load.
class ProgresoMensajes : public IProgresoConsultas {
public:
    ProgresoMensajes() : m_w(std::make_unique<F_MENSAJES>()) {}
    void strMensaje(const QString& texto) override { m_w->setStrMensaje(texto); }
    void lngMaximo(std::int32_t maximo) override { m_w->setLngMaximo(maximo); }
    void Mostrar() override
    {
        m_w->show();
        m_w->repaint();
    }
    void Incrementar() override { rt::ignoreErrors([&] { m_w->Incrementar(); }); }

private:
    std::unique_ptr<F_MENSAJES> m_w;
};
} // namespace

ContextoConsultas FabricaConsultas::contexto(TESVA_MAIN& ctx)
{
    ContextoConsultas c;
    c.entorno.objBDLectura = ctx.objBDLectura;
    c.entorno.objBDEscritura = ctx.objBDEscritura;
    c.entorno.objGestorObjetos = ctx.objGestorObjetos;
    c.entorno.ObtenerMensaje = [&ctx](const QString& t, std::int32_t n, const QString& i) {
        return ctx.ObtenerMensaje(t, n, i);
    };
    c.entorno.crearProgreso = [] { return std::make_unique<ProgresoMensajes>(); };
    auto pantallas = ctx.objGestorPantallas;
    c.entorno.crearDialogoOrdenar = [pantallas]() -> std::unique_ptr<IDialogoOrdenar> {
        return std::make_unique<F_ORDENAR_CONSULTA>(pantallas);
    };
    c.entorno.strCarpetaINI = rt::folders::config();
    c.objGestorPantallas = ctx.objGestorPantallas;
    return c;
}

std::unique_ptr<IVentanaConsultas> FabricaConsultas::crearConsultas()
{
    return std::make_unique<F_CONSULTAS>(contexto(m_ctx));
}
