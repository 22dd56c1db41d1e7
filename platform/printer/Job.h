#pragma once
// A print-out of the program (a list, the viewer's records, the query list, the error tree):
// where it goes is settled when it begins. The printer chosen for it, else the program's
// printer (the one installed, else the default printer of this moment); with printers but no
// default one the user picks one of them or the PDF file; where none can be used the user is
// told why and offered the PDF file. While the job lives its printer is the program's printer,
// and its document carries the job's title as its name. A document the print system does not
// take is told in one box that names the printer and why.
#include "Printer.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <memory>
#include <vector>

namespace prn {

// The questions a print-out asks: where to print when there is no default printer, and the PDF
// file to write. Qt's dialogs unless another service is installed; without a screen nobody can
// answer them, and each is taken as cancelled (and written to standard error).
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // One of the choices; empty when the user cancelled.
    virtual QString choose(const QString& title, const QString& text, const QStringList& choices) = 0;
    // The PDF file to write, starting at `proposal`; empty when the user cancelled.
    virtual QString pdfFile(const QString& title, const QString& proposal) = 0;
};

Dialogs& dialogs();
void installDialogs(std::shared_ptr<Dialogs> service);
std::shared_ptr<Dialogs> installedDialogs();

// Keeps every question and answers from a script (empty when the script is used up).
class ScriptedDialogs : public Dialogs {
public:
    struct Question {
        QString title;
        QString text;         // the choice's text; empty for a file
        QStringList choices;  // empty for a file
        QString proposal;     // the file proposed; empty for a choice
    };
    QString choose(const QString& title, const QString& text, const QStringList& choices) override;
    QString pdfFile(const QString& title, const QString& proposal) override;

    std::deque<QString> answers;
    std::vector<Question> asked;
};

// Installs a scripted service for the scope and puts the previous one back after it.
class ScopedDialogs {
public:
    ScopedDialogs();
    ~ScopedDialogs();
    ScopedDialogs(const ScopedDialogs&) = delete;
    ScopedDialogs& operator=(const ScopedDialogs&) = delete;
    ScriptedDialogs* operator->() { return m_dialogs.get(); }
    ScriptedDialogs& operator*() { return *m_dialogs; }

private:
    std::shared_ptr<ScriptedDialogs> m_dialogs;
    std::shared_ptr<Dialogs> m_previous;
};

// The entry that stands for a PDF file among the printers: "PDF (archivo)" ("PDF (fitxategia)"
// in Basque), told apart from a printer called "PDF".
QString pdfEntry();
bool isPdfEntry(const QString& text);
// The PDF file chosen last in this run, and its remembering.
QString lastPdfFile();
void rememberPdfFile(const QString& path);
// Asks for a PDF file (".pdf" added to a name without it), starting at the last one chosen, else
// at `name` in the home folder; empty when cancelled.
QString askPdfFile(const QString& title, const QString& name);

class Job {
public:
    // `title` names the document and the dialogs; `printerName` is the printer chosen for this
    // print-out (pdfEntry(): a PDF file; empty, or the name the program's printer was installed
    // under: the program's printer); `pdfName` the file name first proposed for a PDF file;
    // `boxTitle` titles the boxes of the job.
    Job(const QString& title, const QString& printerName, const QString& pdfName, const QString& boxTitle);
    ~Job();
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

    // False when there is nowhere to print: the user cancelled, or said no to the PDF file.
    explicit operator bool() const { return m_printer != nullptr; }
    Printer& printer() { return *m_printer; }
    // Ends the document and hands it over; false, after one box naming the printer and why,
    // when it was not taken.
    bool finish();

private:
    void usar(PrinterPtr p, const QString& nombre);
    bool pedirPdf();

    QString m_title, m_pdfName, m_boxTitle;
    PrinterPtr m_printer;
    PrinterPtr m_previous;
    QString m_previousName;
    bool m_finished = false;
};

} // namespace prn
