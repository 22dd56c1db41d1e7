#pragma once
// Checking field descriptions and writing formats back as definition lines the loader reads.
#include "FormatModel.h"

#include "runtime/Collection.h"

#include <QString>

namespace fileproc {

// The rules of a field description (keys CPO_CON ... CPO_PRO). The error list is emptied and
// receives one entry (items "CAMPO" and "MENSAJE") per failed rule, in rule order.
bool booValidarCampo(rt::Collection& descripcion, rt::Collection& errores);
// The field's own description, keyed CPO_CON to CPO_VIS.
void ObtenerColPropiedades(const ClsCampo& campo, rt::Collection& descripcion);
// The definition line of a field ("" after a box when the field cannot be written) and of a
// table.
QString strCadenaFormato(const ClsCampo& campo, const QString& formato, const QString& separador);
QString strCadenaFormato(const clsTabla& tabla, const QString& formato, const QString& separador);
// Appends the format's lines: one blank line, then its entries. False at the first entry that
// cannot be written.
bool booFicheroFormato(const ClsFormato& formato, const QString& separador, QStringList& lineas);

} // namespace fileproc
