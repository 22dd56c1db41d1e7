// The output forms of a business object's values: screen (and print) texts, filing-file
// texts and box-table texts, and the field collections built from them.
#include "clsgestorObjetos.h"
#include "ConversionValores.h"
#include "FuncConversionObjetos.h"

#include "FuncConversionYColecciones.h"

#include "runtime/Error.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

#include <cmath>

using namespace objetos;

namespace {

// Raises when the value does not convert, so strValor and booTextoFichero call it where errors are
// caught.
rt::Amount comoImporte(const rt::Variant& v)
{
    return convertirAlTipo(v, rt::vbCurrency).asAmount();
}

bool comoLogico(const rt::Variant& v)
{
    return convertirAlTipo(v, rt::vbBoolean).asBoolean();
}

// "DD-MM-YYYY" as YYYYMMDD.
QString fechaFichero(const QString& normalizada)
{
    // Positions 3 and 6 hold the separators and are skipped: "05-03-1999" gives "1999", "03" and
    // "05", joined as "19990305".
    return rt::mid(normalizada, 7, 4) + rt::mid(normalizada, 4, 2) + rt::mid(normalizada, 1, 2);
}

// A number written with at least n digits, zeros on the left; a text that is no number
// stays as it is.
QString conCerosIzquierda(const rt::Variant& v, std::int32_t n)
{
    const QString texto = v.toText();
    // A width of zero is also what lngNumero returns after a failure; the text then goes out
    // unpadded.
    if (n <= 0)
        return texto;
    // Empty and Boolean values are kept out of the padding, so an empty code does not turn into a
    // row of zeros. With n = 5, the text "42" becomes "00042".
    const bool numero = v.isString() ? rt::isNumeric(texto) : (v.type() != rt::vbEmpty && v.type() != rt::vbBoolean);
    if (!numero)
        return texto;
    const double d = v.isString() ? rt::val(texto) : convertirAlTipo(v, rt::vbDouble).asDouble();
    return rt::formatNumber(d, QString(n, u'0'));
}

} // namespace

