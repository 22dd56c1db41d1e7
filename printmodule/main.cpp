// XWMODIMP, the print module: started with the path of a parameter file, or without
// arguments to ask for the parameters in the parameter window.
#include "GesMI_Parametros.h"

#include "runtime/Folders.h"
#include "runtime/MessageBox.h"
#include "ui/QtBoxes.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("XWMODIMP"));
    rt::installQtServices();
    rt::setApplicationTitle(QStringLiteral("Orbeldia"));

    const QString prn = rt::folders::join(rt::folders::program(), QStringLiteral("ModImp/_PRN"));
    const QString fichero = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();

    GesMI::clsGestorParametros parametros;
    if (!parametros.booCargar_FicConfiguracion(rt::folders::join(prn, QStringLiteral("PAR_ENTRADA.TXT"))))
        return 1;
    bool aceptado = false;
    if (!parametros.booCargar_FicParametros(fichero, aceptado) || !aceptado)
        return 1;
    QString explicacion;
    if (!parametros.booValidarParametros(explicacion)) {
        rt::showBox(explicacion, rt::BoxKind::Exclamation, QStringLiteral("Fichero INI"));
        return 1;
    }
    return 0;
}
