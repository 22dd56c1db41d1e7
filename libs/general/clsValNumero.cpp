/*
 * Splits a number written as text into sign, integer digits, separator and decimals, and computes
 * its value as a double. An assigned text goes first to the shared validation state; if that marks
 * it as changed, the old parts are reset and the text is read once from left to right. The format
 * and value flags are raised at the very end, so a text refused half-way leaves parts behind that
 * the getters hide. A change of the accepted separators sends the held text down the same path.
 */
#include "clsValNumero.h"

#include "runtime/Error.h"

#include <cmath>

namespace {

bool esDigito(QChar c) { return c >= u'0' && c <= u'9'; }

// A count of digits of one part; more than a 16-bit count can hold is an overflow.
void contar(std::int16_t& n)
{
    // Checked before the increment, since 32767 is the largest value the counter can hold.
    if (n == 32767)
        rt::throwError(rt::errOverflow, rt::errorDescription(rt::errOverflow));
    ++n;
}

double valorDe(const QString& digitos)
{
    // A text without decimals, such as "12", comes here with an empty string for them.
    if (digitos.isEmpty())
        return 0;
    const double d = std::strtod(digitos.toLatin1().constData(), nullptr);
    // strtod returns infinity above about 1.8e308, so an integer part of 400 significant digits
    // ends here as an overflow.
    if (!std::isfinite(d))
        rt::throwError(rt::errOverflow, rt::errorDescription(rt::errOverflow));
    return d;
}

} // namespace

void clsValNumero::MostrarError(const QString& p_strTitulo)
{
    clsValidacion::MostrarError(p_strTitulo);
    // Set after the report, so that callers can tell a caught exception from a badly written text,
    // which gives 1, 2 or 3.
    m_estado.intError(100);
}

// Clears the results of the previous text. The accepted separators are a setting and keep their
// value.
void clsValNumero::Iniciar_Propiedades()
{
    m_booTiene_Signo = false;
    m_strSigno = QStringLiteral(" ");
    m_booPositivo = false;
    m_booNegativo = false;
    m_intNum_Ceros_Izquierda = 0;
    m_intNum_Enteros = 0;
    m_dblValor_Entero = 0;
    m_strValor_Entero.clear();
    m_booEs_Decimal = false;
    m_strSeparador_Decimal = QStringLiteral(" ");
    m_intNum_Decimales = 0;
    m_dblValor_Decimal = 0;
    m_strValor_Decimal.clear();
    m_booEs_Cero = false;
    m_dblValor_Numerico = 0;
}

void clsValNumero::strValor(const QString& p_strValor)
{
    try {
        m_estado.strValor(p_strValor);
        if (m_estado.booValor_Cambiado() && m_estado.booValor_Iniciado()) {
            Iniciar_Propiedades();
            Analizar();
            // Cleared for a refused text too: assigning the same text again then keeps its error
            // without a new analysis.
            m_estado.booValor_Cambiado(false);
        }
    } catch (...) {
        MostrarError(QStringLiteral("Let_strValor"));
    }
}

