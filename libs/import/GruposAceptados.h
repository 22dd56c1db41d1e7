#pragma once
// The accepted groups of a processing step, in the order they were accepted and under their
// keys. A record of the data file is kept in a spool file of the temporary folder (its
// converted line), and its few numbers in a second one, of which a few blocks are in memory
// besides the first key of every block; a record chosen from a list keeps its row. Each
// request builds the group anew, so that a file of a million records is never held whole.
// A key is found with at most one block read (none for the key found last, or one in a block
// in memory), whatever the number of records. The spool goes with the collection.
#include "Entidades.h"

#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

class QTemporaryFile;

namespace importacion {

class GruposAceptados {
public:
    GruposAceptados();
    ~GruposAceptados();
    GruposAceptados(const GruposAceptados&) = delete;
    GruposAceptados& operator=(const GruposAceptados&) = delete;

    int count() const { return m_cuenta; }
    void clear();
    // How the records of the file are split into their values when a group is asked for.
    void setDivisor(clsDatoImp::Divisor divisor) { m_divisor = std::move(divisor); }

    // A record of the file; false (nothing added) when the spool cannot take it.
    bool agregarRegistro(const QString& linea, const QString& tipo, const QString& entidad, const QString& clave,
                         const QString& clavePadre);
    // A group held as it is (a row chosen from a list).
    void agregar(clsDatoImpRef grupo);

    bool contains(const QString& clave) const { return posicion(clave) >= 0; }
    // The group at a 1-based position or under a key; raises error 9 (as a collection does)
    // when there is none.
    clsDatoImpRef grupo(int posicion) const;
    clsDatoImpRef grupo(const QString& clave) const;
    template <class T>
    std::shared_ptr<T> object(int posicion) const
    {
        static_assert(std::is_same_v<T, clsDatoImp>);
        return grupo(posicion);
    }
    template <class T>
    std::shared_ptr<T> object(const QString& clave) const
    {
        static_assert(std::is_same_v<T, clsDatoImp>);
        return grupo(clave);
    }

    // Blocks of the index read back from its spool so far.
    std::int64_t bloquesLeidos() const { return m_bloquesLeidos; }

    // Writes out what the spools still hold in memory; false when the temporary folder does
    // not take it (the groups in it would not come back).
    bool booVolcar();
    // Why a spool refused a group or the last of it: the temporary folder full, or the
    // system's description of the failure.
    bool booSinEspacio() const { return m_sinEspacio; }
    const QString& strError() const { return m_error; }

private:
    // A key "K_<n>" is kept as n; others (none are made by the import) as text.
    static std::int64_t numeroClave(const QString& clave);
    int posicion(const QString& clave) const;
    std::uint8_t indice(QStringList& nombres, const QString& nombre);
    QString clave(int i) const;

    // 24 bytes a record, in blocks: the one being filled in memory, the full ones in the index
    // spool, read back a block at a time into a few kept in memory.
    struct Grupo {
        std::uint32_t desdeBajo = 0;      // start of the line in the spool
        std::uint32_t desdeAlto = kEntero;  // kEntero: a group held whole
        std::uint32_t largo = 0;          // bytes of the line
        std::int32_t clave = 0;   // n of its key "K_<n>"; a key held as text: minus the last n before it
        std::int32_t padre = 0;   // n of its parent's key; 0 none; -1 held as text
        std::uint8_t entidad = 0; // into m_entidades
        std::uint8_t tipo = 0;    // into m_tipos
        static constexpr std::uint32_t kEntero = 0xFFFFFFFFu;
        std::int64_t desde() const { return desdeAlto == kEntero ? -1 : (std::int64_t(desdeAlto) << 32) | desdeBajo; }
        // Non-decreasing along the groups.
        std::int32_t orden() const { return clave > 0 ? clave : -clave; }
    };
    // The key of a new group, kept as its number when it follows the others.
    void asignarClave(Grupo& g, const QString& clave, int posicion);
    static constexpr int kBloque = 1 << 12;
    static constexpr std::size_t kBloquesLeidos = 8;
    Grupo en(int i) const;
    // False when the index spool cannot take a full block.
    bool anadir(const Grupo& g);
    std::vector<Grupo> m_llenando;
    std::vector<std::int32_t> m_primeros;  // the clave of each block's first group
    std::unique_ptr<QTemporaryFile> m_spoolIndice;
    mutable std::vector<std::pair<int, std::vector<Grupo>>> m_leidos;  // the most recent first
    mutable std::int64_t m_bloquesLeidos = 0;
    // The key found last and its place.
    mutable std::int32_t m_ultimaBuscada = 0;
    mutable int m_posicionBuscada = -1;
    int m_cuenta = 0;
    std::int32_t m_ultimaClave = 0;          // the highest n of a key "K_<n>"
    QHash<QString, int> m_otrasClaves;       // keys that are not "K_<n>", and list-row groups
    QHash<int, QString> m_otrosPadres;
    QHash<int, clsDatoImpRef> m_enteros;
    QStringList m_entidades, m_tipos;
    clsDatoImp::Divisor m_divisor;
    std::unique_ptr<QTemporaryFile> m_spool;
    std::int64_t m_final = 0;
    bool m_sinEspacio = false;
    QString m_error;
    // Notes why a spool failed; false, for its caller's answer.
    bool fallo(const QFileDevice* spool);
    mutable QByteArray m_buffer;
    // The last groups built: a record's parent and the next group are asked for again and again.
    mutable std::pair<int, clsDatoImpRef> m_recientes[4];
    mutable int m_siguienteReciente = 0;
};

} // namespace importacion
