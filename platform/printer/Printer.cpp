/*
 * Prints text, lines, boxes and images as PDF pages, into files or through a system print queue,
 * and can record the drawing calls instead. The painting printer collects drawings given in twips;
 * when the page ends it fits them into the printable area and paints them into a work file. Ending
 * the document renames that file into place or submits it to the queue. A system printer looks up
 * its queue on first use and forgets it after the document, so the next one asks again. A single
 * slot holds the printer in use; while it is empty the default printer serves.
 */
#include "Printer.h"

#include "PrintSystem.h"
#include "runtime/Error.h"
#include "runtime/FileCopy.h"
#include "runtime/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryFile>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace prn {
namespace {

using reason::euskera;

// Written by fallo() alone and not cleared by a later success, so lastFailure() tells of the
// latest failure, not of whether the last document went well.
Failure& ultimoFallo()
{
    static Failure f;
    return f;
}

// A failure of the printer (or of the file) `quien`, and why.
[[noreturn]] void fallo(const QString& quien, const QString& porque, bool fichero = false)
{
    // Stored before the throw, so that whoever catches the error can still ask lastFailure() for
    // the parts of the message. With `fichero` set, `porque` is ignored and the reason is that the
    // file cannot be written.
    ultimoFallo() = {quien, fichero ? reason::cannotWrite() : porque};
    rt::throwError(errPrinter, fichero ? fileFailureText(quien) : failureText(ultimoFallo()));
}

// The printers' faces stand in through metric-compatible free faces.
QString standIn(const QString& face)
{
    // Only the comparison trims and ignores case: " arial " becomes "Liberation Sans", while a
    // face not listed here goes back exactly as it was given.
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
    // Qt takes only sizes above zero, so a size of zero or less becomes 10 points.
    q.setPointSizeF(f.size > 0 ? f.size : 10.0);
    q.setBold(f.bold);
    q.setItalic(f.italic);
    // When the family is not installed, the hint steers Qt towards a typewriter face, which keeps
    // text aligned by columns readable.
    q.setStyleHint(QFont::TypeWriter, QFont::PreferMatch);
    return q;
}

// The part of an image that is not white (nor transparent), in its pixels; empty when none.
QRect tinta(const QImage& origen)
{
    // The scans below read rows as arrays of QRgb, which holds only for 32-bit pixels; other
    // formats are converted first.
    const QImage img = origen.format() == QImage::Format_ARGB32 || origen.format() == QImage::Format_RGB32
                           ? origen
                           : origen.convertToFormat(QImage::Format_ARGB32);
    const bool alfa = img.hasAlphaChannel();
    // Near white counts as white: a pixel is ink when at least one channel is below 250 and, if
    // the image has alpha, its alpha is above 8. So (252, 251, 255) is paper and (249, 255, 255)
    // is ink.
    auto entintado = [&](QRgb c) { return (!alfa || qAlpha(c) > 8) && (qRed(c) < 250 || qGreen(c) < 250 || qBlue(c) < 250); };
    int arriba = -1, abajo = -1;
    for (int y = 0; y < img.height() && arriba < 0; ++y) {
        const auto* fila = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (entintado(fila[x])) {
                arriba = y;
                break;
            }
    }
    if (arriba < 0)
        return {};
    // A row with ink exists by now, so this scan stops at `arriba` at the latest and `abajo` is
    // always found.
    for (int y = img.height() - 1; y >= arriba && abajo < 0; --y) {
        const auto* fila = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (entintado(fila[x])) {
                abajo = y;
                break;
            }
    }
    // The two edges only move outwards: once `izquierda` is 40, later rows test just columns 0 to
    // 39, and likewise on the right. Rows above and below the ink are not read again.
    int izquierda = img.width(), derecha = -1;
    for (int y = arriba; y <= abajo; ++y) {
        const auto* fila = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < izquierda; ++x)
            if (entintado(fila[x])) {
                izquierda = x;
                break;
            }
        for (int x = img.width() - 1; x > derecha; --x)
            if (entintado(fila[x])) {
                derecha = x;
                break;
            }
    }
    // QRect built from two points includes both corners, so ink from column 10 to column 29 gives
    // a width of 20.
    return QRect(QPoint(izquierda, arriba), QPoint(derecha, abajo));
}

