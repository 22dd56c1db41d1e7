#pragma once
// The rules of form 188 as the print module checks every record of a presentation: the
// presenter's records "0" and "6", a declarant's "1" and "8" and the perceptors' "2".
//
// Each check returns true when the record passed. Every finding is one error entry in the
// caller's error collection (Principal::ColeccionarError), with the presentation's
// declaration number and strReferencia; a grave finding ("GRV") fails its check, a warning
// ("AVI") never does, and a check goes on after a finding, so one call may record several.
// A fault inside a check shows the check's box (its own title, the information icon),
// fails the check and lets it go on with its next step.
//
// Amounts arrive in hundredths, as the data file's digits. The summary checks and the
// perceptor's amount checks rescale each of their amounts into units exactly once, storing
// them back (into the summary object, and into the perceptor's split record).
#include "DatosRegistro.h"

#include "clsgestorObjetos.h"

#include "runtime/Amount.h"
#include "runtime/Collection.h"

#include <QString>
#include <cstdint>
#include <vector>

class InterfazPresentacion;
class Comprobacion188;

class clsValidaciones188 {
public:
    // The presentation that owns these rules (set once by it; not owned here).
    InterfazPresentacion* objPresentacion = nullptr;
    // The reference every finding carries; each caller sets it before a check.
    QString strReferencia;

    // ---- Every record ------------------------------------------------------------------

    // 610 for each mandatory property of p_strObjeto carried by record p_strTipoReg (its
    // TAG) that is empty in p_colValores, in the properties' order.
    bool booValidarDatosObligatorios(const clsgestorObjetos& p_GestorObjetos, const ValoresObjeto& p_colValores,
                                     const QString& p_strObjeto, const QString& p_strTipoReg,
                                     const QString& p_strNif, rt::Collection& p_Errores);
    // 110 when EJERCICIO_<record type> of the object is not p_intEjercicio.
    bool booValidarModeloEjercicio(const DatosRegistro& p_colDatos, const QString& p_strObjeto,
                                   const QString& p_strTipoReg, std::int16_t p_intEjercicio,
                                   const QString& p_strNif, rt::Collection& p_colErrores);
    // 750 for each amount (TIPO_DATO IMPORTE) of the record whose absolute value exceeds
    // 10^(NUM-2) - 0.01, read from the split record's field with its two implied decimals.
    bool booValidarTopesImportes(const rt::Collection& p_MAO, const QString& p_strObjeto,
                                 const QString& p_TipoRegistro, const QString& p_strNif,
                                 rt::Collection& p_colErrores);
    // 250 when a perceptor's COD_PRO is not 48; 730 when a presenter's or declarant's
    // PROVINCIA_COD is above 52.
    bool booValidarCodProvincia(const DatosRegistro& p_Declaracion, const QString& p_strObjeto,
                                const QString& p_strNif, rt::Collection& p_Errores);

    // ---- Presenter and declarant (object sets) -----------------------------------------

    bool booValidarDatosPresentador(rt::Collection& p_Declaracion, rt::Collection& p_Errores);
    bool booValidarDatosDeclarante(rt::Collection& p_Declaracion, rt::Collection& p_Errores);
    bool booValidarDatosDeclaracion(rt::Collection& p_Declaracion, rt::Collection& p_Errores);

    // ---- Counts and totals ---------------------------------------------------------------

    // 100 when TOT_RETENEDORES is below 2.
    bool booValidarTotalesPresentador(rt::Collection& p_Declaracion, const QString& p_strNif,
                                      rt::Collection& p_Errores);
    // 200 when the summary has neither positive nor negative perceptors; rescales
    // BASE_RET_IC_POS, RET_IC and BASE_RET_IC_NEG into units whatever it found.
    bool booValidarTotalesDeclarante(rt::Collection& p_Declaracion, const QString& p_strNif,
                                     rt::Collection& p_Errores);
    // Rescales the twelve monthly amounts that _PRN/MESES.TXT names and TOTAL into units;
    // 600 (a warning) when they do not add up. Fails without a finding when the month list
    // cannot be loaded or lacks a month.
    bool booValidarImporteTotalResumen(const QString& p_strNif, rt::Collection& p_Declaracion,
                                       rt::Collection& p_Errores);

