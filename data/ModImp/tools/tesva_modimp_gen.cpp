// Builds the print module's shipped files from their reviewable sources:
//
//   tesva_modimp_gen text <source.txt> <target>
//       A UTF-8 text (lines ended by LF or CR LF) written in Windows-1252 with CR LF after
//       every line. A character that Windows-1252 lacks stops the build, naming the line.
//   tesva_modimp_gen bitmap <source.svg> <target.BMP> <dots per inch>
//       An SVG drawing rendered on white at its own size and written as an 8-bit grey bitmap
//       that carries its resolution, so that it prints at the size it was drawn.
//   tesva_modimp_gen icon <source.svg> <target.ico> <pixels>
//       An SVG drawing rendered as a square icon of that size, transparent where it draws nothing.
//
// The same sources always give the same bytes.
#include "runtime/Text.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QBuffer>
#include <QSaveFile>
#include <QSvgRenderer>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

int fail(const QString& message)
{
    std::fprintf(stderr, "tesva_modimp_gen: %s\n", qPrintable(message));
    return 1;
}

bool writeAtomically(const QString& path, const QByteArray& bytes)
{
    QSaveFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
}

int saveImage(const QImage& image, const char* format, const QString& target)
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, format))
            return fail(QStringLiteral("cannot encode %1").arg(target));
    }
    if (!writeAtomically(target, bytes))
        return fail(QStringLiteral("cannot write %1").arg(target));
    return 0;
}

int convertText(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1").arg(source));
    const QByteArray raw = in.readAll();
    const QString text = QString::fromUtf8(raw);
    if (text.toUtf8() != raw)
        return fail(QStringLiteral("%1 is not UTF-8").arg(source));
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();  // the end of the last line, not a line of its own
    QByteArray bytes;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QString line = lines[n];
        if (line.endsWith(u'\r'))
            line.chop(1);
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line[i];
            if (c == u'\r' || c.isSurrogate() || rt::ansiByte(c) < 0)
                return fail(QStringLiteral("%1:%2:%3: U+%4 has no place in Windows-1252")
                                .arg(source)
                                .arg(n + 1)
                                .arg(i + 1)
                                .arg(c.unicode(), 4, 16, QLatin1Char('0')));
            bytes.append(char(rt::ansiByte(c)));
        }
        bytes.append("\r\n");
    }
    if (!writeAtomically(target, bytes))
        return fail(QStringLiteral("cannot write %1").arg(target));
    return 0;
}

int renderBitmap(const QString& source, const QString& target, const QString& dpiText)
{
    bool ok = false;
    const double dpi = dpiText.toDouble(&ok);
    if (!ok || dpi < 10 || dpi > 1200)
        return fail(QStringLiteral("bad resolution '%1'").arg(dpiText));
    QSvgRenderer svg(source);
    if (!svg.isValid())
        return fail(QStringLiteral("%1 is not a drawing that can be rendered").arg(source));
    // The drawing's size: its width and height in millimetres when it gives them.
    QFile f(source);
    f.open(QIODevice::ReadOnly);
    const QByteArray head = f.read(4096);
    auto mm = [&](const char* attribute) -> double {
        const QByteArray key = QByteArray(attribute) + "=\"";
        const qsizetype at = head.indexOf(key);
        if (at < 0)
            return -1;
        const qsizetype start = at + key.size();
        const qsizetype end = head.indexOf('"', start);
        QByteArray v = head.mid(start, end - start);
        if (!v.endsWith("mm"))
            return -1;
        v.chop(2);
        bool good = false;
        const double d = v.toDouble(&good);
        return good ? d : -1;
    };
    const double wmm = mm("width"), hmm = mm("height");
    if (wmm <= 0 || hmm <= 0)
        return fail(QStringLiteral("%1 must give its width and height in mm").arg(source));
    const int w = int(std::lround(wmm / 25.4 * dpi));
    const int h = int(std::lround(hmm / 25.4 * dpi));
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        svg.render(&p, QRectF(0, 0, w, h));
    }
    QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    QList<QRgb> palette;
    for (int i = 0; i < 256; ++i)
        palette << qRgb(i, i, i);
    QImage indexed(w, h, QImage::Format_Indexed8);
    indexed.setColorTable(palette);
    for (int y = 0; y < h; ++y)
        std::memcpy(indexed.scanLine(y), grey.constScanLine(y), size_t(w));
    const int dpm = int(std::lround(dpi / 0.0254));
    indexed.setDotsPerMeterX(dpm);
    indexed.setDotsPerMeterY(dpm);
    return saveImage(indexed, "BMP", target);
}

int renderIcon(const QString& source, const QString& target, const QString& sizeText)
{
    bool ok = false;
    const int size = sizeText.toInt(&ok);
    if (!ok || size < 16 || size > 256)
        return fail(QStringLiteral("bad icon size '%1'").arg(sizeText));
    QSvgRenderer svg(source);
    if (!svg.isValid())
        return fail(QStringLiteral("%1 is not a drawing that can be rendered").arg(source));
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, true);
        svg.render(&p, QRectF(0, 0, size, size));
    }
    return saveImage(image, "ICO", target);
}

// Qt's own notes (a missing runtime folder and the like) are no business of the build.
void quiet(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int main(int argc, char** argv)
{
    const QStringList args = [&] {
        QStringList a;
        for (int i = 1; i < argc; ++i)
            a << QString::fromLocal8Bit(argv[i]);
        return a;
    }();
    if (args.size() == 3 && args[0] == u"text")
        return convertText(args[1], args[2]);
    if (args.size() == 4 && (args[0] == u"bitmap" || args[0] == u"icon")) {
        // Fonts need a GUI application; no screen is needed.
        qInstallMessageHandler(quiet);
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        return args[0] == u"bitmap" ? renderBitmap(args[1], args[2], args[3]) : renderIcon(args[1], args[2], args[3]);
    }
    return fail(QStringLiteral("usage: text <source> <target> | bitmap <source.svg> <target.BMP> <dpi> | icon <source.svg> <target.ico> <pixels>"));
}
