#pragma once
// How the main window opens the declarant query: the query window over the program's
// databases, message table, screen and object managers, with the program's progress window
// and the query's order dialog.
#include "F_CONSULTAS.h"
#include "Fabricas.h"

class TESVA_MAIN;

class FabricaConsultas : public FabricaBibliotecas {
public:
    explicit FabricaConsultas(TESVA_MAIN& contexto) : m_ctx(contexto) {}
    std::unique_ptr<IVentanaConsultas> crearConsultas() override;
    // What the query window takes of the program's globals.
    static ContextoConsultas contexto(TESVA_MAIN& ctx);

private:
    TESVA_MAIN& m_ctx;
};
