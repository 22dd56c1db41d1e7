#pragma once
// One check of clsValidaciones188 under way: its title, its result and the error collection
// its findings go to. Each step runs on its own: a fault in it shows the check's box and
// fails the check, and the next step runs all the same.
#include "clsValidaciones188.h"

#include "runtime/Error.h"

#include <QString>
#include <type_traits>

class Comprobacion188 {
public:
    Comprobacion188(const clsValidaciones188& p_Reglas, const QString& p_strTitulo, rt::Collection& p_Errores)
        : m_Reglas(p_Reglas), m_strTitulo(p_strTitulo), m_Errores(p_Errores),
          m_intLecturasFallidas(p_Reglas.intLecturasFallidas())
    {
    }

    // Runs one step; a step that gives false fails the check. True when the step ran
    // through without a fault and did not give false.
    template <class F>
    bool operator()(F&& p_Paso)
    {
        try {
            if constexpr (std::is_same_v<std::invoke_result_t<F>, bool>) {
                if (!p_Paso()) {
                    m_booOk = false;
                    return false;
                }
            } else {
                p_Paso();
            }
            return true;
        } catch (...) {
            rt::showCaughtError(m_strTitulo);
            m_booOk = false;
            return false;
        }
    }

    // A grave finding fails the check; a warning does not.
    void grave(const QString& p_strCodigo, const QString& p_strDetalle)
    {
        m_booOk = false;
        m_Reglas.Coleccionar(p_strCodigo, QStringLiteral("GRV"), p_strDetalle, m_Errores);
    }
    void aviso(const QString& p_strCodigo, const QString& p_strDetalle)
    {
        m_Reglas.Coleccionar(p_strCodigo, QStringLiteral("AVI"), p_strDetalle, m_Errores);
    }
    void fallar() { m_booOk = false; }
    // False also when a value read by the check could not be read: a 0 taken for it passes nothing.
    bool ok() const { return m_booOk && m_Reglas.intLecturasFallidas() == m_intLecturasFallidas; }
    rt::Collection& errores() const { return m_Errores; }

private:
    const clsValidaciones188& m_Reglas;
    QString m_strTitulo;
    rt::Collection& m_Errores;
    int m_intLecturasFallidas;
    bool m_booOk = true;
};

class clsValNIF;

// The NIF validator over the text (as its strValor takes it): the checks of one record ask
// about the same NIF several times, and the answers depend on the text alone, so the
// analysis of the last text asked for is kept.
const clsValNIF& nifAnalizado(const QString& p_strNif);

// "NIF = " and the NIF: the detail of most findings.
inline QString strDetalleNif(const QString& p_strNif)
{
    return QStringLiteral("NIF = ") + p_strNif;
}
