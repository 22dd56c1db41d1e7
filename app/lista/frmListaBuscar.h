#pragma once
// The search dialog of the list control: shown without modality and without a close box;
// the user's requests are changes of its state, which the control polls.
#include "DialogosLista.h"

#include <QDialog>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmListaBuscar : public QDialog, public IDialogoBuscar {
    Q_OBJECT
public:
    explicit frmListaBuscar(QWidget* parent = nullptr);

    void Mostrar() override;
    void Enfocar() override;
    void Descargar() override;

    QLineEdit* txtBuscar = nullptr;
    QComboBox* cboBuscar[2] = {};
    QPushButton* cmdBuscar[3] = {};
    QLabel* lblBuscar[3] = {};
    // Every state the dialog itself took, in order (its loading, its buttons).
    std::vector<std::int16_t> historialEstados;

protected:
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void ponerEstado(std::int16_t e);
    void Cargar();
    void AjustarBotones();
    void AjustarListas();
    void guardar();
    std::int16_t intIndiceCampo(const QString& caption);
};
