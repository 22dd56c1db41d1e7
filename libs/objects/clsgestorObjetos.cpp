/*
 * Turns the rows of a data store into one definition per kind of object, then uses those
 * definitions to answer questions about properties and to check each value going into or out of a
 * values collection. Loading comes first: the constructor sets up the column lists, and
 * booCargarGestorObjetos fills the definitions and the index of box numbers that the other methods
 * search. Lookups pass through a small memory of recent kinds, which holds good while the edition
 * number is unchanged. Writing and reading compare a variant's type with the property's memory
 * type, and the emptiness check and the copy are built on that pair. Failures are mostly caught
 * where they occur and turned into a box plus a false or empty result.
 */
#include "clsgestorObjetos.h"

#include <array>
#include "ConversionValores.h"

#include "runtime/Error.h"
#include "runtime/LineIO.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"
#include "runtime/Version.h"
#include "runtime/WriteGuard.h"

#include <QCoreApplication>
#include <atomic>
#include <QFile>
#include <QFileInfo>

using namespace objetos;

namespace {

void cuadro(const QString& texto, const QString& titulo)
{
    rt::showBox(texto, rt::BoxKind::Information, titulo);
}

// Takes its text from the error being handled, so it belongs inside a catch block, as in
// booCopiarObjeto.
void cuadroError(const QString& titulo)
{
    cuadro(rt::currentError().description, titulo);
}

// The comparison is exact, so the caller trims and upper-cases the type first: " cur" is not known
// here, "CUR" is.
bool esTipoConocido(const QString& tipo)
{
    return tipo == u"LNG" || tipo == u"CUR" || tipo == u"BOO" || tipo == u"STR";
}

// A value fits a memory type when its own type is exactly that type; any value fits a
// memory type outside the four.
bool encajaEnTipo(const rt::Variant& v, const QString& tipo)
{
    // No conversion is tried: a Long 5 offered to a CUR type gives false even though it could
    // become an amount. The type text is taken as it stands, so a lower-case "lng" matches none of
    // the four and lets any value through.
    if (tipo == u"LNG") return v.type() == rt::vbLong;
    if (tipo == u"CUR") return v.type() == rt::vbCurrency;
    if (tipo == u"BOO") return v.type() == rt::vbBoolean;
    if (tipo == u"STR") return v.type() == rt::vbString;
    return true;
}

// The key of a property name, folded and hashed once for each text the record classes name
// it by: a name that shares its characters with one seen lately takes its key at once (the
// key keeps the characters, so nobody can change them in place meanwhile).
const rt::CollectionKey& clavePropiedad(const QString& p_strPropiedad)
{
    constexpr std::size_t kRecordadas = 128;
    // One table for each thread, so the slots need no lock.
    thread_local std::array<rt::CollectionKey, kRecordadas> recordadas;
    // The slot comes from the address of the characters, not from the text: the low four bits are
    // dropped because aligned addresses tend to share them. Address 0x1230 gives 0x123 = 291, and
    // 291 % 128 = slot 35. Two names may fall on one slot; the later one then replaces the
    // earlier.
    rt::CollectionKey& k =
        recordadas[(reinterpret_cast<std::uintptr_t>(p_strPropiedad.constData()) >> 4) % kRecordadas];
    // Same address and same length mean the same text, so a hit compares no characters. The length
    // is needed because two strings can start at one address and end at different places. A null
    // name has no characters of its own to be known by, so its key is built each time.
    if (k.text().constData() != p_strPropiedad.constData() || k.text().size() != p_strPropiedad.size() ||
        p_strPropiedad.isNull())
        k = rt::CollectionKey(p_strPropiedad);
    // The reference lasts until this thread asks for another name that falls on the same slot,
    // which is why the callers below copy the key into a local.
    return k;
}

} // namespace

void clsgestorObjetos::nuevaEdicion()
{
    // One counter serves all managers, and the atomic increment hands each caller a different
    // number even from several threads. The first is 1, which leaves 0 for slots of m_recientes
    // that were not filled yet.
    static std::atomic<std::uint64_t> ultima{0};
    m_edicion = ++ultima;
}

