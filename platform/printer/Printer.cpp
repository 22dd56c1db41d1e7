#include "Printer.h"

#include "runtime/Error.h"
#include "runtime/FileCopy.h"
#include "runtime/MessageBox.h"

#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>
#include <cmath>
#include <cstdio>
#include <utility>

namespace prn {
namespace {

[[noreturn]] void printerError(const QString& what)
{
    rt::throwError(errPrinter, QStringLiteral("Error de impresora: %1").arg(what));
}

// The printers' faces stand in through metric-compatible free faces.
QString standIn(const QString& face)
{
    const QString f = face.trimmed().toUpper();
    if (f == u"COURIER NEW" || f == u"COURIER")
        return QStringLiteral("Liberation Mono");
    if (f == u"ARIAL" || f == u"MS SANS SERIF")
        return QStringLiteral("Liberation Sans");
    if (f == u"TIMES NEW ROMAN")
        return QStringLiteral("Liberation Serif");
    return face;
}

QFont qtFont(const Font& f)
{
    QFont q(standIn(f.name));
    q.setPointSizeF(f.size > 0 ? f.size : 10.0);
    q.setBold(f.bold);
    q.setItalic(f.italic);
    q.setStyleHint(QFont::TypeWriter, QFont::PreferMatch);
    return q;
}

// A printer that paints pages through Qt Print Support, for the system's printers and PDF.
class PaintedPrinter : public Printer {
public:
    PaintedPrinter(bool pdf, const QString& target, bool series = false) : m_pdf(pdf), m_series(series), m_target(target)
    {
        if (pdf) {
            m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            m_printer->setOutputFormat(QPrinter::PdfFormat);
            m_printer->setOutputFileName(target);
            m_printer->setPageSize(QPageSize(QPageSize::A4));
            return;
        }
        const QPrinterInfo info = target.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(target);
        if (info.isNull())
            return;  // no printer: every operation fails
        m_printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    }

