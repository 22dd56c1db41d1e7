#pragma once
// The rules of the progress window, apart from any widget: settings taken when the window
// loads, steps that stop at the maximum or start again from the minimum, the text that stays
// when a step carries the keep-text marker, closing with an optional step-by-step fill, and
// the cancel flag that the caller's loop reads. The window (F_AVANCE) draws what this model
// tells it; used on its own the model draws nothing.
#include <QString>
#include <cstdint>

class ModeloAvance {
public:
    // A step's message that leaves the message line as it is.
    static inline const QString kMantenerTexto = QStringLiteral("@@##~%");

    ModeloAvance() = default;
    virtual ~ModeloAvance() = default;
    ModeloAvance(const ModeloAvance&) = delete;
    ModeloAvance& operator=(const ModeloAvance&) = delete;

    // Settings; the bar's range, the cancel button and the timer take them when the window loads.
    std::int32_t lngMinimo = 1;
    std::int32_t lngMaximo = 100;
    std::int32_t lngIncremento = 1;
    bool booHabilitarCancelar = false;
    bool booAutoReverse = false;
    bool booAutoIncremento = false;
    double dblSegundos = 0.3;
    // Set when the user presses the cancel button; only Clear puts it back.
    bool booCancelarPulsado = false;

    // The three texts; shown at once while the window is loaded, else at its next load.
    void setStrTitulo(const QString& p_strTitulo);
    void setStrCancelar(const QString& p_strCancelar);
    void setStrMensaje(const QString& p_strMensaje);
    const QString& strTitulo() const { return m_strTitulo; }
    const QString& strCancelar() const { return m_strCancelar; }
    const QString& strMensaje() const { return m_strMensaje; }

    // One step of lngIncremento, with the message line's new text (or kMantenerTexto).
    void Avanzar(const QString& p_strMensaje);
    // One step of p_lngValor. Nothing at all happens while the window is not loaded.
    void Incrementar(std::int32_t p_lngValor, const QString& p_strMensaje);
    // Closes the window; with p_booAvanceRapido the bar is first filled step by step.
    void Descargar(bool p_booAvanceRapido);
    // Back to the state of a new window: initial settings, empty texts, not loaded.
    void Clear();

    // The load step: the settings are taken, the texts shown, the bar set to its minimum.
    void Cargar();
    bool booCargado() const { return m_cargado; }
    // A tick of the timer and a press of the cancel button.
    void Temporizador();
    void PulsarCancelar();

    // The bar as it stands.
    std::int32_t lngValor() const { return m_valor; }
    std::int32_t lngMinimoBarra() const { return m_min; }
    std::int32_t lngMaximoBarra() const { return m_max; }
    bool booCancelarHabilitado() const { return m_cancelarHabilitado; }
    // The timer's period taken at load (milliseconds), and whether it runs.
    int intIntervalo() const { return m_intervalo; }
    bool booTemporizadorActivo() const { return m_temporizador; }

    // Where the window opens: centred across, and one window height above the vertical
    // centre of the screen (sizes in any one unit).
    static double dblIzquierda(double anchoPantalla, double anchoVentana);
    static double dblArriba(double altoPantalla, double altoVentana);

protected:
    // What the window draws; the model alone draws nothing.
    virtual void verTitulo(const QString&) {}
    virtual void verMensaje(const QString&) {}
    virtual void verCancelar(const QString& /*caption*/, bool /*enabled*/) {}
    virtual void verBarra(std::int32_t /*min*/, std::int32_t /*max*/, std::int32_t /*value*/) {}
    virtual void verTemporizador(int /*milliseconds*/, bool /*running*/) {}
    // The window is placed and repainted at the end of its load step.
    virtual void colocar() {}
    virtual void cerrar() {}
    // Lets the pending window events run (a repaint, a tick, a press of the button).
    virtual void dejarCorrerEventos();

private:
    void ponerValor(std::int64_t valor);

    QString m_strTitulo, m_strCancelar, m_strMensaje;
    bool m_cargado = false;
    // The bar starts as designed, 0 to 100, at each load.
    std::int32_t m_min = 0, m_max = 100, m_valor = 0;
    bool m_cancelarHabilitado = false;
    int m_intervalo = 1000;
    bool m_temporizador = false;
};
