/*
 * Loads a table of messages in two languages from a text file and looks them up by code and type.
 * clsGestorMensajes reads the file and tidies the caller's arguments, while clsTablaMensajes keeps
 * the rows. booCargarTabla has to run before strMensaje can find anything.
 */
#include "GesMI_Mensajes.h"

#include "runtime/Error.h"
#include "runtime/LineIO.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

#include <QFile>

namespace GesMI {

// Storing and looking up both go through this key, so outer spaces and letter case make no
// difference: " a1 " with "grv" gives "K_A1_GRV".
QString clsTablaMensajes::strClave(const QString& p_strCodigo, const QString& p_strTipo)
{
    return QStringLiteral("K_") + rt::trim(p_strCodigo).toUpper() + u'_' + rt::trim(p_strTipo).toUpper();
}

bool clsTablaMensajes::booAgregarMensaje(const QString& p_strCodigo, const QString& p_strTipo,
                                         const rt::CollectionRef& p_Fila)
{
    return rt::trap(QStringLiteral("Agregar Mensaje"),
                    [&] { colMensajes.add(p_Fila, strClave(p_strCodigo, p_strTipo)); });
}

bool clsTablaMensajes::contains(const QString& p_strCodigo, const QString& p_strTipo) const
{
    return colMensajes.contains(strClave(p_strCodigo, p_strTipo));
}

// Takes exactly "C" or "E", and any other language gives an empty text. The row is used without a
// check, so callers ask contains first.
QString clsTablaMensajes::strMensaje(const QString& p_strCodigo, const QString& p_strTipo,
                                     const QString& p_strIdioma) const
{
    const auto row = colMensajes.object<rt::Collection>(strClave(p_strCodigo, p_strTipo));
    if (p_strIdioma == u"C")
        return row->item(QStringLiteral("DES_CAS")).asString();
    if (p_strIdioma == u"E")
        return row->item(QStringLiteral("DES_EUS")).asString();
    return {};
}

// Stops at the first bad line and returns false; the rows added before it stay in the table.
bool clsGestorMensajes::booCargarTabla()
{
    bool ok = true;
    const bool ran = rt::trap(QStringLiteral("Cargar Tabla"), [&] {
        QFile f(m_strFicheroMensajes);
        if (!f.open(QIODevice::ReadOnly))
            rt::throwError(rt::errFileNotFound);
        rt::LineReader reader(f);
        QString line;
        while (reader.next(line)) {
            // Empty parts are kept so that a missing text still counts as a field: "A|GRV|x|" has
            // four and loads with an empty DES_EUS, while "A|GRV|x" has three and throws.
            const QStringList fields = line.split(u'|', Qt::KeepEmptyParts);
            if (fields.size() > 4) {
                ok = false;
                return;
            }
            if (fields.size() < 4)
                rt::throwError(rt::errSubscript);
            auto row = rt::newCollection();
            row->add(fields[0], QStringLiteral("CODIGO"));
            row->add(fields[1], QStringLiteral("TIPO"));
            row->add(fields[2], QStringLiteral("DES_CAS"));
            row->add(fields[3], QStringLiteral("DES_EUS"));
            if (!m_objTablaMensajes.booAgregarMensaje(fields[0], fields[1], row)) {
                ok = false;
                return;
            }
        }
    });
    return ran && ok;
}

QString clsGestorMensajes::strMensaje(const QString& p_strCodigo, const QString& p_strTipo,
                                      const QString& p_strIdioma)
{
    QString result;
    rt::trap(QStringLiteral("Obtener Mensaje"), [&] {
        const QString codigo = rt::trim(p_strCodigo).toUpper();
        const QString tipo = rt::trim(p_strTipo).toUpper();
        // Any language other than "E" falls back to "C", so " e " gives "E" and an empty one gives
        // "C".
        const QString idioma = rt::trim(p_strIdioma).toUpper() == u"E" ? QStringLiteral("E") : QStringLiteral("C");
        // An unknown message is reported in a box and the caller gets an empty text.
        if (!m_objTablaMensajes.contains(codigo, tipo)) {
            rt::showBox(QStringLiteral("No se encuentra el mensaje Tipo: '") + tipo + QStringLiteral("', Código: '") +
                            codigo + u'\'',
                        rt::BoxKind::Exclamation, QStringLiteral("Mensaje"));
            return;
        }
        result = rt::trim(m_objTablaMensajes.strMensaje(codigo, tipo, idioma));
    });
    return result;
}

} // namespace GesMI
