#pragma once
// The presenter's and the declarant's records (clsPresentador, clsDeclarante) are declared with the
// presentation that owns them.
#include "clsPresentacion.h"
