/*
 * Builds the support-contact window from a table of labels and fills it from its screen
 * definition. The constructor creates every label at its designed place. Form_Load then asks for
 * the texts, widens the captions that need it and, in the usual mode, hides one hours row per
 * block and closes the gap. It runs either from the caller or on the first show, and strIdioma and
 * booModoLV must be set before it.
 */
#include "F_ATTCON.h"

#include "TESVA_MAIN.h"

#include "clsDefinicionPantalla.h"
#include "clsGestorPantallas.h"
#include "forms/QtForm.h"
#include "forms/Twips.h"
#include "runtime/Error.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {

using ui::twips::fromPixels;
using ui::twips::toPixels;

enum Estilo { Centrado, Negrita, Derecha, Dato, Nota };

// One label of the window: dato chooses the array (LblDat or Lbl) and indice the place in it.
// Positions and sizes are in twips and pass through toPixels when the label is built.
struct Etiqueta {
    bool dato;
    int indice;
    const char* tag;
    int x, y, w, h;
    Estilo estilo;
    unsigned color;  // 0xBBGGRR as the designer wrote it
};

// The indices must cover 0 to 11 for Lbl and 0 to 7 for LblDat, once each: the member arrays are
// filled only from this table, and Form_Load reaches labels by fixed index. A new row therefore
// also needs larger arrays in the class.
constexpr Etiqueta kEtiquetas[] = {
    {false, 0, "INFORMACION", 240, 120, 6105, 585, Centrado, 0},
    {false, 4, "IMPUESTO", 300, 930, 5055, 195, Negrita, 0x800000},
    {false, 5, "LUNES", 270, 1290, 2265, 195, Derecha, 0},
    {true, 0, "KDV_HOR_LJ", 2610, 1290, 3405, 195, Dato, 0x800000},
    {false, 6, "VIERNES", 270, 1560, 2265, 195, Derecha, 0},
    {true, 1, "KDV_HOR_V", 2610, 1560, 3405, 195, Dato, 0x800000},
    {false, 2, "TELEFONO", 270, 1830, 2265, 195, Derecha, 0},
    {true, 2, "KDV_TEL", 2610, 1830, 3405, 195, Dato, 0x800000},
    {false, 3, "EMAIL", 270, 2100, 2265, 195, Derecha, 0},
    {true, 3, "KDV_EMAIL", 2610, 2100, 3405, 195, Dato, 0x800000},
    {false, 7, "PROGRAMA", 270, 2430, 5055, 195, Negrita, 0x004000},
    {false, 9, "LUNES", 330, 2850, 2265, 195, Derecha, 0},
    {true, 4, "TARNEL_HOR_LJ", 2670, 2850, 3405, 195, Dato, 0x004000},
    {false, 8, "VIERNES", 330, 3120, 2265, 195, Derecha, 0},
    {true, 5, "TARNEL_HOR_V", 2670, 3120, 3405, 195, Dato, 0x004000},
    {false, 11, "TELEFONO", 330, 3390, 2265, 195, Derecha, 0},
    {true, 6, "TARNEL_TEL", 2670, 3390, 3405, 195, Dato, 0x004000},
    {false, 10, "EMAIL", 330, 3660, 2265, 195, Derecha, 0},
    {true, 7, "TARNEL_EMAIL", 2670, 3660, 3405, 195, Dato, 0x004000},
    {false, 1, "COSTO", 3810, 4020, 2655, 165, Nota, 0},
};

// Takes the lowest byte as red and the third as blue. So 0x800000 becomes red 0, green 0, blue
// 128, a dark blue, and 0x004000 becomes green 64 alone.
QColor colorBGR(unsigned c)
{
    return QColor(int(c & 0xff), int((c >> 8) & 0xff), int((c >> 16) & 0xff));
}

// Gives `destino` the top of `origen`, read just before the move.
void subir(QLabel* origen, std::initializer_list<QLabel*> destinos)
{
    const int y = origen->y();
    for (QLabel* d : destinos)
        d->move(d->x(), y);
}

} // namespace

