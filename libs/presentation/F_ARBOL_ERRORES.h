#pragma once
// The error tree's window: one node per group and per entry with the icons of their kinds, a
// list of the installed printers with the current one chosen, and a print button that prints
// the whole tree as a paged fixed-pitch listing (ListadoErrores.h). Opened modally by
// clsArbolErrores::MostrarVentana; the window shows the tree's own collection of groups.
#include "ListadoErrores.h"

#include "runtime/Collection.h"

#include <QDateTime>
#include <QDialog>
#include <QIcon>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <vector>

class QComboBox;
class QGroupBox;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class clsGesMSG;

class F_ARBOL_ERRORES : public QDialog {
    Q_OBJECT
public:
    explicit F_ARBOL_ERRORES(QWidget* parent = nullptr);
    ~F_ARBOL_ERRORES() override;

    // Set by the opener before the window loads.
    clsGesMSG* objGestorMensajes = nullptr;
    rt::CollectionRef colErrores;
    // Font size of the printed list, in points.
    std::int32_t lngTamaLetraListado = 8;
    // The clock whose date and time head the printed pages.
    std::function<QDateTime()> reloj = [] { return QDateTime::currentDateTime(); };

    // At most this many groups are shown (and printed).
    static constexpr int kMaximoGrupos = 1000;
    // Client area as designed, in twips.
    static constexpr int kAncho = 8655;
    static constexpr int kAlto = 6585;

    QGroupBox* Fra() const { return m_fra; }
    QTreeWidget* Arbol() const { return m_arbol; }
    QComboBox* cboImpresoras() const { return m_cboImpresoras; }
    QToolButton* cmdImprimir() const { return m_cmdImprimir; }
    QPushButton* cmd(int index) const { return index == 4 ? m_cmdSalir : nullptr; }
    // The icons 1 error, 2 group, 3 information.
    static QIcon Imagen(int numero);
    // The icon number a node shows (0 none).
    int ImagenDe(const QTreeWidgetItem* nodo) const;

    // The nodes in the order they were added, as the listing takes them.
    std::vector<listado_errores::Nodo> NodosListado() const;
    // The print button.
    void cmdImprimir_Click();

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void Form_Load();
    void CargarComboImpresoras();
    QString strImpresoraElegida() const;
    void CargarArbol();
    void GuardarDisposicion();
    void AgregarNodo(QTreeWidgetItem* nodo, QTreeWidgetItem* padre, int imagen);

    bool m_cargado = false;
    QGroupBox* m_fra;
    QTreeWidget* m_arbol;
    QComboBox* m_cboImpresoras;
    QToolButton* m_cmdImprimir;
    QPushButton* m_cmdSalir;
    struct Nodo {
        QTreeWidgetItem* item;
        int nivel;
    };
    std::vector<Nodo> m_nodos;  // in the order added

    // The layout recorded at the end of loading, in twips.
    struct Disposicion {
        int ancho = 0, alto = 0;
        int anchoArbol = 0, altoArbol = 0;
        int anchoMarco = 0, altoMarco = 0;
        int izquierdaSalir = 0, arribaSalir = 0;
        int izquierdaImprimir = 0, arribaImprimir = 0;
        int arribaImpresoras = 0, anchoImpresoras = 0;
    };
    bool m_disposicion = false;
    Disposicion m_d;
};
