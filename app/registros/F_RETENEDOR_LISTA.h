#pragma once
// The declarant list: every declarant of the data database, with the commands that add,
// modify, delete and re-key one, open its annual summary and its perceptors. A command on a
// listed declarant first takes its lock for this copy of the program.
#include "VentanaLista.h"

#include "clsDeclaracion.h"
#include "clsPerceptor.h"
#include "clsRetenedor.h"

class F_RETENEDOR_LISTA : public VentanaLista {
    Q_OBJECT
public:
    F_RETENEDOR_LISTA(TESVA_MAIN& contexto, IVentanaPrincipal* principal, QWidget* parent = nullptr);

    QString strNif;
    bool booSeleccionar = false;

    void Form_Load() override;
    void Form_Activate() override;
    void Cmd_Click(int indice) override;
    void BeforePrint() override;

private:
    void NuevoModificar(int indice, QString& nif);
    // Whether the declarant is still stored; when not, says so and refreshes the list.
    bool booSigueExistiendo(const QString& nif);
    void Borrar(const QString& nif);
    void Resumen(QString& nif);
    bool booModificarNif(QString& nif);
    void Perceptores(const QString& nif);

    clsRetenedor m_retenedor;
    clsDeclaracion m_declaracion;
    clsPerceptor m_perceptor;
};
