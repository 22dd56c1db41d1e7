#pragma once
// The import manager as its host reaches it: the manager (clsGesImportacion), the importer
// interface through which it calls the host back (IImportador), and the one-time setup of
// its windows. The host includes this header and none of the wizard's.
#include "Importador.h"
#include "clsGesImportacion.h"

#include <QString>
#include <functional>

namespace importacion {
// Makes F_IMPORTAR the wizard that clsGesImportacion::MostrarVentana shows.
void registrarVentanaImportacion();
// How the wizard shows the rejected-records log: the text window is another library's,
// wired in by the host.
void setMostrarFichero(std::function<void(const QString& fichero)> mostrar);
} // namespace importacion
