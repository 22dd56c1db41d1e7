/*
 * Builds file paths, reads and writes INI values, launches processes and puts the program version
 * into a window title. Every INI access made with a folder and a file name goes through
 * ComponerRutaFichero, and the single-value writes are handed on as one-element lists to the list
 * overloads, so one helper does all the writing. A launch first splits its command line, then
 * starts the process and, if asked, waits through the replaceable function held in g_espera. The
 * default wait runs a nested event loop while an application-wide filter discards user input, so
 * launch and wait must stay on the thread that owns the QProcess.
 */
#include "B_Utilidades_Comun.h"

#include "runtime/Error.h"
#include "runtime/Folders.h"
#include "runtime/Ini.h"
#include "runtime/Keyboard.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"
#include "runtime/Version.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

namespace {
// Title of the error box for INI writes as well as reads.
const QString kTituloINI = QStringLiteral("Leer INI");

// A write that did not reach the file is an error, not a silent loss.
void escribir(const QString& ruta, const std::vector<rt::ini::Assignment>& valores)
{
    if (!rt::ini::writeStrings(ruta, valores))
        rt::throwError(rt::errPathFileAccess);
}
} // namespace

QString utilidades_comun::strTextoVersion(int mayor, int menor, int revision)
{
    if (revision == 0)
        return QStringLiteral(" (v%1.%2)").arg(mayor).arg(menor);
    return QStringLiteral(" (Test v%1.%2.%3)").arg(mayor).arg(menor).arg(revision);
}

QString strIzquierda(const QString& texto, std::int32_t n)
{
    // QString::left gives the whole text for a negative count, so the test for 0 or less has to
    // come first.
    return n <= 0 ? QString() : texto.left(n);
}

QString strObtenerDirectorioWindows()
{
    QString resultado;
    rt::ignoreErrors([&] { resultado = rt::folders::windows(); });
    return resultado;
}

QString ComponerRutaFichero(const QString& carpeta, const QString& fichero)
{
    QString resultado;
    rt::ignoreErrors([&] {
        QString c = rt::trim(carpeta);
        // The token is compared in upper case, so "($windir)" works too. If the Windows folder
        // cannot be found, the empty text falls through to the current folder below.
        if (rt::ucase(c) == utilidades_comun::kWINDIR)
            c = strObtenerDirectorioWindows();
        if (c.isEmpty())
            c = rt::folders::current();
        if (!c.isEmpty() && !c.endsWith(u'/'))
            c += u'/';
        // An error before this assignment leaves the result empty, so a caller gets no half-built
        // path.
        resultado = rt::trim(rt::trim(c) + rt::trim(fichero));
    });
    return resultado;
}

QString LeerINI(const QString& carpeta, const QString& fichero, const QString& seccion,
                const QString& clave, const QString& porDefecto)
{
    constexpr int kBuffer = 1024;
    QString resultado;
    rt::trap(kTituloINI, [&] {
        QString buffer;
        // The count returned by the read decides how much of the buffer is kept. If an error is
        // trapped the result is empty, not porDefecto.
        const int n = rt::ini::getString(seccion, clave, porDefecto, buffer, kBuffer,
                                         ComponerRutaFichero(carpeta, fichero));
        resultado = strIzquierda(buffer, n);
    });
    return resultado;
}

void EscribirINI(const QString& carpeta, const QString& fichero, const QString& seccion,
                 const QString& clave, const QString& valor)
{
    EscribirINI(carpeta, fichero, {{seccion, clave, valor}});
}

void EscribirINIFichero(const QString& fichero, const QString& seccion, const QString& clave,
                        const QString& valor)
{
    EscribirINIFichero(fichero, {{seccion, clave, valor}});
}

void EscribirINI(const QString& carpeta, const QString& fichero, const std::vector<rt::ini::Assignment>& valores)
{
    // The path is composed inside the trap, so composing and writing share one error box.
    rt::trap(kTituloINI, [&] { escribir(ComponerRutaFichero(carpeta, fichero), valores); });
}

void EscribirINIFichero(const QString& fichero, const std::vector<rt::ini::Assignment>& valores)
{
    rt::trap(kTituloINI, [&] { escribir(fichero, valores); });
}

void EnviarTecla_Tab(std::int16_t& codigoTecla)
{
    try {
        rt::sendTabKey();
    } catch (...) {
        rt::showBox(rt::currentError().description + QStringLiteral("\r\n") +
                        QStringLiteral("en B_Utilidades_Comun.EnviarTecla_Tab.") + QStringLiteral("\r\n"),
                    rt::BoxKind::Information, QStringLiteral("Error"));
    }
    // Runs after a failed send as well, so the key that caused the call is swallowed either way.
    codigoTecla = 0;
}

void MostrarVersionEnTitulo(ITituloVentana& ventana)
{
    // The version is appended to the current title, so a second call on the same window would show
    // it twice.
    rt::ignoreErrors([&] {
        ventana.setTitulo(ventana.strTitulo() +
                          utilidades_comun::strTextoVersion(TESVA_VERSION_MAJOR, TESVA_VERSION_MINOR,
                                                            TESVA_VERSION_REVISION));
    });
}

