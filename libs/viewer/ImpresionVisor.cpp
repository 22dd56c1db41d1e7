/*
 * Lays records out as fixed-width text lines for printing, with a block of titles whenever the
 * record type changes. Titles and values take their width from anchoColumna, which is what keeps
 * them in the same columns. ComponedorImpresion remembers the last type and the indentation that
 * goes with it. cabecera sets that indentation and registro uses it, so for a new type cabecera
 * has to run first, as lineas does.
 */
#include "ImpresionVisor.h"

#include "BFG_FOR.h"
#include "BFG_STR.h"
#include "runtime/Error.h"
#include "runtime/Text.h"

#include <algorithm>

namespace visor {
namespace {

const QString kImporte = QStringLiteral("IMPORTE");

QStringList elementos(const QString& tipoVisor)
{
    rt::Collection partes;
    DescomponerCadena(tipoVisor, QStringLiteral(","), partes, 0, true, false);
    QStringList r;
    for (int i = 1; i <= partes.count(); ++i)
        r << partes.item(i).toText();
    return r;
}

bool oculto(const QString& tipoVisor)
{
    // A single FILLER or OCULTO among the elements hides the field, whatever else is listed with
    // it.
    for (const QString& e : elementos(tipoVisor)) {
        const QString u = rt::trim(e).toUpper();
        if (u == QLatin1String("FILLER") || u == QLatin1String("OCULTO"))
            return true;
    }
    return false;
}

// The number a text begins with (blanks ignored, a sign allowed), as plain number text.
QString numeroInicial(const QString& texto)
{
    QString t;
    for (QChar c : texto)
        if (c != u' ')
            t += c;
    qsizetype i = 0;
    QString signo;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) {
        if (t[i] == u'-')
            signo = QStringLiteral("-");
        ++i;
    }
    QString digitos;
    while (i < t.size() && t[i] >= u'0' && t[i] <= u'9')
        digitos += t[i++];
    // Reading stops at the first character that is not a digit, and leading zeros go: "- 0012,5"
    // gives "-12" and "+7" gives "7".
    while (digitos.size() > 1 && digitos.front() == u'0')
        digitos.remove(0, 1);
    // Zero loses its sign, and a text without leading digits counts as zero. Callers can therefore
    // test for zero by comparing with "0".
    if (digitos.isEmpty() || digitos == QLatin1String("0"))
        return QStringLiteral("0");
    return signo + digitos;
}

// An amount in cents given as its number text ("-" and digits, "0" for zero) as its screen text:
// "." between thousands, "," and two decimals, "-" in front; empty for zero. Written from the
// digits, so that every amount a field can hold prints (a number of any length).
QString importeDeCentimos(const QString& numero)
{
    if (numero == QLatin1String("0"))
        return {};
    const bool negativo = numero.startsWith(u'-');
    // Padding to three digits leaves at least one before the comma: "-5" becomes "005" and then
    // "-0,05", while "1234567" gives "12.345,67".
    const QString digitos = (negativo ? numero.mid(1) : numero).rightJustified(3, u'0');
    return (negativo ? QStringLiteral("-") : QString()) +
           strIncorporarSeparadoresDeMiles(digitos.left(digitos.size() - 2), QStringLiteral(".")) + u',' +
           digitos.right(2);
}

// The words of a field's title.
QStringList palabras(const DefinicionCampo& c) { return c.descripcion.simplified().split(u' ', Qt::SkipEmptyParts); }

// The width of a column: its print width, or its title's longest word where that is longer.
std::int32_t anchoColumna(const DefinicionCampo& c)
{
    std::int32_t ancho = lngLongitudCampo(c.tipoVisor, c.longitud);
    for (const QString& p : palabras(c))
        ancho = std::max(ancho, std::int32_t(p.size()));
    return ancho;
}

// A field's title cut between words into lines no longer than its column.
QStringList lineasTitulo(const DefinicionCampo& c)
{
    const std::int32_t ancho = anchoColumna(c);
    QStringList lineas;
    for (const QString& p : palabras(c)) {
        // The 1 is the blank between words. With a width of 7, "Num Factura" would need 11 and
        // takes two lines. No single word overflows, as anchoColumna is at least as wide as the
        // longest one.
        if (!lineas.isEmpty() && lineas.back().size() + 1 + p.size() <= ancho)
            lineas.back() += u' ' + p;
        else
            lineas << p;
    }
    return lineas;
}

QString rellenar(const QString& texto, bool ceros, bool derecha, std::int32_t ancho)
{
    return strJustificar(texto, ceros ? bfg_str::kJustNumero : bfg_str::kJustTexto, derecha ? bfg_str::kAlinDerecha : bfg_str::kAlinIzquierda,
                         ancho);
}

} // namespace

