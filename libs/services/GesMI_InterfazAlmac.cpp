/*
 * Reads text rows with fields parted by "|" into the caller's collection, from one of two files
 * whose paths must be set beforehand. The count of requested columns picks the file and is also
 * the field count handed to booFSP_COL.
 */
#include "GesMI_InterfazAlmac.h"
#include "GesMI_Parametros.h"

#include "runtime/Error.h"
#include "runtime/LineIO.h"

#include <QFile>

namespace GesMI {

void clsInterfazAlmac::setStrFicheroObjetos(const QString& p_strFichero)
{
    rt::trap(QStringLiteral("Fichero Objetos"), [&] { m_strFicheroObjetos = p_strFichero; });
}

void clsInterfazAlmac::setStrFicheroPropiedades(const QString& p_strFichero)
{
    rt::trap(QStringLiteral("Fichero Propiedades"), [&] { m_strFicheroPropiedades = p_strFichero; });
}

bool clsInterfazAlmac::booRecuperarDatos(rt::Collection& p_Campos, rt::Collection&, rt::Collection&,
                                         rt::Collection&, rt::Collection& p_Datos)
{
    bool ok = true;
    const bool ran = rt::trap(QStringLiteral("Recuperar Datos"), [&] {
        const int n = p_Campos.count();
        if (n == 0)
            rt::throwError(rt::errInvalidCall, QStringLiteral("No se ha pedido ninguna columna"));
        QFile f(n == 1 ? m_strFicheroObjetos : m_strFicheroPropiedades);
        if (!f.open(QIODevice::ReadOnly))
            rt::throwError(rt::errFileNotFound);
        rt::LineReader reader(f);
        QString line;
        while (reader.next(line)) {
            auto row = rt::newCollection();
            const bool split = booFSP_COL(line, *row, QStringLiteral("|"), n);
            // Added before the split is checked: after a false result p_Datos still holds the rows
            // read so far, the failed one last.
            p_Datos.add(row);
            if (!split) {
                ok = false;
                return;
            }
        }
    });
    // False if the block threw or a line did not split; an empty file gives true and no rows.
    return ran && ok;
}

} // namespace GesMI
