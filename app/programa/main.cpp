// TESVA_2003, the main program: starts up and lives as long as its main window.
#include "Programa.h"

int main(int argc, char** argv)
{
    return ejecutarPrograma(argc, argv);
}