bool clsValNumero::Analizar()
{
    try {
        // A value counts as initiated only when it is not empty, which front() below relies on.
        if (!m_estado.booValor_Iniciado())
            return false;
        const QString v = m_estado.strValor();
        m_booPositivo = true;
        m_booNegativo = false;
        int i = 1;
        const QChar primero = v.front();
        if (!esDigito(primero)) {
            // A leading space is taken as a sign as well and leaves the number positive. A
            // separator cannot come first: ".5" ends with error 1.
            if (primero == u'+' || primero == u'-' || primero == u' ') {
                m_booTiene_Signo = true;
                m_strSigno = QString(primero);
                if (primero == u'-') {
                    m_booPositivo = false;
                    m_booNegativo = true;
                }
                i = 2;
            } else {
                m_estado.intError(1);
                return false;
            }
        }
        bool vistoNoCero = false;
        while (i <= v.size()) {
            const QChar c = v[i - 1];
            if (esDigito(c)) {
                // Zeros before the first significant digit are counted but not stored: "007" gives
                // two left zeros and the digits "7".
                if (c == u'0' && !vistoNoCero) {
                    contar(m_intNum_Ceros_Izquierda);
                } else {
                    vistoNoCero = true;
                    contar(m_intNum_Enteros);
                    m_strValor_Entero += c;
                }
                ++i;
                continue;
            }
            if (m_strSeparadores_Decimales_Validos.isEmpty() || m_strSeparadores_Decimales_Validos.contains(c)) {
                m_booEs_Decimal = true;
                m_strSeparador_Decimal = QString(c);
                ++i;
                break;
            }
            m_estado.intError(2);
            return false;
        }
        // An integer part made of zeros keeps one of them as its digit: "000" becomes "0", with
        // one integer digit and two left zeros.
        if (m_intNum_Ceros_Izquierda > 0 && m_intNum_Enteros == 0) {
            m_strValor_Entero = QStringLiteral("0");
            m_intNum_Enteros = 1;
            --m_intNum_Ceros_Izquierda;
        }
        m_dblValor_Entero = valorDe(m_strValor_Entero);
        // Here i stands just after the separator, or past the end if there was none. A second
        // separator is refused: "1,2,3" ends with error 3.
        for (; i <= v.size(); ++i) {
            const QChar c = v[i - 1];
            if (!esDigito(c)) {
                m_estado.intError(3);
                return false;
            }
            contar(m_intNum_Decimales);
            m_strValor_Decimal += c;
        }
        m_dblValor_Decimal = valorDe(m_strValor_Decimal);
        m_booEs_Cero = m_dblValor_Entero == 0 && m_dblValor_Decimal == 0;
        // The decimals were read as a whole number, so their count sets the scale: "12,05" gives
        // 12 + 5 / 100 = 12.05.
        m_dblValor_Numerico = m_dblValor_Entero + m_dblValor_Decimal / std::pow(10.0, m_intNum_Decimales);
        if (!std::isfinite(m_dblValor_Numerico))
            rt::throwError(rt::errOverflow, rt::errorDescription(rt::errOverflow));
        // The sign goes into the complete value alone; for "-3,5" the integer and decimal values
        // stay 3 and 5.
        if (m_booNegativo)
            m_dblValor_Numerico *= -1;
        m_estado.booFormato_Correcto(true);
        m_estado.booValor_Correcto(true);
        return true;
    } catch (...) {
        MostrarError(QStringLiteral("Analizar"));
        return false;
    }
}

QString clsValNumero::strEntero_con_miles(const std::optional<QString>& p_strSeparador_de_miles)
{
    try {
        if (!booFmt_Correcto())
            return {};
        // Only the first character is used; an empty string gives the digits without grouping.
        const QString sep = p_strSeparador_de_miles ? p_strSeparador_de_miles->left(1) : QStringLiteral(".");
        const QString digitos = strValor_Entero();
        QString resultado;
        int contador = 0;
        for (qsizetype k = digitos.size() - 1; k >= 0; --k) {
            if (contador == 3) {
                resultado.prepend(sep);
                // Restarts at 1 because the digit prepended next already belongs to the new group:
                // "1234567" becomes "1.234.567".
                contador = 1;
            } else {
                ++contador;
            }
            resultado.prepend(digitos[k]);
        }
        if (!sep.isEmpty() && resultado.startsWith(sep))
            resultado.remove(0, 1);
        return resultado;
    } catch (...) {
        MostrarError(QStringLiteral("[ValNumero]strEntero_con_miles"));
        return {};
    }
}

void clsValNumero::strSeparadores_Decimales_Validos(const QString& p_strSeparadores)
{
    try {
        if (p_strSeparadores == m_strSeparadores_Decimales_Validos)
            return;
        m_strSeparadores_Decimales_Validos = p_strSeparadores;
        if (m_estado.booValor_Iniciado()) {
            // The text is the same as before, so without this flag the assignment rule would skip
            // it and keep the outcome found with the old separators.
            m_estado.booValor_Cambiado(true);
            strValor(m_estado.strValor());
        }
    } catch (...) {
        MostrarError(QStringLiteral("Let_strSeparadores_Decimales_Validos"));
    }
}
