#pragma once
// The progress window of the import: the window when the program has windows, its bare
// rules otherwise (headless runs and tests without a screen).
#include "ModeloAvance.h"

#include <memory>

namespace importacion {
std::unique_ptr<ModeloAvance> crearAvance();
void mostrarAvance(ModeloAvance& avance);
// Lets pending window events run, when there is an event loop.
void dejarCorrerEventos();
} // namespace importacion
