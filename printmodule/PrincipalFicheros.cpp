#include "PrincipalFicheros.h"

#include "FuncionesBasicas.h"
#include "clsFicheroTemporal.h"

#include "runtime/Error.h"
#include "runtime/FileCopy.h"
#include "runtime/LineIO.h"
#include "runtime/MessageBox.h"
#include "runtime/WriteGuard.h"

#include <QFile>

#include <cstring>

namespace Principal {

bool booCrearFicherosTemporales(std::initializer_list<std::pair<const char*, QString*>> p_Ficheros)
{
    return rt::trap(QStringLiteral("Creacion de ficheros temporales DISCO y PDF"), [&] {
        for (const auto& [prefijo, ruta] : p_Ficheros) {
            clsFicheroTemporal temporal;
            *ruta = temporal.strCrear(QString(), QString::fromLatin1(prefijo), 0);
            if (ruta->isEmpty())
                rt::throwError(rt::errPathFileAccess, rt::errorDescription(rt::errPathFileAccess) +
                                                          QStringLiteral(": ") + FuncionesBasicas::strGetTempPath());
        }
    });
}

bool booCopiarFichero(const QString& p_strOrigen, const QString& p_strDestino)
{
    bool ok = false;
    rt::ignoreErrors([&] { ok = rt::copyReplacing(p_strOrigen, p_strDestino); });
    return ok;
}

bool AnexoRegistros::booAgregar(const QString& p_strTexto)
{
    return rt::trap(QStringLiteral("Agregar Registro "), [&] {
        if (!m_Fichero.isOpen() && !m_Fichero.fileName().isEmpty())
            rt::guardWrite(m_Fichero.fileName(), rt::WriteKind::Replace);
        if (!m_Fichero.isOpen() &&
            (m_Fichero.fileName().isEmpty() || !m_Fichero.open(QIODevice::WriteOnly | QIODevice::Append)))
            rt::throwError(rt::errPathFileAccess);
        if (!rt::writeLine(m_Fichero, p_strTexto) || (!m_booAgrupar && !m_Fichero.flush()))
            rt::throwError(rt::errIO);
    });
}

bool AnexoRegistros::booVaciar()
{
    return rt::trap(QStringLiteral("Agregar Registro "), [&] {
        if (m_Fichero.isOpen() && !m_Fichero.flush())
            rt::throwError(rt::errIO);
    });
}

bool AgregarRegistro(const QString& p_strFichero, const QString& p_strTexto)
{
    return AnexoRegistros(p_strFichero).booAgregar(p_strTexto);
}

namespace {

// True when the bytes read back as lines and written again each with its CR LF give the same
// bytes: every LF follows a CR and every CR is followed by a LF (as many of each), and the
// text ends with CR LF or is empty. Windows-1252 text read and written again is the same
// bytes whatever they are.
bool lineasIntactas(QIODevice& p_Fichero)
{
    char anterior = '\n';
    qint64 cr = 0;
    qint64 lf = 0;
    char bloque[65536];
    for (;;) {
        const qint64 n = p_Fichero.read(bloque, sizeof bloque);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        for (const char* p = bloque; (p = static_cast<const char*>(std::memchr(p, '\n', std::size_t(bloque + n - p))));
             ++p) {
            if ((p == bloque ? anterior : p[-1]) != '\r')
                return false;
            ++lf;
        }
        for (const char* p = bloque; (p = static_cast<const char*>(std::memchr(p, '\r', std::size_t(bloque + n - p))));
             ++p)
            ++cr;
        anterior = bloque[n - 1];
    }
    return cr == lf && anterior == '\n';
}

// The bytes of the source appended whole to the destination.
bool copiarBytes(QIODevice& p_Origen, const QString& p_strDestino)
{
    QFile destino(p_strDestino);
    rt::guardWrite(p_strDestino, rt::WriteKind::Replace);
    if (!destino.open(QIODevice::WriteOnly | QIODevice::Append))
        rt::throwError(rt::errPathFileAccess);
    char bloque[65536];
    for (;;) {
        const qint64 n = p_Origen.read(bloque, sizeof bloque);
        if (n < 0)
            rt::throwError(rt::errIO);
        if (n == 0)
            break;
        if (destino.write(bloque, n) != n)
            rt::throwError(rt::errIO);
    }
    if (!destino.flush())
        rt::throwError(rt::errIO);
    return true;
}

} // namespace

bool AgregarFichero(const QString& p_strOrigen, const QString& p_strDestino)
{
    QFile origen(p_strOrigen);
    if (!origen.open(QIODevice::ReadOnly))
        return false;
    bool ok = true;
    // A file of whole lines, as the diskette records are written, is appended as it stands:
    // the same bytes as reading it line by line and appending each line.
    bool entero = false;
    rt::ignoreErrors([&] { entero = lineasIntactas(origen) && origen.seek(0); });
    if (entero && origen.size() == 0)
        return true;
    if (entero) {
        rt::trap(QStringLiteral("Agregar Fichero"), [&] { ok = copiarBytes(origen, p_strDestino); }) || (ok = false);
        return ok;
    }
    if (!origen.seek(0))
        return false;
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
