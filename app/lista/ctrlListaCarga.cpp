// Loading and paging: the row query, the page of rows in the grid, and the element
// collections of the rows before, at and after the selection.
#include "ctrlLista.h"
#include "ctrlListaPrivado.h"

#include "FuncConversionYColecciones.h"
#include "runtime/Error.h"
#include "runtime/Text.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <algorithm>

namespace {
// Key of the last item of a row's collection: the row's position counted from 1, shown in column 0
// of the grid.
const QString kClaveOrdinal = QStringLiteral("K_CLAVE");
} // namespace

// ---- loading and paging ---------------------------------------------------------------------

void ctrlLista::AbrirLista(const QString& base, std::vector<FilasLista::Termino> orden)
{
    if (!m_BDWrite)
        rt::throwError(rt::errObjectRequired, QStringLiteral("Se requiere un objeto"));
    // Another order of the statement already counted has the same rows: the count stands.
    const int total = m_rsLista && m_strSQLContado == base ? m_rsLista->recordCount() : -1;
    // The new rows are built and read to both ends in this local first. An error on the way leaves
    // m_rsLista, its count and the kept rows as they were.
    FilasListaRef rs;
    if (!orden.empty() && m_Definicion) {
        // The columns of the list, keys first, end the order: rows that tie in the order asked
        // for come in one order both ways, so that the reverse order is the exact reverse.
        std::vector<FilasLista::Termino> desempate;
        // Two passes, keys and then the other columns. With key ID and columns NOMBRE and CIUDAD
        // in table CLIENTES, an order by NOMBRE becomes NOMBRE, CLIENTES.ID, CLIENTES.CIUDAD.
        for (bool claves : {true, false})
            for (const rt::Variant& v : *m_Definicion) {
                auto d = v.as<clsControlLista>();
                if (d->booEsClave() != claves)
                    continue;
                const QString campo = d->strTabla().isEmpty() ? d->strOrigenDato() : d->strTabla() + u'.' + d->strOrigenDato();
                // A column counts as present with or without its table and in capitals or not, so
                // that it does not enter the order twice.
                const auto igual = [&](const FilasLista::Termino& t) {
                    return t.campo.compare(campo, Qt::CaseInsensitive) == 0 ||
                           t.campo.compare(d->strOrigenDato(), Qt::CaseInsensitive) == 0;
                };
                if (std::none_of(orden.begin(), orden.end(), igual) &&
                    std::none_of(desempate.begin(), desempate.end(), igual))
                    desempate.push_back({campo, false});
            }
        // A copy, because the order asked for is needed unchanged if the full one is refused.
        auto completo = orden;
        completo.insert(completo.end(), desempate.begin(), desempate.end());
        try {
            rs = std::make_shared<FilasLista>(m_BDWrite, base, completo, total);
        } catch (...) {
            // A statement of the owner's own that does not name the columns so: its order
            // alone, read forwards only.
        }
    }
    if (!rs)
        rs = std::make_shared<FilasLista>(m_BDWrite, base, orden, total, false);
    // A block holds a page and two rows more: with 20 rows in the page and 25 visible, 27 are
    // read.
    rs->setFilasPorBloque(std::max(m_Rows, lngFilasVisibles()) + 2);
    rs->moveLast();
    rs->moveFirst();
    m_rsLista = rs;
    m_strSQLContado = base;
    // The kept rows are filed by position, and under a new query or order a position stands for
    // another row.
    m_filasEntregadas.clear();
    // Its anchor rows, so that a jump anywhere in a long list reads as little as a page: read
    // in slices between the user's moves, not while the list opens.
    if (QCoreApplication::instance())
        m_tmrAnclas.start(0);
}

// One tick of the timer: anclar works for a slice of 8 milliseconds and tells whether it has
// finished. An error leaves hecho true, so the timer stops then as well instead of trying for
// ever.
void ctrlLista::LeerAnclas()
{
    bool hecho = true;
    try {
        hecho = !m_rsLista || m_rsLista->anclar(std::chrono::milliseconds(8));
    } catch (...) {
        // Without its anchors the list reads as it did; nothing to tell the user.
    }
    if (hecho)
        m_tmrAnclas.stop();
}

