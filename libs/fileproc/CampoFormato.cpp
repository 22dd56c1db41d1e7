// The types of a field and the formatting of its value into its slot.
#include "Campo.h"

#include "AvisosFormatos.h"

#include "runtime/Chars.h"
#include "runtime/Error.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

#include <algorithm>

using fileproc::aviso;
using fileproc::avisoError;
using fileproc::Formateo;

namespace {

// Only ASCII 0 to 9 count; digits of other scripts, which Unicode also classes as digits, are
// refused and so cannot reach a record.
bool esDigito(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// An empty text passes, because the loop finds nothing to refuse. booFormatearValorNumerico relies
// on this to turn a blank unsigned value into zeros; where a digit is required, the caller has to
// check the length itself.
bool todoDigitos(QStringView s)
{
    for (QChar c : s)
        if (!esDigito(c))
            return false;
    return true;
}

// Leading zeros off, the last character always kept (digits only).
QStringView sinCerosIniciales(QStringView s)
{
    qsizetype k = 0;
    // Stopping one short of the end keeps a lone zero: "007" gives "7", "000" gives "0", and an
    // empty view stays empty.
    while (k + 1 < s.size() && s[k] == u'0')
        ++k;
    return s.mid(k);
}

// A number written as text split into sign, integer digits and decimal digits, zeros that
// carry nothing removed. False at the first character that cannot stand where it is.
bool descomponer(QStringView v, QChar separador, QStringView& signo, QStringView& entero, QStringView& decimales)
{
    const char16_t* p = v.utf16();
    const qsizetype n = v.size();
    const char16_t sep = separador.unicode();
    qsizetype inicio = 0, punto = -1;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        if (c >= u'0' && c <= u'9')
            continue;
        // A sign is accepted at the first character only, and a second separator falls through to
        // the refusal.
        if ((c == u'+' || c == u'-') && i == 0)
            inicio = 1;
        else if (c == sep && punto < 0)
            punto = i;
        else
            return false;
    }
    signo = inicio ? QStringView(p, 1) : QStringView();
    const qsizetype finEntero = punto < 0 ? n : punto;
    qsizetype e = inicio;
    while (e + 1 < finEntero && p[e] == u'0')
        ++e;
    entero = QStringView(p + e, finEntero - e);
    qsizetype d = punto < 0 ? 0 : n;
    // At least one decimal digit is kept when there was one, so "1.000" yields "0" rather than
    // nothing.
    while (punto >= 0 && d - 1 > punto + 1 && p[d - 1] == u'0')
        --d;
    decimales = punto < 0 ? QStringView() : QStringView(p + punto + 1, d - punto - 1);
    return true;
}

bool tieneControles(QStringView s)
{
    // Tab (9), line feed (10) and carriage return (13).
    for (QChar qc : s) {
        const char16_t c = qc.unicode();
        // The bound comes first because shifting by the full range of a UTF-16 unit would be
        // undefined; below 14 the mask has bits 9, 10 and 13 set.
        if (c < 14 && ((0x2600u >> c) & 1u))
            return true;
    }
    return false;
}

} // namespace

// ---- types and formatting ----

void ClsCampo::ObtenerListaTipos(rt::Collection& lista)
{
    // Whatever the caller's list held is dropped first, taking the entry at position 1 until none
    // is left, so repeated calls do not pile up types.
    while (lista.count() > 0)
        lista.remove(1);
    for (const char16_t* t : {u"TXT", u"NUM", u"NUM+-", u"DEC3+-", u"INE+", u"NE+", u"NNE+", u"NE+-", u"NNE+-",
                              u"CENT+-", u"CENT"})
        lista.add(rt::Variant(t));
}

// An unknown type shows its box on every call and still yields the stored kind. Code that must
// stay silent tests m_tipoConocido and reads m_formateo directly, as escribirSinAvisos does.
Formateo ClsCampo::formateo() const
{
    if (!m_tipoConocido)
        rt::showBox(QStringLiteral("Tipo de campo desconocido '") + m_tipo + u'\'', rt::BoxKind::None, QString());
    return m_formateo;
}

