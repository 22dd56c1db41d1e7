#pragma once
// Spanish tax identification numbers: the natural person's number (eight digits and a
// control letter, or a kind letter, seven digits and a control letter) and the legal
// person's code (a kind letter, seven digits and a control digit or letter).
// Invalid input is reported through intError and the flags, never by a box.
#include "clsValidacion.h"

#include <QString>
#include <cstdint>

class clsValNIF {
public:
    // Kinds, by first character.
    bool booPFNormal() const;
    bool booPFMenorDeEdad() const;
    bool booPFResidenteEnExtranjero() const;
    bool booPFExtranjeroConNie() const;
    bool booPFExtranjeroConNieNoResidente() const;
    bool booPFExtranjeroSinNie() const;
    bool booPFProvisionalKdv() const;
    bool booPJSociedadAnonima() const;
    bool booPJSociedadLimitada() const;
    bool booPJSociedadColectiva() const;
    bool booPJSociedadComanditaria() const;
    bool booPJComunidadDeBienes() const;
    bool booPJSociedadCooperativa() const;
    bool booPJAsociacion() const;
    bool booPJComunidadDePropietarios() const;
    bool booPJEntidadNoResidente() const;
    bool booPJCorporacionLocal() const;
    bool booPJOrganismoAutonomo() const;
    bool booPJOrganoDeLaAdministracion() const;
    bool booPJOrganismoEstatalLocal() const;
    bool booPJProvisionalKdv() const;

    bool booDesconocido() const { return m_booDesconocido; }
    void booDesconocido(bool p_booDesconocido);
    std::int16_t intError() const { return m_estado.intError(); }
    QString strValor() const { return m_estado.strValor(); }
    bool booVal_Correcto() const { return m_estado.booValor_Correcto(); }
    bool booAutoFormato() const { return m_booAutoFormato; }
    void booAutoFormato(bool p_booAutoFormato) { m_booAutoFormato = p_booAutoFormato; }
    bool booFmt_Correcto() const { return m_estado.booFormato_Correcto(); }
    bool booPJ() const { return booFmt_Correcto() && m_booPJ; }
    QString strLetra_Control() const { return booFmt_Correcto() ? m_strLetra_Control : QString(); }
    QString strDigito_Control() const { return booFmt_Correcto() ? m_strDigito_Control : QString(); }
    bool booPF() const { return booFmt_Correcto() && m_booPF; }

    // Assign and analyse: either kind (natural person tried first), natural person only,
    // legal person only.
    void strValor(const QString& p_strValor) { Asignar_Valor(p_strValor, 0); }
    void strValorNIF(const QString& p_strValor) { Asignar_Valor(p_strValor, 1); }
    void strValorCIF(const QString& p_strValor) { Asignar_Valor(p_strValor, 2); }

private:
    void Asignar_Valor(const QString& p_strValor, std::int16_t p_intModo = 0);
    bool Analizar(std::int16_t p_intModo = 0);
    bool Validar(std::int16_t p_intModo = 0);
    bool AnalizarComoNif();
    bool AnalizarComoCif();
    bool booEsTipo(const QString& p_strTipo, QChar p_chrPrimero) const;
    std::int16_t intMarcarTipo(const QString& p_strTipo, QChar p_chrPrimero);
    void MostrarError(const QString& p_strProcedimiento);

    clsValidacion m_estado;
    bool m_booAutoFormato = false;
    bool m_booDesconocido = false;
    bool m_booPJ = false;
    bool m_booPF = false;
    QString m_strLetra_Control;
    QString m_strDigito_Control;
    QString m_strMarcasTipo;
};
