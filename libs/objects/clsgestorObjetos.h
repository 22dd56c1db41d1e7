#pragma once
// The object manager: the data dictionary of the system. It loads the definitions of every
// kind of business object from table OBJETOS through a data store, answers questions about
// them, creates business objects (ValoresObjeto: a Collection of values keyed by property
// name, each of exactly its memory type: LNG std::int32_t, CUR rt::Amount, BOO bool,
// STR QString) and reads, writes, checks and copies their values.
//
// Every member traps its own failures: it shows an information box titled after the
// operation and reports through its result; nothing is thrown to the caller.
#include "clsDefinicionObjeto.h"
#include "InterfazAlmacenamiento.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

using ValoresObjeto = rt::Collection;

class clsgestorObjetos : public rt::Object {
public:
    clsgestorObjetos();

    // The loaded definitions (clsDefinicionObjeto) keyed by kind name, in loading order.
    // Handing them out for change starts a new edition.
    rt::Collection& Objetos()
    {
        nuevaEdicion();
        return m_Objetos;
    }
    const rt::Collection& Objetos() const { return m_Objetos; }
    // The 22 column names of OBJETOS in layout order; they fix every DefinicionPropiedad.
    rt::Collection& Campos() { return m_Campos; }
    const rt::Collection& Campos() const { return m_Campos; }
    // The table read: "OBJETOS".
    rt::Collection& Campos_Origen() { return m_Campos_Origen; }
    const rt::Collection& Campos_Origen() const { return m_Campos_Origen; }
    // The ordering of the rows: "OBJETO", "ORDEN".
    rt::Collection& Campos_Orden() { return m_Campos_Orden; }
    const rt::Collection& Campos_Orden() const { return m_Campos_Orden; }

    // p_Lista receives one entry per property: PROPIEDAD, DESCRIPCION and VALOR texts.
    rt::Variant ListaValores(const QString& p_strObjeto, const ValoresObjeto& p_Valores,
                             rt::Collection& p_Lista, const QString& p_strIdioma) const;
    // p_valor's current type chooses the type wanted; it must fit the memory type.
    bool RecuperarValor(const QString& p_strObjeto, const QString& p_strPropiedad, rt::Variant& p_valor,
                        const ValoresObjeto& p_Objeto) const;
    // Stores p_valor when its type is exactly the property's memory type.
    bool AsignarValor(const QString& p_strObjeto, const QString& p_strPropiedad, const rt::Variant& p_valor,
                      ValoresObjeto& p_Objeto) const;
    // Several values given to one object one after another (a stored row read into it): each
    // as AsignarValor gives it, the same checks and boxes, and the moves to the end that each
    // makes made together by terminar() or on destruction, which leaves the same order. The
    // object is not to be read or changed otherwise until then.
    class AsignacionEnBloque {
    public:
        AsignacionEnBloque(const clsgestorObjetos& p_Gestor, ValoresObjeto& p_Objeto);
        ~AsignacionEnBloque();
        AsignacionEnBloque(const AsignacionEnBloque&) = delete;
        AsignacionEnBloque& operator=(const AsignacionEnBloque&) = delete;
        bool asignar(const QString& p_strObjeto, const QString& p_strPropiedad, const rt::Variant& p_valor);
        void terminar();

    private:
        const clsgestorObjetos& m_gestor;
        ValoresObjeto& m_objeto;
        std::vector<int> m_posiciones;  // of the values stored in place, in order, to move to the end
    };
    bool booCrearObjeto(const QString& p_strObjeto, ValoresObjeto& p_Objeto) const;
    bool booVacio(const QString& p_strObjeto, const QString& p_strPropiedad, const ValoresObjeto& p_Objeto) const;
    // Sets p_strKey to "K_" + the property's CONTADOR when that is not 0.
    bool booContador(const QString& p_strObjeto, const QString& p_strPropiedad, const ValoresObjeto& p_Objeto,
                     QString& p_strKey) const;
    rt::Variant varValorDefecto(const QString& p_strObjeto, const QString& p_strPropiedad) const;
    // True when the property is required and its value is empty.
    bool booErrorDatoObligatorio(const QString& p_strObjeto, const QString& p_strPropiedad,
                                 const ValoresObjeto& p_Objeto) const;
    bool booAdmiteNegativo(const QString& p_strObjeto, const QString& p_strPropiedad) const;
    std::int32_t lngContadorAlternativo(const QString& p_strObjeto, const QString& p_strPropiedad) const;
    QString strTipoMemoria(const QString& p_strObjeto, const QString& p_strPropiedad) const;
    QString strTipoExterno(const QString& p_strObjeto, const QString& p_strPropiedad) const;
    QString strTipoSalida(const QString& p_strObjeto, const QString& p_strPropiedad) const;
    QString strModalidad(const QString& p_strObjeto, const QString& p_strPropiedad) const;
    QString strTag(const QString& p_strObjeto, const QString& p_strPropiedad) const;
    bool booSubPartida(const QString& p_strObjeto, const QString& p_strPropiedad) const;
    std::int32_t lngContador(const QString& p_strObjeto, const QString& p_strPropiedad) const;
    std::int32_t lngPartida(const QString& p_strObjeto, const QString& p_strPropiedad) const;
    std::int32_t intDecimales(const QString& p_strObjeto, const QString& p_strPropiedad) const;
    QString strTipoDato(const QString& p_strObjeto, const QString& p_strPropiedad) const;
    std::int32_t lngNumero(const QString& p_strObjeto, const QString& p_strPropiedad) const;
    std::int32_t lngLongitudExterna(const QString& p_strObjeto, const QString& p_strPropiedad) const;
    std::int32_t lngLongitudSalida(const QString& p_strObjeto, const QString& p_strPropiedad) const;
    QString strDescripcion(const QString& p_strObjeto, const QString& p_strPropiedad,
                           const QString& p_strIdioma) const;

