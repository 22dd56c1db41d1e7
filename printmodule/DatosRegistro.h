#pragma once
// The two shapes in which a record's data reach the rules of form 188, read and written
// property by property in the property's memory type:
//  - an object set: business objects (ValoresObjeto) keyed by object name, through the
//    object manager's RecuperarValor and AsignarValor;
//  - a split record (MAO): the field texts of one data-file line keyed by object name and
//    property name, as the file processor's booFTO_MAO gives them. A field text reads as
//    STR with its blanks, as LNG from its digits, and as CUR from its digits taken as
//    hundredths (the data file's amounts carry two implied decimals: "0000012345" is the
//    amount 12345). A value written back replaces the field's text, so an amount
//    rescaled into units reads back as it was written.
#include "clsgestorObjetos.h"

#include "runtime/Collection.h"

#include <QString>
#include <cstdint>
#include <memory>

// Reads a field of a split record into p_valor, whose type is the one wanted and must be the
// property's memory type. A property the record lacks, a wanted type that is not the
// memory type, or a field that does not read as that type shows the box "Recuperar Valor"
// and gives false, leaving p_valor as it was. A missing object raises (the caller's trap).
bool booRecuperarValorMAO(const clsgestorObjetos& p_GestorObjetos, const QString& p_strObjeto,
                          const QString& p_strPropiedad, rt::Variant& p_valor, const rt::Collection& p_MAO);
// Replaces the field's text by p_valor, which must be of the property's memory type (else
// the box "Asignar Valor" and false). A missing object raises (the caller's trap).
bool booAsignarValorMAO(const clsgestorObjetos& p_GestorObjetos, const QString& p_strObjeto,
                        const QString& p_strPropiedad, const rt::Variant& p_valor, rt::Collection& p_MAO);

// Where a key was last found in a collection read record after record: its 1-based place and
// the key found there, kept (while held here its characters can neither change nor be freed,
// so a key at the same address is the same key).
struct LugarClave {
    int intPosicion = 0;
    QString strClave;
};
// The 1-based place of p_strClave in the collection: the remembered one when that key is
// there, else the key's (remembered for the next time); 0 when absent, or, when
// p_booObligada, the raise of item() for a missing key.
int posicionRecordada(const rt::Collection& p_Coleccion, const QString& p_strClave, LugarClave& p_Lugar,
                      bool p_booObligada);
// The value at the remembered place when the very key found there last is still there, else
// nullptr (the place is then to be found again by posicionRecordada).
inline const rt::Variant* valorRecordado(const rt::Collection& p_Coleccion, const LugarClave& p_Lugar)
{
    const QString* k = nullptr;
    const rt::Variant* v = p_Coleccion.valueIfAt(p_Lugar.intPosicion, &k);
    return v && k && !p_Lugar.strClave.isEmpty() && k->constData() == p_Lugar.strClave.constData() &&
                   k->size() == p_Lugar.strClave.size()
               ? v
               : nullptr;
}
// The value under p_strClave: at the remembered place when it still holds that key, else where
// posicionRecordada finds it (raising as item() does for a missing key).
inline const rt::Variant& valorEnLugar(const rt::Collection& p_Coleccion, const QString& p_strClave,
                                       LugarClave& p_Lugar)
{
    if (const rt::Variant* v = valorRecordado(p_Coleccion, p_Lugar))
        return *v;
    return p_Coleccion.item(posicionRecordada(p_Coleccion, p_strClave, p_Lugar, true));
}
// The same, nullptr for a missing key.
inline const rt::Variant* valorEnLugarSiHay(const rt::Collection& p_Coleccion, const QString& p_strClave,
                                            LugarClave& p_Lugar)
{
    if (const rt::Variant* v = valorRecordado(p_Coleccion, p_Lugar))
        return v;
    const int i = posicionRecordada(p_Coleccion, p_strClave, p_Lugar, false);
    return i ? &p_Coleccion.item(i) : nullptr;
}

