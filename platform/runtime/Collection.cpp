/*
 * Stores entries in a vector and finds the keyed ones through a hash table whose slots hold vector
 * indexes, not positions. Keys are folded to upper case and hashed first, then probed for by
 * findFolded or, for plain ASCII text, by locate without building a folded copy. Additions go
 * through insertAt and insertKeyed, while the refill methods overwrite entries in place when they
 * can and otherwise truncate and append. Entries before m_head are dead, so a 1-based position p
 * stands at index m_head + p - 1. A step that shifts entries must also correct m_slots, by a
 * rebuild or index by index, or look-ups reach the wrong entry.
 */
#include "Collection.h"
#include "Error.h"

#include <QVarLengthArray>

#include <algorithm>
#include <typeinfo>

namespace rt {

namespace {

// A power of two, as are the capacities doubled from it: the probes wrap with `size - 1` as a bit
// mask.
constexpr std::size_t kMinSlots = 8;
// Above this many entries a cleared collection gives its memory back.
constexpr std::size_t kKeepOnClear = 1024;

inline char16_t asciiUpper(char16_t c)
{
    // Lower and upper case letters lie a fixed distance apart in ASCII; other characters pass
    // unchanged, so the result is right only for keys already known to be ASCII.
    return c >= u'a' && c <= u'z' ? char16_t(c - (u'a' - u'A')) : c;
}

// Running hash over UTF-16 units. asciiFoldedHash and foldedHash both feed it the folded
// characters, so a key gets the same hash whichever way it was folded.
struct KeyHash {
    std::uint64_t h = 0xcbf29ce484222325ull;
    void add(char16_t c) { h = (h ^ c) * 0x100000001b3ull; }
    std::size_t done() const
    {
        // A multiplication carries low bits upwards only, and a slot is chosen from the low bits,
        // so the shifts bring the high bits down to take part.
        std::uint64_t x = h;
        x ^= x >> 33;
        x *= 0xff51afd7ed558ccdull;
        x ^= x >> 33;
        return std::size_t(x);
    }
};

// Hash of the folded form of an ASCII key, folded on the fly; false (and nothing useful in
// `hash`) when the key has a character outside ASCII. `lower` tells whether folding changes it.
bool asciiFoldedHash(QStringView key, std::size_t& hash, bool& lower)
{
    KeyHash h;
    lower = false;
    for (QChar qc : key) {
        const char16_t c = qc.unicode();
        if (c >= 0x80)
            return false;
        // The folded character is hashed, not the original: "Ab" and "AB" must start probing at
        // the same slot.
        const char16_t u = asciiUpper(c);
        lower |= u != c;
        h.add(u);
    }
    hash = h.done();
    return true;
}

std::size_t foldedHash(QStringView folded)
{
    KeyHash h;
    for (QChar c : folded)
        h.add(c.unicode());
    return h.done();
}

// Compares a stored folded key with a raw one, folding the raw one as it goes. `key` must be pure
// ASCII, which locate has checked by then.
bool equalsAsciiFolded(const QString& folded, QStringView key)
{
    if (folded.size() != key.size())
        return false;
    const char16_t* f = reinterpret_cast<const char16_t*>(folded.constData());
    const char16_t* k = reinterpret_cast<const char16_t*>(key.data());
    for (qsizetype i = 0; i < key.size(); ++i)
        if (f[i] != asciiUpper(k[i]))
            return false;
    return true;
}

// The folded key and its hash; `folded` stays null when the key is its own folded form (an
// ASCII key without lower case letters), so that nothing is copied.
void fold(const QString& key, QString& folded, std::size_t& hash)
{
    bool lower = false;
    if (asciiFoldedHash(key, hash, lower)) {
        // Returning with `folded` null tells the callers to use the key itself; an empty key ends
        // here too.
        if (!lower)
            return;
        folded.resize(key.size());
        const char16_t* k = reinterpret_cast<const char16_t*>(key.constData());
        char16_t* f = reinterpret_cast<char16_t*>(folded.data());
        for (qsizetype i = 0; i < key.size(); ++i)
            f[i] = asciiUpper(k[i]);
        return;
    }
    // Outside ASCII the folding is left to Qt, and the result may differ in length from the key,
    // so it is not written character by character as above.
    folded = key.toUpper();
    // Keeps the rule that a null `folded` means the key is already in folded form.
    if (folded == key)
        folded = QString();
    hash = foldedHash(folded.isNull() ? key : folded);
}

} // namespace

QString Collection::foldKey(const QString& key)
{
    QString folded;
    std::size_t hash = 0;
    fold(key, folded, hash);
    return folded.isNull() ? key : folded;
}

CollectionKey::CollectionKey() : CollectionKey(QString()) {}

CollectionKey::CollectionKey(const QString& key) : m_key(key)
{
    fold(m_key, m_folded, m_hash);
}

void Collection::reserve(int n)
{
    // The dead entries before m_head still take up room in the vector, so they are counted in.
    if (n > 0)
        m_items.reserve(m_head + std::size_t(n));
}

void Collection::reserveKeyed(int n)
{
    // Also keeps a negative n from turning into a huge unsigned count below.
    if (n <= 0)
        return;
    reserve(n);
    std::size_t capacity = std::max(kMinSlots, m_slots.size());
    // Keeps the index at most half full: for n = 5, 10 exceeds 8 and the capacity becomes 16.
    // Starting from the present size means the index does not shrink here.
    while (std::size_t(n) * 2 > capacity)
        capacity *= 2;
    if (capacity != m_slots.size())
        rebuildSlots(capacity);
}

// ---- the key index ----

void Collection::placeSlot(std::size_t index)
{
    // The entry must already be in m_items with its hash set, and must not have a slot yet. The
    // loop ends because the index is at most half full, so a free slot exists.
    const std::size_t mask = m_slots.size() - 1;
    std::size_t s = m_items[index].hash & mask;
    while (m_slots[s] >= 0)
        s = (s + 1) & mask;
    m_slots[s] = std::int32_t(index);
}

// Must run while the entry is still in m_items, since its hash gives the start of the probe. The
// entry must be keyed and indexed, or the search for its slot would not end.
void Collection::dropSlot(std::size_t index)
{
    const std::size_t mask = m_slots.size() - 1;
    std::size_t s = m_items[index].hash & mask;
    while (m_slots[s] != std::int32_t(index))
        s = (s + 1) & mask;
    // Backward-shift deletion: later members of the run move up where their probe allows.
    std::size_t j = s;
    // A look-up stops at the first free slot, so a plain hole would hide entries further along the
    // run. Each later entry that may legally stand in the hole is moved there, and its old slot
    // becomes the new hole.
    for (;;) {
        j = (j + 1) & mask;
        if (m_slots[j] < 0)
            break;
        const std::size_t home = m_items[std::size_t(m_slots[j])].hash & mask;
        // True when the home slot lies after the hole s and up to j, going round the end of the
        // table; such an entry must stay. With 8 slots, s = 6 and j = 1, home 7 stays, while home
        // 5 moves to 6.
        const bool between = s <= j ? (s < home && home <= j) : (s < home || home <= j);
        if (between)
            continue;
        m_slots[s] = m_slots[j];
        s = j;
    }
    m_slots[s] = -1;
}

// Reads the entries as they stand, so m_items, m_head and m_keyed must have their final values
// before the call. `capacity` must be a power of two, or zero while no entry is keyed.
void Collection::rebuildSlots(std::size_t capacity)
{
    if (capacity != m_slots.size())
        m_slots.assign(capacity, -1);
    else
        std::fill(m_slots.begin(), m_slots.end(), -1);
    if (m_keyed == 0)
        return;
    for (std::size_t i = m_head; i < m_items.size(); ++i)
        if (m_items[i].keyed)
            placeSlot(i);
}

std::ptrdiff_t Collection::findFolded(const QString& folded, std::size_t hash) const
{
    // Covers the index that has no slots yet, for which the mask below would be meaningless.
    if (m_keyed == 0)
        return -1;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t s = hash & mask;; s = (s + 1) & mask) {
        const std::int32_t i = m_slots[s];
        if (i < 0)
            return -1;
        const Entry& e = m_items[std::size_t(i)];
        // Comparing the hashes first spares most character comparisons; equal hashes alone don't
        // prove equal keys.
        if (e.hash == hash && Collection::sameChars(e.foldedKey(), folded))
            return i;
    }
}

