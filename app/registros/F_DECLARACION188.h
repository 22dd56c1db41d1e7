#pragma once
// The annual summary dialog: the amounts paid in month by month and their total. Accept marks
// the summary confirmed (ACCESO "S") for the fiscal year 2003.
#include "MarcoEntrada.h"
#include "VentanaEntrada.h"
#include "clsDeclaracion.h"

class F_DECLARACION188 : public clsMarcoEntrada {
public:
    explicit F_DECLARACION188(TESVA_MAIN& contexto);
    std::unique_ptr<VentanaEntrada> crearVista(QWidget* padre = nullptr);

protected:
    QString strObjetoPrincipal() const override { return QStringLiteral("DEC_188"); }
    void Preparar() override;
    void CalcularDatos(rt::Collection& datos) override;
    void PAN_MEM_Objetos(rt::Collection& datos) override;
    void PrimerFoco() override;
    bool booValidar(rt::Collection& datos, QString& campo) override;
    void AntesDeGrabar(rt::Collection& datos) override;
    bool booGrabar(rt::Collection& datos) override;
    bool booRefrescaCaja(int indice) const override { return indice >= 2 && indice <= 14; }
    bool booSigueNif() const override { return false; }

private:
    clsDeclaracion m_declaracion;
};
