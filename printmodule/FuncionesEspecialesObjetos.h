#pragma once
// Helpers of the print module for the values of its business objects and split records.
#include <QString>

namespace FuncionesEspecialesObjetos {

// For the data type IMPORTE (trimmed, any case) the value with "." before its last two
// characters: the data file holds amounts with two implied decimals. Any other data type
// gives the value unchanged. An IMPORTE of fewer than two characters shows the box
// "Convertir valor FIC" and is given back unchanged.
QString strConvertirValorFIC(const QString& p_strTipoDato, const QString& p_strValor);

} // namespace FuncionesEspecialesObjetos
