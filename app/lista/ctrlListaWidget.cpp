#include "ctrlListaWidget.h"

#include "IconosLista.h"
#include "frmListaBuscar.h"
#include "frmListaOrdenar.h"

#include "forms/Twips.h"
#include "runtime/Error.h"

#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>

#include <optional>

namespace {
QRect tw(const PiezaLista& p)
{
    return {ui::twips::toPixels(p.left), ui::twips::toPixels(p.top), ui::twips::toPixels(p.width),
            ui::twips::toPixels(p.height)};
}
// A colour of the window system's encoding: the high bit names a system colour, anything
// else is blue, green and red from the high byte down.
QColor color(std::uint32_t v, const QPalette& pal)
{
    if (v & 0x80000000u) {
        switch (v & 0xFFu) {
        case 5: return pal.color(QPalette::Base);
        case 8: return pal.color(QPalette::Text);
        case 13: return pal.color(QPalette::Highlight);
        case 14: return pal.color(QPalette::HighlightedText);
        case 15: return pal.color(QPalette::Button);
        case 18: return pal.color(QPalette::ButtonText);
        default: return pal.color(QPalette::Window);
        }
    }
    return QColor(int(v & 0xFFu), int((v >> 8) & 0xFFu), int((v >> 16) & 0xFFu));
}

// Whether the layout places that widget, in itself or in one of its inner layouts.
bool contiene(const QLayout* l, const QWidget* w)
{
    if (!l)
        return false;
    for (int i = 0; i < l->count(); ++i) {
        QLayoutItem* item = l->itemAt(i);
        if (item->widget() == w || contiene(item->layout(), w))
            return true;
    }
    return false;
}

// The pointer a MousePointer value names; none for the default (0) and for a custom pointer
// (99), which needs an icon the control is not given.
std::optional<Qt::CursorShape> puntero(int valor)
{
    switch (valor) {
    case 1:
    case 4: return Qt::ArrowCursor;  // no pointer of its own for the icon
    case 2: return Qt::CrossCursor;
    case 3: return Qt::IBeamCursor;
    case 5:
    case 15: return Qt::SizeAllCursor;
    case 6: return Qt::SizeBDiagCursor;
    case 7: return Qt::SizeVerCursor;
    case 8: return Qt::SizeFDiagCursor;
    case 9: return Qt::SizeHorCursor;
    case 10: return Qt::UpArrowCursor;
    case 11: return Qt::WaitCursor;
    case 12: return Qt::ForbiddenCursor;
    case 13: return Qt::BusyCursor;
    case 14: return Qt::WhatsThisCursor;
    default: return std::nullopt;
    }
}

void colocar(QWidget* w, const PiezaLista& p)
{
    w->setGeometry(tw(p));
    w->setVisible(p.visible);
    w->setEnabled(p.enabled);
}
} // namespace

ctrlListaWidget::ctrlListaWidget(const PropiedadesLista& propiedades, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ctrlLista"));
    m_grdLista = new ui::FlexGrid(this);
    m_grdLista->setObjectName(QStringLiteral("grdLista"));
    m_grdSelec = new ui::FlexGrid(this);
    m_grdSelec->setObjectName(QStringLiteral("grdSelec"));
    m_grdSelec->setFocusPolicy(Qt::NoFocus);
    m_scbLista = new QScrollBar(Qt::Vertical, this);
    m_cmdBuscar = new QToolButton(this);
    m_cmdOrden = new QToolButton(this);
    m_cmdImprimirLista = new QToolButton(this);
    m_cmdBuscar->setIcon(iconoLista(IconoLista::Buscar));
    m_cmdOrden->setIcon(iconoLista(IconoLista::Ordenar));
    m_cmdImprimirLista->setIcon(iconoLista(IconoLista::Imprimir));
    m_fraNumReg = new QGroupBox(this);
    QFont negrita = font();
    negrita.setPointSizeF(8.25);
    negrita.setBold(true);
    for (int i = 0; i < 2; ++i) {
        m_lblNReg[i] = new QLabel(m_fraNumReg);
        m_lblNReg[i]->setFont(negrita);
    }

    m_lista = std::make_unique<ctrlLista>(m_grdLista, m_grdSelec);
    ctrlLista& c = *m_lista;
    c.medirEtiqueta = [this](const QString& t) { return ui::twips::fromPixels(m_lblNReg[0]->fontMetrics().horizontalAdvance(t)); };
    // The grid draws a caption 3 pixels in from either side of its cell, past the grid line.
    c.medirCabecera = [this](const QString& t) {
        return ui::twips::fromPixels(m_grdLista->fontMetrics().horizontalAdvance(t) + 7);
    };
    c.medirMarcoRejilla = [this](bool conBarra) {
        const int barra = conBarra ? m_grdLista->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_grdLista) : 0;
        return ui::twips::fromPixels(2 * m_grdLista->frameWidth() + barra);
    };
    c.crearDialogoBuscar = [this]() -> std::shared_ptr<IDialogoBuscar> {
        // The window above the list owns the dialog too: whichever lets it go first deletes it.
        auto* d = new frmListaBuscar(window());
        return std::shared_ptr<IDialogoBuscar>(d, [guarda = QPointer<frmListaBuscar>(d)](IDialogoBuscar*) {
            delete guarda.data();
        });
    };
    c.crearDialogoOrdenar = [this]() -> std::unique_ptr<IDialogoOrdenar> { return std::make_unique<frmListaOrdenar>(window()); };
    c.DisposicionCambiada = [this] { Sincronizar(); };
    c.FocoGrid = [this] { m_grdLista->setFocus(Qt::OtherFocusReason); };

    m_grdLista->Click = [&c] { c.grdLista_Click(); };
    m_grdLista->DblClick = [&c] { c.grdLista_DblClick(); };
    m_grdLista->KeyDown = [&c](int& k, int s) { c.grdLista_KeyDown(std::int16_t(k), std::int16_t(s)); };
    m_grdLista->KeyPress = [&c](int& k) { c.grdLista_KeyPress(std::int16_t(k)); };
    m_grdLista->KeyUp = [&c](int& k, int s) { c.grdLista_KeyUp(std::int16_t(k), std::int16_t(s)); };
    m_grdLista->MouseDown = [&c](int b, int s, int x, int y) { c.grdLista_MouseDown(std::int16_t(b), std::int16_t(s), float(x), float(y)); };
    m_grdLista->MouseMove = [&c](int b, int s, int x, int y) { c.grdLista_MouseMove(std::int16_t(b), std::int16_t(s), float(x), float(y)); };
    m_grdLista->MouseUp = [&c](int b, int s, int x, int y) { c.grdLista_MouseUp(std::int16_t(b), std::int16_t(s), float(x), float(y)); };
    // A click in the bar's page area is told apart from any other change: the bar has taken the
    // new position and not yet its value.
    connect(m_scbLista, &QAbstractSlider::actionTriggered, this, [this](int accion) {
        if (m_sincronizando ||
            (accion != QAbstractSlider::SliderPageStepAdd && accion != QAbstractSlider::SliderPageStepSub))
            return;
        const int v = m_scbLista->sliderPosition();
        if (v == m_lista->scbLista().Value())
            return;
        rt::ignoreErrors([&] { m_lista->scbLista().clicEnPagina(v); });
        Sincronizar();
    });
    connect(m_scbLista, &QScrollBar::valueChanged, this, [this](int v) {
        if (m_sincronizando || v == m_lista->scbLista().Value())
            return;
        m_lista->scbLista().setValue(v);
        Sincronizar();
    });
    connect(m_cmdBuscar, &QToolButton::clicked, this, [this] { m_lista->cmdBuscar_Click(); });
    connect(m_cmdOrden, &QToolButton::clicked, this, [this] { m_lista->cmdOrden_Click(); });
    connect(m_cmdImprimirLista, &QToolButton::clicked, this, [this] { m_lista->cmdImprimirLista_Click(); });

    resize(ui::twips::toPixels(5835), ui::twips::toPixels(2970));
    c.ReadProperties(propiedades);
    Sincronizar();
}