// Common body of the three strValor... methods. It reads the value from the object, looks up the
// property's data type and picks a conversion by type and output form. An unknown type and a
// failed conversion are told apart by two flags, because each ends with a different result.
QString clsDefinicionObjeto::strValor(Forma p_Forma, const QString& p_strPropiedad, const rt::Collection& p_Objeto,
                                      bool p_booValorRenta) const
{
    const QString titulo = p_Forma == Forma::Pantalla ? QStringLiteral("Valor PAN")
                           : p_Forma == Forma::Fichero ? QStringLiteral("Valor FIC")
                                                       : QStringLiteral("Valor Tabla Partidas");
    rt::Variant valor;
    // When the value cannot be read the result is "" in every form; the "0" fallback below is not
    // reached, as the data type has not been looked up yet.
    if (!rt::trap(titulo, [&] { valor = p_Objeto.item(p_strPropiedad); }))
        return {};
    const QString tipo = strTipoDato(p_strPropiedad);
    // Numeric types may not leave a blank in the filing file. For them "0" stands in both for an
    // empty result and for a failed conversion.
    const bool ceroSiVacio = p_Forma == Forma::Fichero
                             && (tipo == u"IMPORTE" || tipo == u"ENTERO_EDIT" || tipo == u"REAL"
                                 || tipo == u"PORCENTAJE" || tipo == u"CODIGO" || tipo == u"ENTERO");
    QString r;
    bool conocido = true;
    const bool ok = rt::trap(titulo, [&] {
        // The box-table form of an amount is its two-decimal text without the point: 1234.50
        // becomes "1234.50" and then "123450". A zero amount is already "" before the point is
        // removed, and stays so.
        if (tipo == u"IMPORTE") {
            const rt::Amount a = comoImporte(valor);
            if (p_Forma == Forma::Pantalla) r = strMEM_PAN_Currency(a, true, 2, false);
            else if (p_Forma == Forma::Fichero) r = strMEM_FIC_Currency(a, 2);
            else r = strQuitarPuntoDecimal(strMEM_FIC_Currency(a, 2));
        } else if (tipo == u"ENTERO_EDIT") {
            // Filing file and box table share the text without decimals. They differ only at zero,
            // where the filing file ends up with "0" and the box table with "".
            const rt::Amount a = comoImporte(valor);
            if (p_Forma == Forma::Pantalla) r = strMEM_PAN_Currency(a, true, 0, false);
            else r = strMEM_FIC_Currency(a, 0);
        } else if (tipo == u"FECHA") {
            if (p_Forma == Forma::Pantalla) {
                r = strNormalizarFecha(valor.toText());
            } else if (p_Forma == Forma::Fichero) {
                const QString n = strNormalizarFecha(valor.toText());
                // A date that normalises to "" stays empty and gets no "0", since FECHA is not
                // among the types with that fallback.
                if (!n.isEmpty()) r = fechaFichero(n);
            } else if (p_booValorRenta) {
                // The stored text is used here without normalising, so it must have eight
                // characters once trimmed. Without p_booValorRenta no branch sets r and the date
                // gives "".
                r = strFechaAAAAMMDD(valor.toText());
            }
        } else if (tipo == u"REAL" || tipo == u"PORCENTAJE") {
            const rt::Amount a = comoImporte(valor);
            const std::int16_t d = intDecimales(p_strPropiedad);
            if (p_Forma == Forma::Pantalla) {
                r = strMEM_PAN_Currency(a, false, d, false);
            } else if (p_Forma == Forma::Fichero) {
                r = strMEM_FIC_Currency(a, d);
            } else {
                // The decimals become part of the whole number: 12.5 with d = 2 is scaled to 1250
                // and written as "1250". The screen and filing-file forms keep the decimals
                // instead.
                const rt::Amount escalado = rt::Amount::fromDouble(a.toDouble() * std::pow(10.0, d));
                r = strMEM_FIC_Currency(escalado, 0);
            }
        } else if (tipo == u"TEXTO") {
            r = rt::trim(valor.toText());
        } else if ((tipo == u"EPIGRAFE" || tipo == u"MARCA") && p_Forma != Forma::TablaPartidas) {
            // In the box-table form these two types go on to the last branch and are reported as
            // unknown.
            r = rt::trim(valor.toText());
        } else if (tipo == u"LOGICO") {
            // A false value leaves r empty in all three forms, so the box table gets no row for
            // it.
            if (comoLogico(valor))
                r = p_Forma == Forma::TablaPartidas ? QStringLiteral("1") : QStringLiteral("X");
        } else if (tipo == u"CODIGO" && p_Forma == Forma::Pantalla) {
            // The property's NUM column gives the least number of digits shown.
            r = conCerosIzquierda(valor, lngNumero(p_strPropiedad));
        } else if ((tipo == u"CODIGO" || tipo == u"ENTERO") && p_Forma == Forma::Fichero) {
            r = rt::trim(valor.toText());
        } else if (tipo == u"CODIGO" || tipo == u"ENTERO") {
            // Reached by CODIGO in the box table and by ENTERO on screen and in the box table.
            // Zero gives "", whereas the filing-file branch above writes the number as it is.
            if (!igualACero(valor))
                r = rt::trim(valor.toText());
        } else {
            conocido = false;
        }
    });
    // The conversion error has been dealt with by the trap; the caller still receives a text and
    // no error.
    if (!ok)
        return ceroSiVacio ? QStringLiteral("0") : QString();
    if (!conocido) {
        rt::showBox(QStringLiteral("La propiedad '") + p_strPropiedad + QStringLiteral("' del objeto '") + m_strNombre
                        + QStringLiteral("' tiene un tipo desconocido '") + tipo + u'\'',
                    rt::BoxKind::Information, titulo);
        return {};
    }
    // This turns the "" that strMEM_FIC_Currency gives for an amount of zero into "0".
    if (ceroSiVacio && r.isEmpty())
        return QStringLiteral("0");
    return r;
}

QString clsDefinicionObjeto::strValorPAN(const QString& p_strPropiedad, const rt::Collection& p_Objeto) const
{
    // The last argument is read only for box-table dates, so false has no effect on this form.
    return strValor(Forma::Pantalla, p_strPropiedad, p_Objeto, false);
}

QString clsDefinicionObjeto::strValorFIC(const QString& p_strPropiedad, const rt::Collection& p_Objeto) const
{
    return strValor(Forma::Fichero, p_strPropiedad, p_Objeto, false);
}

QString clsDefinicionObjeto::strValorTablaPartidas(const QString& p_strPropiedad, const rt::Collection& p_Objeto,
                                                   bool p_booValorRenta) const
{
    return strValor(Forma::TablaPartidas, p_strPropiedad, p_Objeto, p_booValorRenta);
}

