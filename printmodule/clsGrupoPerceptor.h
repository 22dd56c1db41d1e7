#pragma once
// The perceptor group of a declaration (clsGrupoPerceptor) are declared with the
// presentation that owns them.
#include "clsPresentacion.h"
