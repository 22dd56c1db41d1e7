#include "ctrlLista.h"

#include "TextosLista.h"

#include "BFG_STR.h"
#include "FuncConversionYColecciones.h"
#include "forms/Events.h"
#include "runtime/Error.h"
#include "runtime/Ini.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"
#include "sqlite/JetSql.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QRegularExpression>

namespace {
constexpr std::uint32_t colorSistema(std::uint32_t n) { return 0x80000000u + n; }
const QString kClaveOrdinal = QStringLiteral("K_CLAVE");

QString claveTexto(const rt::Variant* v)
{
    return v ? v->toText() : QString();
}
} // namespace

// ---- scroll bar ---------------------------------------------------------------------------

void BarraLista::setMin(int v)
{
    m_min = v;
    if (m_value < m_min)
        setValue(m_min);
}

void BarraLista::setMax(int v)
{
    m_max = v;
    if (m_value > m_max)
        setValue(m_max);
}

void BarraLista::setValue(int v)
{
    if (v < std::min(m_min, m_max) || v > std::max(m_min, m_max))
        rt::throwError(380, QStringLiteral("Valor de propiedad no válido"));
    if (v == m_value)
        return;
    m_value = v;
    if (Change)
        Change();
}

void BarraLista::clicEnPagina(int v)
{
    m_antesDelClic = m_value;
    try {
        setValue(v);
    } catch (...) {
        m_antesDelClic.reset();
        throw;
    }
    m_antesDelClic.reset();
}

// ---- construction -------------------------------------------------------------------------

ctrlLista::ctrlLista(ui::FlexGridModel* grdLista, ui::FlexGridModel* grdSelec)
{
    if (!grdLista) {
        m_propiosLista = std::make_unique<ui::FlexGridModel>();
        grdLista = m_propiosLista.get();
    }
    if (!grdSelec) {
        m_propiosSelec = std::make_unique<ui::FlexGridModel>();
        grdSelec = m_propiosSelec.get();
    }
    m_grdLista = grdLista;
    m_grdSelec = grdSelec;
    m_grdSelec->setFixedRows(0);
    m_grdSelec->setFixedCols(0);
    m_grdSelec->setRows(1);
    m_grdSelec->setScrollBars(0);

    m_grdLista->RowColChange = [this] { grdLista_RowColChange(); };
    m_grdLista->SelChange = [this] { grdLista_SelChange(); };
    m_grdLista->Scroll = [this] { grdLista_Scroll(); };
    m_scbLista.Change = [this] { scbLista_Change(); };

    esperar = [] { ui::waitLettingEventsRun(100); };
    medirEtiqueta = [](const QString& texto) {
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return int(texto.size()) * 90;
        QFont f(QStringLiteral("MS Sans Serif"));
        f.setPointSizeF(8.25);
        f.setBold(true);
        return QFontMetrics(f).horizontalAdvance(texto) * 15;
    };

    m_colClaves = rt::newCollection();
    m_colElementoAnterior = rt::newCollection();
    m_colElementoSeleccionado = rt::newCollection();
    m_colElementoSiguiente = rt::newCollection();
    m_colControlesDependientes = rt::newCollection();
    m_colPosicionBotones = rt::newCollection();
    GuardarPosicionBotones(true, 0);
}

ctrlLista::~ctrlLista()
{
    if (!m_booTerminado)
        Terminar();
    m_grdLista->RowColChange = nullptr;
    m_grdLista->SelChange = nullptr;
    m_grdLista->Scroll = nullptr;
}

void ctrlLista::errorBox(const char* procedimiento) const
{
    rt::showBox(rt::currentError().description + QStringLiteral("\r\nen ctrlLista.") + QString::fromUtf8(procedimiento) +
                    QStringLiteral(".\r\n"),
                rt::BoxKind::Information, QStringLiteral("Error"));
}

template <class F> void ctrlLista::paso(const char* procedimiento, F&& f)
{
    try {
        f();
    } catch (...) {
        errorBox(procedimiento);
    }
}

void ctrlLista::notificar(const QString& nombre)
{
    if (PropertyChanged)
        PropertyChanged(nombre);
}

void ctrlLista::disposicion()
{
    if (DisposicionCambiada)
        DisposicionCambiada();
}

// ---- definitions ----------------------------------------------------------------------------

rt::CollectionRef ctrlLista::colEjecutarSQL(const QString& strSQL, const db::DatabaseRef& dbBase)
{
    if (!dbBase)
        rt::throwError(rt::errObjectRequired, QStringLiteral("Se requiere un objeto"));
    db::RecordsetRef rs = dbBase->openRecordset(strSQL);
    auto resultado = rt::newCollection();
    std::vector<rt::CollectionKey> claves;
    for (int i = 0; i < rs->fieldCount(); ++i)
        claves.emplace_back(rs->fieldName(i));
    resultado->reserve(rs->recordCount());
    for (int r = 0; r < rs->recordCount(); ++r) {
        auto fila = rt::newCollection();
        fila->reserve(rs->fieldCount() + 1);
        const auto& valores = rs->row(r);
        for (int i = 0; i < rs->fieldCount(); ++i)
            fila->add(rt::Variant(valores[std::size_t(i)]), claves[std::size_t(i)]);
        resultado->add(rt::Variant(std::move(fila)));
    }
    return resultado;
}

rt::CollectionRef ctrlLista::LeerDefinicionLista(const QString& strNombre, const QString& strTabla)
{
    auto resultado = rt::newCollection();
    auto mensaje = [] { rt::showBox(rt::currentError().description, rt::BoxKind::None, QString()); };
    rt::CollectionRef filas;
    try {
        QString nombre = strNombre;
        nombre.replace(u'\'', QStringLiteral("''"));
        filas = colEjecutarSQL(QStringLiteral("SELECT * FROM ") + strTabla + QStringLiteral(" WHERE dgNombre='") + nombre +
                                   QStringLiteral("' ORDER BY dgPosicion"),
                               m_BDRead);
    } catch (...) {
        mensaje();
        return resultado;
    }
    std::int16_t n = 0;
    for (const rt::Variant& v : *filas) {
        ++n;
        // Each field is a step of its own: a field that fails is reported and the descriptor
        // keeps the others.
        auto campo = [&](auto&& f) {
            try {
                f();
            } catch (...) {
                mensaje();
            }
        };
        clsControlLista lectura;
        auto d = std::make_shared<clsControlLista>();
        campo([&] { lectura.setColPropiedades(v.as<rt::Collection>()); });
        campo([&] {
            if (lectura.lngPropiedad(QStringLiteral("dgPosicion")) == 0)
                d->setBooCabecera(true);
        });
        d->setIntIndex(n);
        campo([&] { d->setStrAlineacion(lectura.strPropiedad(QStringLiteral("dgAlineacion"))); });
        campo([&] {
            const std::int32_t maxLong = lectura.lngPropiedad(QStringLiteral("dgMaxLong"));
            d->setIntMaxLong(maxLong > 0 ? std::int16_t(std::min<std::int32_t>(maxLong, 32767)) : 0);
        });
        campo([&] { d->setLngAncho(lectura.lngPropiedad(QStringLiteral("dgAncho"))); });
        campo([&] { d->setStrOrigenDato(lectura.strPropiedad(QStringLiteral("dgOrigenDato"))); });
        campo([&] { d->setStrTipoDato(lectura.strPropiedad(QStringLiteral("dgTipoDato"))); });
        campo([&] { d->setStrTabla(lectura.strPropiedad(QStringLiteral("dgTabla"))); });
        campo([&] {
            if (rt::ucase(lectura.strPropiedad(QStringLiteral("dgClave"))) == u"X") {
                d->setBooEsClave(true);
                m_colClaves->add(d->strOrigenDato());
            } else {
                d->setBooEsClave(false);
            }
        });
        campo([&] { d->setStrEtiqueta(lectura.strPropiedad(QStringLiteral("dgTexto") + m_strSufijoIdioma)); });
        campo([&] {
            if (rt::trim(d->strOrigenDato()).isEmpty())
                resultado->add(rt::Variant(d));
            else
                resultado->add(rt::Variant(d), d->strOrigenDato());
        });
    }
    return resultado;
}

