/*
 * Keeps a keyed list in three parallel collections: the entries, their keys and their recorded
 * positions. An entry stands at the same position in all three, so adding, removing and clearing
 * must change them together. The clsColeccion members run their collection calls under
 * rt::ignoreErrors, so a failed lookup leaves the result at its initial value. The
 * clsColPropiedades reads pass through booTieneValor, booExiste and Propiedad in turn, and convert
 * only a value that is neither Empty nor Null.
 */
#include "clsColeccion.h"

#include "FuncionesBasicas.h"
#include "runtime/Error.h"
#include "runtime/Text.h"

#include <cmath>

namespace {

// A key given as a number is a position.
bool esPosicion(const rt::Variant& v)
{
    // The type decides, not the content: the number 3 is a position, while the text "3" is a key.
    switch (v.type()) {
    case rt::vbInteger: case rt::vbLong: case rt::vbDouble: case rt::vbCurrency: case rt::vbBoolean:
        return true;
    default:
        return false;
    }
}

int posicionDe(const rt::Variant& v)
{
    switch (v.type()) {
    case rt::vbInteger: return v.asInteger();
    case rt::vbLong: return v.asLong();
    case rt::vbDouble: return rt::clng(v.asDouble());
    case rt::vbCurrency: return rt::clng(v.asAmount().toDouble());
    // True counts as -1, as in Visual Basic, so True does not mean the first position.
    case rt::vbBoolean: return v.asBoolean() ? -1 : 0;
    default: return 0;
    }
}

// The result refers into the collection and holds only while the entry stays there; callers copy
// the value or convert it at once.
const rt::Variant& leer(const rt::Collection& col, const rt::Variant& clave)
{
    if (esPosicion(clave))
        return col.item(posicionDe(clave));
    return col.item(clave.toText());
}

void quitar(rt::Collection& col, const rt::Variant& clave)
{
    if (esPosicion(clave))
        col.remove(posicionDe(clave));
    else
        col.remove(clave.toText());
}

} // namespace

rt::Collection& clsColeccion::elementos()
{
    if (!m_colElementos) m_colElementos = rt::newCollection();
    return *m_colElementos;
}

rt::Collection& clsColeccion::claves()
{
    if (!m_colClaves) m_colClaves = rt::newCollection();
    return *m_colClaves;
}

rt::Collection& clsColeccion::indices()
{
    if (!m_colIndices) m_colIndices = rt::newCollection();
    return *m_colIndices;
}

void clsColeccion::Add(const rt::Variant& p_varItem, const QString& p_strClave)
{
    rt::ignoreErrors([&] {
        if (FuncionesBasicas::booStrVacio(p_strClave)) {
            // An entry without key still takes a place in the other two lists, as "" and 0, to
            // keep the positions aligned.
            elementos().add(p_varItem);
            claves().add(QString());
            indices().add(std::int32_t(0));
        } else {
            // The entry goes in first because a repeated key fails here, before the other two
            // lists have changed.
            elementos().add(p_varItem, p_strClave);
            claves().add(p_strClave);
            // The count already includes the new entry, so it is that entry's position. The key is
            // given here as well, which is what lets lngIndice go from key to position.
            indices().add(std::int32_t(elementos().count()), p_strClave);
        }
    });
}

const rt::Collection& clsColeccion::NewEnum()
{
    return elementos();
}

void clsColeccion::Remove(const rt::Variant& p_varClave)
{
    rt::ignoreErrors([&] {
        // Read before anything is removed. A missing key fails here, and an entry without key
        // gives 0, which is no position, so the next line fails with all three lists still whole.
        const std::int32_t r = leer(indices(), p_varClave).asLong();
        // The keys were stored as plain entries, so this list can be reached by position only.
        claves().remove(r);
        quitar(indices(), p_varClave);
        quitar(elementos(), p_varClave);
        // The entries after the removed one have moved down one position: keep the recorded
        // positions true to them.
        for (int i = 1; i <= indices().count(); ++i) {
            // Changed in place so that the entry keeps its key. With A, B, C at 1, 2, 3, removing
            // B gives r = 2 and C goes from 3 to 2; entries without key stay at 0.
            rt::Variant& p = indices().itemRef(i);
            if (p.asLong() > r)
                p = rt::Variant(std::int32_t(p.asLong() - 1));
        }
    });
}

