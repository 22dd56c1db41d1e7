#pragma once
// The declarant's annual summary for form 188, object kind DEC_188: the twelve monthly
// amounts paid in and their total. Its columns live in the declarant's row, so it is only
// ever written by UPDATE once the declarant is stored.
#include "runtime/Collection.h"

#include <QString>
#include <functional>

class TESVA_MAIN;

class clsDeclaracion {
public:
    explicit clsDeclaracion(TESVA_MAIN& contexto) : m_ctx(contexto) {}

    bool booNUEVA(rt::Collection& p_Datos);
    // p_Datos becomes the stored summary of the declarant.
    bool booBAS_MEM(rt::Collection& p_Datos, rt::Collection& p_Retenedor);
    // p_Datos: data set with "DEC_188" and "DECLARANTE". Only an existing summary is stored
    // (p_booAlta false); a new one is refused.
    bool booMEM_BAS(rt::Collection& p_Datos, bool p_booAlta, const QString& p_strIdioma);
    // Clears the summary's columns of the declarant's row; the declarant stays.
    bool booELIMINAR(rt::Collection& p_Datos, rt::Collection& p_Retenedor, const QString& p_strIdioma);
    bool booValidar(rt::Collection& p_Datos, QString& p_strProp, const QString& p_strIdioma);
    // TOTAL: the exact sum of the months.
    void Calcular(rt::Collection& p_Datos);
    // The declarant's perceptors, ordered by name: rows of NIF, COD_REP, COD_PER, NOMBRE.
    bool booObtenerPerceptores(const QString& p_strNifRet, rt::Collection& p_Datos);
    // The same rows handed one at a time to `p_alLeer` as they are read (false stops): the
    // perceptors are never held together.
    bool booRecorrerPerceptores(const QString& p_strNifRet, const std::function<bool(rt::CollectionRef)>& p_alLeer);

    static const char* const kMeses[12];

private:
    TESVA_MAIN& m_ctx;
};