// The margins no page content goes into, in points: what the printer cannot print on, and at
// least the ten points a PDF file keeps, so that the pages of a printer that prints to the edge
// are those of the PDF file.
constexpr double kMargenMinimo = 10.0;

// Example: a printer with margins left 12, top 18, right 12 and bottom 36 gets 36 on the left and
// right and 12 at the top and bottom in landscape. The minimum is applied last, so a margin of 4
// becomes 10 in both orientations.
QMarginsF margenesPagina(const QMarginsF& impresora, Orientation o)
{
    QMarginsF m = impresora;
    if (o == Orientation::Landscape) {
        // The sheet turns one way or the other: each side keeps the wider of the two it can take.
        const double lados = std::max(m.top(), m.bottom()), cabeza = std::max(m.left(), m.right());
        m = QMarginsF(lados, cabeza, lados, cabeza);
    }
    return QMarginsF(std::max(kMargenMinimo, m.left()), std::max(kMargenMinimo, m.top()),
                     std::max(kMargenMinimo, m.right()), std::max(kMargenMinimo, m.bottom()));
}

// A printer that paints pages through Qt Print Support into a PDF document: the document
// itself for a PDF file, a work file handed to the print system's queue for a system printer.
// The drawing of a page is kept until the page ends and then painted, moved and scaled into
// the printable area as far as it must be.
class PaintedPrinter : public Printer {
public:
    // System paints for a queue, Pdf for one fixed file name, and PdfSeries for a new name per
    // document (nextFileName). Only System has to look anything up before it can measure or draw.
    enum class Kind { System, Pdf, PdfSeries };

    PaintedPrinter(Kind kind, const QString& target) : m_kind(kind), m_target(target)
    {
        if (kind != Kind::System)
            crearDispositivo();  // a PDF file: its page is known from the start
    }

    void setOrientation(Orientation o) override
    {
        // The printer has to be settled first: the page layout is built from its margins, which
        // asentar() fetches. The orientation stays for later documents until it is set again.
        usable();
        m_orientation = o;
        ponerPagina();
    }
    Orientation orientation() const override { return m_orientation; }
    void setFont(const Font& f) override
    {
        usable();
        m_font = f;
    }
    Font font() const override { return m_font; }
    QString fontName() const override
    {
        usable();
        const QString used = QFontInfo(qtFont(m_font)).family();
        // A face served by its stand-in counts as the face asked for.
        return used.compare(standIn(m_font.name), Qt::CaseInsensitive) == 0 ? m_font.name : used;
    }
    // Width and height are those of the printable area, not of the sheet: A4 upright with margins
    // of 10 points is about 11500 twips wide. Coordinate 0,0 is the corner of that area.
    int pageWidth() const override { usable(); return toTwips(area().width()); }
    int pageHeight() const override { usable(); return toTwips(area().height()); }
    int currentX() const override { return m_x; }
    int currentY() const override { return m_y; }
    void setCurrentX(int x) override { m_x = x; }
    void setCurrentY(int y) override { m_y = y; }
    int textWidth(const QString& text) const override
    {
        usable();
        return toTwips(QFontMetricsF(qtFont(m_font), dispositivo()).horizontalAdvance(text));
    }
    int lineHeight() const override
    {
        usable();
        return toTwips(QFontMetricsF(qtFont(m_font), dispositivo()).height());
    }