std::ptrdiff_t Collection::locate(const QString& key) const
{
    if (m_keyed == 0)
        return -1;
    std::size_t hash = 0;
    bool lower = false;
    // An ASCII key is hashed and compared without making a folded copy. Other keys need the
    // upper-cased text and then take the same route as a prepared key.
    if (!asciiFoldedHash(key, hash, lower)) {
        const QString folded = key.toUpper();
        return findFolded(folded, foldedHash(folded));
    }
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t s = hash & mask;; s = (s + 1) & mask) {
        const std::int32_t i = m_slots[s];
        if (i < 0)
            return -1;
        const Entry& e = m_items[std::size_t(i)];
        if (e.hash == hash && equalsAsciiFolded(e.foldedKey(), key))
            return i;
    }
}

// The result is an index into m_items with m_head included, not a position.
std::size_t Collection::checkedKey(const QString& key) const
{
    const std::ptrdiff_t i = locate(key);
    if (i < 0)
        throwError(errInvalidCall);
    return std::size_t(i);
}

void Collection::compact()
{
    // The erase lowers the index of each live entry by m_head, so the slots are all written
    // afresh.
    m_items.erase(m_items.begin(), m_items.begin() + std::ptrdiff_t(m_head));
    m_head = 0;
    rebuildSlots(m_slots.size());
}

