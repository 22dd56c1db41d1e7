/*
 * Shows a progress window and lets a long task steer it through a manager object that owns it. The
 * manager's setters for texts, icon and percentage first make sure the window has had its one-time
 * preparation, then repaint at once, so changes appear while the task is busy. Cancelling stops
 * nothing by itself: it sets a flag that the task has to poll through booCancelado, and a click
 * arrives only if events are being processed. Language is to be set before the other calls, since
 * the preparation fixes the button's caption.
 */
#include "GesPro_Progreso.h"

#include "forms/Twips.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"
#include "ui/Rotulos.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <cmath>

namespace GesPro {

namespace {
// Takes fractions because the bar's width is calculated from a percentage; it is rounded to whole
// twips before the conversion.
int px(double twips) { return ui::twips::toPixels(int(std::lround(twips))); }
const char* kAzul = "background-color: #0000FF;";
}

frmProgreso::frmProgreso(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Nombre de la aplicación"));
    // A fixed frame with its title and close box only: no minimise nor maximise.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(px(5235), px(2220 - 400));  // client area of the 2220-twip window
    lblProceso = new QLabel(this);
    lblProceso->setAlignment(Qt::AlignCenter);
    lblProceso->setWordWrap(true);
    lblProceso->setGeometry(px(180), px(360), px(4875), px(555));
    fraEtiqueta = new QFrame(this);
    fraEtiqueta->setFrameShape(QFrame::Box);
    fraEtiqueta->setGeometry(px(120), px(1020) - 40, px(4995), px(540));
    // A plain label with a blue ground serves as the bar, and its width shows the progress. The
    // percentage label is created after it and therefore lies on top.
    lblProgreso = new QLabel(fraEtiqueta);
    lblProgreso->setStyleSheet(QString::fromLatin1(kAzul));
    lblProgreso->setGeometry(px(60), px(160), px(150), px(315));
    lblPorcentajeProgreso = new QLabel(fraEtiqueta);
    lblPorcentajeProgreso->setAlignment(Qt::AlignCenter);
    QFont f = lblPorcentajeProgreso->font();
    f.setBold(true);
    f.setPointSizeF(8.25);
    lblPorcentajeProgreso->setFont(f);
    lblPorcentajeProgreso->setGeometry(px(1170), px(240), px(105), px(195));
    lblProcesoGeneral = new QLabel(this);
    lblProcesoGeneral->setGeometry(px(180), px(1800) - 40, px(3315), px(255));
    cmdCancelar = new QPushButton(this);
    cmdCancelar->setGeometry(px(3660), px(1680) - 40, px(1485), px(435));
    cmdCancelar->installEventFilter(this);
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { cmdCancelar_Click(); });
}

// Works only the first time. It clears title and process text, so each setter has to call it
// before writing its own text, or a later first call would wipe that text out.
void frmProgreso::asegurarCarga()
{
    if (m_cargado)
        return;
    m_cargado = true;
    // Only "C" gives the Castilian caption; any other language gives the Basque one. A later
    // change of language no longer reaches the button.
    cmdCancelar->setText(rt::trim(strIdioma).toUpper() == u"C" ? QStringLiteral("&Cancelar")
                                                                : QStringLiteral("&Ezeztatu"));
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect g = s->geometry();
        move(g.x() + (g.width() - width()) / 2, g.y() + (g.height() - height()) / 2);
    }
    setWindowTitle(QString());
    lblProceso->clear();
    anchoBarraTwips = 0;
    colocarBarra();
    repaint();
}

// Carries the stored twip values over to the labels. Callers change barraVisible, anchoBarraTwips
// or izquierdaEtiquetaTwips first and then call this; the percentage label is sized to its text
// before it is moved.
void frmProgreso::colocarBarra()
{
    lblProgreso->setVisible(barraVisible);
    lblProgreso->resize(std::max(0, px(anchoBarraTwips)), lblProgreso->height());
    lblPorcentajeProgreso->adjustSize();
    lblPorcentajeProgreso->move(px(izquierdaEtiquetaTwips), lblPorcentajeProgreso->y());
}

bool frmProgreso::preguntar()
{
    rt::Box b;
    b.text = strMensajeCancelacion;
    b.title = windowTitle();
    b.kind = rt::BoxKind::Question;
    b.buttons = rt::BoxButtons::YesNo;
    return rt::showBox(b) == rt::BoxAnswer::Yes;
}

// The window stays open after a Yes; only the flag changes, and a No leaves it as it was.
void frmProgreso::cmdCancelar_Click()
{
    if (preguntar())
        booCancelado = true;
}

// The flag makes closeEvent accept without a question, for closing by the program and not by the
// user.
void frmProgreso::cerrarSinPreguntar()
{
    m_cerrando = true;
    close();
}

// The title bar's close box counts as a cancellation: Yes sets the same flag as the button and
// closes, No keeps the window open.
void frmProgreso::closeEvent(QCloseEvent* e)
{
    if (m_cerrando) {
        e->accept();
        return;
    }
    if (preguntar()) {
        booCancelado = true;
        e->accept();
    } else {
        e->ignore();
    }
}

// The event is only watched; it goes on to the base class and the button still gets it.
bool frmProgreso::eventFilter(QObject* o, QEvent* e)
{
    if (o == cmdCancelar && e->type() == QEvent::Enter)
        setCursor(Qt::ArrowCursor);
    return QDialog::eventFilter(o, e);
}

clsGestorProgreso::clsGestorProgreso()
    : m_frmProgreso(std::make_unique<frmProgreso>())
{
}

