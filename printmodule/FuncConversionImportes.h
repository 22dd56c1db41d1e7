#pragma once
// The print module's amount conversions. Rounding (curRedondear) is the general modules' one
// (FuncConversionYColecciones.h), which the print module compiles in as it stands.
#include "FuncConversionYColecciones.h"

#include "runtime/Amount.h"

#include <QString>

// The amount that a decimal text with "." as decimal point denotes, rounded half away from
// zero to two decimals; an empty or blank text gives 0. Every other character than digits,
// the point and a leading sign is skipped, as in the screen conversion.
rt::Amount curFIC_MEM_Currency(const QString& p_strTexto);

// An amount held in hundredths (the digits of a data-file field) in units: divided by 100 in
// double precision and brought back to four decimals, which is exact from whole hundredths.
rt::Amount curCentesimasAUnidades(rt::Amount p_curCentesimas);
