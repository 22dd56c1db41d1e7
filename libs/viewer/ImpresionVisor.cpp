#include "ImpresionVisor.h"

#include "BFG_FOR.h"
#include "BFG_STR.h"
#include "runtime/Error.h"
#include "runtime/Text.h"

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
    while (digitos.size() > 1 && digitos.front() == u'0')
        digitos.remove(0, 1);
    if (digitos.isEmpty() || digitos == QLatin1String("0"))
        return QStringLiteral("0");
    return signo + digitos;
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
    for (int i = 1; i <= descripciones.count(); ++i) {
        const auto d = descripciones.object<rt::Collection>(i);
        r.push_back({std::int32_t(d->item(5).toDouble()), d->item(9).toText(), d->item(13).toText()});
    }
    return r;
}

std::int32_t lngLongitudCampo(const QString& tipoVisor, std::int32_t longitud)
{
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

QString strFormateoValor(const std::vector<DefinicionCampo>& campos, int campo)
{
    QString r;
    rt::trap(QStringLiteral("Formateo Valor"), [&] {
        const DefinicionCampo& c = campos.at(std::size_t(campo));
        if (oculto(c.tipoVisor))
            return;
        const std::int32_t ancho = lngLongitudCampo(c.tipoVisor, c.longitud);
        const QString t = rt::trim(c.descripcion);
        const bool derecha = c.tipoVisor.contains(kImporte);
        r = t.size() >= ancho ? t.left(ancho) : (derecha ? t.rightJustified(ancho) : t.leftJustified(ancho));
    });
    return r;
}

QString strFormatearValor(const DefinicionCampo& campo, const QString& texto)
{
    const std::int32_t ancho = lngLongitudCampo(campo.tipoVisor, campo.longitud);
    QString tipo;
    const QStringList tipos = TiposVisor();
    for (const QString& e : elementos(campo.tipoVisor)) {
        for (const QString& nombre : tipos)
            if (e.startsWith(nombre)) {
                tipo = rt::trim(e).toUpper();
                break;
            }
        if (!tipo.isEmpty())
            break;
    }
    const QString numero = numeroInicial(texto);
    if (tipo == QLatin1String("IMPORTE")) {
        const auto a = rt::Amount::parse(numero);  // in cents
        const rt::Amount importe = rt::Amount::fromRaw(a ? a->raw() / 100 : 0);
        return rellenar(strCurrencyVAL_PAN(importe, QStringLiteral("E")), false, true, ancho);
    }
    if (tipo == QLatin1String("CODIGO_IZQ"))
        return rellenar(numero, true, false, ancho);
    if (tipo == QLatin1String("CODIGO_DER"))
        return rellenar(numero, true, true, ancho);
    if (tipo == QLatin1String("NUMERO"))
        return rellenar(numero == QLatin1String("0") ? QString() : numero, false, true, ancho);
    if (tipo == QLatin1String("NUMERO_CERO"))
        return rellenar(numero, false, true, ancho);
    if (tipo == QLatin1String("FILLER") || tipo == QLatin1String("OCULTO"))
        return {};
    return rellenar(texto, false, false, ancho);
}

QString strComponerRegistro(const QStringList& valores, const std::vector<DefinicionCampo>& campos)
{
    QString linea;
    rt::trap(QStringLiteral("Componer Registro"), [&] {
        QString r;
        for (std::size_t i = 0; i < campos.size(); ++i) {
            r += valores.isEmpty() ? strFormateoValor(campos, int(i))
                                   : strFormatearValor(campos[i], valores.value(qsizetype(i)));
            r += QLatin1Char(' ');
        }
        linea = r;
    });
    return linea;
}

std::vector<LineaImpresa> ComponedorImpresion::cabecera(const QString& tipo, const std::vector<DefinicionCampo>& campos)
{
    std::vector<LineaImpresa> r;
    if (m_primero || tipo != m_anterior) {
        m_primero = false;
        m_anterior = tipo;
        int nivel = int(rt::roundHalfEven(rt::val(tipo)));
        if (tipo == m_desconocido)
            nivel = 2;
        m_sangria = QString(2 * std::max(nivel, 0), QLatin1Char(' '));
        const QString titulos = strComponerRegistro({}, campos);
        r.push_back({true, QString(), 7});
        r.push_back({true, m_sangria + titulos, m_tamano});
        r.push_back({true, m_sangria + QString(rt::trim(titulos).size(), QLatin1Char('-')), m_tamano});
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
    std::vector<LineaImpresa> r = cabecera(tipo, campos);
    r.push_back(registro(campos, valores));
    return r;
}

} // namespace visor
