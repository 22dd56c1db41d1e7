#pragma once
// The title bar a window manager draws over a window, as the user sees it on an X display.
//
// titleNotWhole(w) tells whether the bar shows the window's title whole, whatever the manager's
// font and buttons: the title is drawn once more on a window far wider than it needs (the
// reference), and the title is whole when every pixel of the reference's lettering is found, in
// one piece, on the window's own bar (a manager cuts a title too wide for its bar, with "…" in
// the place of the letters left out). Only where a window manager manages the display
// (windowManaged()); both bars are grabbed while their window is the active one. asSeen(w) is
// the window's picture with its frame.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QImage>
#include <QMargins>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace rt::testing {

// The program on an X display with a window manager managing it.
inline bool windowManaged()
{
    if (QGuiApplication::platformName() != u"xcb")
        return false;
    QProcess p;
    p.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
    return p.waitForFinished(10000) && p.readAllStandardOutput().contains("window id");
}

namespace titlebar {

inline void pause(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
}

// The sides of the frame the manager puts around a window (of this program or another), as it
// tells X (_NET_FRAME_EXTENTS): left, right, top and bottom; none while it has not.
inline QList<int> frameSides(WId w)
{
    QProcess p;
    p.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(w), QStringLiteral("_NET_FRAME_EXTENTS")});
    p.waitForFinished(10000);
    QList<int> sides;
    for (const QString& n : QString::fromUtf8(p.readAllStandardOutput()).section(u'=', 1).split(u',', Qt::SkipEmptyParts))
        sides << n.trimmed().toInt();
    return sides.size() == 4 ? sides : QList<int>();
}

// The same as margins; none while the manager has not told them.
inline QMargins frameExtents(const QWidget& w)
{
    const QList<int> n = frameSides(w.winId());
    if (n.size() != 4)
        return {};
    return {n[0], n[2], n[1], n[3]};
}

// The window active, its frame there, and the manager's drawing of the frame done.
inline bool activate(QWidget& w)
{
    w.raise();
    w.activateWindow();
    QElapsedTimer t;
    t.start();
    while ((!w.isActiveWindow() || frameExtents(w).top() < 4) && t.elapsed() < 10000) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
    pause(400);
    return w.isActiveWindow();
}

// The frame's strip above the window, as on the screen.
inline QImage bar(const QWidget& w)
{
    const QMargins marco = frameExtents(w);
    if (marco.top() < 4)
        return {};
    const QPoint origen = w.mapToGlobal(QPoint(0, 0));
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, origen.x() - marco.left(), origen.y() - marco.top(),
                     w.width() + marco.left() + marco.right(), marco.top())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The lettering of a bar: the pixels that stand out from their row's background, brighter or
// darker. The background of a row is taken on a wide bar (the reference's), where the
// lettering is a small part of the row: the row's median there.
class Lettering {
public:
    explicit Lettering(const QImage& i) : m_image(i), m_background(i.height())
    {
        for (int y = 0; y < i.height(); ++y) {
            std::vector<int> fila(i.width());
            for (int x = 0; x < i.width(); ++x)
                fila[x] = qGray(i.pixel(x, y));
            std::nth_element(fila.begin(), fila.begin() + fila.size() / 2, fila.end());
            m_background[y] = fila[fila.size() / 2];
        }
    }
    Lettering(const QImage& i, const Lettering& background) : m_image(i), m_background(background.m_background) {}
    bool ink(int x, int y) const { return ink(x, y, y); }
    // The pixel against the background of another row (of a bar drawn a little lower or higher).
    bool ink(int x, int y, int fila) const { return std::abs(qGray(m_image.pixel(x, y)) - m_background[fila]) >= 60; }
    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }

private:
    QImage m_image;
    std::vector<int> m_background;
};

} // namespace titlebar

