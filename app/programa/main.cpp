// TESVA_2003, the main program: starts up and lives as long as its main window.
#include "Programa.h"

#include "runtime/MessageBox.h"

int main(int argc, char** argv)
{
    rt::setLocaleFollowsLanguage(true);  // the numbers and dates it formats in the program's language
    return ejecutarPrograma(argc, argv);
}
