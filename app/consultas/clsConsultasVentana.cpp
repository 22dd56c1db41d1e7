// What the query engine does for the query window as a whole: the window's criteria object,
// clearing, resizing, and the typed sort of the result list by a column.
#include "clsConsultas.h"
#include "clsConsultasComun.h"

#include "clsgestorObjetos.h"

#include "forms/Control.h"
#include "forms/Events.h"
#include "forms/ListView.h"
#include "runtime/Amount.h"
#include "runtime/Error.h"
#include "ui/Hourglass.h"

#include <QColor>
#include <QDate>
#include <QHash>
#include <optional>

using namespace consultas::motor;

// The caller's collection is emptied and refilled in place, so a reference held elsewhere stays
// good. The value returned is the one rt::trap gives for the whole block.
bool clsConsultas::booNUEVO(const QString& p_strOBJConsulta, rt::Collection& p_Objeto)
{
    return rt::trap(QStringLiteral("Perceptor NUEVO"), [&] {
        // The collection counts from 1, so item 1 is removed until none is left; an index moving
        // up would skip items as the rest close up.
        while (!p_Objeto.isEmpty())
            p_Objeto.remove(1);
        // Raised inside the trap, before the pointer is used. By then p_Objeto is already empty,
        // so a failure here does not leave the old contents behind.
        if (!m_entorno.objGestorObjetos)
            rt::throwError(rt::errObjectNotSet);
        m_entorno.objGestorObjetos->booCrearObjeto(p_strOBJConsulta, p_Objeto);
    });
}

// ---- Clearing, resizing, column sort -------------------------------------------------------

void clsConsultas::VaciarCampos(ui::Form& p_Form, ui::ListView& p_objListView)
{
    const QString titulo = QStringLiteral("VaciarCampos");
    // Highest index met so far for each option group, keyed by the control's name in upper case.
    QHash<QString, int> grupos;
    rt::trap(titulo, [&] {
        p_objListView.clear();
        p_objListView.setBackground(QColor(255, 255, 255));
    });
    std::vector<ui::ControlPtr> controles;
    // Read under a trap of its own: if it fails, the vector stays empty, the loop does nothing and
    // the last step still colours the list.
    rt::trap(titulo, [&] { controles = p_Form.controls(); });
    for (const ui::ControlPtr& c : controles) {
        // One trap per control, so a control that fails does not keep the others from being
        // cleared. A return inside leaves this lambda alone and the loop goes on.
        rt::trap(titulo, [&] {
            const QString clase = c->className();
            const int indice = c->index();
            if (clase == u"LISTVIEW") {
                return;
            } else if (clase == u"CTLTEXTBOX") {
                // A box whose criterion has its selEspecial entry filled keeps its text. The
                // criterion is looked up by the control's index (box 0 is "K_0"), and its
                // existence is tested first because object() is dereferenced at once.
                if (booExisteCampoSeleccion(indice) &&
                    lleno(*colCamposSeleccion.object<rt::Collection>(QStringLiteral("K_") + QString::number(indice)),
                          selEspecial))
                    return;
                c->set(QStringLiteral("Text"), QString());
            } else if (clase == u"LABEL") {
                // Other labels are left alone: their captions belong to the window's layout, not
                // to a result.
                if (c->name().toUpper() == u"LBLESTADO")
                    c->set(QStringLiteral("Caption"), QString());
            } else if (clase == u"TEXTBOX") {
                c->set(QStringLiteral("Text"), QString());
            } else if (clase == u"OPTIONBUTTON") {
                const QString clave = c->name().toUpper();
                // An unseen group starts at 0, so index 0 qualifies. With buttons met as 0, 2, 1,
                // the first two are set in turn and 1 is passed over, since 1 < 2.
                if (indice >= grupos.value(clave, 0)) {
                    grupos[clave] = indice;
                    c->set(QStringLiteral("Value"), true);
                }
            } else if (clase == u"CHECKBOX") {
                c->set(QStringLiteral("Value"), std::int32_t(0));
            }
        });
    }
    // White while clearing, pale yellow once done; outside the loop, so it follows even when a
    // control failed.
    rt::trap(titulo, [&] { p_objListView.setBackground(QColor(255, 255, 192)); });
}

