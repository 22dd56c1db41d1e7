#pragma once
// Small fixtures of the validation tests: code lists as the main program loads them and the
// error records and blocks the rules produce.
#include "runtime/Collection.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace fixture {

// One code list row: "CODIGO", "DES_CAS", "DES_EUS".
rt::CollectionRef fila(const QString& codigo, const QString& cas, const QString& eus);
// A code list keyed "K_" + code.
rt::CollectionRef lista(const std::vector<rt::CollectionRef>& filas);
// Provinces 1 to 52 keyed "K_1".."K_52", names in capitals ("PROVINCIA 7" / "PROBINTZIA 7"),
// with 1 ARABA, 20 GIPUZKOA and 48 BIZKAIA (Basque "BIZKAIA", Castilian "VIZCAYA").
rt::CollectionRef provincias();
// Street types "CL" (CALLE), "AV" (AVENIDA) and "PZ" (PLAZA).
rt::CollectionRef siglas();

// The code, OBJ and CMP1 of an error record as "COD OBJ CMP1".
QString resumen(const rt::Collection& registro);
// The resumen of every record of an error collection, in order.
QStringList resumenes(const rt::Collection& errores);

// An error record as the rules write it.
rt::CollectionRef registro(std::int32_t cod, const QString& obj, const QString& cmp1 = {},
                           const QString& cmp2 = {});
// An error block: two heading texts and a collection of records.
rt::CollectionRef bloque(const QString& item1, const QString& item2, const std::vector<rt::CollectionRef>& registros);

} // namespace fixture
