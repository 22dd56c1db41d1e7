#include "F_ARBOL_ERRORES.h"

#include "F_AVANCE.h"
#include "Iconos.h"
#include "clsGesMSG.h"
#include "clsGrupoErrores.h"

#include "BFG_IMP.h"

#include "forms/Events.h"
#include "forms/QtForm.h"
#include "forms/Twips.h"
#include "printer/Job.h"
#include "printer/Printer.h"
#include "runtime/Error.h"
#include "runtime/Text.h"
#include "ui/Hourglass.h"

#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QTreeWidget>

namespace {

#include "imagenes/error.xpm"
#include "imagenes/grupo.xpm"
#include "imagenes/informativo.xpm"

int px(int twips) { return ui::twips::toPixels(twips); }
int tw(int pixels) { return ui::twips::fromPixels(pixels); }
void ponerEn(QWidget* w, int izquierda, int arriba, int ancho, int alto)
{
    w->setGeometry(px(izquierda), px(arriba), px(ancho), px(alto));
}

// The icon number a node carries, beside its picture.
constexpr int kRolImagen = Qt::UserRole + 1;
// Tree-view errors of the runtime's controls.
constexpr int errElementoNoEncontrado = 35601;

QString mensaje(const clsGesMSG* tabla, const char* codigo)
{
    return tabla ? tabla->strMensaje(QString::fromLatin1(codigo)) : QString();
}

} // namespace

F_ARBOL_ERRORES::F_ARBOL_ERRORES(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("F_ARBOL_ERRORES"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint);
    resize(px(kAncho), px(kAlto));

    m_fra = new QGroupBox(this);
    m_fra->setObjectName(QStringLiteral("Fra"));
    ponerEn(m_fra, 60, 30, 8535, 5955);

    m_arbol = new QTreeWidget(m_fra);
    m_arbol->setObjectName(QStringLiteral("Arbol"));
    m_arbol->setHeaderHidden(true);
    m_arbol->setColumnCount(1);
    m_arbol->setIconSize(QSize(16, 16));
    ponerEn(m_arbol, 150, 240, 8205, 5235);

    m_cboImpresoras = new QComboBox(m_fra);
    m_cboImpresoras->setObjectName(QStringLiteral("cboImpresoras"));
    m_cboImpresoras->setEditable(false);
    ponerEn(m_cboImpresoras, 150, 5550, 7695, 315);

    m_cmdImprimir = new QToolButton(m_fra);
    m_cmdImprimir->setObjectName(QStringLiteral("cmdImprimir"));
    m_cmdImprimir->setIcon(presentacion::iconoImpresora());
    m_cmdImprimir->setIconSize(QSize(16, 16));
    ponerEn(m_cmdImprimir, 7920, 5520, 435, 345);
    connect(m_cmdImprimir, &QToolButton::clicked, this, [this] { cmdImprimir_Click(); });

    m_cmdSalir = new QPushButton(this);
    ui::setArrayElement(m_cmdSalir, QStringLiteral("cmd"), 4);
    m_cmdSalir->setProperty("tag", QStringLiteral("M_SALIR"));
    m_cmdSalir->setAutoDefault(false);
    ponerEn(m_cmdSalir, 7470, 6060, 1125, 465);
    connect(m_cmdSalir, &QPushButton::clicked, this, [this] { close(); });
}

F_ARBOL_ERRORES::~F_ARBOL_ERRORES() = default;

QIcon F_ARBOL_ERRORES::Imagen(int numero)
{
    switch (numero) {
    case 1: return QIcon(QPixmap(error_xpm));
    case 2: return QIcon(QPixmap(grupo_xpm));
    case 3: return QIcon(QPixmap(informativo_xpm));
    default: return QIcon();
    }
}

int F_ARBOL_ERRORES::ImagenDe(const QTreeWidgetItem* nodo) const { return nodo ? nodo->data(0, kRolImagen).toInt() : 0; }

void F_ARBOL_ERRORES::showEvent(QShowEvent* e)
{
    if (!m_cargado) {
        m_cargado = true;
        if (const QScreen* s = QGuiApplication::primaryScreen()) {
            const QRect g = s->availableGeometry();
            move(g.x() + (g.width() - frameGeometry().width()) / 2, g.y() + (g.height() - frameGeometry().height()) / 2);
        }
        Form_Load();
    }
    QDialog::showEvent(e);
}

