#pragma once
// The per-row totals controller of a query: it follows the rows while the query engine loads
// its list and then adds totals of its own to the status line and the printed footer.
#include "runtime/Amount.h"
#include "runtime/Collection.h"

#include <QString>
#include <cstdint>
#include <functional>

// What the engine calls of any controller, in this order: once at the start of every load,
// once per row (the row's display texts keyed by field name), and once after the last row of
// a load that found rows, to append total records (VALOR, DESCRIPCION, TIPO) without keys.
class IControlConsultas {
public:
    virtual ~IControlConsultas() = default;
    virtual void IniciarConsulta() = 0;
    virtual void ElementoListado(rt::Collection& p_colElemento) = 0;
    virtual void ObtenerTotalesAdicionales(rt::Collection& p_colTotales) = 0;
};

// Totals of perceptor rows: counts and sums of the zero-or-positive and of the negative bases
// (BASE_RET_IC), and the sum of the withholdings (RET_IC).
class clsControlConsultasPer : public IControlConsultas {
public:
    // The message texts of table "LIS" by number and language.
    using FuenteMensajes = std::function<QString(const QString& tabla, std::int32_t codigo, const QString& idioma)>;
    explicit clsControlConsultasPer(FuenteMensajes mensajes = {});

    QString strIdioma = QStringLiteral("C");

    void IniciarConsulta() override;
    void ElementoListado(rt::Collection& p_colElemento) override;
    void ObtenerTotalesAdicionales(rt::Collection& p_colTotales) override;

    std::int32_t lngNumBasesPositivas() const { return m_lngNumBasesPositivas; }
    std::int32_t lngNumBasesNegativas() const { return m_lngNumBasesNegativas; }
    rt::Amount curBasesPositivas() const { return m_curBasesPositivas; }
    rt::Amount curBasesNegativas() const { return m_curBasesNegativas; }
    rt::Amount curRetenciones() const { return m_curRetenciones; }

private:
    void AgregarTotal(const QString& p_strValor, const QString& p_strDescripcion, rt::Collection& p_colTotales,
                      const QString& p_strTipo);
    void AcumularTotales(rt::Collection& p_colElemento);

    FuenteMensajes m_mensajes;
    std::int32_t m_lngNumBasesPositivas = 0;
    std::int32_t m_lngNumBasesNegativas = 0;
    rt::Amount m_curBasesPositivas;
    rt::Amount m_curBasesNegativas;
    rt::Amount m_curRetenciones;
};
