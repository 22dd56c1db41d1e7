#include "ModeloAvance.h"

#include "forms/Events.h"

#include <cmath>

void ModeloAvance::dejarCorrerEventos() { ui::letEventsRun(); }

void ModeloAvance::setStrTitulo(const QString& p_strTitulo)
{
    m_strTitulo = p_strTitulo;
    if (m_cargado) {
        verTitulo(m_strTitulo);
        dejarCorrerEventos();
    }
}

void ModeloAvance::setStrCancelar(const QString& p_strCancelar)
{
    m_strCancelar = p_strCancelar;
    if (m_cargado) {
        verCancelar(m_strCancelar, m_cancelarHabilitado);
        dejarCorrerEventos();
    }
}

void ModeloAvance::setStrMensaje(const QString& p_strMensaje)
{
    const bool cambia = p_strMensaje != m_strMensaje;
    m_strMensaje = p_strMensaje;
    if (m_cargado) {
        if (cambia)
            verMensaje(m_strMensaje);
        dejarCorrerEventos();
    }
}

void ModeloAvance::Cargar()
{
    m_cargado = true;
    verMensaje(m_strMensaje);
    verTitulo(m_strTitulo);
    m_cancelarHabilitado = booHabilitarCancelar;
    verCancelar(m_strCancelar, m_cancelarHabilitado);
    // The bar refuses a minimum that is not below its maximum and a maximum that is not
    // above its minimum, and then stays as it was.
    m_min = 0;
    m_max = 100;
    if (lngMinimo < m_max)
        m_min = lngMinimo;
    if (lngMaximo > m_min)
        m_max = lngMaximo;
    m_valor = m_min;
    verBarra(m_min, m_max, m_valor);
    m_temporizador = booAutoIncremento;
    if (m_temporizador)
        m_intervalo = int(std::trunc(dblSegundos * 1000.0));
    verTemporizador(m_intervalo, m_temporizador);
    dejarCorrerEventos();
    colocar();
}

void ModeloAvance::ponerValor(std::int64_t valor)
{
    if (valor < m_min || valor > m_max)
        return;  // refused by the bar
    m_valor = std::int32_t(valor);
    verBarra(m_min, m_max, m_valor);
}

void ModeloAvance::Incrementar(std::int32_t p_lngValor, const QString& p_strMensaje)
{
    if (!m_cargado)
        return;
    // The new text shows with the step: the events run once, at its end.
    if (p_strMensaje != kMantenerTexto && p_strMensaje != m_strMensaje) {
        m_strMensaje = p_strMensaje;
        verMensaje(m_strMensaje);
    }
    if (m_valor >= m_max && booAutoReverse)
        ponerValor(m_min);
    if (m_valor < m_max) {
        std::int64_t nuevo = std::int64_t(m_valor) + p_lngValor;
        if (nuevo >= m_max)
            nuevo = m_max;
        ponerValor(nuevo);
    }
    dejarCorrerEventos();
}

void ModeloAvance::Avanzar(const QString& p_strMensaje) { Incrementar(lngIncremento, p_strMensaje); }

void ModeloAvance::Descargar(bool p_booAvanceRapido)
{
    if (p_booAvanceRapido) {
        m_cancelarHabilitado = false;
        if (m_cargado)
            verCancelar(m_strCancelar, false);
        booAutoReverse = false;
        booAutoIncremento = false;
        // A step below 1 would never reach the end: the bar is then filled at once.
        if (m_cargado && lngIncremento < 1) {
            ponerValor(m_max);
            dejarCorrerEventos();
        }
        while (m_cargado && m_valor < m_max)
            Avanzar(kMantenerTexto);
    }
    // The window closes even when Clear took its loaded mark while it showed.
    m_cargado = false;
    m_temporizador = false;
    verTemporizador(m_intervalo, false);
    cerrar();
}

void ModeloAvance::Clear()
{
    lngMinimo = 1;
    lngMaximo = 100;
    lngIncremento = 1;
    booHabilitarCancelar = false;
    booAutoReverse = false;
    booAutoIncremento = false;
    dblSegundos = 0.3;
    booCancelarPulsado = false;
    m_strTitulo.clear();
    m_strCancelar.clear();
    m_strMensaje.clear();
    m_cargado = false;
}

void ModeloAvance::Temporizador()
{
    if (booAutoIncremento)
        Avanzar(kMantenerTexto);
}

void ModeloAvance::PulsarCancelar() { booCancelarPulsado = true; }

double ModeloAvance::dblIzquierda(double anchoPantalla, double anchoVentana) { return (anchoPantalla - anchoVentana) / 2; }

double ModeloAvance::dblArriba(double altoPantalla, double altoVentana)
{
    return (altoPantalla - altoVentana) / 2 - altoVentana;
}
