/*
 * Builds the viewer's widgets and passes their events to the controller, which calls back through
 * the functions made in servicios(). The tree view draws the controller's own model, and the path
 * label is copied from the controller on each refrescar. The first showing hands over objVisor,
 * loads the form, widens the window for its captions and records the reference sizes. Later
 * resizes are worked out from those sizes, so they have to be taken before Form_Resize can be of
 * use.
 */
#include "F_PANTALLA_VISOR.h"

#include "F_AVANCE.h"
#include "F_DatoFormat.h"
#include "Iconos.h"
#include "ModeloVisor.h"
#include "forms/Twips.h"
#include "runtime/Error.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace {
int px(int twips) { return ui::twips::toPixels(twips); }
void ponerEn(QWidget* w, int izquierda, int arriba, int ancho, int alto)
{
    w->setGeometry(px(izquierda), px(arriba), px(ancho), px(alto));
}
} // namespace

// The controller keeps a reference to m_form, so m_form has to be declared, and thus built, before
// it. servicios() runs before the widgets exist; its functions may touch them only when called
// later.
F_PANTALLA_VISOR::F_PANTALLA_VISOR(QWidget* parent)
    : QWidget(parent), m_form(this), m_controlador(m_form, servicios())
{
    setObjectName(QStringLiteral("F_PANTALLA_VISOR"));
    // Closing hides the window without destroying it, so its creator can still ask booActivo
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(px(kAncho), px(kAlto));

    m_fra = new QGroupBox(this);
    m_fra->setObjectName(QStringLiteral("Fra"));
    ponerEn(m_fra, 60, 75, 8385, 4680);

    m_arbol = new ui::TreeView(m_controlador.Arbol, m_fra);
    m_arbol->setObjectName(QStringLiteral("Arbol"));
    m_arbol->setImage(1, style()->standardIcon(QStyle::SP_FileIcon));
    ponerEn(m_arbol, 120, 240, 6345, 4125);

    m_lblFichero = new QLabel(QStringLiteral("..."), m_fra);
    m_lblFichero->setObjectName(QStringLiteral("lblFichero"));
    QFont pequena = m_lblFichero->font();
    pequena.setPointSizeF(6.75);
    m_lblFichero->setFont(pequena);
    ponerEn(m_lblFichero, 120, 4410, 6345, 165);

    m_fraBotones = new QFrame(m_fra);
    m_fraBotones->setObjectName(QStringLiteral("fraBotones"));
    m_fraBotones->setFrameShape(QFrame::NoFrame);
    ponerEn(m_fraBotones, 6585, 120, 1740, 4155);

    // Buttons and labels in the order of the window: Buscar, Mostrar, Salir, Imprimir.
    const struct {
        // indice is the button's place in cmd and lblIndice the label's place in Lbl. They differ
        // for two rows: Salir is button 3 with label 2, Imprimir is button 2 with label 3.
        int indice, arriba, lblIndice, lblIzquierda, lblArriba;
        const char* texto;
        const char* tag;
        QStyle::StandardPixmap icono;
        QIcon (*propio)();  // the program's own picture, where the style has none
    } botones[] = {
        {0, 180, 0, 450, 270, "Buscar_", "M_LBLBUSCAR", QStyle::SP_DialogOpenButton, nullptr},
        {1, 705, 1, 450, 795, "Mostrar_", "M_LBLMOSTRAR", QStyle::SP_FileDialogContentsView, nullptr},
        {3, 1215, 2, 450, 1305, "Salir_", "M_LBLSALIR", QStyle::SP_DialogCloseButton, nullptr},
        {2, 2160, 3, 510, 2220, "Imprimir_", "M_LBLIMPRIMIR", QStyle::SP_CustomBase, &presentacion::iconoImpresora},
    };
    for (const auto& b : botones) {
        QToolButton* boton = new QToolButton(m_fraBotones);
        ui::setArrayElement(boton, QStringLiteral("cmd"), b.indice);
        boton->setIcon(b.propio ? b.propio() : style()->standardIcon(b.icono));
        ponerEn(boton, 0, b.arriba, 375, 390);
        // Copied by value because the handler runs long after the botones table has gone out of
        // scope.
        const int indice = b.indice;
        connect(boton, &QToolButton::clicked, this, [this, indice] {
            // Salir takes the same way out as the title bar's close box, so closeEvent can refuse
            // it while a load is running.
            if (indice == 3)
                close();
            else
                m_controlador.cmd_Click(indice);
        });
        m_cmd[b.indice] = boton;
        QLabel* etiqueta = new QLabel(QString::fromLatin1(b.texto), m_fraBotones);
        ui::setArrayElement(etiqueta, QStringLiteral("Lbl"), b.lblIndice);
        etiqueta->setProperty("tag", QString::fromLatin1(b.tag));
        etiqueta->move(px(b.lblIzquierda), px(b.lblArriba));
        etiqueta->resize(px(1740 - b.lblIzquierda), etiqueta->sizeHint().height());
        m_lbl[b.lblIndice] = etiqueta;
    }
}

F_PANTALLA_VISOR::~F_PANTALLA_VISOR() = default;