// The position counts from 0. A kept row is returned before the query is asked, which saves the
// read and preserves the owner's changes.
rt::CollectionRef ctrlLista::colFila(int posicion) const
{
    if (auto f = m_filasEntregadas.find(posicion); f != m_filasEntregadas.end())
        return f->second;
    return colFila(m_rsLista->row(posicion), posicion);
}

// Builds the row with its fields first, in query order and under their column names, and the
// ordinal last. Without a BeforeShow handler nothing is kept, and each call makes a new
// collection.
rt::CollectionRef ctrlLista::colFila(const std::vector<rt::Variant>& valores, int posicion) const
{
    if (auto f = m_filasEntregadas.find(posicion); f != m_filasEntregadas.end())
        return f->second;
    auto fila = rt::newCollection();
    fila->reserve(m_rsLista->fieldCount() + 1);
    for (int i = 0; i < m_rsLista->fieldCount(); ++i)
        fila->add(rt::Variant(valores[std::size_t(i)]), m_rsLista->fieldName(i));
    // Must stay the last item, since RellenarGrid leaves the last one out of the data columns.
    // Position 0 carries ordinal 1.
    fila->add(rt::Variant(std::int32_t(posicion + 1)), kClaveOrdinal);
    // A row the owner sees before it is shown or printed is the row kept from then on.
    if (BeforeShow)
        m_filasEntregadas.emplace(posicion, fila);
    return fila;
}

// The counter runs outside the guarded step, so an element that refuses the key does not shift the
// ordinals of those after it.
void ctrlLista::AnadirClaves(rt::Collection& colFilas)
{
    std::int32_t n = 0;
    for (const rt::Variant& v : colFilas) {
        ++n;
        paso("AñadirClaves", [&] { v.as<rt::Collection>()->add(rt::Variant(n), kClaveOrdinal); });
    }
}

