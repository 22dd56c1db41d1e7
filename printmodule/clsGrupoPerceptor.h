#pragma once
// The perceptors of one declaration: each record "2" checked against the rules of form 188
// and its declarant, and the valid ones counted and summed by the sign of their base.
#include "runtime/Amount.h"
#include "runtime/Collection.h"

#include <QString>
#include <cstdint>

class clsDeclaracion;

class clsGrupoPerceptor {
public:
    // The owning declaration (not owned), set before each perceptor line.
    clsDeclaracion* objDeclaracion = nullptr;
    std::int32_t lngTotalPerceptores_Pos = 0;
    rt::Amount curBaseRIC_Pos;
    rt::Amount curRetIC;
    std::int32_t lngTotalPerceptores_Neg = 0;
    rt::Amount curBaseRIC_Neg;

    // Splits and checks the line; a valid perceptor joins the totals. A line of another
    // layout is neither checked nor added and gives true.
    bool booValidar(const QString& p_strRegistro, rt::Collection& p_colErrores);
    // The layout that recognised the line last split by booValidar ("" when none did).
    const QString& strFormatoLeido() const { return m_strFormato; }

private:
    friend class PruebaGrupoPerceptor;

    bool booValidarRegistro(rt::Collection& p_MAO, rt::Collection& p_colErrores);
    bool booAcumularDatosPerceptor(rt::Collection& p_MAO);

    // The split of the line being checked, kept from one line to the next so that each split
    // fills the last one's entries again.
    rt::Collection m_MAO;
    QString m_strFormato;
};
