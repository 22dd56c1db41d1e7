#pragma once
// The perceptor list of one declarant, with the commands that add, modify, delete and re-key
// a perceptor. The declarant list holds the declarant's lock while it is open.
#include "VentanaLista.h"

#include "clsPerceptor.h"

class F_PERCEPTOR_LISTA : public VentanaLista {
    Q_OBJECT
public:
    F_PERCEPTOR_LISTA(TESVA_MAIN& contexto, IVentanaPrincipal* principal, QWidget* parent = nullptr);

    void Form_Load() override;
    void Form_Activate() override;
    void Cmd_Click(int indice) override;
    void BeforePrint() override;

private:
    struct Clave {
        QString nif;
        QString codRep = QStringLiteral("0");
        std::int32_t codPer = 0;
    };
    void NuevoModificar(int indice, Clave& clave);
    void Borrar(const Clave& clave);
    bool booModificarNif(Clave& clave);
    void Refrescar(const Clave& clave);
    rt::Collection& declarante() const;

    clsPerceptor m_perceptor;
};
