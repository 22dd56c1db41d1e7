#pragma once
// The definition of one kind of business object: its properties as loaded from table
// OBJETOS, in ORDEN order, keyed by property name. Definitions are made and filled by
// clsgestorObjetos and reached through its Objetos() collection.
//
// Every getter takes the property name (strPropiedad takes a 1-based position), traps its
// own failures (information box titled as the getter names it) and then returns "", 0 or
// false.
#include "DefinicionPropiedad.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

class clsgestorObjetos;

class clsDefinicionObjeto : public rt::Object {
public:
    // The kind's name as the loading found it.
    const QString& strNombre() const { return m_strNombre; }
    // The DefinicionPropiedad rows keyed by CAMPO, in loading order.
    const rt::Collection& Propiedades() const { return m_Propiedades; }

    // Empties p_Objeto and fills it with the default of every property of a known memory type.
    bool booCrearObjeto(rt::Collection& p_Objeto) const;
    // Adds one row under its CAMPO value; false (with a box) when the name is present.
    bool booCargarPropiedad(const std::shared_ptr<DefinicionPropiedad>& p_Fila);

    std::int32_t lngNumero(const QString& p_strPropiedad) const;
    std::int32_t lngLongitudExterna(const QString& p_strPropiedad) const;
    std::int32_t lngLongitudSalida(const QString& p_strPropiedad) const;
    std::int32_t lngContador(const QString& p_strPropiedad) const;
    std::int32_t lngContadorAlternativo(const QString& p_strPropiedad) const;
    QString strTipoMemoria(const QString& p_strPropiedad) const;
    QString strTipoDato(const QString& p_strPropiedad) const;
    QString strTipoExterno(const QString& p_strPropiedad) const;
    QString strTipoSalida(const QString& p_strPropiedad) const;
    QString strModalidad(const QString& p_strPropiedad) const;
    QString strTag(const QString& p_strPropiedad) const;
    // The property name (upper-cased) at a 1-based position.
    QString strPropiedad(std::int16_t p_intPosicion) const;
    bool booObligatorio(const QString& p_strPropiedad) const;
    bool booAdmiteNegativo(const QString& p_strPropiedad) const;
    // DES_EUS for language "E", DES_CAS for any other, as stored.
    QString strDescripcion(const QString& p_strPropiedad, const QString& p_strIdioma) const;
    // The property's default with its memory type.
    rt::Variant varValorDefecto(const QString& p_strPropiedad) const;
    // Replaces p_Lista's contents with the property names as stored, in order.
    void ObtenerListaPropiedades(rt::Collection& p_Lista) const;
    std::int32_t lngPartida(const QString& p_strPropiedad) const;
    bool booSubPartida(const QString& p_strPropiedad) const;
    // The value's screen text (also the printed text), by the property's TIPO_DATO.
    QString strValorPAN(const QString& p_strPropiedad, const rt::Collection& p_Objeto) const;
    // Appends the screen texts under "K_" + CONTADOR (or CONTADOR_ALTERNATIVO).
    bool booObtenerMAC_IMP(const rt::Collection& p_Objeto, rt::Collection& p_MAC_IMP,
                           bool p_booUtilizarContadorAlternativo) const;
    // The value's filing-file text, by the property's TIPO_DATO.
    QString strValorFIC(const QString& p_strPropiedad, const rt::Collection& p_Objeto) const;
    // The value's box-table text; dates only with p_booValorRenta.
    QString strValorTablaPartidas(const QString& p_strPropiedad, const rt::Collection& p_Objeto,
                                  bool p_booValorRenta) const;
    // Appends the filing-file texts under "K_" + CONTADOR (or CONTADOR_ALTERNATIVO).
    bool booObtenerMAC_FIC(const rt::Collection& p_Objeto, rt::Collection& p_MAC_FIC,
                           bool p_booUtilizarContadorAlternativo) const;
    // Appends one PARTIDA/VALOR row per property with a box number, under "K_" + PARTIDA;
    // text properties only with p_booTexto.
    bool booObtenerTablaPartidas(const rt::Collection& p_Objeto, rt::Collection& p_TablaPartidas,
                                 bool p_booTexto) const;
    std::int16_t intDecimales(const QString& p_strPropiedad) const;

private:
    friend class clsgestorObjetos;
    clsDefinicionObjeto() = default;

    // The raw value of one column of a property's row; raises when the property is missing.
    QString valor(const QString& p_strPropiedad, int p_intColumna) const;
    QString reglaTexto(const QString& p_strPropiedad, int p_intColumna, const QString& p_strTitulo) const;
    std::int32_t reglaEntero(const QString& p_strPropiedad, int p_intColumna, const QString& p_strTitulo) const;
    bool reglaMarca(const QString& p_strPropiedad, int p_intColumna, const QString& p_strLetra,
                    const QString& p_strTitulo) const;
    // varValorDefecto(), clearing p_booLimpio when it shows a box.
    rt::Variant valorDefecto(const QString& p_strPropiedad, bool& p_booLimpio) const;

    enum class Forma { Pantalla, Fichero, TablaPartidas };
    QString strValor(Forma p_Forma, const QString& p_strPropiedad, const rt::Collection& p_Objeto,
                     bool p_booValorRenta) const;
    bool booObtenerMAC(Forma p_Forma, const rt::Collection& p_Objeto, rt::Collection& p_MAC,
                       bool p_booUtilizarContadorAlternativo) const;

    QString m_strNombre;
    rt::Collection m_Propiedades;
    // A new object as booCrearObjeto first made it, kept once that showed no box; a loaded
    // property drops it.
    mutable std::optional<rt::Collection> m_Prototipo;
    // TIPO and TIPO_DATO as reglaTexto gives them, by the name asked for; a loaded property
    // drops them.
    mutable QHash<QString, QString> m_TiposMemoria;
    mutable QHash<QString, QString> m_TiposDato;
};

using clsDefinicionObjetoRef = std::shared_ptr<clsDefinicionObjeto>;