std::vector<DefinicionCampo> definiciones(const rt::Collection& descripciones)
{
    std::vector<DefinicionCampo> r;
    r.reserve(std::size_t(descripciones.count()));
    // The order of the layout is kept, because the values are later paired with these definitions
    // by index.
    for (int i = 1; i <= descripciones.count(); ++i) {
        const auto d = descripciones.object<rt::Collection>(i);
        r.push_back({std::int32_t(d->item(5).toDouble()), d->item(9).toText(), d->item(13).toText()});
    }
    return r;
}

std::int32_t lngLongitudCampo(const QString& tipoVisor, std::int32_t longitud)
{
    // An amount needs room for its separators: a length of 9 gives 9 + 3 + 1 = 13, which holds
    // "-1.234.567,89" exactly.
    return tipoVisor.contains(kImporte) ? longitud + longitud / 3 + 1 : longitud;
}

QStringList TiposVisor()
{
    return {kImporte,
            QStringLiteral("NUMERO"),
            QStringLiteral("CODIGO_DER"),
            QStringLiteral("CODIGO_IZQ"),
            QStringLiteral("NUMERO_CERO"),
            QStringLiteral("FILLER"),
            QStringLiteral("OCULTO")};
}

// Gives one line of a field's title, padded to its column. A line past the end of the title comes
// out as blanks, and a hidden field gives an empty text. Amount titles go to the right, above
// their right-aligned figures.
QString strFormateoValor(const std::vector<DefinicionCampo>& campos, int campo, int linea)
{
    QString r;
    rt::trap(QStringLiteral("Formateo Valor"), [&] {
        const DefinicionCampo& c = campos.at(std::size_t(campo));
        if (oculto(c.tipoVisor))
            return;
        const std::int32_t ancho = anchoColumna(c);
        const QString t = lineasTitulo(c).value(linea);
        const bool derecha = c.tipoVisor.contains(kImporte);
        r = derecha ? t.rightJustified(ancho) : t.leftJustified(ancho);
    });
    return r;
}

QStringList strComponerTitulos(const std::vector<DefinicionCampo>& campos)
{
    // The tallest visible title sets the number of lines, with a minimum of one.
    qsizetype lineas = 1;
    for (const DefinicionCampo& c : campos)
        if (!oculto(c.tipoVisor))
            lineas = std::max(lineas, lineasTitulo(c).size());
    QStringList r;
    for (int n = 0; n < lineas; ++n) {
        QString linea;
        // Hidden fields still add their separating blank, as they do in strComponerRegistro;
        // dropping it in one place alone would shift the columns after it.
        for (std::size_t i = 0; i < campos.size(); ++i)
            linea += strFormateoValor(campos, int(i), n) + QLatin1Char(' ');
        r << linea;
    }
    return r;
}

