#pragma once
// The column descriptor of the list control: one definition row of a list (a row of
// DefGListas), kept as it was read and offered through typed readers, with the meaning of the
// row as read-only attributes that only the list control fills.
#include "runtime/Collection.h"
#include "runtime/Variant.h"

#include <QString>
#include <cstdint>

class ctrlLista;

class clsControlLista : public rt::Object {
public:
    // The definition row: the row's values keyed by column name (kept, not copied).
    void setColPropiedades(rt::CollectionRef p_colPropiedades) { m_colPropiedades = std::move(p_colPropiedades); }

    // The value under the key as stored; a missing key (or no row) raises 5.
    rt::Variant Propiedad(const QString& p_varClave) const;
    // Converted values; "" or 0 when the key is missing or the value empty or null. A value
    // that does not convert raises 13.
    QString strPropiedad(const QString& p_varClave) const;
    std::int32_t lngPropiedad(const QString& p_varClave) const;
    std::int16_t intPropiedad(const QString& p_varClave) const;
    rt::Amount curPropiedad(const QString& p_varClave) const;
    double dblPropiedad(const QString& p_varClave) const;
    // The key is present (the value copied out when asked for); never raises.
    bool booExiste(const QString& p_varClave, rt::Variant* p_varValor = nullptr) const;
    // The key is present and its value is neither empty nor null ("" counts as a value).
    bool booTieneValor(const QString& p_varClave, rt::Variant* p_varValor = nullptr) const;

    // Read-only attributes.
    const QString& strNombre() const { return m_strNombre; }
    std::int16_t intIndex() const { return m_intIndex; }
    const QString& strTabla() const { return m_strTabla; }
    const QString& strOrigenDato() const { return m_strOrigenDato; }
    std::int32_t lngAncho() const { return m_lngAncho; }
    bool booFijo() const { return m_booFijo; }
    bool booIndice() const { return m_booIndice; }
    const QString& strEtiqueta() const { return m_strEtiqueta; }
    bool booCabecera() const { return m_booCabecera; }
    const QString& strAlineacion() const { return m_strAlineacion; }
    std::int16_t intMaxLong() const { return m_intMaxLong; }
    const QString& strTipoDato() const { return m_strTipoDato; }
    bool booEsClave() const { return m_booEsClave; }

    // Data-type tests on strTipoDato (exact comparison).
    bool booTexto() const;
    bool booNumericoEntero() const;
    bool booNumericoNum() const;
    bool booNumericoLng() const;
    bool booNumericoCur() const;
    bool booNumericoDecimal() const;
    bool booNumericoDoble() const;
    bool booImporte() const;
    bool booNumerico() const;
    bool booFecha() const;
    bool booBooleano() const;

    // Appends to p_colOrden a sort entry ("CAMPO", "TIPO_ORDEN"). On a failure shows its box
    // ("Establecer Orden") and answers false.
    bool booEstablecerOrden(const QString& p_strCampo, rt::Collection& p_colOrden, const QString& p_strTipoOrden);

    // Writers for the list control and the tests that build descriptors.
    void setStrNombre(const QString& v) { m_strNombre = v; }
    void setIntIndex(std::int16_t v) { m_intIndex = v; }
    void setStrTabla(const QString& v) { m_strTabla = v; }
    void setStrOrigenDato(const QString& v) { m_strOrigenDato = v; }
    void setLngAncho(std::int32_t v) { m_lngAncho = v; }
    void setStrEtiqueta(const QString& v) { m_strEtiqueta = v; }
    void setBooCabecera(bool v) { m_booCabecera = v; }
    void setStrAlineacion(const QString& v) { m_strAlineacion = v; }
    void setIntMaxLong(std::int16_t v) { m_intMaxLong = v; }
    void setStrTipoDato(const QString& v) { m_strTipoDato = v; }
    void setBooEsClave(bool v) { m_booEsClave = v; }

private:
    QString m_strNombre;
    std::int16_t m_intIndex = 0;
    QString m_strOrigenDato;
    QString m_strTabla;
    std::int32_t m_lngAncho = 0;
    bool m_booFijo = false;
    bool m_booIndice = false;
    QString m_strAlineacion;
    std::int16_t m_intMaxLong = 0;
    QString m_strEtiqueta;
    bool m_booCabecera = false;
    rt::CollectionRef m_colPropiedades;
    QString m_strTipoDato;
    bool m_booEsClave = false;
};
using DescriptorRef = std::shared_ptr<clsControlLista>;
