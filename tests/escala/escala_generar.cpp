// escala_generar <perceptors> <seed> <file>: writes an import file of one declarant and that
// many perceptors, the same for the same seed.
#include "GeneradorEscala.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    bool okN = false, okS = false;
    const qlonglong n = a.size() == 4 ? a[1].toLongLong(&okN) : 0;
    const uint semilla = a.size() == 4 ? a[2].toUInt(&okS) : 0;
    if (!okN || !okS || n < 0) {
        std::fprintf(stderr, "uso: escala_generar <perceptores> <semilla> <fichero>\n");
        return 2;
    }
    QString error;
    if (!escala::escribirFichero(a[3], n, semilla, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
