/*
 * The constructor builds the whole fixed-size window: a centred label above a progress bar, on a
 * darker background from the palette. A caller sets the text and the maximum and then steps the
 * bar, while each showing centres the window over its owner and painting gives it a raised border.
 */
#include "F_MENSAJES.h"

#include "forms/QtForm.h"
#include "forms/Twips.h"
#include "runtime/Error.h"

#include <QLabel>
#include <QPainter>
#include <QProgressBar>

using ui::twips::toPixels;

F_MENSAJES::F_MENSAJES(QWidget* owner) : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("F_MENSAJES"));
    setFixedSize(toPixels(4680), toPixels(1515));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, p.color(QPalette::Mid));
    setPalette(p);
    m_lbl = new QLabel(this);
    ui::setArrayElement(m_lbl, QStringLiteral("lbl"), 0);
    m_lbl->setGeometry(toPixels(240), toPixels(420), toPixels(4215), toPixels(315));
    m_lbl->setAlignment(Qt::AlignCenter);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(8.25);
    f.setBold(true);
    m_lbl->setFont(f);
    QPalette pl = m_lbl->palette();
    pl.setColor(QPalette::WindowText, pl.color(QPalette::Highlight));
    m_lbl->setPalette(pl);
    m_pgb = new QProgressBar(this);
    m_pgb->setObjectName(QStringLiteral("pgb"));
    m_pgb->setGeometry(toPixels(225), toPixels(840), toPixels(4215), toPixels(330));
    m_pgb->setTextVisible(false);
    m_pgb->setMinimum(0);
    // Qt starts a bar at -1, its reset state. From 0 the first step gives 1, so as many steps as
    // the maximum fill the bar.
    m_pgb->setValue(m_pgb->minimum());
}

void F_MENSAJES::setStrMensaje(const QString& texto)
{
    m_lbl->setText(texto);
}

void F_MENSAJES::setLngMaximo(std::int32_t maximo)
{
    m_pgb->setMaximum(maximo);
}

void F_MENSAJES::Incrementar()
{
    rt::ignoreErrors([&] {
        if (m_pgb->value() < m_pgb->maximum())
            m_pgb->setValue(m_pgb->value() + 1);
    });
}

void F_MENSAJES::paintEvent(QPaintEvent* e)
{
    QWidget::paintEvent(e);
    QPainter g(this);
    // The inset leaves room for the 2-pixel pen, which would otherwise be cut at the window's
    // edge.
    const QRect r = rect().adjusted(1, 1, -1, -1);
    g.setPen(QPen(QColor(0xe0, 0xe0, 0xe0), 2));
    g.drawLine(r.topLeft(), r.topRight());
    g.drawLine(r.topLeft(), r.bottomLeft());
    g.setPen(QPen(palette().color(QPalette::ButtonText), 2));
    g.drawLine(r.topRight(), r.bottomRight());
    g.drawLine(r.bottomLeft(), r.bottomRight());
}

void F_MENSAJES::showEvent(QShowEvent* e)
{
    // A top-level window moves in screen coordinates, hence the mapping. Without an owner the
    // position is left as it is.
    if (QWidget* o = parentWidget())
        move(o->mapToGlobal(o->rect().center()) - rect().center());
    QWidget::showEvent(e);
}