// ---- adding ----

template <class V> void Collection::insertAt(std::size_t index, V&& item, const QString* key)
{
    if (key) {
        QString folded;
        std::size_t hash = 0;
        fold(*key, folded, hash);
        insertKeyed(index, std::forward<V>(item), *key, std::move(folded), hash);
        return;
    }
    const std::size_t at = m_head + index;
    // Three ways in: append, reuse the dead place just before the first entry, or insert in the
    // vector. Only the last shifts existing entries, and so only it has to rebuild the index.
    if (at == m_items.size()) {
        m_items.push_back(Entry{std::forward<V>(item), QString(), QString(), std::size_t(0), false});
    } else if (index == 0 && m_head > 0) {
        m_items[--m_head] = Entry{std::forward<V>(item), QString(), QString(), 0, false};
    } else {
        m_items.insert(m_items.begin() + std::ptrdiff_t(at), Entry{std::forward<V>(item), QString(), QString(), 0, false});
        if (m_keyed > 0)
            rebuildSlots(m_slots.size());
    }
}

template <class V>
void Collection::insertKeyed(std::size_t index, V&& item, const QString& key, QString folded, std::size_t hash)
{
    // Checked before anything changes, so a duplicate key leaves the entries and the index as they
    // were.
    if (findFolded(folded.isNull() ? key : folded, hash) >= 0)
        throwError(errDuplicateKey);
    // Makes room for the new key in advance: with 8 slots and 4 keys, the fifth gives 10 > 8 and
    // the index grows to 16. The existing keys are placed again here, the new one further down.
    if ((m_keyed + 1) * 2 > m_slots.size()) {
        std::size_t capacity = std::max(kMinSlots, m_slots.size());
        while ((m_keyed + 1) * 2 > capacity)
            capacity *= 2;
        rebuildSlots(capacity);
    }
    std::size_t at = m_head + index;
    bool renumber = false;
    if (at == m_items.size()) {
        m_items.push_back(Entry{std::forward<V>(item), key, std::move(folded), hash, true});
    } else if (index == 0 && m_head > 0) {
        at = --m_head;
        m_items[at] = Entry{std::forward<V>(item), key, std::move(folded), hash, true};
    } else {
        m_items.insert(m_items.begin() + std::ptrdiff_t(at), Entry{std::forward<V>(item), key, std::move(folded), hash, true});
        renumber = true;
    }
    // Counted before the rebuild, which returns early when m_keyed is zero: a first key inserted
    // among unkeyed entries would otherwise get no slot.
    ++m_keyed;
    if (renumber)
        rebuildSlots(m_slots.size());
    else
        placeSlot(at);
}

void Collection::add(const Variant& item)
{
    insertAt(count(), item, nullptr);
}

void Collection::add(Variant&& item)
{
    insertAt(count(), std::move(item), nullptr);
}

void Collection::add(const Variant& item, const QString& key)
{
    insertAt(count(), item, &key);
}

void Collection::add(Variant&& item, const QString& key)
{
    insertAt(count(), std::move(item), &key);
}

void Collection::add(Variant&& item, const CollectionKey& key)
{
    // Uses the folded text and hash prepared in the CollectionKey, so nothing is folded here.
    insertKeyed(count(), std::move(item), key.m_key, key.m_folded, key.m_hash);
}

void Collection::addBefore(const Variant& item, const QString* key, int before)
{
    // `before` must name an existing entry, so an empty collection raises for any value.
    if (before < 1 || before > count())
        throwError(errInvalidCall);
    insertAt(std::size_t(before - 1), item, key);
}