// Loads the list from the start: completes the statement, opens it, sizes the page, fills the grid
// in the stored order and then the three elements. Each stage goes through `intento`, so a failure
// does not stop the later ones, and only the first is shown to the user.
void ctrlLista::CargarDatos()
{
    // Both ways out of the method clear this flag and show the grid again before the last call of
    // disposicion; a new way out has to do the same.
    m_ocupado = true;
    disposicion();
    m_pGrdLista.visible = false;
    bool fallo = false;
    auto intento = [&](auto&& f) {
        try {
            f();
        } catch (...) {
            // A load that fails says so before the list turns empty.
            if (!fallo)
                errorBox("CargarDatos");
            fallo = true;
        }
    };
    intento([&] {
        if (rt::trim(m_strSQLSelect).isEmpty()) {
            if (!m_Definicion)
                rt::throwError(rt::errObjectRequired, QStringLiteral("Falta establecer la propiedad Definición del Grid."));
            // For columns ID and NOMBRE of table CLIENTES this gives "Select
            // CLIENTES.ID,CLIENTES.NOMBRE from CLIENTES". The columns follow m_Definicion, which
            // the code that fills the grid depends on.
            QString sel = QStringLiteral("Select ");
            QStringList tablas;
            for (const rt::Variant& v : *m_Definicion) {
                auto d = v.as<clsControlLista>();
                sel += d->strTabla() + u'.' + d->strOrigenDato() + u',';
                tablas.append(d->strTabla());
            }
            sel.chop(1);
            QString lista;
            for (const QString& t : tablas)
                if (!lista.contains(t))
                    lista += t + u',';
            lista.chop(1);
            setStrSQLSelect(sel + QStringLiteral(" from ") + lista);
        }
    });
    QString sql = m_strSQLSelect;
    if (!rt::trim(m_strSQLWhere).isEmpty())
        sql += QStringLiteral(" where ") + m_strSQLWhere;
    // Dropped before the opening, so that a failed load ends as an empty list and not with the old
    // rows. It also forces a new count, since AbrirLista reuses a count only while the old rows
    // are there.
    m_rsLista.reset();
    // Opened without an order first, to learn the number of rows; CargarElementos below opens it
    // again in the stored order and reuses that count.
    intento([&] { AbrirLista(sql, {}); });
    if (!m_rsLista || m_rsLista->recordCount() == 0) {
        DeshabilitarControlLista();
        m_lblNReg1Caption = QStringLiteral("0");
        m_pGrdLista.visible = true;
        m_ocupado = false;
        disposicion();
        return;
    }
    // Left by an earlier load whose rows fitted in one page. It is dealt with before the visible
    // rows are asked for below.
    if (m_booRestaurarDisposicion) {
        HabilitarControlLista();
        m_booRestaurarDisposicion = false;
    }
    const std::int32_t n = m_rsLista->recordCount();
    const std::int32_t r = lngFilasVisibles();
    intento([&] {
        // The visible rows include one for the headings: with r = 20, 19 records still fit, as n +
        // 1 = 20 grid rows, and from 20 on the list is paged.
        if (n > r - 1) {
            setRows(r);
            m_scbLista.setValue(0);
            MostrarDesdeFila(grdLista().fixedRows() + 1);
        } else {
            m_scbLista.pieza.visible = false;
            m_booPaginado = false;
            m_lngFilasPagina = m_Rows;
            setRows(n + 1);
            MostrarDesdeFila(grdLista().fixedRows());
            m_booSinEventosScroll = true;
            m_booVisibleSelGuardado = m_VisibleSel;
            m_booVisibleNRegGuardado = m_VisibleNReg;
            m_booRestaurarDisposicion = true;
        }
    });
    // The bar runs to n and not to n - 1, because the value n stands for the page that ends with
    // the last record.
    intento([&] { m_scbLista.setMax(n); });
    m_lblNReg1Caption = QString::number(n);
    intento([&] { CargarElementos(true, Orden()); });
    if (VScroll)
        VScroll();
    intento([&] {
        ActualizarGridSeleccion();
        ActivarSeleccionFila();
    });
    intento([&] {
        // The list may have become shorter since the last load. With record 10 current and 9 rows
        // left, 10 and 11 are not found and record 9 becomes current.
        if (m_intRegistroActual == 0) {
            m_intRegistroActual = 1;
        } else if (intBuscarClave(m_intRegistroActual) == 0) {
            if (intBuscarClave(m_intRegistroActual + 1) != 0)
                m_intRegistroActual = intBuscarClave(m_intRegistroActual + 1);
            else
                m_intRegistroActual = intBuscarClave(m_intRegistroActual - 1);
        }
        // New collections are needed first, because RellenarElemento adds to the one it is given
        // and does not empty it. The selected record is filled last, which leaves the query
        // standing on it.
        InicializarColecciones();
        RellenarElemento(m_colElementoAnterior, m_intRegistroActual - 1);
        RellenarElemento(m_colElementoSiguiente, m_intRegistroActual + 1);
        RellenarElemento(m_colElementoSeleccionado, m_intRegistroActual);
    });
    m_pGrdLista.visible = true;
    m_ocupado = false;
    disposicion();
    darFocoGrid();
}

// The top row is set under scroll bar mode 2, and the mode found on entry is put back afterwards.
void ctrlLista::MostrarDesdeFila(std::int32_t fila)
{
    const int sb = grdLista().scrollBars();
    grdLista().setScrollBars(2);
    grdLista().setTopRow(fila);
    grdLista().setScrollBars(sb);
}

