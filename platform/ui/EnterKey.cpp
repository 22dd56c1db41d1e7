#include "EnterKey.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Sees every key before the windows and their own filters do: a window that turns Enter into
// Tab, or a dialog whose default button is another one, never gets an Enter meant for the
// focused button.
class FiltroIntro : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* receptor, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
            return false;
        if ((k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        // A push or tool button; a check box or an option button leaves Enter to its window.
        auto* boton = qobject_cast<QAbstractButton*>(receptor);
        if (!boton || qobject_cast<QCheckBox*>(boton) || qobject_cast<QRadioButton*>(boton))
            return false;
        if (!boton->hasFocus() || !boton->isEnabled())
            return false;
        if (auto* pulsador = qobject_cast<QPushButton*>(boton); pulsador && pulsador->menu())
            return false;
        if (!k->isAutoRepeat())
            boton->click();
        return true;
    }
};

} // namespace

namespace ui {

void installEnterKey()
{
    static QPointer<QObject> filtro;
    auto* app = QCoreApplication::instance();
    if (!app || filtro)
        return;
    filtro = new FiltroIntro(app);
    app->installEventFilter(filtro);
}

} // namespace ui