// Shifts controls by the difference between the present size and the last one applied. Width and
// height are handled apart: one under its minimum is frozen and keeps its last applied size. With
// a minimum of 9495, going 9495, 10995, 5000, 9995 gives shifts of +1500, none, then -1000, which
// nets +500.
void clsConsultas::Resize(ui::Form& p_Form)
{
    rt::ignoreErrors([&] {
        const int ancho = ui::toInt(p_Form.get(QStringLiteral("Width")));
        const int alto = ui::toInt(p_Form.get(QStringLiteral("Height")));
        // Leaves early when both are too small; with just one too small, the other still has to be
        // applied.
        if (ancho < m_intAnchoMinimo && alto < m_intAltoMinimo)
            return;
        const bool anchos = ancho >= m_intAnchoMinimo;
        const bool altos = alto >= m_intAltoMinimo;
        const int dW = ancho - m_intAnchoAnterior;
        const int dH = alto - m_intAltoAnterior;
        // soloPositivo is for widths and heights, where a result of zero or less is not written;
        // positions may take any value. Errors are swallowed per property, so a failed width does
        // not stop the height of the same control.
        auto sumar = [](ui::Control& c, const QString& prop, int d, bool soloPositivo) {
            rt::ignoreErrors([&] {
                const int v = ui::toInt(c.get(prop)) + d;
                if (!soloPositivo || v > 0)
                    c.set(prop, std::int32_t(v));
            });
        };
        for (const ui::ControlPtr& c : p_Form.controls()) {
            rt::ignoreErrors([&] {
                const QString clase = c->className();
                const QString nombre = c->name().toUpper();
                if (clase == u"COMMANDBUTTON") {
                    if (anchos && nombre == u"CMD")
                        sumar(*c, QStringLiteral("Left"), dW, false);
                } else if (clase == u"PICTUREBOX") {
                    if (anchos)
                        sumar(*c, QStringLiteral("Width"), dW, true);
                    if (altos && nombre == u"PIC")
                        sumar(*c, QStringLiteral("Top"), dH, false);
                } else if (clase == u"FRAME" || clase == u"COMBOBOX") {
                    if (anchos)
                        sumar(*c, QStringLiteral("Width"), dW, true);
                } else if (clase == u"OPTIONBUTTON") {
                    if (anchos && ui::toText(c->get(QStringLiteral("Tag"))).toUpper() == u"E")
                        sumar(*c, QStringLiteral("Width"), dW, true);
                } else if (clase == u"LISTVIEW") {
                    if (anchos)
                        sumar(*c, QStringLiteral("Width"), dW, true);
                    if (altos)
                        sumar(*c, QStringLiteral("Height"), dH, true);
                }
            });
        }
        // Done after the loop and per direction: moving the last size on for a direction that was
        // not applied would lose that shift for good.
        if (anchos)
            m_intAnchoAnterior = std::int16_t(ancho);
        if (altos)
            m_intAltoAnterior = std::int16_t(alto);
    });
}

// The minimum and the last size move together, so a thicker border is not taken for a resize. With
// 60 more of width, 9495 becomes 9555 in both, and a window now 9555 wide gives a shift of 0.
void clsConsultas::BordeCambiado(int p_intAncho, int p_intAlto)
{
    m_intAnchoMinimo = std::int16_t(m_intAnchoMinimo + p_intAncho);
    m_intAnchoAnterior = std::int16_t(m_intAnchoAnterior + p_intAncho);
    m_intAltoMinimo = std::int16_t(m_intAltoMinimo + p_intAlto);
    m_intAltoAnterior = std::int16_t(m_intAltoAnterior + p_intAlto);
}

