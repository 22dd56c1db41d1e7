#pragma once
// Loading the rows of a query into a collection: each row a collection of the row's values
// as texts (untrimmed, null as ""), keyed by the field's name upper-cased and trimmed.
#include "runtime/Collection.h"
#include "sqlite/Database.h"

#include <QString>
#include <cstdint>
#include <vector>

// Empties `coleccion` and fills it with the rows of `sql` on `database`, at most `maximo`
// rows when it is greater than 0. Failures show a box titled "booBAS_CargarColeccion";
// the result is then false.
bool booBAS_CargarColeccion(const db::DatabaseRef& database, rt::Collection& coleccion,
                            const QString& sql, std::int32_t maximo);
// The same with `valores` bound, in order, to the statement's "?" markers.
bool booBAS_CargarColeccion(const db::DatabaseRef& database, rt::Collection& coleccion,
                            const QString& sql, const std::vector<rt::Variant>& valores, std::int32_t maximo);
