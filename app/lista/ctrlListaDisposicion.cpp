// Enabling, the buttons and their positions, the layout of the visible parts, and the
// language.
#include "ctrlLista.h"
#include "ctrlListaPrivado.h"

#include "TextosLista.h"

#include "runtime/Error.h"
#include "runtime/Text.h"

namespace {
// Keeps the list control's geometry consistent: switches the control on and off, places the three
// buttons, and divides the control's height between the grid, the selection strip and the
// record-count frame. A size change enters through setTamano or setAltoControl and reaches Resize,
// which first recomputes the dimensions and then the number of rows per page, since the second
// step reads the room measured by the first. Showing or hiding a strip goes through the same path
// by changing the control's height. Button positions live as text in m_colPosicionBotones, and a
// width change must shift them together with the buttons themselves.
QString claveTexto(const rt::Variant* v)
{
    return v ? v->toText() : QString();
}
} // namespace

// ---- enabling, buttons and layout -------------------------------------------------------------

void ctrlLista::DeshabilitarControlLista()
{
    auto p = [&](auto&& f) { paso("DeshabilitarControlLista", f); };
    m_booRestaurarDisposicion = true;
    p([&] {
        grdLista().setRows(1);
        m_pGrdLista.enabled = false;
    });
    p([&] {
        // The two flags are saved before the setters below overwrite them; HabilitarControlLista
        // reads them back to show the same strips again.
        m_booVisibleSelGuardado = m_VisibleSel;
        m_booVisibleNRegGuardado = m_VisibleNReg;
        setVisibleNReg(false);
        setVisibleSel(false);
    });
    m_booPaginado = false;
    m_cmdBuscar.enabled = m_cmdOrden.enabled = m_cmdImprimirLista.enabled = false;
    m_scbLista.pieza.visible = false;
    HabilitarControlesDependientes(false);
    p([&] { DesactivarSeleccionFila(); });
    disposicion();
}

void ctrlLista::HabilitarControlLista()
{
    auto p = [&](auto&& f) { paso("DeshabilitarControlLista", f); };
    m_booPaginado = true;
    p([&] { setRows(m_lngFilasPagina); });
    p([&] { setFixedRows(m_FixedRows); });
    m_pGrdLista.enabled = true;
    p([&] {
        setVisibleNReg(m_booVisibleNRegGuardado);
        setVisibleSel(m_booVisibleSelGuardado);
    });
    m_cmdBuscar.enabled = m_cmdOrden.enabled = m_cmdImprimirLista.enabled = true;
    m_scbLista.pieza.visible = true;
    m_booSinEventosScroll = false;
    HabilitarControlesDependientes(true);
    p([&] { ActivarSeleccionFila(); });
    disposicion();
}

// Each dependent control is stored as a small collection with the keys NOMBRE and INDEX.
// HabilitarControlesDependientes looks up the same two keys, so they must change together.
void ctrlLista::AddControlDependiente(const QString& p_strNombre, std::int16_t p_intIndex)
{
    rt::ignoreErrors([&] {
        auto e = rt::newCollection();
        e->add(p_strNombre, QStringLiteral("NOMBRE"));
        e->add(rt::Variant(p_intIndex), QStringLiteral("INDEX"));
        m_colControlesDependientes->add(rt::Variant(e));
    });
}

void ctrlLista::HabilitarControlesDependientes(bool booHabilitar)
{
    if (!m_colControlesDependientes || !m_objFormulario)
        return;
    for (const rt::Variant& v : *m_colControlesDependientes) {
        // Each control gets its own ignoreErrors call, so the loop treats every entry as a
        // separate attempt.
        rt::ignoreErrors([&] {
            auto e = v.as<rt::Collection>();
            m_objFormulario->control(e->item(QStringLiteral("NOMBRE")).toText(), e->item(QStringLiteral("INDEX")).asInteger())
                ->set(QStringLiteral("Enabled"), booHabilitar);
        });
    }
}

