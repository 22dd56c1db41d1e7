#pragma once
// One presentation of a print-module run and the records it holds, declared together since
// each part reaches the one that owns it:
//  - clsPresentacion: the run's library objects (not owned), the presenter, the declarations
//    in data-file order, the presentation-wide values OTROS, the rules of form 188 and the
//    temporary diskette file; its totals and whole-presentation checks. Torn down with
//    Terminar before it is released.
//  - clsPresentador and clsDeclarante (RegistrosPersonas.cpp): the presenter's records "0"
//    and "6" and a declarant's records "1" and "8": each line is checked for its place,
//    split by its layout, moved into the person's data set and run through the rules of
//    form 188.
//  - clsDeclaracion (clsDeclaracion.cpp): one declarant's return inside a presentation: its
//    declarant records, its perceptor group and two temporary files, the diskette records
//    ("KDD") and the barcode records ("KDP").
//  - clsGrupoPerceptor (clsGrupoPerceptor.cpp): the perceptors of one declaration: each
//    record "2" checked against the rules of form 188 and its declarant, and the valid ones
//    counted and summed by the sign of their base.
#include "InterfazPresentacion.h"
#include "PrincipalFicheros.h"
#include "clsValidaciones188.h"

#include "runtime/Amount.h"
#include "runtime/Collection.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class clsProcesadorFicheros;
class ClsProcesadorImpresion;
class clsGestor_XML;
class InterfazProgreso;
class InterfazSalidas;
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

class clsDeclaracion {
public:
    // Creates the declarant, the perceptor group and both temporary files.
    clsDeclaracion();
    // Leaves the temporary files alone (Terminar deletes them).
    ~clsDeclaracion();

    // The owning presentation (not owned).
    clsPresentacion* objPresentacion = nullptr;
    std::unique_ptr<clsDeclarante> objDeclarante;
    std::unique_ptr<clsGrupoPerceptor> objGrupoPerceptor;
    QString strFicheroPDF;
    QString strFicheroDisco;

    // Drops the back reference, the perceptor group and the declarant, then deletes both
    // temporary files; errors are ignored.
    void Terminar();
    std::int16_t intEjercicio() const { return 2003; }
    // RETENEDOR.REF_8 and RETENEDOR.NIF_RET_1 of the declarant.
    QString strReferencia();
    QString strNifDeclarante();

    // The summary DEC_188 against the perceptor group: 560, 550, 570, 590, 580.
    bool booValidarDeclaracion(rt::Collection& p_colErrores);
    void CrearFicherosTemporales();
    void EliminarFicherosTemporales();
    // Saves a record "1" (ORIGEN_FIC, SOPORTE "D" and SELLO rewritten) or "2" (EJ_DEVENGO
    // 2003 written "0000") to the diskette records, and its barcode record, folded and in
    // the OEM code page, to the barcode records.
    //
    // p_booComprobado: the record loop's word that the perceptor line passed every check of
    // its group. The barcode records are read only by the administration copy; when the
    // run's outputs print none, the barcode record of such a line is left out, all but the
    // first of the declaration, which is still built so that definitions that cannot give
    // one still fail the save. Every property the barcode record reads the checks have
    // already read from the same line, with the same conversions.
    //
    // p_strFormato: the name of the layout that recognised the line, when the caller knows it
    // ("" lets the line be recognised again).
    bool booGuardarRegistro(const QString& p_strRegistro, const QString& p_strTipo, bool p_booComprobado = false,
                            const QString& p_strFormato = {});
    // The record loop's saves: the records go to the two files a block at a time, and are all
    // in them after booVaciarRegistros, which the loop calls before the outputs read them.
    void AgruparRegistros();
    bool booVaciarRegistros();

private:
    // The two temporary files, open for appending while the declaration saves records.
    std::unique_ptr<Principal::AnexoRegistros> m_Disco;
    std::unique_ptr<Principal::AnexoRegistros> m_PDF;
    // Perceptor barcode records built so far.
    std::int64_t m_lngRegistrosPDFPerceptor = 0;

    // A text of the declarant's values, of a property named once; "" after the box of the title.
    QString strLeerTexto(const PropiedadRegistro& p_Propiedad, const QString& p_strTitulo);
};

class clsPresentacion : public InterfazPresentacion {
public:
    // Creates the presenter, the rules (pointing back here) and the temporary diskette file.
    clsPresentacion();
    ~clsPresentacion() override;

