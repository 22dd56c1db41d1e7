#include "PrincipalFicheros.h"

#include "runtime/Error.h"
#include "runtime/FileCopy.h"
#include "runtime/LineIO.h"
#include "runtime/MessageBox.h"

#include <QFile>

namespace Principal {

bool booCopiarFichero(const QString& p_strOrigen, const QString& p_strDestino)
{
    bool ok = false;
    rt::ignoreErrors([&] { ok = rt::copyReplacing(p_strOrigen, p_strDestino); });
    return ok;
}

bool AnexoRegistros::booAgregar(const QString& p_strTexto)
{
    return rt::trap(QStringLiteral("Agregar Registro "), [&] {
        if (!m_Fichero.isOpen() &&
            (m_Fichero.fileName().isEmpty() || !m_Fichero.open(QIODevice::WriteOnly | QIODevice::Append)))
            rt::throwError(rt::errPathFileAccess);
        if (!rt::writeLine(m_Fichero, p_strTexto) || !m_Fichero.flush())
            rt::throwError(rt::errIO);
    });
}

bool AgregarRegistro(const QString& p_strFichero, const QString& p_strTexto)
{
    return AnexoRegistros(p_strFichero).booAgregar(p_strTexto);
}

bool AgregarFichero(const QString& p_strOrigen, const QString& p_strDestino)
{
    QFile origen(p_strOrigen);
    if (!origen.open(QIODevice::ReadOnly))
        return false;
    bool ok = true;
    rt::trap(QStringLiteral("Agregar Fichero"), [&] {
        rt::LineReader lector(origen);
        AnexoRegistros destino(p_strDestino);
        QString linea;
        while (ok && lector.next(linea))
            ok = destino.booAgregar(linea);
    }) || (ok = false);
    return ok;
}

} // namespace Principal
