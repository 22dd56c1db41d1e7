#pragma once
// How the object manager reads a stored value as another type (the runtime's conversions).
#include "runtime/Variant.h"

#include <QString>
#include <cstdint>

namespace objetos {

// The value converted to the given type; raises 13 (or 6) when it does not convert.
rt::Variant convertirAlTipo(const rt::Variant& valor, rt::VarType destino);

// True when the value equals the number 0 (an empty value does; a text only when it reads
// as the number 0).
bool igualACero(const rt::Variant& valor);

// The key of a numbered entry: "K_" followed by the number in decimal digits.
inline QString clave(std::int32_t numero)
{
    return QStringLiteral("K_") + QString::number(numero);
}

} // namespace objetos