void Collection::addAfter(const Variant& item, const QString* key, int after)
{
    if (after < 1 || after > count())
        throwError(errInvalidCall);
    // The 1-based position of an entry is also the 0-based offset just after it; `after` equal to
    // count() therefore appends.
    insertAt(std::size_t(after), item, key);
}

// ---- reading ----

const Variant& Collection::item(int position) const
{
    if (position < 1 || position > count())
        throwError(errSubscript);
    // The reference points into the vector: adding or removing entries may leave it dangling.
    return m_items[m_head + std::size_t(position - 1)].value;
}

const Variant& Collection::item(const QString& key) const
{
    return m_items[checkedKey(key)].value;
}

Variant& Collection::itemRef(int position)
{
    // The cast is sound because this method runs only on a non-const collection.
    return const_cast<Variant&>(std::as_const(*this).item(position));
}

void Collection::replaceKeepingText(int position, const Variant& value)
{
    constexpr std::size_t kMaxSpare = 16;
    Variant& slot = itemRef(position);
    // A text shared with another holder is not worth keeping, since writing to it would first copy
    // it. The limit bounds the memory the spares can hold.
    if (QString* s = slot.stringIf(); s && !value.isString() && s->isDetached() && m_spare.texts.size() < kMaxSpare)
        m_spare.texts.push_back(std::move(*s));
    slot = value;
}

Variant& Collection::itemRef(const QString& key)
{
    return const_cast<Variant&>(std::as_const(*this).item(key));
}

bool Collection::contains(const QString& key) const
{
    return locate(key) >= 0;
}

int Collection::indexOf(const QString& key) const
{
    const std::ptrdiff_t i = locate(key);
    // Turns the vector index into a position: with m_head = 3, index 5 is position 3.
    return i < 0 ? 0 : int(std::size_t(i) - m_head) + 1;
}

int Collection::indexOf(const CollectionKey& key) const
{
    const std::ptrdiff_t i = findFolded(key.m_folded.isNull() ? key.m_key : key.m_folded, key.m_hash);
    return i < 0 ? 0 : int(std::size_t(i) - m_head) + 1;
}

const Variant* Collection::find(const QString& key) const
{
    const std::ptrdiff_t i = locate(key);
    return i < 0 ? nullptr : &m_items[std::size_t(i)].value;
}

const Variant* Collection::find(const CollectionKey& key) const
{
    const std::ptrdiff_t i = findFolded(key.m_folded.isNull() ? key.m_key : key.m_folded, key.m_hash);
    return i < 0 ? nullptr : &m_items[std::size_t(i)].value;
}

const QString* Collection::keyAt(int position) const
{
    if (position < 1 || position > count())
        throwError(errSubscript);
    const Entry& e = m_items[m_head + std::size_t(position - 1)];
    return e.keyed ? &e.key : nullptr;
}

// The path findFrom takes when the entry at the cursor is not the one asked for. An absent key
// leaves the cursor where it was.
const Variant* Collection::findFromKey(const CollectionKey& key, int& cursor) const
{
    const std::ptrdiff_t i = findFolded(key.folded(), key.m_hash);
    if (i < 0)
        return nullptr;
    // A 1-based position equals the 0-based offset of the next entry, which is where the following
    // search should begin.
    cursor = int(std::size_t(i) - m_head) + 1;
    return &m_items[std::size_t(i)].value;
}

// ---- filling again ----

void Collection::putTextSlow(int at, QStringView text, const CollectionKey* key)
{
    // `at` equal to count() is allowed and appends.
    if (at < 0 || at > count())
        throwError(errSubscript);
    const std::size_t i = m_head + std::size_t(at);
    if (i < m_items.size()) {
        Entry& e = m_items[i];
        // Compares the key text itself, not its folded form: a key differing only in case fails
        // here, and the entry is made again under the new spelling.
        if (sameSlot(e, key)) {
            QString* s = e.value.stringIf();
            // Writes over the old text only when nothing shares it and its buffer is large enough,
            // so the resize needs no new storage.
            if (s && s->isDetached() && s->capacity() >= text.size()) {
                s->resize(text.size());
                std::copy(text.begin(), text.end(), s->begin());
            } else if (!s && !text.isEmpty() && !m_spare.texts.empty()) {
                // The entry holds no text: a spare left by replaceKeepingText is taken out of the
                // list, filled and moved into the entry.
                QString t = std::move(m_spare.texts.back());
                m_spare.texts.pop_back();
                t.resize(text.size());
                std::copy(text.begin(), text.end(), t.begin());
                e.value = Variant(std::move(t));
            } else {
                e.value = Variant(text.toString());
            }
            return;
        }
        // The key or its absence doesn't match, so this entry and those after it go, and the text
        // is appended below.
        truncate(at);
    }
    // Still raises for a key standing before `at`, but by then the entries from `at` on have been
    // removed.
    if (key)
        insertKeyed(m_items.size() - m_head, Variant(text.toString()), key->m_key, key->m_folded, key->m_hash);
    else
        insertAt(m_items.size() - m_head, Variant(text.toString()), nullptr);
}

