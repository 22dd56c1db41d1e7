#pragma once
// Shared by the source files of the list control only: the step runner its procedures use.
#include "ctrlLista.h"

template <class F> void ctrlLista::paso(const char* procedimiento, F&& f)
{
    try {
        f();
    } catch (...) {
        errorBox(procedimiento);
    }
}
