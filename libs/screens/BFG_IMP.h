#pragma once
// Printing of fixed-pitch listings on the program's printer, one line at a time.
#include <QString>
#include <cstdint>

// Prints the text as one line in Courier New at the given size and weight (Courier when the
// printer has no Courier New). Failures are ignored.
void ImprimirCadena(bool p_booNegrita, const QString& p_strTexto, std::int32_t& p_lngTamano);
