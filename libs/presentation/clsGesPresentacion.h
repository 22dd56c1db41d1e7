#pragma once
// The presentation manager: lists the declarations of the data database for selection, hands
// the chosen ones to the caller's presentation object, and serves that object during the run
// with its windows (printer options, progress, error tree), its message table, the start of
// the print module with the wait for it, the view of its error file and the name of the
// Internet filing file.
//
// One use: set strIdioma, strBD, strCaption, strConsulta, strFicConfiguracion, booExclusivo
// and objPresentacion; booCargarConfiguracion(path of the definitions database); on success
// booMostrarPantallaSeleccion(), which returns when the selection window is gone; Cerrar().
#include "clsArbolErrores.h"
#include "clsCampoConsulta.h"
#include "clsComboConsulta.h"
#include "clsGesMSG.h"
#include "clsGesPresentacionBase.h"

#include "runtime/Collection.h"
#include "runtime/Variant.h"
#include "sqlite/Database.h"

#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class QWidget;
class F_AVANCE;
class F_IMPRESORA;
class F_SELECCION;
class F_AVISOFORMAPAGO;
class F_CAMBIARFP;
class F_KORVENTA;

class clsGesPresentacion : public clsGesPresentacionBase {
public:
    clsGesPresentacion();
    ~clsGesPresentacion() override;

    // The properties (strIdioma, strBD, colCampos, ...) are the base's.

    // The windows and services, created on first use.
    F_IMPRESORA& frmImpresora();
    F_AVANCE& frmAvance();
    F_AVISOFORMAPAGO& frmAvisoCartaPago();
    F_CAMBIARFP& frmCambiarFP();
    // The selection window while it exists (nullptr otherwise).
    F_SELECCION* frmSeleccion() const;
    clsGesMSG& objGestorMensajes() override { return *m_objGestorMensajes; }
    clsArbolErrores& objArbolErrores() { return *m_objArbolErrores; }

    // ---- Methods ----------------------------------------------------------------------------
    // Writes the personal configuration (only after a successful configuration load), releases
    // the collections and windows and closes the data database. A second call does nothing.
    void Cerrar();
    // Loads messages, fields, combos, the initial and the personal order and filters from the
    // definitions database, opens the data database and reads the combos' values.
    bool booCargarConfiguracion(const QString& p_strBDL);
    // The selection statement with "?" for each filter value (empty after an error).
    QString strSQL_SELECT() const;
    // The filter values in the order of the statement's "?" markers.
    std::vector<rt::Variant> varParametrosSQL() const;
    void CargarConfiguracionPersonal();
    void GuardarConfiguracionPersonal();
    // Reads the rows of the selection list again, amounts in their screen form.
    bool booCargarDeclaraciones() override;
    // Shows the selection window and waits until it is gone.
    bool booMostrarPantallaSeleccion();
    // The selection window's presentation and change of the form of payment, handed to
    // objPresentacion with this manager.
    bool booRealizarPresentacion(rt::Collection& p_Datos, const QString& p_strTipo, bool& p_booRefresh) override;
    bool booModificarFormaPago(rt::Collection& p_Fila) override;
    // The descriptions of the sort fields joined by ", ".
    QString strListaOrdenacion() const override;
    // True when every row holds the same value under the key (case and blanks aside).
    bool booComprobarCampoComun(const QString& p_strCampo, const rt::Collection& p_colDeclaraciones) const;
    void MostrarFormularioAvance();
    void MostrarFormularioImpresion();
    // Hides the calling window while the payment notice is shown modally.
    void MostrarFormularioAvisoCartaPago(QWidget* p_Formulario);
    void MostrarFormularioCambiarFP();
    void MostrarMensajeDomiciliacionCartaPago(std::int16_t p_intDomi, std::int16_t p_intCP, bool& p_booCancelado,
                                              QWidget* p_Formulario);
    void MostrarMensajeSinOpcionCambioFP(const QString& p_strMensaje);
    // Starts the command line and waits for its end: true only when it ran and ended normally
    // (an empty command is true without a process). The process is handed the window the user
    // works in, which its windows stand over; meanwhile this program's windows repaint and take
    // no input.
    rt::Variant booLlamarModuloImpresion(const QString& p_strComando);
    // The exit status of the last process booLlamarModuloImpresion waited for (-1 none, or
    // when it crashed).
    int intCodigoSalidaModulo() const { return m_intCodigoSalida; }
    // Shows a text file in the modal viewer.
    void booMostrarFichero(const QString& p_strFichero);
    // Full path of a new Internet filing file; "" (after a box) when every numbered name of
    // the base is taken.
    QString strNombreFicheroInternet(std::int16_t p_intEjercicio, const QString& p_strPeriodicidad,
                                     std::int16_t p_intNumeroPeriodo, std::int32_t p_lngNumDeclaraciones,
                                     const QString& p_strNif, const QString& p_strModelo, const QString& p_strRuta);
    // Shows the selection window again without modality (nothing when there is none).
    rt::Variant booActivarFormularioSeleccion();
    void ActivarFormularioSeleccion();
    // Offers the online filing service's login page.
    bool booMostrarConexionKorventa() override;

