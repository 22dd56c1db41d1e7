#pragma once
// The perceptor entry window of one declarant: NIF (of the minor's representative when the
// minor box is ticked), name, mode, accrual year, income and reductions, with the base and
// the withholding computed as the user types.
#include "MarcoEntrada.h"
#include "VentanaEntrada.h"
#include "clsPerceptor.h"

class F_PERCEPTOR : public clsMarcoEntrada {
public:
    explicit F_PERCEPTOR(TESVA_MAIN& contexto);
    std::unique_ptr<VentanaEntrada> crearVista(QWidget* padre = nullptr);

    QString strNif;
    void cmdL_Click(int indice) override;
    void chk_Click(int indice) override;

protected:
    QString strObjetoPrincipal() const override { return QStringLiteral("PERCEPTOR"); }
    void Preparar() override;
    void CalcularDatos(rt::Collection& datos) override;
    void MEM_PAN_Propio(rt::Collection& datos) override;
    void PAN_MEM_Objetos(rt::Collection& datos) override;
    void PAN_MEM_Derivados(rt::Collection& datos) override;
    void DespuesDeCargar() override { ReglaNombres(); }
    void PrimerFoco() override;
    bool booValidar(rt::Collection& datos, QString& campo) override;
    QString strCampoFoco(const QString& campo) const override;
    bool booGrabar(rt::Collection& datos) override;
    void ReglaNif() override;

private:
    void ReglaNombres();
    bool booMenor() const;
    clsPerceptor m_perceptor;
};
