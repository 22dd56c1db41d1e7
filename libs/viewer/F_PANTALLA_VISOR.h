#pragma once
// The viewer window: the record tree of the file shown, its path, and the buttons Buscar,
// Mostrar, Imprimir and Salir. Everything it does is ControladorVisor's; the window draws.
#include "ControladorVisor.h"
#include "forms/QtForm.h"

#include <QWidget>

class QGroupBox;
class QFrame;
class QLabel;
class QToolButton;
class ModeloVisor;

class F_PANTALLA_VISOR : public QWidget {
    Q_OBJECT
public:
    explicit F_PANTALLA_VISOR(QWidget* parent = nullptr);
    ~F_PANTALLA_VISOR() override;

    // Set by the creator before the window is shown.
    ModeloVisor* objVisor = nullptr;
    // True from creation until the window unloads.
    bool booActivo() const { return m_controlador.booActivo(); }

    ControladorVisor& controlador() { return m_controlador; }
    ui::TreeView* Arbol() const { return m_arbol; }
    QLabel* lblFichero() const { return m_lblFichero; }
    QToolButton* cmd(int i) const { return m_cmd[i]; }

    // Size of the window as designed, in twips.
    static constexpr int kAncho = 8505;
    static constexpr int kAlto = 4830;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    int AjustarRotulos();
    ServiciosVisor servicios();
    void refrescar();
    void Form_Resize();

    ui::QtForm m_form;
    ControladorVisor m_controlador;
    QGroupBox* m_fra;
    ui::TreeView* m_arbol;
    QLabel* m_lblFichero;
    QFrame* m_fraBotones;
    QToolButton* m_cmd[4];
    QLabel* m_lbl[4];
    bool m_cargado = false;
    // Sizes taken at load, in pixels.
    struct {
        int ancho, alto, fraAncho, fraAlto, arbolAncho, arbolAlto, lblArriba, botonesIzquierda, botonesAlto;
    } m_disposicion{};
};
