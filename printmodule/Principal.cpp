#include "Principal.h"

#include "GesMI_Errores.h"
#include "GesMI_Mensajes.h"
#include "GesMI_Parametros.h"

#include "runtime/Error.h"
#include "runtime/Text.h"

namespace Principal {

void ColeccionarError(GesMI::clsGestorMensajes& p_GestorMensajes, GesMI::clsGestorParametros& p_GestorParametros,
                      GesMI::ClsGestorErrores& p_GestorErrores, const QString& p_strCodigo,
                      const QString& p_strTipo, std::int16_t p_intNumeroDeclaracion,
                      const QString& p_strReferencia, rt::Collection& p_colErrores, const QString& p_strDetalle)
{
    const QString titulo = QStringLiteral("Coleccionar Error");
    QString descripcion;
    rt::trap(titulo, [&] {
        descripcion = rt::trim(p_GestorMensajes.strMensaje(
            p_strCodigo, p_strTipo, p_GestorParametros.strParametro(QStringLiteral("IDIOMA"))));
    });
    if (!p_strDetalle.isEmpty())
        descripcion += QStringLiteral(": ") + p_strDetalle;
    rt::trap(titulo, [&] {
        p_GestorErrores.booActualizarColeccionErrores(p_intNumeroDeclaracion, p_strCodigo, p_strTipo, descripcion,
                                                      p_strReferencia, p_colErrores);
    });
}

} // namespace Principal
