// Positioning, row validation, the selection strip, and the events of the grid and the
// scroll bar.
#include "ctrlLista.h"
#include "ctrlListaPrivado.h"

#include "runtime/Error.h"
#include "runtime/Fold.h"
#include "runtime/Text.h"
#include "sqlite/JetSql.h"

// Moves the list to a record and keeps the grid's cursor, the scroll bar, the selection strip and
// the recordset in step. Posicionar turns key values into typed conditions, and BuscarPosicion
// scans for them and loads the page that holds the match. Cursor and bar events take the other
// route: they move the bar, reload the page through CargarElementos and then copy the selected row
// to the strip, whose first column supplies the key of the current record. Because these steps
// raise one another's events, m_booPosicionando, m_booSinEventosScroll and m_booEnSelChange cut
// the loops, and each must be cleared on every way out.
void ctrlLista::Posicionar(rt::CollectionRef p_colValores)
{
    rt::CollectionRef valores;
    paso("Posicionar", [&] { valores = colElementoDisponible(p_colValores); });
    if (!valores)
        return;
    QString condicion;
    m_condicionPosicion.clear();
    if (m_colClaves) {
        for (const rt::Variant& k : *m_colClaves) {
            paso("Posicionar", [&] {
                const QString campo = k.toText();
                const rt::Variant& valor = valores->item(campo);
                // A null key value adds no condition; the return leaves only this step, and the
                // loop goes on with the next key.
                if (valor.isNull())
                    return;
                if (!condicion.isEmpty())
                    condicion += QStringLiteral(" and ");
                condicion += campo + QStringLiteral(" = ") + ValidarTipo(campo, valor.toText());
                // The typed value and its type code go into this list, which is what
                // BuscarPosicion compares; the text is only passed along.
                m_condicionPosicion.push_back({campo, valor, booTipo(campo)});
            });
        }
    }
    if (booColeccionVacia(m_colClaves))
        return;
    paso("Posicionar", [&] { BuscarPosicion(condicion); });
}

// Finds the first matching record, puts the recordset and the bar at the start of the page to
// show, and loads it. If nothing matches, position and page stay as they were.
void ctrlLista::BuscarPosicion(const QString& strCondicion)
{
    Q_UNUSED(strCondicion);  // the criterion's text; the match is made on its typed values
    paso("BuscarPosicion", [&] {
        if (!m_rsLista || m_condicionPosicion.empty())
            return;
        // The first record whose key values equal the criterion's, by the column's type.
        const int n = m_rsLista->recordCount();
        // Column indexes are resolved once, before the scan. An unknown column gives a negative
        // index, which raises the error only when a row is actually tested against it.
        std::vector<int> campos;
        for (const Condicion& c : m_condicionPosicion)
            campos.push_back(m_rsLista->fieldIndex(c.campo));
        int encontrado = -1;
        m_rsLista->recorrer(0, [&](int r, const std::vector<rt::Variant>& fila) {
            bool cumple = true;
            for (std::size_t i = 0; i < m_condicionPosicion.size() && cumple; ++i) {
                const Condicion& c = m_condicionPosicion[i];
                if (campos[i] < 0)
                    rt::throwError(3070, QStringLiteral("El campo '") + c.campo + QStringLiteral("' no existe."));
                const rt::Variant& v = fila[std::size_t(campos[i])];
                // A null field never matches.
                if (v.isNull()) {
                    cumple = false;
                } else if (c.tipo == 1 || c.tipo == 3) {
                    // Types 1 and 3 compare as numbers, so the texts "7" and "7.0" would be equal
                    // here but not in the text comparison below.
                    cumple = rt::isNumeric(c.valor.toText()) && v.toDouble() == c.valor.toDouble();
                } else if (c.tipo == 2) {
                    // Dates are compared in the form cdate gives them. Two values that both
                    // convert to nothing would be equal, so the second test rejects them.
                    cumple = db::jet::cdate(v.toText()) == db::jet::cdate(c.valor.toText()) &&
                             !db::jet::cdate(v.toText()).isEmpty();
                } else {
                    cumple = rt::foldCompare(v.toText(), c.valor.toText()) == 0;
                }
            }
            if (cumple)
                encontrado = r;
            // Returns false once a match is stored, which ends the scan at the first one.
            return encontrado < 0;
        });
        if (encontrado < 0)
            return;
        const std::int32_t p = encontrado;
        m_intPosicionEncontrada = p;
        const std::int32_t filas = m_Rows;
        // m_Rows includes the header. With 100 records and m_Rows = 11, record index 95 leaves 5
        // records, so the page starts at 90 and stays full; index 40 starts its own page. If all
        // the records fit, the page starts at the first.
        if (n - p <= filas - 1 && n > filas - 1) {
            // The found record lies on the last page: show that page.
            m_rsLista->moveFirst();
            m_rsLista->move(n - filas + 1);
        } else if (n <= filas - 1) {
            m_rsLista->moveFirst();
        } else {
            m_rsLista->moveFirst();
            m_rsLista->move(p);
        }
        // While this is set, scbLista_Change does not load a page, so the explicit load below is
        // the only one. The catch clears it before passing the error on; otherwise bar changes
        // would stop loading pages.
        m_booPosicionando = true;
        try {
            m_scbLista.setValue(m_rsLista->absolutePosition());
        } catch (...) {
            m_booPosicionando = false;
            throw;
        }
        m_booPosicionando = false;
        // The found index counts from 0, the current record from 1.
        m_intRegistroActual = m_intPosicionEncontrada + 1;
        CargarElementos(true, nullptr);
    });
}

