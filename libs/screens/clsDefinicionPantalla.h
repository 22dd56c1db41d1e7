#pragma once
// The captions of one screen (rows of DEFINICIONES_PAN) and their writing into the window in
// the user's language.
#include "forms/Control.h"

#include "runtime/Collection.h"

class clsDefinicionPantalla : public rt::Object {
public:
    // Caption rows (PANTALLA, CONTROL, INDICE, DES_CAS, DES_EUS, TIPOCONTROL, by position),
    // in table order, without keys.
    rt::Collection Controles;
    QString strPantalla;

    QString strKey() const { return strPantalla; }
    // Centres the window when asked, then writes every caption: DES_EUS for language "E",
    // DES_CAS otherwise. True once every row was handled.
    bool booInicializarPantalla(ui::Form& p_Form, const QString& p_strIdioma, bool p_booCentrar);
    // The window's own caption (its FORM row) in the language, as booInicializarPantalla writes
    // it; null when the screen has none.
    QString strTitulo(const QString& p_strIdioma) const;
};
using clsDefinicionPantallaRef = std::shared_ptr<clsDefinicionPantalla>;
