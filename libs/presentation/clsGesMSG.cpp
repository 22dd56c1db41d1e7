#include "clsGesMSG.h"

#include "BFG_BAS.h"

#include "forms/Events.h"
#include "runtime/Error.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

namespace {
const QString kCastellano = QStringLiteral("C");
const QString kEuskera = QStringLiteral("E");
}

clsGesMSG::clsGesMSG() = default;

clsGesMSG::~clsGesMSG() { ui::letEventsRun(); }

bool clsGesMSG::booCargar(const db::DatabaseRef& p_Dtb)
{
    // Each failure shows its box and ends the load; what was stored before it stays.
    bool ok = rt::trap(QString(), [&] {
        while (!colMensajes->isEmpty())
            colMensajes->remove(1);
    });
    const QString sql = QStringLiteral("SELECT ") + strCampoCas + u',' + strCampoEus + u',' + strCampoCodigo +
                        QStringLiteral(" FROM ") + strTabla;
    rt::Collection filas;
    if (!booBAS_CargarColeccion(p_Dtb, filas, sql, 0))
        return false;
    const QString cas = rt::trim(strCampoCas), eus = rt::trim(strCampoEus), codigo = rt::trim(strCampoCodigo);
    while (ok && !filas.isEmpty()) {
        ok = rt::trap(QString(), [&] {
            const auto fila = filas.object<rt::Collection>(1);
            auto entrada = rt::newCollection();
            entrada->add(fila->item(cas).toText(), kCastellano);
            entrada->add(fila->item(eus).toText(), kEuskera);
            colMensajes->add(entrada, fila->item(codigo).toText());
        });
        filas.remove(1);
    }
    return ok;
}

QString clsGesMSG::strMensaje(const QString& p_strCodigo) const
{
    if (const rt::Variant* entrada = colMensajes->find(p_strCodigo); entrada && entrada->objectIf())
        if (const auto textos = std::dynamic_pointer_cast<rt::Collection>(entrada->asObject()))
            if (const rt::Variant* texto = textos->find(strIdioma))
                return texto->toText();
    rt::showBox(QStringLiteral("No se pudo encontrar el mensaje '") + p_strCodigo + QStringLiteral("' en el idioma '") +
                    strIdioma + QStringLiteral("'."),
                rt::BoxKind::Information, QString());
    return QString();
}

void clsGesMSG::CargarMensajes(ui::Form& p_Form, const QString& p_strCodigoCaption) const
{
    const QString caption = QStringLiteral("Caption");
    rt::ignoreErrors([&] {
        if (!p_strCodigoCaption.isEmpty())
            p_Form.set(caption, strMensaje(p_strCodigoCaption));
    });
    std::vector<ui::ControlPtr> controles;
    rt::ignoreErrors([&] { controles = p_Form.controls(); });
    for (const ui::ControlPtr& c : controles)
        rt::ignoreErrors([&] {
            const QString tag = ui::toText(c->get(QStringLiteral("Tag")));
            if (!tag.isEmpty())
                c->set(caption, strMensaje(tag));
        });
}