namespace {
// A number or amount as the list shows it ("-1.234,56") as a key whose order as a text is the
// order of the values, negative ones included: its ten-thousandths with the sign bit turned,
// twenty digits. None for a text that is no number (an empty cell keeps its zeros, before all).
std::optional<QString> claveDeValor(const QString& t)
{
    QString s = t.trimmed();
    // Thousands dots must go before the comma becomes the decimal point, or that point would be
    // removed too: "-1.234,56" gives "-1234.56".
    s.remove(u'.');
    s.replace(u',', u'.');
    const auto v = rt::Amount::parse(s);
    if (!v)
        return std::nullopt;
    // Turning the sign bit puts negatives below zero as unsigned numbers: -12,00 gives
    // 9223372036854655808 and 0,50 gives 9223372036854780808. Large values reach twenty digits,
    // hence the padding.
    return QString::number(std::uint64_t(v->raw()) ^ (std::uint64_t(1) << 63)).rightJustified(20, u'0');
}
} // namespace

// Finds the output field shown in the column, builds one text key per row according to its data
// type, and lets the list sort by those keys. p_intColumna counts from 1, the list's own columns
// from 0.
void clsConsultas::OrdenarList(ui::Form& p_Form, ui::ListView& p_objList, std::int16_t p_intColumna)
{
    const QString titulo = QStringLiteral("Ordenar Lista");
    Q_UNUSED(p_Form);
    ui::HourglassScope reloj;
    ui::letEventsRun();
    QString tipo;
    int longitud = 0;
    bool hallado = false;
    rt::trap(titulo, [&] {
        for (const rt::Variant& v : colCamposSalida) {
            const rt::Collection& d = *v.as<rt::Collection>();
            // A position that is no number reads as 0 and so matches no column counted from 1.
            if (d.item(kColLis).toText().trimmed().toUpper().toInt() == p_intColumna) {
                tipo = dato(d, salTipoDato);
                longitud = entero(dato(d, salLongitud));
                hallado = true;
                return;
            }
        }
        // Reached when no field matched, as a match returns above. The trap reports it, and
        // hallado then tells the code outside to stop.
        rt::throwError(rt::errSubscript);
    });
    if (!hallado)
        return;
    const bool numero = tipo == u"NUM" || tipo == u"IMP";
    // Other types leave without a message and before sortBy, so both the rows and the direction
    // stay as they were.
    if (!numero && tipo != u"FEC" && tipo != u"TXT")
        return;
    std::vector<QString> claves;
    claves.reserve(std::size_t(p_objList.count()));
    const int columna = p_intColumna - 1;
    for (int r = 0; r < p_objList.count(); ++r) {
        const QString t = p_objList.cell(r, columna);
        QString clave = t;
        if (numero) {
            // Too long a text raises the error for its row, which keeps its own text as key, and
            // the loop goes on. Otherwise an unreadable one is filled with zeros to length + 1: an
            // empty cell of length 12 gets 13 zeros.
            if (t.size() > longitud + 1)
                rt::trap(titulo, [] { rt::throwError(rt::errInvalidCall); });
            else if (const auto v = claveDeValor(t))
                clave = *v;
            else
                clave = repetir(u'0', longitud - int(t.size()) + 1) + t;
        } else if (tipo == u"FEC") {
            // Year first makes text order date order: "05/01/2003" becomes "2003/01/05". The
            // second pattern takes days and months of one digit; a text that fits neither, such as
            // an empty one, stays its own key.
            QDate d = QDate::fromString(t.trimmed(), QStringLiteral("dd/MM/yyyy"));
            if (!d.isValid())
                d = QDate::fromString(t.trimmed(), QStringLiteral("d/M/yyyy"));
            if (d.isValid())
                clave = d.toString(QStringLiteral("yyyy/MM/dd"));
        }
        claves.push_back(clave);
    }
    rt::trap(titulo, [&] {
        // The direction is turned from the list's current one, whichever column set it, so a newly
        // chosen column does not start afresh.
        const auto orden = p_objList.sortOrder() == ui::ListView::SortOrder::Ascending
                               ? ui::ListView::SortOrder::Descending
                               : ui::ListView::SortOrder::Ascending;
        p_objList.sortBy(columna, orden, claves);
    });
}