QString ctrlLista::AlinearColumna(const QString& strAlineacion)
{
    if (strAlineacion == u"I")
        return QStringLiteral("1");
    if (strAlineacion == u"D")
        return QStringLiteral("7");
    return QStringLiteral("4");
}

void ctrlLista::ConfigurarLista(const QString& p_strNombre, const QString& p_strDefGListasTabla)
{
    try {
        rt::CollectionRef defs = LeerDefinicionLista(p_strNombre, p_strDefGListasTabla);
        m_strNombreLista = p_strNombre;
        setCols(defs->count());
        setCols(defs->count() + 1);
        grdLista().setColWidth(0, 0);
        grdSelec().setColWidth(0, 0);
        m_lngAnchoTotal = 0;
        int c = 1;
        for (const rt::Variant& v : *defs) {
            auto d = v.as<clsControlLista>();
            if (d->lngAncho() >= 0) {
                // A shown column is never narrower than its header's caption.
                std::int32_t ancho = d->lngAncho();
                if (ancho > 0 && medirCabecera)
                    ancho = std::max(ancho, medirCabecera(d->strEtiqueta()));
                grdLista().setColWidth(c, ancho);
                grdSelec().setColWidth(c, ancho);
                m_lngAnchoTotal += grdLista().colWidth(c);
            }
            if (d->lngAncho() > 0) {
                if (!rt::trim(d->strAlineacion()).isEmpty())
                    grdLista().setColAlignment(c, AlinearColumna(d->strAlineacion()).toInt());
                else if (d->booTexto())
                    grdLista().setColAlignment(c, 1);
                else if (d->booFecha())
                    grdLista().setColAlignment(c, 4);
                else if (d->booNumerico())
                    grdLista().setColAlignment(c, 7);
            }
            ++c;
        }
        setDefinicion(defs);
        EstablecerCabeceras();
    } catch (...) {
        rt::showBox(QStringLiteral("Error en la configuración de la lista: ") + p_strNombre, rt::BoxKind::None, QString());
    }
    disposicion();
}

void ctrlLista::EstablecerCabeceras()
{
    if (!m_Definicion) {
        rt::showBox(QStringLiteral("Falta establecer la propiedad Definición del Grid."), rt::BoxKind::None,
                    QStringLiteral("Atención"));
        return;
    }
    for (const rt::Variant& v : *m_Definicion) {
        auto d = v.as<clsControlLista>();
        grdLista().setTextMatrix(0, d->intIndex(), d->strEtiqueta());
    }
}

bool ctrlLista::ObtenerCamposVisibles(ui::FlexGridModel& grid, rt::Collection& colCampos)
{
    bool ok = true;
    auto intento = [&](auto&& f) {
        try {
            f();
        } catch (...) {
            rt::showBox(rt::currentError().description, rt::BoxKind::Information, QStringLiteral("Obtener Campos Visibles"));
            ok = false;
        }
    };
    // Walking the header moves the cursor: that is no choice of a record.
    const bool enSelChange = m_booEnSelChange;
    m_booEnSelChange = true;
    m_booPosicionando = true;
    const int fila = grid.row(), columna = grid.col(), filaSel = grid.rowSel(), columnaSel = grid.colSel();
    intento([&] { grid.setRow(0); });
    for (int c = 0; c < grid.cols(); ++c) {
        intento([&] {
            grid.setCol(c);
            const QString texto = grid.textMatrix(0, c);
            if (grid.colWidth(c) > 0 && !texto.isEmpty())
                colCampos.add(texto);
        });
    }
    // The cursor goes back where it was (row 1 is the spare row above a page).
    intento([&] {
        grid.setRow(fila);
        grid.setCol(columna);
        grid.setRowSel(filaSel);
        grid.setColSel(columnaSel);
    });
    m_booPosicionando = false;
    m_booEnSelChange = enSelChange;
    return ok;
}

void ctrlLista::Terminar()
{
    rt::ignoreErrors([&] {
        if (m_frmBusqueda)
            m_frmBusqueda->Estado = kEstadoCerrar;
    });
    m_booTerminado = true;
    m_colClaves.reset();
    m_colElementoAnterior.reset();
    m_colElementoSeleccionado.reset();
    m_colElementoSiguiente.reset();
    m_objFormulario.reset();
    m_colControlesDependientes.reset();
    m_colPosicionBotones.reset();
}

// ---- loading and paging ---------------------------------------------------------------------

void ctrlLista::AbrirLista(const QString& sql, const QString& sinOrden)
{
    if (!m_BDWrite)
        rt::throwError(rt::errObjectRequired, QStringLiteral("Se requiere un objeto"));
    // Another order of the statement already counted has the same rows: the count stands.
    const int total = m_rsLista && m_strSQLContado == sinOrden ? m_rsLista->recordCount() : -1;
    auto rs = std::make_shared<FilasLista>(m_BDWrite, sql, total);
    rs->setFilasPorBloque(std::max(m_Rows, lngFilasVisibles()) + 2);
    rs->moveLast();
    rs->moveFirst();
    m_rsLista = rs;
    m_strSQLContado = sinOrden;
    m_filasEntregadas.clear();
}

rt::CollectionRef ctrlLista::colFila(int posicion) const
{
    if (auto f = m_filasEntregadas.find(posicion); f != m_filasEntregadas.end())
        return f->second;
    return colFila(m_rsLista->row(posicion), posicion);
}