// Works in two modes. With booRegistrar true it stores the buttons' current left positions and
// ignores lngDesplazamiento; otherwise it shifts the stored positions without touching the
// buttons. A slot stored as "1200" becomes "1125" for a shift of -75.
void ctrlLista::GuardarPosicionBotones(bool booRegistrar, std::int32_t lngDesplazamiento)
{
    if (!m_colPosicionBotones)
        return;
    static const char* const kHuecos[] = {"BUSCAR", "ORDENAR", "IMPRIMIR"};
    if (booRegistrar) {
        const PiezaLista* botones[] = {&m_cmdBuscar, &m_cmdOrden, &m_cmdImprimirLista};
        for (int i = 0; i < 3; ++i)
            rt::ignoreErrors([&] {
                // An existing entry is removed first because the new value is added under the same
                // key.
                if (m_colPosicionBotones->contains(QString::fromLatin1(kHuecos[i])))
                    m_colPosicionBotones->remove(QString::fromLatin1(kHuecos[i]));
                m_colPosicionBotones->add(QString::number(botones[i]->left), QString::fromLatin1(kHuecos[i]));
            });
        return;
    }
    // All three new values are computed before anything is removed, as the removal below deletes
    // the text they are read from.
    QString nuevos[3];
    for (int i = 0; i < 3; ++i)
        nuevos[i] = QString::number(std::int32_t(rt::val(claveTexto(m_colPosicionBotones->find(QString::fromLatin1(kHuecos[i]))))) +
                                    lngDesplazamiento);
    for (int i = 0; i < 3; ++i)
        rt::ignoreErrors([&] { m_colPosicionBotones->remove(QString::fromLatin1(kHuecos[i])); });
    for (int i = 0; i < 3; ++i)
        rt::ignoreErrors([&] { m_colPosicionBotones->add(nuevos[i], QString::fromLatin1(kHuecos[i])); });
}

int ctrlLista::posicionBoton(const char* slot) const
{
    return int(rt::val(claveTexto(m_colPosicionBotones ? m_colPosicionBotones->find(QString::fromLatin1(slot)) : nullptr)));
}

void ctrlLista::setVisibleBuscar(bool v)
{
    m_VisibleBuscar = v;
    m_cmdBuscar.visible = v;
    disposicion();
}

// Visible buttons are packed towards the IMPRIMIR slot. With printing hidden, the order button
// takes IMPRIMIR and the search button takes ORDENAR; with printing shown, each of the two sits in
// its own slot. setVisibleImprimir applies the same rule, so a change here has to be repeated
// there.
void ctrlLista::setVisibleOrdenar(bool v)
{
    m_VisibleOrdenar = v;
    m_cmdOrden.visible = v;
    if (v) {
        m_cmdBuscar.left = posicionBoton(m_VisibleImprimir ? "BUSCAR" : "ORDENAR");
        m_cmdOrden.left = posicionBoton(m_VisibleImprimir ? "ORDENAR" : "IMPRIMIR");
    } else {
        m_cmdBuscar.left = posicionBoton(m_VisibleImprimir ? "ORDENAR" : "IMPRIMIR");
    }
    disposicion();
}

void ctrlLista::setVisibleImprimir(bool v)
{
    m_VisibleImprimir = v;
    m_cmdImprimirLista.visible = v;
    if (v) {
        m_cmdImprimirLista.left = posicionBoton("IMPRIMIR");
        if (m_VisibleOrdenar) {
            m_cmdBuscar.left = posicionBoton("BUSCAR");
            m_cmdOrden.left = posicionBoton("ORDENAR");
        } else {
            // With the order button hidden, search moves into the ORDENAR slot, next to the print
            // button.
            m_cmdBuscar.left = posicionBoton("ORDENAR");
        }
    } else if (m_VisibleOrdenar) {
        m_cmdBuscar.left = posicionBoton("ORDENAR");
        m_cmdOrden.left = posicionBoton("IMPRIMIR");
    } else {
        m_cmdBuscar.left = posicionBoton("IMPRIMIR");
    }
    disposicion();
}

void ctrlLista::setStrNumRegistros(const QString& p_strNumRegistros)
{
    m_lblNReg0Caption = p_strNumRegistros;
    m_lblNReg0.width = medirEtiqueta(p_strNumRegistros);
    // The second label starts 50 after the end of the first, so it follows the measured width:
    // left 100 and width 400 put it at 550.
    m_lblNReg1.left = m_lblNReg0.left + m_lblNReg0.width + 50;
    disposicion();
}

std::int32_t ctrlLista::lngNumRegistros() const
{
    return m_rsLista ? m_rsLista->recordCount() : 0;
}

// The division drops any partial row: room for 3200 with a margin of 100 and rows of 250 gives 12.
// The minimum of 2 leaves one data row under the header however small the room is.
std::int32_t ctrlLista::lngFilasVisibles() const
{
    if (m_RowsHeight == 0)
        rt::throwError(rt::errDivisionByZero, QStringLiteral("División por cero"));
    // Once the window gave the list its room, a page holds as many rows as the room shows
    // (the header one of them) within the grid's frame; the design height until then.
    if (m_lngAltoSitio > 0)
        return std::max(2, (m_lngAltoSitio - margenRejilla()) / m_RowsHeight);
    return m_lngAltoDiseno / m_RowsHeight;
}

// Height taken by the frame, and by the horizontal bar when the scroll bar mode is 1. The fixed
// 300 and 100 serve when no measuring callback is set.
int ctrlLista::margenRejilla() const
{
    const bool barra = grdLista().scrollBars() == 1;
    return medirMarcoRejilla ? medirMarcoRejilla(barra) : (barra ? 300 : 100);
}

