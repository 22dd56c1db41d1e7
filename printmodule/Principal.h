#pragma once
// The print module's procedures that every class of it shares: the error collector through
// which each message of a run reaches the run's error collection.
#include "runtime/Collection.h"

#include <QString>
#include <cstdint>

namespace GesMI {
class clsGestorMensajes;
class clsGestorParametros;
class ClsGestorErrores;
} // namespace GesMI

namespace Principal {

// Appends one error entry (CORRELATIVO, CODIGO, TIPO, DESCRIPCION, REFERENCIA) to
// p_colErrores: the description is the message text of (code, type) in the language of the
// parameter IDIOMA, trimmed, followed by ": " and the detail when the detail is not empty.
// A message that cannot be had leaves the text empty and the entry is still added.
void ColeccionarError(GesMI::clsGestorMensajes& p_GestorMensajes, GesMI::clsGestorParametros& p_GestorParametros,
                      GesMI::ClsGestorErrores& p_GestorErrores, const QString& p_strCodigo,
                      const QString& p_strTipo, std::int16_t p_intNumeroDeclaracion,
                      const QString& p_strReferencia, rt::Collection& p_colErrores, const QString& p_strDetalle);

} // namespace Principal