rt::CollectionRef ctrlLista::colFila(const std::vector<rt::Variant>& valores, int posicion) const
{
    if (auto f = m_filasEntregadas.find(posicion); f != m_filasEntregadas.end())
        return f->second;
    auto fila = rt::newCollection();
    fila->reserve(m_rsLista->fieldCount() + 1);
    for (int i = 0; i < m_rsLista->fieldCount(); ++i)
        fila->add(rt::Variant(valores[std::size_t(i)]), m_rsLista->fieldName(i));
    fila->add(rt::Variant(std::int32_t(posicion + 1)), kClaveOrdinal);
    // A row the owner sees before it is shown or printed is the row kept from then on.
    if (BeforeShow)
        m_filasEntregadas.emplace(posicion, fila);
    return fila;
}

void ctrlLista::AnadirClaves(rt::Collection& colFilas)
{
    std::int32_t n = 0;
    for (const rt::Variant& v : colFilas) {
        ++n;
        paso("AñadirClaves", [&] { v.as<rt::Collection>()->add(rt::Variant(n), kClaveOrdinal); });
    }
}

void ctrlLista::CargarDatos()
{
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
    m_rsLista.reset();
    intento([&] { AbrirLista(sql, sql); });
    if (!m_rsLista || m_rsLista->recordCount() == 0) {
        DeshabilitarControlLista();
        m_lblNReg1Caption = QStringLiteral("0");
        m_pGrdLista.visible = true;
        m_ocupado = false;
        disposicion();
        return;
    }
    if (m_booRestaurarDisposicion) {
        HabilitarControlLista();
        m_booRestaurarDisposicion = false;
    }
    const std::int32_t n = m_rsLista->recordCount();
    const std::int32_t r = lngFilasVisibles();
    intento([&] {
        if (n > r - 1) {
            setRows(r);
            m_scbLista.setValue(0);
            const int sb = grdLista().scrollBars();
            grdLista().setScrollBars(2);
            grdLista().setTopRow(grdLista().fixedRows() + 1);
            grdLista().setScrollBars(sb);
        } else {
            m_scbLista.pieza.visible = false;
            m_booPaginado = false;
            m_lngFilasPagina = m_Rows;
            setRows(n + 1);
            const int sb = grdLista().scrollBars();
            grdLista().setScrollBars(2);
            grdLista().setTopRow(grdLista().fixedRows());
            grdLista().setScrollBars(sb);
            m_booSinEventosScroll = true;
            m_booVisibleSelGuardado = m_VisibleSel;
            m_booVisibleNRegGuardado = m_VisibleNReg;
            m_booRestaurarDisposicion = true;
        }
    });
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
        if (m_intRegistroActual == 0) {
            m_intRegistroActual = 1;
        } else if (intBuscarClave(m_intRegistroActual) == 0) {
            if (intBuscarClave(m_intRegistroActual + 1) != 0)
                m_intRegistroActual = intBuscarClave(m_intRegistroActual + 1);
            else
                m_intRegistroActual = intBuscarClave(m_intRegistroActual - 1);
        }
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

void ctrlLista::CargarElementos(bool booPorScroll, rt::CollectionRef colOrden)
{
    paso("CargarElementos", [&] { DesactivarSeleccionFila(); });
    paso("CargarElementos", [&] {
        if (!colOrden)
            return;
        // Only plain column names and the two directions reach the statement.
        static const QRegularExpression nombre(
            QStringLiteral("^[A-Za-z][A-Za-z0-9_]*(\\.[A-Za-z][A-Za-z0-9_]*)?$"));
        QString lista;
        for (const rt::Variant& v : *colOrden) {
            auto e = v.as<rt::Collection>();
            const QString campo = rt::trim(e->item(1).toText());
            const QString tipo = rt::ucase(rt::trim(e->item(2).toText()));
            if (!nombre.match(campo).hasMatch() || (tipo != u"ASC" && tipo != u"DESC"))
                continue;
            lista += campo + u' ' + tipo + u',';
        }
        if (rt::trim(lista).isEmpty())
            return;
        lista.chop(1);
        QString condicion;
        if (!rt::trim(m_strSQLWhere).isEmpty())
            condicion = QStringLiteral(" where ") + m_strSQLWhere;
        AbrirLista(m_strSQLSelect + condicion + QStringLiteral(" order by ") + lista, m_strSQLSelect + condicion);
    });
    std::int32_t s = 0, e = 0;
    paso("CargarElementos", [&] {
        if (booPorScroll) {
            const std::int32_t n = m_rsLista->recordCount();
            const std::int32_t v = m_scbLista.Value();
            const std::int32_t p = m_Rows;
            const std::int32_t f = grdLista().fixedRows();
            if (n - v > p - 2) {
                s = v;
                e = v + p - 1;
                if (e == n)
                    m_scbLista.setValue(m_scbLista.Max());
            } else if (n - v == 1) {
                s = std::max(0, n - p + f - 1);
                e = n - 1;
                m_scbLista.setValue(s);
            } else {
                s = std::max(0, n - p + f);
                e = n;
            }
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
        if (m_intRegistroActual <= s || m_intRegistroActual > e) {
            DesactivarSeleccionFila();
            return;
        }
        ActivarSeleccionFila();
        std::int32_t fila;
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

void ctrlLista::RellenarGrid()
{
    for (std::int32_t r = m_FirstRow; r <= m_LastRow; ++r) {
        paso("RellenarGrid", [&] {
            rt::CollectionRef fila = colFila(m_rsLista->absolutePosition());
            if (BeforeShow)
                BeforeShow(fila);
            if (booTieneElementos(fila)) {
                for (int c = 1; c <= fila->count() - 1; ++c) {
                    const rt::Variant& v = fila->item(c);
                    QString texto;
                    if (!v.isNull() && !rt::trim(v.toText()).isEmpty()) {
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

rt::CollectionRef ctrlLista::colDatos() const
{
    if (!m_rsLista)
        return {};
    return colCopiarDatos();
}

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

void ctrlLista::InicializarColecciones()
{
    paso("InicializarColecciones", [&] {
        m_colElementoAnterior = rt::newCollection();
        m_colElementoSeleccionado = rt::newCollection();
        m_colElementoSiguiente = rt::newCollection();
    });
}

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
            if (v.isNull()) {
                const std::int32_t tipo = booTipo(clave);
                colElemento->add(rt::Variant(tipo == 1 || tipo == 3 ? QStringLiteral("0") : QString()), clave);
            } else {
                colElemento->add(v, clave);
            }
        }
    });
}

rt::CollectionRef ctrlLista::colElementoDisponible(const rt::CollectionRef& colValores) const
{
    if (booTieneElementos(colValores))
        return colValores;
    for (const rt::CollectionRef* c : {&m_colElementoSeleccionado, &m_colElementoSiguiente, &m_colElementoAnterior})
        if (booTieneElementos(*c))
            return *c;
    return {};
}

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
    rt::ignoreErrors([&] { p_colSeleccion.remove(p_strClave); });
    rt::ignoreErrors([&] { p_colSeleccion.add(p_strValor, p_strClave); });
}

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
                if (valor.isNull())
                    return;
                if (!condicion.isEmpty())
                    condicion += QStringLiteral(" and ");
                condicion += campo + QStringLiteral(" = ") + ValidarTipo(campo, valor.toText());
                m_condicionPosicion.push_back({campo, valor, booTipo(campo)});
            });
        }
    }
    if (booColeccionVacia(m_colClaves))
        return;
    paso("Posicionar", [&] { BuscarPosicion(condicion); });
}

void ctrlLista::BuscarPosicion(const QString& strCondicion)
{
    Q_UNUSED(strCondicion);  // the criterion's text; the match is made on its typed values
    paso("BuscarPosicion", [&] {
        if (!m_rsLista || m_condicionPosicion.empty())
            return;
        // The first record whose key values equal the criterion's, by the column's type.
        const int n = m_rsLista->recordCount();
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
                if (v.isNull()) {
                    cumple = false;
                } else if (c.tipo == 1 || c.tipo == 3) {
                    cumple = rt::isNumeric(c.valor.toText()) && v.toDouble() == c.valor.toDouble();
                } else if (c.tipo == 2) {
                    cumple = db::jet::cdate(v.toText()) == db::jet::cdate(c.valor.toText()) &&
                             !db::jet::cdate(v.toText()).isEmpty();
                } else {
                    cumple = db::jet::foldCompare(v.toText(), c.valor.toText()) == 0;
                }
            }
            if (cumple)
                encontrado = r;
            return encontrado < 0;
        });
        if (encontrado < 0)
            return;
        const std::int32_t p = encontrado;
        m_intPosicionEncontrada = p;
        const std::int32_t filas = m_Rows;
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
        m_booPosicionando = true;
        try {
            m_scbLista.setValue(m_rsLista->absolutePosition());
        } catch (...) {
            m_booPosicionando = false;
            throw;
        }
        m_booPosicionando = false;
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

void ctrlLista::SeleccionarFilaGrid(ui::FlexGridModel& p_Grid, std::int32_t p_lngNum)
{
    rt::ignoreErrors([&] {
        const std::int32_t r = p_lngNum - 1 + p_Grid.fixedRows();
        if (r < p_Grid.fixedRows())
            return;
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
    return m_FirstRow == m_FixedRows ? m_intRegistroActual : m_intRegistroActual + 1;
}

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
        const std::int32_t d = m_scbLista.Value() + m_Rows - m_scbLista.Max() - 1;
        if ((d < grdLista().rowSel() && d >= 0) || m_scbLista.Value() == m_scbLista.Max())
            grdLista().setRowHeight(grdLista().rows() - 1, 0);
        else
            setRowsHeight(m_RowsHeight);
    });
}

void ctrlLista::ActualizarGridSeleccion()
{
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

void ctrlLista::grdLista_KeyUp(std::int16_t keyCode, std::int16_t shift)
{
    rt::ignoreErrors([&] { DesactivarSeleccionFila(); });
    rt::ignoreErrors([&] {
        switch (keyCode) {
        case 34:
            m_scbLista.setValue(lngMin(m_scbLista.Value() + m_scbLista.LargeChange() - 1, m_scbLista.Max()));
            break;
        case 33:
            m_scbLista.setValue(lngMax(m_scbLista.Value() - m_scbLista.LargeChange() + 1, 0));
            break;
        case 36: m_scbLista.setValue(0); break;
        case 35: m_scbLista.setValue(m_scbLista.Max()); break;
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
    rt::ignoreErrors([&] { ActivarSeleccionFila(); });
    if (KeyUp)
        KeyUp(keyCode, shift);
}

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

void ctrlLista::grdLista_RowColChange()
{
    if (m_booPosicionando)
        return;
    if (grdLista().row() == m_FirstRow - 1) {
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
    if (m_booEnSelChange)
        return;
    m_booEnSelChange = true;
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
            m_scbLista.setValue(*antesDelClic);
            m_booSinEventosScroll = false;
            grdLista_KeyUp(tecla, 0);
            return;
        }
        m_booSinEventosScroll = true;
        if (!m_booPosicionando) {
            CargarElementos(true, nullptr);
            darFocoGrid();
            if (m_intRegistroActual == 0)
                ActualizarGridSeleccion();
            ValidarUltimoRegistro();
            m_intValorScrollAnterior = m_scbLista.Value();
        }
    } catch (...) {
    }
    m_booSinEventosScroll = false;
}

void ctrlLista::darFocoGrid()
{
    if (FocoGrid)
        FocoGrid();
}

// ---- commands -------------------------------------------------------------------------------

ctrlLista::FinEspera ctrlLista::EsperarEstado(const std::weak_ptr<const void>& control, ctrlLista* lista,
                                              IDialogoBuscar* frm, std::int16_t intEstado,
                                              const std::function<void()>& pausa)
{
    // The control and the dialog are read afresh on every pass; either may be destroyed while
    // the window events run, and then nothing of it is touched again.
    const std::weak_ptr<const void> dialogo = frm->testigo();
    for (;;) {
        if (control.expired())
            return FinEspera::SinControl;
        if (dialogo.expired() || lista->m_frmBusqueda.get() != frm)
            return FinEspera::SinDialogo;
        if (frm->Estado != intEstado)
            return FinEspera::Estado;
        pausa();
    }
}

void ctrlLista::cmdBuscar_Click()
{
    if (!crearDialogoBuscar)
        return;
    // A second press while the dialog is waiting brings it forward; its wait goes on.
    if (m_frmBusqueda && m_booEsperandoBusqueda) {
        rt::ignoreErrors([&] { m_frmBusqueda->Enfocar(); });
        return;
    }
    std::shared_ptr<IDialogoBuscar> dlg;
    rt::ignoreErrors([&] {
        dlg = crearDialogoBuscar();
        dlg->strTextoBusqueda = m_strBusquedaActual;
        dlg->intIndexCampo = m_intIndexCampoActual;
        dlg->intIndexCoincidir = m_intIndexCoincidirActual;
        dlg->colCampos = m_Definicion;
        dlg->intIdioma = m_intIdioma;
        m_intPosicionEncontrada = 0;
    });
    if (!dlg)
        return;
    m_frmBusqueda = dlg;
    rt::ignoreErrors([&] { dlg->Mostrar(); });
    // The wait keeps its own pause and its own hold on the dialog: the control may be gone when
    // a pass ends (its window closed meanwhile), and the dialog then closes with it.
    const std::weak_ptr<const void> control = m_testigo;
    const std::weak_ptr<const void> dialogo = dlg->testigo();
    const std::function<void()> pausa = esperar;
    m_booEsperandoBusqueda = true;
    for (;;) {
        const FinEspera fin = EsperarEstado(control, this, dlg.get(), kEstadoEsperando, pausa);
        if (fin == FinEspera::SinControl) {
            if (!dialogo.expired())
                rt::ignoreErrors([&] { dlg->Descargar(); });
            return;
        }
        if (fin == FinEspera::SinDialogo) {
            if (m_frmBusqueda == dlg)
                m_frmBusqueda.reset();
            m_booEsperandoBusqueda = m_frmBusqueda != nullptr;
            return;
        }
        const std::int16_t estado = dlg->Estado;
        m_strBusquedaActual = dlg->strTextoBusqueda;
        m_intIndexCampoActual = dlg->intIndexCampo;
        m_intIndexCoincidirActual = dlg->intIndexCoincidir;
        if (estado == kEstadoCerrar) {
            rt::ignoreErrors([&] { dlg->Descargar(); });
            m_frmBusqueda.reset();
            m_booEsperandoBusqueda = false;
            return;
        }
        if (estado != kEstadoBuscarPrimero && estado != kEstadoBuscarSiguiente) {
            m_booEsperandoBusqueda = false;
            return;
        }
        rt::ignoreErrors([&] {
            const QString campo =
                dlg->colCampos->object<clsControlLista>(m_intIndexCampoActual + 1)->strOrigenDato();
            Buscar(m_strBusquedaActual, campo, m_intIndexCoincidirActual, estado == kEstadoBuscarSiguiente);
            // The text searched for is kept in capitals, also when the dialog closes next.
            dlg->strTextoBusqueda = m_strBusquedaActual;
        });
        // The owner's events of the search may have closed the control's window.
        if (control.expired() || dialogo.expired())
            continue;
        if (m_booTerminado && dlg->Estado == kEstadoCerrar)
            continue;
        dlg->Estado = kEstadoEsperando;
        rt::ignoreErrors([&] { dlg->Enfocar(); });
    }
}

std::int32_t ctrlLista::intBuscarCadena(QString& strBuscado, const QString& strTexto, std::int16_t intModo)
{
    std::int32_t r = 0;
    paso("intBuscarCadena", [&] {
        strBuscado = rt::ucase(strBuscado);
        const QString texto = rt::ucase(strTexto);
        switch (intModo) {
        case 0: r = rt::instr(texto, strBuscado); break;
        case 1: r = texto == strBuscado ? 1 : 0; break;
        case 2: r = rt::instr(texto, strBuscado) == 1 ? 1 : 0; break;
        default: break;
        }
    });
    return r;
}

void ctrlLista::Buscar(QString& strTexto, const QString& strCampo, std::int16_t intCoincidir, bool booSiguiente)
{
    paso("Buscar", [&] {
        // The rows are examined as they come, from the first one or from the one after the
        // last match; a match is left behind for the next search.
        if (!booSiguiente)
            m_intBusquedaSiguiente = 0;
        if (!m_rsLista)
            return;
        const int campo = m_rsLista->fieldIndex(strCampo);
        int encontrado = -1;
        m_rsLista->recorrer(m_intBusquedaSiguiente, [&](int r, const std::vector<rt::Variant>& fila) {
            m_intBusquedaSiguiente = r + 1;
            const auto entregada = m_filasEntregadas.find(r);
            const rt::Variant* v = entregada != m_filasEntregadas.end() ? entregada->second->find(strCampo)
                                   : campo >= 0                         ? &fila[std::size_t(campo)]
                                                                        : nullptr;
            const QString texto = v && !v->isNull() ? v->toText() : QString();
            if (intBuscarCadena(strTexto, texto, intCoincidir) > 0)
                encontrado = r;
            return encontrado < 0;
        });
        if (encontrado < 0) {
            m_intBusquedaSiguiente = m_rsLista->recordCount();
            return;
        }
        m_intRegistroActual = encontrado + 1;
        m_booSinEventosScroll = true;
        if (m_intRegistroActual < m_rsLista->recordCount())
            m_scbLista.setValue(m_intRegistroActual - 1);
        else
            m_scbLista.setValue(m_intRegistroActual);
        m_booSinEventosScroll = false;
        CargarElementos(true, nullptr);
    });
    m_booSinEventosScroll = false;
}

void ctrlLista::cmdOrden_Click()
{
    if (!crearDialogoOrdenar)
        return;
    std::unique_ptr<IDialogoOrdenar> dlg;
    rt::ignoreErrors([&] {
        dlg = crearDialogoOrdenar();
        m_colCamposOrdenables = rt::newCollection();
        m_booGuardarOrden = true;
    });
    if (!dlg)
        return;
    rt::ignoreErrors([&] {
        dlg->strIdioma = m_strSufijoIdioma;
        dlg->intIdioma = m_intIdioma;
        dlg->colDefinicion = m_Definicion;
        dlg->CamposOrdenables = m_colCamposOrdenables;
        rt::CollectionRef actual = Orden();
        if (actual && !actual->isEmpty()) {
            dlg->Orden = actual;
            dlg->booOrdenEstablecido = true;
        }
    });
    // The row selected before the captions are walked is the one to select again.
    const int filaSel = grdLista().rowSel();
    const rt::CollectionRef seleccion = m_colElementoSeleccionado;
    rt::ignoreErrors([&] { ObtenerCamposVisibles(grdLista(), *m_colCamposOrdenables); });
    rt::ignoreErrors([&] { dlg->MostrarModal(); });
    rt::ignoreErrors([] { ui::letEventsRun(); });
    if (filaSel > 0)
        SeleccionarFilaGrid(grdLista(), filaSel);
    if (dlg->booAceptar) {
        rt::ignoreErrors([&] { setOrden(dlg->Orden); });
        rt::ignoreErrors([&] { m_rsLista->moveFirst(); });
        rt::ignoreErrors([&] { CargarElementos(false, m_Orden); });
        rt::ignoreErrors([&] { Posicionar(seleccion); });
    }
    disposicion();
}

void ctrlLista::cmdImprimirLista_Click()
{
    if (BeforePrint)
        BeforePrint();
    ImprimirLista(strTituloImpresion, strSubTituloImpresion, grdLista(), colDatos(), m_Definicion, TipoImpresion == 0,
                  intTamanoFuenteImpresion, colTotalesImpresion);
}

// ---- order ----------------------------------------------------------------------------------

void ctrlLista::avisoFicheroINI() const
{
    rt::showBox(QStringLiteral("Debe indicar primero el Fichero INI del programa."), rt::BoxKind::Exclamation,
                QStringLiteral("CtrlLista"));
}

QString ctrlLista::INI_strLeerString(const QString& p_fichero, const QString& p_seccion, const QString& p_entrada,
                                     const QString& p_defecto)
{
    QString valor;
    if (!rt::ignoreErrors([&] { rt::ini::getString(p_seccion, p_entrada, p_defecto, valor, 255, p_fichero); }))
        return {};
    return valor;
}

std::int16_t ctrlLista::INI_intEscribirString(const QString& fichero, const QString& seccion, const QString& clave,
                                              const QString& valor)
{
    bool ok = false;
    rt::ignoreErrors([&] { ok = rt::ini::writeString(fichero, seccion, clave, valor); });
    return ok ? 1 : 0;
}

rt::CollectionRef ctrlLista::Orden()
{
    if (rt::trim(m_FicheroINI).isEmpty()) {
        avisoFicheroINI();
        return {};
    }
    const QString seccion = QStringLiteral("CONF_") + m_strNombreLista;
    const QString n = INI_strLeerString(m_FicheroINI, seccion, QStringLiteral("NUMEROCAMPOS"), QStringLiteral("0"));
    if (n == u"0")
        return m_Orden;
    return ObtenerColeccionINI(std::int32_t(rt::val(n)));
}

rt::CollectionRef ctrlLista::ObtenerColeccionINI(std::int32_t n)
{
    auto orden = rt::newCollection();
    const QString seccion = QStringLiteral("CONF_") + m_strNombreLista;
    for (std::int32_t i = 1; i <= n; ++i) {
        paso("ObtenerColeccionINI", [&] {
            const QString campo =
                INI_strLeerString(m_FicheroINI, seccion, QStringLiteral("CAMPO_") + QString::number(i), QStringLiteral("0"));
            if (rt::trim(campo).isEmpty())
                return;
            QString tipo =
                INI_strLeerString(m_FicheroINI, seccion, QStringLiteral("ORDEN_") + QString::number(i), QStringLiteral("0"));
            if (rt::trim(tipo).isEmpty())
                tipo = QStringLiteral("ASC");
            auto entrada = rt::newCollection();
            entrada->add(campo, QStringLiteral("CAMPO"));
            entrada->add(tipo, QStringLiteral("TIPO_ORDEN"));
            orden->add(rt::Variant(entrada));
        });
    }
    return orden;
}

void ctrlLista::setOrden(rt::CollectionRef c)
{
    m_Orden = c;
    if (rt::trim(m_FicheroINI).isEmpty()) {
        avisoFicheroINI();
        return;
    }
    if (!m_booGuardarOrden)
        return;
    const QString seccion = QStringLiteral("CONF_") + m_strNombreLista;
    if (c && !c->isEmpty()) {
        INI_intEscribirString(m_FicheroINI, seccion, QStringLiteral("NUMEROCAMPOS"), QString::number(c->count()));
        for (int i = 1; i <= c->count(); ++i) {
            auto e = c->object<rt::Collection>(i);
            INI_intEscribirString(m_FicheroINI, seccion, QStringLiteral("CAMPO_") + QString::number(i), e->item(1).toText());
            INI_intEscribirString(m_FicheroINI, seccion, QStringLiteral("ORDEN_") + QString::number(i), e->item(2).toText());
        }
    } else {
        INI_intEscribirString(m_FicheroINI, seccion, QStringLiteral("NUMEROCAMPOS"), QStringLiteral("0"));
    }
}

bool ctrlLista::booEstablecerOrden(const QString& p_strCampo, rt::CollectionRef p_colOrden, const QString& p_strTipoOrden)
{
    bool resultado = false;
    paso("booEstablecerOrden", [&] {
        if (rt::trim(m_FicheroINI).isEmpty()) {
            avisoFicheroINI();
            return;
        }
        const QString bloqueo =
            INI_strLeerString(m_FicheroINI, QStringLiteral("CONFIGURACIONLISTAS"), m_strNombreLista, QString());
        if (!rt::trim(bloqueo).isEmpty())
            return;
        rt::CollectionRef trabajo = p_colOrden ? p_colOrden : rt::newCollection();
        clsControlLista d;
        if (d.booEstablecerOrden(p_strCampo, *trabajo, p_strTipoOrden)) {
            setOrden(trabajo);
            resultado = true;
        }
    });
    return resultado;
}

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
        rt::ignoreErrors([&] {
            auto e = v.as<rt::Collection>();
            m_objFormulario->control(e->item(QStringLiteral("NOMBRE")).toText(), e->item(QStringLiteral("INDEX")).asInteger())
                ->set(QStringLiteral("Enabled"), booHabilitar);
        });
    }
}

void ctrlLista::GuardarPosicionBotones(bool booRegistrar, std::int32_t lngDesplazamiento)
{
    if (!m_colPosicionBotones)
        return;
    static const char* const kHuecos[] = {"BUSCAR", "ORDENAR", "IMPRIMIR"};
    if (booRegistrar) {
        const PiezaLista* botones[] = {&m_cmdBuscar, &m_cmdOrden, &m_cmdImprimirLista};
        for (int i = 0; i < 3; ++i)
            rt::ignoreErrors([&] {
                if (m_colPosicionBotones->contains(QString::fromLatin1(kHuecos[i])))
                    m_colPosicionBotones->remove(QString::fromLatin1(kHuecos[i]));
                m_colPosicionBotones->add(QString::number(botones[i]->left), QString::fromLatin1(kHuecos[i]));
            });
        return;
    }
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
    m_lblNReg1.left = m_lblNReg0.left + m_lblNReg0.width + 50;
    disposicion();
}

std::int32_t ctrlLista::lngNumRegistros() const
{
    return m_rsLista ? m_rsLista->recordCount() : 0;
}

std::int32_t ctrlLista::lngFilasVisibles() const
{
    if (m_RowsHeight != 0)
        return m_lngAltoDiseno / m_RowsHeight;
    if (m_RowsHeight == 0)
        rt::throwError(rt::errDivisionByZero, QStringLiteral("División por cero"));
    return rt::clng(double(m_HeightLista) / double(m_RowsHeight));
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
    if (anchoTwips == m_ancho && altoTwips == m_alto)
        return;
    m_ancho = anchoTwips;
    m_alto = altoTwips;
    Resize();
}

void ctrlLista::Resize()
{
    AjustarDimensiones(true);
    disposicion();
}

void ctrlLista::AjustarDimensiones(bool booAltura)
{
    const int a = m_VisibleSel ? m_pGrdSelec.height + 30 : 0;
    const int b = m_VisibleNReg ? m_fraNumReg.height + 30 : 0;
    if (m_booAjusteActivo)
        setWidthLista(m_booPaginado ? m_ancho - m_scbLista.pieza.width - 75 : m_ancho);
    if (booAltura && m_alto != m_lngAltoAnterior) {
        m_lngAltoAnterior = m_alto;
        setHeightLista(m_alto - a - b - m_cmdBuscar.height);
    }
}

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
            setAltoControl(v ? m_alto + m_fraNumReg.height + 30 : m_alto - m_fraNumReg.height - 30);
            m_fraNumReg.visible = v;
            AjustarDimensiones(true);
            m_booAjusteActivo = true;
        });
    }
    notificar(QStringLiteral("VisibleNReg"));
    disposicion();
}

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
    m_lblNReg0Caption = strTextoLista(101 + m_intIdioma);
    disposicion();
}

