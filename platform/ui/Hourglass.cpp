/*
 * Keeps one flag over Qt's stack of override cursors: a cursor is pushed only while the flag is
 * clear and popped only while it is set, so pushes never pile up.
 */
#include "Hourglass.h"

#include <QApplication>
#include <QCursor>

namespace ui {

namespace {
bool g_shown = false;
int g_showings = 0;

bool widgetsRun() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }
} // namespace

void showHourglass()
{
    if (g_shown || !widgetsRun())
        return;
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    g_shown = true;
    ++g_showings;
}

void showNormalPointer()
{
    if (!g_shown || !widgetsRun())
        return;
    QApplication::restoreOverrideCursor();
    g_shown = false;
}

bool hourglassShown() { return g_shown; }

int hourglassShowings() { return g_showings; }

HourglassScope::HourglassScope()
    : m_wasShown(g_shown)
{
    showHourglass();
}

HourglassScope::~HourglassScope()
{
    // An inner scope found the hourglass already shown and leaves it to the outer one.
    if (!m_wasShown)
        showNormalPointer();
}

} // namespace ui
