/*
 * Converts a stored value to a requested type and tests a value for zero, in both cases by
 * switching on a type tag. A value already of the requested type comes back as it is.
 */
#include "ConversionValores.h"

#include "runtime/Error.h"
#include "runtime/Text.h"

namespace objetos {

rt::Variant convertirAlTipo(const rt::Variant& v, rt::VarType destino)
{
    if (v.type() == destino)
        return v;
    switch (destino) {
    case rt::vbInteger: return rt::cint(v.toDouble());
    case rt::vbLong:
        // Text is passed on as text, without going through a double first.
        if (v.isString()) return rt::clng(v.asString());
        return rt::clng(v.toDouble());
    case rt::vbDouble: return v.toDouble();
    case rt::vbCurrency:
        if (v.isString()) return rt::ccur(v.asString());
        if (v.type() == rt::vbInteger || v.type() == rt::vbLong) return rt::Amount::fromInt(std::int64_t(v.toDouble()));
        return rt::Amount::fromDouble(v.toDouble());
    case rt::vbBoolean: return v.toDouble() != 0;
    case rt::vbString: return v.toText();
    // A target type with no case leaves the value with its own type.
    default: return v;
    }
}

bool igualACero(const rt::Variant& v)
{
    switch (v.type()) {
    case rt::vbEmpty: return true;
    case rt::vbInteger: return v.asInteger() == 0;
    case rt::vbLong: return v.asLong() == 0;
    case rt::vbDouble: return v.asDouble() == 0;
    case rt::vbCurrency: return v.asAmount().isZero();
    case rt::vbBoolean: return !v.asBoolean();
    // The numeric test keeps a text that is no number from counting as zero.
    case rt::vbString: return rt::isNumeric(v.asString()) && rt::val(v.asString()) == 0;
    default: return false;
    }
}

} // namespace objetos