clsgestorObjetos::clsgestorObjetos()
{
    nuevaEdicion();
    rt::ignoreErrors([&] { m_Campos_Origen.add(QStringLiteral("OBJETOS")); });
    rt::ignoreErrors([&] {
        // The order of col::nombres matters: loading takes column 1 as the kind name, and rows are
        // read by the col:: positions. The names are added without a key, so they are reached by
        // position.
        for (const char* nombre : col::nombres)
            m_Campos.add(QString::fromLatin1(nombre));
    });
    rt::ignoreErrors([&] {
        m_Campos_Orden.add(QStringLiteral("OBJETO"));
        m_Campos_Orden.add(QStringLiteral("ORDEN"));
    });
}

// Searches the six remembered kinds twice, first by address and length, then by text, before going
// to the collection. Slots of an older edition fail the comparison, so nuevaEdicion() retires them
// all without touching them. Although const, it writes to the mutable slots, so two threads must
// not share a manager.
clsDefinicionObjetoRef clsgestorObjetos::definicion(const QString& p_strObjeto) const
{
    // The record classes ask for the same few kinds again and again, each by the same text:
    // a name that shares its characters with one asked for in this edition finds it at once.
    // The copy kept shares the characters, so nobody can change them in place meanwhile.
    for (const Reciente& r : m_recientes)
        if (r.edicion == m_edicion && r.definicion && r.nombre.constData() == p_strObjeto.constData()
            && r.nombre.size() == p_strObjeto.size())
            return r.definicion;
    // The same name in another text of it (each column of a mapping holds its own) is the same kind.
    for (const Reciente& r : m_recientes)
        if (r.edicion == m_edicion && r.definicion && r.nombre == p_strObjeto)
            return r.definicion;
    // An unknown kind raises here, before a slot is written, so a failed search is not remembered.
    auto d = m_Objetos.object<clsDefinicionObjeto>(p_strObjeto);
    // The slots are filled in turn: the seventh kind stored overwrites the first (6 % 6 = 0). A
    // hit does not renew a slot's place.
    m_recientes[m_siguienteReciente++ % m_recientes.size()] = {p_strObjeto, m_edicion, d};
    return d;
}

// ---- Loading ---------------------------------------------------------------------------

bool clsgestorObjetos::booCargarGestorObjetos(InterfazAlmacenamiento& p_InterfazAlmacenamiento)
{
    // Turned to true as the last step of the trapped block, so each early return and each error
    // leaves the load reported as failed.
    bool ok = false;
    nuevaEdicion();  // nothing taken from the definitions before holds while they load
    rt::trap(QStringLiteral("Cargar Gestor Objetos"), [&] {
        // Pass 1: one definition per kind name.
        rt::Collection campos;
        // This one-column list is passed both as the columns to read and in the place where pass 2
        // gives its ordering, so the kind name fills both roles.
        campos.add(m_Campos.item(1));
        rt::Collection filas;
        if (!p_InterfazAlmacenamiento.booRecuperarDatos(campos, m_Campos_Origen, m_Condiciones, campos, filas))
            return;
        while (filas.count() > 0) {
            // The name is copied out before its row is removed. Taking row 1 and removing it makes
            // the loop end, because the count falls by one each turn.
            const QString nombre = filas.object<rt::Collection>(1)->item(1).toText();
            filas.remove(1);
            // Each name has its own trap: one that cannot be added is reported and the remaining
            // names still get their definitions.
            rt::trap(QStringLiteral("Crear Definicion Objeto"), [&] {
                clsDefinicionObjetoRef d(new clsDefinicionObjeto);
                d->m_strNombre = nombre;
                m_Objetos.add(d, nombre);
            });
        }

        // Pass 2: every row into its kind's definition and the box-number index.
        rt::Collection filas2;
        // Asks for all the columns, ordered by OBJETO and then ORDEN. With the rows of a kind
        // together, definicion() finds that kind among the recent ones from its second row on.
        if (!p_InterfazAlmacenamiento.booRecuperarDatos(m_Campos, m_Campos_Origen, m_Condiciones, m_Campos_Orden,
                                                        filas2))
            return;
        while (filas2.count() > 0) {
            const auto fila = filas2.object<DefinicionPropiedad>(1);
            const auto d = definicion(fila->item(col::OBJETO).toText());
            if (!d->booCargarPropiedad(fila))
                return;
            const QString campo = fila->item(col::CAMPO).toText();
            // The box number is read back from the definition, so the property must have been
            // loaded into it just before. A number already in use ends the whole load here.
            if (!booAgregarIndice(d->lngPartida(campo), d->strNombre(), campo))
                return;
            // Removed once the row is fully taken in; the failures above leave the loop, so no row
            // is tried twice.
            filas2.remove(1);
        }
        ok = true;
    });
    // Pass 2 remembered kinds while they were still being filled. A second new edition retires
    // what was taken from them in that state, and it is reached after a failed load too.
    nuevaEdicion();
    return ok;
}

