#pragma once
// The ordered container every record of the system is built on: entries at 1-based
// positions, each optionally under a unique text key compared without regard to case.
#include "Chars.h"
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
    const QString& folded() const { return m_folded.isNull() ? m_key : m_folded; }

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
    // Room for n entries without growing; reserveKeyed also sizes the key index for n keys.
    void reserve(int n);
    void reserveKeyed(int n);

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
    // The same, looking first at `remembered` (a 1-based position, updated to the one found):
    // a key that stands there in the very text asked for is found without a search.
    int indexOf(const QString& key, int& remembered) const
    {
        return keyStandsAt(key, remembered) ? remembered : (remembered = indexOf(key));
    }
    // True when the entry at a 1-based position stands under the very text `key`.
    bool keyStandsAt(const QString& key, int position) const
    {
        const std::size_t i = m_head + std::size_t(position - 1);
        return position >= 1 && i < m_items.size() && m_items[i].keyed && m_items[i].key == key;
    }
    // The value under a key, or nullptr when the key is absent (no error).
    const Variant* find(const QString& key) const;
    const Variant* find(const CollectionKey& key) const;
    const QString* keyAt(int position) const;  // nullptr for an unkeyed entry; raises 9 out of range
    // The entry at a 1-based position and its key text (nullptr when unkeyed), or nullptr for
    // a position out of range: for code that checks a remembered place before using it.
    const Variant* valueIfAt(int position, const QString** key) const
    {
        const std::size_t i = m_head + std::size_t(position - 1);
        if (position < 1 || i >= m_items.size())
            return nullptr;
        const Entry& e = m_items[i];
        *key = e.keyed ? &e.key : nullptr;
        return &e.value;
    }

    // Reading in order: code that walks a record layout asks for its keys in the order the
    // values were added. findFrom looks first at the entry at the 0-based offset `cursor`,
    // then under the key anywhere, and leaves the cursor just past the entry found.
    const Variant* findFrom(const CollectionKey& key, int& cursor) const
    {
        const std::size_t at = m_head + std::size_t(cursor);
        if (cursor >= 0 && at < m_items.size()) {
            const Entry& e = m_items[at];
            if (e.keyed && e.hash == key.m_hash && sameChars(e.foldedKey(), key.folded())) {
                ++cursor;
                return &e.value;
            }
        }
        return findFromKey(key, cursor);
    }

    // Filling again in place: a collection emptied and filled with the same keys in the same
    // order (the values of one record after another) keeps its entries and their storage.
    // putText makes the entry at the 0-based offset `at` (at most count()) the text under
    // `key` (unkeyed for nullptr), with the same result as removing the entries from `at` on
    // and appending the text (457 for a key already before `at`). truncate(n) removes every
    // entry after the first n.
    void putText(int at, QStringView text, const CollectionKey* key)
    {
        // The common case inline: the same key, and a text of the same length that nothing
        // else shares.
        const std::size_t i = m_head + std::size_t(at);
        if (at >= 0 && i < m_items.size()) {
            Entry& e = m_items[i];
            QString* s = e.value.stringIf();
            if (s && s->size() == text.size() && s->isDetached() &&
                sameSlot(e, key)) {
                copyChars(reinterpret_cast<char16_t*>(s->data()), text.utf16(), text.size());
                return;
            }
        }
        putTextSlow(at, text, key);
    }
    // The entry at a 1-based position (raises 9 out of range) takes the value, as
    // itemRef(position) = value. When the value is no text, a text the entry held that nothing
    // else shares is kept for a later putText of an entry that holds no text, which fills it
    // instead of a new one (a record's field text replaced by its amount, record after record).
    void replaceKeepingText(int position, const Variant& value);
    // The entry at `at` as an unkeyed collection of its own to fill again (one that nothing
    // else holds), or a new empty one appended after removing the entries from `at` on.
    Collection& putCollection(int at);
    void truncate(int n);

    // Removal renumbers the later entries. Missing key raises 5, bad position raises 9.
    // Removing the first or the last entry is cheap at any size.
    void remove(int position);
    void remove(const QString& key);
    // Moves the entries at the given positions (1-based, of the collection as it stands)
    // after all the others, values and keys unchanged, in the order given; a position given
    // twice goes where it is given last. What removing them and adding them again at the end
    // gives, without renumbering the entries in between once per entry. A bad position raises
    // 9 and moves nothing.
    void moveToEnd(const std::vector<int>& positions);
    // The entry under `key` takes `item` as its value and goes after all the others, the key
    // text becoming that of `key`: what removing it and adding the value again under `key`
    // gives, with one look-up. A missing key raises 5 and changes nothing.
    void replaceMovingToEnd(const CollectionKey& key, Variant&& item);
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
    static bool sameChars(const QString& a, const QString& b)
    {
        const qsizetype n = a.size();
        if (n != b.size())
            return false;
        const QChar* p = a.constData();
        const QChar* q = b.constData();
        if (p == q)  // one text shared, as a key put again under the same CollectionKey
            return true;
        for (qsizetype i = 0; i < n; ++i)
            if (p[i] != q[i])
                return false;
        return true;
    }
    // The entry stands under that very key text (or unkeyed, for nullptr).
    static bool sameSlot(const Entry& e, const CollectionKey* key)
    {
        return key ? e.keyed && e.hash == key->m_hash && sameChars(e.key, key->m_key) : !e.keyed;
    }
    const Variant* findFromKey(const CollectionKey& key, int& cursor) const;
    void putTextSlow(int at, QStringView text, const CollectionKey* key);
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
    // Texts kept by replaceKeepingText, a few at most; a copy of the collection has none.
    struct SpareTexts {
        SpareTexts() = default;
        SpareTexts(const SpareTexts&) {}
        SpareTexts& operator=(const SpareTexts&) { return *this; }
        SpareTexts(SpareTexts&&) = default;
        SpareTexts& operator=(SpareTexts&&) = default;
        std::vector<QString> texts;
    };
    SpareTexts m_spare;
};

using CollectionRef = std::shared_ptr<Collection>;
inline CollectionRef newCollection() { return std::make_shared<Collection>(); }

} // namespace rt
