#pragma once
// The declarant query window (modeless, opened maximised): the declarant list, the criteria
// boxes and check-box pairs, the buttons, the result list and its status line. The window
// holds no query logic: its engine and totals controller do the work.
#include "Fabricas.h"
#include "clsConsultas.h"

#include "forms/ListView.h"

#include <QFrame>
#include <QLabel>
#include <QTreeWidget>
#include <QWidget>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class clsGestorPantallas;
class ctlTextBox;
namespace ui { class QtForm; }

namespace consultas {
// The kinds under which the engine finds the result list and the picture boxes of the window.
class ListView : public QTreeWidget {
    Q_OBJECT
public:
    using QTreeWidget::QTreeWidget;
};
class PictureBox : public QFrame {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr) : QFrame(parent) { setProperty("container", true); }
};
// The status line: the engine's totals, each kept whole on its line when the line wraps (the
// blank inside a total does not break; the wider gap between totals does).
class LineaEstado : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ text WRITE ponerTexto)
public:
    using QLabel::QLabel;
    void ponerTexto(const QString& texto);
};
} // namespace consultas

// What the window needs of the main program.
struct ContextoConsultas {
    EntornoConsultas entorno;
    std::shared_ptr<clsGestorPantallas> objGestorPantallas;
};

class F_CONSULTAS : public QWidget, public IVentanaConsultas {
    Q_OBJECT
public:
    explicit F_CONSULTAS(ContextoConsultas contexto, QWidget* owner = nullptr);
    ~F_CONSULTAS() override;

    // IVentanaConsultas
    void strIdioma(const QString& v) override { m_strIdioma = v; }
    void booDesarrollo(bool v) override { m_booDesarrollo = v; }
    void strBDLectura(const QString& v) override { m_strBDLectura = v; }
    void strBDEscritura(const QString& v) override { m_strBDEscritura = v; }
    void Show() override;
    bool booActivo() const override { return m_booActivo; }

    // Controls, by their names in the window.
    QLabel* lbl[11] = {};
    QComboBox* Cbo = nullptr;
    ctlTextBox* Txt[11] = {};
    QPushButton* Cmd[5] = {};
    QCheckBox* Chk[4] = {};
    consultas::PictureBox* picf = nullptr;
    QGroupBox* fra[2] = {};  // fra(0) and fra(2)
    consultas::ListView* Lis = nullptr;
    consultas::PictureBox* pic = nullptr;
    QLabel* lblEstado = nullptr;

    ui::ListView& lista() { return m_lista; }
    clsConsultas& motor() { return *m_motor; }
    clsControlConsultasPer& control() { return m_control; }
    // The Click handlers, as the controls raise them.
    void Cmd_Click(int i);
    void Chk_Click(int i);

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Form_Load();
    void CargarCombos();
    void AjustarBotones();
    void AjustarColumnas();
    void AjustarEstado();
    void Cbo_Click();
    void Txt_Change();
    void Txt_LostFocus();
    void PantallaAMemoria(rt::Collection& p_Datos);
    void MemoriaAPantalla(rt::Collection& p_Datos);
    QString mensaje(const QString& tabla, int codigo) const;

    ContextoConsultas m_ctx;
    std::unique_ptr<ui::QtForm> m_form;
    std::unique_ptr<clsConsultas> m_motor;
    clsControlConsultasPer m_control;
    ui::ListView m_lista;
    rt::Collection m_colNifDeclarantes;
    QString m_strIdioma = QStringLiteral("C");
    bool m_booDesarrollo = true;
    QString m_strBDLectura, m_strBDEscritura;
    bool m_booActivo = false;
    bool m_booCargandoPantalla = false;
    bool m_booCriteriosModificados = false;
    bool m_booResultadoMostrado = false;
    bool m_booNormalizando = false;  // the boxes rewritten on leaving one: no change raised
    bool m_booCargado = false;
    int m_intAltoEstado = 0;  // the status strip's height for one line
    QSize m_borde{0, 0};      // the window's border when the engine last measured it
};