QString strFormatearValor(const DefinicionCampo& campo, const QString& texto)
{
    const std::int32_t ancho = anchoColumna(campo);
    QString tipo;
    const QStringList tipos = TiposVisor();
    for (const QString& e : elementos(campo.tipoVisor)) {
        for (const QString& nombre : tipos)
            if (e.startsWith(nombre)) {
                // The whole element is kept, not the name it matched. "NUMERO_CERO" also begins
                // with "NUMERO", and keeping just the match would make its zeros print as blanks.
                // The first recognised element decides and the rest are not looked at.
                tipo = rt::trim(e).toUpper();
                break;
            }
        if (!tipo.isEmpty())
            break;
    }
    const QString numero = numeroInicial(texto);
    if (tipo == QLatin1String("IMPORTE"))
        return rellenar(importeDeCentimos(numero), false, true, ancho);
    if (tipo == QLatin1String("CODIGO_IZQ"))
        return rellenar(numero, true, false, ancho);
    if (tipo == QLatin1String("CODIGO_DER"))
        return rellenar(numero, true, true, ancho);
    // A zero is left blank here, whereas NUMERO_CERO prints it as "0".
    if (tipo == QLatin1String("NUMERO"))
        return rellenar(numero == QLatin1String("0") ? QString() : numero, false, true, ancho);
    if (tipo == QLatin1String("NUMERO_CERO"))
        return rellenar(numero, false, true, ancho);
    if (tipo == QLatin1String("FILLER") || tipo == QLatin1String("OCULTO"))
        return {};
    // Without a recognised type the text goes out as it came, not reduced to a number.
    return rellenar(texto, false, false, ancho);
}

QString strComponerRegistro(const QStringList& valores, const std::vector<DefinicionCampo>& campos)
{
    QString linea;
    rt::trap(QStringLiteral("Componer Registro"), [&] {
        QString r;
        for (std::size_t i = 0; i < campos.size(); ++i) {
            // Without values the line is made of titles. When there are fewer values than fields,
            // the missing ones are formatted as empty texts.
            r += valores.isEmpty() ? strFormateoValor(campos, int(i))
                                   : strFormatearValor(campos[i], valores.value(qsizetype(i)));
            r += QLatin1Char(' ');
        }
        // Assigned only once every field is done, so an error halfway does not leave a partial
        // line in the result.
        linea = r;
    });
    return linea;
}

std::vector<LineaImpresa> ComponedorImpresion::cabecera(const QString& tipo, const std::vector<DefinicionCampo>& campos)
{
    std::vector<LineaImpresa> r;
    // m_primero makes the first record print its titles even if its type equals the initial
    // m_anterior. While the type repeats, nothing is returned and the indentation stays.
    if (m_primero || tipo != m_anterior) {
        m_primero = false;
        m_anterior = tipo;
        int nivel = int(rt::roundHalfEven(rt::val(tipo)));
        if (tipo == m_desconocido)
            nivel = 2;
        // Two blanks for each level: type "3" is indented by 6 and the unknown type, taken as
        // level 2, by 4. A negative number counts as 0.
        m_sangria = QString(2 * std::max(nivel, 0), QLatin1Char(' '));
        r.push_back({true, QString(), 7});
        qsizetype guiones = 0;
        for (const QString& titulos : strComponerTitulos(campos)) {
            r.push_back({true, m_sangria + titulos, m_tamano});
            // The rule of dashes is as long as the longest title line without its outer blanks.
            guiones = std::max(guiones, rt::trim(titulos).size());
        }
        r.push_back({true, m_sangria + QString(guiones, QLatin1Char('-')), m_tamano});
    }
    return r;
}

LineaImpresa ComponedorImpresion::registro(const std::vector<DefinicionCampo>& campos, const QStringList& valores) const
{
    return {false, m_sangria + strComponerRegistro(valores, campos), m_tamano};
}

std::vector<LineaImpresa> ComponedorImpresion::lineas(const QString& tipo, const std::vector<DefinicionCampo>& campos,
                                                      const QStringList& valores)
{
    // The titles come first on paper, and this call also sets the indentation that registro reads.
    std::vector<LineaImpresa> r = cabecera(tipo, campos);
    r.push_back(registro(campos, valores));
    return r;
}

} // namespace visor
