#pragma once
// Typed reads and writes of one property of an object held in a data set (a collection of
// objects keyed by object name), through the object manager. A data set without the object
// raises; a property that cannot be read leaves the initial value after the manager's box.
#include "clsgestorObjetos.h"

#include "runtime/Amount.h"
#include "runtime/Collection.h"

#include <QString>
#include <cstdint>

namespace ValoresDatos {

rt::Collection& objeto(const rt::Collection& p_colDatos, const QString& p_strObjeto);
QString strLeer(const clsgestorObjetos& p_Gestor, const rt::Collection& p_colDatos, const QString& p_strObjeto,
                const QString& p_strPropiedad);
std::int32_t lngLeer(const clsgestorObjetos& p_Gestor, const rt::Collection& p_colDatos, const QString& p_strObjeto,
                     const QString& p_strPropiedad);
rt::Amount curLeer(const clsgestorObjetos& p_Gestor, const rt::Collection& p_colDatos, const QString& p_strObjeto,
                   const QString& p_strPropiedad);
// The same, from the object's own values.
QString strLeerValores(const clsgestorObjetos& p_Gestor, const ValoresObjeto& p_Valores, const QString& p_strObjeto,
                       const QString& p_strPropiedad);
std::int32_t lngLeerValores(const clsgestorObjetos& p_Gestor, const ValoresObjeto& p_Valores,
                            const QString& p_strObjeto, const QString& p_strPropiedad);
bool booAsignar(const clsgestorObjetos& p_Gestor, rt::Collection& p_colDatos, const QString& p_strObjeto,
                const QString& p_strPropiedad, const rt::Variant& p_valor);

} // namespace ValoresDatos
