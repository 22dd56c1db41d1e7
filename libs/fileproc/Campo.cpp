// One field of a record format: its description, its place in the record, its type with the
// marks around the value, and everything done to one field's text.
#include "FormatModel.h"

#include "runtime/Chars.h"
#include "runtime/Error.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

#include <algorithm>

#include <limits>
#include <typeinfo>

using fileproc::Formateo;

namespace {

void aviso(const QString& texto, const QString& titulo)
{
    rt::showBox(texto, rt::BoxKind::Information, titulo);
}

void avisoError(const QString& titulo)
{
    aviso(rt::currentError().description, titulo);
}

bool esDigito(QChar c)
{
    return c >= u'0' && c <= u'9';
}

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
        if (c < 14 && ((0x2600u >> c) & 1u))
            return true;
    }
    return false;
}

const QString kClaves[11] = {
    QStringLiteral("CPO_CON"), QStringLiteral("CPO_NOM"), QStringLiteral("CPO_TIP"), QStringLiteral("CPO_LON"),
    QStringLiteral("CPO_CIE"), QStringLiteral("CPO_DEF"), QStringLiteral("CPO_DES"), QStringLiteral("CPO_OBL"),
    QStringLiteral("CPO_OBJ"), QStringLiteral("CPO_PRO"), QStringLiteral("CPO_VIS"),
};

QString mayusculas(const QString& s)
{
    return rt::ucase(rt::trim(s));
}

bool esSi(const QString& s)
{
    return mayusculas(s) == u"S";
}

} // namespace

namespace fileproc {

QStringView trimBlanks(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == u' ')
        ++b;
    while (e > b && s[e - 1] == u' ')
        --e;
    return s.mid(b, e - b);
}

QString Entrada::strTipoObjeto() const
{
    return m_esTabla ? QStringLiteral("TABLA") : QStringLiteral("CAMPO");
}

} // namespace fileproc

// ---- description ----

void ClsCampo::AsignarPropiedades(const rt::Collection& descripcion, bool porClave)
{
    for (int i = 0; i < 11; ++i) {
        try {
            const rt::Variant& item = porClave ? descripcion.item(kClaves[i]) : descripcion.item(i + 2);
            const QString v = item.toText();
            switch (i) {
            case 0:
                m_contador = rt::isNumeric(v) ? rt::clng(v) : 0;
                m_claveContador = rt::CollectionKey(QStringLiteral("K_") + QString::number(m_contador));
                break;
            case 1:
                m_nombre = mayusculas(v);
                m_claveNombre = rt::CollectionKey(rt::trim(m_nombre));
                break;
            case 2: asignarTipo(mayusculas(v)); break;
            case 3:
                if (rt::isNumeric(v))
                    m_longitud = rt::cint(v);
                break;
            case 4: m_ciego = mayusculas(v); break;
            case 5: m_defineTipo = esSi(v); break;
            case 6: m_descripcion = v; break;
            case 7: m_obligatorio = esSi(v); break;
            case 8:
                m_objeto = mayusculas(v);
                m_claveObjeto = rt::CollectionKey(m_objeto);
                break;
            case 9:
                m_propiedad = mayusculas(v);
                m_clavePropiedad = rt::CollectionKey(m_propiedad);
                break;
            case 10: m_visor = mayusculas(v); break;
            }
        } catch (...) {
            avisoError(QStringLiteral("Asignar Propiedades"));
        }
    }
}

