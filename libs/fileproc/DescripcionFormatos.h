#pragma once
// Descriptions of loaded formats: the 13-item entries that viewers and the import manager
// match with a record's values, grid lines, summaries, report lines and master listings,
// the viewer-type words of a field, and the two padding helpers of fixed-width layouts.
#include "FormatModel.h"

#include "runtime/Collection.h"

#include <QString>
#include <cstdint>

namespace ModFunction {
// Pads with blanks on the right to the width; a longer text is cut only when `cortar`.
QString strAjustarTexto(std::int16_t ancho, const QString& texto, bool cortar);
// Right-aligned in the width, blanks on the left; 0 gives blanks only, a longer number
// keeps its first characters.
QString strAjustarNumero(std::int32_t numero, std::int32_t ancho);
} // namespace ModFunction

namespace fileproc {

// The words of the field's viewer type (capitals, comma-separated), each under its own key.
void ObtenerAtributosTipoVisor(const ClsCampo& campo, rt::Collection& atributos);
// False for fields marked FILLER, OCULTO or IMPORTACION_OCULTO.
bool booImportable(const ClsCampo& campo);

// The field's 11-column grid line, its 99-character summary line and the 85-character
// report line of one occurrence (row 0 for a plain field).
void PropiedadesGrid(const ClsCampo& campo, rt::Collection& lista);
QString strResumenPropiedades(const ClsCampo& campo);
QString strLineaInforme(const ClsCampo& campo, std::int16_t secuencia, std::int16_t fila);

// Per format.
void ObtenerDatosFormato(const ClsFormato& formato, rt::Collection& descripcion);
bool booGridCampos(const ClsFormato& formato, rt::Collection& lista);
void ObtenerResumen(const ClsFormato& formato, rt::Collection& lista);
void ObtenerInforme(const ClsFormato& formato, rt::Collection& lineas);
bool booLstbox_Maestro_For(const ClsFormato& formato, rt::Collection& maestro, rt::Collection& lista);

// The separator and heading lines of reports.
QString strLineaSeparacion();
QString strCabeceraFormato(const QString& nombre);

} // namespace fileproc
