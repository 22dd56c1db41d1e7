#include "Hourglass.h"

#include <QApplication>
#include <QCursor>

namespace ui {

namespace {
bool g_shown = false;

bool widgetsRun() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }
} // namespace

void showHourglass()
{
    if (g_shown || !widgetsRun())
        return;
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    g_shown = true;
}

void showNormalPointer()
{
    if (!g_shown || !widgetsRun())
        return;
    QApplication::restoreOverrideCursor();
    g_shown = false;
}

bool hourglassShown() { return g_shown; }

HourglassScope::HourglassScope()
    : m_wasShown(g_shown)
{
    showHourglass();
}

HourglassScope::~HourglassScope()
{
    if (!m_wasShown)
        showNormalPointer();
}

} // namespace ui
