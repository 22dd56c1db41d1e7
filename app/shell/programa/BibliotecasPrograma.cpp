#include "BibliotecasPrograma.h"

#include "VisorPrograma.h"

namespace {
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

private:
    clsGestorCopiaSeguridad m_gestor;
};
} // namespace

std::unique_ptr<IGestorCopiaSeguridad> FabricaBibliotecasPrograma::crearCopiaSeguridad()
{
    return std::make_unique<CopiaSeguridad>(m_ventanasCopia);
}

std::unique_ptr<IVisor> FabricaBibliotecasPrograma::crearVisor()
{
    return std::make_unique<VisorPrograma>();
}
