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
        switch (cupsLastError()) {
        case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
            return reason::notAccepting();
        case IPP_STATUS_ERROR_NOT_FOUND:
            return reason::notInstalled();
        case IPP_STATUS_ERROR_FORBIDDEN:
        case IPP_STATUS_ERROR_NOT_AUTHORIZED:
        case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
            return reason::notAllowed();
        case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
        case IPP_STATUS_ERROR_INTERNAL:
            return reason::systemGone();
        default:
            return QString::fromUtf8(cupsLastErrorString());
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
} // namespace reason

} // namespace prn
