/*
 * Builds and runs the start-up window, which shows the application's name and year and a progress
 * message. The constructor lays out fixed labels from measures in twips. The first showing centres
 * the window and fills in the texts, so strCaption, strAplicacion and strEjercicio must be set
 * before it. After that the caller reports progress with setStrMensaje and ends with Descargar.
 */
#include "F_INICIO.h"

#include "forms/Events.h"
#include "forms/Twips.h"

#include <QFrame>
#include <QLabel>
#include <QScreen>

#include <algorithm>

using ui::twips::toPixels;

namespace {
QRect enTwips(int left, int top, int width, int height)
{
    return QRect(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
}
} // namespace

F_INICIO::F_INICIO(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("F_INICIO"));
    // The window appears without taking the keyboard focus from the one in use.
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(toPixels(4395), toPixels(4905));
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);

    m_fraInicio = new QFrame(this);
    m_fraInicio->setObjectName(QStringLiteral("fraInicio"));
    m_fraInicio->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // The frame starts 60 twips above the window and is 60 taller than it, so its lower edge still
    // meets the bottom: -60 + 4965 = 4905.
    m_fraInicio->setGeometry(enTwips(0, -60, 4395, 4965));

    // The artwork area: no picture is shipped, so a framed panel stands in its place.
    m_image1 = new QLabel(m_fraInicio);
    m_image1->setObjectName(QStringLiteral("Image1"));
    m_image1->setGeometry(enTwips(60, 150, 4245, 4740));
    m_image1->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);

    // The labels lie over the artwork panel. Siblings created later are stacked on top, so they
    // must be made after it.
    m_lblCaption = new QLabel(QStringLiteral("Orbeldia"), m_fraInicio);
    m_lblCaption->setObjectName(QStringLiteral("lblCaption"));
    m_lblCaption->setGeometry(enTwips(90, 180, 4155, 555));
    m_lblCaption->setAlignment(Qt::AlignCenter);
    m_lblCaption->setFont(QFont(QStringLiteral("MS Sans Serif"), 18));

    m_lblAplicacion = new QLabel(QStringLiteral("APLICACION"), m_fraInicio);
    m_lblAplicacion->setObjectName(QStringLiteral("lblAplicacion"));
    m_lblAplicacion->setGeometry(enTwips(150, 1260, 4035, 2535));
    m_lblAplicacion->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_lblAplicacion->setWordWrap(true);
    QFont arial(QStringLiteral("Arial"));
    // Set separately because the QFont constructor takes whole point sizes only.
    arial.setPointSizeF(14.25);
    m_lblAplicacion->setFont(arial);

    m_lblMensaje = new QLabel(QStringLiteral("Mensaje ..."), m_fraInicio);
    m_lblMensaje->setObjectName(QStringLiteral("lblMensaje"));
    m_lblMensaje->setGeometry(enTwips(60, 4710, 4245, 195));
    m_lblMensaje->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A line of its font high at least (the designed height is a smaller font's).
    m_lblMensaje->resize(m_lblMensaje->width(), std::max(m_lblMensaje->height(), m_lblMensaje->fontMetrics().height()));
}

void F_INICIO::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // A window gets this event on every showing; a later one must not move it again or overwrite
    // its message.
    if (m_cargado)
        return;
    // Set before the message below lets events run, so a show event arriving meanwhile finds the
    // work marked as done.
    m_cargado = true;
    if (QScreen* s = screen()) {
        const QRect g = s->geometry();
        // The screen's own origin is added because on a second monitor it need not be 0.
        move(g.x() + (g.width() - width()) / 2, g.y() + (g.height() - height()) / 2);
    }
    m_lblCaption->setText(strCaption);
    m_lblAplicacion->setText(strAplicacion + QStringLiteral("\r\n") + strEjercicio);
    setStrMensaje(QStringLiteral("Iniciando Aplicación"));
}

void F_INICIO::setStrMensaje(const QString& p_strMensaje)
{
    m_lblMensaje->setText(p_strMensaje + QStringLiteral(" ..."));
    // Start-up work may keep the event loop waiting, so the text is painted at once and pending
    // events get a turn.
    m_lblMensaje->repaint();
    ui::letEventsRun();
}

void F_INICIO::Descargar() { close(); }
