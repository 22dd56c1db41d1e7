/*
 * Reads parameter definitions from a "|"-separated file, then a value for each from an INI file,
 * and checks the values against the definitions. The calls have an order:
 * booCargar_FicConfiguracion first, booCargar_FicParametros next, booValidarParametros last,
 * because the later two walk the definitions the first one leaves. Definitions and values share
 * one key, the parameter name in field 5. KDV stands apart: it is no stored value but is read from
 * the parameter file at each request, so that file's name has to be known by then.
 */
#include "GesMI_Parametros.h"
#include "GesMI_VentanaParametros.h"

#include "runtime/Error.h"
#include "runtime/Ini.h"
#include "runtime/LineIO.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

#include <QFile>
#include <algorithm>

namespace GesMI {

namespace {
// Fields are counted from 1: 1 required ("S"), 2 type for the check, 3 INI section, 4 INI entry, 5
// parameter name, 6 counter, 8 default, 9 kind of control in the window.
QString campo(const rt::Collection& def, int n)
{
    return def.item(n).asString();
}

// Serves the KDV entry alone; the other values take their section from field 3 of their
// definition.
const QString kSeccionParametros = QStringLiteral("Parametros");
} // namespace

// Fields beyond p_intItems are kept, not cut off. A separator that is not exactly one character
// never matches, so the whole line becomes a single field. On an error p_colItems may be left
// partly filled.
bool booFSP_COL(const QString& p_strLinea, rt::Collection& p_colItems, const QString& p_strSeparador,
                int p_intItems)
{
    try {
        p_colItems.clear();
        QString item;
        for (QChar c : p_strLinea) {
            if (c == u'\t' || c == u'\n' || c == u'\r')
                continue;
            if (p_strSeparador.size() == 1 && c == p_strSeparador[0]) {
                p_colItems.add(rt::trim(item));
                item.clear();
                continue;
            }
            item += c;
        }
        // A line ending in the separator gives no closing empty field here: "a|b|" yields two
        // fields, and only the padding below makes them three when p_intItems is 3.
        if (!item.isEmpty())
            p_colItems.add(rt::trim(item));
        while (p_intItems > 0 && p_colItems.count() < p_intItems)
            p_colItems.add(QString());
        return true;
    } catch (...) {
        rt::showBox(rt::currentError().description, rt::BoxKind::None, QString());
        return false;
    }
}

// Returns 0 when the lookup or the conversion fails, so a caller cannot tell that from a stored 0.
std::int32_t clsGestorParametros::lngParametro(const QString& p_strNombre)
{
    std::int32_t n = 0;
    rt::trap(QStringLiteral("lngParametro"), [&] { n = rt::clng(m_colParametros.item(p_strNombre).asString()); });
    return n;
}

void clsGestorParametros::setStrParametro(const QString& p_strNombre, const QString& p_strValor)
{
    rt::trap(QStringLiteral("Establecer valor Parámetro"), [&] {
        // The old entry goes first, so that the name stays a unique key when the new value is
        // added.
        if (m_colParametros.contains(p_strNombre))
            m_colParametros.remove(p_strNombre);
        m_colParametros.add(p_strValor, p_strNombre);
    });
}

namespace {

// The name, blanks around it aside, is "KDV" in any case.
bool esKdv(const QString& p_strNombre)
{
    // A name of plain characters is compared as it stands, without a copy; any other is
    // upper-cased as the runtime does it.
    const QStringView t = rt::trimView(p_strNombre);
    // The two comparisons can differ outside plain characters: the Kelvin sign folds to "k" in a
    // case-insensitive compare, yet upper-casing leaves it as it is, so it must not match here.
    if (std::all_of(t.begin(), t.end(), [](QChar c) { return c.unicode() < 0x80; }))
        return t.compare(u"KDV", Qt::CaseInsensitive) == 0;
    return t.toString().toUpper() == u"KDV";
}

} // namespace

// KDV is answered before the stored values are looked at, and always as "S" or "N". For other
// names a failed lookup gives an empty string.
QString clsGestorParametros::strParametro(const QString& p_strNombre)
{
    if (esKdv(p_strNombre))
        return BooKdv() ? QStringLiteral("S") : QStringLiteral("N");
    QString v;
    rt::trap(QStringLiteral("strParametro"), [&] { v = m_colParametros.item(p_strNombre).asString(); });
    return v;
}

// Reads the file anew on each call. Only "S", in either case and with blanks around it, means
// true; a missing entry counts as "N" and an error as false. The box about the missing file name
// does not end the call.
bool clsGestorParametros::BooKdv()
{
    try {
        if (rt::trim(strFicheroParametros).isEmpty())
            rt::showBox(QStringLiteral("No se puede recupera Kdv antes de cargar el fichero de parámetros"),
                        rt::BoxKind::None, QString());
        const QString v = rt::ini::readString(strFicheroParametros, kSeccionParametros, QStringLiteral("KDV"),
                                              QStringLiteral("N"), 255);
        return rt::trim(v).toUpper() == u"S";
    } catch (...) {
        return false;
    }
}

// Walks the definitions in order and takes the first whose field 6 equals the counter as a number,
// so "07" matches 7; its name then leads to the value. Without a match the result is empty.
QString clsGestorParametros::strParametroCont(std::int16_t p_intContador)
{
    QString v;
    rt::trap(QStringLiteral("strParametro"), [&] {
        for (const rt::Variant& d : m_colDefiniciones) {
            const auto def = d.as<rt::Collection>();
            if (rt::val(campo(*def, 6)) == double(p_intContador)) {
                v = m_colParametros.item(campo(*def, 5)).asString();
                return;
            }
        }
    });
    return v;
}

// The old definitions are dropped before the file is opened, and a load that stops at a bad line
// keeps those read before it. After a false result the collection must not be taken as complete.
bool clsGestorParametros::booCargar_FicConfiguracion(const QString& p_strFichero)
{
    // Two results are needed: a return inside the lambda still counts as a normal run for
    // rt::trap, so a refused line is carried out through ok, and a thrown error through ran.
    bool ok = true;
    const bool ran = rt::trap(QStringLiteral("Cargar Configuración"), [&] {
        m_colDefiniciones.clear();
        QFile f(p_strFichero);
        if (!f.open(QIODevice::ReadOnly))
            rt::throwError(rt::errFileNotFound);
        rt::LineReader reader(f);
        QString line;
        while (reader.next(line)) {
            if (rt::trim(line).isEmpty())
                continue;
            auto def = rt::newCollection();
            // Padding to nine fields lets a short line be used, since the later code reads up to
            // field 9.
            if (!booFSP_COL(line, *def, QStringLiteral("|"), 9)) {
                ok = false;
                return;
            }
            // The name is reserved, because strParametro answers it directly from the parameter
            // file and would never return a value defined under it.
            if (rt::trim(campo(*def, 5)).toUpper() == u"KDV") {
                rt::showBox(QStringLiteral("No se puede utilizar KDV como parametro"), rt::BoxKind::None, QString());
                ok = false;
                return;
            }
            m_colDefiniciones.add(def, campo(*def, 5));
        }
    });
    return ran && ok;
}

// Two answers go back: the result tells whether a file was found and read, p_booAceptado whether
// the user accepted. After Cancel the window still names its file, so the values are loaded and
// the result can be true; the caller has to look at both.
bool clsGestorParametros::booCargar_FicParametros(const QString& p_strFichero, bool& p_booAceptado)
{
    bool conocido = true;
    const bool ok = rt::trap(QStringLiteral("Cargar Parámetros"), [&] {
        p_booAceptado = true;
        m_colParametros.clear();
        QString fichero = p_strFichero;
        if (fichero.isEmpty()) {
            frmCargarParametros ventana;
            // The window needs the same keys, as its Accept button finds each definition again by
            // parameter name.
            for (const rt::Variant& d : m_colDefiniciones) {
                const auto def = d.as<rt::Collection>();
                ventana.colPlantillaForm.add(def, campo(*def, 5));
            }
            if (ventana.booCrearControles()) {
                if (mostrarVentana)
                    mostrarVentana(ventana);
                else
                    ventana.exec();
                p_booAceptado = ventana.booAceptar;
                fichero = ventana.strFicheroINI;
            }
        }
        // Without a parameter file there is nothing to read (the window has said why).
        if (fichero.isEmpty()) {
            conocido = false;
            return;
        }
        // Set before the values are read, so that BooKdv looks in the same file.
        strFicheroParametros = fichero;
        for (const rt::Variant& d : m_colDefiniciones) {
            const auto def = d.as<rt::Collection>();
            QString defecto = campo(*def, 8);
            // The printer mark in a default becomes the name of the default printer, or an empty
            // text when no printers are listed.
            if (rt::trim(defecto).toUpper() == u"$(PRINTER)")
                defecto = Impresoras::nombres().isEmpty() ? QString() : Impresoras::predeterminada();
            QString valor = rt::ini::readString(fichero, campo(*def, 3), campo(*def, 4), defecto, 255);
            // The default given to the read covers a missing entry; this covers an entry that is
            // there but blank. An empty value therefore remains only where the default is empty
            // too.
            if (valor.isEmpty())
                valor = defecto;
            m_colParametros.add(valor, campo(*def, 5));
        }
    });
    return ok && conocido;
}

// Stops at the first value that fails and describes it in p_strError, which is empty when all is
// well. Types other than NUM and TXT pass unchecked.
bool clsGestorParametros::booValidarParametros(QString& p_strError)
{
    p_strError.clear();
    for (const rt::Variant& d : m_colDefiniciones) {
        try {
            const auto def = d.as<rt::Collection>();
            const bool obligatorio = campo(*def, 1) == u"S";
            // A definition without a loaded value is checked as if the value were empty, which
            // only matters when it is required.
            const QString valor = m_colParametros.contains(campo(*def, 5))
                                      ? m_colParametros.item(campo(*def, 5)).asString()
                                      : QString();
            const QString tipo = rt::trim(campo(*def, 2)).toUpper();
            const QString donde = QStringLiteral(" en la entrada '") + campo(*def, 4) + QStringLiteral("' de la sección '") +
                                  campo(*def, 3) + u'\'';
            if (tipo == u"NUM") {
                if (!valor.isEmpty() && !rt::isNumeric(valor)) {
                    p_strError = QStringLiteral("Error en Fichero de Parámetros. No hay un dato numérico") + donde;
                    return false;
                }
                // A required number has to be above zero: "0" and "-5" are refused here, while an
                // optional field accepts both, and also a blank.
                if (obligatorio && !(rt::val(valor) > 0)) {
                    p_strError = QStringLiteral("Error en Fichero de Parámetros. Se espera un valor numérico mayor que 0") + donde;
                    return false;
                }
            } else if (tipo == u"TXT") {
                if (obligatorio && valor.isEmpty()) {
                    p_strError = QStringLiteral("Error en Fichero de Parámetros. Se espera un valor") + donde;
                    return false;
                }
            }
        } catch (...) {
            // a failing step of the check is skipped
        }
    }
    return true;
}

} // namespace GesMI