clsGestorProgreso::~clsGestorProgreso()
{
    // Override cursors form a stack in Qt, so one is taken off only if this object put one on.
    if (m_cursorPuesto)
        QApplication::restoreOverrideCursor();
    m_frmProgreso->cerrarSinPreguntar();
}

// Does not prepare the window, because that would fix the button's caption before the new language
// is stored.
void clsGestorProgreso::setStrIdioma(const QString& p_strIdioma)
{
    m_frmProgreso->strIdioma = p_strIdioma;
}

void clsGestorProgreso::Mostrar()
{
    m_frmProgreso->asegurarCarga();
    m_frmProgreso->show();
    // Repeated calls must not stack further wait cursors, as the destructor removes just one.
    if (!m_cursorPuesto) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_cursorPuesto = true;
    }
}

void clsGestorProgreso::setStrProcesoEnCurso(const QString& p_strProceso)
{
    m_frmProgreso->asegurarCarga();
    m_frmProgreso->lblProceso->setText(p_strProceso);
    m_frmProgreso->repaint();
}

void clsGestorProgreso::setStrIconoAplicacion(const QString& p_strIcono)
{
    m_frmProgreso->asegurarCarga();
    const QPixmap p(p_strIcono);
    // An image that cannot be loaded leaves the present icon in place.
    if (!p.isNull())
        m_frmProgreso->setWindowIcon(QIcon(p));
    m_frmProgreso->repaint();
}

// Three cases: 100 or more fills the bar and reads "100%", zero hides bar and label, and anything
// else sets the width in proportion. W is the full width and L the left edge, both in twips. At 25
// the bar is W / 4 wide and the label's centre stands at L + W / 8.
void clsGestorProgreso::setCurProgreso(rt::Amount v)
{
    frmProgreso& w = *m_frmProgreso;
    w.asegurarCarga();
    const double W = curAnchoBarra.toDouble();
    const double L = kIzquierdaBarra;
    QLabel* etiqueta = w.lblPorcentajeProgreso;
    // Has to be called after setText, as the width measured is that of the current text.
    auto anchoEtiqueta = [&] {
        etiqueta->adjustSize();
        return ui::twips::fromPixels(etiqueta->width());
    };
    const rt::Amount cien = rt::Amount::fromInt(100);
    if (v >= cien) {
        w.barraVisible = true;
        w.anchoBarraTwips = W;
        etiqueta->setText(QStringLiteral("100%"));
        etiqueta->setStyleSheet(QString::fromLatin1(kAzul) + QStringLiteral("color: #FFFFFF;"));
        w.izquierdaEtiquetaTwips = W / 2 + L - anchoEtiqueta() / 2;
        etiqueta->setVisible(true);
    } else if (v.isZero()) {
        w.barraVisible = false;
        etiqueta->setVisible(false);
        w.izquierdaEtiquetaTwips = L;
        w.anchoBarraTwips = 0;
    } else {
        // The product is exact; the division by 100 is done in double precision.
        const double ancho = double((v * curAnchoBarra).raw()) / double(rt::Amount::Scale) / 100.0;
        w.barraVisible = true;
        if (ancho >= 0)
            w.anchoBarraTwips = ancho;  // a negative width is refused and the bar keeps its width
        // Percentages are shown with a decimal comma, so 12.5 reads as 12,5%.
        etiqueta->setText(v.toString().replace(u'.', u',') + u'%');
        // Below 6 the label is not centred on the short bar but starts at its left edge. Negative
        // values land here too: the text changes while the bar keeps its width.
        if (v < rt::Amount::fromInt(6)) {
            etiqueta->setStyleSheet(QStringLiteral("background-color: palette(window); color: #FFFFFF;"));
            w.izquierdaEtiquetaTwips = L;
        } else {
            etiqueta->setStyleSheet(QString::fromLatin1(kAzul) + QStringLiteral("color: #FFFFFF;"));
            w.izquierdaEtiquetaTwips = ancho / 2 + L - anchoEtiqueta() / 2;
        }
        etiqueta->setVisible(true);
    }
    w.colocarBarra();
    w.repaint();
}

// Worked back from the bar's width and not from the value last set, so it comes in whole percents
// with halves going to the even number: 12.5 gives 12. After 130 it gives 100, the bar being full.
rt::Amount clsGestorProgreso::curProgreso() const
{
    const double pct = m_frmProgreso->anchoBarraTwips * 100.0 / curAnchoBarra.toDouble();
    return rt::Amount::fromInt(std::int64_t(rt::roundHalfEven(pct)));
}

void clsGestorProgreso::setStrTituloProceso(const QString& p_strTituloProceso)
{
    // Preparation clears the title, so it has to come before the new one is set.
    m_frmProgreso->asegurarCarga();
    m_frmProgreso->setWindowTitle(p_strTituloProceso);
    m_frmProgreso->repaint();
}

void clsGestorProgreso::setStrProcesoGeneral(const QString& p_strProcesoGeneral)
{
    m_frmProgreso->asegurarCarga();
    // A destination's path whole when it fits, else its start and its end, the whole as the tip.
    ui::ponerTextoQueCabe(*m_frmProgreso->lblProcesoGeneral, p_strProcesoGeneral);
    m_frmProgreso->repaint();
}

void clsGestorProgreso::setStrMensajeCancelacion(const QString& p_strMensaje)
{
    m_frmProgreso->strMensajeCancelacion = p_strMensaje;
}

// Once the user has confirmed, the answer stays true; showing the window again or setting new
// progress does not reset it.
bool clsGestorProgreso::booCancelado() const
{
    return m_frmProgreso && m_frmProgreso->booCancelado;
}

} // namespace GesPro
