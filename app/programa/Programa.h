#pragma once
// The main program as one call: main() runs ejecutarPrograma, and a run inside a test
// wires the same factories through conectarPrograma before it starts up.
#include <memory>

class Arranque;
class FabricaBibliotecasPrograma;
class FabricaRegistros;
class TESVA_MAIN;

// The declaration records' windows (with the change of NIF) into the context and the menu
// commands' libraries into the start-up; without libraries of its own, the program's.
// Returns the records' factory, so that a caller may still adjust it before Main runs.
std::shared_ptr<FabricaRegistros> conectarPrograma(TESVA_MAIN& contexto, Arranque& arranque,
                                                   std::shared_ptr<FabricaBibliotecasPrograma> bibliotecas = {});

// Starts the program and lives as long as its main window; the process's exit status.
int ejecutarPrograma(int argc, char** argv);