ctrlListaWidget::~ctrlListaWidget()
{
    m_lista->DisposicionCambiada = nullptr;
    m_lista.reset();
}

void ctrlListaWidget::Sincronizar()
{
    if (m_sincronizando || !m_lista)
        return;
    m_sincronizando = true;
    ctrlLista& c = *m_lista;
    // The control changed its own size (a strip shown, the horizontal bar): follow it, unless
    // a layout places this window. Then the room the layout gives stays, and the control is
    // told it once the change is done, so that it lays its parts out inside that room.
    const QSize tam(ui::twips::toPixels(c.Ancho()), ui::twips::toPixels(c.Alto()));
    if (tam != m_tamModelo) {
        m_tamModelo = tam;
        if (size() != tam) {
            if (parentWidget() && contiene(parentWidget()->layout(), this))
                QMetaObject::invokeMethod(this, [this] { DevolverTamano(); }, Qt::QueuedConnection);
            else
                resize(tam);
        }
    }
    colocar(m_grdLista, c.piezaGrdLista());
    colocar(m_grdSelec, c.piezaGrdSelec());
    colocar(m_scbLista, c.scbLista().pieza);
    colocar(m_cmdBuscar, c.cmdBuscar());
    colocar(m_cmdOrden, c.cmdOrden());
    colocar(m_cmdImprimirLista, c.cmdImprimirLista());
    colocar(m_fraNumReg, c.fraNumReg());
    for (int i = 0; i < 2; ++i)
        colocar(m_lblNReg[i], c.lblNReg(i));
    m_lblNReg[0]->setText(c.lblNRegCaption(0));
    m_lblNReg[0]->adjustSize();
    m_lblNReg[1]->setText(c.lblNRegCaption(1));
    m_scbLista->setRange(c.scbLista().Min(), c.scbLista().Max());
    m_scbLista->setPageStep(c.scbLista().LargeChange());
    m_scbLista->setSingleStep(c.scbLista().SmallChange());
    m_scbLista->setValue(c.scbLista().Value());
    setEnabled(c.Enabled());
    m_grdLista->backColor = color(c.BackColor(), palette());
    m_grdLista->backColorFixed = color(c.BackColorFixed(), palette());
    m_grdLista->backColorSel = color(c.BackColorSel(), palette());
    m_grdLista->foreColor = color(c.ForeColor(), palette());
    m_grdLista->foreColorFixed = color(c.ForeColorFixed(), palette());
    m_grdLista->foreColorSel = color(c.ForeColorSel(), palette());
    // The hourglass while the control loads or prints, else its own pointer.
    if (const auto forma = c.MousePointerOcupado() ? Qt::WaitCursor : puntero(c.MousePointer()))
        setCursor(*forma);
    else
        unsetCursor();
    m_grdLista->refresh();
    m_grdSelec->refresh();
    m_sincronizando = false;
}

void ctrlListaWidget::DevolverTamano()
{
    if (!m_lista || m_sincronizando)
        return;
    m_tamModelo = size();
    m_lista->setTamano(ui::twips::fromPixels(width()), ui::twips::fromPixels(height()));
}

void ctrlListaWidget::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (m_sincronizando || !m_lista)
        return;
    m_tamModelo = e->size();
    m_lista->setTamano(ui::twips::fromPixels(e->size().width()), ui::twips::fromPixels(e->size().height()));
}
