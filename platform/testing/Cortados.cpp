#include "Cortados.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>

#include <utility>
#include <vector>

namespace rt::testing {

namespace {

QString nombre(const QWidget& w)
{
    return w.objectName().isEmpty() ? QString::fromLatin1(w.metaObject()->className()) : w.objectName();
}

// A caption as it is drawn: its mnemonic marks left out ("&&" is one "&").
QString sinMarcas(const QString& t)
{
    QString r;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] == u'&') {
            if (i + 1 < t.size() && t[i + 1] == u'&')
                r += u'&', ++i;
            continue;
        }
        r += t[i];
    }
    return r;
}

// The size a text needs in lines of `fm`, broken where it has line breaks.
QSize necesita(const QFontMetrics& fm, const QString& texto)
{
    int ancho = 0;
    const QStringList lineas = QString(texto).remove(u'\r').split(u'\n');
    for (const QString& l : lineas)
        ancho = std::max(ancho, fm.horizontalAdvance(l));
    return {ancho, int(lineas.size()) * fm.height()};
}

// The text of a control that shows one (empty for one that shows none), the room its control
// gives it and the size it needs (no room when it is not measured here), and where the control
// is drawn on: its text, or the whole control, in its own coordinates.
QString texto(const QWidget& c, QRect& sitio, QSize& tamano, QRect& tinta)
{
    sitio = QRect();
    tinta = c.rect();
    if (const auto* l = qobject_cast<const QLabel*>(&c)) {
        if (l->text().isEmpty())
            return {};
        const bool rico = l->textFormat() == Qt::RichText ||
                          (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
        if (rico)
            return l->text();
        if (l->wordWrap()) {
            // As tall as the label says its lines need at its width.
            sitio = l->rect();
            tamano = QSize(l->width(), l->heightForWidth(l->width()));
        } else {
            const int m = l->margin();
            sitio = l->contentsRect().adjusted(m, m, -m, -m);
            tamano = necesita(l->fontMetrics(), l->buddy() ? sinMarcas(l->text()) : l->text());
        }
        tinta = QStyle::alignedRect(l->layoutDirection(), l->alignment(), tamano, sitio);
        return l->text();
    }
    if (const auto* b = qobject_cast<const QAbstractButton*>(&c)) {
        if (b->text().isEmpty())
            return {};
        QStyleOptionButton opcion;
        opcion.initFrom(b);
        opcion.text = b->text();
        opcion.icon = b->icon();
        opcion.iconSize = b->iconSize();
        QStyle::SubElement contenido;
        if (const auto* p = qobject_cast<const QPushButton*>(b)) {
            if (p->autoDefault() || p->isDefault())
                opcion.features |= QStyleOptionButton::AutoDefaultButton;
            contenido = QStyle::SE_PushButtonContents;
        } else if (qobject_cast<const QRadioButton*>(b)) {
            contenido = QStyle::SE_RadioButtonContents;
        } else if (qobject_cast<const QCheckBox*>(b)) {
            contenido = QStyle::SE_CheckBoxContents;
        } else {
            return b->text();
        }
        sitio = b->style()->subElementRect(contenido, &opcion, b);
        tamano = necesita(b->fontMetrics(), sinMarcas(b->text()));
        if (!b->icon().isNull())
            tamano.rwidth() += b->iconSize().width() + 4;
        if (contenido != QStyle::SE_PushButtonContents) {
            // The mark and the text, in a band across the middle of the control.
            const int marca = b->style()->pixelMetric(qobject_cast<const QRadioButton*>(b)
                                                          ? QStyle::PM_ExclusiveIndicatorHeight
                                                          : QStyle::PM_IndicatorHeight,
                                                      &opcion, b);
            tinta = QStyle::alignedRect(b->layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter,
                                        QSize(sitio.x() + tamano.width(), std::max(marca, tamano.height())), b->rect());
        }
        return b->text();
    }
    if (qobject_cast<const QComboBox*>(&c) || qobject_cast<const QAbstractSpinBox*>(&c))
        return QStringLiteral("(box)");
    if (const auto* e = qobject_cast<const QLineEdit*>(&c))
        return e->text().isEmpty() ? QStringLiteral("(box)") : e->text();
    return {};
}

// Whether the controls inside `c` are its own making (a list's rows, a box's parts).
bool cerrado(const QWidget& c)
{
    return qobject_cast<const QAbstractScrollArea*>(&c) || qobject_cast<const QComboBox*>(&c) ||
           qobject_cast<const QAbstractSpinBox*>(&c) || qobject_cast<const QLineEdit*>(&c) ||
           qobject_cast<const QAbstractButton*>(&c);
}

// `visible`: the part of the window in which `w`'s controls can be seen, in its coordinates.
void revisar(const QWidget& ventana, const QWidget& w, const QRect& visible, QStringList& cortados)
{
    std::vector<std::pair<QString, QRect>> dibujados;  // the texts drawn on `w`, where they are
    for (const QObject* o : w.children()) {
        const auto* c = qobject_cast<const QWidget*>(o);
        if (!c || c->isWindow() || !c->isVisibleTo(&ventana))
            continue;
        const QRect enVentana(c->mapTo(&ventana, QPoint(0, 0)), c->size());
        QRect sitio, tinta;
        QSize tamano;
        const QString t = texto(*c, sitio, tamano, tinta);
        const QString quien = nombre(*c) + QStringLiteral(" '") + t + u'\'';
        if (!t.isEmpty()) {
            const QRect aqui = tinta.intersected(c->rect()).translated(c->pos());  // a widget draws within itself
            for (const auto& [otro, donde] : dibujados)
                if (aqui.intersects(donde))
                    cortados << quien + QStringLiteral(": drawn over ") + otro;
            dibujados.emplace_back(quien, aqui);
        }
        if (!t.isEmpty() && !visible.contains(enVentana))
            cortados << quien + QStringLiteral(": at (%1, %2) %3 x %4, out of (%5, %6) %7 x %8")
                                    .arg(enVentana.x())
                                    .arg(enVentana.y())
                                    .arg(enVentana.width())
                                    .arg(enVentana.height())
                                    .arg(visible.x())
                                    .arg(visible.y())
                                    .arg(visible.width())
                                    .arg(visible.height());
        if (sitio.isValid() && (tamano.width() > sitio.width() || tamano.height() > sitio.height()))
            cortados << quien + QStringLiteral(": its text needs %1 x %2, its room is %3 x %4")
                                    .arg(tamano.width())
                                    .arg(tamano.height())
                                    .arg(sitio.width())
                                    .arg(sitio.height());
        if (!cerrado(*c))
            revisar(ventana, *c, visible.intersected(enVentana), cortados);
    }
}

} // namespace

QStringList controlesCortados(const QWidget& ventana)
{
    QStringList cortados;
    revisar(ventana, ventana, ventana.rect(), cortados);
    return cortados;
}

} // namespace rt::testing
