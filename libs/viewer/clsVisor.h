#pragma once
// The viewer of filing files as its host drives it: the settings, rules and questions of
// ModeloVisor, and the opening of the viewer window over them.
#include "ModeloVisor.h"

class clsVisor : public ModeloVisor {
public:
    // Opens the viewer window and returns when the user has closed it.
    void Mostrar();
};