    void printLine(const QString& text) override
    {
        begin();
        const int h = lineHeight();
        // The test on m_y keeps a line taller than the page from starting a new page for ever: at
        // the top it is drawn anyway and shrunk to fit when the page is painted. After a page
        // break the line starts at x 0.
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
        Paso p;
        p.tipo = Paso::Linea;
        p.a = QPointF(toPx(x1), toPx(y1));
        p.b = QPointF(toPx(x2), toPx(y2));
        // A pen is at least one device pixel wide, so a width of 0 still draws a line.
        p.pluma = std::max(1, toPx(widthTwips));
        m_pasos.push_back(std::move(p));
    }
    void drawRect(const QRect& r, int widthTwips) override
    {
        begin();
        Paso p;
        p.tipo = Paso::Rectangulo;
        p.rect = QRectF(toPx(r.x()), toPx(r.y()), toPx(r.width()), toPx(r.height()));
        p.pluma = std::max(1, toPx(widthTwips));
        m_pasos.push_back(std::move(p));
    }
    void drawImage(const QRect& r, const QImage& image) override
    {
        begin();
        Paso p;
        p.tipo = Paso::Imagen;
        p.rect = QRectF(toPx(r.x()), toPx(r.y()), toPx(r.width()), toPx(r.height()));
        p.imagen = image;
        m_pasos.push_back(std::move(p));
    }
    void newPage() override
    {
        // Called with no document open, this starts one, so the document then has a blank first
        // page and drawing goes on at page 2.
        begin();
        pintarPagina();
        // The layout is set again just before the new page starts, so that an orientation chosen
        // since the last one applies to it.
        m_pdf->setPageLayout(m_pagina);
        if (!m_pdf->newPage())
            fallo(destination(), euskera() ? QStringLiteral("ezin izan da orri berria hasi")
                                           : QStringLiteral("no se pudo empezar una página nueva"));
        ++m_page;
        m_x = m_y = 0;
    }
    void endDoc() override
    {
        usable();
        // Read before end() makes the painter inactive: it decides below between delivering the
        // document and merely letting go of the settled printer.
        const bool dibujado = m_painter.isActive();
        if (dibujado) {
            pintarPagina();
            m_painter.end();
            cerrarDocumento();
        }
        // Reset before the delivery because entregar() can throw: after a refusal the printer must
        // be ready for a new document. The job name lives on in m_documento, which the delivery
        // uses.
        m_page = 0;
        m_x = m_y = 0;
        m_jobName.clear();
        if (dibujado)
            entregar();
        else
            descartarTrabajo();
    }
    void killDoc() override
    {
        // The drawings of the open page are dropped unpainted. The painter then ends before its
        // PDF device is destroyed in cerrarDocumento(), since a painter must not outlive its
        // device.
        m_pasos.clear();
        if (m_painter.isActive())
            m_painter.end();
        cerrarDocumento();
        m_page = 0;
        m_x = m_y = 0;
        m_jobName.clear();
        descartarTrabajo();
    }
    ~PaintedPrinter() override
    {
        if (m_painter.isActive()) {
            // A document still open is finished and delivered as endDoc() would do it, but errors
            // are swallowed: an exception leaving a destructor would end the program.
            rt::ignoreErrors([&] { pintarPagina(); });
            m_painter.end();
            cerrarDocumento();
            rt::ignoreErrors([&] { entregar(); });
        }
        if (m_kind == Kind::System && !m_work.isEmpty())
            QFile::remove(m_work);
        soltarRechazado();
    }
    int page() const override { return m_page; }
    void prepare() override
    {
        usable();
        // A PDF file's folder must take its work file: found now, before anything is drawn.
        if (m_kind != Kind::System && !m_painter.isActive()) {
            // The probe is created beside the target, where begin() puts the real work file, and
            // QTemporaryFile deletes it again on leaving the block.
            QTemporaryFile prueba(QFileInfo(m_target).absoluteFilePath() + QStringLiteral(".XXXXXX"));
            if (!prueba.open())
                fallo(m_target, {}, true);
        }
    }
    void setJobName(const QString& name) override { m_jobName = name; }
    // For a system printer this is the queue found while a document is settled, and the name it
    // was created with otherwise, which is empty for the default printer.
    QString destination() const override
    {
        if (m_kind != Kind::System)
            return m_final.isEmpty() ? m_target : m_final;
        return m_cola.isEmpty() ? m_target : m_cola;
    }
    QStringList filesWritten() const override { return m_escritos; }
    // Passes the refused file to the caller, who must then delete it. A file not fetched is
    // deleted when the next document begins or the printer is destroyed.
    QString takeRefused() override { return std::exchange(m_rechazado, QString()); }
    std::vector<HandedDocument> documentsHanded() const override { return m_entregados; }

private:
    // One drawing of the page being built, in device pixels.
    struct Paso {
        enum Tipo { Texto, Linea, Rectangulo, Imagen } tipo = Texto;
        QFont fuente;
        QPointF a, b;
        QRectF rect;
        QString texto;
        QImage imagen;
        int pluma = 1;
    };

