#include "BFG_COL.h"

#include "runtime/Error.h"
#include "runtime/Text.h"

void VaciarColeccion(rt::Collection& coleccion)
{
    rt::ignoreErrors([&] {
        while (coleccion.count() > 0)
            coleccion.remove(1);
    });
}

bool booExisteClave(const QString& clave, rt::Collection& coleccion)
{
    const QString k = rt::trim(rt::ucase(clave));
    // A trial add: it fails when the key is already there.
    try {
        coleccion.add(QString(), k);
    } catch (...) {
        return true;
    }
    rt::ignoreErrors([&] { coleccion.remove(coleccion.count()); });
    return false;
}