bool clsgestorObjetos::booAgregarIndice(std::int32_t p_lngPartida, const QString& p_strObjeto,
                                        const QString& p_strPropiedad)
{
    // Box number 0 means the property has none: it succeeds without an entry, so any number of
    // properties may carry 0.
    if (p_lngPartida == 0)
        return true;
    // The entry is completed before it goes into the index, so a search cannot meet one that lacks
    // a field.
    auto entrada = rt::newCollection();
    if (!rt::ignoreErrors([&] {
            entrada->add(p_strObjeto, QStringLiteral("OBJETO"));
            entrada->add(p_strPropiedad, QStringLiteral("PROPIEDAD"));
            entrada->add(p_lngPartida, QStringLiteral("PARTIDA"));
        }))
        return false;
    // The collection's refusal of a repeated key is the duplicate check. If two properties carry
    // box 27, the second add under "K_27" fails, the box is shown and the first property keeps the
    // number.
    if (!rt::ignoreErrors([&] { m_IndicePartidas.add(entrada, clave(p_lngPartida)); })) {
        cuadro(QStringLiteral("Hay dos propiedades con el mismo número de partida '") + QString::number(p_lngPartida)
                   + u'\'',
               QStringLiteral("Agregar Indice"));
        return false;
    }
    return true;
}

// ---- Attribute getters -----------------------------------------------------------------

namespace {

// Asks a kind's definition for one attribute; a kind that is not loaded shows its failure
// under the manager's title and gives the empty result.
template <class R, class F>
R preguntar(const clsgestorObjetos& g, const QString& titulo, const QString& objeto, F f)
{
    // Value-initialised, so a failure gives 0, false or a null string according to R.
    R r{};
    // The manager is const here, which selects the const Objetos(). The other overload would start
    // a new edition at each question and so empty the memory of recent kinds in effect.
    rt::trap(titulo, [&] { r = f(*g.Objetos().object<clsDefinicionObjeto>(objeto)); });
    return r;
}

} // namespace

// Writes a getter that passes the property on to the method of the same name in the kind's
// definition and converts the answer to R. The title heads the box shown on failure. A new
// attribute needs a line below and its declaration in the class.
#define TESVA_GETTER(R, metodo, titulo)                                                                  \
    R clsgestorObjetos::metodo(const QString& p_strObjeto, const QString& p_strPropiedad) const         \
    {                                                                                                   \
        return preguntar<R>(*this, QStringLiteral(titulo), p_strObjeto,                                 \
                            [&](const clsDefinicionObjeto& d) { return R(d.metodo(p_strPropiedad)); }); \
    }

