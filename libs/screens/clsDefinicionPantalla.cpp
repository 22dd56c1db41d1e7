#include "clsDefinicionPantalla.h"

#include "B_Controles.h"

#include "forms/Twips.h"

#include "runtime/Error.h"
#include "runtime/Text.h"

bool clsDefinicionPantalla::booInicializarPantalla(ui::Form& p_Form, const QString& p_strIdioma, bool p_booCentrar)
{
    const QString titulo = QStringLiteral("Inicializar Pantalla");
    if (p_booCentrar) {
        rt::trap(titulo, [&] {
            p_Form.set(QStringLiteral("Left"), std::int32_t((ui::screenWidthTwips() - ui::toInt(p_Form.get(QStringLiteral("Width")))) / 2));
            p_Form.set(QStringLiteral("Top"), std::int32_t((ui::screenHeightTwips() - ui::toInt(p_Form.get(QStringLiteral("Height")))) / 2));
        });
    }
    for (const rt::Variant& v : Controles) {
        rt::trap(titulo, [&] {
            const auto fila = v.as<rt::Collection>();
            const QString control = fila->item(2).toText();
            const std::int32_t indice = rt::clng(rt::val(fila->item(3).toText()));
            const QString tipo = fila->item(6).toText();
            const QString descripcion = (p_strIdioma == u"E" ? fila->item(5) : fila->item(4)).toText();
            ui::ControlPtr c;
            if (booAsignarControl(p_Form, control, indice, tipo, c))
                AsignarDescripcion(*c, tipo, descripcion);
        });
    }
    return true;
}
