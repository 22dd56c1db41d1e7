#pragma once
// The declaration records' windows as the main window reaches them: the two lists, a new declarant
// and the presenter window.
#include "Fabricas.h"
#include "VentanaLista.h"

#include <functional>

class QDialog;

class FabricaRegistros : public FabricaVentanas {
public:
    explicit FabricaRegistros(TESVA_MAIN& contexto) : m_ctx(contexto) {}

    QWidget* crearListaRetenedores(IVentanaPrincipal& principal, rt::CollectionRef datos, const QString& idioma,
                                   const QString& nif, bool seleccionar) override;
    QWidget* crearListaPerceptores(IVentanaPrincipal& principal, rt::CollectionRef datos, const QString& idioma) override;
    bool booNuevoRetenedor(TESVA_MAIN& contexto, rt::Collection& datos) override;
    void MostrarDatosPresentador(TESVA_MAIN& contexto, const QString& idioma) override;

    // The change of NIF handed to the lists (none until the dialog is built).
    std::shared_ptr<IModificarNif> modificadorNif;
    // How the presenter window is shown: exec() unless set (tests answer without blocking).
    std::function<void(QDialog&)> mostrarModal;
    // Set on every list window created (tests drive the entry windows through it).
    std::function<void(VentanaLista&)> alCrearLista;

private:
    TESVA_MAIN& m_ctx;
};
