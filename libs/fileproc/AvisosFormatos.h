#pragma once
// The boxes that the parts of a record layout show, and their shared texts.
#include "runtime/Error.h"
#include "runtime/MessageBox.h"

#include <QString>

namespace fileproc {

inline void aviso(const QString& texto, const QString& titulo)
{
    rt::showBox(texto, rt::BoxKind::Information, titulo);
}

// The error being handled, under the title.
inline void avisoError(const QString& titulo)
{
    aviso(rt::currentError().description, titulo);
}

inline const QString kObligatorio = QStringLiteral("es obligatorio. No tiene valor");
inline const QString kCargaMaestro = QStringLiteral("Carga Maestro");

} // namespace fileproc