QString ClsCampo::strTipoFormateo() const
{
    switch (formateo()) {
    case Formateo::Txt: return QStringLiteral("FTO_TXT");
    case Formateo::Num: return QStringLiteral("FTO_NUM");
    case Formateo::NumSigno: return QStringLiteral("FTO_NUM+-");
    case Formateo::Dec3: return QStringLiteral("FTO_DEC3");
    case Formateo::Cent: return QStringLiteral("FTO_CENT");
    case Formateo::CentSigno: return QStringLiteral("FTO_CENT+-");
    }
    return QStringLiteral("FTO_TXT");
}

QString ClsCampo::strFormatearValor(const QString& valor) const
{
    QString salida;
    salida.reserve(lngLongRealCampo());
    agregarValorFormateado(salida, valor);
    return salida;
}

// Appends prefix, value and suffix to `salida`. A value that does not fit is replaced by the zero
// text of its type and then reported, so the fields after it keep their positions.
void ClsCampo::agregarValorFormateado(QString& salida, const QString& valor) const
{
    try {
        QString limpio;
        QStringView v(valor);
        // The copy is made only when there is something to remove; `limpio` is declared outside
        // this block because `v` goes on pointing into it.
        if (tieneControles(valor)) {
            limpio = valor;
            limpio.remove(u'\t').remove(u'\n').remove(u'\r');
            v = limpio;
        }
        // Asked once and kept, since a second call would show the unknown-type box again.
        const Formateo f = formateo();
        if (!m_prefijo.isEmpty())
            salida += m_prefijo;
        const qsizetype inicio = salida.size();
        salida.resize(inicio + std::max<qsizetype>(0, m_longitud));
        // The pointer is taken after the resize, which may move the text to another buffer.
        char16_t* hueco = reinterpret_cast<char16_t*>(salida.data()) + inicio;
        if (!escribirValor(f, v, hueco)) {
            // A failed attempt leaves the slot unspecified, so all of it is written again here.
            escribirTextoCero(f, hueco);
            QString mensaje;
            switch (f) {
            case Formateo::Txt: mensaje = QStringLiteral("Intenta asignar un valor erróneo '"); break;
            case Formateo::Num: mensaje = QStringLiteral("Intenta asignar un valor no numérico '"); break;
            case Formateo::NumSigno: mensaje = QStringLiteral("Intenta asignar un valor no numérico con signo '"); break;
            case Formateo::Dec3:
                mensaje = QStringLiteral("Intenta asignar un valor no numérico con 3 decimales '");
                break;
            case Formateo::Cent:
            case Formateo::CentSigno: mensaje = QStringLiteral("Intenta asignar un valor incorrecto '"); break;
            }
            const QString lugar = f == Formateo::Cent || f == Formateo::CentSigno
                                      ? QStringLiteral("' en el campo '")
                                      : QStringLiteral("' en un campo numérico '");
            aviso(mensaje + v.toString() + lugar + m_nombre + u'\'', QStringLiteral("Formatear Valor Fichero"));
        }
        if (!m_sufijo.isEmpty())
            salida += m_sufijo;
    } catch (...) {
        avisoError(QStringLiteral("Formatear Valor"));
    }
}

// Dec3 carries a sign and a written point with 3 decimals; both cent kinds have 2 decimals and no
// point in the slot, and only CentSigno keeps a sign.
bool ClsCampo::escribirValor(Formateo f, QStringView v, char16_t* hueco) const
{
    switch (f) {
    case Formateo::Txt: return booFormatearValorTexto(v, hueco);
    case Formateo::Num: return booFormatearValorNumerico(v, false, hueco);
    case Formateo::NumSigno: return booFormatearValorNumerico(v, true, hueco);
    case Formateo::Dec3: return booFormatearValorDecimal(v, 3, hueco, true, false);
    case Formateo::Cent: return booFormatearValorDecimal(v, 2, hueco, false, true);
    case Formateo::CentSigno: return booFormatearValorDecimal(v, 2, hueco, true, true);
    }
    return false;
}

