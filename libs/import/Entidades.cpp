#include "Entidades.h"

#include "ProcesadorFicheros.h"
#include "runtime/Error.h"
#include "runtime/MessageBox.h"

#include <QCoreApplication>

namespace {
QString texto(const rt::Collection& fila, const QString& columna)
{
    return fila.item(columna).toText();  // 5 when the row lacks the column
}
} // namespace

bool clsEntidad::booCargar(const rt::Collection& p_Dato)
{
    bool ok = true;
    const QString suf = strIdioma == QLatin1String("E") ? QStringLiteral("_EUS") : QStringLiteral("_CAS");
    auto paso = [&](auto&& cuerpo) {
        if (!rt::trap(QStringLiteral("Cargar Entidad"), cuerpo))
            ok = false;
    };
    paso([&] { strNombre = texto(p_Dato, QStringLiteral("ENTIDAD")).trimmed().toUpper(); });
    paso([&] { strDescricion = texto(p_Dato, QStringLiteral("DES") + suf); });
    paso([&] { strDescripcionPlural = texto(p_Dato, QStringLiteral("DES_PLURAL") + suf); });
    paso([&] { strPadre = texto(p_Dato, QStringLiteral("PADRE")).trimmed().toUpper(); });
    paso([&] { strListaMensaje = texto(p_Dato, QStringLiteral("LISTA_MSG") + suf); });
    paso([&] { strListaCodigo = texto(p_Dato, QStringLiteral("LISTA_CODIGO")).trimmed().toUpper(); });
    paso([&] { strListaCampo = texto(p_Dato, QStringLiteral("LISTA_CAMPO")).trimmed().toUpper(); });
    paso([&] { strTipoRegistro = texto(p_Dato, QStringLiteral("TIPO_REGISTRO")).trimmed().toUpper(); });
    paso([&] { strMensajeRechazo = texto(p_Dato, QStringLiteral("RECHAZO") + suf); });
    strCampoNif = strLeerCampo(p_Dato, QStringLiteral("CAMPO_NIF")).trimmed().toUpper();
    strCampoNombre = strLeerCampo(p_Dato, QStringLiteral("CAMPO_NOMBRE")).trimmed().toUpper();
    colFrases->clear();
    for (int n = 1; n <= 4; ++n)
        paso([&] { colFrases->add(texto(p_Dato, QStringLiteral("FRASE%1").arg(n) + suf)); });
    const QString asociadas = strLeerCampo(p_Dato, QStringLiteral("ENTIDAD_ASOCIADA"));
    if (!asociadas.isEmpty()) {
        colEntidadesAsociadas->clear();
        for (const QString& pieza : asociadas.split(QLatin1Char(','))) {
            const QString nombre = pieza.trimmed();
            rt::trap(QStringLiteral("DescomponerCadena"), [&] { colEntidadesAsociadas->add(nombre, nombre); });
        }
    }
    return ok;
}

QString clsEntidad::strLeerCampo(const rt::Collection& fila, const QString& columna)
{
    const rt::Variant* v = fila.find(columna);
    return v ? v->toText() : QString();
}

bool clsEntidad::booComprobarExistencia() const
{
    bool r = false;
    rt::ignoreErrors([&] { r = colFrases->item(1).toText() != QLatin1String("-"); });
    return r;
}

bool clsEntidad::booEsEntidadAsociada(const QString& p_strEntidad) const
{
    return colEntidadesAsociadas->contains(p_strEntidad);
}

clsFtoImportacion::clsFtoImportacion() : objGesFicheros(std::make_shared<clsProcesadorFicheros>()) {}
clsFtoImportacion::~clsFtoImportacion() = default;

rt::CollectionRef clsDatoImp::colMac() const
{
    if (m_col)
        return m_col;
    if (!m_divisor)
        return rt::newCollection();
    if (m_partida)
        return std::make_shared<rt::Collection>(*m_partida);
    rt::CollectionRef partida = m_divisor(m_linea, m_formato);
    // A split of plain values is kept and copied; one that holds objects would share them.
    if (!partida)
        return partida;
    for (const rt::Variant& v : *partida)
        if (v.isObject())
            return partida;
    m_partida = partida;
    return std::make_shared<rt::Collection>(*m_partida);
}
