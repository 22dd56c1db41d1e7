#pragma once
// The main program's string table for the list control and its dialogs: Castilian texts
// under 101 to 118, the Basque text of each under the same number plus 100.
#include <QString>

// The text of that number; "" for a number the table lacks.
QString strTextoLista(int numero);
