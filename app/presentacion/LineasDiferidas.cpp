/*
 * Lines go one by one to a temporary file opened on the first call, and are later copied behind
 * the current end of the target file. A failed open or write sets a flag that nothing here clears,
 * so later calls of both methods return false.
 */
#include "LineasDiferidas.h"

#include "runtime/Folders.h"
#include "runtime/LineIO.h"

#include <QFile>
#include <QTemporaryFile>

LineasDiferidas::LineasDiferidas() = default;
LineasDiferidas::~LineasDiferidas() = default;

bool LineasDiferidas::booAgregar(rt::Collection& p_Lineas)
{
    if (!m_fichero && !m_fallo) {
        m_fichero = std::make_unique<QTemporaryFile>(rt::folders::temp() + QStringLiteral("lineas-XXXXXX.tmp"));
        if (!m_fichero->open()) {
            m_fichero.reset();
            m_fallo = true;
        }
    }
    for (const rt::Variant& l : p_Lineas) {
        if (m_fallo || !rt::writeLine(*m_fichero, l.toText()))
            m_fallo = true;
        else
            ++m_lineas;
    }
    p_Lineas.clear();
    return !m_fallo;
}

bool LineasDiferidas::booAnadirA(const QString& p_strFichero)
{
    if (m_fallo)
        return false;
    bool ok = true;
    if (m_fichero) {
        QFile destino(p_strFichero);
        ok = m_fichero->flush() && m_fichero->seek(0) && destino.open(QIODevice::ReadWrite) &&
             destino.seek(destino.size());
        QByteArray bloque;
        // An empty block before the end means a failed read; it ends the loop as an error, which
        // would otherwise never finish.
        while (ok && !m_fichero->atEnd()) {
            bloque = m_fichero->read(1 << 20);
            ok = !bloque.isEmpty() && destino.write(bloque) == bloque.size();
        }
        destino.close();
        ok = ok && destino.error() == QFileDevice::NoError;
        m_fichero.reset();
    }
    m_lineas = 0;
    return ok;
}
