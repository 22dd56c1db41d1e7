#pragma once
// The presenter window (modal): NIF and name, address, and the contact person.
#include "MarcoPersona.h"
#include "VentanaEntrada.h"
#include "clsPresentador.h"

class F_PRESENTADOR : public clsMarcoPersona {
public:
    explicit F_PRESENTADOR(TESVA_MAIN& contexto);
    std::unique_ptr<VentanaEntrada> crearVista(QWidget* padre = nullptr);

    void cmdL_Click(int indice) override;
    void opcion_Click(const QString& nombre, int indice) override;
    QString strNifCargado() const { return m_strNifCargado; }

protected:
    QString strObjetoPrincipal() const override { return QStringLiteral("PRESENTADOR"); }
    void Preparar() override;
    void CalcularDatos(rt::Collection& datos) override;
    void MEM_PAN_Propio(rt::Collection& datos) override;
    void PAN_MEM_Objetos(rt::Collection& datos) override;
    void PAN_MEM_Derivados(rt::Collection& datos) override;
    void PrimerFoco() override;
    bool booValidar(rt::Collection& datos, QString& campo) override;
    bool booGrabar(rt::Collection& datos) override;
    void ReglaCaja(int indice) override { ReglaDireccion(indice); }
    void ReglaNif() override { ReglaNifPersona(); }

private:
    clsPresentador m_presentador;
    QString m_strNifCargado;
};
