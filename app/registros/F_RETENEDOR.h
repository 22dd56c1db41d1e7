#pragma once
// The declarant entry window: NIF and name, address, kind of declaration and contact person.
#include "MarcoPersona.h"
#include "VentanaEntrada.h"
#include "clsPresentador.h"
#include "clsRetenedor.h"

class F_RETENEDOR : public clsMarcoPersona {
public:
    explicit F_RETENEDOR(TESVA_MAIN& contexto);
    // The window's view (a dialog that the caller shows or puts into the main window).
    std::unique_ptr<VentanaEntrada> crearVista(QWidget* padre = nullptr);

    bool booRegistroNuevo() const { return m_booRegistroNuevo; }
    void cmdL_Click(int indice) override;
    void opcion_Click(const QString& nombre, int indice) override;

protected:
    QString strObjetoPrincipal() const override { return QStringLiteral("DECLARANTE"); }
    void Preparar() override;
    void CalcularDatos(rt::Collection& datos) override;
    void MEM_PAN_Propio(rt::Collection& datos) override;
    void PAN_MEM_Objetos(rt::Collection& datos) override;
    void PAN_MEM_Derivados(rt::Collection& datos) override;
    void PrimerFoco() override;
    bool booValidar(rt::Collection& datos, QString& campo) override;
    bool booGrabar(rt::Collection& datos) override;
    void ReglaCaja(int indice) override;
    void ReglaNif() override;

private:
    clsRetenedor m_retenedor;
    clsPresentador m_presentador;
    bool m_booRegistroNuevo = false;
};
