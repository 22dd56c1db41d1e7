#pragma once
// The in-memory model of record layouts: formats, their fields and tables. A record of a
// format is its entries laid end to end in definition order from position 1; a table holds
// its fields once per row. Every entry answers strTipoObjeto: "CAMPO" or "TABLA".
#include "runtime/Collection.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <memory>
#include <vector>

class ClsCampo;
class clsTabla;
class ClsFormato;

namespace fileproc {

// How a field's value is laid into its slot.
enum class Formateo { Txt, Num, NumSigno, Dec3, Cent, CentSigno };

// Blanks (U+0020 only) removed at both ends, without copying.
QStringView trimBlanks(QStringView s);
// The collection a value refers to, or nullptr.
const rt::Collection* comoColeccion(const rt::Variant& v);

// What fields and tables have in common: a kind text and verification of one row.
class Entrada : public rt::Object {
public:
    explicit Entrada(bool tabla) : m_esTabla(tabla) {}
    bool esTabla() const { return m_esTabla; }
    QString strTipoObjeto() const;
    virtual bool booVerificarRegistro(const QString& registro, std::int32_t fila, rt::Collection& errores) = 0;

private:
    bool m_esTabla;
};

} // namespace fileproc

class ClsCampo : public fileproc::Entrada {
public:
    ClsCampo() : Entrada(false) {}

    // Fills the field from a description: items 2 to 12 by position, or the keys CPO_CON to
    // CPO_VIS. An item that cannot be read is reported and the next one is read.
    void AsignarPropiedades(const rt::Collection& descripcion, bool porClave);

    std::int32_t lngContador() const { return m_contador; }
    const QString& strNombreCampo() const { return m_nombre; }
    const QString& strTipoCampo() const { return m_tipo; }
    std::int16_t intLongCampo() const { return m_longitud; }
    const QString& strCampoCiego() const { return m_ciego; }
    bool booDefineTipo() const { return m_defineTipo; }
    const QString& strCampoDescripcion() const { return m_descripcion; }
    bool booObligatorio() const { return m_obligatorio; }
    const QString& strObjeto() const { return m_objeto; }
    const QString& strPropiedad() const { return m_propiedad; }
    const QString& strTipoVisor() const { return m_visor; }
    bool booEnTabla() const { return m_enTabla; }

    // Declared length plus the type's marks.
    std::int32_t lngLongRealCampo() const
    {
        return std::int32_t(m_longitud) + std::int32_t(m_prefijo.size() + m_sufijo.size());
    }
    // Start of the field in a row (rows count from 1; a plain field ignores the row) and the
    // position just past its last character; 0 with a box for row 0 or less in a table.
    std::int32_t lngPosicionInicial(std::int32_t fila = 1) const;
    std::int32_t lngPosicionFinal(std::int32_t fila = 1) const;
    bool booAgregar_LngIni_Campos(bool enTabla, std::int32_t& posicion, std::int32_t longitudFila);
    // The raw slot text of the field in the record for a row ("" past the record's end).
    QString strExtraerValor(const QString& registro, std::int32_t fila) const;
    QStringView vistaValor(const QString& registro, std::int32_t fila) const;

    // Type catalogue and formatting.
    QString strPrefijoTipo() const { return m_prefijo; }
    QString strSufijoTipo() const { return m_sufijo; }
    static void ObtenerListaTipos(rt::Collection& lista);
    QString strTipoFormateo() const;
    fileproc::Formateo formateo() const;  // the kind, with the unknown-type box
    QString strFormatearValor(const QString& valor) const;
    void agregarValorFormateado(QString& salida, const QString& valor) const;
    QString strValorDefecto() const;
    bool booValidarObligatorio(QStringView valor) const { return !(m_obligatorio && valor.isEmpty()); }
    bool booValidarObligatorio(const QString& valor) const { return booValidarObligatorio(QStringView(valor)); }

    // Value parts, written over the field's declared length at `hueco`; false (and the
    // characters there unspecified) when the value does not fit the type.
    bool booFormatearValorTexto(QStringView valor, char16_t* hueco) const;
    bool booFormatearValorNumerico(QStringView valor, bool conSigno, char16_t* hueco) const;
    bool booFormatearValorDecimal(QStringView valor, int decimales, char16_t* hueco, bool conSigno,
                                  bool implicitos) const;
    static bool booDescomponerNumero(QStringView valor, QChar separador, QString& signo, QString& entero,
                                     QString& decimales);
    static QString strQuitarCerosIniciales(QStringView digitos);
    static QString strQuitarCerosFinales(QStringView digitos);
    static bool booEsNumerico(QStringView texto);
    static bool booContenidoNumerico(QStringView texto);
    static bool booContenidoConSigno(QStringView texto);
    static bool booContenidoDecimales(QStringView texto, int decimales);