void ClsCampo::asignarTipo(const QString& tipo)
{
    struct Tipo {
        const char16_t* codigo;
        Formateo formateo;
        const char16_t* prefijo;
        const char16_t* sufijo;
    };
    static const Tipo tipos[] = {
        {u"TXT", Formateo::Txt, u"", u""},          {u"NUM", Formateo::Num, u"", u""},
        {u"NUM+-", Formateo::NumSigno, u"", u""},   {u"DEC3+-", Formateo::Dec3, u"", u""},
        {u"CENT", Formateo::Cent, u"", u""},        {u"CENT+-", Formateo::CentSigno, u"", u""},
        {u"NE+", Formateo::Num, u"*@+", u"#"},      {u"NNE+", Formateo::Num, u"*&+", u"#"},
        {u"INE+", Formateo::Num, u"*\\+", u"#"},    {u"NE+-", Formateo::NumSigno, u"*@", u"#"},
        {u"NNE+-", Formateo::NumSigno, u"*&", u"#"},
    };
    m_tipo = tipo;
    m_formateo = Formateo::Txt;
    m_tipoConocido = false;
    m_prefijo.clear();
    m_sufijo.clear();
    for (const Tipo& t : tipos) {
        if (tipo == QStringView(t.codigo)) {
            m_formateo = t.formateo;
            m_tipoConocido = true;
            m_prefijo = QString::fromUtf16(t.prefijo);
            m_sufijo = QString::fromUtf16(t.sufijo);
            break;
        }
    }
}

// ---- positions ----

namespace {
std::int64_t inicioEnFila(std::int32_t posicion, std::int32_t fila, std::int32_t longitudFila)
{
    return std::int64_t(posicion) + std::int64_t(fila - 1) * longitudFila;
}
bool cabe32(std::int64_t v)
{
    return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
}
const QString kFilaNecesaria = QStringLiteral("Debe especificar el número de la fila del campo que desea recuperar.");
} // namespace

std::int32_t ClsCampo::lngPosicionInicial(std::int32_t fila) const
{
    if (!m_enTabla)
        return m_posicion;
    if (fila <= 0) {
        aviso(kFilaNecesaria, QStringLiteral("Posición Inicial"));
        return 0;
    }
    const std::int64_t p = inicioEnFila(m_posicion, fila, m_longitudFila);
    if (!cabe32(p)) {
        aviso(rt::errorDescription(rt::errOverflow), QStringLiteral("lngPosicionInicial"));
        return 0;
    }
    return std::int32_t(p);
}

std::int32_t ClsCampo::lngPosicionFinal(std::int32_t fila) const
{
    std::int64_t p = m_posicion;
    if (m_enTabla) {
        if (fila <= 0) {
            aviso(kFilaNecesaria, QStringLiteral("Posición Inicial"));
            return 0;
        }
        p = inicioEnFila(m_posicion, fila, m_longitudFila);
    }
    p += lngLongRealCampo();
    if (!cabe32(p)) {
        aviso(rt::errorDescription(rt::errOverflow), QStringLiteral("lngPosicionFinal"));
        return 0;
    }
    return std::int32_t(p);
}

bool ClsCampo::booAgregar_LngIni_Campos(bool enTabla, std::int32_t& posicion, std::int32_t longitudFila)
{
    m_enTabla = enTabla;
    m_posicion = posicion;
    m_longitudFila = enTabla ? longitudFila : 0;
    bool ok = true;
    if (enTabla && longitudFila == 0) {
        aviso(QStringLiteral("La longitud de la fila no puede ser 0 en un campo de una tabla."),
              QStringLiteral("Establecer posiciones iniciales"));
        ok = false;
    }
    const std::int64_t siguiente = std::int64_t(posicion) + lngLongRealCampo();
    if (!cabe32(siguiente)) {
        aviso(rt::errorDescription(rt::errOverflow), QStringLiteral("lngPosicionInicial"));
        return false;
    }
    posicion = std::int32_t(siguiente);
    return ok;
}

QStringView ClsCampo::vistaValor(const QString& registro, std::int32_t fila) const
{
    const std::int32_t inicio = m_enTabla ? lngPosicionInicial(fila) : m_posicion;
    const std::int32_t longitud = lngLongRealCampo();
    if (inicio < 1 || longitud < 0 || inicio - 1 > registro.size())
        return {};
    // Cut at the record's end, like mid().
    const qsizetype desde = inicio - 1;
    return QStringView(registro.constData() + desde, std::min<qsizetype>(longitud, registro.size() - desde));
}

