#include "BFG_BAS.h"

#include "BFG_COL.h"
#include "runtime/Error.h"
#include "runtime/Text.h"

#include <optional>

bool booBAS_CargarColeccion(const db::DatabaseRef& database, rt::Collection& coleccion,
                            const QString& sql, std::int32_t maximo)
{
    return booBAS_CargarColeccion(database, coleccion, sql, {}, maximo);
}

bool booBAS_CargarColeccion(const db::DatabaseRef& database, rt::Collection& coleccion,
                            const QString& sql, const std::vector<rt::Variant>& valores, std::int32_t maximo)
{
    const QString titulo = QStringLiteral("booBAS_CargarColeccion");
    bool ok = rt::trap(titulo, [&] { VaciarColeccion(coleccion); });
    std::optional<db::Cursor> cursor;
    if (!rt::trap(titulo, [&] {
            if (!database)
                rt::throwError(rt::errObjectRequired);
            cursor.emplace(valores.empty() ? database->query(sql) : database->query(sql, valores));
        }))
        return false;
    QStringList claves;
    for (int i = 0; i < cursor->fieldCount(); ++i)
        claves << rt::trim(cursor->fieldName(i).toUpper());
    std::int32_t contador = 0;
    ok &= rt::trap(titulo, [&] {
        while (cursor->next()) {
            ++contador;
            auto fila = rt::newCollection();
            for (int i = 0; i < claves.size(); ++i)
                ok &= rt::trap(titulo, [&] { fila->add(cursor->text(i), claves[i]); });
            coleccion.add(fila);
            if (maximo > 0 && contador == maximo)
                break;
        }
    });
    return ok;
}