    // ---- The run's objects, set by the driver --------------------------------------------
    clsProcesadorFicheros* objProcesadorFicheros = nullptr;
    ClsProcesadorImpresion* objProcesadorImpresion = nullptr;
    GesMI::clsGestorParametros* objGestorParametros = nullptr;
    GesMI::ClsGestorErrores* objGestorErrores = nullptr;
    clsgestorObjetos* objGestorObjetos = nullptr;
    GesMI::clsGestorMensajes* objGestorMensajes = nullptr;
    InterfazProgreso* objGestorProgreso = nullptr;
    clsProcesadorFicheros* objProcesadorPDF = nullptr;
    clsLstDescrip* objProvincias = nullptr;
    clsGestor_XML* objGestorXML = nullptr;
    InterfazSalidas* objSalidas = nullptr;

    // ---- InterfazPresentacion ---------------------------------------------------------------
    clsgestorObjetos& clsGestorObjetos() override;
    GesMI::clsGestorParametros& clsGestorParametros() override;
    GesMI::clsGestorMensajes& clsGestorMensajes() override;
    GesMI::ClsGestorErrores& clsGestorErrores() override;
    clsLstDescrip& clsProvincias() override;
    std::int16_t intNumeroDeclaracion() override;
    QString strCarpetaPrograma() override { return m_strCarpetaPrograma; }
    void setStrCarpetaPrograma(const QString& p_strCarpeta) { m_strCarpetaPrograma = p_strCarpeta; }


    // ---- Data ----------------------------------------------------------------------------------
    std::unique_ptr<clsValidaciones188> objValidaciones;
    std::unique_ptr<clsPresentador> objPresentador;
    std::vector<std::unique_ptr<clsDeclaracion>> colDeclaraciones;
    rt::Collection colOtros;
    rt::Collection colInternet;
    QString strFicheroDisco;
    QString strSelloDigital;

    // ---- Operations ----------------------------------------------------------------------------
    // Releases the presenter and the rules, ends and removes every declaration and deletes
    // the temporary diskette file; each step ignores its own failure.
    void Terminar();
    std::int16_t intEjercicio() const { return 2003; }
    // PRESENTADOR.REF_6.
    QString strReferencia();
    // Sums over the declarations' perceptor groups, computed at every read.
    rt::Amount curBaseRIC_Pos();
    rt::Amount curBaseRIC_Neg();
    rt::Amount curRetIC();
    // 520, 530 and 540, each independent of the others.
    bool booValidar(rt::Collection& p_colErrores);
    // PRESENTADOR into the presenter and OTROS with ORIGEN_FICHERO and SELLO.
    bool booAsignarValoresPorDefecto();
    void CrearFicherosTemporales();
    // False when the construction could not make the temporary diskette file: the run fails.
    bool booFicherosTemporales() const { return m_booFicherosTemporales; }
    // The outputs, through objSalidas.
    bool booSeleccionarUnidad(bool& p_booAceptado);
    bool booObtenerSalidas(bool p_booExistePresentador);
    // Which printer did not take a printed form and why, and the declaration too large for its
    // form (InterfazSalidas).
    QString strImpresosNoEntregados() const;
    clsDeclaracion* objDeclaracionDemasiadoGrande() const;
    // The diskette filing file into the drive's place, or dropped (InterfazSalidas).
    bool booPonerFicheroDisquette();
    void DescartarFicheroDisquette();
    bool booObtenerInternet(rt::Collection& p_colErrores);
    // True when the run's outputs read the declarations' barcode records: the diskette
    // output (F_INTERNET, as read, empty) with an administration copy (COP_ADM, trimmed, a
    // whole number of 1 or more). Read from the parameters once; a parameter that cannot be
    // read counts as true.
    bool booRegistrosPDFUsados();

    // True when no two declarations have the same declarant NIF (upper-cased, trimmed).
    bool booAgregarNifsDeclarantes();
    // True when the person's contact is the person itself; the contact telephone then goes
    // into p_strTelefono ("" for 0).
    bool booEsPersonaContacto(const rt::Collection& p_colValores, const QString& p_strObjeto, QString& p_strTelefono);

private:
    rt::Amount sumar(const QString& p_strTitulo, rt::Amount clsGrupoPerceptor::*p_Total);

    bool m_booFicherosTemporales = false;
    QString m_strCarpetaPrograma;
    std::optional<bool> m_booRegistrosPDFUsados;
};

namespace FuncionesEspecialesObjetos {

// The label address of at most 23 characters: of the presenter (PRESENTADOR) or of the
// first declaration's declarant (RETENEDOR).
QString strCalcularDireccionParaEtiquetas(clsPresentacion& p_Presentacion, bool p_booPresentador);

} // namespace FuncionesEspecialesObjetos