Collection& Collection::putCollection(int at)
{
    if (at < 0 || at > count())
        throwError(errSubscript);
    const std::size_t i = m_head + std::size_t(at);
    if (i < m_items.size()) {
        Entry& e = m_items[i];
        const ObjectRef* o = e.keyed ? nullptr : e.value.objectIf();
        // A use count of one means only this entry holds the object, so refilling it can't alter a
        // collection seen elsewhere.
        if (o && o->use_count() == 1) {
            // The exact type is required: an object of a class derived from Collection is
            // replaced, not reused. A reused collection comes back with its old entries still in
            // it.
            if (auto* c = dynamic_cast<Collection*>(o->get()); c && typeid(*c) == typeid(Collection))
                return *c;
        }
        truncate(at);
    }
    auto nueva = newCollection();
    // Taken before the pointer is moved into the entry; the object itself stays at the same
    // address, so the reference remains valid.
    Collection& c = *nueva;
    insertAt(m_items.size() - m_head, Variant(std::move(nueva)), nullptr);
    return c;
}

void Collection::truncate(int n)
{
    // Removes from the back, where no other entry changes its index. A negative n empties the
    // collection.
    while (count() > std::max(n, 0))
        remove(count());
}

// ---- removing ----

void Collection::remove(int position)
{
    if (position < 1 || position > count())
        throwError(errSubscript);
    const std::size_t i = m_head + std::size_t(position - 1);
    // The slot must go first, because dropSlot reads the entry's hash.
    if (m_items[i].keyed) {
        dropSlot(i);
        --m_keyed;
    }
    if (i + 1 == m_items.size()) {
        m_items.pop_back();
        // Only dead entries are left, so they are discarded and the next addition starts at index
        // 0.
        if (m_head == m_items.size()) {
            m_items.clear();
            m_head = 0;
        }
    } else if (i == m_head) {
        // Releases the value and key at once, while the place in the vector stays; the other
        // entries keep their indexes and the slots stay right.
        m_items[i] = Entry{};
        ++m_head;
        // Compacts only when at least half the vector is dead, for instance 32 of 64 entries, so
        // its cost is spread over many removals.
        if (m_head >= 32 && m_head * 2 >= m_items.size())
            compact();
    } else {
        m_items.erase(m_items.begin() + std::ptrdiff_t(i));
        // A slot's place depends on the key alone: the later entries only move down by one.
        if (m_keyed > 0)
            for (std::int32_t& slot : m_slots)
                if (slot > std::int32_t(i))
                    --slot;
    }
}

void Collection::remove(const QString& key)
{
    remove(int(checkedKey(key) - m_head) + 1);
}

