#include "clsVisor.h"

#include "F_PANTALLA_VISOR.h"
#include "forms/Events.h"
#include "runtime/Error.h"

#include <memory>

void clsVisor::Mostrar()
{
    rt::ignoreErrors([&] {
        auto ventana = std::make_unique<F_PANTALLA_VISOR>();
        ventana->objVisor = this;
        ventana->show();
        while (ventana->booActivo())
            ui::waitLettingEventsRun(100);
    });
}