rt::Variant clsColeccion::Item(const rt::Variant& p_varClave)
{
    rt::Variant v;
    rt::ignoreErrors([&] { v = leer(elementos(), p_varClave); });
    return v;
}

QString clsColeccion::strClave(std::int32_t p_lngIndice)
{
    QString s;
    // An entry without key gives "" just as a missing position does; the result does not tell them
    // apart.
    rt::ignoreErrors([&] { s = claves().item(p_lngIndice).asString(); });
    return s;
}

std::int32_t clsColeccion::lngIndice(const QString& p_strClave)
{
    std::int32_t n = 0;
    rt::ignoreErrors([&] { n = indices().item(p_strClave).asLong(); });
    return n;
}

void clsColeccion::Clear()
{
    // The three go together: one list left behind would put the positions out of step. The
    // destructor calls this too.
    FuncionesBasicas::lngBorrarColeccion(m_colElementos);
    FuncionesBasicas::lngBorrarColeccion(m_colClaves);
    FuncionesBasicas::lngBorrarColeccion(m_colIndices);
}

void clsTextoIdioma::Add(const QString& p_strIdioma, const QString& p_strTexto)
{
    if (!m_colTextos)
        m_colTextos = rt::newCollection();
    // Only the text is trimmed; the language code is used as key just as given.
    rt::ignoreErrors([&] { m_colTextos->add(rt::trim(p_strTexto), p_strIdioma); });
}

QString clsTextoIdioma::strTexto(const QString& p_strIdioma) const
{
    QString s;
    if (m_colTextos)
        rt::ignoreErrors([&] { s = m_colTextos->item(p_strIdioma).toText(); });
    return s;
}

rt::Variant clsColPropiedades::Propiedad(const rt::Variant& p_varClave) const
{
    // Without this test a missing collection would be dereferenced; as an error it can be caught
    // by booExiste.
    if (!m_col)
        rt::throwError(rt::errObjectRequired, rt::errorDescription(rt::errObjectRequired));
    return leer(*m_col, p_varClave);
}

bool clsColPropiedades::booExiste(const rt::Variant& p_varClave, rt::Variant* p_varValor) const
{
    try {
        // An entry holding Empty or Null still exists. On failure p_varValor is left untouched.
        const rt::Variant v = Propiedad(p_varClave);
        if (p_varValor)
            *p_varValor = v;
        return true;
    } catch (...) {
        return false;
    }
}

bool clsColPropiedades::booTieneValor(const rt::Variant& p_varClave, rt::Variant* p_varValor) const
{
    try {
        rt::Variant v;
        // An empty string counts as a value; only Empty and Null do not.
        if (!booExiste(p_varClave, &v) || v.isEmpty() || v.isNull())
            return false;
        if (p_varValor)
            *p_varValor = v;
        return true;
    } catch (...) {
        return false;
    }
}

QString clsColPropiedades::strPropiedad(const rt::Variant& p_varClave) const
{
    rt::Variant v;
    return booTieneValor(p_varClave, &v) ? v.toText() : QString();
}

std::int32_t clsColPropiedades::lngPropiedad(const rt::Variant& p_varClave) const
{
    rt::Variant v;
    // A double holds every 32-bit whole number exactly, so the step through it loses nothing for
    // them.
    return booTieneValor(p_varClave, &v) ? rt::clng(v.toDouble()) : 0;
}

std::int16_t clsColPropiedades::intPropiedad(const rt::Variant& p_varClave) const
{
    rt::Variant v;
    return booTieneValor(p_varClave, &v) ? rt::cint(v.toDouble()) : 0;
}

rt::Amount clsColPropiedades::curPropiedad(const rt::Variant& p_varClave) const
{
    rt::Variant v;
    if (!booTieneValor(p_varClave, &v))
        return {};
    // Currency and text avoid the double, which cannot hold amounts such as 0.10 exactly.
    if (v.type() == rt::vbCurrency)
        return v.asAmount();
    if (v.type() == rt::vbString)
        return rt::ccur(v.asString());
    return rt::Amount::fromDouble(v.toDouble());
}

double clsColPropiedades::dblPropiedad(const rt::Variant& p_varClave) const
{
    rt::Variant v;
    return booTieneValor(p_varClave, &v) ? v.toDouble() : 0;
}
