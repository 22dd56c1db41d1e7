#pragma once
// The print module's definition store: answers the object manager's booRecuperarDatos from
// OBJ_OBJ.TXT (one column asked for) and OBJ_PRO.TXT (two or more).
#include "InterfazAlmacenamiento.h"

#include <QString>

namespace GesMI {

class clsInterfazAlmac : public InterfazAlmacenamiento {
public:
    void setStrFicheroObjetos(const QString& p_strFichero);
    void setStrFicheroPropiedades(const QString& p_strFichero);

    // Only the number of columns asked for is used; rows are appended to p_Datos in file order.
    bool booRecuperarDatos(rt::Collection& p_Campos, rt::Collection& p_Tablas, rt::Collection& p_Opciones,
                           rt::Collection& p_CamposOrdenacion, rt::Collection& p_Datos) override;

private:
    QString m_strFicheroObjetos;
    QString m_strFicheroPropiedades;
};

} // namespace GesMI