    // A system printer settles its printer and paper for the document now; a PDF file is ready.
    void usable() const { const_cast<PaintedPrinter*>(this)->asentar(); }
    void asentar()
    {
        // The measuring device doubles as the mark of a settled printer. PDF printers create it in
        // their constructor and so never reach the lookup; soltar() removes it so that the next
        // use looks up the queue again.
        if (m_medidor)
            return;
        const PrinterList lista = printSystem().printers();
        if (!lista.error.isEmpty())
            fallo(m_target, lista.error);
        QString cola;
        if (m_target.trimmed().isEmpty()) {
            cola = lista.defaultName;
            if (cola.isEmpty())
                fallo(QString(), lista.names.isEmpty() ? reason::noPrinters() : reason::noDefault());
        } else {
            cola = lista.find(m_target);
            if (cola.isEmpty())
                fallo(m_target, reason::notInstalled());
        }
        // A queue set to take nothing is known now, before anything is drawn for it.
        if (lista.notAccepting.contains(cola))
            fallo(cola, reason::notAccepting());
        // The margins come before crearDispositivo(), which lays out the page with them. A printer
        // that does not tell its margins counts as having none, and margenesPagina() raises them
        // to the minimum.
        m_margenesImpresora = printSystem().margins(cola).value_or(QMarginsF());
        m_cola = cola;
        crearDispositivo();
    }
    void crearDispositivo()
    {
        // Text is measured on a PDF device of the document's resolution until the document
        // begins (no printer of the system is asked anything).
        m_medidor = std::make_unique<QPdfWriter>(&m_bufferMedidor);
        m_medidor->setResolution(kResolucion);
        ponerPagina();
    }
    // A4 in the orientation, inside the margins the printer cannot print on (at least those of
    // a PDF file).
    void ponerPagina()
    {
        m_pagina = QPageLayout(QPageSize(QPageSize::A4),
                               m_orientation == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                               margenesPagina(m_margenesImpresora, m_orientation), QPageLayout::Point);
        if (m_medidor)
            m_medidor->setPageLayout(m_pagina);
    }
    // Measures on the document's own device once there is one. Both devices have the same
    // resolution, so widths asked for before and after the first drawing agree.
    QPaintDevice* dispositivo() const
    {
        return m_pdf ? static_cast<QPaintDevice*>(m_pdf.get()) : static_cast<QPaintDevice*>(m_medidor.get());
    }
    QRectF area() const { return QRectF(m_pagina.paintRectPixels(kResolucion)); }
    void cerrarDocumento()
    {
        // The writer goes first because it writes into m_fichero; closing the file under it would
        // break that.
        m_pdf.reset();
        m_fichero.close();
    }

    void begin()
    {
        // Settling comes before the check for an open document; it returns at once while the
        // printer is still settled. Everything after the check runs only for the first drawing of
        // a document.
        usable();
        if (m_painter.isActive())
            return;
        soltarRechazado();
        // The document is painted into a work file and, for a PDF file, renamed into place when
        // it ends: a run stopped half-way leaves no half-written file.
        m_final = m_kind == Kind::PdfSeries ? nextFileName() : m_target;
        // A PDF file's work file lies in the target's own folder, so that the final rename stays
        // within one file system, which std::rename needs.
        const QString plantilla = m_kind == Kind::System ? QDir::tempPath() + QStringLiteral("/tesva-XXXXXX.pdf")
                                                         : m_final + QStringLiteral(".XXXXXX");
        QTemporaryFile work(plantilla);
        // The QTemporaryFile only reserves a unique name. Without this its destructor would delete
        // the file that m_fichero opens again below.
        work.setAutoRemove(false);
        if (!work.open()) {
            if (m_kind == Kind::System)
                fallo(m_cola, euskera() ? QStringLiteral("ezin izan da lan-fitxategia sortu")
                                        : QStringLiteral("no se pudo crear el fichero de trabajo"));
            fallo(m_final, {}, true);
        }
        m_work = work.fileName();
        work.close();
        if (m_kind != Kind::System)
            rt::giveReplacementMode(m_work, m_final);
        m_documento = m_jobName.isEmpty() ? rt::applicationTitle() : m_jobName;
        m_fichero.setFileName(m_work);
        if (m_fichero.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            m_pdf = std::make_unique<QPdfWriter>(&m_fichero);
            m_pdf->setResolution(kResolucion);
            m_pdf->setPageLayout(m_pagina);
            m_pdf->setTitle(m_documento);
            m_pdf->setCreator(rt::applicationTitle());
        }
        // Whichever step failed, everything is undone before the throw: m_work is emptied so that
        // no later call takes the file for a finished document.
        if (!m_pdf || !m_painter.begin(m_pdf.get())) {
            cerrarDocumento();
            QFile::remove(m_work);
            m_work.clear();
            if (m_kind == Kind::System)
                fallo(m_cola, euskera() ? QStringLiteral("ezin izan da dokumentua hasi")
                                        : QStringLiteral("no se pudo empezar el documento"));
            fallo(m_final, {}, true);
        }
        m_painter.setBackgroundMode(Qt::TransparentMode);
        m_page = 1;
    }
    void drawAt(int x, int y, const QString& text)
    {
        Paso p;
        p.tipo = Paso::Texto;
        p.fuente = qtFont(m_font);
        p.a = QPointF(toPx(x), toPx(y));
        p.texto = text;
        m_pasos.push_back(std::move(p));
    }

