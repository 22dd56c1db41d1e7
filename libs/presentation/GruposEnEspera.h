#pragma once
// The groups that wait outside a large error tree (clsArbolErrores) until they take an entry or
// a child: a few dozen bytes each beside their texts, however many there are. Key and text go
// in UTF-8 into large shared blocks; a parent's key and a kind, which many groups share, are
// held once; a table of record numbers finds a key.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class GruposEnEspera {
public:
    struct Grupo {
        QString texto, clave, clavePadre, tipo;
        bool desplegado = false;
        std::int64_t orden = 0;  // where it came among the tree's groups
    };

    // Adds a group whose key (upper-cased) waits under no other group.
    void agregar(const Grupo& p_grupo);
    // Takes out the group waiting under that key (compared exactly); none when no group waits
    // under it. The room of the last groups added, once taken out, is used again.
    std::optional<Grupo> tomar(const QString& p_strClave);
    // Takes out every waiting group, in the order they came, then empties the store.
    void tomarTodos(const std::function<void(Grupo&&)>& p_recibir);
    void vaciar();
    bool vacio() const { return m_lngEsperan == 0; }
    std::int64_t cuantos() const { return m_lngEsperan; }

private:
    struct Registro {
        std::int64_t orden = 0;
        std::uint32_t bloque = 0, inicio = 0, largoClave = 0, largoTexto = 0;
        std::int32_t padre = -1, tipo = -1;  // in m_comunes; -1 empty
        bool desplegado = false;
        bool tomado = false;
    };
    QByteArrayView clave(const Registro& r) const;
    Grupo grupo(const Registro& r) const;
    // The slot of the index that holds the key's record, or the empty one where it would go.
    std::size_t hueco(QByteArrayView p_clave) const;
    void reindexar(std::size_t p_lngHuecos);
    std::int32_t comun(const QString& p_strTexto);

    std::vector<QByteArray> m_bloques;
    std::vector<Registro> m_registros;
    std::vector<std::uint32_t> m_indice;  // record number + 1; 0 an empty slot
    std::int64_t m_lngEsperan = 0;
    QStringList m_comunes;
    QHash<QString, std::int32_t> m_posicionComun;
};
