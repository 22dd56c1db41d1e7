#pragma once
// What the declarant and perceptor list windows share: the title strip and its data line,
// the list control over the write database, the column of buttons, the waiting for an entry
// window opened without modality, and the refresh of the list on a record.
#include "runtime/Collection.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class IVentanaPrincipal;
class TESVA_MAIN;
class ctrlLista;
class ctrlListaWidget;
class clsMarcoEntrada;
class VentanaEntrada;
class QDialog;
class QLabel;
class QPushButton;
namespace ui { class QtForm; }

// The change of a NIF across the stored records (the NIF dialog).
class IModificarNif {
public:
    struct Peticion {
        QString strNif;
        QString strIdioma;
        QString strMensajeDup;
        QString strTabla;
        QString strCampo;
        QString strMensajeProhibido;
        QStringList nifsProhibidos;
        QString strCampoOpcional;      // empty: every row of the NIF
        std::int32_t varValorOpcional = 0;
    };
    virtual ~IModificarNif() = default;
    // Shows the dialog modally; true with the new NIF when the NIF was changed.
    virtual bool ModificarNif(const Peticion& peticion, QString& nuevoNif) = 0;
};

class VentanaLista : public QWidget {
    Q_OBJECT
public:
    VentanaLista(TESVA_MAIN& contexto, IVentanaPrincipal* principal, const QString& nombre, const QString& definicion,
                 const std::vector<std::pair<int, QString>>& botones, QWidget* parent = nullptr);
    ~VentanaLista() override;

    QString strIdioma = QStringLiteral("C");
    rt::CollectionRef Datos = rt::newCollection();

    // The change of NIF; none: the command says the function is not available.
    std::shared_ptr<IModificarNif> modificadorNif;
    // How an entry window is shown. Child windows: shown without modality, then waited for;
    // dialogs: shown modally. Tests drive the window from here instead.
    std::function<void(clsMarcoEntrada&, VentanaEntrada&)> mostrarEntrada;
    std::function<void(QDialog&)> mostrarModal;

    virtual void Form_Load() = 0;
    virtual void Form_Activate() = 0;
    virtual void Cmd_Click(int indice) = 0;
    // The user's command: a button or a double click on the list. None runs while another
    // does (a command waiting for its entry window brings that window forward instead).
    void Pulsar(int indice);

    ctrlLista& lista();
    ctrlListaWidget* listaWidget() const { return m_lista; }
    QPushButton* boton(int indice) const;
    QString strTitulo() const;
    QString strDato() const;
    // Runs the list's print settings as before printing.
    virtual void BeforePrint() = 0;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

    // Runs the steps of the load in order, each trapping its own failure, so that a step that
    // fails leaves the steps after it to run.
    void PasosDeCarga(std::initializer_list<std::function<void()>> pasos);
    // The load's steps: the screen definition's captions; the list's databases, language and
    // definition; the buttons that need a row (the list enables them only while it has rows).
    void CargarPantalla();
    void PrepararLista(const QString& definicion);
    void Dependientes(std::initializer_list<int> botones);
    void PartirRotulosLargos();
    // Shows a child entry window and waits while it is active.
    void EsperarEntrada(clsMarcoEntrada& marco, VentanaEntrada& vista);
    void MostrarModal(clsMarcoEntrada& marco, VentanaEntrada& vista);
    // Reloads the list and positions it on the row of those key values.
    void Refrescar(const std::vector<std::pair<QString, QString>>& claves);
    // The selected row's value of a column; false when the list has no selected row.
    bool booSeleccionado(const QString& campo, QString& valor);
    QString strMensaje(const QString& grupo, int numero) const;
    void Informar(const QString& texto);
    void ImpresionComun(const QString& titulo);

    TESVA_MAIN& m_ctx;
    IVentanaPrincipal* m_principal;
    QString m_strNombre;
    QLabel* m_lblTitulo;
    QLabel* m_lblDat;
    ctrlListaWidget* m_lista;
    std::unique_ptr<ui::QtForm> m_form;
    bool m_booPrimeraActivacion = true;
    // A command of the user's is running; the entry window it waits for, while it waits.
    bool m_booOrdenEnCurso = false;
    QPointer<VentanaEntrada> m_entrada;
};
