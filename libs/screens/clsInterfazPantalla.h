#pragma once
// The control bindings of one screen (rows of INTERFACES_PAN) and the one pass that moves
// values between a window's controls and the business objects of a data set: initialise the
// controls, memory to screen, screen to memory, memory to one tab-separated grid row, memory
// to one text per binding.
#include "forms/Control.h"

#include "runtime/Collection.h"

#include <QString>

class FormatosPantalla;
class clsGestorPantallas;
class clsgestorObjetos;

class clsInterfazPantalla : public rt::Object {
public:
    // The manager that loaded this screen; formats and binding keys come from it.
    FormatosPantalla* GestorPantallas = nullptr;
    // Binding rows (PANTALLA, OBJETO, PROPIEDAD, CONTROL, INDICE, TIPOCONTROL, FORMATO,
    // ALINEACION, by position), keyed by binding key, in table order.
    rt::Collection Controles;
    QString strPantalla;

    QString strKey() const { return strPantalla; }
    QString strMEM_GRID(rt::Collection& p_Valores, clsgestorObjetos& p_GestorObjetos,
                        clsGestorPantallas* p_GestorPantallas, const QString& p_strIdioma);
    void MEM_LIST(rt::Collection& p_Valores, clsgestorObjetos& p_GestorObjetos, clsGestorPantallas* p_GestorPantallas,
                  const QString& p_strIdioma, rt::Collection* p_colValoresListado);
    bool booPAN_INI(ui::Form& p_Form, clsgestorObjetos& p_GestorObjetos, const QString& p_strIdioma);
    bool booMEM_PAN(ui::Form& p_Form, rt::Collection& p_Valores, clsgestorObjetos& p_GestorObjetos,
                    const QString& p_strIdioma);
    bool booPAN_MEM(ui::Form& p_Form, rt::Collection& p_Valores, clsgestorObjetos& p_GestorObjetos,
                    const QString& p_strIdioma);
    bool booObtenerControl(ui::Form& p_Form, const QString& p_strObjeto, const QString& p_strPropiedad,
                           ui::ControlPtr& p_Control);

private:
    enum Modo { Inicializar = 0, MemoriaPantalla = 1, PantallaMemoria = 2, MemoriaGrid = 3, MemoriaLista = 4 };
    bool TransferirValores(ui::Form* p_Form, rt::Collection& p_Valores, clsgestorObjetos& p_GestorObjetos, Modo p_Modo,
                           QString& p_strTexto, const QString& p_strIdioma, rt::Collection* p_colLista);
};
using clsInterfazPantallaRef = std::shared_ptr<clsInterfazPantalla>;
