#pragma once
// The Qt view of an entry window: a dialog laid out from a short description (rows of
// labelled formatted boxes, option buttons, a check box, "..." pick buttons), Accept and
// Cancel, that forwards every event to the window's frame controller. Enter moves on as Tab.
#include <QDialog>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

class clsMarcoEntrada;
namespace ui { class QtForm; }

struct ElementoDiseno {
    // CajaSuperpuesta: a box in the place of the box before it, under the same label.
    enum Tipo { Caja, CajaSuperpuesta, Opcion, Marca, BotonLista, Etiqueta, Grupo };
    Tipo tipo;
    QString nombre;   // control name ("txt", "opt1", "chk", "cmdL", "lbl", "lblDat")
    int indice = -1;
    QString texto = {};  // design caption (replaced by the screen definition at load)
    int ancho = 10;   // boxes: width in characters
    bool llenar = false;  // its row ends at the window's right edge, its boxes stretched to it
};
using FilaDiseno = std::vector<ElementoDiseno>;

class VentanaEntrada : public QDialog {
    Q_OBJECT
public:
    // `titulo`: with a title strip and the emblem, for the child windows.
    VentanaEntrada(clsMarcoEntrada& marco, const QString& nombre, const std::vector<FilaDiseno>& filas,
                   bool tiraTitulo, QWidget* parent = nullptr);
    ~VentanaEntrada() override;

    // Loads the window (the frame's load sequence); call once before showing it.
    void Cargar();
    ui::QtForm& formulario() { return *m_form; }
    clsMarcoEntrada& marco() { return m_marco; }
    // The control of that name and index, as a widget.
    QWidget* widget(const QString& nombre, int indice) const;
    // Tab and Enter go through these controls in this order, then through the others (Accept
    // and Cancel) as they were made; without it they follow the rows as the window made them.
    void ordenTabulacion(const std::vector<std::pair<QString, int>>& controles);
    bool booDescargada() const { return m_cerrado; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void reject() override;
    void done(int r) override;

private:
    clsMarcoEntrada& m_marco;
    std::unique_ptr<ui::QtForm> m_form;
    // The grids of box rows and the design width of each of their columns.
    std::vector<std::pair<class QGridLayout*, std::vector<int>>> m_rejillas;
    void IgualarColumnas();
    void Descargar();
    bool m_cerrado = false;
    bool m_cerrando = false;
};