// ---- appearance properties ----------------------------------------------------------------------

void ctrlLista::setSmallChange(std::int16_t v)
{
    m_SmallChange = v;
    m_scbLista.setSmallChange(v);
    notificar(QStringLiteral("SmallChange"));
}

void ctrlLista::setSelectionMode(std::int32_t v)
{
    m_SelectionMode = v;
    grdLista().setSelectionMode(v);
    notificar(QStringLiteral("SelectionMode"));
}

void ctrlLista::setScrollBars(std::int32_t v)
{
    m_ScrollBars = v;
    grdLista().setScrollBars(v);
    notificar(QStringLiteral("ScrollBars"));
}

void ctrlLista::setRowsHeight(std::int32_t h)
{
    const std::int32_t anterior = m_RowsHeight;
    m_RowsHeight = h;
    rt::ignoreErrors([&] {
        grdLista().setRowHeight(-1, h);
        grdSelec().setRowHeight(0, h);
    });
    const int d = h + 100 - m_pGrdSelec.height;
    m_fraNumReg.top += d;
    m_booAjusteActivo = false;
    setAltoControl(m_alto + d);
    m_booAjusteActivo = true;
    m_pGrdSelec.height = h + 100;
    if (h != anterior)
        notificar(QStringLiteral("RowsHeight"));
    disposicion();
}

