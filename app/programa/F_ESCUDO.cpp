/*
 * Builds and shows the opening notice: a painted background, a title and two messages for each
 * language, and one button. The constructor only lays out empty labels. The first show copies the
 * public texts into them through Form_Load, so a caller changes those texts between building the
 * dialog and showing it. Showing also centres the dialog on its owner's screen.
 */
#include "F_ESCUDO.h"

#include "forms/QtForm.h"
#include "forms/Twips.h"
#include "runtime/Error.h"

#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>

namespace {

// Turns a rectangle designed in twips into pixels, converting position and size separately.
QRect caja(int x, int y, int w, int h)
{
    using ui::twips::toPixels;
    return {toPixels(x), toPixels(y), toPixels(w), toPixels(h)};
}

// The notice's background: a shield-like emblem drawn over a soft gradient.
QPixmap fondo(QSize tamaño)
{
    QPixmap p(tamaño);
    QPainter g(&p);
    QLinearGradient degradado(0, 0, 0, tamaño.height());
    degradado.setColorAt(0, QColor(0x1f, 0x3a, 0x68));
    // The two last stops have the same grey, so the blend ends at 55% of the height and the lower
    // part, behind the titles and messages, is flat.
    degradado.setColorAt(0.55, QColor(0xc0, 0xc0, 0xc0));
    degradado.setColorAt(1, QColor(0xc0, 0xc0, 0xc0));
    g.fillRect(p.rect(), degradado);
    g.setRenderHint(QPainter::Antialiasing);
    const int cx = tamaño.width() / 2;
    QPainterPath escudo;
    // The outline is 120 pixels wide around the centre: straight sides from 30 down to 110, then
    // two curves that meet in the point at 200. These are fixed pixels and do not grow with the
    // notice.
    escudo.moveTo(cx - 60, 30);
    escudo.lineTo(cx + 60, 30);
    escudo.lineTo(cx + 60, 110);
    escudo.quadTo(cx + 60, 170, cx, 200);
    escudo.quadTo(cx - 60, 170, cx - 60, 110);
    escudo.closeSubpath();
    g.setPen(QPen(QColor(0xe8, 0xc5, 0x4a), 4));
    g.setBrush(QColor(0xa3, 0x1f, 0x34));
    g.drawPath(escudo);
    g.setPen(Qt::white);
    QFont f = g.font();
    f.setPointSize(20);
    f.setBold(true);
    g.setFont(f);
    g.drawText(QRect(cx - 60, 60, 120, 80), Qt::AlignCenter, QStringLiteral("188"));
    return p;
}

} // namespace

F_ESCUDO::F_ESCUDO(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_ESCUDO"));
    // A dialog without caption nor control box: no title bar (nor the program's name in it),
    // only the notice within a thin frame.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);
    setFixedSize(caja(0, 0, 9090, 6135).size());
    auto* picture2 = new QLabel(this);
    picture2->setObjectName(QStringLiteral("Picture2"));
    picture2->setGeometry(caja(0, 0, 9135, 6135));
    picture2->setPixmap(fondo(picture2->size()));

    QFont negrita(QStringLiteral("MS Sans Serif"));
    negrita.setPointSizeF(8.25);
    negrita.setBold(true);
    const QRect titulos[2] = {caja(60, 3630, 4515, 315), caja(4620, 3630, 4395, 315)};
    const QRect paneles[2] = {caja(60, 3930, 4515, 1485), caja(4590, 3930, 4425, 1485)};
    for (int i = 0; i < 2; ++i) {
        m_lblTitulo[i] = new QLabel(picture2);
        ui::setArrayElement(m_lblTitulo[i], QStringLiteral("lblTitulo"), i);
        m_lblTitulo[i]->setGeometry(titulos[i]);
        m_lblTitulo[i]->setAlignment(Qt::AlignCenter);
        m_lblTitulo[i]->setFont(negrita);
        auto* panel = new QWidget(picture2);
        ui::setArrayElement(panel, QStringLiteral("Picture1"), i);
        panel->setGeometry(paneles[i]);
        for (int j = 0; j < 2; ++j) {
            // Messages are numbered across the panels: 0 and 1 in the left one, 2 and 3 in the
            // right one. Each takes half of its panel's height.
            QLabel* l = m_lblMsg[i * 2 + j] = new QLabel(panel);
            ui::setArrayElement(l, QStringLiteral("lblMsg"), i * 2 + j);
            l->setWordWrap(true);
            l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            l->setGeometry(0, j * panel->height() / 2, panel->width(), panel->height() / 2);
        }
    }
    auto* cmd = new QPushButton(QStringLiteral("Onartu/Aceptar"), picture2);
    cmd->setObjectName(QStringLiteral("cmd"));
    cmd->setGeometry(caja(3570, 5535, 2055, 495));
    cmd->setDefault(true);
    connect(cmd, &QPushButton::clicked, this, [this] { rt::ignoreErrors([&] { accept(); }); });
    auto* marco = new QFrame(this);
    marco->setFrameStyle(QFrame::Box | QFrame::Plain);
    QPalette tinta = marco->palette();
    tinta.setColor(QPalette::WindowText, QColor(0x40, 0x40, 0x40));
    marco->setPalette(tinta);
    marco->setGeometry(rect());
    // The frame is created last and covers the whole dialog, so without this it would take the
    // mouse clicks meant for the button below it.
    marco->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Index 0 of the titles and 0 and 1 of the messages are the Basque side, the rest the Castilian
// one. Texts changed after this has run show only if it is called again.
void F_ESCUDO::Form_Load()
{
    rt::ignoreErrors([&] {
        m_lblTitulo[0]->setText(strTituloEus);
        m_lblMsg[0]->setText(strMsgEus1);
        m_lblMsg[1]->setText(strMsgEus2);
        m_lblTitulo[1]->setText(strTituloCas);
        m_lblMsg[2]->setText(strMsgCas1);
        m_lblMsg[3]->setText(strMsgCas2);
    });
}

void F_ESCUDO::setVisible(bool visible)
{
    // Placed before it shows, so that the dialog is not centred on its owner instead: the main
    // window has not yet been maximised when the notice opens over it. Placed again once shown
    // where its frame is known by then.
    const QWidget* dueno = parentWidget() ? parentWidget()->window() : nullptr;
    const QScreen* pantalla = dueno ? dueno->screen() : screen();
    // True only when a hidden dialog is about to appear. Hiding it, or asking again to show one
    // already open, leaves it where it is.
    const bool abre = visible && !isVisible() && pantalla;
    const auto centrar = [&] {
        const QPoint medio = pantalla->availableGeometry().center();
        const QRect marco = frameGeometry();
        // Works on the frame, since move() places the frame's corner. With the free area's middle
        // at (960, 520) and a frame whose centre lies (303, 204) from its corner, the corner goes
        // to (657, 316). When it is centred already nothing moves, which makes the second call
        // harmless.
        if (marco.center() != medio)
            move(medio - (marco.center() - marco.topLeft()));
    };
    if (abre)
        centrar();
    QDialog::setVisible(visible);
    if (abre)
        centrar();
}

void F_ESCUDO::showEvent(QShowEvent* e)
{
    // Loads on the first show only, before the base class handles the event, so the dialog appears
    // with its texts in place.
    if (!m_cargada) {
        m_cargada = true;
        Form_Load();
    }
    QDialog::showEvent(e);
}
