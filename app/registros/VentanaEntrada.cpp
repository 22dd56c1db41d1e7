#include "VentanaEntrada.h"

#include "MarcoEntrada.h"
#include "ctlTextBox.h"
#include "forms/QtForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {
template <class W> W* nuevo(QWidget* padre, const QString& nombre, int indice)
{
    auto* w = new W(padre);
    if (indice >= 0)
        ui::setArrayElement(w, nombre, indice);
    else
        w->setObjectName(nombre);
    return w;
}

// The boxes of a row made of boxes only (a box in the place of another counts once); -1 for
// a row with anything else.
int cajasDeFila(const FilaDiseno& fila)
{
    int cajas = 0;
    for (const ElementoDiseno& e : fila) {
        if (e.tipo == ElementoDiseno::Caja)
            ++cajas;
        else if (e.tipo != ElementoDiseno::CajaSuperpuesta || cajas == 0)
            return -1;
    }
    return cajas;
}

bool llena(const FilaDiseno& fila)
{
    return std::any_of(fila.begin(), fila.end(), [](const ElementoDiseno& e) { return e.llenar; });
}
} // namespace

VentanaEntrada::VentanaEntrada(clsMarcoEntrada& marco, const QString& nombre, const std::vector<FilaDiseno>& filas,
                               bool tiraTitulo, QWidget* parent)
    : QDialog(parent), m_marco(marco)
{
    setObjectName(nombre);
    if (tiraTitulo)
        // A child entry window has no minimise or maximise button: Accept and Cancel close it,
        // and so does the close box, which acts as Cancel.
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    else
        setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* principal = new QVBoxLayout(this);
    auto* marcoExterior = nuevo<QFrame>(this, QStringLiteral("fra"), 1);
    principal->addWidget(marcoExterior, 0, Qt::AlignCenter);
    auto* v = new QVBoxLayout(marcoExterior);
    if (tiraTitulo) {
        auto* tira = nuevo<QLabel>(marcoExterior, QStringLiteral("lblTitulo"), 0);
        tira->setStyleSheet(QStringLiteral("background:#000080; color:white; font-size:12pt; padding:4px;"));
        v->addWidget(tira);
    }
    // A box under its caption in a cell of its own, which is returned; a box in the place of
    // the one before it joins that one's cell (and nullptr is returned).
    QVBoxLayout* ultimaCelda = nullptr;
    auto ponerCaja = [&](const ElementoDiseno& e, QGridLayout* rejilla, int filaRejilla, int columna) {
        QVBoxLayout* nueva = nullptr;
        QVBoxLayout* celda = ultimaCelda;
        if (e.tipo != ElementoDiseno::CajaSuperpuesta || !ultimaCelda) {
            celda = nueva = new QVBoxLayout;
            auto* etiqueta = nuevo<QLabel>(marcoExterior, QStringLiteral("lbl"), e.indice);
            etiqueta->setText(e.texto);
            if (rejilla) {
                rejilla->addWidget(etiqueta, filaRejilla, columna);
                rejilla->addLayout(celda, filaRejilla + 1, columna);
            } else {
                celda->addWidget(etiqueta);
            }
        }
        auto* caja = nuevo<ctlTextBox>(marcoExterior, e.nombre, e.indice);
        caja->setMinimumWidth(qMax(4, e.ancho) * fontMetrics().averageCharWidth() + 12);
        caja->setMinimumHeight(caja->inner()->sizeHint().height() + 2);
        const int i = e.indice;
        connect(caja, &ctlTextBox::Change, this, [this, i] { m_marco.txt_Change(i); });
        connect(caja, &ctlTextBox::LostFocus, this, [this, i] { m_marco.txt_LostFocus(i); });
        celda->addWidget(caja);
        ultimaCelda = celda;
        return nueva;
    };
    for (std::size_t f = 0; f < filas.size();) {
        // Consecutive rows of as many boxes (and nothing else) share one grid: each box under
        // its caption, the boxes of a column at one x and one width in every language.
        const int cajas = cajasDeFila(filas[f]);
        std::size_t fin = f + 1;
        while (cajas >= 2 && fin < filas.size() && cajasDeFila(filas[fin]) == cajas)
            ++fin;
        if (fin - f >= 2) {
            auto* rejilla = new QGridLayout;
            std::vector<int> anchos(std::size_t(cajas), 0);
            bool hastaElBorde = false;
            for (std::size_t r = f; r < fin; ++r) {
                hastaElBorde = hastaElBorde || llena(filas[r]);
                int columna = -1;
                for (const ElementoDiseno& e : filas[r]) {
                    if (e.tipo == ElementoDiseno::Caja)
                        ++columna;
                    ponerCaja(e, rejilla, 2 * int(r - f), columna);
                    anchos[std::size_t(columna)] = std::max(anchos[std::size_t(columna)], e.ancho);
                }
            }
            int total = 0;
            for (int c = 0; c < cajas; ++c) {
                rejilla->setColumnStretch(c, anchos[std::size_t(c)]);
                total += anchos[std::size_t(c)];
            }
            auto* h = new QHBoxLayout;
            h->addLayout(rejilla, total);
            if (!hastaElBorde)
                h->addStretch(1);
            v->addLayout(h);
            m_rejillas.emplace_back(rejilla, anchos);
            f = fin;
            continue;
        }
        const FilaDiseno& fila = filas[f++];
        auto* h = new QHBoxLayout;
        for (const ElementoDiseno& e : fila) {
            switch (e.tipo) {
            case ElementoDiseno::Caja:
            case ElementoDiseno::CajaSuperpuesta: {
                if (QVBoxLayout* celda = ponerCaja(e, nullptr, 0, 0))
                    h->addLayout(celda, e.ancho);
                break;
            }
            case ElementoDiseno::Opcion: {
                auto* o = nuevo<QRadioButton>(marcoExterior, e.nombre, e.indice);
                o->setText(e.texto);
                o->setAutoExclusive(false);
                const QString n = e.nombre;
                const int i = e.indice;
                // One choice per group of the same name.
                connect(o, &QRadioButton::toggled, this, [this, n, i, o](bool on) {
                    if (!on)
                        return;
                    for (auto* otro : findChildren<QRadioButton*>())
                        if (otro != o && otro->property("index").isValid() &&
                            otro->objectName() == n)
                            otro->setChecked(false);
                    m_marco.opcion_Click(n, i);
                });
                // An option is left only by choosing another of its group: a click on the
                // chosen one keeps it chosen (and raises its click again).
                connect(o, &QRadioButton::clicked, this, [o](bool elegida) {
                    if (!elegida)
                        o->setChecked(true);
                });
                h->addWidget(o);
                break;
            }
            case ElementoDiseno::Marca: {
                auto* c = nuevo<QCheckBox>(marcoExterior, e.nombre, e.indice);
                c->setText(e.texto);
                const int i = e.indice;
                connect(c, &QCheckBox::toggled, this, [this, i] { m_marco.chk_Click(i); });
                h->addWidget(c);
                break;
            }
            case ElementoDiseno::BotonLista: {
                auto* b = nuevo<QPushButton>(marcoExterior, e.nombre, e.indice);
                b->setText(QStringLiteral("..."));
                b->setFixedWidth(28);
                b->setAutoDefault(false);
                const int i = e.indice;
                connect(b, &QPushButton::clicked, this, [this, i] { m_marco.cmdL_Click(i); });
                h->addWidget(b, 0, Qt::AlignBottom);
                break;
            }
            case ElementoDiseno::Etiqueta: {
                auto* l = nuevo<QLabel>(marcoExterior, e.nombre, e.indice);
                l->setText(e.texto);
                h->addWidget(l);
                break;
            }
            case ElementoDiseno::Grupo:
                break;
            }
        }
        if (!llena(fila))
            h->addStretch(1);
        v->addLayout(h);
    }
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    for (int i = 0; i < 2; ++i) {
        auto* b = nuevo<QPushButton>(marcoExterior, QStringLiteral("cmd"), i);
        b->setText(i == 0 ? QStringLiteral("&Aceptar_") : QStringLiteral("&Cancelar_"));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, i] { m_marco.cmd_Click(i); });
        botones->addWidget(b);
    }
    v->addLayout(botones);
    principal->addStretch(1);

    m_form = std::make_unique<ui::QtForm>(this);
    m_marco.descargar = [this] { Descargar(); };
    m_marco.procesarEventos = [] { QApplication::processEvents(); };
    for (auto* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

VentanaEntrada::~VentanaEntrada()
{
    // The controls outlive the window's form while the window goes: a box losing the focus on
    // the way reaches the frame no more.
    for (QObject* o : findChildren<QObject*>())
        o->disconnect(this);
    m_marco.descargar = nullptr;
    m_marco.procesarEventos = nullptr;
    if (!m_cerrado)
        m_marco.Form_Unload();
}

void VentanaEntrada::Cargar()
{
    m_marco.Form_Load(*m_form);
    IgualarColumnas();
}

void VentanaEntrada::IgualarColumnas()
{
    // Once the captions are in the language: the columns of a grid as wide as their design
    // widths ask, relative to each other, and wide enough for each caption and box.
    for (auto& [rejilla, anchos] : m_rejillas) {
        double porCaracter = 0;
        for (int c = 0; c < rejilla->columnCount(); ++c) {
            int necesario = 0;
            for (int r = 0; r < rejilla->rowCount(); ++r) {
                QLayoutItem* item = rejilla->itemAtPosition(r, c);
                if (!item)
                    continue;
                const QSize minimo = item->layout() ? item->layout()->minimumSize() : item->widget()->sizeHint();
                necesario = std::max(necesario, minimo.width());
            }
            porCaracter = std::max(porCaracter, double(necesario) / std::max(1, anchos[std::size_t(c)]));
        }
        for (int c = 0; c < rejilla->columnCount(); ++c)
            rejilla->setColumnMinimumWidth(c, int(std::ceil(porCaracter * anchos[std::size_t(c)])));
    }
}

QWidget* VentanaEntrada::widget(const QString& nombre, int indice) const
{
    for (auto* w : findChildren<QWidget*>(nombre))
        if (indice < 0 || w->property("index").toInt() == indice)
            return w;
    return nullptr;
}

void VentanaEntrada::ordenTabulacion(const std::vector<std::pair<QString, int>>& controles)
{
    std::vector<QWidget*> orden;
    for (const auto& [nombre, indice] : controles)
        if (QWidget* w = widget(nombre, indice))
            orden.push_back(w);
    // The rest as they follow each other now: the controls of the window's own, each once (a
    // box and the field inside it are one stop).
    for (QWidget* w = nextInFocusChain(); w != this; w = w->nextInFocusChain()) {
        QWidget* control = w;
        for (QWidget* p = control->parentWidget(); p && p != this && p->focusProxy() == control; p = p->parentWidget())
            control = p;
        if (control->focusPolicy() != Qt::NoFocus && control->property("index").isValid()
            && std::find(orden.begin(), orden.end(), control) == orden.end())
            orden.push_back(control);
    }
    for (std::size_t i = 1; i < orden.size(); ++i)
        QWidget::setTabOrder(orden[i - 1], orden[i]);
}

void VentanaEntrada::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    m_marco.Form_Activate();
}

void VentanaEntrada::closeEvent(QCloseEvent* e)
{
    QDialog::closeEvent(e);
    if (!m_cerrado) {
        m_cerrado = true;
        m_marco.Form_Unload();
    }
}

void VentanaEntrada::reject()
{
    // Escape and the close box act as Cancel.
    if (m_cerrando)
        QDialog::reject();
    else
        m_marco.cmd_Click(1);
}

void VentanaEntrada::Descargar()
{
    if (m_cerrando)
        return;
    m_cerrando = true;
    done(m_marco.booAceptar ? QDialog::Accepted : QDialog::Rejected);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
}

void VentanaEntrada::done(int r)
{
    QDialog::done(r);
    if (!m_cerrado) {
        m_cerrado = true;
        m_marco.Form_Unload();
    }
}

bool VentanaEntrada::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Enter moves on as Tab does and inserts nothing.
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}
