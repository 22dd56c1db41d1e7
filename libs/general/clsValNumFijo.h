#pragma once
// An identifier of an optional type letter, exactly seven digits and a check letter
// (A1234567E, 1234567E). Invalid input is reported through intError and the flags.
#include "clsValidacion.h"

#include "runtime/Variant.h"

#include <QString>
#include <cstdint>

class clsValNumFijo {
public:
    std::int16_t intError() const { return m_estado.intError(); }
    QString strValor() const { return m_estado.strValor(); }
    bool booValCorrecto() const { return m_estado.booValor_Correcto(); }
    bool booAutoFormato() const { return m_booAutoFormato; }
    // Acts on the next assignment only.
    void booAutoFormato(bool p_booAutoFormato) { m_booAutoFormato = p_booAutoFormato; }
    bool booFmtCorrecto() const { return m_estado.booFormato_Correcto(); }
    QString strLetraControl() const { return booFmtCorrecto() ? m_strLetraControl : QString(); }
    void strValor(QString p_strValor) { Asignar_Numero(std::move(p_strValor)); }
    rt::Variant strTipo() const { return rt::Variant(m_strTipo); }

private:
    void Iniciar_Resultados();
    void Asignar_Numero(QString p_strValor);
    bool Analizar_Numero();
    bool Validar_Letra();

    clsValidacion m_estado;
    bool m_booAutoFormato = false;
    QString m_strLetraControl;
    QString m_strTipo;
};