TESVA_GETTER(bool, booAdmiteNegativo, "Comprobar Admite Negativos")
TESVA_GETTER(std::int32_t, lngContadorAlternativo, "Contador")
TESVA_GETTER(QString, strTipoMemoria, "Tipo")
TESVA_GETTER(QString, strTipoExterno, "Tipo externo")
TESVA_GETTER(QString, strTipoSalida, "Tipo salida")
TESVA_GETTER(QString, strModalidad, "Modalidad")
TESVA_GETTER(QString, strTag, "TAG")
TESVA_GETTER(bool, booSubPartida, "SubPartida")
TESVA_GETTER(std::int32_t, lngContador, "Contador")
TESVA_GETTER(std::int32_t, lngPartida, "Partida")
TESVA_GETTER(std::int32_t, intDecimales, "Decimales")
TESVA_GETTER(QString, strTipoDato, "Tipo Dato")
TESVA_GETTER(std::int32_t, lngNumero, "Numero")
TESVA_GETTER(std::int32_t, lngLongitudExterna, "Longitud externa")
TESVA_GETTER(std::int32_t, lngLongitudSalida, "Longitud salida")

#undef TESVA_GETTER

QString clsgestorObjetos::strDescripcion(const QString& p_strObjeto, const QString& p_strPropiedad,
                                         const QString& p_strIdioma) const
{
    // Written out by hand because it passes a language as well, which the macro has no place for.
    return preguntar<QString>(*this, QStringLiteral("Obtener Descripción"), p_strObjeto,
                              [&](const clsDefinicionObjeto& d) { return d.strDescripcion(p_strPropiedad, p_strIdioma); });
}

bool clsgestorObjetos::booContador(const QString& p_strObjeto, const QString& p_strPropiedad,
                                   const ValoresObjeto& /*p_Objeto: not used*/, QString& p_strKey) const
{
    bool r = false;
    rt::trap(QStringLiteral("Campo con contador"), [&] {
        const std::int32_t contador = lngContador(p_strObjeto, p_strPropiedad);
        // A CONTADOR of 12 gives "K_12". With 0 the caller's p_strKey is left as it was; 0 is also
        // what lngContador gives, after its box, for a kind that is not loaded.
        if (contador != 0) {
            p_strKey = clave(contador);
            r = true;
        }
    });
    return r;
}

bool clsgestorObjetos::booObtenerObjetoyPropiedadPorPartida(std::int32_t p_lngPartida, QString& p_strObjeto,
                                                            QString& p_strPropiedad) const
{
    // Emptied first, so a false result leaves no texts from an earlier call.
    p_strObjeto.clear();
    p_strPropiedad.clear();
    const QString k = clave(p_lngPartida);
    // A number that is not in the index is an ordinary answer: false, with no box.
    if (!m_IndicePartidas.contains(k))
        return false;
    return rt::ignoreErrors([&] {
        const auto entrada = m_IndicePartidas.object<rt::Collection>(k);
        const QString objeto = entrada->item(QStringLiteral("OBJETO")).toText();
        const QString propiedad = entrada->item(QStringLiteral("PROPIEDAD")).toText();
        // Assigned after both texts have been read, so a failure on the second cannot leave the
        // caller with half a pair.
        p_strObjeto = objeto;
        p_strPropiedad = propiedad;
    });
}

bool clsgestorObjetos::booExisteNumeroPartida(std::int32_t p_lngPartida) const
{
    // Gives false for 0, since booAgregarIndice does not index it.
    return m_IndicePartidas.contains(clave(p_lngPartida));
}

std::int16_t clsgestorObjetos::VersionMajor() const { return TESVA_VERSION_MAJOR; }
std::int16_t clsgestorObjetos::VersionMinor() const { return TESVA_VERSION_MINOR; }
std::int16_t clsgestorObjetos::VersionRevision() const { return TESVA_VERSION_REVISION; }