    // The inked part of one drawing, in device pixels.
    QRectF tintaDe(const Paso& p) const
    {
        switch (p.tipo) {
        case Paso::Texto: {
            // Blanks at either end carry no ink. For "  ab " i is 2 and j is 4, so the box runs
            // from the end of the second blank to the end of the b. Text that is empty or all
            // blanks has no box.
            const qsizetype i = std::find_if(p.texto.begin(), p.texto.end(), [](QChar c) { return !c.isSpace(); }) -
                                p.texto.begin();
            if (i == p.texto.size())
                return {};
            qsizetype j = p.texto.size();
            // Cannot run off the start: the check above made sure that there is a character which
            // is not a space.
            while (p.texto.at(j - 1).isSpace())
                --j;
            const QFontMetricsF fm(p.fuente, dispositivo());
            const double izquierda = p.a.x() + fm.horizontalAdvance(p.texto.left(i));
            return QRectF(izquierda, p.a.y(), p.a.x() + fm.horizontalAdvance(p.texto.left(j)) - izquierda, fm.height());
        }
        case Paso::Linea: {
            // Half the pen lies on either side of the line. This also gives a level line, whose
            // two ends share one y, a box with some height, which fitTransform() would otherwise
            // take for empty.
            const double m = p.pluma / 2.0;
            return QRectF(p.a, p.b).normalized().adjusted(-m, -m, m, m);
        }
        case Paso::Rectangulo: {
            const double m = p.pluma / 2.0;
            return p.rect.normalized().adjusted(-m, -m, m, m);
        }
        case Paso::Imagen: {
            const QRect t = tinta(p.imagen);
            if (t.isEmpty() || p.imagen.isNull())
                return {};
            // Image pixels are scaled to the target rectangle. For an image 100 pixels wide drawn
            // 400 wide, sx is 4, and ink from pixel 10 with a width of 20 covers 40 to 120 from
            // the left edge. A null image has returned above, so there is no division by zero.
            const double sx = p.rect.width() / p.imagen.width(), sy = p.rect.height() / p.imagen.height();
            return QRectF(p.rect.x() + t.x() * sx, p.rect.y() + t.y() * sy, t.width() * sx, t.height() * sy);
        }
        }
        return {};
    }
    // The page's drawings, moved and scaled as far as they must be to lie inside the area.
    void pintarPagina()
    {
        if (m_pasos.empty())
            return;
        // Drawings without ink give a null rectangle, which the union ignores. Trailing blanks or
        // the white border of an image may thus pass the edge of the area without shrinking the
        // page.
        QRectF caja;
        for (const Paso& p : m_pasos)
            caja |= tintaDe(p);
        m_painter.save();
        // One transform serves the whole page, so the drawings keep their places relative to each
        // other. That is why painting waits until the page's last drawing is known.
        m_painter.setTransform(fitTransform(caja, area().size()));
        for (const Paso& p : m_pasos) {
            switch (p.tipo) {
            case Paso::Texto: {
                m_painter.setFont(p.fuente);
                m_painter.setPen(Qt::black);
                const QFontMetricsF fm(p.fuente, dispositivo());
                // The stored y is the top of the line, while QPainter places text by its baseline;
                // the ascent makes up the difference.
                m_painter.drawText(QPointF(p.a.x(), p.a.y() + fm.ascent()), p.texto);
                break;
            }
            case Paso::Linea:
                m_painter.setPen(QPen(Qt::black, p.pluma));
                m_painter.drawLine(p.a, p.b);
                break;
            case Paso::Rectangulo:
                m_painter.setPen(QPen(Qt::black, p.pluma));
                m_painter.setBrush(Qt::NoBrush);
                m_painter.drawRect(p.rect);
                break;
            case Paso::Imagen:
                m_painter.drawImage(p.rect, p.imagen);
                break;
            }
        }
        m_painter.restore();
        m_pasos.clear();
    }
    // The ended document into place: a PDF file under its name, a system printer's to its queue.
    void entregar()
    {
        // Taken out of the member at once, so that neither a second call nor the destructor
        // handles the same file again, even if the delivery throws.
        const QString work = std::exchange(m_work, QString());
        if (work.isEmpty())
            return;
        if (m_kind == Kind::System) {
            const QString cola = std::exchange(m_cola, QString());
            int trabajo = 0;
            // submit() must be done with the file when it returns, because an accepted document's
            // work file is deleted just below.
            const QString porque = printSystem().submit(cola, work, m_documento, trabajo);
            // Done for acceptance and refusal alike, and before the throw: the next document must
            // look up its printer afresh in both cases.
            soltar();
            if (porque.isEmpty()) {
                QFile::remove(work);
                m_entregados.push_back({cola, trabajo, m_documento});
                return;
            }
            // Kept, so that it can go elsewhere (takeRefused).
            m_rechazado = work;
            fallo(cola, porque);
        }
        // std::rename replaces an existing file in one step on POSIX systems, whereas
        // QFile::rename refuses to. If it fails, the file already under that name stays as it was
        // and only the work file is removed.
        if (std::rename(QFile::encodeName(work).constData(), QFile::encodeName(m_final).constData()) != 0) {
            QFile::remove(work);
            fallo(m_final, {}, true);
        }
        m_escritos << m_final;
    }
    void descartarTrabajo()
    {
        if (!m_work.isEmpty())
            QFile::remove(m_work);
        m_work.clear();
        if (m_kind == Kind::System)
            soltar();
    }
    void soltarRechazado()
    {
        if (!m_rechazado.isEmpty())
            QFile::remove(std::exchange(m_rechazado, QString()));
    }
    // A system printer's next document settles its printer again.
    void soltar()
    {
        if (m_kind != Kind::System)
            return;
        // Done for system printers only. A PDF printer makes its measuring device once, and
        // without it asentar() would search for a queue named like the file.
        m_medidor.reset();
        m_cola.clear();
    }
    // The first name of the series: the target, then the first of the target with "-2",
    // "-3"... before its extension that names no file yet.
    QString nextFileName()
    {
        // The first document takes the target name even if such a file exists, and replaces it;
        // only later names are checked. With "a.pdf" the second document goes to "a-2.pdf", or to
        // "a-3.pdf" if that one exists.
        if (m_seriesNumber == 1) {
            ++m_seriesNumber;
            return m_target;
        }
        const QFileInfo fi(m_target);
        const QString suffix = fi.suffix().isEmpty() ? QString() : u'.' + fi.suffix();
        const QString stem = m_target.left(m_target.size() - suffix.size());
        // The number found is not stepped past on return. It is tested again for the next
        // document, so a number whose document was killed is used again, while a written file
        // makes the loop move on.
        for (;; ++m_seriesNumber) {
            const QString name = stem + u'-' + QString::number(m_seriesNumber) + suffix;
            if (!QFileInfo::exists(name))
                return name;
        }
    }
    static constexpr int kResolucion = 1200;
    double dpi() const { return kResolucion; }
    // There are 1440 twips to the inch and 1200 pixels: 15 twips are 12.5 pixels and round to 13,
    // which toTwips() turns into 16. Converting there and back can thus be off by one.
    int toPx(int twips) const { return int(std::lround(twips * dpi() / 1440.0)); }
    int toTwips(double px) const { return int(std::lround(px * 1440.0 / dpi())); }