void F_ARBOL_ERRORES::Form_Load()
{
    const QString titulo = QStringLiteral("Form Load");
    rt::trap(titulo, [&] {
        if (!objGestorMensajes)
            rt::throwError(rt::errObjectRequired);
        ui::QtForm ventana(this);
        objGestorMensajes->CargarMensajes(ventana, QStringLiteral("M_LISTA_ERRORES"));
    });
    rt::trap(titulo, [&] { CargarComboImpresoras(); });
    CargarArbol();
    GuardarDisposicion();
}

// The printers installed, the current one selected, and the PDF file last: there is always
// somewhere to print.
void F_ARBOL_ERRORES::CargarComboImpresoras()
{
    rt::ignoreErrors([&] {
        const QString actual = rt::ucase(rt::trim(prn::currentPrinterName()));
        for (const QString& nombre : prn::installedPrinterNames()) {
            m_cboImpresoras->addItem(nombre);
            if (rt::ucase(rt::trim(nombre)) == actual)
                m_cboImpresoras->setCurrentIndex(m_cboImpresoras->count() - 1);
        }
    });
    m_cboImpresoras->addItem(prn::pdfEntry());
    m_cmdImprimir->setEnabled(m_cboImpresoras->count() > 0);
}

// The printer chosen in the list (the print-out finds it among the installed ones), or the PDF
// entry.
QString F_ARBOL_ERRORES::strImpresoraElegida() const
{
    return m_cboImpresoras->currentIndex() < 0 ? QString() : m_cboImpresoras->currentText();
}

void F_ARBOL_ERRORES::AgregarNodo(QTreeWidgetItem* nodo, QTreeWidgetItem* padre, int imagen)
{
    if (padre)
        padre->addChild(nodo);
    else
        m_arbol->addTopLevelItem(nodo);
    int nivel = 0;
    for (const QTreeWidgetItem* p = padre; p; p = p->parent())
        ++nivel;
    m_nodos.push_back({nodo, nivel});
    if (imagen > 0) {
        nodo->setIcon(0, Imagen(imagen));
        nodo->setData(0, kRolImagen, imagen);
    }
}

void F_ARBOL_ERRORES::CargarArbol()
{
    const QString titulo = QStringLiteral("Form Load");
    const int grupos = colErrores ? colErrores->count() : 0;
    F_AVANCE avance;
    avance.lngMaximo = grupos;
    avance.lngMinimo = 1;
    avance.lngIncremento = 1;
    avance.setStrTitulo(mensaje(objGestorMensajes, "M_CARGA_ERRORES"));
    avance.setStrCancelar(mensaje(objGestorMensajes, "M_CANCELAR"));
    avance.Mostrar();
    const QString espere = mensaje(objGestorMensajes, "M_ESPERE");

    QHash<QString, QTreeWidgetItem*> porClave;
    for (int i = 1; i <= grupos; ++i) {
        avance.Avanzar(espere);
        if (i > kMaximoGrupos)
            break;
        ui::letEventsRun();
        clsGrupoErroresRef g;
        QTreeWidgetItem* nodo = nullptr;
        rt::trap(titulo, [&] {
            g = colErrores->object<clsGrupoErrores>(i);
            QTreeWidgetItem* padre = nullptr;
            if (!g->strClavePadre.isEmpty()) {
                padre = porClave.value(g->strClavePadre);
                if (!padre)
                    rt::throwError(errElementoNoEncontrado,
                                   QStringLiteral("No se encuentra el nodo '") + g->strClavePadre + u'\'');
            }
            if (porClave.contains(g->strClave))
                rt::throwError(rt::errDuplicateKey, QStringLiteral("Ya existe un nodo con la clave '") + g->strClave + u'\'');
            nodo = new QTreeWidgetItem(QStringList{g->strDescripcion});
            AgregarNodo(nodo, padre, padre ? 2 : 0);
            porClave.insert(g->strClave, nodo);
            nodo->setExpanded(g->booDesplegado);
            if (const int imagen = g->intImagen(); imagen > 0) {
                nodo->setIcon(0, Imagen(imagen));
                nodo->setData(0, kRolImagen, imagen);
            }
        });
        if (!g)
            continue;
        // Counted again at each turn: the events let run in between may change the entries.
        const rt::CollectionRef entradas = g->colErrores;
        for (int j = 1; j <= entradas->count(); ++j) {
            rt::trap(titulo, [&] {
                const auto entrada = entradas->object<rt::Collection>(j);
                const QString texto = listado_errores::TextoEntrada(entrada->item(1).toText(), entrada->item(2).toText(),
                                                                    entrada->item(3).toText());
                if (rt::trim(texto).isEmpty())
                    return;
                if (!nodo)
                    rt::throwError(errElementoNoEncontrado,
                                   QStringLiteral("No se encuentra el nodo '") + g->strClave + u'\'');
                AgregarNodo(new QTreeWidgetItem(QStringList{texto}), nodo, 1);
            });
            ui::letEventsRun();
        }
    }
    avance.Descargar(true);
}

