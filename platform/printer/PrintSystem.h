#pragma once
// The print system of the machine (the spooler): which printers are installed and which is the
// default one at this moment, what part of an A4 sheet each can print on, and the handing of a
// finished document (a PDF file) to a printer's queue, with the reason when the queue does not
// take it. The real one is the CUPS scheduler of the session (CUPS_SERVER, else the system's);
// tests install a fake one.
#include <QMarginsF>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace prn {

// Whether two names are one printer's: device names compare trimmed, without regard to case.
bool samePrinter(const QString& a, const QString& b);

struct PrinterList {
    QStringList names;    // in the system's order
    QString defaultName;  // empty: no default printer
    QString error;        // not empty: the print system could not be asked, and why
    QStringList notAccepting;  // printers whose queue is set to take no documents now

    // The name the system gives the printer `name` stands for (samePrinter); empty when it has
    // none of that name.
    QString find(const QString& name) const;
};

class PrintSystem {
public:
    virtual ~PrintSystem() = default;
    virtual PrinterList printers() = 0;
    // The margins of A4 paper the printer cannot print on, in points (portrait); none when the
    // printer does not tell.
    virtual std::optional<QMarginsF> margins(const QString& printer) = 0;
    // Hands a PDF document to the printer's queue under the job name: empty when the queue took
    // it (`job` is then the number the queue gave it), else why not (in the program's language).
    virtual QString submit(const QString& printer, const QString& pdfFile, const QString& jobName, int& job) = 0;
    // Takes a document the queue took back, so that it does not print: true when it is gone
    // without having printed, false when it could not be taken back (it has printed or is
    // printing, or the print system cannot be asked): the user may have it, whole or in part.
    virtual bool withdraw(const QString& printer, int job) = 0;
};

// A document a printer handed to the print system: the queue, the job number it gave it, and the
// document's name.
struct HandedDocument {
    QString printer;
    int job = 0;
    QString name;
};

// The installed print system: the CUPS scheduler unless another one is installed.
PrintSystem& printSystem();
void installPrintSystem(std::shared_ptr<PrintSystem> system);
std::shared_ptr<PrintSystem> installedPrintSystem();
std::shared_ptr<PrintSystem> cupsPrintSystem();

// A print system for tests: printers, the default one, margins and refusals as set, and every
// document it took kept (a copy in `keep` when that folder is set).
class FakePrintSystem : public PrintSystem {
public:
    struct Job {
        QString printer;
        QString name;
        QString file;  // the kept copy; empty when nothing is kept
        int id = 0;
        bool withdrawn = false;
    };

    explicit FakePrintSystem(QStringList names = {}, QString defaultName = {})
        : names(std::move(names)), defaultName(std::move(defaultName))
    {
    }
    PrinterList printers() override;
    std::optional<QMarginsF> margins(const QString& printer) override;
    QString submit(const QString& printer, const QString& pdfFile, const QString& jobName, int& job) override;
    // A job the queues still hold is withdrawn; one that printed (printsAtOnce) is not.
    bool withdraw(const QString& printer, int job) override;

    QStringList names;
    QString defaultName;
    // Not empty: the system is gone (every question fails with this reason).
    QString gone;
    std::map<QString, QMarginsF> printerMargins;
    // Printers whose queue refuses documents, with the reason given (the listing does not tell).
    std::map<QString, QString> refusing;
    // Printers whose queue is set to take no documents: the listing says so, and they refuse.
    QStringList notAccepting;
    // How many documents the queues take before they refuse the next ones (not accepting jobs).
    std::size_t takeOnly = std::size_t(-1);
    // The queues print each document as they take it (else they hold it until withdrawn).
    bool printsAtOnce = false;
    int attempts = 0;  // documents handed to submit()
    QString keep;
    std::vector<Job> jobs;
    int listings = 0;  // how many times the list of printers was asked for
};

// Installs a print system for the scope and puts the previous one back after it.
class ScopedPrintSystem {
public:
    explicit ScopedPrintSystem(std::shared_ptr<PrintSystem> system);
    ~ScopedPrintSystem();
    ScopedPrintSystem(const ScopedPrintSystem&) = delete;
    ScopedPrintSystem& operator=(const ScopedPrintSystem&) = delete;

private:
    std::shared_ptr<PrintSystem> m_previous;
};

// The reasons the printer layer gives, in the program's language.
namespace reason {
// Whether the program's language, which the layer's texts follow, is Basque.
bool euskera();
QString noPrinters();
QString noDefault();
QString notInstalled();
QString systemGone();
QString notAccepting();
QString notAllowed();
// A queue that takes no more documents for now: its quota, or its limit of jobs at a time.
QString noMoreJobs();
QString tooLarge();
// A document the printer cannot take as it is (its format, its settings).
QString cannotPrintDocument();
// A refusal of no kind the layer knows.
QString refused();
// A PDF file that cannot be written.
QString cannotWrite();
// "no se encuentra la impresora '…'", for a printer named where it is looked for.
QString notFound(const QString& printer);
} // namespace reason

} // namespace prn
