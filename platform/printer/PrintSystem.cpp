#include "PrintSystem.h"

#include "runtime/MessageBox.h"

#include <QFile>
#include <cups/cups.h>
#include <cstring>
#include <utility>

namespace prn {
namespace {

QString texto(const char* castellano, const char* vasco)
{
    return QString::fromUtf8(reason::euskera() ? vasco : castellano);
}

// Hundredths of a millimetre to points.
double puntos(int centesimas) { return centesimas / 100.0 / 25.4 * 72.0; }

class CupsPrintSystem : public PrintSystem {
public:
    PrinterList printers() override
    {
        PrinterList l;
        cups_dest_t* dests = nullptr;
        const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
        // No printer at all is "not found"; any other failure means the scheduler is not there.
        if (n == 0 && cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE && cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND)
            l.error = reason::systemGone();
        for (int i = 0; i < n; ++i) {
            if (dests[i].instance)
                continue;  // an instance is a set of options of a printer listed by its own name
            const QString nombre = QString::fromUtf8(dests[i].name);
            l.names << nombre;
            const char* acepta =
                cupsGetOption("printer-is-accepting-jobs", dests[i].num_options, dests[i].options);
            if (acepta && std::strcmp(acepta, "false") == 0)
                l.notAccepting << nombre;
            if (dests[i].is_default)
                l.defaultName = nombre;
        }
        cupsFreeDests(n, dests);
        return l;
    }

    std::optional<QMarginsF> margins(const QString& printer) override
    {
        cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, printer.toUtf8().constData(), nullptr);
        if (!dest)
            return std::nullopt;
        std::optional<QMarginsF> m;
        if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
            cups_size_t a4;
            if (cupsGetDestMediaByName(CUPS_HTTP_DEFAULT, dest, info, "iso_a4_210x297mm", CUPS_MEDIA_FLAGS_DEFAULT, &a4))
                m = QMarginsF(puntos(a4.left), puntos(a4.top), puntos(a4.right), puntos(a4.bottom));
            cupsFreeDestInfo(info);
        }
        cupsFreeDests(1, dest);
        return m;
    }

    QString submit(const QString& printer, const QString& pdfFile, const QString& jobName, int& job) override
    {
        cups_option_t* opciones = nullptr;
        int n = cupsAddOption("media", "A4", 0, &opciones);
        const int trabajo = cupsPrintFile2(CUPS_HTTP_DEFAULT, printer.toUtf8().constData(),
                                           QFile::encodeName(pdfFile).constData(), jobName.toUtf8().constData(), n,
                                           opciones);
        cupsFreeOptions(n, opciones);
        job = trabajo;
        if (trabajo > 0)
            return {};
        return refusal(cupsLastError(), QString::fromUtf8(cupsLastErrorString()));
    }

    // Why the scheduler refused a document, from the kind of refusal (its IPP status) in the
    // program's language. Where the kind is a broad one, the scheduler's own words (in its
    // language, often English) follow in brackets, for what they add: "Quota limit reached."
    static QString refusal(ipp_status_t status, const QString& own)
    {
        const auto con = [&](const QString& why) {
            QString detalle = own.trimmed();
            while (detalle.endsWith(u'.'))
                detalle.chop(1);
            return detalle.isEmpty() ? why : why + QStringLiteral(" [") + detalle + u']';
        };
        switch (status) {
        case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
        case IPP_STATUS_ERROR_PRINTER_IS_DEACTIVATED:
            return reason::notAccepting();
        case IPP_STATUS_ERROR_NOT_FOUND:
        case IPP_STATUS_ERROR_GONE:
            return reason::notInstalled();
        case IPP_STATUS_ERROR_FORBIDDEN:
        case IPP_STATUS_ERROR_NOT_AUTHORIZED:
        case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
        case IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED:
        case IPP_STATUS_ERROR_ACCOUNT_INFO_NEEDED:
        case IPP_STATUS_ERROR_ACCOUNT_CLOSED:
        case IPP_STATUS_ERROR_ACCOUNT_AUTHORIZATION_FAILED:
        case IPP_STATUS_ERROR_CUPS_ACCOUNT_INFO_NEEDED:
        case IPP_STATUS_ERROR_CUPS_ACCOUNT_CLOSED:
        case IPP_STATUS_ERROR_CUPS_ACCOUNT_AUTHORIZATION_FAILED:
            return reason::notAllowed();
        case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
        case IPP_STATUS_ERROR_INTERNAL:
            return reason::systemGone();
        // The scheduler says so of a queue's quota and of its limit of jobs at a time alike.
        case IPP_STATUS_ERROR_NOT_POSSIBLE:
        case IPP_STATUS_ERROR_ACCOUNT_LIMIT_REACHED:
        case IPP_STATUS_ERROR_CUPS_ACCOUNT_LIMIT_REACHED:
        case IPP_STATUS_ERROR_TOO_MANY_JOBS:
        case IPP_STATUS_ERROR_TOO_MANY_DOCUMENTS:
        case IPP_STATUS_ERROR_BUSY:
        case IPP_STATUS_ERROR_TEMPORARY:
            return con(reason::noMoreJobs());
        case IPP_STATUS_ERROR_REQUEST_ENTITY:
            return reason::tooLarge();
        case IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED:
        case IPP_STATUS_ERROR_DOCUMENT_FORMAT_ERROR:
        case IPP_STATUS_ERROR_DOCUMENT_UNPRINTABLE:
        case IPP_STATUS_ERROR_DOCUMENT_ACCESS:
        case IPP_STATUS_ERROR_ATTRIBUTES_OR_VALUES:
        case IPP_STATUS_ERROR_COMPRESSION_NOT_SUPPORTED:
        case IPP_STATUS_ERROR_COMPRESSION_ERROR:
            return con(reason::cannotPrintDocument());
        default:
            return con(reason::refused());
        }
    }

