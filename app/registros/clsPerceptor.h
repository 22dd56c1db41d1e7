#pragma once
// One perceptor (recipient of income) of a declarant, object kind PERCEPTOR: a fresh object,
// load by key, store with the assignment of its codes COD_REP and COD_PER, delete, validation
// against its declarant, the withholding base and withholding, and its data-file line "2"
// (through the register values, kind REG_PERCEPTOR).
#include "runtime/Collection.h"

#include <QString>
#include <cstdint>
#include <functional>

class TESVA_MAIN;

class clsPerceptor {
public:
    explicit clsPerceptor(TESVA_MAIN& contexto) : m_ctx(contexto) {}

    bool booNUEVO(rt::Collection& p_Datos);
    // p_Datos becomes the stored perceptor with that key; an empty NIF, a code below "0" or
    // a perceptor code not above zero leaves a fresh object and succeeds.
    bool booBAS_MEM(rt::Collection& p_Datos, rt::Collection& p_Retenedor, const QString& p_strNif,
                    const QString& p_strCodRep, std::int32_t p_lngCodPer);
    // What loads the perceptor of one row of booRecorrerPerceptores into p_Datos, as
    // booBAS_MEM with the row's NIF, COD_REP and COD_PER does (false where it fails).
    using Cargar = std::function<bool(rt::Collection& p_Datos)>;
    // The perceptors of the declarant in the order of clsDeclaracion::booObtenerPerceptores,
    // read at once with their own rows and persons: each row (its first four values as those
    // rows) is handed to `p_alLeer` as it is read (false stops) with what loads its perceptor
    // under p_Retenedor, without a query of its own.
    bool booRecorrerPerceptores(rt::Collection& p_Retenedor, const QString& p_strNifRet,
                                const std::function<bool(const rt::CollectionRef&, const Cargar&)>& p_alLeer);
    // p_Datos: data set with "PERCEPTOR" and "DECLARANTE". The codes assigned stay in the
    // object.
    bool booMEM_BAS(rt::Collection& p_Datos, bool p_booAlta, const QString& p_strIdioma);
    bool booELIMINAR(rt::Collection& p_Datos, rt::Collection& p_Retenedor, const QString& p_strIdioma);
    // Whether the perceptor of that code is stored (another copy may have deleted it).
    bool booExiste(std::int32_t p_lngCodPer);

    // The data-file line.
    bool booCalcularRegPerceptor(rt::Collection& p_Perceptor, rt::Collection& p_RegPerceptor);
    bool booObtenerRegistros(rt::Collection& p_Retenedor, rt::Collection& p_Perceptor, rt::Collection& p_Otros,
                             rt::Collection& p_Registros);
    bool booObtenerRegistroPerceptor(rt::Collection& p_Retenedor, rt::Collection& p_Perceptor,
                                     rt::Collection& p_Otros, rt::Collection& p_Registros);
    bool booGenerarRegistro(rt::Collection& p_Retenedor, rt::Collection& p_Perceptor, rt::Collection& p_Otros,
                            rt::Collection& p_RegPerceptor, rt::Collection& p_Registros, QString& p_TipoReg);

    bool booValidar(rt::Collection& p_Datos, QString& p_strProp, const QString& p_strIdioma);
    // BASE_RET_IC and RET_IC; empties the name field the representation code does not use.
    void Calcular(rt::Collection& p_Perceptor, rt::Collection& p_Retenedor);

private:
    bool lngMaxCodRepresentante(const QString& p_strNifDec, const QString& p_strNif, QString& p_strCodigo);
    bool booAsignarCodigos(rt::Collection& p_Datos, bool p_booAlta);

    TESVA_MAIN& m_ctx;
};
