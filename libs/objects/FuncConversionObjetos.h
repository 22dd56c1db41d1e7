#pragma once
// Conversions the object manager adds for its filing-file and box-table texts.
#include "runtime/Amount.h"

#include <QString>
#include <cstdint>

// An amount as filing-file text: "." decimal point, no thousands marks, exactly `decimals`
// (0..4) decimals; "" for an amount of zero.
QString strMEM_FIC_Currency(rt::Amount p_curValor, std::int32_t p_lngDecimales);
// The text without its first "."; "" when it has none.
QString strQuitarPuntoDecimal(const QString& p_strTexto);
// A DDMMYYYY text (blanks around ignored) as YYYYMMDD; "" for any other length.
QString strFechaAAAAMMDD(const QString& p_strTexto);