    Kind m_kind;
    int m_seriesNumber = 1;
    QString m_target;
    // The document being painted: its work file and, for a PDF file, the name it takes.
    QString m_work, m_final;
    QStringList m_escritos;
    // A system printer's last document, which its queue did not take.
    QString m_rechazado;
    // The documents handed to the print system's queues, in order.
    std::vector<HandedDocument> m_entregados;
    // A system printer's document: the printer it goes to and what it cannot print on.
    QString m_cola;
    QMarginsF m_margenesImpresora;
    QString m_jobName, m_documento;
    QPageLayout m_pagina;
    // Declared before the writer that uses it, since members are destroyed in reverse order.
    QBuffer m_bufferMedidor;
    std::unique_ptr<QPdfWriter> m_medidor;
    // The document being painted, into its work file.
    QFile m_fichero;
    std::unique_ptr<QPdfWriter> m_pdf;
    // The order of file, writer and painter matters: destruction runs backwards, so the painter
    // goes first, then its device, then the file underneath.
    QPainter m_painter;
    std::vector<Paso> m_pasos;
    Orientation m_orientation = Orientation::Portrait;
    Font m_font;
    int m_x = 0, m_y = 0, m_page = 0;
};

// Null means that no printer was chosen, and printer() then falls back on the default one.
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

