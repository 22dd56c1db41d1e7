// Desinstalar: asks the user and starts the removal tool of the installation.
#include "B_DESINSTALADOR.h"

#include "runtime/MessageBox.h"
#include "ui/QtBoxes.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Desinstalar"));
    rt::installQtServices();
    rt::setLocaleFollowsLanguage(true);  // the numbers and dates it formats in the program's language
    rt::setApplicationTitle(QStringLiteral("Orbeldia"));
    return B_DESINSTALADOR::Main(B_DESINSTALADOR::entornoQt()) ? 0 : 1;
}
