/*
 * Keeps a validator's text together with the flags and error code of its analysis. A validator
 * assigns the text, analyses it if it is marked as initiated and changed, records the outcome and
 * then clears the changed mark itself. The setters keep the outcome consistent, and the getters
 * report nothing as correct while no value is held.
 */
#include "clsValidacion.h"

#include "runtime/Error.h"
#include "runtime/MessageBox.h"

void clsValidacion::reset()
{
    m_strValor.clear();
    m_booValor_Iniciado = false;
    m_booValor_Cambiado = false;
    m_booFormato_Correcto = false;
    m_booValor_Correcto = false;
    m_intError = 0;
    m_intTag = 0;
    m_strTag.clear();
}

std::int16_t clsValidacion::intError() const { return m_intError; }
std::int16_t clsValidacion::intTag() const { return m_intTag; }
QString clsValidacion::strTag() const { return m_strTag; }
void clsValidacion::intTag(std::int16_t v) { m_intTag = v; }
void clsValidacion::strTag(const QString& v) { m_strTag = v; }
void clsValidacion::intError(std::int16_t v) { m_intError = v; }

void clsValidacion::strValor(const QString& v)
{
    const bool iniciado = m_booValor_Iniciado;
    const bool cambiado = m_booValor_Cambiado;
    // A changed mark still set means that the stored text was never analysed, so even an equal
    // text must go through again.
    if (v == m_strValor && !cambiado && iniciado)
        return;
    m_strValor = v;
    booFormato_Correcto(false);
    intError(0);
    if (!v.isEmpty()) {
        m_booValor_Iniciado = true;
        m_booValor_Cambiado = true;
    } else {
        // An empty text is no value: nothing is left to analyse, and both outcome getters return
        // false.
        m_booValor_Iniciado = false;
    }
}

QString clsValidacion::strValor() const
{
    return m_booValor_Iniciado ? m_strValor : QString();
}

void clsValidacion::booValor_Iniciado(bool v) { m_booValor_Iniciado = v; }
void clsValidacion::booValor_Cambiado(bool v) { m_booValor_Cambiado = v; }

void clsValidacion::booFormato_Correcto(bool v)
{
    m_booFormato_Correcto = v;
    // A value cannot be correct in a wrong format.
    if (!v)
        booValor_Correcto(false);
}

void clsValidacion::booValor_Correcto(bool v)
{
    m_booValor_Correcto = v;
    if (v)
        intError(0);
}

bool clsValidacion::booValor_Correcto() const
{
    return m_booValor_Iniciado && booFormato_Correcto() && m_booValor_Correcto;
}

bool clsValidacion::booFormato_Correcto() const
{
    return m_booValor_Iniciado && m_booFormato_Correcto;
}

bool clsValidacion::booValor_Iniciado() const { return m_booValor_Iniciado; }
bool clsValidacion::booValor_Cambiado() const { return m_booValor_Cambiado; }

void clsValidacion::MostrarError(const QString& p_strTitulo)
{
    // This runs inside a caller's catch block, so a failure of the report itself must not escape.
    try {
        const rt::CaughtError e = rt::currentError();
        rt::showBox(QStringLiteral("[") + QString::number(e.number) + QStringLiteral("]:") + e.description,
                    rt::BoxKind::Critical, p_strTitulo);
    } catch (...) {
    }
}