void ctrlLista::setMousePointer(std::int16_t v)
{
    m_MousePointer = v;
    notificar(QStringLiteral("MousePointer"));
    disposicion();
}

void ctrlLista::setLargeChange(std::int16_t v)
{
    m_LargeChange = v;
    m_scbLista.setLargeChange(v);
    notificar(QStringLiteral("LargeChange"));
}

void ctrlLista::setIndex(std::int16_t v)
{
    m_Index = v;
    notificar(QStringLiteral("index"));
}

void ctrlLista::setHighLight(std::int32_t v)
{
    m_HighLight = v;
    grdLista().setHighLight(v);
    notificar(QStringLiteral("HighLight"));
}

void ctrlLista::setForeColorSel(std::uint32_t v)
{
    m_ForeColorSel = v;
    notificar(QStringLiteral("ForeColorSel"));
    disposicion();
}

void ctrlLista::setForeColorFixed(std::uint32_t v)
{
    m_ForeColorFixed = v;
    notificar(QStringLiteral("ForeColorFixed"));
    disposicion();
}

void ctrlLista::setForeColor(std::uint32_t v)
{
    m_ForeColor = v;
    notificar(QStringLiteral("ForeColor"));
    disposicion();
}

void ctrlLista::setFixedRows(std::int32_t v)
{
    m_FixedRows = v;
    grdLista().setFixedRows(v);
    m_FirstRow = grdLista().fixedRows() + 1;
    notificar(QStringLiteral("FixedRows"));
}

