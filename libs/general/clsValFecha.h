#pragma once
// Dates typed as text: day, month and year in one of two orders, with or without a
// separator, a year of one to three digits completed with its century, a calendar and
// year-range check, and the date given back in fixed text forms.
#include "clsValidacion.h"

#include "runtime/Variant.h"

#include <QString>
#include <cstdint>

enum tipFormatoFecha : int {
    tipffDDMMAAAA = 0,
    tipffaaaammdd = 1,
};

class clsValFecha {
public:
    clsValFecha();

    std::int16_t intDia() const;
    // Forms with separators: the first character of p_strSeparador when given and not a
    // blank, else the separator found in the value, else "/".
    QString strFechaS_ddmmaa(const QString& p_strSeparador = {}) const;
    QString strFechaS_ddmmaaaa(const QString& p_strSeparador = {}) const;
    QString strFechaS_aammdd(const QString& p_strSeparador = {}) const;
    QString strFechaS_aaaammdd(const QString& p_strSeparador = {}) const;
    QString strFecha_ddmmaa() const;
    QString strFecha_ddmmaaaa() const;
    QString strFecha() const;
    QString strFechaS() const;
    rt::Variant strFecha_aammdd() const;  // empty unless the format is correct
    QString strFecha_aaaammdd() const;
    std::int16_t intNum_Digitos_Dia() const;
    std::int16_t intNum_Digitos_Mes() const;
    std::int16_t intNum_Digitos_Ano() const;
    std::int16_t intMes() const;
    std::int16_t intAno() const;
    std::int16_t intAno_con_siglo() const;
    void strSeparadores_Validos(const QString& p_strSeparadores);
    void Formato(tipFormatoFecha p_Formato);
    QString strSeparadores_Validos() const { return m_strSeparadores_Validos; }
    tipFormatoFecha Formato() const { return m_Formato; }
    std::int16_t intAno_Menor_Valido() const { return m_intAno_Menor_Valido; }
    std::int16_t intAno_Mayor_Valido() const { return m_intAno_Mayor_Valido; }
    void intAno_Mayor_Valido(std::int16_t p_intAno);
    void intAno_Menor_Valido(std::int16_t p_intAno);
    QString strDia() const;
    bool booFmt_Correcto() const { return m_estado.booFormato_Correcto(); }
    bool booVal_Correcto() const { return m_estado.booValor_Correcto(); }
    bool booHay_Separador() const;
    QString strMes() const;
    QString strSeparador() const;
    QString strAno() const;
    QString strMes_mm() const;
    QString strDia_dd() const;
    QString strAno_aaaa() const;
    QString strAno_aa() const;
    QString strAno_con_Siglo() const;
    void strValor(const QString& p_strValor);
    QString strValor() const { return m_estado.strValor(); }
    std::int16_t intError() const { return m_estado.intError(); }

private:
    enum class Parte { Dia, Ano };
    void Iniciar_Propiedades();
    bool Analizar();
    int Analizar_Parte(Parte parte, int inicio, bool conSeparador);
    int Analizar_Dia(int inicio, bool conSeparador) { return Analizar_Parte(Parte::Dia, inicio, conSeparador); }
    int Analizar_Mes(int inicio);
    int Analizar_Ano(int inicio, bool conSeparador) { return Analizar_Parte(Parte::Ano, inicio, conSeparador); }
    void Asignar_Siglo_Ano();
    bool Validar_Fecha();
    static bool booAno_Bisiesto(int p_intAno);
    void MostrarError(const QString& p_strTitulo);
    void reanalizar();
    QString separadorDe(const QString& p_strSeparador) const;

    clsValidacion m_estado;
    tipFormatoFecha m_Formato = tipffDDMMAAAA;
    QString m_strSeparadores_Validos = QStringLiteral("/-.");
    std::int16_t m_intAno_Menor_Valido = 1500;
    std::int16_t m_intAno_Mayor_Valido = 2500;

    bool m_booError = false;
    QString m_strDia, m_strMes, m_strAno;
    std::int16_t m_intNum_Digitos_Dia = 0, m_intNum_Digitos_Mes = 0, m_intNum_Digitos_Ano = 0;
    std::int16_t m_intDia = 0, m_intMes = 0, m_intAno = 0;
    bool m_booHay_Separador = false;
    QString m_strSeparador = QStringLiteral("0");
    std::int16_t m_intAno_con_siglo = 0;
    QString m_strAno_con_Siglo;
};
