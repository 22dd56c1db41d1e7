#include "Job.h"

#include "PrintSystem.h"
#include "runtime/Error.h"
#include "runtime/MessageBox.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <cstdio>
#include <utility>

namespace prn {
namespace {

using reason::euskera;

class QtDialogs : public Dialogs {
public:
    QString choose(const QString& title, const QString& text, const QStringList& choices) override
    {
        if (sinPantalla(title, text))
            return {};
        bool ok = false;
        const QString r = QInputDialog::getItem(QApplication::activeWindow(), title, text, choices, 0, false, &ok);
        return ok ? r : QString();
    }
    QString pdfFile(const QString& title, const QString& proposal) override
    {
        if (sinPantalla(title, proposal))
            return {};
        return QFileDialog::getSaveFileName(QApplication::activeWindow(), title, proposal, QStringLiteral("PDF (*.pdf)"));
    }

private:
    // Without a screen nobody answers: the question is written to standard error and cancelled.
    static bool sinPantalla(const QString& title, const QString& text)
    {
        const QString plataforma = QGuiApplication::platformName();
        if (qobject_cast<QApplication*>(QCoreApplication::instance()) && plataforma != u"offscreen" &&
            plataforma != u"minimal")
            return false;
        std::fprintf(stderr, "%s: %s\n", title.toLocal8Bit().constData(), text.toLocal8Bit().constData());
        return true;
    }
};

std::shared_ptr<Dialogs>& instalados()
{
    static std::shared_ptr<Dialogs> d;
    return d;
}

QString& ultimoPdf()
{
    static QString f;
    return f;
}

} // namespace

Dialogs& dialogs()
{
    if (!instalados())
        instalados() = std::make_shared<QtDialogs>();
    return *instalados();
}

void installDialogs(std::shared_ptr<Dialogs> service) { instalados() = std::move(service); }
std::shared_ptr<Dialogs> installedDialogs() { return instalados(); }

QString ScriptedDialogs::choose(const QString& title, const QString& text, const QStringList& choices)
{
    asked.push_back({title, text, choices, {}});
    if (answers.empty())
        return {};
    QString r = answers.front();
    answers.pop_front();
    return r;
}

QString ScriptedDialogs::pdfFile(const QString& title, const QString& proposal)
{
    asked.push_back({title, {}, {}, proposal});
    if (answers.empty())
        return {};
    QString r = answers.front();
    answers.pop_front();
    return r;
}

ScopedDialogs::ScopedDialogs() : m_dialogs(std::make_shared<ScriptedDialogs>()), m_previous(installedDialogs())
{
    installDialogs(m_dialogs);
}

ScopedDialogs::~ScopedDialogs() { installDialogs(m_previous); }

QString pdfEntry() { return euskera() ? QStringLiteral("PDF (fitxategia)") : QStringLiteral("PDF (archivo)"); }

bool isPdfEntry(const QString& text)
{
    return text == u"PDF (archivo)" || text == u"PDF (fitxategia)";
}

QString lastPdfFile() { return ultimoPdf(); }
void rememberPdfFile(const QString& path) { ultimoPdf() = path; }

QString askPdfFile(const QString& title, const QString& name)
{
    const QString propuesta = lastPdfFile().isEmpty() ? QDir::homePath() + u'/' + name : lastPdfFile();
    QString fichero = dialogs().pdfFile(title, propuesta);
    if (fichero.isEmpty())
        return {};
    if (!fichero.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        fichero += QStringLiteral(".pdf");
    rememberPdfFile(fichero);
    return fichero;
}

// ---- the job ------------------------------------------------------------------------------

Job::Job(const QString& title, const QString& printerName, const QString& pdfName, const QString& boxTitle)
    : m_title(title), m_pdfName(pdfName), m_boxTitle(boxTitle), m_previous(installedPrinter()),
      m_previousName(installedPrinterName())
{
    if (isPdfEntry(printerName)) {
        pedirPdf();
        return;
    }
    const bool programa = printerName.trimmed().isEmpty();
    // The program's printer serves a printer chosen by its name.
    const bool instalada = m_previous && (programa || samePrinter(m_previousName, printerName));
    PrinterPtr candidata = instalada ? m_previous : systemPrinter(printerName);
    const QString nombre = instalada ? m_previousName : printerName;
    if (rt::ignoreErrors([&] { candidata->prepare(); })) {
        usar(candidata, nombre);
        return;
    }
    const Failure f = lastFailure();
    // Printers but no default one: the user picks one of them, or the PDF file.
    if (programa && !m_previous && f.printer.isEmpty() && f.why == reason::noDefault()) {
        QStringList opciones = installedPrinterNames();
        opciones << pdfEntry();
        const QString elegida =
            dialogs().choose(m_title, euskera() ? QStringLiteral("Ez dago inprimagailu lehenetsirik. Aukeratu non inprimatu:")
                                                : QStringLiteral("No hay ninguna impresora predeterminada. Elija dónde imprimir:"),
                             opciones);
        if (elegida.isEmpty())
            return;
        if (isPdfEntry(elegida)) {
            pedirPdf();
            return;
        }
        candidata = systemPrinter(elegida);
        if (!rt::trap(m_boxTitle, [&] { candidata->prepare(); }))
            return;
        usar(candidata, elegida);
        return;
    }
    // Nowhere to print: why, and the PDF file instead.
    const QString pregunta = euskera() ? QStringLiteral(" Zerrenda PDF fitxategi batean gorde nahi duzu?")
                                       : QStringLiteral(" ¿Desea guardar el listado en un fichero PDF?");
    if (rt::showBox(failureText(f) + pregunta, rt::BoxKind::Question, m_boxTitle, rt::BoxButtons::YesNo) ==
        rt::BoxAnswer::Yes)
        pedirPdf();
}

Job::~Job()
{
    if (m_printer && !m_finished && m_printer->page() > 0)
        rt::ignoreErrors([&] { m_printer->killDoc(); });
    if (m_printer)
        installPrinter(m_previous, m_previousName);
}

void Job::usar(PrinterPtr p, const QString& nombre)
{
    m_printer = std::move(p);
    m_printer->setJobName(m_title.trimmed());
    installPrinter(m_printer, nombre);
}

bool Job::pedirPdf()
{
    const QString fichero = askPdfFile(m_title, m_pdfName);
    if (fichero.isEmpty())
        return false;
    PrinterPtr pdf = pdfPrinter(fichero);
    if (!rt::trap(m_boxTitle, [&] { pdf->prepare(); }))
        return false;
    usar(pdf, QString());
    return true;
}

bool Job::finish()
{
    if (!m_printer)
        return false;
    m_finished = true;
    return rt::trap(m_boxTitle, [&] { m_printer->endDoc(); });
}

} // namespace prn
