#pragma once
// General collection procedures: emptying a collection and testing whether a key is present.
// Neither shows a box.
#include "runtime/Collection.h"

#include <QString>

namespace bfg_col {
inline const QString kModulo = QStringLiteral("Funciones generales de colecciones");
}

// Removes every entry of the collection.
void VaciarColeccion(rt::Collection& coleccion);

// True when the key (trimmed of blanks; keys compare without regard to case) is present.
// The collection is left as it was.
bool booExisteClave(const QString& clave, rt::Collection& coleccion);
