#pragma once
// The pick list: a modal window in which the user picks one entry of a code list, shown as
// codes and descriptions in the user's language, sortable by either, with Accept and Cancel.
#include "clsManejadorControles.h"

#include "forms/QtForm.h"

#include "runtime/Collection.h"

#include <QDialog>

class QPushButton;
class QRadioButton;
namespace ui { class FlexGrid; }

class F_LISTA : public QDialog {
    Q_OBJECT
public:
    explicit F_LISTA(QWidget* parent = nullptr);
    ~F_LISTA() override;

    QString strTitulo = QStringLiteral("Orbeldia");
    QString strDescripcionOption1;
    QString strDescripcionOption2;
    QString strIdioma = QStringLiteral("C");
    // Code rows, each a Collection with CODIGO, DES_CAS and DES_EUS.
    rt::Collection* Lista = nullptr;
    bool booAceptar = false;
    QString strCodigo;
    QString strDescripcion;
    bool booOrdenable = true;
    std::int32_t lngAncho = 0;
    std::int32_t lngAlto = 0;

    ui::FlexGrid* grdLista() const { return m_grdLista; }
    QRadioButton* opt(int i) const { return m_opt[i]; }
    QPushButton* cmd(int i) const { return m_cmd[i]; }
    ui::QtForm& form() { return m_form; }

    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void done(int r) override;

private:
    void Form_Load();
    void cmd_Click(int index);
    void opt_Click(int index);

    bool m_cargado = false;
    bool m_cerrando = false;
    ui::QtForm m_form;
    clsManejadorControles m_manejador;
    ui::FlexGrid* m_grdLista;
    QRadioButton* m_opt[2];
    QPushButton* m_cmd[2];
    QWidget* m_picImagen;
};