ServiciosVisor F_PANTALLA_VISOR::servicios()
{
    ServiciosVisor s;
    s.dialogoAbrir = [this](const QString& carpeta, const QString& filtro, int inicial) {
        // "description|pattern|..." as the dialog takes it; each description names its pattern.
        const QStringList partes = filtro.split(u'|');
        QStringList entradas;
        // Only the descriptions are kept. "A|*.a|B|*.b" gives the entries A and B, and inicial 2
        // picks B; a last part without its pair is dropped.
        for (qsizetype i = 0; i + 1 < partes.size(); i += 2)
            entradas << partes[i];
        // An inicial outside the list yields an empty text instead of an error, so no entry is
        // preselected.
        QString elegido = entradas.value(inicial - 1);
        return QFileDialog::getOpenFileName(this, windowTitle(), carpeta, entradas.join(QStringLiteral(";;")), &elegido);
    };
    s.crearAvance = []() -> std::unique_ptr<ModeloAvance> { return std::make_unique<F_AVANCE>(); };
    s.mostrarAvance = [](ModeloAvance& a) {
        // A progress object that is not an F_AVANCE has no window to show and is just loaded.
        if (auto* ventana = dynamic_cast<F_AVANCE*>(&a))
            ventana->Mostrar();
        else
            a.Cargar();
    };
    s.mostrarRegistro = [this](const QString& nombre, const QString& registro) {
        // The fields are filled in before exec(), because the dialog loads itself once, on
        // showing. objVisor is read at the time of the call, which lets the creator set it after
        // construction.
        F_DatoFormat ventana(this);
        ventana.objVisor = objVisor;
        ventana.strNombre = nombre;
        ventana.strRegistro = registro;
        ventana.exec();
    };
    s.enfocarArbol = [this] { m_arbol->setFocus(); };
    s.refrescar = [this] { refrescar(); };
    return s;
}

void F_PANTALLA_VISOR::refrescar()
{
    m_lblFichero->setText(m_controlador.lblFichero);
}

void F_PANTALLA_VISOR::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // A window can be shown again after being hidden; loading and centring belong to the first
    // time only.
    if (m_cargado)
        return;
    m_cargado = true;
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect g = s->availableGeometry();
        move(g.x() + (g.width() - frameGeometry().width()) / 2, g.y() + (g.height() - frameGeometry().height()) / 2);
    }
    // This is the first point at which objVisor is known, since the creator sets it after the
    // constructor; Form_Load needs it in place.
    m_controlador.objVisor = objVisor;
    m_controlador.Form_Load();
    // The window grows by what the captions need once it is on the screen; its reference
    // size is the grown one.
    const int extra = AjustarRotulos();
    if (extra > 0)
        QTimer::singleShot(0, this, [this, extra] { resize(width() + extra, height()); });
    // The frame has already been widened but the window has not, hence the added extra. With a
    // width of 567 and an extra of 20 the reference is 587; when the delayed resize arrives the
    // difference is 0 and the controls stay where they are.
    m_disposicion = {width() + extra, height(), m_fra->width(), m_fra->height(), m_arbol->width(), m_arbol->height(),
                     m_lblFichero->y(), m_fraBotones->x(), m_fraBotones->height()};
    // The first activation follows the showing.
    QTimer::singleShot(0, this, [this] { m_controlador.Form_Activate(); });
}

// The buttons' captions whole in the user's language: each label as wide as its text, and the
// buttons' column and the frame wider by what the longest needs beyond the design; the
// window is to grow by as much (the result).
int F_PANTALLA_VISOR::AjustarRotulos()
{
    int necesario = m_fraBotones->width();
    for (QLabel* l : m_lbl) {
        if (!l)
            continue;
        l->resize(std::max(l->width(), l->sizeHint().width()), std::max(l->height(), l->sizeHint().height()));
        // The right edge counts, not the width alone: a label at 30 that needs 100 pixels asks for
        // 130, and in a column of 116 the extra is 14.
        necesario = std::max(necesario, l->x() + l->width());
    }
    const int extra = necesario - m_fraBotones->width();
    if (extra <= 0)
        return 0;
    m_fraBotones->resize(necesario, m_fraBotones->height());
    m_fra->resize(m_fra->width() + extra, m_fra->height());
    return extra;
}

void F_PANTALLA_VISOR::closeEvent(QCloseEvent* e)
{
    // The controller decides; ignoring the event keeps the window open.
    if (m_controlador.Form_Unload())
        e->accept();
    else
        e->ignore();
}

void F_PANTALLA_VISOR::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Until the first showing there are no reference sizes to compute from.
    if (m_cargado)
        Form_Resize();
}

void F_PANTALLA_VISOR::Form_Resize()
{
    const auto& d = m_disposicion;
    // Differences are taken from the reference and not from the last size, so repeated resizing
    // does not drift. They are negative when the window has grown: from 587 to 687, dW is -100,
    // the frame and the tree gain 100 and the buttons move 100 to the right.
    const int dW = d.ancho - width();
    const int dH = d.alto - height();
    // If one of the sizes would fall below zero, the whole layout stays as it was, so the controls
    // do not get out of step with one another.
    if (d.fraAncho - dW < 0 || d.fraAlto - dH < 0 || d.arbolAncho - dW < 0 || d.arbolAlto - dH < 0)
        return;
    m_fra->resize(d.fraAncho - dW, d.fraAlto - dH);
    m_arbol->resize(d.arbolAncho - dW, d.arbolAlto - dH);
    m_lblFichero->setGeometry(m_lblFichero->x(), d.lblArriba - dH, m_arbol->width(), m_lblFichero->height());
    m_fraBotones->setGeometry(d.botonesIzquierda - dW, m_fraBotones->y(), m_fraBotones->width(), d.botonesAlto - dH);
}
