#pragma once
// One record layout: its entries (fields and tables) in definition order, and what is done to
// a whole record of it: building, splitting, recognition, verification and single fields.
#include "Campo.h"
#include "Entrada.h"

#include "runtime/Collection.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class clsTabla;

class ClsFormato : public rt::Object {
public:
    const QString& strNombre() const { return m_nombre; }
    void setStrNombre(const QString& nombre);
    const rt::Collection& colCampos() const { return m_colCampos; }
    const std::vector<std::shared_ptr<fileproc::Entrada>>& entradas() const { return m_entradas; }
    std::int16_t intCamposVacios = 0;
    std::int32_t lnglongitud() const;

    bool booAgregarCampo(const rt::Collection& descripcion, bool porClave, const QString* antesDe = nullptr);
    void AgregarTabla(const std::shared_ptr<clsTabla>& tabla);
    void AgregarCampoTabla(const QString& tabla, const rt::Collection& descripcion, std::int16_t& restantes);
    bool booAgregar_LngIni_Campos();

    // Building.
    enum class Forma { MAC, MAO, COL };
    QString strConstruirRegistro(const rt::Collection& valores, Forma forma) const;
    // The record built straight into its place when no field needs a box; false otherwise,
    // with nothing shown (strConstruirRegistro then builds it with its boxes).
    bool construirSinAvisos(const rt::Collection& valores, Forma forma, QString& registro) const;
    // The long way, field by field with every box.
    QString strConstruirConAvisos(const rt::Collection& valores, Forma forma) const;

    // Editing: removing an entry, a placeholder "CPO_KKK" in front of an entry, and a field
    // changed in place or renamed where it stands.
    bool booBorrarCampo(const QString& campo);
    void AgregarCampoVacio(const QString& antesDe);
    bool booModificarCampo(const QString& campo, const rt::Collection& descripcion);

    // Recognition and verification.
    bool booIdentificarRegistro(const QString& registro) const;
    bool booVerificarRegistro(const QString& registro, rt::Collection& errores) const;

    // Single fields.
    // The field of that name (inside the named table when the table name is not blank),
    // or nullptr after the lookup's box. `tabla` receives the field's table.
    const ClsCampo* booIdentificarCampo(const QString& campo, const QString& tabla,
                                        const clsTabla** enTabla = nullptr) const;
    QString strExtraerCampo(const QString& registro, const QString& campo, const QString& tabla,
                            std::int16_t fila) const;
    bool BooAsignarValor(QString& registro, const QString& valor, const QString& campo, const QString& tabla,
                         std::int16_t fila) const;
    bool booTieneTabla() const;
    bool booExiste_Si_No_Tabla(rt::Collection& lista) const;
    std::int32_t lngLongitudCampo(const QString& tabla, const QString& campo) const;
    std::int32_t lngContadorCampo(const QString& campo) const;
    std::int32_t lngNumFilasTabla(const QString& tabla) const;

    // Splitting.
    // MAO and MAP append to `valores`; MAC and booObtenerValorCampoTabla replace what it holds.
    bool booCargar_Maestro(const QString& registro, rt::Collection& valores, ClsCampo::Maestro forma) const;
    // The split of the record into `valores` (MAO), filled again in place: when `valores` holds
    // a split of this layout's shape (its objects, each held by it alone, in the order in
    // which the fields first name them), every text goes to its place and each object is cut
    // after its last field, which gives what a fresh split gives. False for any other
    // `valores` and for a layout with tables (nothing changed), and after a fault (the
    // caller then splits afresh).
    bool booCargarMAOEnSitio(const QString& registro, rt::Collection& valores) const;
    bool booObtenerValorCampoTabla(const QString& registro, rt::Collection& valores) const;
    bool booFTO_CamposValoresCOL(const QString& registro, rt::Collection& valores) const;

private:
    bool escribirRegistro(const rt::Collection& valores, Forma forma, QString& registro, std::int32_t longitud) const;

    QString m_nombre;
    rt::Collection m_colCampos;
    std::vector<std::shared_ptr<fileproc::Entrada>> m_entradas;
    alignas(std::int32_t) mutable std::int32_t m_longitudConocida = -1;  // of the last record built
    // Where the last few fields asked for by name were found (a record's type, a date to blank).
    mutable int m_camposRecordados[4] = {};
    mutable unsigned m_siguienteRecordado = 0;
    // The shape of the split found last (booCargarMAOEnSitio): the same objects under the same
    // keys (their texts kept, so that the same text at the same address is the same key) take
    // the fields where they took them. Forgotten when the layout changes.
    struct FormaMAO {
        const rt::Collection* valores = nullptr;
        int objetos = 0;
        const rt::Collection* coleccion[8] = {};
        QString clave[8];
        std::vector<std::pair<const ClsCampo*, int>> destinos;
    };
    mutable FormaMAO m_formaMAO;
    void cambiado() { m_formaMAO = {}; }
};