// Fills the page in separate steps: reopen the query if an order is given, place it by the bar if
// booPorScroll, write the rows, then restore the selection. Without booPorScroll the page starts
// wherever the query stands, which after a reopening is the first row.
void ctrlLista::CargarElementos(bool booPorScroll, rt::CollectionRef colOrden)
{
    paso("CargarElementos", [&] { DesactivarSeleccionFila(); });
    paso("CargarElementos", [&] {
        if (!colOrden)
            return;
        // Only plain column names and the two directions reach the statement.
        static const QRegularExpression nombre(
            QStringLiteral("^[A-Za-z][A-Za-z0-9_]*(\\.[A-Za-z][A-Za-z0-9_]*)?$"));
        std::vector<FilasLista::Termino> orden;
        for (const rt::Variant& v : *colOrden) {
            auto e = v.as<rt::Collection>();
            const QString campo = rt::trim(e->item(1).toText());
            const QString tipo = rt::ucase(rt::trim(e->item(2).toText()));
            // An entry that does not pass is left out and the others still count:
            // "CLIENTES.NOMBRE" with "desc" is taken, "NOMBRE, ID" is dropped whole.
            if (!nombre.match(campo).hasMatch() || (tipo != u"ASC" && tipo != u"DESC"))
                continue;
            orden.push_back({campo, tipo == u"DESC"});
        }
        // With no usable entry the open query and its order stay as they are.
        if (orden.empty())
            return;
        QString condicion;
        if (!rt::trim(m_strSQLWhere).isEmpty())
            condicion = QStringLiteral(" where ") + m_strSQLWhere;
        AbrirLista(m_strSQLSelect + condicion, std::move(orden));
    });
    // s is the number of records before the page and e the ordinal of its last one, so the page
    // holds records s + 1 to e.
    std::int32_t s = 0, e = 0;
    paso("CargarElementos", [&] {
        if (booPorScroll) {
            const std::int32_t n = m_rsLista->recordCount();
            const std::int32_t v = m_scbLista.Value();
            const std::int32_t p = m_Rows;
            const std::int32_t f = grdLista().fixedRows();
            // With n = 100, 21 grid rows and one heading row, the bar at 40 gives s = 40 and e =
            // 60, records 41 to 60. At 100 the last branch gives s = 80 and e = 100.
            if (n - v > p - 2) {
                s = v;
                e = v + p - 1;
                // A page that already reaches the last record sends the bar to its end, so that
                // both agree.
                if (e == n)
                    m_scbLista.setValue(m_scbLista.Max());
            } else if (n - v == 1) {
                // The bar is one step back from its end, at 99 in that example: the page moves up
                // by one record, 80 to 99, and the bar is set to 79 so that further steps go on
                // from there.
                s = std::max(0, n - p + f - 1);
                e = n - 1;
                m_scbLista.setValue(s);
            } else {
                s = std::max(0, n - p + f);
                e = n;
            }
            // move counts from the current row, so the query has to return to the first one before
            // it.
            m_rsLista->moveFirst();
            m_rsLista->move(s);
        }
    });
    RellenarGrid();
    paso("CargarElementos", [&] {
        // The strip repeats the selected row as the page shows it now.
        const int sel = grdLista().rowSel();
        if (sel >= 0 && sel < grdLista().rows())
            for (int i = 0; i < grdLista().cols() && i < grdSelec().cols(); ++i)
                grdSelec().setTextMatrix(0, i, grdLista().textMatrix(sel, i));
    });
    if (VScroll)
        VScroll();
    paso("CargarElementos", [&] {
        if (m_intRegistroActual <= 0) {
            ActivarSeleccionFila();
            SeleccionarFilaGrid(grdLista(), m_FirstRow);
            return;
        }
        // The current record lies on another page. Only its marking goes; m_intRegistroActual is
        // kept, and the record is selected again when its page returns.
        if (m_intRegistroActual <= s || m_intRegistroActual > e) {
            DesactivarSeleccionFila();
            return;
        }
        ActivarSeleccionFila();
        std::int32_t fila;
        // With s = 40, record 45 goes to grid row 45 - 40 + 1 = 6. At the top of the list the row
        // equals the record if the page begins right under the headings, and is one more
        // otherwise.
        if (s < 1)
            fila = m_FirstRow == grdLista().fixedRows() ? m_intRegistroActual : m_intRegistroActual + 1;
        else
            fila = m_intRegistroActual - s + 1;
        SeleccionarFilaGrid(grdLista(), fila);
        // The row may have been selected already, with other contents: the strip and the
        // elements follow what the page shows now.
        ActualizarGridSeleccion();
    });
}

void ctrlLista::Clear()
{
    paso("Clear", [&] { grdLista().clear(); });
}

