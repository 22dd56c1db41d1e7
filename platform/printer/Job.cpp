#include "Job.h"

#include "PrintSystem.h"
#include "runtime/Error.h"
#include "runtime/FileCopy.h"
#include "runtime/Folders.h"
#include "runtime/Ini.h"
#include "runtime/MessageBox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QInputDialog>
#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>

namespace prn {
namespace {

using reason::euskera;

// The question's answer is the user's own: the pointer is the normal one while it is asked.
class PunteroNormal {
public:
    PunteroNormal()
        : m_activo(qobject_cast<QApplication*>(QCoreApplication::instance()) && QApplication::overrideCursor())
    {
        if (m_activo)
            QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~PunteroNormal()
    {
        if (m_activo)
            QApplication::restoreOverrideCursor();
    }
    PunteroNormal(const PunteroNormal&) = delete;
    PunteroNormal& operator=(const PunteroNormal&) = delete;

private:
    bool m_activo;
};

class QtDialogs : public Dialogs {
public:
    QString choose(const QString& title, const QString& text, const QStringList& choices) override
    {
        if (sinPantalla(title, text))
            return {};
        PunteroNormal puntero;
        bool ok = false;
        const QString r = QInputDialog::getItem(QApplication::activeWindow(), title, text, choices, 0, false, &ok);
        return ok ? r : QString();
    }
    QString pdfFile(const QString& title, const QString& proposal) override
    {
        if (sinPantalla(title, proposal))
            return {};
        PunteroNormal puntero;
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

// The file chosen last for each name first proposed.
std::map<QString, QString>& pdfPorNombre()
{
    static std::map<QString, QString> m;
    return m;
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

void rememberPdfFile(const QString& path, const QString& name)
{
    ultimoPdf() = path;
    if (path.isEmpty())
        pdfPorNombre().clear();
    else if (!name.isEmpty())
        pdfPorNombre()[name] = path;
}

QString rememberedPdfFile()
{
    const QString impresora = rt::ini::readString(rt::folders::windows() + QStringLiteral("/KDV.INI"),
                                                  QStringLiteral("OPCIONES IMPRESION"), QStringLiteral("Impresora"));
    // A printer's name never holds "/".
    const bool fichero = impresora.startsWith(u'/') && impresora.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
    return fichero ? QDir::cleanPath(impresora) : QString();
}

QString pdfProposal(const QString& name)
{
    if (const auto f = pdfPorNombre().find(name); f != pdfPorNombre().end())
        return f->second;
    QString carpeta = lastPdfFile().isEmpty() ? QString() : QFileInfo(lastPdfFile()).absolutePath();
    if (carpeta.isEmpty()) {
        const QString anterior = rememberedPdfFile();
        if (!anterior.isEmpty() && QFileInfo(anterior).absoluteDir().exists())
            carpeta = QFileInfo(anterior).absolutePath();
    }
    return (carpeta.isEmpty() ? QDir::homePath() : carpeta) + u'/' + name;
}

QString askPdfFile(const QString& title, const QString& name)
{
    QString fichero = dialogs().pdfFile(title, pdfProposal(name));
    if (fichero.isEmpty())
        return {};
    if (!fichero.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        fichero += QStringLiteral(".pdf");
    rememberPdfFile(fichero, name);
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
    QString nombre = instalada ? m_previousName : printerName;
    QStringList descartadas;
    // Until a printer takes the print-out, or the user picks the PDF file, cancels or says no.
    while (!rt::ignoreErrors([&] { candidata->prepare(); })) {
        const Failure f = lastFailure();
        descartadas << f.printer;
        nombre = otroSitio(f, descartadas);
        if (nombre.isEmpty())
            return;
        if (isPdfEntry(nombre)) {
            pedirPdf();
            return;
        }
        candidata = systemPrinter(nombre);
    }
    usar(candidata, nombre);
}

QString Job::otroSitio(const Failure& f, const QStringList& descartadas)
{
    const PrinterList lista = printSystem().printers();
    QStringList opciones;
    if (lista.error.isEmpty())
        for (const QString& n : lista.names)
            if (!lista.notAccepting.contains(n) &&
                std::none_of(descartadas.begin(), descartadas.end(), [&](const QString& d) { return samePrinter(d, n); }))
                opciones << n;
    if (!opciones.isEmpty()) {
        opciones << pdfEntry();
        const bool sinPredeterminada = f.printer.isEmpty() && f.why == reason::noDefault();
        const QString elija = euskera() ? QStringLiteral("Aukeratu non inprimatu:") : QStringLiteral("Elija dónde imprimir:");
        const QString texto = sinPredeterminada
                                  ? (euskera() ? QStringLiteral("Ez dago inprimagailu lehenetsirik. ")
                                               : QStringLiteral("No hay ninguna impresora predeterminada. ")) + elija
                                  : failureText(f) + u' ' + elija;
        return dialogs().choose(m_title, texto, opciones);
    }
    // Nowhere else to print: why, and the PDF file instead.
    const QString pregunta = euskera() ? QStringLiteral(" Zerrenda PDF fitxategi batean gorde nahi duzu?")
                                       : QStringLiteral(" ¿Desea guardar el listado en un fichero PDF?");
    PunteroNormal puntero;
    if (rt::showBox(failureText(f) + pregunta, rt::BoxKind::Question, m_boxTitle, rt::BoxButtons::YesNo) ==
        rt::BoxAnswer::Yes)
        return pdfEntry();
    return {};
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
    QString porque;
    try {
        m_printer->endDoc();
        return true;
    } catch (...) {
        porque = rt::currentError().description;
    }
    const QString documento = m_printer->takeRefused();
    if (documento.isEmpty()) {
        PunteroNormal puntero;
        rt::showBox(porque, rt::BoxKind::Information, m_boxTitle);
        return false;
    }
    // The document was made and its queue did not take it: it goes elsewhere as it is.
    const QString nombre = m_title.trimmed().isEmpty() ? rt::applicationTitle() : m_title.trimmed();
    Failure f = lastFailure();
    QStringList descartadas{f.printer};
    bool entregado = false;
    for (;;) {
        const QString elegida = otroSitio(f, descartadas);
        if (elegida.isEmpty())
            break;
        if (isPdfEntry(elegida)) {
            entregado = guardarPdf(documento);
            break;
        }
        int trabajo = 0;
        const QString motivo = printSystem().submit(elegida, documento, nombre, trabajo);
        if (motivo.isEmpty()) {
            entregado = true;
            break;
        }
        f = {elegida, motivo};
        descartadas << elegida;
    }
    QFile::remove(documento);
    return entregado;
}

bool Job::guardarPdf(const QString& documento)
{
    const QString fichero = askPdfFile(m_title, m_pdfName);
    if (fichero.isEmpty())
        return false;
    if (rt::copyReplacing(documento, fichero))
        return true;
    PunteroNormal puntero;
    rt::showBox(fileFailureText(fichero), rt::BoxKind::Information, m_boxTitle);
    return false;
}

} // namespace prn