QTransform fitTransform(const QRectF& caja, const QSizeF& area)
{
    // A page without ink is left where it is, which also avoids dividing by a zero width or
    // height.
    if (caja.isEmpty())
        return {};
    // The 1.0 in the list means that content is shrunk to fit but never enlarged.
    const double s = std::min({1.0, area.width() / caja.width(), area.height() / caja.height()});
    auto mover = [s](double desde, double largo, double sitio) {
        // Clamps the start into the area, then subtracts where scaling alone would put it. In an
        // area 900 wide, a box at 700 with width 300 keeps scale 1 and moves by -100 to start at
        // 600. A box at -50 with width 1000 gets scale 0.9 and moves by 45 to start at 0.
        return std::clamp(desde, 0.0, std::max(0.0, sitio - largo * s)) - desde * s;
    };
    return QTransform(s, 0, 0, s, mover(caja.x(), caja.width(), area.width()), mover(caja.y(), caja.height(), area.height()));
}

// Nothing is asked of the print system here; a name that does not exist fails at the first use
// that needs the printer.
PrinterPtr systemPrinter(const QString& name) { return std::make_shared<PaintedPrinter>(PaintedPrinter::Kind::System, name); }
PrinterPtr pdfPrinter(const QString& path) { return std::make_shared<PaintedPrinter>(PaintedPrinter::Kind::Pdf, path); }
PrinterPtr pdfSeriesPrinter(const QString& path)
{
    return std::make_shared<PaintedPrinter>(PaintedPrinter::Kind::PdfSeries, path);
}

QStringList installedPrinterNames() { return printSystem().printers().names; }

void setInstalledPrinterNames(std::optional<QStringList> names)
{
    // The optional tells "nothing saved" from a saved pointer that is null. Only the first of
    // several calls saves: after names A, then names B, then none, the system from before A is
    // back.
    static std::optional<std::shared_ptr<PrintSystem>> antes;
    if (!names) {
        if (antes)
            installPrintSystem(*antes);
        antes.reset();
        return;
    }
    if (!antes)
        antes = installedPrintSystem();
    auto fijo = std::make_shared<FakePrintSystem>();
    fijo->names = *names;
    installPrintSystem(fijo);
}

Failure lastFailure() { return ultimoFallo(); }

QString fileFailureText(const QString& path)
{
    return (euskera() ? QStringLiteral("Ezin da '%1' fitxategia idatzi.") : QStringLiteral("No se puede escribir el fichero '%1'."))
        .arg(path);
}