// ---- selection ------------------------------------------------------------------------------

void ctrlLista::ActivarSeleccionFila()
{
    grdLista().setSelectionMode(1);
    grdLista().setFocusRect(false);
    grdLista().setHighLight(1);
}

void ctrlLista::DesactivarSeleccionFila()
{
    grdLista().setSelectionMode(0);
    grdLista().setFocusRect(false);
    grdLista().setHighLight(0);
}

// Selects the whole row for a data row number that starts at 1; zero or less does nothing. With
// one fixed row, number n is grid row n, which is why callers can pass m_FirstRow or m_LastRow
// directly.
void ctrlLista::SeleccionarFilaGrid(ui::FlexGridModel& p_Grid, std::int32_t p_lngNum)
{
    rt::ignoreErrors([&] {
        const std::int32_t r = p_lngNum - 1 + p_Grid.fixedRows();
        if (r < p_Grid.fixedRows())
            return;
        // The cursor is placed first and the selection then extended from it to the last column;
        // setting the cursor afterwards could collapse the selection.
        p_Grid.setCol(0);
        p_Grid.setRow(r);
        p_Grid.setColSel(p_Grid.cols() - 1);
        p_Grid.setRowSel(r);
    });
}

void ctrlLista::setLeftCol(std::int32_t p_New_LeftCol)
{
    rt::ignoreErrors([&] {
        grdLista().setLeftCol(p_New_LeftCol);
        grdSelec().setScrollBars(1);
        grdSelec().setLeftCol(p_New_LeftCol);
        grdSelec().setScrollBars(0);
    });
}

// A negative row or column stands for the grid's current one, each independently of the other.
QString ctrlLista::TextMatrix(std::int32_t p_lngRow, std::int32_t p_lngCol) const
{
    return grdLista().textMatrix(p_lngRow < 0 ? grdLista().row() : p_lngRow, p_lngCol < 0 ? grdLista().col() : p_lngCol);
}

void ctrlLista::setTextMatrix(std::int32_t p_lngRow, std::int32_t p_lngCol, const QString& v)
{
    grdLista().setTextMatrix(p_lngRow < 0 ? grdLista().row() : p_lngRow, p_lngCol < 0 ? grdLista().col() : p_lngCol, v);
}

std::int32_t ctrlLista::FilaSeleccionada() const
{
    // When the page starts right under the fixed rows there is no spare row above it; otherwise
    // that row shifts the result by one.
    return m_FirstRow == m_FixedRows ? m_intRegistroActual : m_intRegistroActual + 1;
}

// Moves the selection off the spare rows around the page: from the first row under the header to
// m_FirstRow, and from the grid's last row to m_LastRow.
void ctrlLista::ValidarRowSel()
{
    paso("ValidarRowSel", [&] {
        // Nothing to keep the selection on before the page rows exist.
        if (m_FirstRow >= grdLista().rows() || m_LastRow >= grdLista().rows() || m_LastRow < m_FirstRow)
            return;
        if (grdLista().rowSel() == grdLista().fixedRows())
            grdLista().setRowSel(m_FirstRow);
        else if (grdLista().rows() == grdLista().rowSel() + 1)
            grdLista().setRowSel(m_LastRow);
    });
}

void ctrlLista::ValidarUltimoRegistro()
{
    if (!m_booPaginado)
        return;
    paso("ValidarUltimoRegistro", [&] {
        // Grid row at which the records run out. With the bar at 85, a maximum of 90 and m_Rows =
        // 11 it is 5, so selecting row 6 hides the grid's last row by giving it height 0. At the
        // bar's maximum the row is always hidden; in other cases the normal height is restored.
        const std::int32_t d = m_scbLista.Value() + m_Rows - m_scbLista.Max() - 1;
        if ((d < grdLista().rowSel() && d >= 0) || m_scbLista.Value() == m_scbLista.Max())
            grdLista().setRowHeight(grdLista().rows() - 1, 0);
        else
            setRowsHeight(m_RowsHeight);
    });
}

