#pragma once
// The presenter record, object kind PRESENTADOR: the one person or entity that files the
// returns. Its row of table PRESENTADOR always exists and is only ever updated; its person
// row is shared with any declarant or perceptor of the same NIF.
#include "runtime/Collection.h"

#include <QString>

class TESVA_MAIN;

class clsPresentador {
public:
    explicit clsPresentador(TESVA_MAIN& contexto) : m_ctx(contexto) {}

    bool booNUEVO(rt::Collection& p_Datos);
    // p_Datos becomes the stored presenter; false when its row or its person row is missing.
    bool booBAS_MEM(rt::Collection& p_Datos);
    // p_Datos: data set with "PRESENTADOR"; p_booAlta: the person row is new.
    bool booMEM_BAS(rt::Collection& p_Datos, bool p_booAlta, const QString& p_strIdioma);
    // Empties the presenter row, and removes its person row when no declarant or perceptor
    // has that NIF.
    bool booELIMINAR(rt::Collection& p_Datos, const QString& p_strIdioma);
    // Appends the presenter's lines of types "0" and "6".
    bool booObtenerRegistros(rt::Collection& p_Presentador, rt::Collection& p_Otros, rt::Collection& p_Registros);
    bool booValidar(rt::Collection& p_Datos, QString& p_strProp, const QString& p_strIdioma);
    // "P": the presenter's own name is the contact name.
    void Calcular(rt::Collection& p_Datos);

private:
    TESVA_MAIN& m_ctx;
};
