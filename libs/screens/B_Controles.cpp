/*
 * Moves captions, values and formats between texts and window controls, choosing the property by a
 * type word and reaching it by name. A caller first gets the control with booAsignarControl, then
 * sets it up and reads or writes it. Yes/no controls travel as S and N, and combos as the number
 * in their item data. Errors are caught inside each operation and reported under its own title, so
 * a bad binding does not stop the rest of the window.
 */
#include "B_Controles.h"

#include "runtime/Error.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

namespace b_controles {
// The empty owner makes a pointer that is not null but keeps nothing alive and deletes nothing.
// The control must outlive every copy of it.
ui::ControlPtr referencia(ui::Control& c) { return ui::ControlPtr(std::shared_ptr<void>(), &c); }
}

namespace {

// Lets the type words of the caption and value functions come in any case and with outer blanks.
// booAsignarControl and InicializarControl compare the word exactly as given.
QString palabra(const QString& tipo) { return rt::ucase(rt::trim(tipo)); }

void tipoNoTratable(const QString& tipo, const QString& titulo)
{
    rt::showBox(QStringLiteral("Tipo de control no tratable: '") + tipo + QStringLiteral("'"), rt::BoxKind::Information, titulo);
}

} // namespace

bool booAsignarControl(ui::Form& p_Form, const QString& p_strControl, std::int32_t p_lngIndice,
                       const QString& p_strTipoControl, ui::ControlPtr& p_Control)
{
    return rt::trap(QStringLiteral("Asignar control"), [&] {
        ui::ControlPtr c;
        if (p_strTipoControl == u"FORM")
            c = b_controles::referencia(p_Form);
        else if (p_lngIndice < 0)
            c = p_Form.control(p_strControl);
        else
            c = p_Form.control(p_strControl, p_lngIndice);
        // Assigned last, so a failed search leaves the caller's pointer as it was.
        p_Control = c;
    });
}

void AsignarDescripcion(ui::Control& p_Control, const QString& p_strTipoControl, const QString& p_strDescripcion)
{
    rt::trap(QStringLiteral("Control: Asignar Descripción"), [&] {
        const QString t = palabra(p_strTipoControl);
        // These types have no caption of their own, so their description is passed over without a
        // box.
        if (t == u"TEXTBOX" || t == u"CUSTOM_TEXTBOX" || t == u"CUSTOM_SINO" || t == u"COMBO")
            return;
        if (t == u"LABEL" || t == u"CHECK" || t == u"OPTION" || t == u"FORM" || t == u"BOTON" || t == u"FRAME" || t == u"MENU") {
            p_Control.set(QStringLiteral("Caption"), p_strDescripcion);
            return;
        }
        rt::showBox(QStringLiteral("No se encuentra el tipo de control '") + p_strTipoControl + QStringLiteral("' del control '")
                        + p_Control.name() + QStringLiteral("'"),
                    rt::BoxKind::Information, QStringLiteral("Asignar Descripcion"));
    });
}

// Returns an empty text for an unknown type or a failed read, except for CHECK and OPTION, which
// then give S.
QString strRecuperarValorControl(ui::Control& p_Control, const QString& p_strTipoControl)
{
    QString valor;
    const QString t = palabra(p_strTipoControl);
    rt::trap(QStringLiteral("Control: Recuperar valor"), [&] {
        if (t == u"TEXTBOX" || t == u"CUSTOM_TEXTBOX" || t == u"CUSTOM_SINO") {
            valor = rt::trim(p_Control.get(QStringLiteral("Text")).toText());
        } else if (t == u"COMBO") {
            const int i = ui::toInt(p_Control.get(QStringLiteral("ListIndex")));
            // With nothing selected the index is negative and the value stays empty.
            if (i >= 0)
                valor = QString::number(ui::toInt(p_Control.get(QStringLiteral("ItemData"), i)));
        } else if (t == u"LABEL") {
            valor = rt::trim(p_Control.get(QStringLiteral("Caption")).toText());
        } else if (t == u"CHECK" || t == u"OPTION") {
            // A value that cannot be read counts as set, as the test of it is passed over.
            valor = QStringLiteral("S");
            const rt::Variant v = p_Control.get(QStringLiteral("Value"));
            // A check box counts as set only at exactly 1, so a value of 2 gives N. An option
            // button is read as a plain true or false.
            const bool set = t == u"CHECK" ? ui::toInt(v) == 1 : ui::toBool(v);
            valor = set ? QStringLiteral("S") : QStringLiteral("N");
        } else {
            tipoNoTratable(p_strTipoControl, QStringLiteral("Recuperar Valor"));
        }
    });
    return valor;
}