void ctrlLista::setFixedCols(std::int32_t v)
{
    m_FixedCols = v;
    grdLista().setFixedCols(v);
    notificar(QStringLiteral("FixedCols"));
}

void ctrlLista::setEnabled(bool v)
{
    m_Enabled = v;
    notificar(QStringLiteral("Enabled"));
    disposicion();
}

void ctrlLista::setColsWidth(std::int32_t w)
{
    m_ColsWidth = w;
    rt::ignoreErrors([&] {
        grdLista().setColWidth(0, 0);
        grdSelec().setColWidth(0, 0);
        for (int c = 1; c < grdLista().cols(); ++c) {
            grdLista().setColWidth(c, w);
            grdSelec().setColWidth(c, w);
        }
    });
    notificar(QStringLiteral("ColsWidth"));
}

void ctrlLista::setColWidth(std::int32_t p_lngCol, std::int32_t v)
{
    if (grdLista().colWidth(p_lngCol) == v)
        return;
    grdLista().setColWidth(p_lngCol, v);
    grdSelec().setColWidth(p_lngCol, v);
}

void ctrlLista::setBackColorSel(std::uint32_t v)
{
    m_BackColorSel = v;
    notificar(QStringLiteral("BackColorSel"));
    disposicion();
}

void ctrlLista::setBackColorFixed(std::uint32_t v)
{
    m_BackColorFixed = v;
    notificar(QStringLiteral("BackColorFixed"));
    disposicion();
}

