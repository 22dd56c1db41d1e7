#include "B_Utilidades_Comun.h"

#include "runtime/Error.h"
#include "runtime/Folders.h"
#include "runtime/Ini.h"
#include "runtime/Keyboard.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"
#include "runtime/Version.h"

#include <QFileInfo>
#include <QProcess>

namespace {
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
        if (rt::ucase(c) == utilidades_comun::kWINDIR)
            c = strObtenerDirectorioWindows();
        if (c.isEmpty())
            c = rt::folders::current();
        if (!c.isEmpty() && !c.endsWith(u'/'))
            c += u'/';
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
    codigoTecla = 0;
}

void MostrarVersionEnTitulo(ITituloVentana& ventana)
{
    rt::ignoreErrors([&] {
        ventana.setTitulo(ventana.strTitulo() +
                          utilidades_comun::strTextoVersion(TESVA_VERSION_MAJOR, TESVA_VERSION_MINOR,
                                                            TESVA_VERSION_REVISION));
    });
}

namespace {
bool esperarSinLimite(QProcess& proceso) { return proceso.waitForFinished(-1); }
utilidades_comun::EsperaProceso g_espera = esperarSinLimite;

// Program and arguments of a command line (see booLanzarProceso).
QStringList trocearComando(const QString& comando)
{
    if (comando.startsWith(u'"'))
        return QProcess::splitCommand(comando);
    // From the whole line back to its first blank: the longest prefix naming a file wins.
    for (qsizetype i = comando.size(); i > 0; --i) {
        if (i < comando.size() && comando.at(i) != u' ')
            continue;
        const QString programa = comando.left(i);
        const QFileInfo info(programa);
        if (info.exists() && info.isFile()) {
            const QString resto = rt::trim(comando.mid(i));
            return resto.isEmpty() ? QStringList{programa} : QStringList{programa, resto};
        }
    }
    return QProcess::splitCommand(comando);
}
} // namespace

void utilidades_comun::setEsperaProceso(EsperaProceso espera) { g_espera = espera ? espera : esperarSinLimite; }

bool booLanzarProceso(const QString& comando, bool esperar, int* codigoSalida)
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
        if (!esperar) {
            qint64 pid = 0;
            if (!QProcess::startDetached(programa, partes, QString(), &pid) || pid == 0)
                rt::throwError(rt::errFileNotFound, rt::errorDescription(rt::errFileNotFound) + QStringLiteral(": ") + programa);
            return;
        }
        QProcess proceso;
        proceso.setProcessChannelMode(QProcess::ForwardedChannels);
        proceso.start(programa, partes);
        if (!proceso.waitForStarted(-1))
            rt::throwError(rt::errFileNotFound, rt::errorDescription(rt::errFileNotFound) + QStringLiteral(": ") + programa);
        if (!g_espera(proceso)) {
            proceso.kill();
            proceso.waitForFinished(5000);
            rt::throwError(rt::errPermissionDenied,
                           QStringLiteral("No se pudo esperar al final del proceso: ") + programa);
        }
        // A process that crashed has no exit code of its own.
        if (proceso.exitStatus() != QProcess::NormalExit)
            rt::throwError(rt::errInvalidCall, QStringLiteral("El proceso terminó de forma anormal: ") + programa);
        if (codigoSalida)
            *codigoSalida = proceso.exitCode();
    });
}