    // The text of a code of the message table.
    QString strMensaje(const QString& p_strCodigo) const override
    {
        return m_objGestorMensajes->strMensaje(p_strCodigo);
    }
    // A field of colCampos by position (1-based) or by name.
    clsCampoConsultaRef Campo(int p_intPosicion) const override
    {
        return colCampos->object<clsCampoConsulta>(p_intPosicion);
    }
    clsCampoConsultaRef Campo(const QString& p_strNombre) const override
    {
        return colCampos->object<clsCampoConsulta>(p_strNombre);
    }
    clsComboConsultaRef Combo(int p_intPosicion) const override
    {
        return colCombos->object<clsComboConsulta>(p_intPosicion);
    }
    // Whether the last configuration load succeeded.
    bool booConfiguracionCargada() const { return m_booCargado; }

    // The texts of the online filing prompt read at the end of the configuration load.
    QString strKorventaPregunta() const { return m_strKorventaPregunta; }
    QString strKorventaCheck() const { return m_strKorventaCheck; }
    QString strKorventaAviso() const { return m_strKorventaAviso; }
    // The opener of the login page (the desktop's URL opener unless a test sets another).
    std::function<bool(const QString&)> abrirDireccion;
    // Called with the online filing prompt once it is shown (tests answer it there).
    std::function<void(F_KORVENTA&)> alMostrarKorventa;

private:
    bool booCargarCampos(const db::DatabaseRef& p_Dtb);
    bool booCargarCombos(const db::DatabaseRef& p_Dtb);
    template <class Objeto>
    bool booCargarObjetos(const db::DatabaseRef& p_Dtb, const char* p_strSufijo, const QString& p_strTitulo,
                          rt::Collection& p_colDestino);
    void CargarOrdenacionInicial();
    QString strListaCampos(const rt::Collection& p_colCampos) const;
    QString strClausulaWhere() const;

    std::unique_ptr<F_IMPRESORA> m_frmImpresora;
    std::unique_ptr<F_AVANCE> m_frmAvance;
    std::unique_ptr<F_AVISOFORMAPAGO> m_frmAvisoCartaPago;
    std::unique_ptr<F_CAMBIARFP> m_frmCambiarFP;
    QPointer<F_SELECCION> m_frmSeleccion;
    QPointer<F_SELECCION> m_frmSeleccionActiva;
    std::shared_ptr<clsGesMSG> m_objGestorMensajes = std::make_shared<clsGesMSG>();
    std::shared_ptr<clsArbolErrores> m_objArbolErrores = std::make_shared<clsArbolErrores>();
    QString m_strKorventaPregunta, m_strKorventaCheck, m_strKorventaAviso;
    int m_intCodigoSalida = -1;
    bool m_booCargado = false;
    bool m_booCerrado = false;
};
using clsGesPresentacionRef = std::shared_ptr<clsGesPresentacion>;
