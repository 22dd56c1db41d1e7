#pragma once
// The controls of a window as the screen tables name them: found by name, index and type
// word, captioned, read and written as text, and given their field format. Every property is
// reached by name, so any control that has the property works; the type word alone decides
// which property is used.
//
// Type words: TEXTBOX, CUSTOM_TEXTBOX (the formatted text box), CUSTOM_SINO (read and written
// through Text), COMBO (items carry a whole-number code in their item data), LABEL, CHECK,
// OPTION, FORM (the window itself), BOTON, FRAME, MENU.
#include "forms/Control.h"

#include <QString>
#include <cstdint>

// The control named by a binding: the window itself for "FORM", the single control of that
// name for a negative index, else element `index` of that control array. False after the box
// "Asignar control".
bool booAsignarControl(ui::Form& p_Form, const QString& p_strControl, std::int32_t p_lngIndice,
                       const QString& p_strTipoControl, ui::ControlPtr& p_Control);
void AsignarDescripcion(ui::Control& p_Control, const QString& p_strTipoControl, const QString& p_strDescripcion);
QString strRecuperarValorControl(ui::Control& p_Control, const QString& p_strTipoControl);
void AsignarValorControl(ui::Control& p_Control, const QString& p_strTipoControl, const QString& p_strValor);
void InicializarControl(ui::Control& p_Control, const QString& p_strTipoControl, const QString& p_strAlineacion,
                        const QString& p_strFormato, bool p_booSigno, bool p_booMayusculas, std::int32_t p_lngLongitud,
                        const QString& p_strToolTip, std::int32_t p_lngDecimales, std::int32_t p_lngNumeroMaximoDigitos,
                        bool p_booCualquierCaracter, bool p_booAlfabeticos, bool p_booDigitos, bool p_booEspacios,
                        const QString& p_strOtrosCaracteres, const QString& p_strProhibidos);

namespace b_controles {
// A control reference that does not own what it points to (the window handed in by the caller).
ui::ControlPtr referencia(ui::Control& c);
}
