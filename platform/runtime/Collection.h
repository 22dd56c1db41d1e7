#pragma once
// The ordered container every record of the system is built on: entries at 1-based
// positions, each optionally under a unique text key compared without regard to case.
#include "Variant.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <vector>

namespace rt {

// A key folded and hashed once, for code that adds or looks up under the same key again and
// again (the field keys of a record layout, for instance).
class CollectionKey {
public:
    CollectionKey();
    explicit CollectionKey(const QString& key);
    const QString& text() const { return m_key; }

private:
    friend class Collection;
    QString m_key;
    QString m_folded;  // null when the key is its own folded form
    std::size_t m_hash = 0;
};

class Collection : public Object {
public:
    Collection() = default;

    int count() const { return int(m_items.size() - m_head); }
    bool isEmpty() const { return m_items.size() == m_head; }
    // Room for n entries without growing.
    void reserve(int n);

    // Appends (or inserts before/after a 1-based position). A key already present
    // raises 457; a bad position raises 5. An empty key is a key like any other;
    // pass no key (std::nullopt form below) for an unkeyed entry.
    void add(const Variant& item);
    void add(Variant&& item);
    void add(const Variant& item, const QString& key);
    void add(Variant&& item, const QString& key);
    void add(Variant&& item, const CollectionKey& key);
    void addBefore(const Variant& item, const QString* key, int before);
    void addAfter(const Variant& item, const QString* key, int after);

    // Reads: a missing key raises 5, a position outside 1..count raises 9.
    const Variant& item(int position) const;
    const Variant& item(const QString& key) const;
    Variant& itemRef(int position);
    Variant& itemRef(const QString& key);
    template <class T> std::shared_ptr<T> object(int position) const { return item(position).as<T>(); }
    template <class T> std::shared_ptr<T> object(const QString& key) const { return item(key).as<T>(); }

    bool contains(const QString& key) const;
    int indexOf(const QString& key) const;     // 1-based, 0 when absent
    int indexOf(const CollectionKey& key) const;
    // The value under a key, or nullptr when the key is absent (no error).
    const Variant* find(const QString& key) const;
    const Variant* find(const CollectionKey& key) const;
    const QString* keyAt(int position) const;  // nullptr for an unkeyed entry; raises 9 out of range

    // Removal renumbers the later entries. Missing key raises 5, bad position raises 9.
    // Removing the first or the last entry is cheap at any size.
    void remove(int position);
    void remove(const QString& key);
    void clear();

    // Range-for over the values in order.
    auto begin() const { return ValueIter{m_items.begin() + std::ptrdiff_t(m_head)}; }
    auto end() const { return ValueIter{m_items.end()}; }

    // How keys compare: upper-cased (á/Á and ñ/Ñ fold too).
    static QString foldKey(const QString& key);

private:
    struct Entry {
        Variant value;
        QString key;
        QString folded;        // null when the key is its own folded form
        std::size_t hash = 0;  // of the folded key
        bool keyed = false;
        const QString& foldedKey() const { return folded.isNull() ? key : folded; }
    };
    struct ValueIter {
        std::vector<Entry>::const_iterator it;
        const Variant& operator*() const { return it->value; }
        ValueIter& operator++() { ++it; return *this; }
        bool operator!=(const ValueIter& o) const { return it != o.it; }
    };
    template <class V> void insertAt(std::size_t index, V&& item, const QString* key);
    template <class V> void insertKeyed(std::size_t index, V&& item, const QString& key, QString folded,
                                        std::size_t hash);
    std::ptrdiff_t locate(const QString& key) const;  // index into m_items, -1 when absent
    std::ptrdiff_t findFolded(const QString& folded, std::size_t hash) const;
    std::size_t checkedKey(const QString& key) const;
    void placeSlot(std::size_t index);
    void dropSlot(std::size_t index);
    void rebuildSlots(std::size_t capacity);
    void compact();

    // Entries in order from m_head; those before it were removed from the front and are
    // reclaimed in bulk.
    std::vector<Entry> m_items;
    std::size_t m_head = 0;
    // Keyed entries by folded key: open addressing with linear probing, each slot an index
    // into m_items or -1. Sized to a power of two, at most half full.
    std::vector<std::int32_t> m_slots;
    std::size_t m_keyed = 0;
};

using CollectionRef = std::shared_ptr<Collection>;
inline CollectionRef newCollection() { return std::make_shared<Collection>(); }

} // namespace rt