// The window as the user sees it: under a window manager with its frame and title, from the
// screen; else the window's own picture.
inline QPixmap asSeen(QWidget& w)
{
    if (!windowManaged())
        return w.grab();
    titlebar::activate(w);
    const QMargins m = titlebar::frameExtents(w);
    const QPoint o = w.mapToGlobal(QPoint(0, 0));
    return QGuiApplication::primaryScreen()->grabWindow(0, o.x() - m.left(), o.y() - m.top(), w.width() + m.left() + m.right(),
                                                        w.height() + m.top() + m.bottom());
}

// "" when the window's bar shows its whole title; else what was seen. The window is shown.
inline QString titleNotWhole(QWidget& w)
{
    using namespace titlebar;
    const QString titulo = w.windowTitle();
    // Modal and above the others, so that it is the window the user sees and answers even over
    // a modal window or one that stays on top.
    QDialog referencia;
    referencia.setWindowModality(Qt::ApplicationModal);
    referencia.setWindowFlag(Qt::WindowStaysOnTopHint);
    referencia.setWindowTitle(titulo);
    const int ancho = std::min(QGuiApplication::primaryScreen()->availableGeometry().width() - 40,
                               std::max(900, 3 * QFontMetrics(QApplication::font()).horizontalAdvance(titulo)));
    referencia.resize(ancho, 60);
    referencia.show();
    if (!activate(referencia))
        return QStringLiteral("the reference window did not become active");
    const QImage modelo = bar(referencia);
    referencia.close();
    if (!activate(w))
        return QStringLiteral("the window did not become active");
    const QImage propia = bar(w);
    const auto sinBarra = [](const QWidget& v) {
        const QPoint o = v.mapToGlobal(QPoint(0, 0));
        return QStringLiteral("no title bar over %1 (at %2,%3)").arg(v.windowTitle()).arg(o.x()).arg(o.y());
    };
    if (modelo.isNull())
        return sinBarra(referencia);
    if (propia.isNull())
        return sinBarra(w);

    // The reference's title: the run of lettering around the middle of its bar, far from its
    // icon and its buttons (gaps of a few pixels between letters and words).
    const Lettering r(modelo);
    std::vector<bool> columna(r.width());
    for (int x = 2; x < r.width() - 2; ++x)
        for (int y = 1; y < r.height() - 1 && !columna[x]; ++y)
            columna[x] = r.ink(x, y);
    const int centro = r.width() / 2;
    int medio = -1;
    for (int d = 0; d < r.width() / 4 && medio < 0; ++d)
        medio = columna[centro - d] ? centro - d : columna[centro + d] ? centro + d : -1;
    if (medio < 0)
        return QStringLiteral("no title on the reference bar");
    int desde = medio, hasta = medio;
    for (int x = medio - 1; x >= 0 && desde - x <= 12; --x)
        if (columna[x])
            desde = x;
    for (int x = medio + 1; x < r.width() && x - hasta <= 12; ++x)
        if (columna[x])
            hasta = x;
    std::vector<QPoint> letras;
    for (int x = desde; x <= hasta; ++x)
        for (int y = 1; y < r.height() - 1; ++y)
            if (r.ink(x, y))
                letras.emplace_back(x - desde, y);

    // Found whole on the window's bar, at some place along it (a bar without its border, as
    // over a maximised window, a pixel or two lower or higher).
    const Lettering p(propia, r);
    double mejor = 0;
    for (int dy = -3; dy <= 3; ++dy) {
        for (int x0 = 0; x0 + (hasta - desde) < p.width(); ++x0) {
            int vistas = 0;
            for (const QPoint& l : letras)
                vistas += l.y() + dy >= 0 && l.y() + dy < p.height() && p.ink(x0 + l.x(), l.y() + dy, l.y());
            mejor = std::max(mejor, double(vistas) / double(letras.size()));
        }
    }
    if (mejor >= 0.97)
        return {};
    return QStringLiteral("'%1' is cut on a bar %2 pixels wide: %3% of its lettering (%4 pixels wide) shows in place")
        .arg(titulo)
        .arg(propia.width())
        .arg(qRound(mejor * 100))
        .arg(hasta - desde + 1);
}

} // namespace rt::testing
