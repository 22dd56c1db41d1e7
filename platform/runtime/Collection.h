#pragma once
// The ordered container every record of the system is built on: entries at 1-based
// positions, each optionally under a unique text key compared without regard to case.
#include "Variant.h"

#include <QHash>
#include <QString>
#include <vector>

namespace rt {

class Collection : public Object {
public:
    Collection() = default;

    int count() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }

    // Appends (or inserts before/after a 1-based position). A key already present
    // raises 457; a bad position raises 5. An empty key is a key like any other;
    // pass no key (std::nullopt form below) for an unkeyed entry.
    void add(const Variant& item);
    void add(const Variant& item, const QString& key);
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
    const QString* keyAt(int position) const;  // nullptr for an unkeyed entry; raises 9 out of range

    // Removal renumbers the later entries. Missing key raises 5, bad position raises 9.
    void remove(int position);
    void remove(const QString& key);
    void clear();

    // Range-for over the values in order.
    auto begin() const { return ValueIter{m_items.begin()}; }
    auto end() const { return ValueIter{m_items.end()}; }

    // How keys compare: upper-cased (á/Á and ñ/Ñ fold too).
    static QString foldKey(const QString& key) { return key.toUpper(); }

private:
    struct Entry {
        Variant value;
        QString key;
        QString folded;
        bool keyed = false;
    };
    struct ValueIter {
        std::vector<Entry>::const_iterator it;
        const Variant& operator*() const { return it->value; }
        ValueIter& operator++() { ++it; return *this; }
        bool operator!=(const ValueIter& o) const { return it != o.it; }
    };
    void insertAt(std::size_t index, const Variant& item, const QString* key);
    void reindexFrom(std::size_t index);

    std::vector<Entry> m_items;
    QHash<QString, std::size_t> m_index;  // folded key -> 0-based index
};

using CollectionRef = std::shared_ptr<Collection>;
inline CollectionRef newCollection() { return std::make_shared<Collection>(); }

} // namespace rt
