#pragma once
// The progress window: a small window kept above the others with a title line, a message
// line, a bar and a cancel button, shown without modality while the caller's own loop does
// the work and advances it (ModeloAvance holds the rules). Pressing the cancel button, or Esc
// while it is enabled, only sets booCancelarPulsado.
#include "ModeloAvance.h"

#include <QTimer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

class F_AVANCE : public QWidget, public ModeloAvance {
    Q_OBJECT
public:
    explicit F_AVANCE(QWidget* parent = nullptr);
    ~F_AVANCE() override;

    // Loads the window when it is not loaded and shows it, without modality.
    void Mostrar();

    QLabel* lblTitulo() const { return m_lblTitulo; }
    QLabel* lblMensaje() const { return m_lblMensaje; }
    QPushButton* cmdCancelar() const { return m_cmdCancelar; }
    QProgressBar* Pgb() const { return m_pgb; }
    QTimer& Timer() { return m_timer; }

    // Width of the window, in twips.
    static constexpr int kAncho = 4740;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

    void verTitulo(const QString& texto) override;
    void verMensaje(const QString& texto) override;
    void verCancelar(const QString& caption, bool enabled) override;
    void verBarra(std::int32_t min, std::int32_t max, std::int32_t value) override;
    void verTemporizador(int milliseconds, bool running) override;
    void colocar() override;
    void cerrar() override;

private:
    QLabel* m_lblTitulo;
    QLabel* m_lblMensaje;
    QPushButton* m_cmdCancelar;
    QProgressBar* m_pgb;
    QTimer m_timer;
    bool m_cerrando = false;
};
