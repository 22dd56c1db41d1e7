#pragma once
// General text procedures: splitting a text at a separator, splitting a whole text into a
// collection, bringing a text to a fixed width and finding the last occurrence of a character.
// Each procedure traps its own errors: an information box titled with the module description
// and the procedure's name, then the procedure goes on with its next step.
#include "runtime/Collection.h"

#include <QString>
#include <cstdint>

namespace bfg_str {
inline const QString kModulo = QStringLiteral("Funciones generales de cadenas de caracteres");

// Justification kinds and alignments of strJustificar.
enum : std::int16_t {
    kJustTexto = 31,
    kJustNumero = 33,
    kAlinDerecha = 10,    // fill on the left
    kAlinIzquierda = 11,  // fill on the right
    kAlinCentro = 12,
};
} // namespace bfg_str

// Splits `texto` at the first occurrence of the separator (an empty separator means "|", a
// longer one counts by its first character) into `primero` and `resto`. False only for an
// empty text. With `recortar` both outputs are trimmed of blanks.
bool DividirCadena(const QString& texto, const QString& separador, QString& primero, QString& resto,
                   bool recortar = false);

// Empties `coleccion` and fills it with the elements of `texto` split at `separador`, under
// their own text as key when `indexar` is set; then appends empty texts until the collection
// holds `minimo` entries.
void DescomponerCadena(const QString& texto, const QString& separador, rt::Collection& coleccion,
                       std::int16_t minimo, bool recortar, bool indexar);

// Brings a text to `longitud` characters: numbers (kind 33) lose their sign, are cut from the
// left and filled with "0"; texts are cut from the right and filled with blanks; alignment
// 10 fills on the left, 11 on the right, 12 on both sides, any other adds no fill.
QString strJustificar(const QString& texto, std::int16_t tipo, std::int16_t alineacion, std::int32_t longitud);

// 1-based position of the last occurrence of the first character of `caracter` in `texto`;
// 0 when absent or when `caracter` is empty.
std::int32_t strBurcarCaracterDesdeElFinal(const QString& texto, const QString& caracter);
