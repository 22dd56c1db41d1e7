#pragma once
// The printer as the programs use it: one document at a time, pages of a given orientation,
// text in a chosen font at positions in twips from the top-left corner of the printable area,
// lines, rectangles and images, and line-by-line printing that moves down by one line and
// continues on a new page when the page is full.
//
// A document is named after the program's title (rt::applicationTitle) when it begins, unless
// a name was given for it (setJobName).
//
// Back-ends: the system's printers (the default one of the moment unless one is named), a PDF
// file, and a recording printer for tests. A system printer's document is painted on A4 paper
// in the area the printer can print on (PrintSystem.h) and handed to its queue when it ends;
// every page is kept inside that area: what runs past it is moved in, and scaled down only as
// far as it must be to fit. Where a printer's document goes is settled when it begins (or at
// prepare()): the default printer of that moment, so that a change of default is seen at the
// next print.
//
// The program's printer — the one reports and listings go to — is installed
// (prn::installPrinter) and reached with prn::printer(); until one is installed it is the
// system's default printer of the moment. A print-out of the program (Job.h) settles its
// printer when it begins and asks the user where none can be used.
#include "PrintSystem.h"

#include <QImage>
#include <QRect>
#include <QTransform>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace prn {

enum class Orientation { Portrait = 1, Landscape = 2 };

enum PrinterError : int { errPrinter = 482 };

struct Font {
    QString name = QStringLiteral("Courier New");
    double size = 10.0;  // points
    bool bold = false;
    bool italic = false;
    bool operator==(const Font&) const = default;
};

constexpr int twipsPerMm(double mm) { return int(mm * 1440.0 / 25.4 + (mm >= 0 ? 0.5 : -0.5)); }

class Printer {
public:
    virtual ~Printer() = default;

    virtual void setOrientation(Orientation o) = 0;
    virtual Orientation orientation() const = 0;
    virtual void setFont(const Font& f) = 0;
    virtual Font font() const = 0;
    // The name of the face the device really uses for the current font (it may have put
    // another in place of the one asked for).
    virtual QString fontName() const = 0;

    // Printable area and the text position, in twips.
    virtual int pageWidth() const = 0;
    virtual int pageHeight() const = 0;
    virtual int currentX() const = 0;
    virtual int currentY() const = 0;
    virtual void setCurrentX(int x) = 0;
    virtual void setCurrentY(int y) = 0;
    virtual int textWidth(const QString& text) const = 0;
    virtual int lineHeight() const = 0;

    // Prints one line at the current position and moves to the start of the next line,
    // beginning a new page first when the line does not fit.
    virtual void printLine(const QString& text) = 0;
    // Text with its top-left corner at (x, y); the current position is left alone.
    virtual void drawText(int x, int y, const QString& text) = 0;
    virtual void drawLine(int x1, int y1, int x2, int y2, int widthTwips = 15) = 0;
    virtual void drawRect(const QRect& twips, int widthTwips = 15) = 0;
    virtual void drawImage(const QRect& twips, const QImage& image) = 0;
    virtual void newPage() = 0;
    // Ends the document and hands it over (to the spooler, to the file); the next output
    // begins a new document.
    virtual void endDoc() = 0;
    // Drops the document being built.
    virtual void killDoc() = 0;
    // Pages of the current document so far (0 before any output).
    virtual int page() const = 0;

    // Settles where the next document goes (for a system printer without a name, the default
    // printer of this moment) and fails with 482, naming the printer and why, when it cannot
    // go there (for a PDF file, a folder that cannot take it). Drawing does it by itself.
    virtual void prepare() {}
    // The name of the next document (empty: the program's title when it begins).
    virtual void setJobName(const QString& name) = 0;
    // Where the documents go: the printer's name (the default one's once settled), or the file.
    virtual QString destination() const = 0;
    // The PDF files written so far, in order.
    virtual QStringList filesWritten() const { return {}; }
    // The last document the print system did not take (endDoc() failed for it), as a PDF file
    // that is now the caller's to remove; empty when there is none.
    virtual QString takeRefused() { return {}; }
    // The documents handed to the print system's queues so far, in order.
    virtual std::vector<HandedDocument> documentsHanded() const { return {}; }
};
using PrinterPtr = std::shared_ptr<Printer>;

// The system's printer: the default one of the moment, or the one of that name. Where it
// cannot print, the operations fail with 482.
PrinterPtr systemPrinter(const QString& name = {});
// A printer that writes each document into a PDF file.
PrinterPtr pdfPrinter(const QString& path);
// A printer that writes each document into a PDF file of its own: the first into `path`
// (over an older file of that name, which the user chose to replace), the next ones, never over
// an existing file, into "forms-2.pdf", "forms-3.pdf"... beside it.
PrinterPtr pdfSeriesPrinter(const QString& path);