void ctrlLista::setAltoControl(int alto)
{
    if (alto == m_alto)
        return;
    m_alto = alto;
    Resize();
}

void ctrlLista::setTamano(int anchoTwips, int altoTwips)
{
    // Set before the early return, so that even a call with an unchanged size makes later height
    // changes record m_lngAltoSitio.
    m_tamanoDado = true;
    if (anchoTwips == m_ancho && altoTwips == m_alto)
        return;
    m_ancho = anchoTwips;
    m_alto = altoTwips;
    Resize();
}

void ctrlLista::Resize()
{
    AjustarDimensiones(true);
    AjustarPagina();
    disposicion();
}

// Fits the page to the measured room. It either reloads everything because paging must be switched
// on or off, changes the rows per page, or only trims the grid's height. Without a recordset,
// records, a row height or a measured room it does nothing.
void ctrlLista::AjustarPagina()
{
    if (m_booAjustandoPagina || m_ocupado || m_booTerminado || !m_rsLista || m_lngAltoSitio <= 0)
        return;
    const std::int32_t n = m_rsLista->recordCount();
    if (n == 0 || m_RowsHeight <= 0)
        return;
    // Blocks re-entry, since the calls below change sizes and reload data and could lead back
    // here. It is cleared after the ignoreErrors block.
    m_booAjustandoPagina = true;
    rt::ignoreErrors([&] {
        const std::int32_t r = lngFilasVisibles();
        // One of the r rows is the header, so r - 1 records fit. With r = 11, ten records need no
        // paging and eleven do.
        if (m_booPaginado != (n > r - 1)) {
            // Paged and all rows now fit, or the other way round: loaded again, as the
            // layout is chosen at a load.
            CargarDatos();
        } else if (m_booPaginado) {
            if (r != m_Rows) {
                // The current record stays on the page that the bar points at.
                const std::int32_t filas = r - grdLista().fixedRows();
                std::int32_t v = m_scbLista.Value();
                // With 10 data rows, the bar at 0 and current record 15, index 14 lies beyond the
                // page, so the bar moves to 5 and the record becomes the last one shown.
                // m_intRegistroActual counts from 1, the bar from 0.
                if (m_intRegistroActual > 0 && m_intRegistroActual - 1 >= v + filas)
                    v = m_intRegistroActual - filas;
                if (m_intRegistroActual > 0 && m_intRegistroActual - 1 < v)
                    v = m_intRegistroActual - 1;
                const bool sinEventos = m_booSinEventosScroll;
                // Mutes scbLista_Change while the row count and the bar change, so that the page
                // is loaded once, by the explicit call below. The previous state is restored, not
                // simply cleared.
                m_booSinEventosScroll = true;
                setRows(r);
                m_scbLista.setValue(std::clamp(v, 0, std::max(0, n - 1)));
                m_booSinEventosScroll = sinEventos;
                m_rsLista->setFilasPorBloque(r + 2);
                CargarElementos(true, {});
                m_intValorScrollAnterior = m_scbLista.Value();
            } else {
                // Trims the grid to whole rows: 12 rows of 250 plus a margin of 100 give 3100.
                // m_lngAltoSitio stays as it was, so repeated calls do not shrink the grid
                // further.
                setHeightLista(r * m_RowsHeight + margenRejilla());
            }
        }
    });
    m_booAjustandoPagina = false;
}

// The grid gets the height left after the visible strips, each with a gap of 30, and the button
// row. For a control of 4000, a strip of 300 and buttons of 375, that is 4000 - 330 - 375 = 3295.
void ctrlLista::AjustarDimensiones(bool booAltura)
{
    const int a = m_VisibleSel ? m_pGrdSelec.height + 30 : 0;
    const int b = m_VisibleNReg ? m_fraNumReg.height + 30 : 0;
    // Callers that change only the height clear m_booAjusteActivo first, which leaves the width
    // and the button positions alone.
    if (m_booAjusteActivo)
        setWidthLista(m_booPaginado ? m_ancho - m_scbLista.pieza.width - 75 : m_ancho);
    if (booAltura && m_alto != m_lngAltoAnterior) {
        m_lngAltoAnterior = m_alto;
        setHeightLista(m_alto - a - b - m_cmdBuscar.height);
        if (m_tamanoDado)
            m_lngAltoSitio = m_HeightLista;
    }
}

