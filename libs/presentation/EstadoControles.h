#pragma once
// Freezing a window's controls while a long operation runs and giving them back afterwards:
// each control's enabled state recorded by name and array index ("NAME", "INDEX" -1 outside
// an array, "ENABLED"), in the window's order.
#include "forms/Control.h"
#include "runtime/Collection.h"

#include <cstdint>

// Empties and fills p_colEstado; with p_booDeshabilitar every recorded control is disabled.
void GuardarEstadoControles(ui::Form& p_Form, rt::Collection& p_colEstado, bool p_booDeshabilitar);
// Gives every recorded control its recorded state.
void RestaurarEstadoControles(ui::Form& p_Form, rt::Collection& p_colEstado);
// 1 enables, 2 disables, 3 restores every recorded control; other modes change nothing.
void AplicarEstadoControles(ui::Form& p_Form, rt::Collection& p_colEstado, std::int32_t p_lngModo);
