#include "EstadoControles.h"

#include "runtime/Error.h"

namespace {
const QString kEnabled = QStringLiteral("Enabled");
}

void GuardarEstadoControles(ui::Form& p_Form, rt::Collection& p_colEstado, bool p_booDeshabilitar)
{
    rt::ignoreErrors([&] { p_colEstado.clear(); });
    std::vector<ui::ControlPtr> controles;
    rt::ignoreErrors([&] { controles = p_Form.controls(); });
    for (const ui::ControlPtr& c : controles)
        rt::ignoreErrors([&] {
            const QString nombre = c->name();
            const bool activo = ui::toBool(c->get(kEnabled));
            auto entrada = rt::newCollection();
            entrada->add(nombre, QStringLiteral("NAME"));
            entrada->add(std::int32_t(c->index()), QStringLiteral("INDEX"));
            entrada->add(activo, QStringLiteral("ENABLED"));
            p_colEstado.add(entrada);
        });
    if (p_booDeshabilitar)
        AplicarEstadoControles(p_Form, p_colEstado, 2);
}

void RestaurarEstadoControles(ui::Form& p_Form, rt::Collection& p_colEstado)
{
    AplicarEstadoControles(p_Form, p_colEstado, 3);
}

void AplicarEstadoControles(ui::Form& p_Form, rt::Collection& p_colEstado, std::int32_t p_lngModo)
{
    if (p_lngModo < 1 || p_lngModo > 3)
        return;
    for (const rt::Variant& v : p_colEstado)
        rt::ignoreErrors([&] {
            const auto e = v.as<rt::Collection>();
            const QString nombre = e->item(QStringLiteral("NAME")).toText();
            const bool activo = e->item(QStringLiteral("ENABLED")).asBoolean();
            const std::int32_t indice = e->item(QStringLiteral("INDEX")).asLong();
            const ui::ControlPtr c = indice < 0 ? p_Form.control(nombre) : p_Form.control(nombre, indice);
            c->set(kEnabled, p_lngModo == 1 ? true : p_lngModo == 2 ? false : activo);
        });
}
