#pragma once
// The print module's message file (MENSAJES.TXT): code | type | Castilian | Basque.
#include "runtime/Collection.h"

#include <QString>

namespace GesMI {

// The in-memory table of loaded messages, keyed "K_" + code + "_" + type.
class clsTablaMensajes {
public:
    static QString strClave(const QString& p_strCodigo, const QString& p_strTipo);
    bool booAgregarMensaje(const QString& p_strCodigo, const QString& p_strTipo, const rt::CollectionRef& p_Fila);
    // Throws when the pair is not loaded.
    QString strMensaje(const QString& p_strCodigo, const QString& p_strTipo, const QString& p_strIdioma) const;
    bool contains(const QString& p_strCodigo, const QString& p_strTipo) const;
    void Inicializar() { colMensajes.clear(); }

private:
    rt::Collection colMensajes;
};

class clsGestorMensajes : public rt::Object {
public:
    void setStrFicheroMensajes(const QString& p_strFichero) { m_strFicheroMensajes = p_strFichero; }
    bool booCargarTabla();
    QString strMensaje(const QString& p_strCodigo, const QString& p_strTipo, const QString& p_strIdioma);

private:
    QString m_strFicheroMensajes;
    clsTablaMensajes m_objTablaMensajes;
};

} // namespace GesMI
