// One field of a record layout: its description, its place in the record, splitting a record
// into its values, recognition and verification. Its types and formatting are in
// CampoFormato.cpp, building file text from values in CampoFichero.cpp.
#include "Campo.h"

#include "AvisosFormatos.h"

#include "runtime/Error.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

#include <algorithm>
#include <limits>

using fileproc::aviso;
using fileproc::avisoError;
using fileproc::Formateo;
using fileproc::kCargaMaestro;
using fileproc::kObligatorio;

namespace {

// The index of a key here is also the case of the switch in AsignarPropiedades that stores its
// value, so the two must keep the same order.
const QString kClaves[11] = {
    QStringLiteral("CPO_CON"), QStringLiteral("CPO_NOM"), QStringLiteral("CPO_TIP"), QStringLiteral("CPO_LON"),
    QStringLiteral("CPO_CIE"), QStringLiteral("CPO_DEF"), QStringLiteral("CPO_DES"), QStringLiteral("CPO_OBL"),
    QStringLiteral("CPO_OBJ"), QStringLiteral("CPO_PRO"), QStringLiteral("CPO_VIS"),
};

QString mayusculas(const QString& s)
{
    return rt::ucase(rt::trim(s));
}

// Blanks and case are ignored, so " s " counts as yes; every other text, the empty one included,
// counts as no.
bool esSi(const QString& s)
{
    return mayusculas(s) == u"S";
}

} // namespace

// ---- description ----

