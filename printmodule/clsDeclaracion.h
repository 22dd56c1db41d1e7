#pragma once
// A declaration of a presentation (clsDeclaracion) are declared with the
// presentation that owns them.
#include "clsPresentacion.h"