void ctrlLista::ActualizarGridSeleccion()
{
    // Must come first, so that the strip is not filled from a spare row.
    ValidarRowSel();
    paso("ActualizarGridSeleccion", [&] {
        for (int i = 0; i < m_Cols && i < grdLista().cols(); ++i)
            grdSelec().setTextMatrix(0, i, grdLista().textMatrix(grdLista().rowSel(), i));
    });
    InicializarColecciones();
    int posicion = -1;
    paso("ActualizarGridSeleccion", [&] {
        if (!m_rsLista)
            return;
        // Remembered because filling the neighbouring and selected elements may move the
        // recordset; it is put back below, or on the last record if the position was -1.
        posicion = m_rsLista->absolutePosition();
        if (m_intRegistroActual > 0) {
            RellenarElemento(m_colElementoAnterior, m_intRegistroActual - 1);
            RellenarElemento(m_colElementoSiguiente, m_intRegistroActual + 1);
            RellenarElemento(m_colElementoSeleccionado, m_intRegistroActual);
        }
        if (posicion == -1) {
            m_rsLista->moveLast();
        } else {
            m_rsLista->moveFirst();
            m_rsLista->move(posicion);
        }
    });
}

// ---- events ---------------------------------------------------------------------------------

void ctrlLista::grdLista_Click()
{
    rt::ignoreErrors([&] {
        const int fila = grdLista().row();
        if (fila >= m_FirstRow && fila <= m_LastRow) {
            SeleccionarFilaGrid(grdLista(), fila);
            // The key comes from the strip, not from the clicked row, so the strip must already
            // show that row. If the text is not an integer, the current record is kept.
            const QString clave = grdSelec().textMatrix(0, 0);
            bool ok = false;
            const int k = clave.toInt(&ok);
            if (ok)
                m_intRegistroActual = intBuscarClave(k);
        }
    });
    if (Click)
        Click();
}

// Pages with Page Down (34), Page Up (33), Home (36) and End (35). Moving the bar raises
// scbLista_Change, which loads the page; the selection and the strip are updated afterwards. Row
// selection is off meanwhile and comes back at the end for any key.
void ctrlLista::grdLista_KeyUp(std::int16_t keyCode, std::int16_t shift)
{
    rt::ignoreErrors([&] { DesactivarSeleccionFila(); });
    rt::ignoreErrors([&] {
        switch (keyCode) {
        case 34:
            // Advances one less than LargeChange and stops at the maximum: with LargeChange 10 and
            // a maximum of 90, 20 goes to 29 and 85 goes to 90.
            m_scbLista.setValue(lngMin(m_scbLista.Value() + m_scbLista.LargeChange() - 1, m_scbLista.Max()));
            break;
        case 33:
            m_scbLista.setValue(lngMax(m_scbLista.Value() - m_scbLista.LargeChange() + 1, 0));
            break;
        case 36: m_scbLista.setValue(0); break;
        case 35: m_scbLista.setValue(m_scbLista.Max()); break;
        // Leaves only this step; the rest of the handler, including the KeyUp callback, still runs
        // for other keys.
        default: return;
        }
    });
    if (keyCode >= 33 && keyCode <= 36) {
        rt::ignoreErrors([&] { ActivarSeleccionFila(); });
        rt::ignoreErrors([&] { SeleccionarFilaGrid(grdLista(), keyCode == 35 ? m_LastRow : m_FirstRow); });
        rt::ignoreErrors([&] { ActualizarGridSeleccion(); });
        if (keyCode == 35)
            rt::ignoreErrors([&] { ValidarUltimoRegistro(); });
    }
    // The grid scrolls to the row a key moved it to, the blank row above the page or below it
    // included: the page, reloaded, is shown whole from its first row.
    if (m_booPaginado && keyCode >= 33 && keyCode <= 40)
        rt::ignoreErrors([&] { grdLista().setTopRow(m_FirstRow); });
    rt::ignoreErrors([&] { ActivarSeleccionFila(); });
    if (KeyUp)
        KeyUp(keyCode, shift);
}

// Like the handlers that follow, passes the event to the owner's callback and does nothing if none
// is set.
void ctrlLista::grdLista_KeyDown(std::int16_t keyCode, std::int16_t shift)
{
    if (KeyDown)
        KeyDown(keyCode, shift);
}

void ctrlLista::grdLista_KeyPress(std::int16_t keyAscii)
{
    if (KeyPress)
        KeyPress(keyAscii);
}

void ctrlLista::grdLista_DblClick()
{
    if (DblClick)
        DblClick();
}

void ctrlLista::grdLista_MouseDown(std::int16_t button, std::int16_t shift, float x, float y)
{
    if (MouseDown)
        MouseDown(button, shift, x, y);
}