QString clsgestorObjetos::VersionPath() const
{
    // The library is linked into the program, so it is loaded from the program's folder.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Without an application object Qt cannot tell the program's folder. On Linux this link leads
    // to the running executable, and canonicalPath() resolves it and gives the folder that holds
    // it.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

// ---- Business objects ------------------------------------------------------------------

rt::Variant clsgestorObjetos::varValorDefecto(const QString& p_strObjeto, const QString& p_strPropiedad) const
{
    // A failure thus gives an empty string variant, not a variant without a value.
    rt::Variant r = QString();
    rt::trap(QStringLiteral("Valor Por defecto de una Propiedad"),
             [&] { r = definicion(p_strObjeto)->varValorDefecto(p_strPropiedad); });
    return r;
}

bool clsgestorObjetos::booCrearObjeto(const QString& p_strObjeto, ValoresObjeto& p_Objeto) const
{
    bool r = false;
    rt::trap(QStringLiteral("Crear Objeto"), [&] { r = definicion(p_strObjeto)->booCrearObjeto(p_Objeto, m_edicion); });
    return r;
}

bool clsgestorObjetos::admiteValor(const clsDefinicionObjeto& p_Definicion, const rt::CollectionKey& p_Clave,
                                   const QString& p_strObjeto, const QString& p_strPropiedad,
                                   const rt::Variant& p_valor, const QString& p_strTitulo) const
{
    // The default of a fresh object has the property's memory type.
    const rt::Variant* defecto = p_Definicion.valorPlantilla(p_Clave, m_edicion);
    // The quick way, which needs no type text. A difference here does not refuse the value yet:
    // there may be no default, or the memory type may lie outside the four, so the slower check
    // below decides.
    if (defecto && defecto->type() == p_valor.type())
        return true;
    const QString tipo = p_Definicion.strTipoMemoria(p_strPropiedad);
    if (encajaEnTipo(p_valor, tipo))
        return true;
    cuadro(QStringLiteral("Intenta asignar a la propiedad '") + p_strPropiedad + QStringLiteral("' ")
               + QStringLiteral("del objeto '") + p_strObjeto + QStringLiteral("' ")
               + QStringLiteral("una variable que no es del tipo '") + tipo + u'\'',
           p_strTitulo);
    return false;
}

bool clsgestorObjetos::AsignarValor(const QString& p_strObjeto, const QString& p_strPropiedad,
                                    const rt::Variant& p_valor, ValoresObjeto& p_Objeto) const
{
    const QString titulo = QStringLiteral("Asignar Valor");
    bool r = false;
    rt::trap(titulo, [&] {
        const auto d = definicion(p_strObjeto);
        // The key folded once for all: the value goes to the end under the same key.
        const rt::CollectionKey clave = clavePropiedad(p_strPropiedad);
        // A refused value leaves p_Objeto as it was, in content and in order.
        if (!admiteValor(*d, clave, p_strObjeto, p_strPropiedad, p_valor, titulo))
            return;
        // Changes the order too: with A, B, C stored, assigning A leaves B, C, A. The value is
        // copied before the collection changes, so p_valor may refer to a value inside p_Objeto.
        p_Objeto.replaceMovingToEnd(clave, rt::Variant(p_valor));
        r = true;
    });
    return r;
}

// Keeps references to both, so the manager and the object must outlive the block: its destructor
// still reorders the object.
clsgestorObjetos::AsignacionEnBloque::AsignacionEnBloque(const clsgestorObjetos& p_Gestor, ValoresObjeto& p_Objeto)
    : m_gestor(p_Gestor), m_objeto(p_Objeto)
{
}

clsgestorObjetos::AsignacionEnBloque::~AsignacionEnBloque() { terminar(); }

bool clsgestorObjetos::AsignacionEnBloque::asignar(const QString& p_strObjeto, const QString& p_strPropiedad,
                                                   const rt::Variant& p_valor)
{
    const QString titulo = QStringLiteral("Asignar Valor");
    bool r = false;
    rt::trap(titulo, [&] {
        const auto d = m_gestor.definicion(p_strObjeto);
        const rt::CollectionKey clave = clavePropiedad(p_strPropiedad);
        if (!m_gestor.admiteValor(*d, clave, p_strObjeto, p_strPropiedad, p_valor, titulo))
            return;
        // Under the very key text the value is stored in its place and its move is kept for
        // later; a key written otherwise takes its new text at once, after the moves kept.
        const int posicion = m_objeto.indexOf(clave);
        // Positions count from 1; anything lower means that the property is not stored yet.
        const QString* texto = posicion > 0 ? m_objeto.keyAt(posicion) : nullptr;
        // The search goes by the folded key, so it can find a key spelt in another way. That case
        // needs its text replaced, which storing in place would not do.
        if (texto && *texto == p_strPropiedad) {
            m_objeto.itemRef(posicion) = p_valor;
            // With A, B, C, D stored, assigning B and then A records 2, 1, and terminar() leaves
            // C, D, B, A, as two separate assignments would. The positions stay true because
            // nothing moves in between. A property assigned twice is listed twice.
            m_posiciones.push_back(posicion);
        } else {
            // The pending moves must come first: replaceMovingToEnd shifts the values, after which
            // the recorded positions would point at others.
            terminar();
            m_objeto.replaceMovingToEnd(clave, rt::Variant(p_valor));
        }
        r = true;
    });
    return r;
}

void clsgestorObjetos::AsignacionEnBloque::terminar()
{
    // Makes a second call harmless, such as the destructor's after an explicit terminar().
    if (m_posiciones.empty())
        return;
    rt::trap(QStringLiteral("Asignar Valor"), [&] { m_objeto.moveToEnd(m_posiciones); });
    // Cleared even when the move failed, because the trap holds the error; the same positions are
    // not applied again to an order that may have changed.
    m_posiciones.clear();
}

bool clsgestorObjetos::RecuperarValor(const QString& p_strObjeto, const QString& p_strPropiedad,
                                      rt::Variant& p_valor, const ValoresObjeto& p_Objeto) const
{
    const QString titulo = QStringLiteral("Recuperar Valor");
    bool r = false;
    rt::trap(titulo, [&] {
        const auto d = definicion(p_strObjeto);
        const rt::CollectionKey clave = clavePropiedad(p_strPropiedad);
        // The default of a fresh object has the property's memory type: a value of its type fits.
        const rt::Variant* defecto = d->valorPlantilla(clave, m_edicion);
        // The same two-step check as admiteValor, but on the type of the caller's variable, with a
        // box worded for reading.
        if (!defecto || defecto->type() != p_valor.type()) {
            const QString tipo = d->strTipoMemoria(p_strPropiedad);
            if (!encajaEnTipo(p_valor, tipo)) {
                cuadro(QStringLiteral("Intenta recuperar la propiedad '") + p_strPropiedad + QStringLiteral("' ")
                           + QStringLiteral("del objeto '") + p_strObjeto + QStringLiteral("' ")
                           + QStringLiteral("una variable que no es del tipo '") + tipo + u'\'',
                       titulo);
                return;
            }
        }
        const rt::Variant* guardado = p_Objeto.find(clave);
        // When the key finds nothing, item() is asked by name, so that any error it raises reaches
        // the trap. The result is converted into a local first: if that fails, p_valor keeps its
        // old value.
        rt::Variant v = convertirAlTipo(guardado ? *guardado : p_Objeto.item(p_strPropiedad), p_valor.type());
        p_valor = std::move(v);
        r = true;
    });
    return r;
}

bool clsgestorObjetos::booVacio(const QString& p_strObjeto, const QString& p_strPropiedad,
                                const ValoresObjeto& p_Objeto) const
{
    bool r = false;
    rt::trap(QStringLiteral("Comprobar campo vacío"), [&] {
        // The type chooses the kind of variant to read into, so RecuperarValor's type check is met
        // for the four known types.
        const QString tipo = strTipoMemoria(p_strObjeto, p_strPropiedad);
        if (tipo == u"CUR") {
            rt::Variant v = rt::Amount();
            // The result is not looked at: on failure v keeps its starting zero, so a value that
            // cannot be read counts as empty after its box. The LNG and STR branches work in the
            // same way.
            RecuperarValor(p_strObjeto, p_strPropiedad, v, p_Objeto);
            r = v.asAmount().isZero();
        } else if (tipo == u"LNG") {
            rt::Variant v = std::int32_t(0);
            RecuperarValor(p_strObjeto, p_strPropiedad, v, p_Objeto);
            r = v.asLong() == 0;
        } else if (tipo == u"BOO") {
            // Both true and false are values, so a BOO property does not count as empty, even when
            // it is required.
            r = false;
        } else if (tipo == u"STR") {
            rt::Variant v = QString();
            RecuperarValor(p_strObjeto, p_strPropiedad, v, p_Objeto);
            // Blanks alone count as empty: "   " trims to nothing.
            r = rt::trim(v.asString()).isEmpty();
        } else {
            // A kind that is not loaded ends here too, because strTipoMemoria gives an empty text
            // for it after showing its own box; the answer is then false.
            cuadro(QStringLiteral("La propiedad '") + p_strPropiedad + QStringLiteral("' del objeto '") + p_strObjeto
                       + QStringLiteral("' tiene un tipo desconocido '") + tipo + u'\'',
                   QStringLiteral("Gestor de Objetos"));
        }
    });
    return r;
}

bool clsgestorObjetos::booErrorDatoObligatorio(const QString& p_strObjeto, const QString& p_strPropiedad,
                                               const ValoresObjeto& p_Objeto) const
{
    bool r = false;
    rt::trap(QStringLiteral("Comprobar campo vacío"), [&] {
        // The value is read just for required properties, so an optional one gives false without
        // being looked at.
        if (definicion(p_strObjeto)->booObligatorio(p_strPropiedad))
            r = booVacio(p_strObjeto, p_strPropiedad, p_Objeto);
    });
    return r;
}

void clsgestorObjetos::ObtenerListaPropiedades(const QString& p_strObjeto, rt::Collection& p_Lista) const
{
    rt::trap(QStringLiteral("Obtener Lista Propiedades"),
             [&] { definicion(p_strObjeto)->ObtenerListaPropiedades(p_Lista); });
}

rt::Variant clsgestorObjetos::ListaValores(const QString& p_strObjeto, const ValoresObjeto& p_Valores,
                                           rt::Collection& p_Lista, const QString& p_strIdioma) const
{
    const QString titulo = QStringLiteral("Lista Valores");
    rt::trap(titulo, [&] { p_Lista.clear(); });
    clsDefinicionObjetoRef d;
    // Stops here for an unknown kind, with p_Lista already emptied. The returned variant has no
    // value on either way out; the list is the real result.
    if (!rt::trap(titulo, [&] { d = definicion(p_strObjeto); }))
        return {};
    const int n = d->Propiedades().count();
    for (int i = 1; i <= n; ++i) {
        const QString nombre = rt::trim(d->strPropiedad(std::int16_t(i)));
        QString texto;
        // Has its own trap so that a property missing from p_Valores still gets its entry, with an
        // empty VALOR.
        rt::trap(titulo, [&] { texto = rt::trim(p_Valores.item(nombre).toText()); });
        const QString descripcion = d->strDescripcion(nombre, p_strIdioma);
        rt::trap(titulo, [&] {
            auto entrada = rt::newCollection();
            entrada->add(nombre, QStringLiteral("PROPIEDAD"));
            entrada->add(descripcion, QStringLiteral("DESCRIPCION"));
            entrada->add(texto, QStringLiteral("VALOR"));
            p_Lista.add(entrada);
        });
    }
    return {};
}

void clsgestorObjetos::MostrarValoresObjeto(const QString& p_strRuta, const ValoresObjeto& p_Valores,
                                            const QString& p_strObjeto) const
{
    QFile fichero(p_strRuta + QStringLiteral("/KDV_") + p_strObjeto + QStringLiteral(".TXT"));
    // The guard is asked before opening because Truncate empties an existing file at once. A
    // refusal or a failed open ends quietly, with no box.
    if (!rt::ignoreErrors([&] { rt::guardWrite(fichero.fileName(), rt::WriteKind::Replace); }) ||
        !fichero.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    rt::Collection nombres;
    ObtenerListaPropiedades(p_strObjeto, nombres);
    // An error on one value ends the listing without a box; the lines written before it stay in
    // the file.
    rt::ignoreErrors([&] {
        for (const rt::Variant& nombre : nombres) {
            const QString linea = nombre.toText() + u'=' + p_Valores.item(nombre.toText()).toText();
            if (!rt::writeLine(fichero, linea))
                return;
        }
    });
    fichero.close();
}

bool clsgestorObjetos::booCopiarObjeto(const QString& p_strObjeto, const ValoresObjeto& p_ObjOrigen,
                                       ValoresObjeto& p_objDestino) const
{
    const QString titulo = QStringLiteral("Copiar Objeto");
    try {
        // Empties the destination before the source is read, so the two must be different
        // collections.
        p_objDestino.clear();
        clsDefinicionObjetoRef d;
        if (!rt::trap(titulo, [&] { d = definicion(p_strObjeto); })) {
            rt::showBox(QStringLiteral("No se encuentra el objeto '") + p_strObjeto
                            + QStringLiteral("' en la lista de objetos."),
                        rt::BoxKind::None, QString());
            return false;
        }
        // Starts from a fresh object, so a property skipped or not readable below keeps what the
        // fresh object holds for it.
        booCrearObjeto(p_strObjeto, p_objDestino);
        rt::Collection nombres;
        ObtenerListaPropiedades(p_strObjeto, nombres);
        for (const rt::Variant& n : nombres) {
            const QString nombre = n.toText();
            const QString tipo = rt::ucase(rt::trim(d->strTipoMemoria(nombre)));
            if (!esTipoConocido(tipo)) {
                cuadro(QStringLiteral("La propiedad '") + nombre + QStringLiteral("' del objeto '") + p_strObjeto
                           + QStringLiteral("' tiene un tipo no tratable '") + tipo + QStringLiteral("'."),
                       titulo);
                // A type outside the four is reported and skipped; the copy goes on and can still
                // return true.
                continue;
            }
            rt::Variant v;
            // The starting value matters for its type: RecuperarValor converts to whatever type v
            // already has.
            if (tipo == u"LNG") v = std::int32_t(0);
            else if (tipo == u"CUR") v = rt::Amount();
            else if (tipo == u"BOO") v = false;
            else v = QString();
            // A property that cannot be read has shown its box and does not stop the rest. Each
            // assignment moves its value to the end, so the copied values finish in the order of
            // the property list.
            if (RecuperarValor(p_strObjeto, nombre, v, p_ObjOrigen))
                AsignarValor(p_strObjeto, nombre, v, p_objDestino);
        }
    } catch (...) {
        cuadroError(titulo);
        return false;
    }
    return true;
}

bool clsgestorObjetos::booAgregarObjeto_Col(const QString& p_strObjeto, const rt::Collection& p_colObjetosOrigen,
                                            rt::Collection& p_colObjetosDestino) const
{
    const QString titulo = QStringLiteral("Agregar Objeto");
    std::shared_ptr<ValoresObjeto> origen;
    if (!rt::trap(titulo, [&] { origen = p_colObjetosOrigen.object<ValoresObjeto>(p_strObjeto); })) {
        cuadro(QStringLiteral("No se encuentra el objeto '") + p_strObjeto
                   + QStringLiteral("' en la colección origen de objetos.") + QStringLiteral("\r\n")
                   + QStringLiteral("Compruebe que lo ha insertado con la clave correspondiente: '") + p_strObjeto
                   + u'\'',
               titulo);
        return false;
    }
    // A collection of its own, so later changes to the copy do not reach the source data set.
    auto nuevo = std::make_shared<ValoresObjeto>();
    if (!booCopiarObjeto(p_strObjeto, *origen, *nuevo))
        return false;
    // Added after the copy has succeeded, so a failed copy leaves the destination untouched. If
    // the kind's key is already there the add fails and the object present stays.
    if (!rt::trap(titulo, [&] { p_colObjetosDestino.add(nuevo, p_strObjeto); })) {
        cuadro(QStringLiteral("No se puedo agregar el objeto '") + p_strObjeto
                   + QStringLiteral("' a la colección destino de objetos.") + QStringLiteral("\r\n")
                   + QStringLiteral("Compruebe que no le ha agregado antes."),
               titulo);
        return false;
    }
    return true;
}
