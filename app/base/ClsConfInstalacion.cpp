#include "ClsConfInstalacion.h"

#include "BFG_FIC.h"
#include "BFG_FINI.h"
#include "B_Utilidades_Comun.h"
#include "runtime/Error.h"
#include "runtime/Folders.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"
#include "runtime/WriteGuard.h"

#include <QFile>
#include <QCursor>
#include <QGuiApplication>

namespace {
const QString kSeccion = QStringLiteral("Instalacion");

// The busy pointer while files are copied, where there is a screen.
class CursorEspera {
public:
    CursorEspera()
    {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            m_puesto = true;
        }
    }
    ~CursorEspera()
    {
        if (m_puesto)
            QGuiApplication::restoreOverrideCursor();
    }

private:
    bool m_puesto = false;
};
} // namespace

ClsConfInstalacion::ClsConfInstalacion(IDialogosInstalacion& dialogos) : m_dialogos(dialogos) {}

QString ClsConfInstalacion::leer(const QString& clave, const QString& defecto) const
{
    return strLeerValorINI(StrFicheroINI, kSeccion, clave, defecto);
}

bool ClsConfInstalacion::booPrimeraVez() const
{
    return rt::trim(leer(QStringLiteral("PrimeraVez"), QStringLiteral("S"))).toUpper() == u"S";
}

QString ClsConfInstalacion::strTipoInstalacion() const
{
    return rt::trim(leer(QStringLiteral("TipoInstalacion"), QStringLiteral("LOCAL"))).toUpper();
}

QString ClsConfInstalacion::strCarpetaTrabajo() const
{
    if (strTipoInstalacion() == u"LOCAL")
        return rt::folders::data();
    // A path keeps its case: only the comparisons fold it.
    return rt::trim(leer(QStringLiteral("CarpetaRed"), rt::folders::data()));
}

void ClsConfInstalacion::AgregarArchivosRed(const QString& p_strArchivo)
{
    rt::trap(QStringLiteral("Agregar Archivo Red"), [&] {
        if (!p_strArchivo.isEmpty())
            m_colArchivosRed.append(p_strArchivo);
    });
}

bool ClsConfInstalacion::booCompletarInstalacion()
{
    // Only the first run puts the shipped files in place: later a missing data database is
    // not replaced by an empty one, its opening fails and the user is told.
    if (!booPrimeraVez())
        return true;
    bool ok = true;
    const QString titulo = QStringLiteral("Completar Instalacion");
    QString carpeta;
    bool red = false;
    for (;;) {
        bool seguir = false;
        if (!rt::trap(titulo, [&] {
                red = m_dialogos.booPreguntarRed();
                if (!red)
                    return;
                std::optional<QString> elegida;
                for (;;) {
                    elegida = m_dialogos.strPreguntarCarpeta();
                    if (!elegida)
                        break;
                    int existentes = 0;
                    for (const QString& archivo : m_colArchivosRed)
                        if (booExisteFichero(strComponerRuta(*elegida, strExtraerFichero(archivo))))
                            ++existentes;
                    if (existentes == 0 || existentes == m_colArchivosRed.size())
                        break;
                    rt::showBox(QStringLiteral("La ruta indicada: ") + *elegida + QStringLiteral(" no es válida."),
                                rt::BoxKind::Information, QStringLiteral("KDV"));
                }
                if (!elegida || !booInstalarArchivosRed(*elegida, true)) {
                    seguir = true;
                    return;
                }
                carpeta = *elegida;
            })) {
            ok = false;
            red = false;
        }
        if (!seguir)
            break;
    }
    // A local installation works in the data folder: its first run puts the shipped files
    // there as a network installation does for a new folder.
    if (!red && !booInstalarArchivosRed(rt::folders::data(), false))
        ok = false;
    if (!rt::trap(titulo, [&] {
            EscribirINIFichero(StrFicheroINI,
                               {{kSeccion, QStringLiteral("TipoInstalacion"), red ? QStringLiteral("RED") : QStringLiteral("LOCAL")},
                                {kSeccion, QStringLiteral("CarpetaRed"), red ? carpeta : QString()}});
            if (objRecuperador)
                objRecuperador(strCarpetaTrabajo());
        }))
        ok = false;
    return ok;
}

bool ClsConfInstalacion::booInstalarArchivosRed(const QString& carpeta, bool red)
{
    CursorEspera espera;
    bool ok = true;
    ok = rt::trap(QStringLiteral("Instalar Archivos de Red"), [&] {
        for (const QString& archivo : m_colArchivosRed) {
            const QString destino = strComponerRuta(carpeta, strExtraerFichero(archivo));
            if (booExisteFichero(destino)) {
                if (red)
                    m_booPrimerPuesto = false;
                continue;
            }
            if (!booCopiarArchivoRed(archivo, destino)) {
                ok = false;
                return;
            }
        }
    }) && ok;
    return ok;
}

bool ClsConfInstalacion::booCopiarArchivoRed(const QString& origen, const QString& destino)
{
    QFile fuente(origen);
    // Made in the folder itself, never through a link that leads out of it.
    if (!rt::trap(QStringLiteral("Copiar Archivo de Red"),
                  [&] { rt::guardWrite(destino, rt::WriteKind::Replace, strExtraerRuta(destino)); }))
        return false;
    if (fuente.copy(destino)) {
        // A copy of a read-only shipped file must take the user's changes.
        QFile::setPermissions(destino, QFile::permissions(destino) | QFile::WriteOwner);
        return true;
    }
    rt::showBox(fuente.errorString() + QStringLiteral("\r\nOrigen: ") + origen + QStringLiteral("\r\nDestino: ") +
                    destino,
                rt::BoxKind::Information, QStringLiteral("Copiar Archivo de Red"));
    return false;
}