QString ClsCampo::strExtraerValor(const QString& registro, std::int32_t fila) const
{
    return vistaValor(registro, fila).toString();
}

// ---- types and formatting ----

void ClsCampo::ObtenerListaTipos(rt::Collection& lista)
{
    while (lista.count() > 0)
        lista.remove(1);
    for (const char16_t* t : {u"TXT", u"NUM", u"NUM+-", u"DEC3+-", u"INE+", u"NE+", u"NNE+", u"NE+-", u"NNE+-",
                              u"CENT+-", u"CENT"})
        lista.add(rt::Variant(t));
}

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

void ClsCampo::agregarValorFormateado(QString& salida, const QString& valor) const
{
    try {
        QString limpio;
        QStringView v(valor);
        if (tieneControles(valor)) {
            limpio = valor;
            limpio.remove(u'\t').remove(u'\n').remove(u'\r');
            v = limpio;
        }
        const Formateo f = formateo();
        if (!m_prefijo.isEmpty())
            salida += m_prefijo;
        const qsizetype inicio = salida.size();
        salida.resize(inicio + std::max<qsizetype>(0, m_longitud));
        char16_t* hueco = reinterpret_cast<char16_t*>(salida.data()) + inicio;
        if (!escribirValor(f, v, hueco)) {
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
        poner(u'0', l - 5);
        for (QChar c : QStringView(u".000"))
            poner(c.unicode());
        break;
    }
}

namespace {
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
    const qsizetype ancho = r - decimales - (conSigno ? 2 : 1) + (implicitos ? 1 : 0);
    QStringView signo, entero, decs;
    if (!descomponer(valor, u'.', signo, entero, decs) || decs.size() > decimales || entero.size() > ancho)
        return false;
    if (!conSigno) {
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

bool ClsCampo::escribirSinAvisos(QStringView valor, char16_t* hueco) const
{
    // Numbers with tabs or line ends do not format as they are; only texts need the look.
    if (!m_tipoConocido || m_longitud < 0 || (m_formateo == Formateo::Txt && tieneControles(valor)))
        return false;
    copiar(hueco, m_prefijo);
    if (!escribirValor(m_formateo, valor, hueco))
        return false;
    hueco += m_longitud;
    copiar(hueco, m_sufijo);
    return true;
}

bool ClsCampo::booDescomponerNumero(QStringView valor, QChar separador, QString& signo, QString& entero,
                                    QString& decimales)
{
    QStringView s, e, d;
    const bool ok = descomponer(valor, separador, s, e, d);
    signo = s.toString();
    entero = e.toString();
    decimales = d.toString();
    return ok;
}

QString ClsCampo::strQuitarCerosIniciales(QStringView digitos)
{
    QString s = digitos.toString();
    for (qsizetype i = 0; i + 1 < s.size() && s[i] == u'0'; ++i)
        s[i] = u' ';
    return rt::trim(s);
}

QString ClsCampo::strQuitarCerosFinales(QStringView digitos)
{
    QString s = digitos.toString();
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
    if (!ciego.isEmpty() && ciego.compare(u"FILLER", Qt::CaseInsensitive) != 0)
        return m_ciego;
    switch (formateo()) {
    case Formateo::Num: return QStringLiteral("0");
    case Formateo::NumSigno: return QStringLiteral("+0");
    case Formateo::Dec3: return QStringLiteral("+0.000");
    default: return {};
    }
}

// ---- building ----

namespace {
const QString kObligatorio = QStringLiteral("es obligatorio. No tiene valor");
const QString kValorFichero = QStringLiteral("Valor Fichero");
const QString kCargaMaestro = QStringLiteral("Carga Maestro");

// The value as text; false when it has no text form (an object).
bool comoTexto(const rt::Variant& v, QString& texto)
{
    if (v.isString()) {
        texto = v.asString();
        return true;
    }
    if (v.isObject())
        return false;
    texto = v.toText();
    return true;
}
} // namespace

void ClsCampo::valorFicheroPorContador(const rt::Collection& valores, QString& salida) const
{
    if (m_contador == 0) {
        agregarValorFormateado(salida, strValorDefecto());
        return;
    }
    // The value found is used in place; only values that are not texts are converted. The
    // default is worked out only when it is needed (always for an unknown type, whose box
    // comes first).
    QString defecto;
    const QString* valor = nullptr;
    if (!m_tipoConocido) {
        defecto = strValorDefecto();
        valor = &defecto;
    }
    QString convertido;
    const rt::Variant* v = valores.find(m_claveContador);
    bool encontrado = v != nullptr;
    if (encontrado) {
        if (v->isString())
            valor = &v->asString();
        else if ((encontrado = comoTexto(*v, convertido)))
            valor = &convertido;
    }
    if (!valor) {
        defecto = strValorDefecto();
        valor = &defecto;
    }
    const bool conValor = booValidarObligatorio(*valor);
    if (!conValor)
        aviso(QStringLiteral("El campo ") + m_nombre + kObligatorio, kCargaMaestro);
    if (!encontrado || !conValor)
        aviso(QStringLiteral("No se encuentra el contador '") + QString::number(m_contador) +
                  QStringLiteral("' en el objeto '") + m_objeto + QStringLiteral("'."),
              kValorFichero);
    agregarValorFormateado(salida, *valor);
}

void ClsCampo::valorFicheroPorObjetoyPropiedad(const rt::Collection& valores, QString& salida) const
{
    QString valor = strValorDefecto();
    if (!m_objeto.isEmpty() || !m_propiedad.isEmpty()) {
        bool encontrado = false;
        try {
            const auto objeto = valores.item(m_objeto).as<rt::Collection>();
            QString texto;
            if (!comoTexto(objeto->item(m_propiedad), texto))
                rt::throwError(rt::errTypeMismatch);
            valor = texto;
            encontrado = true;
        } catch (...) {
            avisoError(kValorFichero);
        }
        const bool conValor = booValidarObligatorio(valor);
        if (!conValor)
            aviso(QStringLiteral("El campo ") + m_nombre + kObligatorio, kCargaMaestro);
        if (!encontrado || !conValor)
            aviso(QStringLiteral("No se encuentra la propiedad '") + m_propiedad + QStringLiteral("' en el objeto '") +
                      m_objeto + QStringLiteral("'."),
                  kValorFichero);
    }
    agregarValorFormateado(salida, valor);
}

void ClsCampo::valorFicheroCol(const rt::Collection& valores, int posicion, QString& salida) const
{
    QString valor = strValorDefecto();
    if (posicion >= 1 && posicion <= valores.count()) {
        QString texto;
        if (comoTexto(valores.item(posicion), texto))
            valor = texto;
    }
    if (!booValidarObligatorio(valor))
        aviso(QStringLiteral("El campo ") + m_nombre + kObligatorio, kCargaMaestro);
    agregarValorFormateado(salida, valor);
}

void ClsCampo::valorFicheroPorNombre(const rt::Collection* fila, QString& salida) const
{
    // A text found under the field's name is used as it is (a known type has no box to show
    // while its default is worked out).
    if (m_tipoConocido && fila && fila->count() > 0) {
        const rt::Variant* v = fila->find(rt::trim(m_nombre));
        if (v && v->isString() && booValidarObligatorio(v->asString())) {
            agregarValorFormateado(salida, v->asString());
            return;
        }
    }
    QString valor = strValorDefecto();
    bool fallo = false;
    if (fila && fila->count() > 0) {
        try {
            QString texto;
            if (!comoTexto(fila->item(rt::trim(m_nombre)), texto))
                rt::throwError(rt::errTypeMismatch);
            valor = texto;
        } catch (...) {
            avisoError(kValorFichero);
            fallo = true;
        }
    }
    const bool conValor = booValidarObligatorio(valor);
    if (!conValor)
        aviso(QStringLiteral("El campo ") + m_nombre + kObligatorio, kCargaMaestro);
    if (fallo || !conValor)
        aviso(QStringLiteral("No se encuentra el Campo '") + m_nombre + QStringLiteral("' en el objeto '") + m_objeto +
                  QStringLiteral("'."),
              kValorFichero);
    agregarValorFormateado(salida, valor);
}

// ---- building without boxes ----
//
// The same slots as the procedures above, for the common case where they show no box: the
// value is found, is text (or converts to text), is there when mandatory and formats as it
// is. Anything else answers false with nothing shown, and the caller builds the record the
// long way, boxes included.

namespace {
// The text of a value without a copy where it is one; false for an object.
bool textoDe(const rt::Variant& v, QString& convertido, const QString*& texto)
{
    if ((texto = v.stringIf()))
        return true;
    if (v.isObject())
        return false;
    convertido = v.toText();
    texto = &convertido;
    return true;
}
} // namespace

const rt::Collection* fileproc::comoColeccion(const rt::Variant& v)
{
    const rt::ObjectRef* o = v.objectIf();
    if (!o || !*o)
        return nullptr;
    const rt::Object* p = o->get();
    return typeid(*p) == typeid(rt::Collection) ? static_cast<const rt::Collection*>(p)
                                                 : dynamic_cast<const rt::Collection*>(p);
}

bool ClsCampo::escribirPorContador(const rt::Collection& valores, int& cursor, char16_t* hueco) const
{
    if (!m_tipoConocido)
        return false;
    if (m_contador == 0)
        return escribirSinAvisos(strValorDefecto(), hueco);
    const rt::Variant* v = valores.findFrom(m_claveContador, cursor);
    QString convertido;
    const QString* texto = nullptr;
    if (!v || !textoDe(*v, convertido, texto) || !booValidarObligatorio(*texto))
        return false;
    return escribirSinAvisos(*texto, hueco);
}

bool ClsCampo::escribirPorObjetoyPropiedad(const rt::Collection& valores, char16_t* hueco) const
{
    if (!m_tipoConocido)
        return false;
    if (m_objeto.isEmpty() && m_propiedad.isEmpty())
        return escribirSinAvisos(strValorDefecto(), hueco);
    const rt::Variant* v = valores.find(m_claveObjeto);
    const rt::Collection* objeto = v ? fileproc::comoColeccion(*v) : nullptr;
    const rt::Variant* p = objeto ? objeto->find(m_clavePropiedad) : nullptr;
    QString convertido;
    const QString* texto = nullptr;
    if (!p || !textoDe(*p, convertido, texto) || !booValidarObligatorio(*texto))
        return false;
    return escribirSinAvisos(*texto, hueco);
}

bool ClsCampo::escribirCol(const rt::Collection& valores, int posicion, char16_t* hueco) const
{
    if (!m_tipoConocido)
        return false;
    QString convertido;
    const QString* texto = nullptr;
    if (posicion < 1 || posicion > valores.count() || !textoDe(valores.item(posicion), convertido, texto)) {
        convertido = strValorDefecto();
        texto = &convertido;
    }
    return booValidarObligatorio(*texto) && escribirSinAvisos(*texto, hueco);
}

bool ClsCampo::escribirPorNombre(const rt::Collection* fila, int& cursor, char16_t* hueco) const
{
    if (!m_tipoConocido)
        return false;
    QString convertido;
    const QString* texto = nullptr;
    if (fila && fila->count() > 0) {
        const rt::Variant* v = fila->findFrom(m_claveNombre, cursor);
        if (!v || !textoDe(*v, convertido, texto))
            return false;
    } else {
        convertido = strValorDefecto();
        texto = &convertido;
    }
    return booValidarObligatorio(*texto) && escribirSinAvisos(*texto, hueco);
}

QString ClsCampo::strValorFichero_PorContador(const rt::Collection& valores) const
{
    QString s;
    valorFicheroPorContador(valores, s);
    return s;
}

QString ClsCampo::strValorFichero_PorObjetoyPropiedad(const rt::Collection& valores) const
{
    QString s;
    valorFicheroPorObjetoyPropiedad(valores, s);
    return s;
}

QString ClsCampo::strValorFichero_Col(const rt::Collection& valores, int posicion) const
{
    QString s;
    valorFicheroCol(valores, posicion, s);
    return s;
}

QString ClsCampo::strValorFichero_PorNombre(const rt::Collection& fila) const
{
    QString s;
    valorFicheroPorNombre(&fila, s);
    return s;
}

// ---- writing one field ----

bool ClsCampo::BooAsignarValor(QString& registro, const QString& valor, std::int32_t fila) const
{
    try {
        const std::int32_t inicio = lngPosicionInicial(fila);
        if (inicio < 1)
            return false;
        const std::int64_t fin = std::int64_t(inicio) + lngLongRealCampo();
        QString nuevo;
        nuevo.reserve(std::max<qsizetype>(registro.size(), qsizetype(fin)));
        nuevo += QStringView(registro).left(inicio - 1);
        agregarValorFormateado(nuevo, valor);
        if (fin - 1 < registro.size())
            nuevo += QStringView(registro).mid(qsizetype(fin - 1));
        registro = nuevo;
        return true;
    } catch (...) {
        avisoError(QStringLiteral("Asignar Valor"));
        return false;
    }
}

// ---- splitting ----

void ClsCampo::AgregarObjeto_Maestro(rt::Collection& valores) const
{
    if (!m_objeto.isEmpty() && !valores.contains(m_objeto))
        valores.add(rt::newCollection(), m_objeto);
}

bool ClsCampo::booCargar_Maestro(const QString& registro, std::int32_t fila, rt::Collection& valores,
                                 Maestro forma) const
{
    try {
        switch (forma) {
        case Maestro::MAO:
            if (!m_objeto.isEmpty() && !m_propiedad.isEmpty()) {
                const QString texto = strExtraerValor(registro, fila);
                // The object's collection, added when it is not there yet: one look-up.
                rt::CollectionRef objeto;
                if (const rt::Variant* o = valores.find(m_claveObjeto)) {
                    objeto = o->as<rt::Collection>();
                } else {
                    objeto = rt::newCollection();
                    valores.add(rt::Variant(objeto), m_claveObjeto);
                }
                objeto->add(rt::Variant(texto), m_clavePropiedad);
            }
            break;
        case Maestro::MAP:
            if (!m_objeto.isEmpty() && !m_propiedad.isEmpty()) {
                auto terna = rt::newCollection();
                terna->add(m_objeto, QStringLiteral("OBJETO"));
                terna->add(m_propiedad, QStringLiteral("PROPIEDAD"));
                terna->add(strExtraerValor(registro, fila), QStringLiteral("VALOR"));
                valores.add(terna);
            }
            break;
        case Maestro::MAC:
            if (m_contador != 0)
                valores.add(rt::Variant(strExtraerValor(registro, fila)), m_claveContador);
            break;
        }
        return true;
    } catch (...) {
        avisoError(kCargaMaestro);
        return false;
    }
}

bool ClsCampo::booPonerValorMAC(const QString& registro, rt::Collection& valores, int& n) const
{
    if (m_contador == 0)
        return true;
    try {
        valores.putText(n, vistaValor(registro, 0), &m_claveContador);
        ++n;
        return true;
    } catch (...) {
        avisoError(kCargaMaestro);
        return false;
    }
}

bool ClsCampo::booLlenarColeccion(const QString& registro, std::int32_t fila, rt::Collection& valores, int& n) const
{
    try {
        const QStringView texto = vistaValor(registro, fila);
        if (!booValidarObligatorio(texto)) {
            aviso(QStringLiteral("El campo ") + m_nombre + kObligatorio, kCargaMaestro);
            return false;
        }
        valores.putText(n, texto, nullptr);
        ++n;
        return true;
    } catch (...) {
        avisoError(QStringLiteral("Llenar_COL"));
        return false;
    }
}

bool ClsCampo::booFTO_CamposValoresCOL(const QString& registro, std::int32_t fila, rt::Collection& valores) const
{
    try {
        const QString nombre = fila != 0 ? m_nombre + QString::number(fila) : m_nombre;
        QString texto = strExtraerValor(registro, fila);
        if (!booValidarObligatorio(texto)) {
            aviso(QStringLiteral("El campo ") + m_nombre + kObligatorio, QStringLiteral("Carga Maestro Campos Valores"));
            return false;
        }
        auto par = rt::newCollection();
        par->add(nombre, QStringLiteral("CAMPO"));
        par->add(std::move(texto), QStringLiteral("VALOR"));
        valores.add(par);
        return true;
    } catch (...) {
        avisoError(QStringLiteral("FTO CamposValoresCOL"));
        return false;
    }
}

// ---- recognition and verification ----

bool ClsCampo::coincideConstante(const QString& registro) const
{
    if (m_posicion < 1)
        rt::throwError(rt::errInvalidCall);
    const QStringView texto = fileproc::trimBlanks(QStringView(registro).mid(m_posicion - 1, std::max(0, lngLongRealCampo())));
    const QStringView ciego = fileproc::trimBlanks(m_ciego);
    // Texts of plain ASCII compare as their capitals compare, without making them.
    auto ascii = [](QStringView t) {
        return std::all_of(t.begin(), t.end(), [](QChar c) { return c.unicode() < 0x80; });
    };
    if (texto.size() == ciego.size()) {
        auto mayuscula = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; };
        bool igual = true;
        qsizetype i = 0;
        for (; i < texto.size(); ++i) {
            const char16_t a = texto[i].unicode();
            const char16_t b = ciego[i].unicode();
            if (a >= 0x80 || b >= 0x80)
                break;
            if (a != b && mayuscula(a) != mayuscula(b))
                igual = false;
        }
        if (i == texto.size())
            return igual;
    }
    if (texto == ciego)
        return true;
    if (ascii(texto) && ascii(ciego))
        return texto.compare(ciego, Qt::CaseInsensitive) == 0;
    return rt::ucase(texto.toString()) == rt::ucase(ciego.toString());
}

bool ClsCampo::booVerificarRegistro(const QString& registro, std::int32_t fila, rt::Collection& errores)
{
    try {
        const QStringView texto = vistaValor(registro, fila);
        // The place in the record, written only into a fault found.
        const std::int32_t inicial = lngPosicionInicial(fila);
        const auto posicion = [inicial] { return u' ' + QString::number(inicial); };
        bool ok = true;
        auto falta = [&](const QString& t) {
            errores.add(t);
            ok = false;
        };
        if (m_obligatorio && texto.isEmpty())
            falta(QStringLiteral("El campo ") + m_nombre + QStringLiteral("es obligatorio. No tiene valor."));
        if (!m_prefijo.isEmpty() && !texto.startsWith(m_prefijo))
            falta(QStringLiteral("El prefijo de campo no es correcto ") + m_nombre + posicion());
        if (!m_sufijo.isEmpty() && !texto.endsWith(m_sufijo))
            falta(QStringLiteral("El sufijo de campo no es correcto ") + m_nombre + posicion());
        const QStringView parte = texto.mid(m_prefijo.size(), std::max<qsizetype>(0, m_longitud));
        switch (formateo()) {
        case Formateo::Num:
            if (!booContenidoNumerico(parte))
                falta(QStringLiteral("Contenido Alfanumerico en un Campo numérico ") + m_nombre + posicion());
            break;
        case Formateo::NumSigno:
            if (!booContenidoConSigno(parte))
                falta(QStringLiteral("Contenido Erroneo en un Campo numérico con signo") + m_nombre + posicion());
            break;
        case Formateo::Dec3:
            if (!booContenidoDecimales(parte, 3))
                falta(QStringLiteral("Contenido Erroneo en un Campo numérico con 3 decimales") + m_nombre + posicion());
            break;
        default: break;
        }
        return ok;
    } catch (...) {
        avisoError(QStringLiteral("Verificar Registro_Campo"));
        return false;
    }
}
