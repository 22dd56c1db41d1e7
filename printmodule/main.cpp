// XWMODIMP, the print module: started with the path of a parameter file, or without
// arguments to ask for the parameters in the parameter window. It exits with 0 only when
// the presentation's outputs were produced.
#include "PrincipalFicheros.h"

#include "runtime/MessageBox.h"
#include "ui/QtBoxes.h"
#include "ui/WindowOwner.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char** argv)
{
    try {
        QApplication app(argc, argv);
        QApplication::setApplicationName(QStringLiteral("XWMODIMP"));
        rt::installQtServices();
        rt::setLocaleFollowsLanguage(true);  // the numbers and dates it formats in the program's language
        rt::setApplicationTitle(QStringLiteral("Orbeldia"));
        // Started by the main program, which waits for it: every window and box stands over the
        // main program's window. Started alone, its windows are free.
        ui::adoptOwnerWindow(qEnvironmentVariable(ui::kOwnerWindowVariable));
        qunsetenv(ui::kOwnerWindowVariable);
        // The parameter file's path as the command line carries it: the arguments joined by blanks.
        QStringList argumentos;
        for (int i = 1; i < argc; ++i)
            argumentos << QString::fromLocal8Bit(argv[i]);
        const int salida = Principal::Main(argumentos.join(u' '));
        ui::adoptOwnerWindow(QString());
        return salida;
    } catch (...) {
        return 1;
    }
}