// Currency values are taken as they are and text is parsed; text that is no amount comes back
// unchanged, so nothing the owner wrote in the cell is lost. Other types go through a double.
QString ctrlLista::strFormatoImporte(const rt::Variant& v)
{
    rt::Amount a;
    if (v.type() == rt::vbCurrency) {
        a = v.asAmount();
    } else if (const QString* s = v.stringIf()) {
        const auto p = rt::Amount::parse(*s);
        if (!p)
            return *s;
        a = *p;
    } else {
        a = rt::Amount::fromDouble(v.toDouble());
    }
    return strMEM_PAN_Currency(a, true, 2, true);
}

// Writes the rows from where the query stands, so the caller has to place it first. The query is
// left after the last row written.
void ctrlLista::RellenarGrid()
{
    for (std::int32_t r = m_FirstRow; r <= m_LastRow; ++r) {
        paso("RellenarGrid", [&] {
            // The owner's handler runs before the cells are written, so that its changes to the
            // row appear in the grid.
            rt::CollectionRef fila = colFila(m_rsLista->absolutePosition());
            if (BeforeShow)
                BeforeShow(fila);
            if (booTieneElementos(fila)) {
                for (int c = 1; c <= fila->count() - 1; ++c) {
                    const rt::Variant& v = fila->item(c);
                    QString texto;
                    if (!v.isNull() && !rt::trim(v.toText()).isEmpty()) {
                        // Column c of the row is matched with definition c by position alone: a
                        // statement set by the owner must list its columns in the order of
                        // m_Definicion.
                        const auto d = m_Definicion->object<clsControlLista>(c);
                        texto = booTipo(d->strOrigenDato()) == 3 ? strFormatoImporte(v) : v.toText();
                    }
                    grdLista().setTextMatrix(r, c, texto);
                }
            } else {
                for (int c = 1; c < grdLista().cols(); ++c)
                    grdLista().setTextMatrix(r, c, QString());
            }
            grdLista().setTextMatrix(r, 0, fila->item(kClaveOrdinal).toText());
        });
        // Outside the guarded step, so that a row that fails does not make the next grid row show
        // the same record.
        m_rsLista->moveNext();
    }
}

// ---- rows, keys and elements ------------------------------------------------------------------

std::int32_t ctrlLista::intBuscarClave(std::int32_t intClave)
{
    std::int32_t resultado = 0;
    paso("intBuscarClave", [&] {
        // The ordinals run 1, 2, 3 ... in the current order: the row of an ordinal is the
        // ordinal's own position, and no row has one outside that range.
        if (m_rsLista && intClave >= 1 && intClave <= m_rsLista->recordCount())
            resultado = intClave;
    });
    return resultado;
}

// Rows already kept go in with the owner's changes, the others from the values read. With a
// BeforeShow handler set, the walk also files every row it passes in m_filasEntregadas. After an
// error the rows gathered so far are returned.
rt::CollectionRef ctrlLista::colCopiarDatos() const
{
    auto copia = rt::newCollection();
    try {
        if (!m_rsLista)
            return copia;
        copia->reserve(m_rsLista->recordCount());
        m_rsLista->recorrer(0, [&](int r, const std::vector<rt::Variant>& valores) {
            copia->add(rt::Variant(colFila(valores, r)));
            return true;
        });
    } catch (...) {
        errorBox("colCopiarDatos");
    }
    return copia;
}

// Null means that no query is open; an open query without rows gives an empty collection.
rt::CollectionRef ctrlLista::colDatos() const
{
    if (!m_rsLista)
        return {};
    return colCopiarDatos();
}

// Gives 2 for a date, 3 for an amount, 1 for another number and 0 for the rest, unknown columns
// included. The order of the tests counts: a column marked both amount and numeric gives 3. Names
// are compared with their capitals.
std::int32_t ctrlLista::booTipo(const QString& strCampo)
{
    std::int32_t tipo = 0;
    paso("booTipo", [&] {
        if (!m_Definicion)
            return;
        for (const rt::Variant& v : *m_Definicion) {
            auto d = v.as<clsControlLista>();
            if (d->strOrigenDato() == strCampo) {
                if (d->booFecha())
                    tipo = 2;
                else if (d->booImporte())
                    tipo = 3;
                else if (d->booNumerico())
                    tipo = 1;
                return;
            }
        }
    });
    return tipo;
}

