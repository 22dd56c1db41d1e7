#include "F_AVANCE.h"

#include "forms/Twips.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
int px(int twips) { return ui::twips::toPixels(twips); }
// The client area: the labels and the button, and the bar along the bottom edge below them.
constexpr int kAltoCliente = 1320;
} // namespace

F_AVANCE::F_AVANCE(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("F_AVANCE"));
    setWindowTitle(QStringLiteral("Orbeldia"));
    setFixedSize(px(kAncho), px(kAltoCliente));
    setCursor(Qt::BusyCursor);

    m_lblTitulo = new QLabel(this);
    m_lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    m_lblTitulo->setGeometry(px(90), px(150), px(4485), px(255));
    QFont negrita = m_lblTitulo->font();
    negrita.setPointSizeF(8.25);
    negrita.setBold(true);
    m_lblTitulo->setFont(negrita);

    m_lblMensaje = new QLabel(this);
    m_lblMensaje->setObjectName(QStringLiteral("lblMensaje"));
    m_lblMensaje->setGeometry(px(180), px(480), px(3015), px(375));

    m_cmdCancelar = new QPushButton(QStringLiteral("&Cancelar _ "), this);
    m_cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    m_cmdCancelar->setGeometry(px(3360), px(450), px(1125), px(435));
    m_cmdCancelar->setCursor(Qt::ArrowCursor);
    m_cmdCancelar->setEnabled(false);
    connect(m_cmdCancelar, &QPushButton::clicked, this, [this] { PulsarCancelar(); });

    m_pgb = new QProgressBar(this);
    m_pgb->setObjectName(QStringLiteral("Pgb"));
    m_pgb->setTextVisible(false);
    m_pgb->setGeometry(0, height() - px(375), width(), px(375));

    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, [this] { Temporizador(); });
}

F_AVANCE::~F_AVANCE() = default;

void F_AVANCE::Mostrar() { show(); }

void F_AVANCE::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!booCargado())
        Cargar();
}

void F_AVANCE::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        if (m_cmdCancelar->isEnabled())
            m_cmdCancelar->click();
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

void F_AVANCE::closeEvent(QCloseEvent* e)
{
    // The window has no close box: only Descargar closes it.
    if (m_cerrando)
        e->accept();
    else
        e->ignore();
}

void F_AVANCE::verTitulo(const QString& texto) { m_lblTitulo->setText(texto); }

void F_AVANCE::verMensaje(const QString& texto) { m_lblMensaje->setText(texto); }

void F_AVANCE::verCancelar(const QString& caption, bool enabled)
{
    m_cmdCancelar->setText(caption);
    m_cmdCancelar->setEnabled(enabled);
}

void F_AVANCE::verBarra(std::int32_t min, std::int32_t max, std::int32_t value)
{
    if (m_pgb->minimum() != min || m_pgb->maximum() != max)
        m_pgb->setRange(min, max);
    // A step smaller than a pixel of the bar shows nothing: the bar takes it with the next
    // step that does (the ends always show).
    const std::int64_t cambio = std::abs(std::int64_t(value) - m_pgb->value());
    if (value == min || value == max || cambio * std::max(1, m_pgb->width()) >= std::int64_t(max) - min)
        m_pgb->setValue(value);
}

void F_AVANCE::verTemporizador(int milliseconds, bool running)
{
    if (!running) {
        m_timer.stop();
        return;
    }
    m_timer.setInterval(milliseconds);
    m_timer.start();
}

void F_AVANCE::colocar()
{
    repaint();
    const QScreen* pantalla = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!pantalla)
        return;
    const QRect g = pantalla->availableGeometry();
    const double alto = ui::twips::fromPixels(frameGeometry().height());
    const double ancho = ui::twips::fromPixels(frameGeometry().width());
    const double izquierda = dblIzquierda(ui::twips::fromPixels(g.width()), ancho);
    const double arriba = dblArriba(ui::twips::fromPixels(g.height()), alto);
    move(g.x() + px(int(std::lround(izquierda))), g.y() + px(int(std::lround(arriba))));
}

void F_AVANCE::cerrar()
{
    m_cerrando = true;
    close();
    m_cerrando = false;
}
