#pragma once
// Three services for one window: controls that follow the window's size (growing or moving by
// the change of the window's size since a reference size), controls whose values are kept in
// an INI file between openings of the window, and saving, disabling and restoring the Enabled
// state of every control around a long operation.
#include "clsMiniGesObj.h"

#include "forms/Control.h"

#include "runtime/Collection.h"

class clsManejadorControles : public rt::Object {
public:
    clsManejadorControles();

    // The INI file of the controls with memory: XW03_GesPan.INI in the user's data folder.
    QString strFicheroConfiguracion;

    void InicializarFormularioNormal(ui::Form& p_Form);
    void InicializarFormularioMdiChild(ui::Form& p_Form, std::int32_t p_lngWidth, std::int32_t p_lngHeight);
    void AsignarControlAdaptable(ui::Control& p_Control, bool p_booControlarAncho, bool p_booControlarAlto,
                                 bool p_booDesplazarHorizontal, bool p_booDesplazarVertical,
                                 std::int32_t p_lngProporcionAncho, std::int32_t p_lngProporcionAlto);
    void AsignarControlConMemoria(ui::Control& p_Control, const QString& p_strSeccion, const QString& p_strVariable,
                                  const QString& p_strVDefecto);
    void CargarControlesConMemoria(ui::Form& p_Form);
    void GuardarControlesConMemoria(ui::Form& p_Form);
    void Resize(ui::Form& p_Form);
    void GuardarEstadoControles(ui::Form& p_frmForm);
    void RecuperarEstadoControles(ui::Form& p_frmForm);
    void DeshabilitarControles(ui::Form& p_frmForm);

private:
    bool booFormularioInicializado();
    void ObtenerNombreIndice(ui::Control& p_Control, QString& p_strNombre, std::int32_t& p_lngIndice);
    // A new entry of the kind with the control's name and index; nullptr when the form is not
    // initialised or the entry cannot be made.
    rt::CollectionRef nuevaEntrada(const QString& p_strObjeto, ui::Control& p_Control);
    void ResizeControl(ui::Form& p_Form, rt::Collection& p_Valores, double p_dW, double p_dH);
    QString strLeerClaveINI(const QString& p_strSeccion, const QString& p_strClave, const QString& p_strDefecto);
    void EscribirClaveINI(const QString& p_strSeccion, const QString& p_strClave, const QString& p_strValor);
    ui::ControlPtr buscar(ui::Form& p_Form, const QString& p_strNombre, std::int32_t p_lngIndice);
    // One control with memory: its INI place, the value stored there (or its default) and the
    // control itself on the window; false, after the box, when the entry cannot be read.
    struct ControlConMemoria {
        QString seccion, clave, valor;
        ui::ControlPtr control;
    };
    bool booLeerControlConMemoria(rt::Collection& p_Valores, ui::Form& p_Form, const QString& p_strTitulo,
                                  ControlConMemoria& p_Control);

    std::int32_t lngAnchoInicial = -1;
    std::int32_t lngAltoInicial = -1;
    clsMiniGesObj objGesObj;
    rt::Collection colEstadoControles;
    rt::Collection colControlesAdaptables;
    rt::Collection colControlesConMemoria;
};