    // File text of the field from a value collection, by shape.
    void valorFicheroPorContador(const rt::Collection& valores, QString& salida) const;
    void valorFicheroPorObjetoyPropiedad(const rt::Collection& valores, QString& salida) const;
    void valorFicheroCol(const rt::Collection& valores, int posicion, QString& salida) const;
    void valorFicheroPorNombre(const rt::Collection* fila, QString& salida) const;
    // The same slots written at `hueco` (lngLongRealCampo() characters) when that needs no
    // box; false, with nothing shown, otherwise. `cursor` is where the next value is looked
    // for first (see rt::Collection::findFrom).
    bool escribirPorContador(const rt::Collection& valores, int& cursor, char16_t* hueco) const;
    bool escribirPorObjetoyPropiedad(const rt::Collection& valores, char16_t* hueco) const;
    bool escribirCol(const rt::Collection& valores, int posicion, char16_t* hueco) const;
    bool escribirPorNombre(const rt::Collection* fila, int& cursor, char16_t* hueco) const;
    bool escribirSinAvisos(QStringView valor, char16_t* hueco) const;
    QString strValorFichero_PorContador(const rt::Collection& valores) const;
    QString strValorFichero_PorObjetoyPropiedad(const rt::Collection& valores) const;
    QString strValorFichero_Col(const rt::Collection& valores, int posicion) const;
    QString strValorFichero_PorNombre(const rt::Collection& fila) const;

    // Writing one field into a record held as text.
    bool BooAsignarValor(QString& registro, const QString& valor, std::int32_t fila) const;

    // Splitting.
    enum class Maestro { MAO, MAC, MAP };
    bool booCargar_Maestro(const QString& registro, std::int32_t fila, rt::Collection& valores, Maestro forma) const;
    // The field's object key, and its text put as the entry at the 0-based offset `n` of its
    // object's collection (see rt::Collection::putText), `n` moving on.
    const rt::CollectionKey& claveObjeto() const { return m_claveObjeto; }
    void ponerValorMAO(const QString& registro, rt::Collection& objeto, int& n) const
    {
        objeto.putText(n++, vistaValor(registro, 0), &m_clavePropiedad);
    }
    void AgregarObjeto_Maestro(rt::Collection& valores) const;
    // Splitting into a collection filled again in place: the value becomes the entry at the
    // 0-based offset `n`, which moves on (see rt::Collection::putText).
    bool booPonerValorMAC(const QString& registro, rt::Collection& valores, int& n) const;
    bool booLlenarColeccion(const QString& registro, std::int32_t fila, rt::Collection& valores, int& n) const;
    bool booFTO_CamposValoresCOL(const QString& registro, std::int32_t fila, rt::Collection& valores) const;

    // Verification.
    bool booVerificarRegistro(const QString& registro, std::int32_t fila, rt::Collection& errores) override;
    // True when the field's text in the record matches its constant value.
    bool coincideConstante(const QString& registro) const;

private:
    void asignarTipo(const QString& tipo);
    bool escribirValor(fileproc::Formateo f, QStringView valor, char16_t* hueco) const;
    void escribirTextoCero(fileproc::Formateo f, char16_t* hueco) const;

    std::int32_t m_contador = 0;
    QString m_nombre;
    QString m_tipo = QStringLiteral(" ");
    std::int16_t m_longitud = 0;
    QString m_ciego;
    bool m_defineTipo = false;
    QString m_descripcion;
    bool m_obligatorio = false;
    QString m_objeto;
    QString m_propiedad;
    QString m_visor;
    std::int32_t m_posicion = 0;
    bool m_enTabla = false;
    std::int32_t m_longitudFila = 0;

    // Derived from the type and the counter.
    fileproc::Formateo m_formateo = fileproc::Formateo::Txt;
    bool m_tipoConocido = false;
    QString m_prefijo;
    QString m_sufijo;
    rt::CollectionKey m_claveContador{QStringLiteral("K_0")};
    rt::CollectionKey m_claveNombre;
    rt::CollectionKey m_claveObjeto;
    rt::CollectionKey m_clavePropiedad;
};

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
};