    bool withdraw(const QString& printer, int job) override
    {
        const QByteArray cola = printer.toUtf8();
        cups_job_t* trabajos = nullptr;
        const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &trabajos, cola.constData(), 0, CUPS_WHICHJOBS_ALL);
        std::optional<ipp_jstate_t> estado;
        for (int i = 0; i < n; ++i)
            if (trabajos[i].id == job)
                estado = trabajos[i].state;
        cupsFreeJobs(n, trabajos);
        if (!estado)
            return false;  // not known to the scheduler (any more): it may have printed
        switch (*estado) {
        case IPP_JSTATE_CANCELED:
            return true;
        case IPP_JSTATE_PENDING:
        case IPP_JSTATE_HELD:
            return cupsCancelJob2(CUPS_HTTP_DEFAULT, cola.constData(), job, 0) == IPP_STATUS_OK;
        case IPP_JSTATE_PROCESSING:
        case IPP_JSTATE_STOPPED:
            // The rest of it does not print; what has is on paper.
            cupsCancelJob2(CUPS_HTTP_DEFAULT, cola.constData(), job, 0);
            return false;
        default:
            return false;
        }
    }
};

std::shared_ptr<PrintSystem>& instalado()
{
    static std::shared_ptr<PrintSystem> s;
    return s;
}

} // namespace

bool samePrinter(const QString& a, const QString& b) { return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0; }

QString PrinterList::find(const QString& name) const
{
    for (const QString& n : names)
        if (samePrinter(n, name))
            return n;
    return {};
}

std::shared_ptr<PrintSystem> cupsPrintSystem() { return std::make_shared<CupsPrintSystem>(); }

PrintSystem& printSystem()
{
    if (!instalado())
        instalado() = cupsPrintSystem();
    return *instalado();
}

void installPrintSystem(std::shared_ptr<PrintSystem> system) { instalado() = std::move(system); }
std::shared_ptr<PrintSystem> installedPrintSystem() { return instalado(); }

// ---- fake ---------------------------------------------------------------------------------

PrinterList FakePrintSystem::printers()
{
    ++listings;
    if (!gone.isEmpty())
        return {{}, {}, gone, {}};
    return {names, defaultName, {}, notAccepting};
}

std::optional<QMarginsF> FakePrintSystem::margins(const QString& printer)
{
    const auto m = printerMargins.find(printer);
    if (!gone.isEmpty() || m == printerMargins.end())
        return std::nullopt;
    return m->second;
}

QString FakePrintSystem::submit(const QString& printer, const QString& pdfFile, const QString& jobName, int& job)
{
    ++attempts;
    if (!gone.isEmpty())
        return gone;
    if (!names.contains(printer))
        return reason::notInstalled();
    if (const auto r = refusing.find(printer); r != refusing.end())
        return r->second;
    if (notAccepting.contains(printer))
        return reason::notAccepting();
    if (jobs.size() >= takeOnly)
        return reason::notAccepting();
    Job j{printer, jobName, {}, int(jobs.size()) + 1};
    if (!keep.isEmpty()) {
        j.file = keep + QStringLiteral("/job-%1.pdf").arg(j.id);
        QFile::remove(j.file);
        QFile::copy(pdfFile, j.file);
    }
    jobs.push_back(j);
    job = j.id;
    return {};
}

bool FakePrintSystem::withdraw(const QString& printer, int job)
{
    if (!gone.isEmpty() || printsAtOnce || job < 1 || std::size_t(job) > jobs.size() || jobs[std::size_t(job - 1)].printer != printer)
        return false;
    jobs[std::size_t(job - 1)].withdrawn = true;
    return true;
}

ScopedPrintSystem::ScopedPrintSystem(std::shared_ptr<PrintSystem> system) : m_previous(installedPrintSystem())
{
    installPrintSystem(std::move(system));
}

ScopedPrintSystem::~ScopedPrintSystem() { installPrintSystem(m_previous); }

// ---- reasons ------------------------------------------------------------------------------

namespace reason {
bool euskera() { return rt::applicationLanguage() == u"E"; }
QString noPrinters() { return texto("no hay ninguna impresora instalada", "ez dago inprimagailurik instalatuta"); }
QString noDefault() { return texto("no hay ninguna impresora predeterminada", "ez dago inprimagailu lehenetsirik"); }
QString notInstalled() { return texto("no está instalada", "ez dago instalatuta"); }
QString notFound(const QString& printer)
{
    return texto("no se encuentra la impresora '%1'", "ez da '%1' inprimagailua aurkitu").arg(printer);
}
QString systemGone() { return texto("el sistema de impresión no responde", "inprimatze-sistemak ez du erantzuten"); }
QString notAccepting() { return texto("la impresora no admite trabajos", "inprimagailuak ez du lanik onartzen"); }
QString cannotWrite() { return texto("no se puede escribir el fichero", "ezin da fitxategia idatzi"); }
QString notAllowed() { return texto("no tiene permiso para imprimir en ella", "ez duzu bertan inprimatzeko baimenik"); }
QString noMoreJobs()
{
    return texto("la impresora no admite más trabajos por ahora", "inprimagailuak ez du lan gehiagorik onartzen oraingoz");
}
QString tooLarge() { return texto("el documento es demasiado grande para la impresora", "dokumentua handiegia da inprimagailuarentzat"); }
QString cannotPrintDocument()
{
    return texto("la impresora no puede imprimir este documento", "inprimagailuak ezin du dokumentu hau inprimatu");
}
QString refused() { return texto("el sistema de impresión no ha aceptado el documento", "inprimatze-sistemak ez du dokumentua onartu"); }
} // namespace reason

} // namespace prn
