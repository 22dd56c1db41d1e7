#pragma once
// The group rule of data-file listings and the report collection of formats.
#include "runtime/Collection.h"

#include <QString>

class clsProcesadorFicheros;

namespace ModFunction {
// A listed group is "INI", one record of another kind, then "FIR" (or the next "INI"). The
// state is " " outside a group, "I" after its "INI" and "D" after the record inside it.
bool booValidarSecuencia(const QString& tipo, QString& estado);
} // namespace ModFunction

namespace fileproc {
// Empties the collection and appends the reports of the formats the name selects (trimmed,
// capitals; the empty name selects every format).
bool booObtenerInforme(const clsProcesadorFicheros& procesador, const QString& formato, rt::Collection& informe);
} // namespace fileproc
