#include "Iconos.h"

#include <QPixmap>

#include "imagenes/impresora.xpm"
#include "imagenes/internet.xpm"

namespace presentacion {
QIcon iconoImpresora() { return QIcon(QPixmap(impresora_xpm)); }
QIcon iconoInternet() { return QIcon(QPixmap(internet_xpm)); }
} // namespace presentacion
