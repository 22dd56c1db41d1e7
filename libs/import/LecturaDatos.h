#pragma once
// Reading a data file for import: its lines (LectorLineas), whether it is written in UTF-8, and
// the folding of a line to the character set of the filing host.
#include "LectorLineas.h"

#include <QString>
#include <cstdint>

namespace importacion {

// The line reader shared with the viewer.
using ::LectorLineas;

// True when the whole file is valid UTF-8 and holds at least one multi-byte sequence: such a
// file is read as UTF-8, any other one in its chosen 8-bit character set.
bool booFicheroUTF8(const QString& p_strFichero);

// Folds every character, by its ANSI code, to the host character set, keeping the length.
bool booConvertir_Cadena_HOST(QString& p_strCadena);

} // namespace importacion