void F_ARBOL_ERRORES::GuardarDisposicion()
{
    m_d.ancho = tw(width());
    m_d.alto = tw(height());
    m_d.anchoArbol = tw(m_arbol->width());
    m_d.altoArbol = tw(m_arbol->height());
    m_d.anchoMarco = tw(m_fra->width());
    m_d.altoMarco = tw(m_fra->height());
    m_d.izquierdaSalir = tw(m_cmdSalir->x());
    m_d.arribaSalir = tw(m_cmdSalir->y());
    m_d.izquierdaImprimir = tw(m_cmdImprimir->x());
    m_d.arribaImprimir = tw(m_cmdImprimir->y());
    m_d.arribaImpresoras = tw(m_cboImpresoras->y());
    m_d.anchoImpresoras = tw(m_cboImpresoras->width());
    m_disposicion = true;
}

void F_ARBOL_ERRORES::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    if (!m_disposicion)
        return;
    const int dAncho = tw(width()) - m_d.ancho;
    const int dAlto = tw(height()) - m_d.alto;
    // A size or place that would fall below zero is refused, and that one stays as it was.
    auto tamano = [](QWidget* w, int ancho, int alto) {
        w->resize(ancho >= 0 ? px(ancho) : w->width(), alto >= 0 ? px(alto) : w->height());
    };
    auto mover = [](QWidget* w, int izquierda, int arriba) {
        w->move(izquierda >= 0 ? px(izquierda) : w->x(), arriba >= 0 ? px(arriba) : w->y());
    };
    tamano(m_arbol, m_d.anchoArbol + dAncho, m_d.altoArbol + dAlto);
    tamano(m_fra, m_d.anchoMarco + dAncho, m_d.altoMarco + dAlto);
    mover(m_cmdSalir, m_d.izquierdaSalir + dAncho, m_d.arribaSalir + dAlto);
    mover(m_cmdImprimir, m_d.izquierdaImprimir + dAncho, m_d.arribaImprimir + dAlto);
    tamano(m_cboImpresoras, m_d.anchoImpresoras + dAncho, -1);
    mover(m_cboImpresoras, -1, m_d.arribaImpresoras + dAlto);
}

std::vector<listado_errores::Nodo> F_ARBOL_ERRORES::NodosListado() const
{
    std::vector<listado_errores::Nodo> nodos;
    nodos.reserve(m_nodos.size());
    for (const Nodo& n : m_nodos)
        nodos.push_back({n.nivel, n.item->text(0)});
    return nodos;
}

void F_ARBOL_ERRORES::cmdImprimir_Click()
{
    if (m_cboImpresoras->count() == 0)
        return;
    // One print-out named after the window, on the printer chosen (or the PDF file); a document
    // the print system did not take is told in one box.
    prn::Job trabajo(windowTitle(), strImpresoraElegida(), QStringLiteral("Errores.pdf"), windowTitle());
    if (!trabajo)
        return;
    ui::showHourglass();
    rt::ignoreErrors([&] { prn::printer().setOrientation(prn::Orientation::Portrait); });
    const QStringList lineas = listado_errores::Lineas(NodosListado());
    const QDateTime ahora = reloj();
    const QString idioma = objGestorMensajes ? objGestorMensajes->strIdioma : QString();
    const auto paginas = listado_errores::Paginas(lineas, ahora.toString(QStringLiteral("dd/MM/yyyy")),
                                                  ahora.toString(QStringLiteral("HH:mm:ss")), windowTitle(), idioma);
    for (std::size_t p = 0; p < paginas.size(); ++p) {
        if (p > 0)
            rt::ignoreErrors([] { prn::printer().newPage(); });
        for (const QString& linea : paginas[p])
            ImprimirCadena(false, linea, lngTamaLetraListado);
    }
    ui::showNormalPointer();
    trabajo.finish();
}
