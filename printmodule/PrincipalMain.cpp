#include "InterfazProgreso.h"
#include "InterfazSalidas.h"
#include "PrincipalFicheros.h"
#include "clsMain.h"
#include "clsSalidas.h"

#include "runtime/MessageBox.h"

namespace Principal {

int Main(const QString& p_strLineaComandos)
{
    try {
        ConfiguracionEjecucion configuracion = ConfiguracionEjecucion::programa(p_strLineaComandos);
        clsSalidas salidas(configuracion.strCarpetaDatos);
        auto driver = std::make_unique<clsMain>(std::move(configuracion));
        driver->objSalidas = &salidas;
        auto progreso = std::make_unique<ProgresoVentana>();
        driver->booRealizarDeclaraciones(*progreso);
        const bool completada = driver->booCompletada();
        progreso.reset();
        driver.reset();
        return completada ? 0 : 1;
    } catch (...) {
        return 1;
    }
}

} // namespace Principal

bool SalidasNoDisponibles::booSeleccionarUnidad(clsPresentacion&, bool& p_booAceptado)
{
    // The drive is not what failed: the file could not be written.
    p_booAceptado = true;
    rt::showBox(QStringLiteral("Este programa no produce el fichero de soporte ni los impresos."),
                rt::BoxKind::Information, QStringLiteral("Seleccionar Unidad"));
    return false;
}

bool SalidasNoDisponibles::booObtenerSalidas(clsPresentacion&, bool)
{
    return false;
}

bool SalidasNoDisponibles::booObtenerInternet(clsPresentacion&, rt::Collection&)
{
    rt::showBox(QStringLiteral("Este programa no produce el fichero Internet."), rt::BoxKind::Information,
                QStringLiteral("Obtener Internet"));
    return false;
}

bool SalidasNoDisponibles::booCalcularRegistroPDF(clsDeclaracion&, const QString&, const QString&,
                                                  QString& p_strRegistroPDF)
{
    p_strRegistroPDF.clear();
    return true;
}
