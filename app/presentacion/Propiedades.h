#pragma once
// Reading and writing one property of a business object through the object manager, each
// read in the property's memory type (a mismatch leaves the default and shows its box).
// Names are string literals.
#include "clsgestorObjetos.h"

#include "runtime/Amount.h"
#include "runtime/Collection.h"

#include <QString>
#include <cstdint>
#include <unordered_map>

namespace propiedades {

// Kinds and properties are named by literals of this program: each becomes a string once,
// and the same string every time lets the object manager find the kind at once.
inline const QString& nombre(const char* literal)
{
    static std::unordered_map<const char*, QString> hechos;
    auto hallado = hechos.find(literal);
    if (hallado == hechos.end())
        hallado = hechos.emplace(literal, QString::fromLatin1(literal)).first;
    return hallado->second;
}

inline rt::Variant leer(clsgestorObjetos& go, const char* objeto, const char* propiedad, rt::Collection& obj,
                        rt::Variant v)
{
    go.RecuperarValor(nombre(objeto), nombre(propiedad), v, obj);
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
    go.AsignarValor(nombre(objeto), nombre(propiedad), v, obj);
}

} // namespace propiedades
