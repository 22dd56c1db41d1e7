/*
 * Runs a cupsd on a temporary folder and drives it with the CUPS command-line tools and libcups.
 * The constructor builds the folder tree, writes the two settings files, points libcups at the
 * socket and calls start(); a step that fails leaves its reason in m_why, and an empty m_why is
 * what counts as available. Queues are then added through lpadmin, and their results are read back
 * from three places: the queue's output file, the spool folder and the scheduler's job list.
 * stop() and start() may be used in turn, since the folder and its settings outlive the process.
 */
#include "CupsPrivado.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <cups/cups.h>
#include <unistd.h>

namespace cupstest {
namespace {

const char* const kCupsd = "/usr/sbin/cupsd";

// Gives everybody full access (mode 0777). QTemporaryDir makes its folder for the owner alone, and
// a cupsd started by root runs its filters as the lp user, who must get in too.
void abrir(const QString& ruta)
{
    QFile::setPermissions(ruta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                    QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                    QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
}

// True only when the file opened and took every byte; an older file of that name is emptied first.
bool escribir(const QString& ruta, const QByteArray& texto)
{
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly) && f.write(texto) == texto.size();
}

} // namespace

// The margins follow from the boxes: on A4, 595 x 842 points, the area "18 36 577 806" leaves 595
// - 577 = 18 at the right and 842 - 806 = 36 at the top. The cupsFilter2 line names "-" as its
// program, so PDF reaches the device without a printer driver converting it.
QByteArray ppdOficina()
{
    return QByteArrayLiteral(
        "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
        "*LanguageEncoding: ISOLatin1\n*PCFileName: \"OFICINA.PPD\"\n*Manufacturer: \"Prueba\"\n"
        "*Product: \"(Oficina)\"\n*ModelName: \"Prueba Oficina\"\n*ShortNickName: \"Prueba Oficina\"\n"
        "*NickName: \"Prueba Oficina\"\n*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n*ColorDevice: True\n"
        "*DefaultColorSpace: RGB\n*FileSystem: False\n*Throughput: \"1\"\n*LandscapeOrientation: Plus90\n"
        "*TTRasterizer: Type42\n*cupsFilter2: \"application/vnd.cups-pdf application/pdf 0 -\"\n"
        "*DefaultResolution: 600dpi\n"
        "*OpenUI *PageSize/Media Size: PickOne\n*OrderDependency: 10 AnySetup *PageSize\n*DefaultPageSize: Letter\n"
        "*PageSize Letter/US Letter: \"<</PageSize[612 792]/ImagingBBox null>>setpagedevice\"\n"
        "*PageSize A4/A4: \"<</PageSize[595 842]/ImagingBBox null>>setpagedevice\"\n*CloseUI: *PageSize\n"
        "*OpenUI *PageRegion: PickOne\n*OrderDependency: 10 AnySetup *PageRegion\n*DefaultPageRegion: Letter\n"
        "*PageRegion Letter/US Letter: \"<</PageSize[612 792]/ImagingBBox null>>setpagedevice\"\n"
        "*PageRegion A4/A4: \"<</PageSize[595 842]/ImagingBBox null>>setpagedevice\"\n*CloseUI: *PageRegion\n"
        "*DefaultImageableArea: Letter\n*ImageableArea Letter/US Letter: \"18 36 594 756\"\n"
        "*ImageableArea A4/A4: \"18 36 577 806\"\n*DefaultPaperDimension: Letter\n"
        "*PaperDimension Letter/US Letter: \"612 792\"\n*PaperDimension A4/A4: \"595 842\"\n");
}

CupsPrivado::CupsPrivado(const QByteArray& settings) : m_dir(QStringLiteral("/tmp/tesva-cups-XXXXXX"))
{
    if (!QFileInfo(QString::fromLatin1(kCupsd)).isExecutable()) {
        m_why = QStringLiteral("cupsd is not installed");
        return;
    }
    if (!m_dir.isValid()) {
        m_why = QStringLiteral("no scratch folder");
        return;
    }
    const QString d = m_dir.path();
    abrir(d);
    for (const char* sub : {"root", "root/ppd", "root/ssl", "spool", "cache", "state", "tmp", "log", "out"}) {
        QDir().mkpath(d + u'/' + QLatin1String(sub));
        abrir(d + u'/' + QLatin1String(sub));
    }
    // A Unix socket's path has room for only about a hundred bytes, so the scratch folder's path
    // must stay short.
    m_socket = d + QStringLiteral("/cups.sock");
    // FileDevice Yes is what lets addQueue() give a queue a file: device; cupsd refuses those by
    // default. The folders named here must be the ones created above.
    QByteArray ficheros = "ServerRoot " + QFile::encodeName(d) + "/root\nRequestRoot " + QFile::encodeName(d) +
                          "/spool\nCacheDir " + QFile::encodeName(d) + "/cache\nStateDir " + QFile::encodeName(d) +
                          "/state\nTempDir " + QFile::encodeName(d) + "/tmp\nAccessLog " + QFile::encodeName(d) +
                          "/log/access_log\nErrorLog " + QFile::encodeName(d) + "/log/error_log\nPageLog " +
                          QFile::encodeName(d) + "/log/page_log\nPrintcap " + QFile::encodeName(d) +
                          "/printcap\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
                          "DocumentRoot /usr/share/cups/doc-root\nFileDevice Yes\n";
    // These lines matter only to a scheduler started as root: its filters run as lp, and root's
    // group administers it.
    if (geteuid() == 0)
        ficheros += "User lp\nGroup lp\nSystemGroup root\n";
    // No authentication and a policy open to all let lpadmin work without asking for a password.
    // PreserveJobFiles keeps the spooled documents after printing, which documents() relies on.
    // The caller's settings come last, outside any section.
    const QByteArray planificador = "LogLevel info\nListen " + QFile::encodeName(m_socket) +
                                    "\nBrowsing No\nBrowseLocalProtocols none\nDefaultAuthType None\nWebInterface No\n"
                                    "PreserveJobFiles Yes\n"
                                    "<Policy default>\n  <Limit All>\n    Order deny,allow\n    Allow all\n  </Limit>\n"
                                    "</Policy>\n<Location />\n  Order allow,deny\n  Allow all\n</Location>\n" +
                                    settings + "\n";
    if (!escribir(d + QStringLiteral("/root/cups-files.conf"), ficheros) ||
        !escribir(d + QStringLiteral("/root/cupsd.conf"), planificador)) {
        m_why = QStringLiteral("the scheduler's settings could not be written");
        return;
    }
    // libcups keeps the server set by this call per thread; the environment variable reaches child
    // processes as well.
    cupsSetServer(QFile::encodeName(m_socket).constData());
    qputenv("CUPS_SERVER", QFile::encodeName(m_socket));
    if (!start())
        m_why = QStringLiteral("cupsd did not start: ") +
                QString::fromLocal8Bit(m_cupsd ? m_cupsd->readAllStandardError() : QByteArray());
}

// The scheduler is stopped before the members go, so that it no longer uses the folder when m_dir
// removes it. The null server sends libcups back to its default.
CupsPrivado::~CupsPrivado()
{
    stop();
    cupsSetServer(nullptr);
    qunsetenv("CUPS_SERVER");
}

bool CupsPrivado::start()
{
    const QString d = m_dir.path();
    m_cupsd = std::make_unique<QProcess>();
    // With -f cupsd stays in the foreground, so the QProcess is the scheduler itself and stop()
    // can end it.
    m_cupsd->start(QString::fromLatin1(kCupsd), {QStringLiteral("-f"), QStringLiteral("-c"), d + QStringLiteral("/root/cupsd.conf"),
                                                   QStringLiteral("-s"), d + QStringLiteral("/root/cups-files.conf")});
    if (!m_cupsd->waitForStarted(5000))
        return false;
    QElapsedTimer reloj;
    reloj.start();
    while (reloj.elapsed() < 15000) {
        if (m_cupsd->state() != QProcess::Running)
            return false;
        // Ready means that the socket exists and lpstat, run against it, succeeds; this is tried
        // every 100 ms for up to 15 seconds.
        if (QFileInfo::exists(m_socket) && run(QStringLiteral("lpstat"), {QStringLiteral("-r")}))
            return true;
        QThread::msleep(100);
    }
    return false;
}

// Asks cupsd to end and kills it if it is still there after 10 seconds. Does nothing when no
// process is held, so the destructor can follow a test's own stop().
void CupsPrivado::stop()
{
    if (!m_cupsd)
        return;
    m_cupsd->terminate();
    if (!m_cupsd->waitForFinished(10000)) {
        m_cupsd->kill();
        m_cupsd->waitForFinished(5000);
    }
    m_cupsd.reset();
    // A socket file left behind would make the next start() take the old one for the new
    // scheduler's.
    QFile::remove(m_socket);
}

bool CupsPrivado::run(const QString& command, const QStringList& arguments) const
{
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("CUPS_SERVER"), m_socket);
    p.setProcessEnvironment(e);
    // Only these two folders are searched, whatever the PATH; lpadmin is in /usr/sbin, which a
    // user's PATH may lack.
    const QString programa = QStandardPaths::findExecutable(command, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
    if (programa.isEmpty())
        return false;
    p.start(programa, arguments);
    return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool CupsPrivado::addQueue(const QString& name, const QByteArray& ppd)
{
    QStringList args{QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                     QStringLiteral("file://") + output(name)};
    if (ppd.isEmpty()) {
        args << QStringLiteral("-m") << QStringLiteral("raw");
    } else {
        const QString fichero = m_dir.path() + u'/' + name + QStringLiteral(".ppd");
        if (!escribir(fichero, ppd))
            return false;
        args << QStringLiteral("-P") << fichero;
    }
    return run(QStringLiteral("lpadmin"), args);
}

QString CupsPrivado::output(const QString& name) const { return m_dir.path() + QStringLiteral("/out/") + name; }

// Looks every 100 ms for the "%%EOF" that closes a PDF, so a half-written file does not count, nor
// does output of another format. A document already there from an earlier print satisfies it at
// once.
bool CupsPrivado::waitForOutput(const QString& name, int ms) const
{
    QElapsedTimer reloj;
    reloj.start();
    while (reloj.elapsed() < ms) {
        QFile f(output(name));
        if (f.open(QIODevice::ReadOnly) && f.size() > 0 && f.readAll().trimmed().endsWith("%%EOF"))
            return true;
        QThread::msleep(100);
    }
    return false;
}

QStringList CupsPrivado::documents() const
{
    QStringList l;
    const QDir cola(m_dir.path() + QStringLiteral("/spool"));
    // CUPS names a spooled document d, the job number padded to five digits, and the document's
    // number: d00012-001 is the first one of job 12. The padding makes name order job order. The
    // folder is read directly, so this needs no running scheduler.
    for (const QString& f : cola.entryList({QStringLiteral("d*-001")}, QDir::Files, QDir::Name))
        l << cola.filePath(f);
    return l;
}

QList<int> CupsPrivado::jobStates() const
{
    QList<int> estados;
    cups_job_t* trabajos = nullptr;
    // Null and 0 ask for the jobs of all printers and all users, and ALL includes finished ones.
    // On failure the count is -1, the loop does not run and the list is empty.
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &trabajos, nullptr, 0, CUPS_WHICHJOBS_ALL);
    for (int i = 0; i < n; ++i)
        estados << int(trabajos[i].state);
    cupsFreeJobs(n, trabajos);
    return estados;
}

QStringList CupsPrivado::jobNames() const
{
    QStringList nombres;
    cups_job_t* trabajos = nullptr;
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &trabajos, nullptr, 0, CUPS_WHICHJOBS_ALL);
    for (int i = 0; i < n; ++i)
        nombres << QString::fromUtf8(trabajos[i].title);
    // The titles were copied into QStrings above, so the job array can be released here.
    cupsFreeJobs(n, trabajos);
    return nombres;
}

} // namespace cupstest
