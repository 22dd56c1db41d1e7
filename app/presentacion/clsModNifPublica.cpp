#include "clsModNifPublica.h"

#include "BFG_BAS.h"
#include "runtime/Error.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

namespace {

// A table or column name as the statements write it.
QString nombre(const QString& n)
{
    QString s = n;
    s.replace(u']', QStringLiteral("]]"));
    return u'[' + s + u']';
}

// Runs one action statement with its values bound.
void ejecutar(const db::DatabaseRef& dtb, const QString& sql, const std::vector<rt::Variant>& valores)
{
    dtb->openRecordset(sql, valores);
}

// Undoes the open transaction, whatever state the connection is in.
void deshacer(const db::DatabaseRef& dtb)
{
    rt::ignoreErrors([&] { dtb->rollback(); });
}

} // namespace

bool clsModNifPublica::booAgregarTabla(const QString& p_strTabla, const QString& p_strCampoNif)
{
    return rt::trap(QStringLiteral("Agregar Tabla"), [&] { m_tablas.push_back({p_strTabla, p_strCampoNif}); });
}

bool clsModNifPublica::booModificacionNif(const QString& p_strTabla, const QString& p_strCampoNif,
                                          const QString& p_strMensajeDup, const QString& p_strNifAnterior,
                                          const QString& p_strNifNuevo, const db::DatabaseRef& p_Dtb,
                                          QString& p_strMensaje, const QString& p_strCampo,
                                          const rt::Variant& p_varValor, bool& p_booExistente)
{
    p_strMensaje.clear();
    p_booExistente = false;
    if (!p_Dtb || !p_Dtb->isOpen()) {
        p_strMensaje = db::standardText(db::errEngineReserved);
        return false;
    }

    // Is the new NIF in use in any registered table?
    bool enUso = false;
    try {
        for (const TablaNif& t : m_tablas) {
            const QString sql = QStringLiteral("SELECT ") + nombre(t.strCampo) + QStringLiteral(" FROM ") +
                                nombre(t.strTabla) + QStringLiteral(" WHERE ") + nombre(t.strCampo) +
                                QStringLiteral(" = ?");
            if (p_Dtb->openRecordset(sql, {rt::Variant(p_strNifNuevo)})->recordCount() > 0) {
                enUso = true;
                break;
            }
        }
    } catch (...) {
        p_strMensaje = rt::currentError().description;
        return false;
    }

    const QString personas = nombre(strTablaPersonas);
    const QString nifPersonas = nombre(strCampoNifPersonas);
    if (enUso) {
        rt::CollectionRef filas = rt::newCollection();
        QString nombrePersona;
        if (booBAS_CargarColeccion(p_Dtb, *filas,
                                   QStringLiteral("SELECT ") + nombre(strCampoNombrePersonas) +
                                       QStringLiteral(" FROM ") + personas + QStringLiteral(" WHERE ") +
                                       nifPersonas + QStringLiteral(" = ?"),
                                   {rt::Variant(p_strNifNuevo)}, 0) &&
            filas->count() > 0) {
            rt::ignoreErrors([&] {
                const auto fila = filas->object<rt::Collection>(1);
                if (fila->count() > 0)
                    nombrePersona = rt::trim(fila->item(1).toText());
            });
        }
        if (!nombrePersona.isEmpty()) {
            const QString crlf = QStringLiteral("\r\n");
            const rt::BoxAnswer r = rt::showBox(rt::Box{strMSG_NifCoincidente + crlf + crlf + p_strNifNuevo +
                                                            QStringLiteral(" - ") + nombrePersona + crlf + crlf +
                                                            strMSG_DeseaContinuar,
                                                        QStringLiteral("Orbeldia"), rt::BoxKind::Question,
                                                        rt::BoxButtons::YesNoCancel});
            if (r != rt::BoxAnswer::Yes)
                return false;
            p_booExistente = true;
        }
    }

    try {
        p_Dtb->beginTrans();
    } catch (...) {
        p_strMensaje = rt::currentError().description;
        return false;
    }

    if (!enUso) {
        // A persons row that no registered table refers to.
        try {
            ejecutar(p_Dtb, QStringLiteral("DELETE FROM ") + personas + QStringLiteral(" WHERE ") + nifPersonas +
                                QStringLiteral(" = ?"),
                     {rt::Variant(p_strNifNuevo)});
        } catch (...) {
            p_strMensaje = rt::currentError().description;
            deshacer(p_Dtb);
            return false;
        }
    }

    QString update = QStringLiteral("UPDATE ") + nombre(p_strTabla) + QStringLiteral(" SET ") +
                     nombre(p_strCampoNif) + QStringLiteral(" = ? WHERE ") + nombre(p_strCampoNif) +
                     QStringLiteral(" = ?");
    std::vector<rt::Variant> valores{rt::Variant(p_strNifNuevo), rt::Variant(p_strNifAnterior)};
    if (!rt::trim(p_strCampo).isEmpty()) {
        update += QStringLiteral(" AND ") + nombre(rt::trim(p_strCampo)) + QStringLiteral(" = ?");
        valores.push_back(p_varValor);
    }

    auto intentar = [&]() -> int {
        try {
            ejecutar(p_Dtb, update, valores);
            return 0;
        } catch (...) {
            const rt::CaughtError e = rt::currentError();
            p_strMensaje = e.description;
            return e.number ? e.number : int(db::errEngineReserved);
        }
    };

    bool resultado = false;
    const int error = intentar();
    if (error == 0) {
        resultado = true;
    } else if (error == db::errDuplicateKey) {
        p_strMensaje = p_strMensajeDup;
    } else if (error == db::errMissingRelated) {
        p_strMensaje.clear();
        if (booDuplicarRegistro(p_Dtb, p_strNifAnterior, p_strNifNuevo)) {
            const int otra = intentar();
            if (otra == 0)
                resultado = true;
            else if (otra == db::errDuplicateKey || otra == db::errMissingRelated)
                p_strMensaje.clear();
        }
    }

    if (resultado) {
        try {
            p_Dtb->commitTrans();
        } catch (...) {
            p_strMensaje = rt::currentError().description;
            deshacer(p_Dtb);
            resultado = false;
        }
    } else {
        deshacer(p_Dtb);
    }
    return resultado;
}

