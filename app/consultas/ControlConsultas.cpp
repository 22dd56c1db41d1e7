#include "ControlConsultas.h"

#include "BFG_FOR.h"

#include "runtime/Error.h"

namespace {
// An amount as the display texts of a row show it ("1.234,56", "-40,00").
rt::Amount importe(const rt::Collection& fila, const QString& campo)
{
    const QString texto = fila.item(campo).toText().trimmed();
    if (texto.isEmpty())
        return {};
    bool hayDigito = false;
    for (QChar c : texto)
        hayDigito = hayDigito || c.isDigit();
    if (!hayDigito)
        rt::throwError(rt::errTypeMismatch);
    // The display form "1.234,56" read directly; anything else as the conversion reads it.
    if (texto.contains(u',')) {
        QString s = texto;
        s.remove(u'.');
        s.replace(u',', u'.');
        if (const std::optional<rt::Amount> a = rt::Amount::parse(s))
            return a->rounded(2);
    }
    return curBAS_VAL(texto, QStringLiteral("E"));
}
} // namespace

clsControlConsultasPer::clsControlConsultasPer(FuenteMensajes mensajes) : m_mensajes(std::move(mensajes)) {}

void clsControlConsultasPer::IniciarConsulta()
{
    rt::trap(QStringLiteral("Iniciar Consulta"), [&] {
        m_lngNumBasesPositivas = 0;
        m_lngNumBasesNegativas = 0;
        m_curBasesPositivas = {};
        m_curBasesNegativas = {};
        m_curRetenciones = {};
    });
}

void clsControlConsultasPer::ElementoListado(rt::Collection& p_colElemento)
{
    rt::trap(QStringLiteral("Elemento Listado"), [&] { AcumularTotales(p_colElemento); });
}

void clsControlConsultasPer::AcumularTotales(rt::Collection& p_colElemento)
{
    const QString titulo = QStringLiteral("Acumular Totales");
    rt::Amount base, ret;
    rt::trap(titulo, [&] { base = importe(p_colElemento, QStringLiteral("BASE_RET_IC")); });
    rt::trap(titulo, [&] { ret = importe(p_colElemento, QStringLiteral("RET_IC")); });
    if (!base.isNegative()) {
        ++m_lngNumBasesPositivas;
        m_curBasesPositivas += base;
    } else {
        ++m_lngNumBasesNegativas;
        m_curBasesNegativas -= base;
    }
    m_curRetenciones += ret;
}

void clsControlConsultasPer::ObtenerTotalesAdicionales(rt::Collection& p_colTotales)
{
    const QString titulo = QStringLiteral("Obtener Totales Adicionales");
    auto texto = [&](std::int32_t codigo) {
        return m_mensajes ? m_mensajes(QStringLiteral("LIS"), codigo, strIdioma) : QString();
    };
    const QString num = QStringLiteral("NUM"), imp = QStringLiteral("IMP");
    rt::trap(titulo, [&] { AgregarTotal(QString::number(m_lngNumBasesPositivas), texto(4), p_colTotales, num); });
    rt::trap(titulo, [&] { AgregarTotal(m_curBasesPositivas.toString(), texto(5), p_colTotales, imp); });
    rt::trap(titulo, [&] { AgregarTotal(m_curRetenciones.toString(), texto(6), p_colTotales, imp); });
    rt::trap(titulo, [&] { AgregarTotal(QString::number(m_lngNumBasesNegativas), texto(9), p_colTotales, num); });
    rt::trap(titulo, [&] { AgregarTotal(m_curBasesNegativas.toString(), texto(10), p_colTotales, imp); });
}

void clsControlConsultasPer::AgregarTotal(const QString& p_strValor, const QString& p_strDescripcion,
                                          rt::Collection& p_colTotales, const QString& p_strTipo)
{
    rt::trap(QStringLiteral("Agregar Total"), [&] {
        auto total = rt::newCollection();
        total->add(p_strValor, QStringLiteral("VALOR"));
        total->add(p_strDescripcion, QStringLiteral("DESCRIPCION"));
        total->add(p_strTipo, QStringLiteral("TIPO"));
        p_colTotales.add(rt::Variant(total));
    });
}