void ctrlLista::grdLista_MouseMove(std::int16_t button, std::int16_t shift, float x, float y)
{
    if (MouseMove)
        MouseMove(button, shift, x, y);
}

void ctrlLista::grdLista_MouseUp(std::int16_t button, std::int16_t shift, float x, float y)
{
    if (MouseUp)
        MouseUp(button, shift, x, y);
}

// Stepping onto the spare row above or below the page scrolls by one record and returns the cursor
// to the page's edge. With the bar at 20, moving above the first row loads the page at 19.
void ctrlLista::grdLista_RowColChange()
{
    if (m_booPosicionando)
        return;
    if (grdLista().row() == m_FirstRow - 1) {
        // Stops the cursor moves below from re-entering this handler. It also keeps
        // scbLista_Change from loading, hence the explicit CargarElementos.
        m_booPosicionando = true;
        rt::ignoreErrors([&] {
            if (m_scbLista.Min() < m_scbLista.Value()) {
                m_scbLista.setValue(m_scbLista.Value() - 1);
                CargarElementos(true, nullptr);
            }
        });
        SeleccionarFilaGrid(grdLista(), m_FirstRow);
    } else if (grdLista().rows() == grdLista().row() + 1 && m_scbLista.Value() < m_scbLista.Max()) {
        m_booPosicionando = true;
        rt::ignoreErrors([&] {
            m_scbLista.setValue(m_scbLista.Value() + 1);
            CargarElementos(true, nullptr);
        });
        SeleccionarFilaGrid(grdLista(), m_LastRow);
    }
    if (m_rsLista)
        ActualizarGridSeleccion();
    m_booPosicionando = false;
}

void ctrlLista::grdLista_SelChange()
{
    // The steps below change the selection themselves and could raise this event again.
    if (m_booEnSelChange)
        return;
    m_booEnSelChange = true;
    // Each step catches its own errors, so a failure neither skips the later steps nor leaves
    // m_booEnSelChange set.
    auto intento = [&](auto&& f) {
        try {
            f();
        } catch (...) {
            errorBox("grdLista_SelChange");
        }
    };
    intento([&] {
        const std::int32_t clave = std::int32_t(rt::val(grdSelec().textMatrix(0, 0)));
        m_intRegistroActual = intBuscarClave(clave);
    });
    intento([&] {
        if (m_intRegistroActual > 0) {
            ActivarSeleccionFila();
            ActualizarGridSeleccion();
        } else if (m_FirstRow < grdLista().rows()) {
            grdLista().setRowSel(m_FirstRow);
        }
    });
    intento([&] { ValidarUltimoRegistro(); });
    m_booEnSelChange = false;
}

void ctrlLista::grdLista_Scroll()
{
    // The page is the view: whatever moved the grid's cursor (a key, the wheel), the spare
    // rows around the page stay out of sight.
    if (grdLista().topRow() != m_FirstRow && m_FirstRow < grdLista().rows())
        grdLista().setTopRow(m_FirstRow);
    // Scrolls the strip to the same left column, so its cells stay under the grid's.
    setLeftCol(grdLista().leftCol());
    if (HScroll)
        HScroll();
}

void ctrlLista::scbLista_Change()
{
    // Only the user's click in the bar's page area pages as the keys do, from where the bar
    // stood; a change made by code loads the page at the bar's value, however far it moved.
    const std::optional<int> antesDelClic = m_scbLista.tomarClicPagina();
    if (m_booSinEventosScroll)
        return;
    try {
        if (!m_booPosicionando && antesDelClic && *antesDelClic != m_scbLista.Value()) {
            const std::int16_t tecla = m_scbLista.Value() > *antesDelClic ? 34 : 33;
            m_booSinEventosScroll = true;
            // The bar goes back to where it stood, with events muted. They are enabled again
            // before grdLista_KeyUp, whose own move of the bar has to come back through this
            // handler to load the page.
            m_scbLista.setValue(*antesDelClic);
            m_booSinEventosScroll = false;
            grdLista_KeyUp(tecla, 0);
            return;
        }
        m_booSinEventosScroll = true;
        if (!m_booPosicionando) {
            CargarElementos(true, nullptr);
            darFocoGrid();
            // The strip is refreshed only when there is no current record, so scrolling with the
            // bar does not change the record already selected.
            if (m_intRegistroActual == 0)
                ActualizarGridSeleccion();
            ValidarUltimoRegistro();
            m_intValorScrollAnterior = m_scbLista.Value();
        }
    } catch (...) {
    }
    // Reached after an error too, as the catch above swallows it; otherwise the bar would stay
    // mute.
    m_booSinEventosScroll = false;
}

void ctrlLista::darFocoGrid()
{
    if (FocoGrid)
        FocoGrid();
}
