/*
 * Assembles the program's objects and runs its event loop. The factories for the record windows
 * and the libraries are plugged in first, then the start-up runs and hands over the main window,
 * which lives here until the loop ends.
 */
#include "Programa.h"

#include "Arranque.h"
#include "BibliotecasPrograma.h"
#include "FabricaRegistros.h"
#include "Mdi.h"
#include "TESVA_MAIN.h"
#include "VentanasInstalacion.h"
#include "clsModNifPrivada.h"

#include "runtime/MessageBox.h"
#include "ui/QtBoxes.h"

#include <QApplication>

std::shared_ptr<FabricaRegistros> conectarPrograma(TESVA_MAIN& contexto, Arranque& arranque,
                                                   std::shared_ptr<FabricaBibliotecasPrograma> bibliotecas)
{
    // The records' windows plug in through contexto.fabricaVentanas and the libraries through
    // arranque.fabricaBibliotecas; a command without its factory says it is not available.
    auto registros = std::make_shared<FabricaRegistros>(contexto);
    registros->modificadorNif = std::make_shared<ModificadorNif>(contexto);
    contexto.fabricaVentanas = registros;
    // A null argument, as in ejecutarPrograma's call, gets a new factory bound to this same
    // context.
    arranque.fabricaBibliotecas =
        bibliotecas ? std::move(bibliotecas) : std::make_shared<FabricaBibliotecasPrograma>(contexto);
    return registros;
}

int ejecutarPrograma(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TESVA_2003"));
    rt::installQtServices();
    rt::setApplicationTitle(QStringLiteral("TESVA_2003"));

    // Locals die in reverse order: the window goes before the context it refers to, and both
    // before the QApplication that widgets need.
    TESVA_MAIN contexto;
    DialogosInstalacionQt dialogos;
    Arranque arranque(contexto, dialogos);
    conectarPrograma(contexto, arranque);
    if (!arranque.Main())
        return 1;
    std::unique_ptr<Mdi> ventana = arranque.tomarVentanaPrincipal();
    // The unique_ptr owns the window; if Qt also deleted it on close, it would be destroyed twice.
    ventana->setAttribute(Qt::WA_DeleteOnClose, false);
    QObject::connect(&app, &QApplication::lastWindowClosed, &app, &QApplication::quit);
    return app.exec();
}
