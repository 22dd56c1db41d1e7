#pragma once
// The program version in a window's title.
#include "B_Utilidades_Comun.h"

class QWidget;

// Appends the program version to the window's title.
void MostrarVersionEnTitulo(QWidget& ventana);