// Writes a value as a literal for a statement by the type of its column: a date between # signs, a
// text between single quotes with the inner ones doubled, so D'or becomes 'D''or'. A column not in
// the definition is treated as text.
QString ctrlLista::ValidarTipo(const QString& strCampo, const QString& strValor)
{
    QString literal;
    paso("ValidarTipo", [&] {
        switch (booTipo(strCampo)) {
        case 2: literal = u'#' + strValor + u'#'; break;
        case 1:
        case 3: literal = strValor; break;
        default: {
            QString v = strValor;
            v.replace(u'\'', QStringLiteral("''"));
            literal = u'\'' + v + u'\'';
        }
        }
    });
    return literal;
}

// Makes new collections instead of emptying the old ones, so that whoever still holds an old one,
// as cmdOrden_Click does, keeps its contents.
void ctrlLista::InicializarColecciones()
{
    paso("InicializarColecciones", [&] {
        m_colElementoAnterior = rt::newCollection();
        m_colElementoSeleccionado = rt::newCollection();
        m_colElementoSiguiente = rt::newCollection();
    });
}

// The position counts from 1. One outside the list sets the element to null, as happens to the
// previous element of the first record. The call moves the query, so a caller that needs its place
// must set it again.
void ctrlLista::RellenarElemento(rt::CollectionRef& colElemento, std::int32_t intPosicion)
{
    paso("RellenarElemento", [&] {
        if (!m_rsLista || intPosicion < 1 || intPosicion > m_rsLista->recordCount()) {
            colElemento.reset();
            return;
        }
        if (!colElemento)
            colElemento = rt::newCollection();
        m_rsLista->moveFirst();
        m_rsLista->move(intPosicion - 1);
        for (int i = 0; i < m_rsLista->fieldCount(); ++i) {
            const QString clave = m_Definicion->object<clsControlLista>(i + 1)->strOrigenDato();
            const rt::Variant& v = m_rsLista->value(i);
            // A Null is stored as "0" for numbers and amounts and as empty text for the rest, so
            // readers of an element need not test for Null.
            if (v.isNull()) {
                const std::int32_t tipo = booTipo(clave);
                colElemento->add(rt::Variant(tipo == 1 || tipo == 3 ? QStringLiteral("0") : QString()), clave);
            } else {
                colElemento->add(v, clave);
            }
        }
    });
}

// The values given go first, then the selected element, the next and the previous one; null when
// none of them has items.
rt::CollectionRef ctrlLista::colElementoDisponible(const rt::CollectionRef& colValores) const
{
    if (booTieneElementos(colValores))
        return colValores;
    for (const rt::CollectionRef* c : {&m_colElementoSeleccionado, &m_colElementoSiguiente, &m_colElementoAnterior})
        if (booTieneElementos(*c))
            return *c;
    return {};
}

// The values are added after what the collection already holds, without keys of their own. An
// error ends the copy silently with those added so far.
void ctrlLista::InicializarColeccionSeleccion(rt::Collection& p_colSeleccion)
{
    rt::ignoreErrors([&] {
        if (!m_colClaves)
            return;
        for (const rt::Variant& v : *m_colClaves)
            p_colSeleccion.add(v);
    });
}

void ctrlLista::ModificarCampoElementoSel(rt::Collection& p_colSeleccion, const QString& p_strClave,
                                          const QString& p_strValor)
{
    // Removing and adding are guarded apart: a key that is not there yet fails to be removed, and
    // the value must still be added. A replaced field moves to the end of the collection, so it
    // should be read by key and not by position.
    rt::ignoreErrors([&] { p_colSeleccion.remove(p_strClave); });
    rt::ignoreErrors([&] { p_colSeleccion.add(p_strValor, p_strClave); });
}
