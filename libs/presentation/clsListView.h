#pragma once
// Drives one list control in report view for a window: columns (some hidden, each with a key
// "K_n"), rows from collections of values by position, the selection, sorting by a clicked
// column with a mark in its heading, and the column widths kept in an INI file
// ([Configuracion] Columnas, [Columna i] Ancho, in twips).
#include "runtime/Collection.h"

#include <QPointer>
#include <QString>
#include <cstdint>

class QTreeWidget;

class clsListView {
public:
    QString strFicheroConfiguracion;

    void booPermitirOrdenar(bool p_booValor);
    void Conectar(QTreeWidget* p_Control, bool p_booInicializar, bool p_booPermitirOrdenar);
    bool booAgregarFila(const rt::Collection& p_colFila, const QString& p_strKey);
    void AlineacionColumna(std::int32_t p_lngColumna, std::int32_t p_lngAlineacion);
    void AnchoColumna(std::int32_t p_lngColumna, std::int32_t p_lngAncho);
    bool booAgregarColumna(const QString& p_strTitulo, std::int32_t p_lngAncho, std::int32_t p_lngAlineacion,
                           bool p_booVisible);
    void ColumnClick(int p_intColumna);
    void OrdenarPorColumna(std::int32_t p_lngColumna, bool p_booInvertirOrden);
    // Appends the 1-based numbers of the selected rows, in display order.
    bool booElementosSeleccionados(rt::Collection& p_colElementos) const;
    void SeleccionarTodos();
    void GuardarConfiguracion(QString p_strFichero);
    void CargarConfiguracion(QString p_strFichero);
    void Clear();
    void SeleccionarFila(std::int32_t p_lngFila);

    // The keys of the visible columns, in order.
    QStringList ClavesVisibles() const;

private:
    QString strNuevaClaveColumna();
    QPointer<QTreeWidget> m_objListView;
    struct Columna {
        QString titulo;
        bool visible;
        QString clave;
    };
    std::vector<Columna> m_colColumnas;
    std::int32_t m_lngContadorColumnas = 0;
    bool m_booOrdenar = false;
    int m_sortKey = 0;
    bool m_descendente = false;
};
