/*
 * Adapts a clsVisor to the IVisor interface: each setting is assigned unchecked to the matching
 * field of the wrapped viewer, and the two actions are passed straight on.
 */
#pragma once
// The filing-file viewer as the main window's command reaches it.
#include "Fabricas.h"
#include "clsVisor.h"

class VisorPrograma : public IVisor {
public:
    void strFicheroConfiguracion(const QString& v) override { m_visor.strFicheroConfiguracion = v; }
    void strIdioma(const QString& v) override { m_visor.strIdioma = v; }
    void lngTamaño(std::int32_t v) override { m_visor.lngTamaño = v; }
    void strBDL(const QString& v) override { m_visor.strBDL = v; }
    void strFicFormatoEntrada(const QString& v) override { m_visor.strFicFormatoEntrada = v; }
    void strMascaraFicDisquete(const QString& v) override { m_visor.strMascaraFicDisquete = v; }
    void strMascaraFicInternet(const QString& v) override { m_visor.strMascaraFicInternet = v; }
    // Its result is not remembered, and Mostrar does not look at it, so the caller has to act on a
    // false.
    bool booInicializar() override { return m_visor.booInicializar(); }
    void Mostrar() override { m_visor.Mostrar(); }

private:
    clsVisor m_visor;
};
