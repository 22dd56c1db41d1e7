#pragma once
// The validation state that the validators of this library share by composition: the value
// last assigned, whether it has been analysed since, and the outcome of that analysis.
// Internal to the library; callers see it only through each validator's own members.
#include <QString>
#include <cstdint>

class clsValidacion {
public:
    clsValidacion() { reset(); }

    void reset();

    std::int16_t intError() const;
    std::int16_t intTag() const;
    QString strTag() const;
    void intTag(std::int16_t v);
    void strTag(const QString& v);
    void intError(std::int16_t v);

    // Assignment rule: an unchanged value that was already analysed is left alone; otherwise
    // the value is stored, the outcome is cleared and the flags tell whether it must be analysed.
    void strValor(const QString& v);
    QString strValor() const;

    void booValor_Iniciado(bool v);
    void booValor_Cambiado(bool v);
    void booFormato_Correcto(bool v);  // false also clears booValor_Correcto
    void booValor_Correcto(bool v);    // true also clears intError
    bool booValor_Correcto() const;
    bool booFormato_Correcto() const;
    bool booValor_Iniciado() const;
    bool booValor_Cambiado() const;

    // The error report of a failure caught inside a validator: "[number]:description"
    // under the given title. Call it from inside a catch block.
    static void MostrarError(const QString& p_strTitulo);

private:
    QString m_strValor;
    bool m_booValor_Iniciado = false;
    bool m_booValor_Cambiado = false;
    bool m_booFormato_Correcto = false;
    bool m_booValor_Correcto = false;
    std::int16_t m_intError = 0;
    std::int16_t m_intTag = 0;
    QString m_strTag;
};