// Shows the horizontal bar when the columns are wider than the list and hides it otherwise. Modes
// 1 and 3 include that bar, and the vertical one is preserved: 0 becomes 1 and 2 becomes 3, or the
// reverse. The control's height changes by 200 only when the mode does.
void ctrlLista::AjustarBarraHorizontal()
{
    const int s = grdLista().scrollBars();
    if (m_WidthLista < m_lngAnchoTotal) {
        if (s == 1 || s == 3)
            return;
        AumentarAltura();
        grdLista().setScrollBars(s == 0 ? 1 : 3);
    } else {
        if (s == 0 || s == 2)
            return;
        ReducirAltura();
        grdLista().setScrollBars(s == 1 ? 0 : 2);
    }
}

void ctrlLista::AumentarAltura()
{
    m_booAjusteActivo = false;
    setAltoControl(m_alto + 200);
    m_booAjusteActivo = true;
}

void ctrlLista::ReducirAltura()
{
    // No reduction is made if it would leave a zero or negative height.
    if (m_alto - 200 <= 0)
        return;
    m_booAjusteActivo = false;
    setAltoControl(m_alto - 200);
    m_booAjusteActivo = true;
}

void ctrlLista::setWidthLista(std::int32_t w)
{
    rt::ignoreErrors([&] {
        m_WidthLista = w;
        // The shift is measured against the grid's old width, so it has to be computed before that
        // width is assigned. Going from 6000 to 5670 moves the bar, the buttons and the stored
        // slots by -330.
        const int d = w - m_pGrdLista.width;
        m_scbLista.pieza.left += d;
        m_cmdOrden.left += d;
        m_cmdImprimirLista.left += d;
        m_cmdBuscar.left += d;
        GuardarPosicionBotones(false, d);
        m_fraNumReg.width = w - 40;
        m_pGrdLista.width = w;
        m_pGrdSelec.width = w;
    });
    notificar(QStringLiteral("WidthLista"));
    disposicion();
}

void ctrlLista::setHeightLista(std::int32_t h)
{
    rt::ignoreErrors([&] {
        if (h != m_HeightLista) {
            m_HeightLista = h;
            m_scbLista.pieza.height = h;
            // Moves the strips below the grid by the change in the grid's real height, which must
            // therefore still be the old one here.
            const int d = h - m_pGrdLista.height;
            m_pGrdSelec.top += d;
            m_fraNumReg.top += d;
        }
        m_pGrdLista.height = h;
        grdLista().setViewHeight(h);
    });
    notificar(QStringLiteral("HeightLista"));
    disposicion();
}

void ctrlLista::setVisibleSel(bool v)
{
    m_booAjusteActivo = false;
    if (v == m_VisibleSel) {
        m_booAjusteActivo = true;
    } else {
        rt::ignoreErrors([&] {
            // Updated before the height changes, because setAltoControl leads to
            // AjustarDimensiones, which reads this flag to decide how much to reserve for the
            // strip.
            m_VisibleSel = v;
            if (v) {
                m_fraNumReg.top = m_pGrdSelec.top + m_pGrdSelec.height + 10;
                setAltoControl(m_alto + m_pGrdSelec.height);
            } else {
                m_fraNumReg.top -= m_pGrdSelec.height + 30;
                setAltoControl(m_alto - m_pGrdSelec.height);
            }
            m_pGrdSelec.visible = v;
            AjustarDimensiones(true);
            m_booAjusteActivo = true;
        });
    }
    notificar(QStringLiteral("VisibleSel"));
    disposicion();
}

void ctrlLista::setVisibleNReg(bool v)
{
    m_booAjusteActivo = false;
    if (v == m_VisibleNReg) {
        m_booAjusteActivo = true;
    } else {
        rt::ignoreErrors([&] {
            m_VisibleNReg = v;
            // Grows or shrinks the control by exactly what AjustarDimensiones reserves for the
            // frame. With a frame of 300, the control goes from 4000 to 4330 and 330 is set aside,
            // so the height computed for the grid does not change.
            setAltoControl(v ? m_alto + m_fraNumReg.height + 30 : m_alto - m_fraNumReg.height - 30);
            m_fraNumReg.visible = v;
            AjustarDimensiones(true);
            m_booAjusteActivo = true;
        });
    }
    notificar(QStringLiteral("VisibleNReg"));
    disposicion();
}

// The code is matched in any letter case. An unknown one keeps the previous offset and suffix,
// though m_Idioma still takes it.
void ctrlLista::setIdioma(const QString& p_strIdioma)
{
    m_Idioma = p_strIdioma;
    const QString t = rt::ucase(p_strIdioma);
    if (t == u"E" || t == u"EUS") {
        m_intIdioma = 100;
        m_strSufijoIdioma = QStringLiteral("EUS");
    } else if (t == u"C" || t == u"CAS") {
        m_intIdioma = 0;
        m_strSufijoIdioma = QStringLiteral("CAS");
    }
    // The offset selects the language's block of texts: number 101 or 201.
    m_lblNReg0Caption = strTextoLista(101 + m_intIdioma);
    disposicion();
}
