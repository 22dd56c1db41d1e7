#pragma once
// One field of a record layout: its description, its place in the record, its type with the
// marks around the value, and everything done to one field's text.
#include "Entrada.h"

#include "runtime/Collection.h"

#include <QString>
#include <QStringView>
#include <cstdint>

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
