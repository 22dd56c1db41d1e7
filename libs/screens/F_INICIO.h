#pragma once
// The start-up window: the authority's name, the application's name with its fiscal year,
// and one line of progress text while the program starts.
#include <QWidget>

class QFrame;
class QLabel;

class F_INICIO : public QWidget {
    Q_OBJECT
public:
    explicit F_INICIO(QWidget* parent = nullptr);

    QString strCaption = QStringLiteral("Orbeldia");
    QString strAplicacion;
    QString strEjercicio;

    // Shows the progress text followed by " ..." and lets the window repaint at once.
    void setStrMensaje(const QString& p_strMensaje);
    void Descargar();

    QLabel* lblMensaje() const { return m_lblMensaje; }
    QLabel* lblCaption() const { return m_lblCaption; }
    QLabel* lblAplicacion() const { return m_lblAplicacion; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool m_cargado = false;
    QFrame* m_fraInicio;
    QLabel* m_image1;
    QLabel* m_lblCaption;
    QLabel* m_lblMensaje;
    QLabel* m_lblAplicacion;
};
