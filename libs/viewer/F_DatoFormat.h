#pragma once
// The record field window: the fields of one record line with their lengths and texts, and
// the total length of the record's layout.
#include "forms/FlexGrid.h"

#include <QDialog>

class QLabel;
class ModeloVisor;

class F_DatoFormat : public QDialog {
    Q_OBJECT
public:
    explicit F_DatoFormat(QWidget* parent = nullptr);
    ~F_DatoFormat() override;

    // Set by the opener before the window is shown.
    ModeloVisor* objVisor = nullptr;
    QString strNombre;
    QString strRegistro;

    QLabel* lblLongitud() const { return m_lblLongitud; }
    ui::FlexGrid* GridValorCampo() const { return m_grid; }
    // Loads the window (once); showing it does the same.
    void Form_Load();

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QLabel* m_lblLongitud;
    ui::FlexGrid* m_grid;
    bool m_cargado = false;
    int m_margenAncho = 0;
    int m_margenAlto = 0;
};
