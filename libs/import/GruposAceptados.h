#pragma once
// The accepted groups of a processing step, in the order they were accepted and under their
// keys. A record of the data file is kept in a spool file of the temporary folder (its
// converted line), with a few numbers a record in memory; a record chosen from a list keeps
// its row. Each request builds the group anew, so that a file of a million records is never
// held whole. The spool goes with the collection.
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

    int count() const { return int(m_grupos.size()); }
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

private:
    // A key "K_<n>" is kept as n; others (none are made by the import) as text.
    static std::int64_t numeroClave(const QString& clave);
    int posicion(const QString& clave) const;
    std::uint8_t indice(QStringList& nombres, const QString& nombre);
    void agregarClave(const QString& clave, int posicion);
    QString clave(int i) const;

    struct Grupo {
        std::int64_t desde = -1;   // start of the line in the spool; -1 for a group held whole
        std::int32_t numero = 0;   // n of its key "K_<n>"; 0 when its key is held as text
        std::int32_t padre = 0;    // n of its parent's key; 0 none; -1 held as text
        std::uint8_t entidad = 0;  // into m_entidades
        std::uint8_t tipo = 0;     // into m_tipos
    };
    std::vector<Grupo> m_grupos;
    std::vector<std::int32_t> m_numeros;  // the key numbers in increasing order
    std::vector<std::int32_t> m_posiciones;  // the position of each of those
    QHash<QString, int> m_otrasClaves;       // keys that are not "K_<n>", and list-row groups
    QHash<int, QString> m_otrosPadres;
    QHash<int, clsDatoImpRef> m_enteros;
    QStringList m_entidades, m_tipos;
    clsDatoImp::Divisor m_divisor;
    std::unique_ptr<QTemporaryFile> m_spool;
    std::int64_t m_final = 0;
    mutable QByteArray m_buffer;
    // The last groups built: a record's parent and the next group are asked for again and again.
    mutable std::pair<int, clsDatoImpRef> m_recientes[4];
    mutable int m_siguienteReciente = 0;
};

} // namespace importacion