    void setOrientation(Orientation o) override
    {
        usable();
        m_orientation = o;
        m_printer->setPageOrientation(o == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    }
    Orientation orientation() const override { return m_orientation; }
    void setFont(const Font& f) override
    {
        usable();
        m_font = f;
        if (m_painter.isActive())
            m_painter.setFont(qtFont(f));
    }
    Font font() const override { return m_font; }
    QString fontName() const override
    {
        usable();
        const QString used = QFontInfo(qtFont(m_font)).family();
        // A face served by its stand-in counts as the face asked for.
        return used.compare(standIn(m_font.name), Qt::CaseInsensitive) == 0 ? m_font.name : used;
    }
    int pageWidth() const override { usable(); return toTwips(m_printer->pageLayout().paintRectPixels(m_printer->resolution()).width()); }
    int pageHeight() const override { usable(); return toTwips(m_printer->pageLayout().paintRectPixels(m_printer->resolution()).height()); }
    int currentX() const override { return m_x; }
    int currentY() const override { return m_y; }
    void setCurrentX(int x) override { m_x = x; }
    void setCurrentY(int y) override { m_y = y; }
    int textWidth(const QString& text) const override
    {
        usable();
        return toTwips(QFontMetricsF(qtFont(m_font), m_printer.get()).horizontalAdvance(text));
    }
    int lineHeight() const override
    {
        usable();
        return toTwips(QFontMetricsF(qtFont(m_font), m_printer.get()).height());
    }

    void printLine(const QString& text) override
    {
        begin();
        const int h = lineHeight();
        if (m_y + h > pageHeight() && m_y > 0)
            newPage();
        drawAt(m_x, m_y, text);
        m_y += h;
        m_x = 0;
    }
    void drawText(int x, int y, const QString& text) override
    {
        begin();
        drawAt(x, y, text);
    }
    void drawLine(int x1, int y1, int x2, int y2, int widthTwips) override
    {
        begin();
        m_painter.setPen(QPen(Qt::black, std::max(1, toPx(widthTwips))));
        m_painter.drawLine(toPx(x1), toPx(y1), toPx(x2), toPx(y2));
    }
    void drawRect(const QRect& r, int widthTwips) override
    {
        begin();
        m_painter.setPen(QPen(Qt::black, std::max(1, toPx(widthTwips))));
        m_painter.setBrush(Qt::NoBrush);
        m_painter.drawRect(QRect(toPx(r.x()), toPx(r.y()), toPx(r.width()), toPx(r.height())));
    }
    void drawImage(const QRect& r, const QImage& image) override
    {
        begin();
        m_painter.drawImage(QRect(toPx(r.x()), toPx(r.y()), toPx(r.width()), toPx(r.height())), image);
    }
    void newPage() override
    {
        begin();
        if (!m_printer->newPage())
            printerError(QStringLiteral("no se pudo empezar una página nueva"));
        ++m_page;
        m_x = m_y = 0;
    }
    void endDoc() override
    {
        usable();
        if (m_painter.isActive()) {
            m_painter.end();
            colocar();
        }
        m_page = 0;
        m_x = m_y = 0;
    }
    void killDoc() override
    {
        usable();
        if (m_painter.isActive()) {
            m_printer->abort();
            m_painter.end();
        }
        if (!m_work.isEmpty())
            QFile::remove(m_work);
        m_work.clear();
        m_page = 0;
        m_x = m_y = 0;
    }
    ~PaintedPrinter() override
    {
        if (m_painter.isActive()) {
            m_painter.end();
            rt::ignoreErrors([&] { colocar(); });
        }
    }
    int page() const override { return m_page; }

private:
    void usable() const
    {
        if (!m_printer)
            printerError(m_target.isEmpty() ? QStringLiteral("no hay ninguna impresora instalada")
                                            : QStringLiteral("no se encuentra la impresora '%1'").arg(m_target));
    }
    void begin()
    {
        usable();
        if (m_painter.isActive())
            return;
        if (m_pdf) {
            // The document is painted into a work file of its folder and renamed into place
            // when it ends: a run stopped half-way leaves no half-written file.
            m_final = m_series ? nextFileName() : m_target;
            QTemporaryFile work(m_final + QStringLiteral(".XXXXXX"));
            work.setAutoRemove(false);
            if (!work.open())
                printerError(QStringLiteral("no se pudo escribir '%1'").arg(m_final));
            m_work = work.fileName();
            work.close();
            rt::giveReplacementMode(m_work, m_final);
            m_printer->setOutputFileName(m_work);
        }
        m_printer->setDocName(rt::applicationTitle());
        if (!m_painter.begin(m_printer.get()))
            printerError(m_pdf ? QStringLiteral("no se pudo escribir '%1'").arg(m_target) : QStringLiteral("no se pudo empezar el documento"));
        m_painter.setBackgroundMode(Qt::TransparentMode);
        m_painter.setFont(qtFont(m_font));
        m_page = 1;
    }
    void drawAt(int x, int y, const QString& text)
    {
        m_painter.setFont(qtFont(m_font));
        m_painter.setPen(Qt::black);
        const QFontMetricsF fm(m_painter.font(), m_printer.get());
        m_painter.drawText(QPointF(toPx(x), toPx(y) + fm.ascent()), text);
    }
    // The first name of the series that names no file yet: the target, then the target
    // with "-2", "-3"... before its extension.
    QString nextFileName()
    {
        const QFileInfo fi(m_target);
        const QString suffix = fi.suffix().isEmpty() ? QString() : u'.' + fi.suffix();
        const QString stem = m_target.left(m_target.size() - suffix.size());
        for (;; ++m_seriesNumber) {
            const QString name = m_seriesNumber == 1 ? m_target : stem + u'-' + QString::number(m_seriesNumber) + suffix;
            if (!QFileInfo::exists(name))
                return name;
        }
    }
    // The ended document's work file takes its name, over an older file of that name.
    void colocar()
    {
        if (m_work.isEmpty())
            return;
        const QString work = std::exchange(m_work, QString());
        if (std::rename(QFile::encodeName(work).constData(), QFile::encodeName(m_final).constData()) != 0) {
            QFile::remove(work);
            printerError(QStringLiteral("no se pudo escribir '%1'").arg(m_final));
        }
    }
    double dpi() const { return m_printer->resolution(); }
    int toPx(int twips) const { return int(std::lround(twips * dpi() / 1440.0)); }
    int toTwips(double px) const { return int(std::lround(px * 1440.0 / dpi())); }

    bool m_pdf;
    bool m_series = false;
    int m_seriesNumber = 1;
    QString m_target;
    // A PDF document being painted: its work file and the name it takes when it ends.
    QString m_work, m_final;
    std::unique_ptr<QPrinter> m_printer;
    QPainter m_painter;
    Orientation m_orientation = Orientation::Portrait;
    Font m_font;
    int m_x = 0, m_y = 0, m_page = 0;
};

std::optional<QStringList>& fixedNames()
{
    static std::optional<QStringList> n;
    return n;
}

PrinterPtr& installed()
{
    static PrinterPtr p;
    return p;
}

QString& installedName()
{
    static QString n;
    return n;
}

} // namespace

PrinterPtr systemPrinter(const QString& name) { return std::make_shared<PaintedPrinter>(false, name); }
PrinterPtr pdfPrinter(const QString& path) { return std::make_shared<PaintedPrinter>(true, path); }
PrinterPtr pdfSeriesPrinter(const QString& path) { return std::make_shared<PaintedPrinter>(true, path, true); }

QStringList installedPrinterNames()
{
    return fixedNames() ? *fixedNames() : QPrinterInfo::availablePrinterNames();
}

void setInstalledPrinterNames(std::optional<QStringList> names) { fixedNames() = std::move(names); }

Printer& printer()
{
    if (!installed())
        installed() = systemPrinter();
    return *installed();
}
void installPrinter(PrinterPtr p, const QString& deviceName)
{
    installed() = std::move(p);
    installedName() = deviceName;
}
PrinterPtr installedPrinter() { return installed(); }

QString currentPrinterName()
{
    if (installed() && !installedName().isEmpty())
        return installedName();
    return QPrinterInfo::defaultPrinterName();
}

void selectPrinter(const QString& deviceName)
{
    if (installed() && installedName().trimmed().compare(deviceName.trimmed(), Qt::CaseInsensitive) == 0)
        return;
    installPrinter(systemPrinter(deviceName), deviceName);
}

// ---- recording ----------------------------------------------------------------------------

void RecordingPrinter::check() const
{
    if (m_broken)
        printerError(QStringLiteral("no hay ninguna impresora instalada"));
}

void RecordingPrinter::begin()
{
    check();
    if (m_page == 0) {
        m_page = 1;
        m_documentNames << rt::applicationTitle();
    }
}

void RecordingPrinter::setOrientation(Orientation o)
{
    check();
    m_orientation = o;
    m_records.push_back({Op::Orientation, QString::number(int(o)), m_font, 0, 0, 0, 0, m_page});
}

void RecordingPrinter::setFont(const Font& f)
{
    check();
    m_font = f;
    m_records.push_back({Op::Font, f.name, f, 0, 0, 0, 0, m_page});
}

QString RecordingPrinter::fontName() const
{
    check();
    if (!m_lacking.isEmpty() && m_font.name.compare(m_lacking, Qt::CaseInsensitive) == 0)
        return m_standIn;
    return m_font.name;
}

int RecordingPrinter::pageWidth() const { return m_orientation == Orientation::Portrait ? 11906 : 16838; }
int RecordingPrinter::pageHeight() const { return m_orientation == Orientation::Portrait ? 16838 : 11906; }
int RecordingPrinter::textWidth(const QString& text) const { return int(std::lround(text.size() * m_font.size * 12.0)); }
int RecordingPrinter::lineHeight() const { return int(std::lround(m_font.size * 20.0 * 1.15)); }

void RecordingPrinter::printLine(const QString& text)
{
    begin();
    if (m_y + lineHeight() > pageHeight() && m_y > 0)
        newPage();
    m_records.push_back({Op::Line, text, m_font, m_x, m_y, 0, 0, m_page});
    m_y += lineHeight();
    m_x = 0;
}

void RecordingPrinter::drawText(int x, int y, const QString& text)
{
    begin();
    m_records.push_back({Op::Text, text, m_font, x, y, 0, 0, m_page});
}

void RecordingPrinter::drawLine(int x1, int y1, int x2, int y2, int)
{
    begin();
    m_records.push_back({Op::DrawLine, {}, m_font, x1, y1, x2, y2, m_page});
}

void RecordingPrinter::drawRect(const QRect& r, int)
{
    begin();
    m_records.push_back({Op::Rect, {}, m_font, r.x(), r.y(), r.right(), r.bottom(), m_page});
}

void RecordingPrinter::drawImage(const QRect& r, const QImage&)
{
    begin();
    m_records.push_back({Op::Image, {}, m_font, r.x(), r.y(), r.right(), r.bottom(), m_page});
}

void RecordingPrinter::newPage()
{
    begin();
    ++m_page;
    m_x = m_y = 0;
    m_records.push_back({Op::NewPage, {}, m_font, 0, 0, 0, 0, m_page});
}

void RecordingPrinter::endDoc()
{
    check();
    if (m_page > 0)
        ++m_documents;
    m_records.push_back({Op::EndDoc, {}, m_font, 0, 0, 0, 0, m_page});
    m_page = 0;
    m_x = m_y = 0;
}

void RecordingPrinter::killDoc()
{
    check();
    m_records.push_back({Op::KillDoc, {}, m_font, 0, 0, 0, 0, m_page});
    m_page = 0;
    m_x = m_y = 0;
}

void RecordingPrinter::lackFace(const QString& face, const QString& standIn)
{
    m_lacking = face;
    m_standIn = standIn;
}

std::vector<RecordingPrinter::Record> RecordingPrinter::lines() const
{
    std::vector<Record> out;
    for (const Record& r : m_records)
        if (r.op == Op::Line)
            out.push_back(r);
    return out;
}

ScopedRecordingPrinter::ScopedRecordingPrinter(const QString& deviceName)
    : m_printer(std::make_shared<RecordingPrinter>()), m_previous(installedPrinter()), m_previousName(installedName())
{
    installPrinter(m_printer, deviceName);
}

ScopedRecordingPrinter::~ScopedRecordingPrinter() { installPrinter(m_previous, m_previousName); }

} // namespace prn
