// The list control: its scroll bar, construction, the shared error box, and the list
// definition read from the definition table with its headers and visible columns.
#include "ctrlLista.h"

#include "forms/Events.h"
#include "runtime/Error.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>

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
    QObject::connect(&m_tmrAnclas, &QTimer::timeout, [this] { LeerAnclas(); });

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