bool clsModNifPublica::booDuplicarRegistro(const db::DatabaseRef& p_Dtb, const QString& p_strNif,
                                           const QString& p_strNifNuevo)
{
    bool resultado = false;
    rt::trap(QString(), [&] {
        const db::RecordsetRef rs =
            p_Dtb->openRecordset(QStringLiteral("SELECT * FROM ") + nombre(strTablaPersonas) +
                                     QStringLiteral(" WHERE ") + nombre(strCampoNifPersonas) + QStringLiteral(" = ?"),
                                 {rt::Variant(p_strNif)});
        if (rs->recordCount() == 0)
            return;
        rs->moveFirst();
        QString columnas, marcas;
        std::vector<rt::Variant> valores;
        const QString campoNif = rt::trim(rt::ucase(strCampoNifPersonas));
        for (int i = 0; i < rs->fieldCount(); ++i) {
            const QString campo = rs->fieldName(i);
            rt::Variant v = rs->value(i);
            if (rt::trim(rt::ucase(campo)) == campoNif)
                v = rt::Variant(p_strNifNuevo);
            else if (v.isNull() || v.isEmpty() || (v.isString() && v.asString().isEmpty()))
                v = rt::Variant::null();
            if (i > 0) {
                columnas += QStringLiteral(", ");
                marcas += QStringLiteral(", ");
            }
            columnas += nombre(campo);
            marcas += u'?';
            valores.push_back(std::move(v));
        }
        ejecutar(p_Dtb,
                 QStringLiteral("INSERT INTO ") + nombre(strTablaPersonas) + QStringLiteral(" (") + columnas +
                     QStringLiteral(") VALUES (") + marcas + u')',
                 valores);
        resultado = true;
    });
    return resultado;
}
