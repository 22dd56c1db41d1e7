#pragma once
// What the declarant and presenter windows share over the entry frame: the person behind
// the NIF (offered for taking over), the province and postal-code boxes, the street-type and
// province pick lists, and the values derived from a person's address when the screen is
// read.
#include "MarcoEntrada.h"

class clsMarcoPersona : public clsMarcoEntrada {
public:
    using clsMarcoEntrada::clsMarcoEntrada;

protected:
    // Box 0 left: the NIF normalised, then, unless it is the text the box held on entering
    // it, the person row of that NIF offered with (CLS, 4). `antes` runs first on a changed
    // NIF and may stop the lookup by returning false.
    void ReglaNifPersona(const std::function<bool(const QString& nif)>& antes = {});
    // Box 9 completed from the provinces and "VANTOREA" read as "VANTORA"; box 11 emptied
    // when its value is 0.
    void ReglaDireccion(int indice);
    // PROVINCIA_COD from PROVINCIA, the normalised NOMBRE, CP and NOM_CONTACTO.
    void DerivarPersona(const QString& objeto, rt::Collection& o);
    // cmdL(0) street types (code), cmdL(1) provinces (description).
    void ListaDireccion(int indice, const QString& objeto, const QString& tituloSiglas,
                        const QString& tituloProvincias);
};
