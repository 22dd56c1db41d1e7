// TESVA_2003, the main program: starts up and lives as long as its main window.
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

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TESVA_2003"));
    rt::installQtServices();
    rt::setApplicationTitle(QStringLiteral("TESVA_2003"));

    TESVA_MAIN contexto;
    // The declaration records' windows plug in through contexto.fabricaVentanas, and the
    // libraries of the menu commands through arranque.fabricaBibliotecas (Fabricas.h); a
    // function without its factory tells the user it is not available.
    auto registros = std::make_shared<FabricaRegistros>(contexto);
    registros->modificadorNif = std::make_shared<ModificadorNif>(contexto);
    contexto.fabricaVentanas = registros;
    DialogosInstalacionQt dialogos;
    Arranque arranque(contexto, dialogos);
    arranque.fabricaBibliotecas = std::make_shared<FabricaBibliotecasPrograma>(contexto);
    if (!arranque.Main())
        return 1;
    std::unique_ptr<Mdi> ventana = arranque.tomarVentanaPrincipal();
    ventana->setAttribute(Qt::WA_DeleteOnClose, false);
    QObject::connect(&app, &QApplication::lastWindowClosed, &app, &QApplication::quit);
    return app.exec();
}
