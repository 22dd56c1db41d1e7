// A second running copy for the network manager's tests: claims a slot, connects shared,
// optionally locks one declarant, reports its slot and waits until its input closes.
// Arguments: configuration folder, users folder, network database, [NIF to lock].
#include "clsGestorRed.h"

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 4)
        return 2;
    clsGestorRed red(QString::fromLocal8Bit(argv[1]));
    QString usuarios = QString::fromLocal8Bit(argv[2]);
    if (!red.booInicializar(usuarios))
        return 3;
    red.strBD_RED = QString::fromLocal8Bit(argv[3]);
    if (!red.booConectarAccesoCompartido())
        return 4;
    if (argc > 4 && !red.booBloquear(QStringLiteral("DECLARANTE"), QString::fromLocal8Bit(argv[4])))
        return 5;
    std::cout << red.strFicheroUsuario().toStdString() << std::endl;
    std::string linea;
    std::getline(std::cin, linea);
    return 0;
}
