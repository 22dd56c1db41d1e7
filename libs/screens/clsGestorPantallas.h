#pragma once
// The screen manager: loads the three screen tables of the read database (field formats,
// control bindings, captions) and serves the entry windows with them: formats and binds their
// controls, reaches one bound control by object and property, shows the pick list of a code
// list, and hands out the start-up window.
#include "FormatosPantalla.h"
#include "clsDefinicionPantalla.h"
#include "clsFormato.h"
#include "clsInterfazPantalla.h"

#include "InterfazAlmacenamiento.h"
#include "forms/Control.h"

#include <QString>
#include <functional>
#include <memory>

class QDialog;
class clsgestorObjetos;
class F_INICIO;

class clsGestorPantallas : public rt::Object, public FormatosPantalla {
public:
    clsGestorPantallas();

    // One clsInterfazPantalla per screen, keyed by screen name.
    rt::Collection Interfaces;
    rt::Collection Interfaces_Campos;
    rt::Collection Interfaces_CamposOrdenacion;
    rt::Collection Interfaces_Tablas;
    // One clsDefinicionPantalla per screen, keyed by screen name.
    rt::Collection Definiciones;
    rt::Collection Definiciones_Campos;
    rt::Collection Definiciones_CamposOrdenacion;
    rt::Collection Definiciones_Tablas;
    // One clsFormato per format, keyed by its name.
    rt::Collection Formatos;
    rt::Collection Formatos_Campos;
    rt::Collection Formatos_CamposOrdenacion;
    rt::Collection Formatos_Tablas;

    // Loads formats, then bindings, then captions; the first failure ends the load.
    bool booCargarGestorPantallas(InterfazAlmacenamiento* p_InterfazAlmacenamiento);
    // A new start-up window, not yet shown.
    void ObtenerPantallaInicio(std::unique_ptr<F_INICIO>& p_Form);
    // Shows the pick list of a code list (rows CODIGO, DES_CAS, DES_EUS) modally; true with
    // the chosen code and description when the user accepted.
    bool booDesplegarListaDescripciones(rt::Collection& p_Lista, const QString& p_strIdioma, QString& p_strCodigo,
                                        QString& p_strDescripcion, const QString& p_strTitulo = QStringLiteral("Orbeldia"),
                                        std::int32_t p_lngAncho = 0, std::int32_t p_lngAlto = 0,
                                        bool p_booOrdenable = true, const QString& p_strCaptionOption1 = {},
                                        const QString& p_strCaptionOption2 = {});
    // How the pick list is shown: modally (exec) unless replaced. Code that drives the windows
    // without a user shows the list window itself and answers it here; the choice is read
    // from the window once this returns.
    std::function<void(QDialog&)> mostrarModal;
    void Enfocar(const QString& p_strObjeto, const QString& p_strPropiedad, ui::Form& p_Form, const QString& p_strInterfaz);
    void Habilitar(const QString& p_strObjeto, const QString& p_strPropiedad, ui::Form& p_Form, const QString& p_strInterfaz);
    void DesHabilitar(const QString& p_strObjeto, const QString& p_strPropiedad, ui::Form& p_Form,
                      const QString& p_strInterfaz);
    void Vaciar(const QString& p_strObjeto, const QString& p_strPropiedad, ui::Form& p_Form, const QString& p_strInterfaz);
    void EnviarValor(const QString& p_strObjeto, const QString& p_strPropiedad, const rt::Variant& p_strValor,
                     ui::Form& p_Form, const QString& p_strInterfaz);
    bool booObtenerReferenciaControl(ui::Form& p_Form, const QString& p_strInterfaz, const QString& p_strObjeto,
                                     const QString& p_strPropiedad, ui::ControlPtr& p_Control);
    // Formats, lengths and tooltips of the screen's bound controls.
    void InicializarInterfaz(ui::Form& p_Form, clsgestorObjetos& p_GestorObjetos, const QString& p_strInterfaz,
                             const QString& p_strIdioma);
    // OBJETO and PROPIEDAD trimmed, in capitals, joined by "_".
    QString strClaveCampoInterfaz(const QString& p_strObjeto, const QString& p_strPropiedad) const override;
    bool booExisteFormato(const QString& p_strFormato) const;
    void CopiarFormato(const QString& p_strFto, clsFormato& p_Fto) const override;

private:
    using Cargador = bool (clsGestorPantallas::*)(rt::Collection& p_Fila);
    bool CargarTabla(const QString& p_strTitulo, rt::Collection& p_Destino, rt::Collection& p_Campos,
                     rt::Collection& p_Tablas, rt::Collection& p_Orden, InterfazAlmacenamiento* p_Almacen, Cargador p_Fila);
    bool FilaFormato(rt::Collection& p_Fila);
    bool FilaInterfaz(rt::Collection& p_Fila);
    bool FilaDefinicion(rt::Collection& p_Fila);
    template <class T> bool booAgregarElemento(rt::Collection& p_Coleccion, const std::shared_ptr<T>& p_Elemento);
    void AsignarIdiomaControles(ui::Form& p_Form, const QString& p_strIdioma);
    // The bound control, or nothing after the lookup's own box.
    ui::ControlPtr controlLigado(const QString& p_strObjeto, const QString& p_strPropiedad, ui::Form& p_Form,
                                 const QString& p_strInterfaz);

    rt::Collection colOpciones;
};
using clsGestorPantallasRef = std::shared_ptr<clsGestorPantallas>;