void ctrlLista::setBackColor(std::uint32_t v)
{
    m_BackColor = v;
    notificar(QStringLiteral("BackColor"));
    disposicion();
}

void ctrlLista::setDefinicion(rt::CollectionRef v)
{
    m_Definicion = std::move(v);
    notificar(QStringLiteral("Definicion"));
}

void ctrlLista::setBDRead(db::DatabaseRef v)
{
    m_BDRead = std::move(v);
    notificar(QStringLiteral("BDRead"));
}

void ctrlLista::setBDWrite(db::DatabaseRef v)
{
    m_BDWrite = std::move(v);
    notificar(QStringLiteral("BDWrite"));
}

void ctrlLista::setStrSQLSelect(const QString& v)
{
    m_strSQLSelect = v;
    notificar(QStringLiteral("strSQLSelect"));
}

void ctrlLista::setStrSQLWhere(const QString& v)
{
    m_strSQLWhere = v;
    notificar(QStringLiteral("strSQLWhere"));
}

void ctrlLista::setRow(std::int32_t v)
{
    m_Row = v;
    grdLista().setRow(v);
    notificar(QStringLiteral("Row"));
}

void ctrlLista::setCol(std::int32_t v)
{
    m_Col = v;
    grdLista().setCol(v);
    notificar(QStringLiteral("Col"));
}

void ctrlLista::setColSel(std::int32_t v)
{
    m_ColSel = v;
    grdLista().setColSel(v);
    notificar(QStringLiteral("ColSel"));
}

void ctrlLista::setRowSel(std::int32_t v)
{
    m_RowSel = v;
    grdLista().setRowSel(v);
    notificar(QStringLiteral("RowSel"));
}

void ctrlLista::setCols(std::int32_t v)
{
    m_Cols = v;
    grdLista().setCols(v);
    grdSelec().setCols(v);
    notificar(QStringLiteral("Cols"));
    AjustarBarraHorizontal();
}

void ctrlLista::setRows(std::int32_t n)
{
    m_Rows = n;
    if (m_booPaginado) {
        m_lngFilasPagina = n;
        grdLista().setRows(n + 2);
        m_LastRow = grdLista().rows() - 2;
        m_FirstRow = grdLista().fixedRows() + 1;
        setHeightLista(lngFilasVisibles() * m_RowsHeight + (grdLista().scrollBars() == 1 ? 300 : 100));
        AjustarDimensiones(false);
    } else {
        grdLista().setRows(n);
        m_LastRow = grdLista().rows() - 1;
        m_FirstRow = grdLista().fixedRows();
    }
    setRowsHeight(m_RowsHeight);
    m_scbLista.setLargeChange(n - grdLista().fixedRows());
    AjustarBarraHorizontal();
    notificar(QStringLiteral("Rows"));
}

// ---- stored settings ----------------------------------------------------------------------------

