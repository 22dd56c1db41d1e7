#pragma once
// Fault traps of the validation manager's procedures. They behave as rt::trap and
// rt::ignoreErrors, without the cost of a std::function per statement: the rules run once per
// record of an import or a presentation, many thousands of times in a row.
#include "runtime/Error.h"
#include "runtime/MessageBox.h"

#include <QString>

namespace gesval {

// Runs `cuerpo`; on a fault shows the information box with the fault's description and
// `titulo` and returns false.
template <class F>
bool trampa(const QString& titulo, F&& cuerpo)
{
    try {
        cuerpo();
        return true;
    } catch (...) {
        const rt::CaughtError e = rt::currentError();
        rt::showBox(e.description, rt::BoxKind::Information, titulo);
        return false;
    }
}

// Runs `cuerpo`; a fault is swallowed and gives false.
template <class F>
bool sinMensaje(F&& cuerpo)
{
    try {
        cuerpo();
        return true;
    } catch (...) {
        return false;
    }
}

// The steps of one rule: each step (a callable returning true when it found nothing) runs
// whatever the earlier ones found; a step that reports failure, or faults after its box,
// fails the rule.
class Pasos {
public:
    explicit Pasos(QString titulo) : m_titulo(std::move(titulo)) {}
    template <class F>
    void operator()(F&& paso)
    {
        bool bien = true;
        if (!trampa(m_titulo, [&] { bien = paso(); }) || !bien)
            m_ok = false;
    }
    bool ok() const { return m_ok; }

private:
    QString m_titulo;
    bool m_ok = true;
};

} // namespace gesval
