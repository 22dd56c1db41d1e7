#include "PrincipalFicheros.h"

#include "runtime/Error.h"
#include "runtime/LineIO.h"
#include "runtime/MessageBox.h"

#include <QFile>

namespace Principal {

bool booCopiarFichero(const QString& p_strOrigen, const QString& p_strDestino)
{
    bool ok = false;
    rt::ignoreErrors([&] {
        if (!QFile::exists(p_strOrigen))
            return;
        if (QFile::exists(p_strDestino) && !QFile::remove(p_strDestino))
            return;
        ok = QFile::copy(p_strOrigen, p_strDestino);
    });
    return ok;
}

bool AgregarRegistro(const QString& p_strFichero, const QString& p_strTexto)
{
    return rt::trap(QStringLiteral("Agregar Registro "), [&] {
        QFile f(p_strFichero);
        if (p_strFichero.isEmpty() || !f.open(QIODevice::WriteOnly | QIODevice::Append))
            rt::throwError(rt::errPathFileAccess);
        if (!rt::writeLine(f, p_strTexto))
            rt::throwError(rt::errIO);
    });
}

bool AgregarFichero(const QString& p_strOrigen, const QString& p_strDestino)
{
    QFile origen(p_strOrigen);
    if (!origen.open(QIODevice::ReadOnly))
        return false;
    bool ok = true;
    rt::trap(QStringLiteral("Agregar Fichero"), [&] {
        rt::LineReader lector(origen);
        QString linea;
        while (ok && lector.next(linea))
            ok = AgregarRegistro(p_strDestino, linea);
    }) || (ok = false);
    return ok;
}

} // namespace Principal