    // ---- Perceptor (split record) --------------------------------------------------------

    bool booValidarDatosPerceptor(rt::Collection& p_Declaracion, rt::Collection& p_Errores);
    bool booValidarModalidad(rt::Collection& p_Declaracion, const QString& p_strNif, rt::Collection& p_Errores);
    bool booValidarEjDevengo(rt::Collection& p_Declaracion, const QString& p_strNif, rt::Collection& p_Errores);
    // The signs and amounts of the perceptor; rescales its six amounts into units. The
    // findings quote the NIF the record gives (p_strNif is not used).
    bool booValidarImportesPerceptor(const QString& p_strNif, rt::Collection& p_Declaracion,
                                     rt::Collection& p_Errores);

private:
    friend class Comprobacion188;
    friend class PruebaValidaciones188;

    // The pieces of the presentation every check reads; a presentation not set raises.
    InterfazPresentacion& presentacion() const;
    const clsgestorObjetos& gestor() const;
    QString strIdioma() const;
    void Coleccionar(const QString& p_strCodigo, const QString& p_strTipo, const QString& p_strDetalle,
                     rt::Collection& p_Errores) const;

    // Typed reads (a value that cannot be read stays at its initial value after the
    // reader's box, and fails every check under way) and writes.
    QString strLeer(const DatosRegistro& p_Datos, const QString& p_strObjeto, const QString& p_strPropiedad) const;
    std::int32_t lngLeer(const DatosRegistro& p_Datos, const QString& p_strObjeto,
                         const QString& p_strPropiedad) const;
    rt::Amount curLeer(const DatosRegistro& p_Datos, const QString& p_strObjeto,
                       const QString& p_strPropiedad) const;
    // The same reads of a property named once.
    QString strLeer(const DatosRegistro& p_Datos, const PropiedadRegistro& p_Propiedad) const;
    std::int32_t lngLeer(const DatosRegistro& p_Datos, const PropiedadRegistro& p_Propiedad) const;
    rt::Amount curLeer(const DatosRegistro& p_Datos, const PropiedadRegistro& p_Propiedad) const;
    // The value read into p_valor (of the type wanted); a read that fails is counted.
    template <class... Nombre>
    void leer(const DatosRegistro& p_Datos, rt::Variant& p_valor, const Nombre&... p_Nombre) const;
    // How many reads have failed so far: a check fails when the count grew while it ran.
    int intLecturasFallidas() const { return m_intLecturasFallidas; }
    mutable int m_intLecturasFallidas = 0;
    // The amount divided by 100, stored back; gives the stored value.
    rt::Amount curReescalar(const DatosRegistro& p_Datos, const QString& p_strObjeto,
                            const QString& p_strPropiedad) const;

    // The properties of an object that the record-type checks examine: those carried by the
    // record type (TAG) that are mandatory, or that are amounts (TIPO_DATO IMPORTE), in the
    // properties' order, with their description in the run's language and, for amounts,
    // their limit. Taken from the object definitions once per edition of them; a property
    // whose definition cannot be read is reported in the check's box, fails the check and
    // keeps the list from being kept.
    struct PropiedadExaminada {
        QString strNombre;
        QString strDescripcion;
        QString strTipoDato;
        rt::Amount curTope;
        // Its memory type as the object manager gives it (vbEmpty: a type it reports itself).
        rt::VarType tipoMemoria = rt::vbEmpty;
        // Where the property was last found in a split record's object.
        mutable LugarClave lugar;
    };
    struct PropiedadesExaminadas {
        std::uint64_t edicion = 0;
        QString strObjeto;
        QString strTipoReg;
        QString strIdioma;
        bool booImportes = false;
        std::vector<PropiedadExaminada> lista;
    };
    const std::vector<PropiedadExaminada>& propiedadesExaminadas(const clsgestorObjetos& p_GestorObjetos,
                                                                 const QString& p_strObjeto, const QString& p_strTipoReg,
                                                                 bool p_booImportes, Comprobacion188& p_Comprobacion);
    std::vector<PropiedadesExaminadas> m_colPropiedadesExaminadas;

