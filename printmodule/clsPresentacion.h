#pragma once
// One presentation of a print-module run: the run's library objects (not owned), the
// presenter, the declarations in data-file order, the presentation-wide values OTROS, the
// rules of form 188 and the temporary diskette file; its totals and whole-presentation
// checks. Torn down with Terminar before it is released.
#include "InterfazPresentacion.h"
#include "RegistrosPersonas.h"
#include "clsDeclaracion.h"
#include "clsValidaciones188.h"

#include "runtime/Amount.h"
#include "runtime/Collection.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class clsProcesadorFicheros;
class ClsProcesadorImpresion;
class clsGestor_XML;
class InterfazProgreso;
class InterfazSalidas;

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
    // The outputs, through objSalidas.
    bool booSeleccionarUnidad(bool& p_booAceptado);
    bool booObtenerSalidas(bool p_booExistePresentador);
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

    QString m_strCarpetaPrograma;
    std::optional<bool> m_booRegistrosPDFUsados;
};
