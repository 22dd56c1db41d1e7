/*
 * Offers the distinct values of a code field, with their descriptions, in a combo box and turns
 * the user's choice into a filter. booCargar comes first and finds both fields through the
 * manager; CargarValores then queries their rows into colValores, CargarComboBox lists them in
 * that order, and lngValorSeleccionado maps an index back to its row. Entry n of the box is row n
 * + 1 of colValores, so the rows must not change between filling the box and reading the choice.
 * An empty row stands for the entry that filters nothing. The chosen code is kept in the code
 * field, not here.
 */
#include "clsComboConsulta.h"

#include "clsGesPresentacionBase.h"

#include "BFG_BAS.h"
#include "runtime/Error.h"
#include "runtime/Text.h"

#include <QComboBox>

namespace {
const QString kTituloCargar = QStringLiteral("Cargar Valores de Combo");
}

bool clsComboConsulta::booCargar(const rt::Collection& p_Valores)
{
    bool ok = true;
    auto paso = [&](auto&& cuerpo) { ok &= rt::trap(kTituloCargar, cuerpo); };
    // Raises inside the step that calls it: without a manager the description and both fields
    // fail, while the name, the all option and the width still load.
    auto gestor = [&]() -> clsGesPresentacionBase& {
        if (!objGesPresentacion)
            rt::throwError(rt::errObjectRequired);
        return *objGesPresentacion;
    };
    paso([&] { strNombre = rt::ucase(rt::trim(p_Valores.item(QStringLiteral("NOMBRE")).toText())); });
    paso([&] {
        strDescripcion = p_Valores.item(gestor().strIdioma == QStringLiteral("C") ? QStringLiteral("DES_CAS")
                                                                                 : QStringLiteral("DES_EUS"))
                             .toText();
    });
    paso([&] { objCampoCodigo = gestor().Campo(p_Valores.item(QStringLiteral("CAMPO_CODIGO")).toText()); });
    paso([&] {
        objCampoDescripcion = gestor().Campo(p_Valores.item(QStringLiteral("CAMPO_DESCRIPCION")).toText());
    });
    paso([&] {
        booOpcionTodos = rt::ucase(rt::trim(p_Valores.item(QStringLiteral("OPCION_TODOS")).toText())) ==
                         QStringLiteral("S");
    });
    paso([&] { lngAnchura = rt::clng(rt::val(p_Valores.item(QStringLiteral("ANCHURA")).toText())); });
    return ok;
}

void clsComboConsulta::CargarValores()
{
    const QString titulo = QStringLiteral("Cargar");
    // Declared outside the trap: when building the statement fails it stays empty and no query
    // runs, yet the old rows still go and the all option is still added.
    QString sql;
    rt::trap(titulo, [&] {
        if (!objGesPresentacion || !objCampoCodigo || !objCampoDescripcion)
            rt::throwError(rt::errObjectRequired);
        const QString codigo = objCampoCodigo->strCampoTabla();
        const QString descripcion = objCampoDescripcion->strCampoTabla();
        // One column serving as code and description is selected once: a row keeps one value
        // per column name.
        const bool misma = rt::ucase(codigo) == rt::ucase(descripcion);
        // For columns NIF and NOMBRE this selects DISTINCT NIF,NOMBRE ordered by NIF. DISTINCT
        // applies to the pair, so a code with two descriptions gives two rows.
        sql = QStringLiteral("SELECT DISTINCT ") + codigo + (misma ? QString() : u',' + descripcion) +
              QStringLiteral(" FROM ") + objGesPresentacion->strConsulta + QStringLiteral(" ORDER BY ") + codigo;
    });
    rt::trap(titulo, [&] {
        while (!colValores->isEmpty())
            colValores->remove(1);
    });
    if (!sql.isEmpty() && objGesPresentacion)
        booBAS_CargarColeccion(objGesPresentacion->dtbW, *colValores, sql, 0);
    // Done after the query so that the empty row lands in place 1, which is entry 0 of the box. A
    // list without rows has no place 1 to insert before, hence the plain add.
    if (booOpcionTodos)
        rt::trap(titulo, [&] {
            if (colValores->isEmpty())
                colValores->add(rt::newCollection());
            else
                colValores->addBefore(rt::newCollection(), nullptr, 1);
        });
}

void clsComboConsulta::CargarComboBox(QComboBox& p_Cbo)
{
    rt::trap(QStringLiteral("Cargar Combo Box"), [&] {
        if (!objCampoCodigo || !objCampoDescripcion || !objGesPresentacion)
            rt::throwError(rt::errObjectRequired);
        p_Cbo.setToolTip(objCampoDescripcion->strDescripcion);
        p_Cbo.clear();
        const QString seleccion = rt::ucase(rt::trim(objCampoCodigo->strValorSeleccion));
        const QString codigo = objCampoCodigo->strCampoTabla();
        const QString descripcion = objCampoDescripcion->strCampoTabla();
        int seleccionada = -1;
        for (const rt::Variant& v : *colValores) {
            const auto fila = v.as<rt::Collection>();
            bool elegida;
            // Tested first because an empty row has no columns to read; it is the one selected
            // when the code field has no filter value.
            if (fila->isEmpty()) {
                p_Cbo.addItem(objGesPresentacion->strMensaje(QStringLiteral("(TODOS)")));
                elegida = objCampoCodigo->strValorSeleccion.isEmpty();
            } else {
                p_Cbo.addItem(fila->item(descripcion).toText());
                // Both sides are trimmed and upper-cased, so " ab" matches "AB". If several rows
                // match, the last one stays selected.
                elegida = rt::ucase(rt::trim(fila->item(codigo).toText())) == seleccion;
            }
            if (elegida)
                seleccionada = p_Cbo.count() - 1;
        }
        // Set even when it is -1: QComboBox may make the first entry added current by itself, and
        // this undoes that when no row matches.
        p_Cbo.setCurrentIndex(seleccionada);
    });
}

void clsComboConsulta::lngValorSeleccionado(std::int32_t p_lngValor)
{
    if (!objCampoCodigo)
        return;
    QString valor;
    rt::trap(QStringLiteral("Property let Valor Seleccionado"), [&] {
        if (p_lngValor < 0)
            return;
        // Index 2 reads row 3. The empty row leaves valor empty, as does a negative index, which
        // QComboBox gives when nothing is selected.
        const auto fila = colValores->object<rt::Collection>(p_lngValor + 1);
        if (!fila->isEmpty())
            valor = fila->item(objCampoCodigo->strCampoTabla()).toText();
    });
    // Outside the trap, so an index that fails to give a row clears the filter instead of keeping
    // the earlier one.
    objCampoCodigo->strValorSeleccion = valor;
}
