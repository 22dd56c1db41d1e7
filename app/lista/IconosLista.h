#pragma once
// The pictures of the list control's buttons and of the order dialog, drawn at run time.
#include <QIcon>

enum class IconoLista { Buscar, Ordenar, Imprimir, TodosAlOrden, SeleccionAlOrden, SeleccionFuera, TodosFuera,
                        Ascendente, Descendente };
QIcon iconoLista(IconoLista cual);