void AsignarValorControl(ui::Control& p_Control, const QString& p_strTipoControl, const QString& p_strValor)
{
    rt::trap(QStringLiteral("Control: Asignar Valor"), [&] {
        const QString t = palabra(p_strTipoControl);
        if (t == u"TEXTBOX" || t == u"CUSTOM_TEXTBOX" || t == u"CUSTOM_SINO") {
            p_Control.set(QStringLiteral("Text"), p_strValor);
        } else if (t == u"COMBO") {
            const QString v = rt::trim(p_strValor);
            // An empty or non-numeric text leaves the current selection alone; it does not clear
            // it.
            if (v.isEmpty() || !rt::isNumeric(v))
                return;
            const std::int16_t codigo = rt::cint(v);
            const int n = ui::toInt(p_Control.get(QStringLiteral("ListCount")));
            for (int i = 0; i < n; ++i) {
                // The code is matched against the item data, not the visible text. The first match
                // wins, and without one the selection stays as it was.
                if (ui::toInt(p_Control.get(QStringLiteral("ItemData"), i)) == codigo) {
                    p_Control.set(QStringLiteral("ListIndex"), std::int32_t(i));
                    return;
                }
            }
        } else if (t == u"LABEL") {
            p_Control.set(QStringLiteral("Caption"), p_strValor);
        } else if (t == u"CHECK") {
            // Only S ticks the box; an empty text clears it.
            p_Control.set(QStringLiteral("Value"), std::int32_t(rt::ucase(rt::trim(p_strValor)) == u"S" ? 1 : 0));
        } else if (t == u"OPTION") {
            // The opposite default to CHECK: anything but N sets the option, an empty text
            // included.
            p_Control.set(QStringLiteral("Value"), rt::ucase(rt::trim(p_strValor)) != u"N");
        } else {
            tipoNoTratable(p_strTipoControl, QStringLiteral("Asignar Valor"));
        }
    });
}

void InicializarControl(ui::Control& p_Control, const QString& p_strTipoControl, const QString& p_strAlineacion,
                        const QString& p_strFormato, bool p_booSigno, bool p_booMayusculas, std::int32_t p_lngLongitud,
                        const QString& p_strToolTip, std::int32_t p_lngDecimales, std::int32_t p_lngNumeroMaximoDigitos,
                        bool p_booCualquierCaracter, bool p_booAlfabeticos, bool p_booDigitos, bool p_booEspacios,
                        const QString& p_strOtrosCaracteres, const QString& p_strProhibidos)
{
    const QString titulo = QStringLiteral("Inicializar Control");
    // Each property has its own guard, so a control that lacks one still receives the others, with
    // a box for the failure.
    auto poner = [&](const char* propiedad, const rt::Variant& valor) {
        rt::trap(titulo, [&] { p_Control.set(QString::fromLatin1(propiedad), valor); });
    };
    // Other type words receive just a tooltip here.
    const bool texto = p_strTipoControl == u"TEXTBOX";
    const bool propio = p_strTipoControl == u"CUSTOM_TEXTBOX";
    if (texto)
        poner("MaxLength", p_lngLongitud);
    else if (propio)
        poner("lngMaxLength", p_lngLongitud);

    const QString a = rt::ucase(rt::trim(p_strAlineacion));
    // DER gives 1, CEN gives 2, and any other word, or none, gives 0.
    const std::int32_t alineacion = a == u"DER" ? 1 : a == u"CEN" ? 2 : 0;

    if (propio) {
        poner("strFormato", p_strFormato);
        poner("booSigno", p_booSigno);
        poner("booMayusculas", p_booMayusculas);
        poner("lngDecimales", p_lngDecimales);
        poner("lngNumeroMaximoDigitos", p_lngNumeroMaximoDigitos);
    }
    if (propio || p_strTipoControl == u"CUSTOM_SINO")
        poner("strToolTipText", p_strToolTip);
    else
        poner("ToolTipText", p_strToolTip);
    if (propio)
        poner("intAlineacion", std::int16_t(alineacion));
    else if (texto)
        poner("Alignment", alineacion);
    if (propio) {
        poner("booCualquierCaracter", p_booCualquierCaracter);
        poner("booAlfabeticos", p_booAlfabeticos);
        poner("booDigitos", p_booDigitos);
        poner("booEspacios", p_booEspacios);
        poner("strOtrosCaracteres", p_strOtrosCaracteres);
        poner("strProhibidos", p_strProhibidos);
    }
}
