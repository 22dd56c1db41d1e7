#pragma once
// The window that asks for the print module's parameters when it was started without a
// parameter file. One row per definition; accepted values go to ~FicPar.ini.
#include "runtime/Collection.h"

#include <QDialog>
#include <QString>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace GesMI {

class frmCargarParametros : public QDialog {
    Q_OBJECT
public:
    explicit frmCargarParametros(QWidget* parent = nullptr);

    rt::Collection colPlantillaForm;  // definitions keyed by parameter name
    rt::Collection colValores;        // accepted values keyed by parameter name
    bool booAceptar = false;
    QString strFicheroINI;

    bool booCrearControles();

    // One built row, with its places in twips.
    struct Fila {
        QLabel* etiqueta = nullptr;
        QLineEdit* texto = nullptr;     // "TXT" and "SFC"
        QPushButton* fichero = nullptr; // "SFC"
        QComboBox* lista = nullptr;     // "PRI"
        int topTwips = 0;
        int tabIndex = 0;
    };
    const std::vector<Fila>& filas() const { return m_filas; }
    int altoTwips() const { return m_altoTwips; }
    int topAceptarTwips() const { return m_topAceptar; }
    int topCancelarTwips() const { return m_topCancelar; }

    void cmdAceptar_Click();
    void cmdCancelar_Click();
    void cmdEscogerFichero_Click(int p_intFila);
    // The open-file dialog (tests replace it).
    std::function<QString()> escogerFichero;

private:
    void colocar(QWidget* w, int left, int top, int width, int height);
    std::vector<Fila> m_filas;
    QPushButton* m_cmdAceptar = nullptr;
    QPushButton* m_cmdCancelar = nullptr;
    int m_altoTwips = 2400;
    int m_topAceptar = 0;
    int m_topCancelar = 0;
};

} // namespace GesMI
