#pragma once
// What the list control sees of its two dialogs, so that it drives them without knowing any
// window: the search dialog (shown without modality, answering through its state) and the
// order dialog (modal).
#include "runtime/Collection.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

// States of the search dialog.
enum EstadoBusqueda : std::int16_t {
    kEstadoCargando = 1,
    kEstadoEsperando = 4,
    kEstadoBuscarPrimero = 5,
    kEstadoCerrar = 6,
    kEstadoBuscarSiguiente = 8,
};

class IDialogoBuscar {
public:
    virtual ~IDialogoBuscar() = default;
    // Expires when the dialog is destroyed, by whoever destroys it: a wait on the dialog
    // holds a weak reference to it and reads the dialog only while it lasts.
    std::weak_ptr<const void> testigo() const { return m_testigo; }
    std::int16_t Estado = 0;
    std::int16_t intIdioma = 0;
    QString strTextoBusqueda;
    std::int16_t intIndexCampo = 0;
    std::int16_t intIndexCoincidir = 0;
    bool booBuscar = false;
    bool booBuscarSig = false;
    rt::CollectionRef colCampos;

    // Loads (Estado 1, then 4) and shows the dialog without modality.
    virtual void Mostrar() = 0;
    virtual void Enfocar() = 0;
    virtual void Descargar() = 0;

private:
    std::shared_ptr<const void> m_testigo = std::make_shared<char>(0);
};

class IDialogoOrdenar {
public:
    virtual ~IDialogoOrdenar() = default;
    QString strIdioma;
    std::int16_t intIdioma = 0;
    rt::CollectionRef colDefinicion;
    rt::CollectionRef Orden = rt::newCollection();
    bool booOrdenEstablecido = false;
    rt::CollectionRef CamposOrdenables = rt::newCollection();
    bool booAceptar = false;

    // Loads and shows the dialog modally; returns when it is closed.
    virtual void MostrarModal() = 0;
};

// The search dialog is shared: its waiting loop keeps it while the control that opened it may
// already be gone.
using FabricaDialogoBuscar = std::function<std::shared_ptr<IDialogoBuscar>()>;
using FabricaDialogoOrdenar = std::function<std::unique_ptr<IDialogoOrdenar>()>;
