/*
 * Walks the caption rows of one screen in table order and writes each text into the control it
 * names, in one of two languages. Both methods take the text from the same rows through the same
 * helper, so a title asked for on its own matches the one written into the window. Rows are read
 * by position counted from 1, so the column order behind them must not change.
 */
#include "clsDefinicionPantalla.h"

#include "B_Controles.h"

#include "forms/Twips.h"

#include "runtime/Error.h"
#include "runtime/Text.h"

namespace {
// A caption row's text in the language: DES_EUS for "E", DES_CAS otherwise.
QString descripcion(const rt::Collection& p_Fila, const QString& p_strIdioma)
{
    return (p_strIdioma == u"E" ? p_Fila.item(5) : p_Fila.item(4)).toText();
}
} // namespace

bool clsDefinicionPantalla::booInicializarPantalla(ui::Form& p_Form, const QString& p_strIdioma, bool p_booCentrar)
{
    const QString titulo = QStringLiteral("Inicializar Pantalla");
    if (p_booCentrar) {
        rt::trap(titulo, [&] {
            // A window 6000 twips wide on a screen of 15360 gets Left 4680.
            p_Form.set(QStringLiteral("Left"), std::int32_t((ui::screenWidthTwips() - ui::toInt(p_Form.get(QStringLiteral("Width")))) / 2));
            p_Form.set(QStringLiteral("Top"), std::int32_t((ui::screenHeightTwips() - ui::toInt(p_Form.get(QStringLiteral("Height")))) / 2));
        });
    }
    for (const rt::Variant& v : Controles) {
        // One trap per row: a caption that fails does not stop those after it.
        rt::trap(titulo, [&] {
            const auto fila = v.as<rt::Collection>();
            const QString control = fila->item(2).toText();
            const std::int32_t indice = rt::clng(rt::val(fila->item(3).toText()));
            const QString tipo = fila->item(6).toText();
            const QString texto = descripcion(*fila, p_strIdioma);
            ui::ControlPtr c;
            if (booAsignarControl(p_Form, control, indice, tipo, c))
                AsignarDescripcion(*c, tipo, texto);
        });
    }
    return true;
}

QString clsDefinicionPantalla::strTitulo(const QString& p_strIdioma) const
{
    for (const rt::Variant& v : Controles) {
        const auto fila = v.as<rt::Collection>();
        // The first FORM row wins.
        if (fila && fila->item(6).toText() == u"FORM")
            return descripcion(*fila, p_strIdioma);
    }
    return {};
}
