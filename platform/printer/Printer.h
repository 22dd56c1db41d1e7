#pragma once
// The printer as the programs use it: one document at a time, pages of a given orientation,
// text in a chosen font at positions in twips from the top-left corner of the printable area,
// lines, rectangles and images, and line-by-line printing that moves down by one line and
// continues on a new page when the page is full.
//
// A document is named after the program's title (rt::applicationTitle) when it begins.
//
// Back-ends: the system's printer (the default one unless named), a PDF file, and a recording
// printer for tests. The program's printer — the one reports and listings go to — is installed
// once (prn::installPrinter) and reached with prn::printer(); until one is installed it is the
// system's default printer.
#include <QImage>
#include <QRect>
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
};
using PrinterPtr = std::shared_ptr<Printer>;

// The system's printer: the default one, or the one of that name. Without any printer the
// operations fail with 482.
PrinterPtr systemPrinter(const QString& name = {});
// A printer that writes each document into a PDF file.
PrinterPtr pdfPrinter(const QString& path);
// A printer that writes each document into a PDF file of its own and never over an existing
// file: "forms.pdf", then "forms-2.pdf", "forms-3.pdf"...
PrinterPtr pdfSeriesPrinter(const QString& path);

// The device names of the installed printers, in the system's order.
QStringList installedPrinterNames();
// Tests fix the list of installed printers (an empty optional gives the system's list back).
void setInstalledPrinterNames(std::optional<QStringList> names);

// The program's printer.
Printer& printer();
// `deviceName` is the name the program's printer goes by among the installed ones (empty for
// one without a name of its own, a PDF file for instance).
void installPrinter(PrinterPtr p, const QString& deviceName = {});
PrinterPtr installedPrinter();
// The device name of the program's printer: the name it was installed under, else the
// system's default printer.
QString currentPrinterName();
// Makes the installed printer of that name the program's printer; nothing changes when the
// program's printer already goes by that name (device names compare trimmed, without regard
// to case).
void selectPrinter(const QString& deviceName);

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

    // Declares a face the device lacks and the one it reports in its place.
    void lackFace(const QString& face, const QString& standIn);
    // Makes every operation fail as it does without a printer.
    void setBroken(bool broken) { m_broken = broken; }

    const std::vector<Record>& records() const { return m_records; }
    // The texts printed with printLine, in order, with the font each was printed in.
    std::vector<Record> lines() const;
    int documents() const { return m_documents; }
    // The name each document was given when it began (the program's title at that moment).
    const QStringList& documentNames() const { return m_documentNames; }

private:
    void check() const;
    void begin();
    std::vector<Record> m_records;
    Orientation m_orientation = Orientation::Portrait;
    Font m_font;
    int m_x = 0, m_y = 0, m_page = 0, m_documents = 0;
    QStringList m_documentNames;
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
