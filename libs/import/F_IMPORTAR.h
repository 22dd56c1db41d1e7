#pragma once
// The import wizard: four steps over one frame each (file, format and entities; processing
// of the data file; add or replace; import), a bar of five buttons, and the user's choices
// remembered in the manager's INI file. The work of each step is ProcesoImportacion's.
#include "Importacion.h"
#include "ProcesoImportacion.h"

#include <QDialog>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableWidget;
class QHBoxLayout;
class QVBoxLayout;
class clsGesImportacion;

class F_IMPORTAR : public QWidget {
    Q_OBJECT
public:
    explicit F_IMPORTAR(clsGesImportacion& gestor, QWidget* parent = nullptr);
    ~F_IMPORTAR() override;

    bool booActivo = true;
    QString strIdioma = QStringLiteral("C");
    int lngPaso() const { return m_paso; }
    bool booOcupado() const { return m_ocupado; }
    importacion::ProcesoImportacion& proceso() { return *m_proceso; }

    // The buttons by index: 0 previous, 1 next, 2 exit, 3 field/rejected, 4 error list.
    QPushButton* cmd(int i) const { return m_cmd[std::size_t(i)]; }
    QLineEdit* txtFichero() const { return m_txt; }
    QCheckBox* chkDatos(int i) const { return m_filas[std::size_t(i)].chk; }
    QComboBox* cboDatos(int i) const { return m_filas[std::size_t(i)].cbo; }
    QLabel* lblDatos(int i) const { return m_filas[std::size_t(i)].lbl; }
    QComboBox* cboFormato() const { return m_cboFormato; }
    QComboBox* cboJuego() const { return m_cboJuego; }
    QRadioButton* opt(int i) const { return m_opt[std::size_t(i)]; }
    QListWidget* lstErrores() const { return m_lstErrores; }
    // Step 3: every record of the file that was not stored, with its line and reason.
    QListWidget* lstNoImportados() const { return m_lstNoImportados; }
    // The caption of a step's frame ("Paso - 1").
    QLabel* lblPaso(int k) const { return m_lblPaso[k]; }
    QTableWidget* grdFormatos() const { return m_grdFormatos; }
    QTableWidget* GrdEntidad(int r) const;
    QLabel* lblContador(int r, int columna) const;  // columns 0..3: processed .. rejected
    QLabel* lblRechazadosOtros() const { return m_lblOtros; }
    QLabel* lblProgreso() const { return m_lblProgreso; }

    bool booFormatoPersonalizadoSeleccionado() const;
    std::int32_t lngEntidadesSeleccionadas() const;
    std::int32_t lngMsgBox(const QString& p_strCaption, std::int32_t p_lngParametros, const QString& p_strTitulo);
    std::int32_t MensajeSiNo(const QString& p_strMensaje);

    // The step machine, as the buttons drive it.
    void Pulsar(int indice);

    // Shows the rejected-records log; the text window is another library's, wired in by the host.
    static void setMostrarFichero(std::function<void(const QString& fichero)> mostrar);

    QLabel* lblFrase(int i) const { return m_lblFrase[i]; }
    // Step 3: what was imported, entity by entity.
    QLabel* lblResumen() const { return m_lblResumen; }

protected:
    void closeEvent(QCloseEvent* e) override;
    // The first show centres the window on its screen.
    void showEvent(QShowEvent* e) override;
    // A click on the caption of a choice of step 2 selects it.
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The design sizes in twips, as pixels of the screen.
    static constexpr double kTwipsPorPixel = 15.0;
    struct FilaEntidad {
        QCheckBox* chk = nullptr;
        QLabel* lbl = nullptr;
        QComboBox* cbo = nullptr;
    };
    struct FilaPaso1 {
        QLabel* entidad = nullptr;
        QLabel* contadores[4] = {};
        QTableWidget* grid = nullptr;
    };
    QString strObtenerMensaje(const QString& clave) const;
    static QLabel* texto(const QString& t);  // a word-wrapped label
    // Widens each shown column of a grid to its heading and its texts, never narrower than
    // it is: what a grid shows is never cut.
    static void AjustarColumnas(QTableWidget* grid);
    void construirPaso0();
    void construirPaso1();
    void construirPaso2();
    void construirPaso3();
    void MostrarPaso();
    void EntrarPaso(bool adelante);
    // Step 3: the import, then its last page.
    void Importar();
    bool booValidarPaso();
    void chkDatos_Click(int n);
    void CargarGridFormato();
    void CargarGridFormatoPersonalizado();
    void CargarCampoEnGrid(const QStringList& celdas);
    QString strTituloCampo(const QString& formato, const rt::Collection& campo, bool personalizado) const;
    void ModificarCampo();
    void SeleccionarFilaGrid(int fila);
    void CargarEntidadesProceso();
    void ProcesarFichero();
    void MostrarResultados();
    void MostrarRechazados();
    void recogerEleccion();
    void LeerAnchosColumnas();
    void GuardarAnchosColumnas();

    clsGesImportacion& m_gestor;
    std::unique_ptr<importacion::ProcesoImportacion> m_proceso;
    int m_paso = 0;
    bool m_ocupado = false;
    bool m_cargando = false;

    QStackedWidget* m_pila = nullptr;
    std::vector<QPushButton*> m_cmd;
    QLineEdit* m_txt = nullptr;
    std::vector<FilaEntidad> m_filas;
    QComboBox* m_cboFormato = nullptr;
    QComboBox* m_cboJuego = nullptr;
    QLabel* m_lblAviso = nullptr;
    QWidget* m_picAviso = nullptr;
    QTableWidget* m_grdFormatos = nullptr;
    // Format and field of each row of the custom-format grid.
    std::vector<std::pair<QString, QString>> m_colCamposFormato;
    QLabel* m_lblFichero = nullptr;
    QLabel* m_lblTama = nullptr;
    QLabel* m_lblProgreso = nullptr;
    QVBoxLayout* m_filasPaso1 = nullptr;
    QHBoxLayout* m_cabContadores = nullptr;
    QHBoxLayout* m_filaOtros = nullptr;
    std::vector<FilaPaso1> m_paso1;
    QLabel* m_lblOtros = nullptr;
    QLabel* m_lblFrase[4] = {};
    QWidget* m_eleccion = nullptr;  // the question about the held perceptors
    std::vector<QRadioButton*> m_opt;
    QLabel* m_lbl9 = nullptr;
    QLabel* m_lblResumen = nullptr;
    QLabel* m_lblAvisos = nullptr;
    QListWidget* m_lstErrores = nullptr;
    QLabel* m_lblNoImportados = nullptr;
    QListWidget* m_lstNoImportados = nullptr;
    QLabel* m_lblPaso[4] = {};
    bool m_centrada = false;
};

