#include "Collection.h"
#include "Error.h"

namespace rt {

void Collection::insertAt(std::size_t index, const Variant& item, const QString* key)
{
    QString folded;
    if (key) {
        folded = foldKey(*key);
        if (m_index.contains(folded))
            throwError(errDuplicateKey);
    }
    Entry e{item, key ? *key : QString(), folded, key != nullptr};
    m_items.insert(m_items.begin() + std::ptrdiff_t(index), std::move(e));
    if (index + 1 != m_items.size())
        reindexFrom(index + 1);
    if (key)
        m_index.insert(folded, index);
}

void Collection::reindexFrom(std::size_t index)
{
    for (std::size_t i = index; i < m_items.size(); ++i)
        if (m_items[i].keyed)
            m_index[m_items[i].folded] = i;
}

void Collection::add(const Variant& item)
{
    insertAt(m_items.size(), item, nullptr);
}

void Collection::add(const Variant& item, const QString& key)
{
    insertAt(m_items.size(), item, &key);
}

void Collection::addBefore(const Variant& item, const QString* key, int before)
{
    if (before < 1 || before > count())
        throwError(errInvalidCall);
    insertAt(std::size_t(before - 1), item, key);
}

void Collection::addAfter(const Variant& item, const QString* key, int after)
{
    if (after < 1 || after > count())
        throwError(errInvalidCall);
    insertAt(std::size_t(after), item, key);
}

const Variant& Collection::item(int position) const
{
    if (position < 1 || position > count())
        throwError(errSubscript);
    return m_items[std::size_t(position - 1)].value;
}

const Variant& Collection::item(const QString& key) const
{
    auto it = m_index.constFind(foldKey(key));
    if (it == m_index.constEnd())
        throwError(errInvalidCall);
    return m_items[*it].value;
}

Variant& Collection::itemRef(int position)
{
    return const_cast<Variant&>(std::as_const(*this).item(position));
}

Variant& Collection::itemRef(const QString& key)
{
    return const_cast<Variant&>(std::as_const(*this).item(key));
}

bool Collection::contains(const QString& key) const
{
    return m_index.contains(foldKey(key));
}

int Collection::indexOf(const QString& key) const
{
    auto it = m_index.constFind(foldKey(key));
    return it == m_index.constEnd() ? 0 : int(*it) + 1;
}

const QString* Collection::keyAt(int position) const
{
    if (position < 1 || position > count())
        throwError(errSubscript);
    const Entry& e = m_items[std::size_t(position - 1)];
    return e.keyed ? &e.key : nullptr;
}

void Collection::remove(int position)
{
    if (position < 1 || position > count())
        throwError(errSubscript);
    const std::size_t i = std::size_t(position - 1);
    if (m_items[i].keyed)
        m_index.remove(m_items[i].folded);
    m_items.erase(m_items.begin() + std::ptrdiff_t(i));
    reindexFrom(i);
}

void Collection::remove(const QString& key)
{
    auto it = m_index.constFind(foldKey(key));
    if (it == m_index.constEnd())
        throwError(errInvalidCall);
    remove(int(*it) + 1);
}

void Collection::clear()
{
    m_items.clear();
    m_index.clear();
}

} // namespace rt