    // ---- Shared checks ---------------------------------------------------------------------
    bool booValidarNifRegistro(const QString& p_strNif, std::int16_t p_intTipoRegistro, rt::Collection& p_Errores,
                               bool p_booRepresentante);
    bool booValidarNombre(const QString& p_strNombre, const QString& p_strNif, rt::Collection& p_Errores);
    bool booValidarNombreContacto(const QString& p_strNombre, const QString& p_strNif, rt::Collection& p_Errores);
    bool booValidarCodPostal(const DatosRegistro& p_Declaracion, const QString& p_strObjeto, const QString& p_strNif,
                             rt::Collection& p_Errores);
    bool booValidarFechaFirma(const DatosRegistro& p_Declaracion, const QString& p_strTipoReg,
                              const QString& p_strNif, rt::Collection& p_Errores);
    bool booPersonaFisica(const QString& p_strNif, bool& p_booPersonaFisica);
    bool booNifExtranjero(const QString& p_strNif, bool& p_booExtranjero);
    bool booMenorDeEdad(const QString& p_strNif, bool& p_booMenor);
    std::int16_t intNumeroPalabras(const QString& p_strTexto);
    // A legal representative must be an adult natural person. Reports nothing.
    bool booValidarRepresentanteLegal(const QString& p_strNif);

    // ---- The perceptor's signs and amounts ---------------------------------------------------
    bool booValidarSigno(const QString& p_strSigno);
    bool booValidarSignoRendimientos(const QString& p_strSignoRdtos, const QString& p_strNif,
                                     rt::Collection& p_Errores);
    bool booValidarSignoCantidadNoIntegrada(const QString& p_strSignoNoInt, rt::Amount p_curImpNoInt,
                                            const QString& p_strSignoRdtos, const QString& p_strTipoPersona,
                                            const QString& p_strNif, rt::Collection& p_Errores);
    bool booValidarCantidadNoIntegrada(rt::Amount p_curImpNoInt, const QString& p_strSignoNoInt,
                                       rt::Amount p_curRdtos, const QString& p_strSignoRdtos,
                                       const QString& p_strTipoPersona, const QString& p_strNif,
                                       rt::Collection& p_Errores);
    bool booValidarReducciones(rt::Amount p_curReducciones, rt::Amount p_curRdtos, const QString& p_strSignoRdtos,
                               rt::Amount p_curImpNoInt, const QString& p_strSignoNoInt,
                               const QString& p_strTipoPersona, const QString& p_strNif, rt::Collection& p_Errores);
    bool booValidarSignoBase(const QString& p_strSignoBase, const QString& p_strSignoRdtos, const QString& p_strNif,
                             rt::Collection& p_Errores);
    bool booValidarBase(rt::Amount p_curBase, const QString& p_strSignoBase, rt::Amount p_curRdtos,
                        const QString& p_strSignoRdtos, rt::Amount p_curImpNoInt, const QString& p_strSignoNoInt,
                        rt::Amount p_curReducciones, const QString& p_strNif, rt::Collection& p_Errores);
    bool booValidarPorcentajeRetencion(rt::Amount p_curPorcentaje, std::int32_t p_lngEjDevengo, rt::Amount p_curBase,
                                       const QString& p_strSignoBase, const QString& p_strTipoPersona,
                                       const QString& p_strNif, rt::Collection& p_Errores);
    bool booValidarRetencion(rt::Amount p_curRetencion, const QString& p_strSignoBase, rt::Amount p_curBase,
                             rt::Amount p_curPorcentaje, const QString& p_strNif, rt::Collection& p_Errores);
};
