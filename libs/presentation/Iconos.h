#pragma once
// The pictures of the buttons that print and that send over the Internet, one drawing each
// for every window that carries such a button.
#include <QIcon>

namespace presentacion {
QIcon iconoImpresora();
QIcon iconoInternet();
} // namespace presentacion
