#pragma once
// The support-contact window: the tax authority's office hours, telephone and e-mail, and
// those of the program's support service; every text comes from the screen definition
// "F_ATTCON". In its usual mode each block shows one office-hours row and the rows below move
// up into the gap. Its Aceptar button (the default one) closes it, as Esc does.
#include <QDialog>

class QLabel;
class QPushButton;
class TESVA_MAIN;

class F_ATTCON : public QDialog {
    Q_OBJECT
public:
    explicit F_ATTCON(TESVA_MAIN& contexto, QWidget* parent = nullptr);

    bool booModoLV = true;
    QString strIdioma = QStringLiteral("C");

    void Form_Load();

    QLabel* Lbl(int i) const { return m_lbl[i]; }
    QLabel* LblDat(int i) const { return m_lblDat[i]; }
    QPushButton* cmd() const { return m_cmd; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void AjustarRotulos();
    TESVA_MAIN& m_ctx;
    QLabel* m_lbl[12];
    QLabel* m_lblDat[8];
    QPushButton* m_cmd;
    bool m_cargada = false;
};