void Collection::moveToEnd(const std::vector<int>& positions)
{
    const int n = count();
    // All positions are checked before anything moves, so a bad one leaves the order untouched.
    for (int p : positions)
        if (p < 1 || p > n)
            throwError(errSubscript);
    if (positions.empty())
        return;
    // The entries that move, 0-based, in the order of their last place in the list.
    const int first = *std::min_element(positions.begin(), positions.end()) - 1;
    QVarLengthArray<bool, 128> moves(n - first, false);
    QVarLengthArray<int, 32> moved;
    // Walking backwards makes the last mention of a position count. For {2, 4, 2} it collects the
    // offsets 1 and 3, reversed below to 3 and 1: A B C D E becomes A C E D B.
    for (auto it = positions.rbegin(); it != positions.rend(); ++it) {
        bool& m = moves[*it - 1 - first];
        if (!m)
            moved.push_back(*it - 1);
        m = true;
    }
    std::reverse(moved.begin(), moved.end());
    // From the first entry that moves, the others keep their order and the moved follow.
    const std::size_t base = m_head + std::size_t(first);
    QVarLengthArray<std::int32_t, 128> place(qsizetype(m_items.size() - base));  // new index of each
    // The key slot of each keyed entry from there, found while the slots still hold the old
    // indexes (a slot's place depends on the key alone: only the indexes change).
    QVarLengthArray<std::int32_t, 128> slotOf(qsizetype(m_items.size() - base));
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = base; i < m_items.size(); ++i) {
        std::int32_t& at = slotOf[qsizetype(i - base)];
        at = -1;
        if (!m_items[i].keyed)
            continue;
        // The probe looks for the index, not the key; no comparison of texts is needed.
        std::size_t slot = m_items[i].hash & mask;
        while (m_slots[slot] != std::int32_t(i))
            slot = (slot + 1) & mask;
        at = std::int32_t(slot);
    }
    // The moving entries are taken out first, since those that stay slide down over their places.
    QVarLengthArray<Entry, 16> held;
    for (int i : moved)
        held.push_back(std::move(m_items[m_head + std::size_t(i)]));
    std::size_t to = base;
    for (int i = first; i < n; ++i) {
        if (moves[i - first])
            continue;
        const std::size_t from = m_head + std::size_t(i);
        if (from != to)
            m_items[to] = std::move(m_items[from]);
        place[qsizetype(from - base)] = std::int32_t(to++);
    }
    // `to` now stands just past the last entry that stayed, so the moved ones fill the rest of the
    // vector exactly.
    for (qsizetype k = 0; k < moved.size(); ++k) {
        place[qsizetype(m_head + std::size_t(moved[k]) - base)] = std::int32_t(to);
        m_items[to++] = std::move(held[k]);
    }
    // Only the contents of the slots change. Keys and hashes are the same, so each slot remains
    // reachable by its probe.
    for (qsizetype k = 0; k < slotOf.size(); ++k)
        if (slotOf[k] >= 0)
            m_slots[std::size_t(slotOf[k])] = place[k];
}

void Collection::replaceMovingToEnd(const CollectionKey& key, Variant&& item)
{
    const std::ptrdiff_t found = findFolded(key.folded(), key.m_hash);
    if (found < 0)
        throwError(errInvalidCall);
    const std::size_t i = std::size_t(found);
    std::size_t last = m_items.size() - 1;
    if (i != last) {
        // The slot of the entry that moves, found while the slots still hold the old indexes.
        const std::size_t mask = m_slots.size() - 1;
        // The slot number is kept because, once the next entry has moved down, two slots may hold
        // the index i for a while.
        std::size_t slot = m_items[i].hash & mask;
        while (m_slots[slot] != std::int32_t(i))
            slot = (slot + 1) & mask;
        if (i == m_head) {
            // The first entry (each value of a record assigned in turn): it goes to the back
            // and the front is reclaimed later in bulk, the others keep their indexes.
            m_items.push_back(std::move(m_items[i]));
            m_items[i] = Entry{};
            ++m_head;
            ++last;
        } else {
            // The entries after it move down by one, and the slot of each keyed one with it
            // (a slot's place depends on the key alone).
            Entry held = std::move(m_items[i]);
            for (std::size_t j = i; j < last; ++j) {
                Entry& next = m_items[j + 1];
                if (next.keyed) {
                    std::size_t s = next.hash & mask;
                    // Going upwards, j + 1 still stands in one slot only: the indexes already
                    // rewritten are lower.
                    while (m_slots[s] != std::int32_t(j + 1))
                        s = (s + 1) & mask;
                    m_slots[s] = std::int32_t(j);
                }
                m_items[j] = std::move(next);
            }
            m_items[last] = std::move(held);
        }
        m_slots[slot] = std::int32_t(last);
    }
    Entry& e = m_items[last];
    // The new key folds to the same text as the old one, so the stored hash and the slot remain
    // valid even when the spelling differs in case.
    e.value = std::move(item);
    e.key = key.m_key;
    e.folded = key.m_folded;
    // Comes last, because compacting changes the indexes and moves the entry that `e` refers to.
    if (m_head >= 32 && m_head * 2 >= m_items.size())
        compact();
}

void Collection::clear()
{
    // Measured with the dead entries included, since they take up storage too.
    const bool keep = m_items.size() <= kKeepOnClear;
    m_items.clear();
    m_head = 0;
    if (!keep)
        m_items.shrink_to_fit();
    // When the slots are dropped, the zero m_keyed set below keeps look-ups from probing the empty
    // index.
    if (!keep && m_slots.size() > kKeepOnClear * 2)
        m_slots = {};
    else if (m_keyed > 0)
        std::fill(m_slots.begin(), m_slots.end(), -1);
    m_keyed = 0;
}

} // namespace rt
