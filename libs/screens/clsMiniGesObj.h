#pragma once
// A small in-memory object manager: the holder defines kinds of object and their typed
// properties by calling it, then creates value sets filled with the defaults and reads and
// writes their values through accessors that check the property's declared type.
// Names are kept in capitals; every lookup ignores letter case.
#include "runtime/Amount.h"
#include "runtime/Collection.h"

#include <QString>
#include <cstdint>

class clsMiniGesObj : public rt::Object {
public:
    rt::Collection colObjetos;

    bool booAgregarObjeto(const QString& p_strNombre, const QString& p_strDescripcion, const QString& p_strTabla);
    bool booAgregarPropiedad(const QString& p_strObjeto, const QString& p_strPropiedad, const QString& p_strDescripcion,
                             const QString& p_strTipo, bool p_booObligatorio, const QString& p_strValorDefecto,
                             QString& p_strCampoBD, QString& p_strSeparadorBD);
    QString strTipoString() const { return QStringLiteral("STR"); }
    QString strTipoCurrency() const { return QStringLiteral("CUR"); }
    QString strTipoLong() const { return QStringLiteral("LNG"); }
    QString strTipoBoolean() const { return QStringLiteral("BOO"); }
    bool booCrearObjeto(const QString& p_strObjeto, rt::Collection& p_colValores);

    void booValor(rt::Collection& p_colValores, const QString& p_strObjeto, const QString& p_strPropiedad, bool p_booValor);
    void strValor(rt::Collection& p_colValores, const QString& p_strObjeto, const QString& p_strPropiedad,
                  const QString& p_strValor);
    void curValor(rt::Collection& p_colValores, const QString& p_strObjeto, const QString& p_strPropiedad,
                  rt::Amount p_curValor);
    void lngValor(rt::Collection& p_colValores, const QString& p_strObjeto, const QString& p_strPropiedad,
                  std::int32_t p_lngValor);
    bool booValor(rt::Collection& p_colValores, const QString& p_strObjeto, const QString& p_strPropiedad);
    QString strValor(rt::Collection& p_colValores, const QString& p_strObjeto, const QString& p_strPropiedad);
    rt::Amount curValor(rt::Collection& p_colValores, const QString& p_strObjeto, const QString& p_strPropiedad);
    std::int32_t lngValor(rt::Collection& p_colValores, const QString& p_strObjeto, const QString& p_strPropiedad);

    QString strObjetoTabla(const QString& p_strObjeto);
    rt::CollectionRef colPropiedades(const QString& p_strObjeto);
    // The property by name, or (for the description) by its 1-based position.
    QString strPropiedadDescripcion(const QString& p_strObjeto, const rt::Variant& p_strPropiedad);
    QString strPropiedadCampoBD(const QString& p_strObjeto, const QString& p_strPropiedad);
    QString strPropiedadSeparadorBD(const QString& p_strObjeto, const QString& p_strPropiedad);
    QString booPropiedadObligatorio(const QString& p_strObjeto, const QString& p_strPropiedad);
    QString strPropiedadTipo(const QString& p_strObjeto, const QString& p_strPropiedad);

private:
    bool booTipoCorrecto(const QString& p_strObjeto, const QString& p_strPropiedad, const QString& p_strTipo);
    void asignar(rt::Collection& p_colValores, const QString& p_strObjeto, const QString& p_strPropiedad,
                 const char* p_tipo, const char* p_titulo, const rt::Variant& p_valor);
    rt::Variant leer(rt::Collection& p_colValores, const QString& p_strObjeto, const QString& p_strPropiedad,
                     const char* p_tipo, const char* p_titulo, bool& p_ok);
    QString atributo(const QString& p_strObjeto, const rt::Variant& p_strPropiedad, const char* p_clave,
                     const char* p_titulo);
};
