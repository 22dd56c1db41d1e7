#pragma once
// The in-memory model of record layouts: formats, their fields and tables. A record of a
// format is its entries laid end to end in definition order from position 1; a table holds
// its fields once per row. Every entry answers strTipoObjeto: "CAMPO" or "TABLA".
#include "Campo.h"
#include "Entrada.h"
#include "Formato.h"
#include "Tabla.h"
