/*
 * Checks a number of seven digits and a control letter, with an optional letter in front, by
 * working out the control letter and comparing it with the last character. Asignar_Numero
 * normalises the text and runs Analizar_Numero, then Validar_Letra if the shape is right. A wrong
 * letter sets no error code; the value is just not marked correct.
 */
#include "clsValNumFijo.h"

#include "FuncionesBasicas.h"
#include "runtime/Text.h"

namespace {
bool esDigito(QChar c) { return c >= u'0' && c <= u'9'; }
const QString kLetras = QStringLiteral("ABCDEFGHYJKLMNXPQRSTUVW");
} // namespace

void clsValNumFijo::Iniciar_Resultados()
{
    m_strLetraControl.clear();
    m_strTipo.clear();
}

void clsValNumFijo::Asignar_Numero(QString p_strValor)
{
    try {
        QString v = rt::ucase(rt::trim(p_strValor));
        if (m_booAutoFormato && v.size() >= 1 && v.size() <= 7) {
            const bool primero = esDigito(v.front());
            const bool ultimo = esDigito(v.back());
            if (primero && ultimo)
                v = FuncionesBasicas::strAlinNumeroDer(v, 7);
            else if (primero)
                v = FuncionesBasicas::strAlinNumeroDer(v, 8);
            else
                v = v.left(1) + FuncionesBasicas::strAlinNumeroDer(v.mid(1), 7);
        }
        m_estado.strValor(v);
        if (m_estado.booValor_Iniciado() && m_estado.booValor_Cambiado()) {
            Iniciar_Resultados();
            if (Analizar_Numero())
                Validar_Letra();
            m_estado.booValor_Cambiado(false);
        }
    } catch (...) {
    }
}

bool clsValNumFijo::Analizar_Numero()
{
    try {
        const QString v = m_estado.strValor();
        const int inicio = esDigito(v.front()) ? 1 : 2;
        // The length without the leading letter, which must be exactly 8.
        const qsizetype resto = v.size() - (inicio - 1);
        if (resto >= 9) { m_estado.intError(1); return false; }
        if (resto <= 7) { m_estado.intError(2); return false; }
        const QString digitos = v.mid(inicio - 1, 7);
        for (QChar c : digitos)
            if (!esDigito(c)) { m_estado.intError(5); return false; }
        // The fixed prefix adds 5 to the odd places and 8 to the even ones. For 1234567 the sums
        // are 21 and 20, so n is 2120, the remainder by 23 is 4 and the letter is E.
        const QString texto = QStringLiteral("1048") + digitos;
        int a = 0, b = 0;
        for (int k = 1; k <= texto.size(); ++k)
            (k % 2 == 1 ? a : b) += texto[k - 1].unicode() - u'0';
        const int n = 100 * a + b;
        m_strLetraControl = kLetras.mid(n % 23, 1);
        m_strTipo = inicio == 1 ? QString() : v.left(1);
        m_estado.booFormato_Correcto(true);
        return true;
    } catch (...) {
        return false;
    }
}

bool clsValNumFijo::Validar_Letra()
{
    try {
        // Needs the letter computed by Analizar_Numero, so it must run after it.
        if (m_estado.booValor_Iniciado() && booFmtCorrecto() && m_strLetraControl == m_estado.strValor().right(1))
            m_estado.booValor_Correcto(true);
        return m_estado.booValor_Correcto();
    } catch (...) {
        return false;
    }
}
