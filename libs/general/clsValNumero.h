#pragma once
// A number written as text: an optional sign, integer digits, an optional decimal separator
// from a list of accepted separators, and decimal digits. Invalid input is reported through
// intError and the flags, never by a box.
#include "clsValidacion.h"

#include <QString>
#include <cstdint>
#include <optional>

class clsValNumero {
public:
    clsValNumero() { Iniciar_Propiedades(); }

    // The integer part with a separator before every group of three digits ("." by default).
    QString strEntero_con_miles(const std::optional<QString>& p_strSeparador_de_miles = std::nullopt);
    std::int16_t intError() const { return m_estado.intError(); }
    bool booVal_Correcto() const { return m_estado.booValor_Correcto(); }
    bool booFmt_Correcto() const { return m_estado.booFormato_Correcto(); }
    QString strValor() const { return m_estado.strValor(); }
    bool booEs_Cero() const { return booFmt_Correcto() && m_booEs_Cero; }
    bool booEs_Decimal() const { return booFmt_Correcto() && m_booEs_Decimal; }
    QString strSeparador_Decimal() const { return booFmt_Correcto() ? m_strSeparador_Decimal : QString(); }
    double dblValor_Entero() const { return booFmt_Correcto() ? m_dblValor_Entero : 0; }
    double dblValor_Numerico() const { return booFmt_Correcto() ? m_dblValor_Numerico : 0; }
    double dblValor_Decimal() const { return booFmt_Correcto() ? m_dblValor_Decimal : 0; }
    QString strValor_Entero() const { return booFmt_Correcto() ? m_strValor_Entero : QString(); }
    QString strValor_Decimal() const { return booFmt_Correcto() && m_booEs_Decimal ? m_strValor_Decimal : QString(); }
    std::int16_t intNum_Enteros() const { return booFmt_Correcto() ? m_intNum_Enteros : 0; }
    std::int16_t intNum_Decimales() const { return booFmt_Correcto() ? m_intNum_Decimales : 0; }
    QString strSigno() const { return booFmt_Correcto() && m_booTiene_Signo ? m_strSigno : QString(); }
    bool booNegativo() const { return booFmt_Correcto() && m_booNegativo; }
    bool booPositivo() const { return booFmt_Correcto() && m_booPositivo; }
    std::int16_t intNum_Ceros_Izquierda() const { return booFmt_Correcto() ? m_intNum_Ceros_Izquierda : 0; }
    bool booTiene_Signo() const { return booFmt_Correcto() && m_booTiene_Signo; }
    void strValor(const QString& p_strValor);
    // "" accepts any non-digit as decimal separator; a held text is analysed again.
    void strSeparadores_Decimales_Validos(const QString& p_strSeparadores);
    QString strSeparadores_Decimales_Validos() const { return m_strSeparadores_Decimales_Validos; }

private:
    bool Analizar();
    void Iniciar_Propiedades();
    void MostrarError(const QString& p_strTitulo);

    clsValidacion m_estado;
    QString m_strSeparadores_Decimales_Validos = QStringLiteral(".,");
    bool m_booTiene_Signo = false;
    QString m_strSigno = QStringLiteral(" ");
    bool m_booPositivo = false;
    bool m_booNegativo = false;
    std::int16_t m_intNum_Ceros_Izquierda = 0;
    std::int16_t m_intNum_Enteros = 0;
    double m_dblValor_Entero = 0;
    QString m_strValor_Entero;
    bool m_booEs_Decimal = false;
    QString m_strSeparador_Decimal = QStringLiteral(" ");
    std::int16_t m_intNum_Decimales = 0;
    double m_dblValor_Decimal = 0;
    QString m_strValor_Decimal;
    bool m_booEs_Cero = false;
    double m_dblValor_Numerico = 0;
};