// Walks the properties in loading order and adds to p_MAC without emptying it first. Each property
// has its own trap, so one failure makes the result false but the rest are still added. A text
// that strValor could not convert does not count as a failure here, because strValor traps its own
// errors.
bool clsDefinicionObjeto::booObtenerMAC(Forma p_Forma, const rt::Collection& p_Objeto, rt::Collection& p_MAC,
                                        bool p_booUtilizarContadorAlternativo) const
{
    const QString titulo = p_Forma == Forma::Pantalla ? QStringLiteral("Obtener MAC") : QStringLiteral("Obtener MAC FIC");
    bool ok = true;
    for (int i = 1; i <= m_Propiedades.count(); ++i) {
        if (!rt::trap(titulo, [&] {
                const QString nombre = strPropiedad(std::int16_t(i));
                const std::int32_t campo =
                    p_booUtilizarContadorAlternativo ? lngContadorAlternativo(nombre) : lngContador(nombre);
                // A counter of 0 means the property has no entry. The getters also return 0 when
                // they fail, so such a property is left out too.
                if (campo == 0)
                    return;
                const QString texto =
                    p_Forma == Forma::Pantalla ? strValorPAN(nombre, p_Objeto) : strValorFIC(nombre, p_Objeto);
                // Two properties with the same counter share one key, for example "K_12". The
                // second add then fails, the first text stays and the result is false.
                p_MAC.add(texto, clave(campo));
            }))
            ok = false;
    }
    return ok;
}

bool clsDefinicionObjeto::booTextoFichero(const CampoFichero& p_Campo, const rt::Variant& p_Valor, QString& p_strTexto)
{
    // As strValor gives the filing-file form of these types; a value it could not convert
    // goes to it again, which shows the box.
    return rt::ignoreErrors([&] {
        // A value held as text is read through this pointer; other values are turned into text by
        // toText.
        const QString* texto = p_Valor.stringIf();
        switch (p_Campo.tipo) {
        case TipoFichero::Texto:
            p_strTexto = rt::trim(texto ? *texto : p_Valor.toText());
            // Returns before the empty check below, so a blank text stays blank while a blank
            // number or a zero amount becomes "0".
            return;
        case TipoFichero::Numero:
            p_strTexto = rt::trim(texto ? *texto : p_Valor.toText());
            break;
        case TipoFichero::Importe:
            p_strTexto = strMEM_FIC_Currency(comoImporte(p_Valor), p_Campo.decimales);
            break;
        case TipoFichero::Otro:
            // Raising makes this function return false, which sends the caller to strValorFIC for
            // the types that have no short path here.
            rt::throwError(rt::errTypeMismatch);
        }
        if (p_strTexto.isEmpty())
            p_strTexto = QStringLiteral("0");
    });
}

// Does the work of the three-argument overload from a prepared list of fields, so types, counters
// and keys are not looked up again for each object. Both must give the same texts under the same
// keys; a change to a filing-file form in strValor has to be matched in booTextoFichero.
bool clsDefinicionObjeto::booObtenerMAC_FIC(const rt::Collection& p_Objeto, rt::Collection& p_MAC_FIC,
                                            bool p_booUtilizarContadorAlternativo, std::uint64_t p_edicion) const
{
    // If the list cannot be prepared for this edition, the overload that asks for each property in
    // turn does all the work.
    if (!booPrepararCamposFichero(p_edicion))
        return booObtenerMAC_FIC(p_Objeto, p_MAC_FIC, p_booUtilizarContadorAlternativo);
    const QString titulo = QStringLiteral("Obtener MAC FIC");
    bool ok = true;
    int cursor = 0;  // objects hold their values in the order of their properties
    for (const CampoFichero& c : m_camposFichero) {
        // As in booObtenerMAC, a field whose chosen counter is 0 has no entry.
        if ((p_booUtilizarContadorAlternativo ? c.alternativo : c.contador) == 0)
            continue;
        if (!rt::trap(titulo, [&] {
                QString texto;
                const rt::Variant* valor = p_Objeto.findFrom(c.propiedad, cursor);
                // Both a value that is not found and one the short path refuses go through
                // strValorFIC, which shows the box and supplies the fallback text.
                if (!valor || !booTextoFichero(c, *valor, texto))
                    texto = strValorFIC(c.nombre, p_Objeto);
                p_MAC_FIC.add(std::move(texto), p_booUtilizarContadorAlternativo ? c.claveAlternativa : c.clave);
            }))
            ok = false;
    }
    return ok;
}

