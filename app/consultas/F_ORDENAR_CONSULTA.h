#pragma once
// The order dialog of the query window (modal): the orderable fields of the query, offered by
// their descriptions, and the order the user builds from them. It is the list control's order
// dialog, loaded from records CAMPO and DESCRIPCION and looking descriptions up exactly.
#include "frmListaOrdenar.h"

#include <memory>

class clsGestorPantallas;

class F_ORDENAR_CONSULTA : public frmListaOrdenar {
    Q_OBJECT
public:
    explicit F_ORDENAR_CONSULTA(std::shared_ptr<clsGestorPantallas> gestorPantallas, QWidget* parent = nullptr);

    QString strNombre = QStringLiteral("F_ORDENAR_CONSULTA");

    void MostrarModal() override;
    // The loading of the dialog (also run by MostrarModal).
    void CargarConsulta();

private:
    std::shared_ptr<clsGestorPantallas> m_gestorPantallas;
};
