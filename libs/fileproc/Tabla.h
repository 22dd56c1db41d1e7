#pragma once
// A table of a record layout: a group of fields repeated a fixed number of rows.
#include "Campo.h"
#include "Entrada.h"

#include "runtime/Collection.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class clsTabla : public fileproc::Entrada {
public:
    clsTabla() : Entrada(true) {}

    // Items 3 to 5 of a TAB line: name, rows and the number of field lines that follow.
    void AsignarPropiedades(const rt::Collection& items);
    const QString& strNombre() const { return m_nombre; }
    void setStrNombre(const QString& nombre);
    std::int32_t intCamposEsperados = 0;
    std::int32_t lngFilas() const { return m_filas; }
    std::int32_t lngCampos() const { return std::int32_t(m_campos.size()); }
    std::int16_t intCampos() const { return std::int16_t(m_campos.size()); }
    std::int32_t lngLongitudFila() const;
    std::int32_t lngLongRealTabla() const;
    const rt::Collection& colCampos() const { return m_colCampos; }
    const std::vector<std::shared_ptr<ClsCampo>>& campos() const { return m_campos; }

    void AgregarCampo(const rt::Collection& descripcion, bool porClave);
    bool booAgregar_LngIni_Campos(std::int32_t& posicion);
    std::int32_t lngLongitudCampo(const QString& campo) const;
    QString strExtraerCampo(const QString& registro, const QString& campo) const;

    void strValorFichero(const rt::Collection& valores, QString& salida) const;
    // Every row of the table written at `hueco`, which moves past them, when that needs no
    // box (see ClsCampo::escribirPorNombre) and fits before `fin`; false otherwise.
    bool escribirSinAvisos(const rt::Collection& valores, int& cursor, char16_t*& hueco, const char16_t* fin) const;
    bool booCargar_Maestro(const QString& registro, rt::Collection& valores, ClsCampo::Maestro forma) const;
    // The split of the record into `valores` (MAO), filled again in place: when `valores` holds
    // a split of this layout's shape (its objects, each held by it alone, in the order in
    // which the fields first name them), every text goes to its place and each object is cut
    // after its last field, which gives what a fresh split gives. False for any other
    // `valores` and for a layout with tables (nothing changed), and after a fault (the
    // caller then splits afresh).
    bool booCargarMAOEnSitio(const QString& registro, rt::Collection& valores) const;
    bool booObtenerValorCampo(const QString& registro, rt::Collection& valores, int& n) const;
    bool booFTO_CamposValoresCOL(const QString& registro, rt::Collection& valores) const;
    bool booVerificarRegistro(const QString& registro, std::int32_t fila, rt::Collection& errores) override;

private:
    QString m_nombre;
    rt::CollectionKey m_clave;
    std::int32_t m_filas = 0;
    rt::Collection m_colCampos;
    std::vector<std::shared_ptr<ClsCampo>> m_campos;
};