F_ATTCON::F_ATTCON(TESVA_MAIN& contexto, QWidget* parent) : QDialog(parent), m_ctx(contexto)
{
    setObjectName(QStringLiteral("F_ATTCON"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The designed window and, below its last line and the cost note, the Aceptar button of
    // its screen definition.
    setFixedSize(toPixels(6615), toPixels(4890));
    for (int y : {810, 2370, 3960}) {
        auto* linea = new QFrame(this);
        linea->setFrameShape(QFrame::HLine);
        linea->setFrameShadow(QFrame::Sunken);
        linea->setGeometry(toPixels(150), toPixels(y), toPixels(6540 - 150), 2);
    }
    for (const Etiqueta& e : kEtiquetas) {
        auto* l = new QLabel(this);
        ui::setArrayElement(l, QLatin1String(e.dato ? "LblDat" : "Lbl"), e.indice);
        l->setProperty("tag", QLatin1String(e.tag));
        l->setGeometry(toPixels(e.x), toPixels(e.y), toPixels(e.w), toPixels(e.h) + 2);
        QFont f = l->font();
        QString estilo;
        switch (e.estilo) {
        case Centrado: l->setAlignment(Qt::AlignCenter); l->setWordWrap(true); break;
        case Negrita: f.setBold(true); break;
        case Derecha: l->setAlignment(Qt::AlignRight | Qt::AlignVCenter); break;
        case Dato: l->setAlignment(Qt::AlignCenter); l->setAutoFillBackground(true); break;
        case Nota: f.setItalic(true); f.setPointSizeF(6.75); break;
        }
        l->setFont(f);
        // A colour of 0 leaves a caption in the palette's own text colour; for a value label it
        // means real black, since those set their colour in any case.
        if (e.color || e.estilo == Dato) {
            QPalette p = l->palette();
            p.setColor(QPalette::WindowText, colorBGR(e.color));
            if (e.estilo == Dato)
                p.setColor(QPalette::Window, Qt::white);
            l->setPalette(p);
        }
        (e.dato ? m_lblDat : m_lbl)[e.indice] = l;
    }
    m_cmd = new QPushButton(this);
    ui::setArrayElement(m_cmd, QStringLiteral("cmd"), 0);
    m_cmd->setGeometry(toPixels((6615 - 1335) / 2), toPixels(4290), toPixels(1335), toPixels(435));
    m_cmd->setDefault(true);
    connect(m_cmd, &QPushButton::clicked, this, &QDialog::accept);
}

void F_ATTCON::Form_Load()
{
    // Set first, so that showing the window after an explicit call does not load it again. A
    // second run would read the rows where the first one left them and move them up once more.
    m_cargada = true;
    const QString titulo = QStringLiteral("Form load");
    rt::trap(titulo, [&] {
        if (!m_ctx.objGestorPantallas)
            rt::throwError(rt::errObjectRequired);
        ui::QtForm form(this);
        m_ctx.objGestorPantallas->Definiciones.object<clsDefinicionPantalla>(QStringLiteral("F_ATTCON"))
            ->booInicializarPantalla(form, strIdioma, true);
    });
    // Needs the final texts, so it comes after the screen definition has been applied. It stands
    // outside the trap and also runs when that step failed, measuring whatever text the labels
    // have.
    AjustarRotulos();
    if (!booModoLV)
        return;
    rt::trap(titulo, [&] {
        for (QLabel* l : {m_lbl[6], m_lbl[8], m_lblDat[1], m_lblDat[5]})
            l->hide();
    });
    rt::trap(titulo, [&] {
        // The order is from the bottom up, so each row takes the top of the row above before that
        // one moves. With designed tops 1290, 1560, 1830 and 2100, the e-mail goes to 1830, the
        // telephone to 1560 and the hidden Friday row to 1290. From the top down, the later rows
        // would all land on 1290.
        subir(m_lbl[2], {m_lbl[3], m_lblDat[3]});
        subir(m_lbl[6], {m_lbl[2], m_lblDat[2]});
        subir(m_lbl[5], {m_lbl[6], m_lblDat[1]});
    });
    rt::trap(titulo, [&] {
        // The same shift for the second block, in a trap of its own so that a failure in the first
        // block does not stop it.
        subir(m_lbl[11], {m_lbl[10], m_lblDat[7]});
        subir(m_lbl[8], {m_lbl[11], m_lblDat[6]});
        subir(m_lbl[9], {m_lbl[8], m_lblDat[5]});
    });
}

// A caption set right against its value that is longer than its place in the user's language
// takes room on its left, up to the window's margin, so that it shows whole.
void F_ATTCON::AjustarRotulos()
{
    for (const Etiqueta& e : kEtiquetas) {
        if (e.dato || e.estilo != Derecha)
            continue;
        QLabel* l = m_lbl[e.indice];
        const int necesario = l->fontMetrics().horizontalAdvance(l->text()) + 2;
        const int derecha = toPixels(e.x) + toPixels(e.w);
        // The right edge stays fixed and the left margin never falls below 4 pixels. With the
        // right edge at 169 and a designed width of 151, a text needing 160 starts at 9, while one
        // needing 200 is held to 165 and starts at 4.
        const int ancho = std::min(derecha - 4, std::max(toPixels(e.w), necesario));
        l->setGeometry(derecha - ancho, l->y(), ancho, l->height());
    }
}

void F_ATTCON::showEvent(QShowEvent* e)
{
    if (!m_cargada)
        Form_Load();
    QDialog::showEvent(e);
}
