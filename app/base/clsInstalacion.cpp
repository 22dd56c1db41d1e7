/*
 * Copies missing installation files from the numbered groups of an INI file.
 * booCompletarInstalacion reads the number of groups, resolves the source of each, then walks its
 * targets, and strResolverFichero turns a leading marker of either into a real folder. Errors are
 * held at three levels: one inside a copy is dropped, one inside a group makes the result false
 * but lets the next group run, and one outside the groups ends the run with false.
 */
#include "clsInstalacion.h"

#include "BFG_FIC.h"
#include "B_Utilidades_Comun.h"
#include "runtime/Error.h"
#include "runtime/Folders.h"
#include "runtime/Text.h"
#include "runtime/WriteGuard.h"

#include <QFile>
#include <utility>

clsInstalacion::clsInstalacion(QString carpetaINI, QString ficheroINI)
    : m_carpetaINI(std::move(carpetaINI)), m_ficheroINI(std::move(ficheroINI))
{
}

QString clsInstalacion::leer(const QString& seccion, const QString& clave, const QString& defecto) const
{
    return LeerINI(m_carpetaINI, m_ficheroINI, seccion, clave, defecto);
}

// The caller's variable loses the marker as well as the outer blanks, so only the returned value
// is the full path. With no marker both end up the same.
QString clsInstalacion::strResolverFichero(QString& p_strFichero, bool destino)
{
    QString resultado;
    rt::trap(QStringLiteral("Resolver Fichero"), [&] {
        p_strFichero = rt::trim(p_strFichero);
        resultado = p_strFichero;
        // The folders are kept as functions, so only the one whose marker matches is asked for.
        const std::pair<const char*, QString (*)()> marcadores[] = {
            {"($APPPATH)", destino ? &rt::folders::data : &rt::folders::program},
            {"($SYSPATH)", &rt::folders::system},
            {"($WINPATH)", &rt::folders::windows},
        };
        for (const auto& [marcador, carpeta] : marcadores) {
            const QString m = QLatin1String(marcador);
            if (p_strFichero.startsWith(m, Qt::CaseInsensitive)) {
                p_strFichero = rt::trim(p_strFichero.mid(m.size()));
                resultado = strComponerRuta(carpeta(), p_strFichero);
                return;
            }
        }
    });
    return resultado;
}

void clsInstalacion::CopiarFichero(const QString& origen, const QString& destino)
{
    // The guard runs before the copy, so a refusal thrown there leaves the target untouched. The
    // result of the copy is not passed on to the caller.
    rt::ignoreErrors([&] {
        rt::guardWrite(destino, rt::WriteKind::Replace);
        QFile::copy(origen, destino);
    });
}

bool clsInstalacion::booCompletarInstalacion()
{
    bool ok = true;
    const QString titulo = QStringLiteral("Completar Instalación");
    // The && reads ok only after the trap has run, so a false set by a group inside it is kept.
    ok = rt::trap(titulo, [&] {
        bool convertido = false;
        const QString texto = rt::trim(leer(QStringLiteral("Configuracion"), QStringLiteral("ArchivosInstalacion"),
                                            QStringLiteral("0")));
        const int grupos = texto.toInt(&convertido);
        // An absent entry reads as "0" and gives no groups; text that is no whole number stops the
        // run here.
        if (!convertido)
            rt::throwError(rt::errTypeMismatch);
        for (int i = 1; i <= grupos; ++i) {
            const QString seccion = QStringLiteral("ArchivosInstalacion") + QString::number(i);
            if (!rt::trap(titulo, [&] {
                    QString nombre = leer(seccion, QStringLiteral("NombreOrigen"), {});
                    const QString origen = strResolverFichero(nombre);
                    for (int j = 1; j <= 99; ++j) {
                        QString objetivo = leer(seccion, QStringLiteral("NombreDestino") + QString::number(j), {});
                        // The first blank target closes the group: with NombreDestino1 and
                        // NombreDestino3 but no NombreDestino2, the third is not read.
                        if (rt::trim(objetivo).isEmpty())
                            break;
                        const QString destino = strResolverFichero(objetivo, true);
                        if (!booExisteFichero(destino))
                            CopiarFichero(origen, destino);
                    }
                }))
                ok = false;
        }
    }) && ok;
    return ok;
}
