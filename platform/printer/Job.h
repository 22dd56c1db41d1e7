#pragma once
// A print-out of the program (a list, the viewer's records, the query list, the error tree):
// where it goes is settled when it begins. The printer chosen for it, else the program's
// printer (the one installed, else the default printer of this moment). Where that printer
// cannot be used (no default one, not installed, its queue taking no documents) the user picks
// one of the other printers or the PDF file, told why; where no other printer can be used, one
// box says why and offers the PDF file. While the job lives its printer is the program's
// printer, and its document carries the job's title as its name. A document its printer's queue
// does not take when it ends is offered, whole as it was made, to the other printers and the
// PDF file in the same way.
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
// The PDF file chosen last in this run (by any print-out, or for the printed forms), and its
// remembering; `name` is the file name the print-out first proposes, which then proposes that
// file again.
QString lastPdfFile();
void rememberPdfFile(const QString& path, const QString& name = {});
// The printed forms' PDF file remembered from an earlier run: [OPCIONES IMPRESION] Impresora
// of KDV.INI in the Windows folder (where the options window of a presentation keeps its
// printer) when it names a PDF file by its whole path; else "".
QString rememberedPdfFile();
// Where a PDF dialog starts for a print-out whose file is first named `name`: the file chosen
// for that name last in this run, else `name` in the folder of the last PDF file of the run, or
// before anything was chosen in the run, in the folder of rememberedPdfFile() while it is there;
// else in the home folder.
QString pdfProposal(const QString& name);
// Asks for a PDF file (".pdf" added to a name without it), starting at pdfProposal(name);
// empty when cancelled.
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
    // Ends the document and hands it over; one its printer did not take goes where the user
    // says then (another printer, the PDF file). False when it went nowhere.
    bool finish();

private:
    void usar(PrinterPtr p, const QString& nombre);
    bool pedirPdf();
    // Where to go instead of the printer that failed as `f` says (the printers in `descartadas`
    // left out): a printer's name, pdfEntry(), or empty when the user cancelled or said no.
    QString otroSitio(const Failure& f, const QStringList& descartadas);
    bool guardarPdf(const QString& documento);

    QString m_title, m_pdfName, m_boxTitle;
    PrinterPtr m_printer;
    PrinterPtr m_previous;
    QString m_previousName;
    bool m_finished = false;
};

} // namespace prn