// The device names of the installed printers, in the system's order.
QStringList installedPrinterNames();
// Tests fix the list of installed printers: a print system with those printers and no default
// is installed (an empty optional gives the one before back).
void setInstalledPrinterNames(std::optional<QStringList> names);

// The last failure of a printer (482): the printer's name or file (empty: none could be
// settled) and why, in the program's language.
struct Failure {
    QString printer;
    QString why;
};
Failure lastFailure();
// The text of a failure for the user: "No se puede imprimir en la impresora 'X': why."
QString failureText(const Failure& f);
// The text of a PDF file that cannot be written: "No se puede escribir el fichero 'X'."
QString fileFailureText(const QString& path);

// The program's printer: the one installed, else the system's default printer of the moment.
Printer& printer();
// `deviceName` is the name the program's printer goes by among the installed ones (empty for
// one without a name of its own, a PDF file for instance).
void installPrinter(PrinterPtr p, const QString& deviceName = {});
// The printer installed (none until one is) and the name it was installed under.
PrinterPtr installedPrinter();
QString installedPrinterName();
// The device name of the program's printer: the name it was installed under, else the
// system's default printer of the moment.
QString currentPrinterName();
// Makes the installed printer of that name the program's printer; nothing changes when the
// program's printer already goes by that name (device names compare trimmed, without regard
// to case).
void selectPrinter(const QString& deviceName);

// How a page's content (its inked part) is laid into the printable area of that size: left
// where it is when it lies inside, else moved in, and scaled down only when it is larger than the
// area (both in the same units, the area's corner at 0, 0).
QTransform fitTransform(const QRectF& content, const QSizeF& area);

// Keeps every operation, for tests. Font names are reported as asked unless a face is
// declared missing, in which case the device reports its stand-in.
class RecordingPrinter : public Printer {
public:
    enum class Op { Orientation, Font, Line, Text, DrawLine, Rect, Image, NewPage, EndDoc, KillDoc };
    struct Record {
        Op op;
        QString text;
        Font font;
        int x = 0, y = 0, x2 = 0, y2 = 0;
        int page = 0;
    };

    void setOrientation(Orientation o) override;
    Orientation orientation() const override { return m_orientation; }
    void setFont(const Font& f) override;
    Font font() const override { return m_font; }
    QString fontName() const override;
    int pageWidth() const override;
    int pageHeight() const override;
    int currentX() const override { return m_x; }
    int currentY() const override { return m_y; }
    void setCurrentX(int x) override { m_x = x; }
    void setCurrentY(int y) override { m_y = y; }
    int textWidth(const QString& text) const override;
    int lineHeight() const override;
    void printLine(const QString& text) override;
    void drawText(int x, int y, const QString& text) override;
    void drawLine(int x1, int y1, int x2, int y2, int widthTwips = 15) override;
    void drawRect(const QRect& twips, int widthTwips = 15) override;
    void drawImage(const QRect& twips, const QImage& image) override;
    void newPage() override;
    void endDoc() override;
    void killDoc() override;
    int page() const override { return m_page; }
    void prepare() override { check(); }
    void setJobName(const QString& name) override { m_jobName = name; }
    QString destination() const override { return m_destination; }

    void setDestination(const QString& d) { m_destination = d; }
    // Declares a face the device lacks and the one it reports in its place.
    void lackFace(const QString& face, const QString& standIn);
    // Makes every operation fail as it does without a printer.
    void setBroken(bool broken) { m_broken = broken; }

    const std::vector<Record>& records() const { return m_records; }
    // The texts printed with printLine, in order, with the font each was printed in.
    std::vector<Record> lines() const;
    int documents() const { return m_documents; }
    // The name each document was given when it began (its job name, else the program's title
    // at that moment).
    const QStringList& documentNames() const { return m_documentNames; }

private:
    void check() const;
    void begin();
    std::vector<Record> m_records;
    Orientation m_orientation = Orientation::Portrait;
    Font m_font;
    int m_x = 0, m_y = 0, m_page = 0, m_documents = 0;
    QStringList m_documentNames;
    QString m_jobName, m_destination;
    bool m_broken = false;
    QString m_lacking, m_standIn;
};

// Installs a recording printer for the scope and puts the previous one back after it.
class ScopedRecordingPrinter {
public:
    explicit ScopedRecordingPrinter(const QString& deviceName = {});
    ~ScopedRecordingPrinter();
    ScopedRecordingPrinter(const ScopedRecordingPrinter&) = delete;
    ScopedRecordingPrinter& operator=(const ScopedRecordingPrinter&) = delete;
    RecordingPrinter* operator->() { return m_printer.get(); }
    RecordingPrinter& operator*() { return *m_printer; }

private:
    std::shared_ptr<RecordingPrinter> m_printer;
    PrinterPtr m_previous;
    QString m_previousName;
};

} // namespace prn
