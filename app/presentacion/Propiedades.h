#pragma once
// Reading and writing one property of a business object through the object manager, each
// read in the property's memory type (a mismatch leaves the default and shows its box).
#include "clsgestorObjetos.h"

#include "runtime/Amount.h"
#include "runtime/Collection.h"

#include <QString>
#include <cstdint>

namespace propiedades {

inline rt::Variant leer(clsgestorObjetos& go, const char* objeto, const char* propiedad, rt::Collection& obj,
                        rt::Variant v)
{
    go.RecuperarValor(QString::fromLatin1(objeto), QString::fromLatin1(propiedad), v, obj);
    return v;
}
inline QString texto(clsgestorObjetos& go, const char* objeto, const char* propiedad, rt::Collection& obj)
{
    return leer(go, objeto, propiedad, obj, QString()).toText();
}
inline rt::Amount importe(clsgestorObjetos& go, const char* objeto, const char* propiedad, rt::Collection& obj)
{
    return leer(go, objeto, propiedad, obj, rt::Amount()).asAmount();
}
inline std::int32_t entero(clsgestorObjetos& go, const char* objeto, const char* propiedad, rt::Collection& obj)
{
    return leer(go, objeto, propiedad, obj, std::int32_t(0)).asLong();
}
inline void asignar(clsgestorObjetos& go, const char* objeto, const char* propiedad, const rt::Variant& v,
                    rt::Collection& obj)
{
    go.AsignarValor(QString::fromLatin1(objeto), QString::fromLatin1(propiedad), v, obj);
}

} // namespace propiedades
