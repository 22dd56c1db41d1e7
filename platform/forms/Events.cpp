/*
 * Runs Qt events on the calling thread, either those pending or for a set time; without an
 * application object both functions return immediately.
 */
#include "Events.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace ui {

void letEventsRun()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void waitLettingEventsRun(int milliseconds)
{
    if (!QCoreApplication::instance())
        return;
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace ui