bool clsDefinicionObjeto::booObtenerMAC_IMP(const rt::Collection& p_Objeto, rt::Collection& p_MAC_IMP,
                                            bool p_booUtilizarContadorAlternativo) const
{
    return booObtenerMAC(Forma::Pantalla, p_Objeto, p_MAC_IMP, p_booUtilizarContadorAlternativo);
}

bool clsDefinicionObjeto::booObtenerMAC_FIC(const rt::Collection& p_Objeto, rt::Collection& p_MAC_FIC,
                                            bool p_booUtilizarContadorAlternativo) const
{
    // Also the path taken when the prepared fields are not available.
    return booObtenerMAC(Forma::Fichero, p_Objeto, p_MAC_FIC, p_booUtilizarContadorAlternativo);
}

// Adds one row per property that has a box number and a non-empty text. As in booObtenerMAC, rows
// already in the collection are kept and a failing property does not stop the others.
bool clsDefinicionObjeto::booObtenerTablaPartidas(const rt::Collection& p_Objeto, rt::Collection& p_TablaPartidas,
                                                  bool p_booTexto) const
{
    bool ok = true;
    for (int i = 1; i <= m_Propiedades.count(); ++i) {
        if (!rt::trap(QStringLiteral("Obtener Tabla de Partidas"), [&] {
                const QString nombre = strPropiedad(std::int16_t(i));
                const std::int32_t partida = lngPartida(nombre);
                // Negative box numbers are skipped as well as 0, which is also the result of a
                // failed lngPartida.
                if (partida <= 0)
                    return;
                if (!p_booTexto && strTipoMemoria(nombre) == u"STR")
                    return;
                // p_booTexto is passed on as p_booValorRenta, so the flag that lets text
                // properties in also lets dates in.
                const QString texto = strValorTablaPartidas(nombre, p_Objeto, p_booTexto);
                // No row is made for a value without text, such as a zero amount or a false mark.
                if (texto.isEmpty())
                    return;
                auto fila = rt::newCollection();
                // The box number is stored as text, and again in the key: box 125 gives PARTIDA
                // "125" under "K_125".
                fila->add(QString::number(partida), QStringLiteral("PARTIDA"));
                fila->add(texto, QStringLiteral("VALOR"));
                p_TablaPartidas.add(fila, clave(partida));
            }))
            ok = false;
    }
    return ok;
}

// ---- Manager members -------------------------------------------------------------------

bool clsgestorObjetos::booObtenerMAC_IMP(const ValoresObjeto& p_ValoresObjeto, const QString& p_strNombreObjeto,
                                         rt::Collection& p_MAC_IMP, bool p_booUtilizarContadorAlternativo) const
{
    bool r = false;
    // The lookup of the definition is inside the trap too, so a failure there leaves r false with
    // nothing added.
    rt::trap(QStringLiteral("Obtener MAC_IMP"), [&] {
        r = definicion(p_strNombreObjeto)->booObtenerMAC_IMP(p_ValoresObjeto, p_MAC_IMP,
                                                            p_booUtilizarContadorAlternativo);
    });
    return r;
}

bool clsgestorObjetos::booObtenerMAC_FIC(const ValoresObjeto& p_ValoresObjeto, const QString& p_strNombreObjeto,
                                         rt::Collection& p_MAC_FIC,
                                         const rt::Variant& p_booUtilizarContadorAlternativo) const
{
    bool r = false;
    rt::trap(QStringLiteral("Obtener MAC_FIC"), [&] {
        const auto d = definicion(p_strNombreObjeto);
        // The flag arrives as a Variant and is converted before any text is added; a value that is
        // not convertible ends the call with false and leaves p_MAC_FIC as it was.
        const bool alternativo = comoLogico(p_booUtilizarContadorAlternativo);
        r = d->booObtenerMAC_FIC(p_ValoresObjeto, p_MAC_FIC, alternativo, m_edicion);
    });
    return r;
}

bool clsgestorObjetos::booObtenerTablaPartidas(const ValoresObjeto& p_ValoresObjeto, const QString& p_strNombreObjeto,
                                               rt::Collection& p_TablaPartidas, bool p_booTexto) const
{
    bool r = false;
    // The result is false if the definition is not obtained or if any single row failed, so false
    // does not mean that the table is empty.
    rt::trap(QStringLiteral("Obtener Tabla de Partidas"), [&] {
        r = definicion(p_strNombreObjeto)->booObtenerTablaPartidas(p_ValoresObjeto, p_TablaPartidas, p_booTexto);
    });
    return r;
}