void ClsCampo::escribirTextoCero(Formateo f, char16_t* hueco) const
{
    // The zero text of the type, cut to the field's length: a field too short for its sign
    // and point keeps its length all the same.
    const qsizetype l = std::max<qsizetype>(0, m_longitud);
    qsizetype k = 0;
    // Stops at the field's length and ignores a count of zero or less, so the `l - 1` and `l - 5`
    // below need no checks of their own.
    auto poner = [&](char16_t c, qsizetype veces = 1) {
        for (; veces > 0 && k < l; --veces)
            hueco[k++] = c;
    };
    switch (f) {
    case Formateo::Txt: poner(u' ', l); break;
    case Formateo::Num:
    case Formateo::Cent: poner(u'0', l); break;
    case Formateo::NumSigno:
    case Formateo::CentSigno:
        poner(u'+');
        poner(u'0', l - 1);
        break;
    case Formateo::Dec3:
        poner(u'+');
        // Five places go to the sign and ".000": length 8 gives "+000.000", while length 3 gives
        // "+.0".
        poner(u'0', l - 5);
        for (QChar c : QStringView(u".000"))
            poner(c.unicode());
        break;
    }
}

namespace {
// Both helpers move `out` past what they write, so consecutive calls fill the slot from left to
// right.
inline void copiar(char16_t*& out, QStringView s)
{
    out = rt::copyChars(out, s.utf16(), s.size());
}
inline void llenar(char16_t*& out, qsizetype n, char16_t c)
{
    for (; n > 0; --n)
        *out++ = c;
}
} // namespace

// Text never fails: with length 5, "abc" is padded to "abc  " and "abcdefg" is cut to "abcde"
// without notice.
bool ClsCampo::booFormatearValorTexto(QStringView valor, char16_t* hueco) const
{
    const qsizetype l = std::max<qsizetype>(0, m_longitud);
    const QStringView t = fileproc::trimBlanks(valor);
    if (t.size() < l) {
        copiar(hueco, t);
        llenar(hueco, l - t.size(), u' ');
    } else {
        copiar(hueco, t.left(l));
    }
    return true;
}

// Everything is checked before the first character is written. Leading zeros do not count towards
// the width, so "000123" fits a length of 3, but a number that is still too long is refused rather
// than cut. With length 5, "42" gives "00042", or "+0042" with sign.
bool ClsCampo::booFormatearValorNumerico(QStringView valor, bool conSigno, char16_t* hueco) const
{
    const qsizetype l = std::max<qsizetype>(0, m_longitud);
    QStringView t = fileproc::trimBlanks(valor);
    if (!conSigno) {
        if (!todoDigitos(t))
            return false;
        t = sinCerosIniciales(t);
        if (t.size() > l)
            return false;
        llenar(hueco, l - t.size(), u'0');
        copiar(hueco, t);
        return true;
    }
    char16_t signo = u'+';
    QStringView resto = t;
    if (t.isEmpty()) {
        // A blank signed value counts as zero and takes the plus sign; a sign with no digits after
        // it is refused below.
        resto = u"0";
    } else if (t[0] == u'+' || t[0] == u'-') {
        signo = t[0].unicode();
        resto = t.mid(1);
    }
    if (resto.isEmpty() || !todoDigitos(resto))
        return false;
    resto = sinCerosIniciales(resto);
    if (1 + resto.size() > l)
        return false;
    *hueco++ = signo;
    llenar(hueco, l - 1 - resto.size(), u'0');
    copiar(hueco, resto);
    return true;
}

bool ClsCampo::booFormatearValorDecimal(QStringView valor, int decimales, char16_t* hueco, bool conSigno,
                                        bool implicitos) const
{
    const qsizetype r = std::max<qsizetype>(0, m_longitud);
    // Room for integer digits once decimals, sign and point are taken out; the last term gives the
    // point's place back when it is not written. Length 8 as Dec3 leaves 8 - 3 - 2 = 3, so "-12.5"
    // becomes "-012.500"; length 6 as CentSigno leaves 6 - 2 - 2 + 1 = 3, giving "-01250".
    const qsizetype ancho = r - decimales - (conSigno ? 2 : 1) + (implicitos ? 1 : 0);
    QStringView signo, entero, decs;
    // The value is not trimmed here, so a space anywhere refuses it. Surplus decimals are refused,
    // not rounded: with 2 places "1.2500" passes as "25" but "1.255" does not. A slot too short
    // for its fixed parts makes `ancho` negative, which even an empty integer part exceeds.
    if (!descomponer(valor, u'.', signo, entero, decs) || decs.size() > decimales || entero.size() > ancho)
        return false;
    if (!conSigno) {
        // An unsigned field drops a plus sign but refuses a minus, even before zero.
        if (signo == u"-")
            return false;
        signo = QStringView();
    } else if (signo.isEmpty()) {
        signo = u"+";
    }
    copiar(hueco, signo);
    llenar(hueco, ancho - entero.size(), u'0');
    copiar(hueco, entero);
    if (!implicitos)
        *hueco++ = u'.';
    copiar(hueco, decs);
    llenar(hueco, decimales - decs.size(), u'0');
    return true;
}

