#pragma once
// The declarant (withholding agent) record, object kind DECLARANTE: a fresh object, load,
// store (person row and declarant row), delete, validation, contact data and its two
// data-file lines. It keeps nothing between calls; it shows only message boxes.
#include "runtime/Collection.h"

#include <QString>

class TESVA_MAIN;

class clsRetenedor {
public:
    explicit clsRetenedor(TESVA_MAIN& contexto) : m_ctx(contexto) {}

    // p_Datos becomes a fresh DECLARANTE object.
    bool booNUEVO(rt::Collection& p_Datos);
    // p_Datos becomes the declarant stored under the NIF (upper-cased, trimmed); an empty NIF
    // leaves a fresh object and succeeds.
    bool booBAS_MEM(rt::Collection& p_Datos, QString p_strNif);
    // p_Datos: data set with the declarant under "DECLARANTE".
    bool booMEM_BAS(rt::Collection& p_Datos, bool p_booAlta, const QString& p_strIdioma);
    // p_Datos: the declarant object. Removes its row (its perceptors go with it).
    bool booELIMINAR(rt::Collection& p_Datos, const QString& p_strIdioma);
    // Whether the declarant of that NIF is stored (another copy may have deleted it).
    bool booExiste(const QString& p_strNif);
    // Appends the declarant's lines of types "1" and "8".
    bool booObtenerRegistros(rt::Collection& p_Retenedor, rt::Collection& p_Declaracion, rt::Collection& p_Otros,
                             rt::Collection& p_Registros);
    // p_Datos: data set with "DECLARANTE". On failure shows the first error and gives its
    // field in p_strProp.
    bool booValidar(rt::Collection& p_Datos, QString& p_strProp, const QString& p_strIdioma);
    // The contact data by TIPO_CONTACTO: "P" the presenter's, "R" the declarant's own name.
    void Calcular(rt::Collection& p_Presentador, rt::Collection& p_Retenedor);
    // Resets the columns of every perceptor of the declarant that its kind no longer uses.
    void Recalcular_Perceptores(rt::Collection& p_Datos);

private:
    TESVA_MAIN& m_ctx;
};
