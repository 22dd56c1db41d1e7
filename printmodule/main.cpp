// XWMODIMP, the print module: started with the path of a parameter file, or without
// arguments to ask for the parameters in the parameter window. It exits with 0 only when
// the presentation's outputs were produced.
#include "PrincipalFicheros.h"

#include "runtime/MessageBox.h"
#include "ui/QtBoxes.h"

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
        // The parameter file's path as the command line carries it: the arguments joined by blanks.
        QStringList argumentos;
        for (int i = 1; i < argc; ++i)
            argumentos << QString::fromLocal8Bit(argv[i]);
        return Principal::Main(argumentos.join(u' '));
    } catch (...) {
        return 1;
    }
}
