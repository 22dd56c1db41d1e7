#pragma once
// The grid controller: fills a flex grid of a window from a query over one named mapping,
// one business object per row, keeps the objects in grid order, selects again the row the
// window had selected (matched by values), enables the window's controls that need rows,
// and prints the grid as a fixed-pitch listing.
#include "ContratosGrid.h"

#include "forms/Control.h"
#include "forms/FlexGrid.h"

#include "runtime/Collection.h"

#include <QString>
#include <cstdint>

class clsGestorPantallas;
class clsgestorObjetos;

class clsControladorGrid : public rt::Object {
public:
    clsControladorGrid();

    // The loaded row objects, in grid order; a new collection at every load.
    rt::CollectionRef Datos;
    QString strIdioma = QStringLiteral("C");

    void ValoresSeleccion_ADD(const rt::Variant& p_varValor);
    void ValoresSeleccion_RESET();
    void AddColumna(std::int32_t p_lngColumna, std::int32_t p_lngAncho, std::int32_t p_lngAlineacion);
    void Inicializar(clsGestorPantallas* p_GestorPantallas, GestorConexionesSQL* p_GestorConexionesSQL,
                     AlmacenConsultas* p_GestorAlmacenamiento, clsgestorObjetos* p_GestorObjetos, ui::Form* p_Form,
                     const QString& p_strConexion, const QString& p_strItem, const QString& p_strIdioma,
                     ui::FlexGridModel* p_Grid);
    std::int32_t lngFilas() const;
    std::int32_t lngFilaSeleccionada() const;
    void AddCondicionConsulta(const QString& p_strCampoItem, const QString& p_strOperando, const rt::Variant& p_varValor,
                              const QString& p_strCampo = {});
    void RemoveCondicionConsulta(const QString& p_strCampoItem);
    void AddControlDependiente(const QString& p_strNombre, std::int16_t p_intIndex);
    void AddCampoSeleccion(std::int16_t p_intNumero);
    void CargarGrid(rt::Collection& p_CamposOrden, bool p_booFilaTopRow = false);
    void CargarFlexGrid(ui::FlexGridModel& p_Grid, rt::Collection& p_Datos, clsgestorObjetos& p_GestorObjetos,
                        const QString& p_strObjeto, const QString& p_strIdioma);
    // Prints the rows as a fixed-pitch listing: titles, a header of descriptions, one numbered
    // line per row and, when asked, column totals. Hidden grid columns are left out.
    void ImprimirFlexGrid(const QString& p_strTitulo, const QString& p_strTitulo2, ui::FlexGridModel& p_Grid,
                          rt::Collection& p_Datos, clsgestorObjetos& p_GestorObjetos, const QString& p_strObjeto,
                          const QString& p_strIdioma, rt::Collection& p_colTotales, bool p_booHorizontal,
                          std::int32_t p_lngTama = 7);
    void SeleccionarFilaGrid(ui::FlexGridModel& p_Grid, std::int32_t p_lngNum);

private:
    void AplicarColumnas();
    void HabilitarControlesDependientes(bool p_booHabilitar);
    std::int32_t lngBuscarFilaSeleccion(rt::Collection& p_Valores);
    bool CargarLista(rt::Collection& p_Destino, rt::Collection& p_CamposOrden);

    rt::Collection ValoresSeleccion;
    clsGestorPantallas* GestorPantallas = nullptr;
    GestorConexionesSQL* GestorConexionesSQL_ = nullptr;
    AlmacenConsultas* GestorAlmacenamiento = nullptr;
    clsgestorObjetos* GestorObjetos = nullptr;
    ui::Form* Form = nullptr;
    QString strConexion;
    QString strItem;
    rt::Collection CamposSeleccion;
    rt::Collection ControlesDependientes;
    rt::Collection CondicionesConsulta;
    rt::Collection Columnas;
    ui::FlexGridModel* Grid = nullptr;
};