void ClsCampo::AsignarPropiedades(const rt::Collection& descripcion, bool porClave)
{
    // The try block sits inside the loop, so a property that cannot be read shows its box and the
    // remaining ones are still assigned.
    for (int i = 0; i < 11; ++i) {
        try {
            // Without keys the properties are taken by place, from item 2 (case 0) to item 12
            // (case 10); item 1 is not read here.
            const rt::Variant& item = porClave ? descripcion.item(kClaves[i]) : descripcion.item(i + 2);
            const QString v = item.toText();
            switch (i) {
            case 0:
                // A counter that is not numeric becomes 0, which booCargar_Maestro (MAC) and
                // booPonerValorMAC take as a field with no value to store.
                m_contador = rt::isNumeric(v) ? rt::clng(v) : 0;
                // The collection keys are built once here, so that splitting each record need not
                // build them again; counter 7 gives "K_7". A key must be renewed whenever the
                // member it comes from changes.
                m_claveContador = rt::CollectionKey(QStringLiteral("K_") + QString::number(m_contador));
                break;
            case 1:
                m_nombre = mayusculas(v);
                m_claveNombre = rt::CollectionKey(rt::trim(m_nombre));
                break;
            case 2: asignarTipo(mayusculas(v)); break;
            case 3:
                // A length that is not numeric leaves m_longitud as it was, unlike the counter,
                // which goes back to 0.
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

// The match is exact, so the type must arrive trimmed and in capitals, as AsignarPropiedades
// passes it.
void ClsCampo::asignarTipo(const QString& tipo)
{
    struct Tipo {
        const char16_t* codigo;
        Formateo formateo;
        const char16_t* prefijo;
        const char16_t* sufijo;
    };
    // Several codes share one format and differ only in the marks around the digits, which
    // booVerificarRegistro checks. In "INE+" the backslash is escaped, so its prefix has three
    // characters, like that of "NE+".
    static const Tipo tipos[] = {
        {u"TXT", Formateo::Txt, u"", u""},          {u"NUM", Formateo::Num, u"", u""},
        {u"NUM+-", Formateo::NumSigno, u"", u""},   {u"DEC3+-", Formateo::Dec3, u"", u""},
        {u"CENT", Formateo::Cent, u"", u""},        {u"CENT+-", Formateo::CentSigno, u"", u""},
        {u"NE+", Formateo::Num, u"*@+", u"#"},      {u"NNE+", Formateo::Num, u"*&+", u"#"},
        {u"INE+", Formateo::Num, u"*\\+", u"#"},    {u"NE+-", Formateo::NumSigno, u"*@", u"#"},
        {u"NNE+-", Formateo::NumSigno, u"*&", u"#"},
    };
    // Everything is reset before the search, so a code outside the table leaves a text field
    // without prefix or suffix, with m_tipoConocido false, and nothing remains of an earlier type.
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
// Rows count from 1: a field at position 5 in rows of 20 characters starts, in row 3, at 5 + 2 *
// 20 = 45. The product is made in 64 bits because it can exceed 32; callers check the result with
// cabe32 and rule out rows below 1 beforehand.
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

// Outside a table the row is ignored. In a table, a row below 1 or a result beyond 32 bits shows a
// box and gives 0, which vistaValor turns into an empty value because positions start at 1.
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

// The result is the start plus the real length, that is, the position just after the field's last
// character: a field of 3 characters at position 5 gives 8. Failures show a box and give 0, as in
// lngPosicionInicial.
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

// Places the field at posicion and moves posicion on to where the next field starts, so fields
// must be added in record order: position 1 and a real length of 10 leave 11. A table row of
// length 0 gives false but still advances; an overflow gives false and leaves posicion untouched,
// though the field's own place is already set.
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

// The view points into the text of registro, so it must not outlive that string or any change to
// it. A record that ends inside the field gives what there is: with 10 characters, a start of 8
// and a length of 5, the view holds min(5, 3) = 3.
QStringView ClsCampo::vistaValor(const QString& registro, std::int32_t fila) const
{
    const std::int32_t inicio = m_enTabla ? lngPosicionInicial(fila) : m_posicion;
    const std::int32_t longitud = lngLongRealCampo();
    // A start one past the end passes this test and gives an empty view through the cut below.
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
// ---- splitting ----

void ClsCampo::AgregarObjeto_Maestro(rt::Collection& valores) const
{
    if (!m_objeto.isEmpty() && !valores.contains(m_objeto))
        valores.add(rt::newCollection(), m_objeto);
}

// The form decides the shape of the result: MAO files the value under its property inside a
// collection per object, MAP appends a separate object, property and value triple, and MAC files
// it under the counter's key. A field lacking the names or counter its form needs is skipped and
// still counts as success; an exception shows a box and gives false.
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

// The caller carries n from field to field as the place to write in valores. It advances only once
// the value is stored, so a field without a counter, or one that fails, uses up no place. The row
// passed is 0, which only fields outside a table ignore.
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
        // The check comes before storing, so a refused field leaves both valores and n as they
        // were.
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
        // The row number is joined to the name to tell the rows of a table apart: field IMPORTE in
        // row 3 becomes "IMPORTE3", while row 0 keeps the plain name.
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
    // This error is not caught here and reaches the caller, unlike those of the loading methods,
    // which end in a box and false.
    if (m_posicion < 1)
        rt::throwError(rt::errInvalidCall);
    // A negative length would make mid() take the rest of the record, hence the floor of 0. The
    // position is used without a row, so for a table field it is the first row that is compared.
    const QStringView texto = fileproc::trimBlanks(QStringView(registro).mid(m_posicion - 1, std::max(0, lngLongRealCampo())));
    const QStringView ciego = fileproc::trimBlanks(m_ciego);
    // Texts of plain ASCII compare as their capitals compare, without making them.
    auto ascii = [](QStringView t) {
        return std::all_of(t.begin(), t.end(), [](QChar c) { return c.unicode() < 0x80; });
    };
    // Texts of equal length are compared in one pass without copies. A difference does not end the
    // loop, because a character outside ASCII further on voids this verdict and leaves the answer
    // to the full comparison below.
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
        // The whole text was ASCII, so the verdict holds: "Ab1" equals "AB1". Two blank texts also
        // end here and match, whereas "año" against "AÑO" stops at index 1 and goes on.
        if (i == texto.size())
            return igual;
    }
    if (texto == ciego)
        return true;
    // ASCII texts of equal length were settled above, so those that get here differ in length and
    // the answer is false, without building capitals.
    if (ascii(texto) && ascii(ciego))
        return texto.compare(ciego, Qt::CaseInsensitive) == 0;
    return rt::ucase(texto.toString()) == rt::ucase(ciego.toString());
}

// Checks go on after a fault, so errores receives all those found in the field, added to whatever
// it already held. An exception shows a box and also gives false, possibly with some faults
// already added.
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
        // Empty means no characters at all, as when the record ends before the field; a field full
        // of blanks passes this check.
        if (m_obligatorio && texto.isEmpty())
            falta(QStringLiteral("El campo ") + m_nombre + QStringLiteral("es obligatorio. No tiene valor."));
        if (!m_prefijo.isEmpty() && !texto.startsWith(m_prefijo))
            falta(QStringLiteral("El prefijo de campo no es correcto ") + m_nombre + posicion());
        if (!m_sufijo.isEmpty() && !texto.endsWith(m_sufijo))
            falta(QStringLiteral("El sufijo de campo no es correcto ") + m_nombre + posicion());
        // m_longitud counts only the contents, without prefix or suffix: for "NE+" with length 8,
        // "*@+00001234#" gives "00001234". The floor of 0 keeps a negative length from taking
        // everything up to the end.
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
        // The contents of the other formats, among them Txt, Cent and CentSigno, are not checked
        // here.
        default: break;
        }
        return ok;
    } catch (...) {
        avisoError(QStringLiteral("Verificar Registro_Campo"));
        return false;
    }
}
