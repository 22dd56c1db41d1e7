#pragma once
// One field of the selection list of a presentation: the column of the data query that holds
// it, its list column (title, alignment, visibility), its place in the orders and the value
// by which the list is filtered on it. Loaded from one row of the fields table.
#include "runtime/Collection.h"

#include <QString>
#include <cstdint>

class clsGesPresentacionBase;

class clsCampoConsulta : public rt::Object {
public:
    // The owning manager; only its language is read here. Not owned.
    clsGesPresentacionBase* objGesPresentacion = nullptr;
    QString strNombre;
    QString strTipo;
    std::int32_t lngLongitud = 0;
    QString strAlinecion;
    QString strDescripcion;
    bool booVisible = false;
    bool booOrdenable = false;
    std::int16_t intOrdenInicial = 0;
    // The filter value; empty: no filter.
    QString strValorSeleccion;
    QString strTitulo;
    QString strFormateo;
    QString strCampoTablaCas;
    QString strCampoTablaEus;

    // The query column for the manager's language.
    QString strCampoTabla() const;
    // Fills every member from one row of the fields table (keyed by upper-cased column names);
    // a failing step shows its box and the next step still runs. True when none failed.
    bool booCargar(const rt::Collection& p_Valores);
    // The filter value as a statement literal ("NULL" when there is none): quoted with every
    // quote doubled for a text field or any value that is not a plain number.
    QString strValorSQL() const;
    // 2 centre, 1 right, 0 left.
    std::int32_t lngColAlignment() const;
    // The width of the field's column in the printed list: lngLongitud, or its title's length
    // when that is longer (titles print whole).
    std::int32_t lngAnchoImpreso() const;
    // The value justified with blanks to exactly lngAnchoImpreso characters for the printed list.
    QString strValorFormateado(const QString& p_strValor) const;

    // Whether the filter value, trimmed, is not empty.
    bool booFiltra() const;
};
using clsCampoConsultaRef = std::shared_ptr<clsCampoConsulta>;
