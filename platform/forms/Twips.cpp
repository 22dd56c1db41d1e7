#include "Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace ui::twips {

double perPixel()
{
    double dpi = 96.0;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (QScreen* screen = QGuiApplication::primaryScreen())
            if (screen->logicalDotsPerInchX() > 0)
                dpi = screen->logicalDotsPerInchX();
    return 1440.0 / dpi;
}

int toPixels(int twips) { return int(std::lround(twips / perPixel())); }
int fromPixels(int pixels) { return int(std::lround(pixels * perPixel())); }

} // namespace ui::twips

namespace ui {

static QSize screenPixels()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (QScreen* screen = QGuiApplication::primaryScreen())
            return screen->geometry().size();
    return QSize(1024, 768);
}

int screenWidthTwips() { return twips::fromPixels(screenPixels().width()); }
int screenHeightTwips() { return twips::fromPixels(screenPixels().height()); }

} // namespace ui
