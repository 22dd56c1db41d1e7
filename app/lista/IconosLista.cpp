#include "IconosLista.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {
void flecha(QPainter& p, bool derecha, int x)
{
    QPainterPath t;
    if (derecha) {
        t.moveTo(x, 4);
        t.lineTo(x + 6, 8);
        t.lineTo(x, 12);
    } else {
        t.moveTo(x + 6, 4);
        t.lineTo(x, 8);
        t.lineTo(x + 6, 12);
    }
    t.closeSubpath();
    p.fillPath(t, QColor(0x20, 0x40, 0x90));
}
} // namespace

QIcon iconoLista(IconoLista cual)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor tinta(0x20, 0x40, 0x90);
    switch (cual) {
    case IconoLista::Buscar:
        p.setPen(QPen(tinta, 2));
        p.drawEllipse(QRectF(2, 2, 8, 8));
        p.drawLine(QPointF(9, 9), QPointF(14, 14));
        break;
    case IconoLista::Ordenar:
        p.setPen(QPen(tinta, 1.5));
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(2, 4 + i * 4), QPointF(8 + i * 2, 4 + i * 4));
        flecha(p, true, 11);
        break;
    case IconoLista::Imprimir:
        p.setPen(QPen(tinta, 1.2));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4, 1.5, 8, 5));
        p.setBrush(QColor(0xc0, 0xc0, 0xc0));
        p.drawRect(QRectF(1.5, 6.5, 13, 6));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4, 10.5, 8, 4));
        break;
    case IconoLista::TodosAlOrden:
        flecha(p, true, 2);
        flecha(p, true, 8);
        break;
    case IconoLista::SeleccionAlOrden: flecha(p, true, 5); break;
    case IconoLista::SeleccionFuera: flecha(p, false, 5); break;
    case IconoLista::TodosFuera:
        flecha(p, false, 2);
        flecha(p, false, 8);
        break;
    case IconoLista::Ascendente:
    case IconoLista::Descendente: {
        QPainterPath t;
        if (cual == IconoLista::Ascendente) {
            t.moveTo(8, 3);
            t.lineTo(13, 12);
            t.lineTo(3, 12);
        } else {
            t.moveTo(3, 4);
            t.lineTo(13, 4);
            t.lineTo(8, 13);
        }
        t.closeSubpath();
        p.fillPath(t, cual == IconoLista::Ascendente ? QColor(0x20, 0x80, 0x30) : QColor(0xb0, 0x30, 0x20));
        break;
    }
    }
    p.end();
    return QIcon(pm);
}
