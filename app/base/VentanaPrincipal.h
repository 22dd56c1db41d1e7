#pragma once
// What the windows of the floors above the ground may ask of the main window: to open the
// declarant or the perceptor list, and to be the owner of the windows they put apart from it.
// The main window implements it and hands itself down through the record windows' factory.
#include "runtime/Collection.h"

class QWidget;

class IVentanaPrincipal {
public:
    // The declarant list (to choose one when p_booSeleccionar); returns at once.
    virtual void ListaRetenedores(rt::CollectionRef p_Retenedor, bool p_booSeleccionar) = 0;
    // The perceptor list of the declarant, positioned on the perceptor; returns at once.
    virtual void ListaPerceptores(rt::CollectionRef p_Retenedor, rt::CollectionRef p_Perceptor) = 0;
    // The main window as a widget, to own the windows opened apart from it.
    virtual QWidget* ventana() = 0;

protected:
    ~IVentanaPrincipal() = default;
};
