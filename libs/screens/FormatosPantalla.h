#pragma once
// What the control bindings of a screen ask of the manager that loaded them: the key of a
// binding and a field format by name. clsGestorPantallas answers both.
#include <QString>

class clsFormato;

class FormatosPantalla {
public:
    virtual ~FormatosPantalla() = default;
    // OBJETO and PROPIEDAD trimmed, in capitals, joined by "_".
    virtual QString strClaveCampoInterfaz(const QString& p_strObjeto, const QString& p_strPropiedad) const = 0;
    // The named format's values into p_Fto; nothing changed when there is no such format.
    virtual void CopiarFormato(const QString& p_strFto, clsFormato& p_Fto) const = 0;
};
