#pragma once
// The presenter's records "0" and "6" and a declarant's records "1" and "8": each line is
// checked for its place, split by its layout, moved into the person's data set and run
// through the rules of form 188.
#include "runtime/Collection.h"

#include <QString>
#include <QStringList>

class clsPresentacion;
class clsDeclaracion;

class clsPresentador {
public:
    // Holds PRESENTADOR (added with its defaults by the presentation).
    rt::Collection colValores;
    // The presenter lines received, in arrival order.
    QStringList colRegistros;

    // 020 for a line out of place. Missing mandatory data only clear
    // p_booDatosObligatoriosOK; the fiscal year and, after "6", the presenter's checks fail
    // the record.
    bool booCargarRegistro(clsPresentacion& p_Presentacion, const QString& p_strRegistro, rt::Collection& p_colErrores,
                           QString p_strTipo, bool& p_booDatosObligatoriosOK);
};

class clsDeclarante {
public:
    // Holds RETENEDOR and DEC_188 (added with their defaults at record "1").
    rt::Collection colValores;
    QStringList colRegistros;
    bool booAdicionalCargado = false;

    // 030 when the presenter holds one line only, 050 for a line out of place; then the
    // amount limits, the move of RETENEDOR and DEC_188, mandatory data, fiscal year and,
    // after "8", the declarant's and the declaration's checks.
    bool booCargarRegistro(clsDeclaracion& p_Declaracion, const QString& p_strRegistro, rt::Collection& p_colErrores,
                           QString p_strTipo, bool& p_booDatosObligatoriosOK);

private:
    bool booValidarObligatorios(clsDeclaracion& p_Declaracion, const QString& p_strNif, rt::Collection& p_colErrores,
                                const QString& p_strTipo);
};