namespace {
struct Defecto {
    const char* clave;
    rt::Variant valor;
};
std::int32_t leerLng(const PropiedadesLista& p, const char* clave, std::int32_t defecto)
{
    return p.leer(QString::fromLatin1(clave), rt::Variant(defecto)).asLong();
}
std::int16_t leerInt(const PropiedadesLista& p, const char* clave, std::int16_t defecto)
{
    return p.leer(QString::fromLatin1(clave), rt::Variant(defecto)).asInteger();
}
bool leerBoo(const PropiedadesLista& p, const char* clave, bool defecto)
{
    return p.leer(QString::fromLatin1(clave), rt::Variant(defecto)).asBoolean();
}
std::uint32_t leerColor(const PropiedadesLista& p, const char* clave, std::uint32_t defecto)
{
    return std::uint32_t(p.leer(QString::fromLatin1(clave), rt::Variant(std::int32_t(defecto))).asLong());
}
} // namespace

void ctrlLista::InitProperties()
{
    setSmallChange(1);
    setSelectionMode(0);
    setScrollBars(0);
    setRowsHeight(225);
    setMousePointer(0);
    setLargeChange(1);
    setIndex(0);
    setHighLight(0);
    setForeColorSel(colorSistema(14));
    setForeColorFixed(colorSistema(18));
    setForeColor(colorSistema(8));
    setFixedRows(1);
    setFixedCols(0);
    setEnabled(true);
    setColsWidth(750);
    setWidthLista(5000);
    setHeightLista(1700);
    setBackColorSel(colorSistema(13));
    setBackColorFixed(colorSistema(15));
    setBackColor(colorSistema(5));
    setStrSQLSelect(QString());
    setRow(0);
    setCol(0);
    setColSel(0);
    setRowSel(0);
    setCols(7);
    setRows(7);
    setVisibleSel(true);
    setVisibleNReg(true);
    setVisibleBuscar(true);
    setVisibleOrdenar(true);
    setVisibleImprimir(true);
}

void ctrlLista::ReadProperties(const PropiedadesLista& p)
{
    setSmallChange(leerInt(p, "SmallChange", 1));
    setSelectionMode(leerLng(p, "SelectionMode", 0));
    setScrollBars(leerLng(p, "ScrollBars", 0));
    setRowsHeight(leerLng(p, "RowsHeight", 225));
    setMousePointer(leerInt(p, "MousePointer", 0));
    setLargeChange(leerInt(p, "LargeChange", 1));
    setIndex(leerInt(p, "index", 0));
    setHighLight(leerLng(p, "HighLight", 0));
    setForeColorSel(leerColor(p, "ForeColorSel", colorSistema(14)));
    setForeColorFixed(leerColor(p, "ForeColorFixed", colorSistema(18)));
    setForeColor(leerColor(p, "ForeColor", colorSistema(8)));
    setFixedRows(leerLng(p, "FixedRows", 1));
    setFixedCols(leerLng(p, "FixedCols", 0));
    setEnabled(leerBoo(p, "Enabled", true));
    setColsWidth(leerLng(p, "ColsWidth", 750));
    setWidthLista(leerLng(p, "WidthLista", 5000));
    setHeightLista(leerLng(p, "HeightLista", 1700));
    m_lngAltoDiseno = m_HeightLista;
    setBackColorSel(leerColor(p, "BackColorSel", colorSistema(13)));
    setBackColorFixed(leerColor(p, "BackColorFixed", colorSistema(15)));
    setBackColor(leerColor(p, "BackColor", colorSistema(5)));
    // Definicion, BDRead and BDWrite are set at run time only; no stored design holds them.
    setStrSQLSelect(p.leer(QStringLiteral("strSQLSelect"), QString()).toText());
    setRow(leerLng(p, "Row", 0));
    setCol(leerLng(p, "Col", 0));
    setCols(leerLng(p, "Cols", 7));
    setRows(leerLng(p, "Rows", 7));
    setColSel(leerLng(p, "ColSel", 0));
    setRowSel(leerLng(p, "RowSel", 0));
    setVisibleSel(leerBoo(p, "VisibleSel", true));
    setVisibleNReg(leerBoo(p, "VisibleNReg", true));
    setVisibleBuscar(leerBoo(p, "VisibleBuscar", true));
    setVisibleOrdenar(leerBoo(p, "VisibleOrdenar", true));
    setVisibleImprimir(leerBoo(p, "VisibleImprimir", true));
}

void ctrlLista::WriteProperties(PropiedadesLista& p) const
{
    auto lng = [&](const char* k, std::int32_t v, std::int32_t d) { p.escribir(QString::fromLatin1(k), rt::Variant(v), rt::Variant(d)); };
    auto ent = [&](const char* k, std::int16_t v, std::int16_t d) { p.escribir(QString::fromLatin1(k), rt::Variant(v), rt::Variant(d)); };
    auto boo = [&](const char* k, bool v, bool d) { p.escribir(QString::fromLatin1(k), rt::Variant(v), rt::Variant(d)); };
    auto col = [&](const char* k, std::uint32_t v, std::uint32_t d) { lng(k, std::int32_t(v), std::int32_t(d)); };
    ent("SmallChange", m_SmallChange, 1);
    lng("SelectionMode", m_SelectionMode, 0);
    lng("ScrollBars", m_ScrollBars, 0);
    lng("RowsHeight", m_RowsHeight, 225);
    ent("MousePointer", m_MousePointer, 0);
    ent("LargeChange", m_LargeChange, 1);
    ent("index", m_Index, 0);
    lng("HighLight", m_HighLight, 0);
    col("ForeColorSel", m_ForeColorSel, colorSistema(14));
    col("ForeColorFixed", m_ForeColorFixed, colorSistema(18));
    col("ForeColor", m_ForeColor, colorSistema(8));
    lng("FixedRows", m_FixedRows, 1);
    lng("FixedCols", m_FixedCols, 0);
    boo("Enabled", m_Enabled, true);
    lng("ColsWidth", m_ColsWidth, 750);
    lng("WidthLista", m_WidthLista, 5000);
    lng("HeightLista", m_HeightLista, 1700);
    col("BackColorSel", m_BackColorSel, colorSistema(13));
    col("BackColorFixed", m_BackColorFixed, colorSistema(15));
    col("BackColor", m_BackColor, colorSistema(5));
    p.escribir(QStringLiteral("strSQLSelect"), m_strSQLSelect, QString());
    lng("Row", m_Row, 0);
    lng("Col", m_Col, 0);
    lng("ColSel", m_ColSel, 0);
    lng("RowSel", m_RowSel, 0);
    lng("Cols", m_Cols, 7);
    lng("Rows", m_Rows, 7);
    boo("VisibleSel", m_VisibleSel, true);
    boo("VisibleNReg", m_VisibleNReg, true);
    boo("VisibleBuscar", m_VisibleBuscar, true);
    boo("VisibleOrdenar", m_VisibleOrdenar, true);
    boo("VisibleImprimir", m_VisibleImprimir, true);
}

// ---- printing -------------------------------------------------------------------------------------

QString ctrlLista::strAjustar(const QString& texto, std::int16_t tipo, std::int16_t alineacion, std::int32_t ancho)
{
    return strJustificar(texto, tipo, alineacion, ancho);
}
