#include "WindowOwner.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <vector>

namespace {

// Set on a window whose owner (and modality) this rule gave it, so that a later showing asks
// again and a hidden window gives the modality back.
constexpr char kDuenoPuesto[] = "ui_duenoPuesto";
constexpr char kModalPuesto[] = "ui_modalPuesto";
// What a title bar takes beside its text: the window's icon and its three buttons, with margins.
constexpr int kBotonesDelTitulo = 110;

// The windows the rule is for: plain windows, dialogs and tool windows of the program.
bool esVentana(const QWidget* w)
{
    if (!w || !w->isWindow() || w->testAttribute(Qt::WA_DontShowOnScreen) || qobject_cast<const QMainWindow*>(w))
        return false;
    const Qt::WindowType tipo = w->windowType();
    return tipo == Qt::Window || tipo == Qt::Dialog || tipo == Qt::Tool;
}

bool esperando(const QWidget* w)
{
    const QWindow* h = w->windowHandle();
    return !w->isEnabled() || (h && (h->modality() != Qt::NonModal || h->transientParent()));
}

class Duenos : public QObject {
public:
    using QObject::QObject;

    QWidget* abridor(const QWidget* excepto) const
    {
        const auto vale = [&](QWidget* w) { return w && w != excepto && w->isVisible() && w->windowHandle(); };
        if (QWidget* m = QApplication::activeModalWidget(); vale(m))
            return m;
        if (QWidget* a = QApplication::activeWindow(); vale(a) && (esVentana(a) || qobject_cast<QMainWindow*>(a)))
            return a;
        for (auto it = m_orden.rbegin(); it != m_orden.rend(); ++it)
            if (vale(it->data()))
                return it->data();
        return nullptr;
    }
    // The window in front of `w`: the one shown last over it, and so on while there is one.
    QWidget* delante(QWidget* w) const
    {
        for (std::size_t pasos = 0; w && pasos < m_orden.size(); ++pasos) {
            QWidget* encima = nullptr;
            for (auto it = m_orden.rbegin(); it != m_orden.rend() && !encima; ++it) {
                QWidget* o = it->data();
                if (o && o != w && o->isVisible() && o->windowHandle() && w->windowHandle() &&
                    o->windowHandle()->transientParent() == w->windowHandle())
                    encima = o;
            }
            if (!encima)
                break;
            w = encima;
        }
        return w;
    }
    // The window of another program that this one's free windows belong to (none: they stay free).
    void setAjena(QWindow* ajena)
    {
        delete m_ajena.data();
        m_ajena = ajena;
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        const QEvent::Type t = e->type();
        if (t != QEvent::Show && t != QEvent::Hide && t != QEvent::WindowActivate)
            return false;
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || !w->isWindow())
            return false;
        const bool principal = qobject_cast<QMainWindow*>(w) != nullptr;
        if (!esVentana(w) && !principal)
            return false;
        if (t == QEvent::Hide) {
            devolverModalidad(w);
            quitar(w);
        } else {
            if (t == QEvent::Show && !e->spontaneous() && !principal) {
                asignar(w);
                anchoDelTitulo(w);
            }
            anotar(w);
        }
        return false;
    }

private:
    void asignar(QWidget* w)
    {
        QWindow* h = w->windowHandle();
        if (!h)
            return;
        if (!w->parentWidget() && (!h->transientParent() || w->property(kDuenoPuesto).toBool())) {
            QWidget* abre = abridor(w);
            const bool suyo = abre && (w->windowType() != Qt::Window || esperando(abre));
            // A window that would be free belongs to the program that waits for this one.
            const bool ajena = !suyo && m_ajena;
            h->setTransientParent(suyo ? abre->windowHandle() : ajena ? m_ajena.data() : nullptr);
            w->setProperty(kDuenoPuesto, suyo || ajena);
            // Over a window that cannot be used meanwhile, the window is what the user answers.
            if (((suyo && !abre->isEnabled()) || ajena) && h->modality() == Qt::NonModal) {
                h->setModality(Qt::WindowModal);
                w->setProperty(kModalPuesto, true);
            }
        }
        // The window manager keeps a window above its owner when it is the owner's dialog.
        if (h->transientParent() && w->windowType() == Qt::Window)
            h->setFlags((h->flags() & ~Qt::WindowType_Mask) | Qt::Dialog);
    }
    // The window manager cuts a title wider than its window: the window is made as wide as its
    // title needs, when it may.
    static void anchoDelTitulo(QWidget* w)
    {
        if (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
            return;
        const int necesario = ui::titleWidth(w->windowTitle());
        if (w->width() < necesario && w->maximumWidth() >= necesario)
            w->resize(necesario, w->height());
    }
    static void devolverModalidad(QWidget* w)
    {
        if (!w->property(kModalPuesto).toBool())
            return;
        w->setProperty(kModalPuesto, false);
        if (QWindow* h = w->windowHandle())
            h->setModality(Qt::NonModal);
    }
    void anotar(QWidget* w)
    {
        quitar(w);
        m_orden.emplace_back(w);
    }
    void quitar(QWidget* w)
    {
        std::erase_if(m_orden, [w](const QPointer<QWidget>& p) { return !p || p == w; });
    }

    std::vector<QPointer<QWidget>> m_orden;  // shown windows, the last shown or activated last
    QPointer<QWindow> m_ajena;
};

QPointer<Duenos>& filtro()
{
    static QPointer<Duenos> f;
    return f;
}

} // namespace

namespace ui {

void installWindowOwners()
{
    auto* app = QCoreApplication::instance();
    if (!app || filtro())
        return;
    filtro() = new Duenos(app);
    app->installEventFilter(filtro());
}

int titleWidth(const QString& title)
{
    // The title in the bold face most title bars use, beside the bar's icon and buttons.
    QFont negrita = QApplication::font();
    negrita.setBold(true);
    return QFontMetrics(negrita).horizontalAdvance(title) + kBotonesDelTitulo;
}

QWidget* windowOpener(const QWidget* except)
{
    return filtro() ? filtro()->abridor(except) : nullptr;
}

QString ownerWindowForChild()
{
    QWidget* w = filtro() ? filtro()->delante(filtro()->abridor(nullptr)) : nullptr;
    if (!w)
        return {};
    return QGuiApplication::platformName() + u':' + QString::number(w->winId());
}

bool adoptOwnerWindow(const QString& handed)
{
    installWindowOwners();
    if (!filtro())
        return false;
    filtro()->setAjena(nullptr);
    const qsizetype dos = handed.lastIndexOf(u':');
    if (dos <= 0 || handed.left(dos) != QGuiApplication::platformName())
        return false;
    bool numero = false;
    const qulonglong id = handed.mid(dos + 1).toULongLong(&numero);
    if (!numero || id == 0)
        return false;
    QWindow* ajena = QWindow::fromWinId(WId(id));
    filtro()->setAjena(ajena);
    return ajena != nullptr;
}

} // namespace ui
