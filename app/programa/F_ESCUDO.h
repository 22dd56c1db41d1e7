#pragma once
// The opening notice: what the program is for and that the regulations in force prevail over
// it, in Basque (left) and Castilian (right).
#include <QDialog>

class QLabel;

class F_ESCUDO : public QDialog {
    Q_OBJECT
public:
    explicit F_ESCUDO(QWidget* parent = nullptr);

    QString strTituloEus = QStringLiteral("Ereduaren Descripzioa - XXX");
    QString strMsgEus1 = QStringLiteral("Programa hau, ... -ren aitorpena errazteko asmoz egina izan da.");
    QString strMsgEus2 = QStringLiteral("Oharra: Indarreko arautegiak besterik balio, lehentasuna emango zaio.");
    QString strTituloCas = QStringLiteral("Descripción Modelo - XXX");
    QString strMsgCas1 = QStringLiteral("Este programa ha sido elaborado con la finalidad de facilitarle la confección "
                                        "de su declaración de .... - Modelo ....");
    QString strMsgCas2 = QStringLiteral("Conviene señalar que en el supuesto de diferencias con la normativa vigente, "
                                        "en todo caso, prevalecerá esta.");

    // Copies the six texts into their labels.
    void Form_Load();

    QLabel* lblTitulo(int i) const { return m_lblTitulo[i]; }
    QLabel* lblMsg(int i) const { return m_lblMsg[i]; }

    // Shown in the middle of the screen its owner is on (of its room for windows).
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    QLabel* m_lblTitulo[2];
    QLabel* m_lblMsg[4];
    bool m_cargada = false;
};