// A property the checks read (and write) record after record under the same two names. In a
// split record it is looked up once: later records are read at the places where the object and
// the property were found, each checked against the key found there, with the memory type the
// object manager gave it in its edition, and the object found kept (so that finding it again
// is comparing it). The same reads as by the names, at a fraction of the cost.
class PropiedadRegistro {
public:
    PropiedadRegistro(const QString& p_strObjeto, const QString& p_strPropiedad)
        : strObjeto(p_strObjeto), strPropiedad(p_strPropiedad)
    {
    }
    const QString strObjeto;
    const QString strPropiedad;

    // Where it was found, and its memory type in an edition of the object manager.
    struct Lugar {
        std::uint64_t edicion = 0;
        rt::VarType sabido = rt::vbEmpty;
        LugarClave objeto;
        LugarClave propiedad;
        // The object found under strObjeto, not held (a record fills again in place the objects
        // nothing else holds): while it lives, an object at that address is that object.
        std::weak_ptr<rt::Collection> coleccion;
        rt::Collection* direccion = nullptr;
    };
    mutable Lugar lugar;
};

// The property under two names given as texts (a name put together, or read from a list): the
// one kept for those names, the same object each time while the last few dozen asked for stay
// kept. For a read made at once, not to be held.
const PropiedadRegistro& propiedadNombrada(const QString& p_strObjeto, const QString& p_strPropiedad);

// The value of a property of a split record as it stands (no conversion), or nullptr when the
// object lacks it; a missing object raises as the record's object(p_Propiedad.strObjeto) does.
const rt::Variant* valorMAO(const rt::Collection& p_MAO, const PropiedadRegistro& p_Propiedad);

class DatosRegistro {
public:
    enum class Forma { Objetos, MAO };

    DatosRegistro(rt::Collection& p_colDatos, Forma p_Forma) : m_colDatos(p_colDatos), m_Forma(p_Forma) {}
    static DatosRegistro objetos(rt::Collection& p_colDatos) { return {p_colDatos, Forma::Objetos}; }
    static DatosRegistro mao(rt::Collection& p_MAO) { return {p_MAO, Forma::MAO}; }

    Forma forma() const { return m_Forma; }
    rt::Collection& colDatos() const { return m_colDatos; }

    // As the object manager's RecuperarValor and AsignarValor, over either shape. An object
    // the data do not hold raises (the caller's trap); every other failure is the box of
    // the operation and false.
    bool RecuperarValor(const clsgestorObjetos& p_GestorObjetos, const QString& p_strObjeto,
                        const QString& p_strPropiedad, rt::Variant& p_valor) const;
    bool AsignarValor(const clsgestorObjetos& p_GestorObjetos, const QString& p_strObjeto,
                      const QString& p_strPropiedad, const rt::Variant& p_valor) const;
    // The same, of a property named once.
    bool RecuperarValor(const clsgestorObjetos& p_GestorObjetos, const PropiedadRegistro& p_Propiedad,
                        rt::Variant& p_valor) const;
    // The reads of RecuperarValor with a value of the type, into the plain value (left as it was
    // when the read fails).
    bool RecuperarTexto(const clsgestorObjetos& p_GestorObjetos, const PropiedadRegistro& p_Propiedad,
                        QString& p_strValor) const;
    bool RecuperarEntero(const clsgestorObjetos& p_GestorObjetos, const PropiedadRegistro& p_Propiedad,
                         std::int32_t& p_lngValor) const;
    bool RecuperarImporte(const clsgestorObjetos& p_GestorObjetos, const PropiedadRegistro& p_Propiedad,
                          rt::Amount& p_curValor) const;
    bool AsignarValor(const clsgestorObjetos& p_GestorObjetos, const PropiedadRegistro& p_Propiedad,
                      const rt::Variant& p_valor) const;

private:
    rt::Collection& m_colDatos;
    Forma m_Forma;
};
