#pragma once
// The libraries the main window's commands drive, as this program is built: each factory
// member gives the library's object behind the interface the shell knows.
#include "Fabricas.h"

class FabricaBibliotecasPrograma : public FabricaBibliotecas {
public:
    std::unique_ptr<IGestorCopiaSeguridad> crearCopiaSeguridad() override;
};