namespace {
// The user's input to the program's windows while it waits: dropped, never kept for later.
class SinEntrada : public QObject {
protected:
    // Returning true ends the event's delivery here; false lets it go on to its target. Paint and
    // timer events take the default branch, which keeps the windows drawn.
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::InputMethod:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::TabletMove:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return true;
        // A close asked for by the program itself is not spontaneous and passes.
        case QEvent::Close:
            // The window manager's close box: the program cannot end while it waits.
            if (!e->spontaneous())
                return false;
            // A close event starts out accepted, so stopping its delivery is not enough: it must
            // be marked ignored or the window would still close.
            e->ignore();
            return true;
        default:
            return false;
        }
    }
};

// Until the process ends the program's windows keep painting (its events run) and take no input;
// without an event loop to run (no application, another thread) the wait blocks.
bool esperarConVentanas(QProcess& proceso)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return proceso.waitForFinished(-1);
    QEventLoop bucle;
    // Connected before the state is tested, so an end reported from here on stops the loop.
    QObject::connect(&proceso, &QProcess::finished, &bucle, &QEventLoop::quit);
    SinEntrada filtro;
    app->installEventFilter(&filtro);
    // A process that has already ended will not emit finished again, and entering the loop then
    // would wait forever.
    if (proceso.state() != QProcess::NotRunning)
        bucle.exec();
    app->removeEventFilter(&filtro);
    // The loop can also stop because the application is quitting; the process is then still
    // running and the answer is false.
    return proceso.state() == QProcess::NotRunning;
}
utilidades_comun::EsperaProceso g_espera = esperarConVentanas;

// Program and arguments of a command line (see booLanzarProceso).
QStringList trocearComando(const QString& comando)
{
    if (comando.startsWith(u'"'))
        return QProcess::splitCommand(comando);
    // From the whole line back to its first blank: the longest prefix naming a file wins.
    for (qsizetype i = comando.size(); i > 0; --i) {
        // The whole line is tried first, then each shorter part that ends before a blank. For
        // "/opt/my tools/run -a b", with that program on disk, the third try "/opt/my tools/run"
        // matches and "-a b" becomes one argument.
        if (i < comando.size() && comando.at(i) != u' ')
            continue;
        const QString programa = comando.left(i);
        const QFileInfo info(programa);
        // A folder of that name does not count, so the search goes on to shorter parts.
        if (info.exists() && info.isFile()) {
            const QString resto = rt::trim(comando.mid(i));
            return resto.isEmpty() ? QStringList{programa} : QStringList{programa, resto};
        }
    }
    // No part names a file, for instance when the program is to be found through the search path.
    // Here the arguments are split one by one: "tool a b" gives three parts.
    return QProcess::splitCommand(comando);
}
} // namespace

// A null pointer brings back the default wait.
void utilidades_comun::setEsperaProceso(EsperaProceso espera) { g_espera = espera ? espera : esperarConVentanas; }

bool booLanzarProceso(const QString& comando, bool esperar, int* codigoSalida,
                      const std::vector<std::pair<QString, QString>>& entorno)
{
    const QString titulo = QStringLiteral("booLanzarProceso");
    const QString linea = rt::trim(comando);
    if (linea.isEmpty())
        return true;
    return rt::trap(titulo, [&] {
        QStringList partes = trocearComando(linea);
        if (partes.isEmpty())
            rt::throwError(rt::errFileNotFound);
        const QString programa = partes.takeFirst();
        QProcess proceso;
        proceso.setProgram(programa);
        proceso.setArguments(partes);
        if (!entorno.empty()) {
            // Starts from the inherited variables, because setProcessEnvironment replaces the
            // whole set; an entry with an existing name overrides it.
            QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
            for (const auto& [nombre, valor] : entorno)
                variables.insert(nombre, valor);
            proceso.setProcessEnvironment(variables);
        }
        // A detached process outlives the local QProcess object, and its exit code is not
        // reported: codigoSalida keeps its value.
        if (!esperar) {
            qint64 pid = 0;
            if (!proceso.startDetached(&pid) || pid == 0)
                rt::throwError(rt::errFileNotFound, rt::errorDescription(rt::errFileNotFound) + QStringLiteral(": ") + programa);
            return;
        }
        // The child's output goes straight to this program's own output channels; it must be set
        // before start.
        proceso.setProcessChannelMode(QProcess::ForwardedChannels);
        proceso.start();
        if (!proceso.waitForStarted(-1))
            rt::throwError(rt::errFileNotFound, rt::errorDescription(rt::errFileNotFound) + QStringLiteral(": ") + programa);
        if (!g_espera(proceso)) {
            // The process is ended before the QProcess object goes out of scope, with up to five
            // seconds for it to disappear.
            proceso.kill();
            proceso.waitForFinished(5000);
            rt::throwError(rt::errPermissionDenied,
                           QStringLiteral("No se pudo esperar al final del proceso: ") + programa);
        }
        // A process that crashed has no exit code of its own.
        if (proceso.exitStatus() != QProcess::NormalExit)
            rt::throwError(rt::errInvalidCall, QStringLiteral("El proceso terminó de forma anormal: ") + programa);
        // Reached after a normal end only. A nonzero exit code still makes the call return true,
        // so a caller that cares must look at codigoSalida.
        if (codigoSalida)
            *codigoSalida = proceso.exitCode();
    });
}