    // The library's own version and the folder it was loaded from.
    std::int16_t VersionMajor() const;
    std::int16_t VersionMinor() const;
    std::int16_t VersionRevision() const;
    QString VersionPath() const;

    // A number that no other manager or state of this one has: it changes whenever the
    // definitions are loaded or handed out for change, so that an answer taken from them
    // (a property's length, say) holds for as long as the edition stays the same.
    std::uint64_t edicion() const { return m_edicion; }

    // Loads every definition from table OBJETOS of the store; false when the load failed.
    bool booCargarGestorObjetos(InterfazAlmacenamiento& p_InterfazAlmacenamiento);
    void ObtenerListaPropiedades(const QString& p_strObjeto, rt::Collection& p_Lista) const;
    // Writes p_strRuta/KDV_<kind>.TXT with one "NAME=value" line per property.
    void MostrarValoresObjeto(const QString& p_strRuta, const ValoresObjeto& p_Valores,
                              const QString& p_strObjeto) const;
    // Kind and property that carry a box number of the printed form.
    bool booObtenerObjetoyPropiedadPorPartida(std::int32_t p_lngPartida, QString& p_strObjeto,
                                              QString& p_strPropiedad) const;
    bool booExisteNumeroPartida(std::int32_t p_lngPartida) const;
    // Append an object's screen texts (MAC_IMP) or filing-file texts (MAC_FIC) under
    // "K_" + field number; the fields of several kinds may go into one collection as long as
    // their numbers differ.
    bool booObtenerMAC_IMP(const ValoresObjeto& p_ValoresObjeto, const QString& p_strNombreObjeto,
                           rt::Collection& p_MAC_IMP, bool p_booUtilizarContadorAlternativo = false) const;
    bool booObtenerMAC_FIC(const ValoresObjeto& p_ValoresObjeto, const QString& p_strNombreObjeto,
                           rt::Collection& p_MAC_FIC,
                           const rt::Variant& p_booUtilizarContadorAlternativo = rt::Variant(false)) const;
    // Appends a PARTIDA/VALOR row per box number of the printed form.
    bool booObtenerTablaPartidas(const ValoresObjeto& p_ValoresObjeto, const QString& p_strNombreObjeto,
                                 rt::Collection& p_TablaPartidas, bool p_booTexto = false) const;
    // Empties p_objDestino and fills it with the kind's values taken from p_ObjOrigen.
    bool booCopiarObjeto(const QString& p_strObjeto, const ValoresObjeto& p_ObjOrigen,
                         ValoresObjeto& p_objDestino) const;
    // Adds to the destination data set a copy of the source data set's object of the kind.
    bool booAgregarObjeto_Col(const QString& p_strObjeto, const rt::Collection& p_colObjetosOrigen,
                              rt::Collection& p_colObjetosDestino) const;

private:
    // The definition of a kind; raises when the kind is not loaded.
    clsDefinicionObjetoRef definicion(const QString& p_strObjeto) const;
    // The value fits the property (its box shown when it does not).
    bool admiteValor(const clsDefinicionObjeto& p_Definicion, const rt::CollectionKey& p_Clave,
                     const QString& p_strObjeto, const QString& p_strPropiedad, const rt::Variant& p_valor,
                     const QString& p_strTitulo) const;
    bool booAgregarIndice(std::int32_t p_lngPartida, const QString& p_strObjeto, const QString& p_strPropiedad);
    void nuevaEdicion();

    rt::Collection m_Objetos;
    rt::Collection m_Campos;
    rt::Collection m_Campos_Origen;
    rt::Collection m_Campos_Orden;
    rt::Collection m_Condiciones;
    rt::Collection m_IndicePartidas;
    std::uint64_t m_edicion = 0;
    // The kinds last asked for by name (the manager is used from one thread).
    struct Reciente {
        QString nombre;
        std::uint64_t edicion = 0;
        clsDefinicionObjetoRef definicion;
    };
    mutable std::array<Reciente, 6> m_recientes;
    mutable std::size_t m_siguienteReciente = 0;
};
