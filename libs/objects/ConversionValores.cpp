#include "ConversionValores.h"

#include "runtime/Error.h"
#include "runtime/Text.h"

namespace objetos {

namespace {

double comoNumero(const rt::Variant& v)
{
    switch (v.type()) {
    case rt::vbEmpty: return 0;
    case rt::vbInteger: return v.asInteger();
    case rt::vbLong: return v.asLong();
    case rt::vbDouble: return v.asDouble();
    case rt::vbCurrency: return v.asAmount().toDouble();
    case rt::vbBoolean: return v.asBoolean() ? -1 : 0;
    case rt::vbString: return rt::cdbl(v.asString());
    default: rt::throwError(rt::errTypeMismatch);
    }
}

} // namespace

rt::Variant convertirAlTipo(const rt::Variant& v, rt::VarType destino)
{
    if (v.type() == destino)
        return v;
    switch (destino) {
    case rt::vbInteger: return rt::cint(comoNumero(v));
    case rt::vbLong:
        if (v.isString()) return rt::clng(v.asString());
        return rt::clng(comoNumero(v));
    case rt::vbDouble: return comoNumero(v);
    case rt::vbCurrency:
        if (v.isString()) return rt::ccur(v.asString());
        if (v.type() == rt::vbInteger || v.type() == rt::vbLong) return rt::Amount::fromInt(std::int64_t(comoNumero(v)));
        return rt::Amount::fromDouble(comoNumero(v));
    case rt::vbBoolean: return comoNumero(v) != 0;
    case rt::vbString: return v.toText();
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
    case rt::vbString: return rt::isNumeric(v.asString()) && rt::val(v.asString()) == 0;
    default: return false;
    }
}

} // namespace objetos