// On false the prefix and part of the slot may already be written, so the caller must not use
// those characters.
bool ClsCampo::escribirSinAvisos(QStringView valor, char16_t* hueco) const
{
    // Numbers with tabs or line ends do not format as they are; only texts need the look.
    if (!m_tipoConocido || m_longitud < 0 || (m_formateo == Formateo::Txt && tieneControles(valor)))
        return false;
    copiar(hueco, m_prefijo);
    if (!escribirValor(m_formateo, valor, hueco))
        return false;
    // escribirValor received its own copy of the pointer, so the slot has to be stepped over here
    // before the suffix.
    hueco += m_longitud;
    copiar(hueco, m_sufijo);
    return true;
}

bool ClsCampo::booDescomponerNumero(QStringView valor, QChar separador, QString& signo, QString& entero,
                                    QString& decimales)
{
    QStringView s, e, d;
    const bool ok = descomponer(valor, separador, s, e, d);
    // Copied out of the views so that the results do not depend on the life of `valor`; after a
    // refusal all three come back empty.
    signo = s.toString();
    entero = e.toString();
    decimales = d.toString();
    return ok;
}

QString ClsCampo::strQuitarCerosIniciales(QStringView digitos)
{
    QString s = digitos.toString();
    // Zeros are blanked in place and the trim takes them off; the last character is never blanked,
    // so "000" ends as "0".
    for (qsizetype i = 0; i + 1 < s.size() && s[i] == u'0'; ++i)
        s[i] = u' ';
    return rt::trim(s);
}

QString ClsCampo::strQuitarCerosFinales(QStringView digitos)
{
    QString s = digitos.toString();
    // The first character is never blanked: "500" gives "5" and "000" gives "0".
    for (qsizetype i = s.size() - 1; i >= 1 && s[i] == u'0'; --i)
        s[i] = u' ';
    return rt::trim(s);
}

bool ClsCampo::booEsNumerico(QStringView texto)
{
    return todoDigitos(texto);
}

bool ClsCampo::booContenidoNumerico(QStringView texto)
{
    return todoDigitos(texto);
}

bool ClsCampo::booContenidoConSigno(QStringView texto)
{
    return texto.size() >= 2 && (texto[0] == u'+' || texto[0] == u'-') && todoDigitos(texto.mid(1));
}

bool ClsCampo::booContenidoDecimales(QStringView texto, int decimales)
{
    const qsizetype n = texto.size();
    for (qsizetype i = 1; i <= n; ++i) {
        const QChar c = texto[i - 1];
        if (i == 1) {
            if (c != u'+' && c != u'-')
                return false;
        } else if (i == n - decimales) {
            if (c != u'.')
                return false;
        } else if (!esDigito(c)) {
            return false;
        }
    }
    return true;
}

QString ClsCampo::strValorDefecto() const
{
    const QStringView ciego = fileproc::trimBlanks(m_ciego);
    // A blind value is returned as stored, untrimmed, and without asking for the type, so no
    // unknown-type box appears on this path. Blank or FILLER in any letter case means there is
    // none.
    if (!ciego.isEmpty() && ciego.compare(u"FILLER", Qt::CaseInsensitive) != 0)
        return m_ciego;
    switch (formateo()) {
    case Formateo::Num: return QStringLiteral("0");
    case Formateo::NumSigno: return QStringLiteral("+0");
    case Formateo::Dec3: return QStringLiteral("+0.000");
    // Text and both cent kinds default to an empty value, which formats as spaces or zeros but
    // fails booValidarObligatorio in a mandatory field; the defaults above pass it.
    default: return {};
    }
}
