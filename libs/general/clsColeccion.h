#pragma once
// Keyed lists: a list that remembers each entry's key and position, one text per language,
// typed reads of a caller's collection, and the two halves of an observer interface.
#include "runtime/Collection.h"
#include "runtime/Variant.h"

#include <QString>
#include <cstdint>

// A keyed list that goes from a position to a key and from a key to a position.
// No member reports a failure: a missing entry gives an empty value, "" or 0.
class clsColeccion : public rt::Object {
public:
    ~clsColeccion() override { Clear(); }

    // A key already present (letter case ignored) adds nothing.
    void Add(const rt::Variant& p_varItem, const QString& p_strClave = {});
    // The entries in position order.
    const rt::Collection& NewEnum();
    // By key (text) or position (number); an entry added without key is not removed.
    void Remove(const rt::Variant& p_varClave);
    rt::Variant Item(const rt::Variant& p_varClave);
    QString strClave(std::int32_t p_lngIndice);
    std::int32_t lngIndice(const QString& p_strClave);
    std::int32_t lngCount() const { return m_colElementos ? m_colElementos->count() : 0; }
    void Clear();

private:
    rt::Collection& elementos();
    rt::Collection& claves();
    rt::Collection& indices();

    rt::CollectionRef m_colElementos;
    rt::CollectionRef m_colClaves;
    rt::CollectionRef m_colIndices;
};

// One text per language code; the first text of a language stays.
class clsTextoIdioma : public rt::Object {
public:
    void Add(const QString& p_strIdioma, const QString& p_strTexto);
    std::int16_t intCount() const { return m_colTextos ? std::int16_t(m_colTextos->count()) : 0; }
    QString strTexto(const QString& p_strIdioma) const;

private:
    rt::CollectionRef m_colTextos;
};

// Typed reads of the values of a collection the caller owns (kept by reference).
class clsColPropiedades : public rt::Object {
public:
    void colPropiedades(rt::CollectionRef p_col) { m_col = std::move(p_col); }
    // A missing key or position, or no collection, raises the collection's error.
    rt::Variant Propiedad(const rt::Variant& p_varClave) const;
    // Each gives the empty form ("" or 0) when the entry has no value; a value that does
    // not convert raises the conversion error.
    QString strPropiedad(const rt::Variant& p_varClave) const;
    std::int32_t lngPropiedad(const rt::Variant& p_varClave) const;
    std::int16_t intPropiedad(const rt::Variant& p_varClave) const;
    rt::Amount curPropiedad(const rt::Variant& p_varClave) const;
    double dblPropiedad(const rt::Variant& p_varClave) const;
    bool booExiste(const rt::Variant& p_varClave, rt::Variant* p_varValor = nullptr) const;
    bool booTieneValor(const rt::Variant& p_varClave, rt::Variant* p_varValor = nullptr) const;

private:
    rt::CollectionRef m_col;
};

class iObserver : public rt::Object {
public:
    virtual void obsUpdate(const rt::Variant& p_varDatos = rt::Variant(std::int32_t(0))) { (void)p_varDatos; }
};

class iObservable : public rt::Object {
public:
    virtual void addObserver(const std::shared_ptr<iObserver>& p_obs, const QString& p_strClave)
    {
        (void)p_obs;
        (void)p_strClave;
    }
    virtual void deleteObserver(const std::shared_ptr<iObserver>& p_obj, const QString& p_strClave)
    {
        (void)p_obj;
        (void)p_strClave;
    }
    virtual void deleteObservers() {}
    virtual std::int16_t countObserver() { return 0; }
    virtual void setChanged() {}
    virtual void clearChanged() {}
    virtual bool hasChanged() { return false; }
    virtual void notifyObservers(const rt::Variant& p_varDatos = rt::Variant(std::int32_t(0))) { (void)p_varDatos; }
};