QString failureText(const Failure& f)
{
    if (f.printer.isEmpty())
        return (euskera() ? QStringLiteral("Ezin da inprimatu: %1.") : QStringLiteral("No se puede imprimir: %1.")).arg(f.why);
    // Both values go into one arg() call, which fills them in a single pass; in chained calls a
    // "%2" inside a printer's name would be replaced by the reason.
    return (euskera() ? QStringLiteral("Ezin da '%1' inprimagailuan inprimatu: %2.")
                      : QStringLiteral("No se puede imprimir en la impresora '%1': %2."))
        .arg(f.printer, f.why);
}

// The installed printer is held by the slot, so a reference kept from here can dangle once another
// printer is installed. Fetch it again rather than store it.
Printer& printer()
{
    if (installed())
        return *installed();
    // The default printer of the moment, settled anew for each document.
    static PrinterPtr predeterminada = systemPrinter();
    return *predeterminada;
}
void installPrinter(PrinterPtr p, const QString& deviceName)
{
    installed() = std::move(p);
    installedName() = deviceName;
}
PrinterPtr installedPrinter() { return installed(); }
QString installedPrinterName() { return installedName(); }

QString currentPrinterName()
{
    // A printer installed without a name does not count here; the system's default name is
    // returned then.
    if (installed() && !installedName().isEmpty())
        return installedName();
    return printSystem().printers().defaultName;
}

void selectPrinter(const QString& deviceName)
{
    // Choosing the same printer again keeps the object, with its font, its orientation and any
    // open document. Another name replaces it, and if nobody else holds the old one, its
    // destructor delivers the document still open.
    if (installed() && samePrinter(installedName(), deviceName))
        return;
    installPrinter(systemPrinter(deviceName), deviceName);
}

// ---- recording ----------------------------------------------------------------------------

void RecordingPrinter::check() const
{
    if (m_broken)
        fallo(m_destination, m_destination.isEmpty() ? reason::noPrinters() : reason::notInstalled());
}

void RecordingPrinter::begin()
{
    check();
    // Page 0 means that no document is open. Setting a font or the orientation does not come
    // through here, so those records carry page 0 when made before the first drawing.
    if (m_page == 0) {
        m_page = 1;
        m_documentNames << (m_jobName.isEmpty() ? rt::applicationTitle() : m_jobName);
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

// The whole A4 sheet in twips with no margins taken off, so more fits on a page here than on a
// painting printer.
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
    // QRect's right() and bottom() are the last points inside: a rectangle at x 100 with width 50
    // is recorded as 100 to 149.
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
    // Counted up before the record is made, so a NewPage record carries the number of the page it
    // starts.
    ++m_page;
    m_x = m_y = 0;
    m_records.push_back({Op::NewPage, {}, m_font, 0, 0, 0, 0, m_page});
}

void RecordingPrinter::endDoc()
{
    check();
    // Ending without having drawn leaves an EndDoc record with page 0 but does not count as a
    // document.
    if (m_page > 0)
        ++m_documents;
    m_records.push_back({Op::EndDoc, {}, m_font, 0, 0, 0, 0, m_page});
    m_page = 0;
    m_x = m_y = 0;
    m_jobName.clear();
}

void RecordingPrinter::killDoc()
{
    check();
    // A killed document is not counted, but the name that begin() noted for it stays in the list
    // of names.
    m_records.push_back({Op::KillDoc, {}, m_font, 0, 0, 0, 0, m_page});
    m_page = 0;
    m_x = m_y = 0;
    m_jobName.clear();
}

void RecordingPrinter::lackFace(const QString& face, const QString& standIn)
{
    m_lacking = face;
    m_standIn = standIn;
}

// Returns copies of what printLine() recorded, in order; text placed with drawText() is not among
// them.
std::vector<RecordingPrinter::Record> RecordingPrinter::lines() const
{
    std::vector<Record> out;
    for (const Record& r : m_records)
        if (r.op == Op::Line)
            out.push_back(r);
    return out;
}

// The previous printer and its name are read before the body installs the new one. Nested scopes
// must end in reverse order, or an outer printer would be put back too early.
ScopedRecordingPrinter::ScopedRecordingPrinter(const QString& deviceName)
    : m_printer(std::make_shared<RecordingPrinter>()), m_previous(installedPrinter()), m_previousName(installedName())
{
    installPrinter(m_printer, deviceName);
}

ScopedRecordingPrinter::~ScopedRecordingPrinter() { installPrinter(m_previous, m_previousName); }

} // namespace prn
