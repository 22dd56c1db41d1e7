#pragma once
// A small borderless progress window: one message and a progress bar that advances by one
// per call.
#include <QWidget>

class QLabel;
class QProgressBar;

class F_MENSAJES : public QWidget {
    Q_OBJECT
public:
    explicit F_MENSAJES(QWidget* owner = nullptr);

    void setStrMensaje(const QString& texto);
    void setLngMaximo(std::int32_t maximo);
    // One step more; past the maximum the bar stays full.
    void Incrementar();

    QLabel* lbl() const { return m_lbl; }
    QProgressBar* pgb() const { return m_pgb; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    QLabel* m_lbl;
    QProgressBar* m_pgb;
};
