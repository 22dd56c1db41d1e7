#include "clsLstDescrip.h"

#include "GesMI_Parametros.h"

#include "runtime/Error.h"
#include "runtime/LineIO.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

#include <QFile>

bool clsLstDescrip::booCargar_FicDescripciones(const QString& p_strFichero)
{
    bool ok = true;
    try {
        m_colLista.clear();
        QFile fichero(p_strFichero);
        if (!fichero.open(QIODevice::ReadOnly))
            rt::throwError(rt::errFileNotFound);
        rt::LineReader lector(fichero);
        QString linea;
        rt::Collection campos;
        while (ok && lector.next(linea)) {
            if (rt::trim(linea).isEmpty())
                continue;
            if (!GesMI::booFSP_COL(linea, campos, strSeparador, intNumeroCampos)) {
                ok = false;
                break;
            }
            const QString clave = campos.item(intPosicionClave).toText();
            m_colLista.add(rt::trim(campos.item(intPosicionDescripcion).toText()), clave);
        }
    } catch (...) {
        rt::showBox(rt::currentError().description + QStringLiteral(": ") + p_strFichero, rt::BoxKind::Information,
                    QStringLiteral("Cargar Fichero Descripciones"));
        ok = false;
    }
    return ok;
}

bool clsLstDescrip::booObtenerDescripcion(const QString& p_strClave, QString& p_strDescripcion) const
{
    const rt::Variant* d = m_colLista.find(p_strClave);
    if (!d)
        return false;
    p_strDescripcion = d->toText();
    return true;
}
