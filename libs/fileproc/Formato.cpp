// One record format: its entries in definition order, and the record-level operations that
// walk them.
#include "Formato.h"

#include "AvisosFormatos.h"
#include "Campo.h"
#include "Tabla.h"

#include "runtime/Error.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

#include <atomic>
#include <limits>

using fileproc::aviso;
using fileproc::avisoError;

namespace {
const ClsCampo* comoCampo(const fileproc::Entrada* e)
{
    // The flag fixed in the constructor of Entrada stands in for a dynamic_cast, so the static
    // cast holds as long as just ClsCampo passes false there. Callers that have not tested esTabla
    // must expect nullptr for a table.
    return e->esTabla() ? nullptr : static_cast<const ClsCampo*>(e);
}
const clsTabla* comoTabla(const fileproc::Entrada* e)
{
    return e->esTabla() ? static_cast<const clsTabla*>(e) : nullptr;
}
} // namespace

void ClsFormato::setStrNombre(const QString& nombre)
{
    // The change is announced before it is made, as in the other methods here that alter the
    // format.
    cambiado();
    m_nombre = rt::ucase(rt::trim(nombre));
}

std::int32_t ClsFormato::lnglongitud() const
{
    // Added up in 64 bits so that a sum beyond 32 bits is noticed and thrown as an overflow
    // instead of wrapping round.
    std::int64_t total = 0;
    for (const auto& e : m_entradas)
        total += e->esTabla() ? comoTabla(e.get())->lngLongRealTabla() : comoCampo(e.get())->lngLongRealCampo();
    if (total > std::numeric_limits<std::int32_t>::max() || total < std::numeric_limits<std::int32_t>::min())
        rt::throwError(rt::errOverflow);
    return std::int32_t(total);
}

// Keeps m_colCampos and m_entradas parallel: the entry at position p of the collection is
// m_entradas[p - 1], and the lookups by name depend on it. The collection goes first because it
// can refuse the key; the vector is then left untouched. A failure is shown as a message and
// returned as false.
bool ClsFormato::booAgregarCampo(const rt::Collection& descripcion, bool porClave, const QString* antesDe)
{
    cambiado();
    try {
        auto campo = std::make_shared<ClsCampo>();
        campo->AsignarPropiedades(descripcion, porClave);
        const QString clave = campo->strNombreCampo();
        if (antesDe) {
            // Positions count from 1 and 0 means not found. To insert before the entry at position
            // 3, the vector's insertion point is index 2.
            const int pos = m_colCampos.indexOf(*antesDe);
            if (pos == 0)
                rt::throwError(rt::errInvalidCall);
            m_colCampos.addBefore(campo, &clave, pos);
            m_entradas.insert(m_entradas.begin() + (pos - 1), campo);
        } else {
            m_colCampos.add(campo, clave);
            m_entradas.push_back(campo);
        }
        return true;
    } catch (...) {
        avisoError(QStringLiteral("Agregar Campo"));
        return false;
    }
}

void ClsFormato::AgregarTabla(const std::shared_ptr<clsTabla>& tabla)
{
    cambiado();
    // A table without a name is left out silently, since the name is its key in the collection.
    if (tabla->strNombre().isEmpty())
        return;
    try {
        // Same order as for fields: collection first, vector after, so a refused key leaves both
        // without the table.
        m_colCampos.add(tabla, tabla->strNombre());
        m_entradas.push_back(tabla);
    } catch (...) {
        avisoError(QStringLiteral("Agregar Tabla"));
    }
}

void ClsFormato::AgregarCampoTabla(const QString& tabla, const rt::Collection& descripcion, std::int16_t& restantes)
{
    cambiado();
    try {
        auto t = m_colCampos.object<clsTabla>(tabla);
        t->AgregarCampo(descripcion, false);
        // The number of fields still expected must fit the caller's 16-bit counter. The field is
        // already in the table at this point; on an error restantes keeps its earlier value.
        if (t->intCamposEsperados > std::numeric_limits<std::int16_t>::max() ||
            t->intCamposEsperados < std::numeric_limits<std::int16_t>::min())
            rt::throwError(rt::errOverflow);
        restantes = std::int16_t(t->intCamposEsperados);
    } catch (...) {
        avisoError(QStringLiteral("Agregar Tabla_Campo "));
    }
}

bool ClsFormato::booAgregar_LngIni_Campos()
{
    cambiado();
    try {
        // The first entry starts at position 1, and the same variable goes to each entry in
        // definition order. The walk stops at the first entry that fails, leaving the entries
        // after it without their new start.
        std::int32_t posicion = 1;
        for (const auto& e : m_entradas) {
            const bool ok = e->esTabla()
                                ? std::static_pointer_cast<clsTabla>(e)->booAgregar_LngIni_Campos(posicion)
                                : std::static_pointer_cast<ClsCampo>(e)->booAgregar_LngIni_Campos(false, posicion, 0);
            if (!ok)
                return false;
        }
        return true;
    } catch (...) {
        avisoError(QStringLiteral("Longitud Inicial Campo"));
        return false;
    }
}

// ---- building ----

bool ClsFormato::escribirRegistro(const rt::Collection& valores, Forma forma, QString& registro,
                                  std::int32_t longitud) const
{
    // The record gets its full length first and the entries write straight into it, without
    // growing the string. After a false result its content is unfinished and must not be used.
    registro.resize(longitud);
    char16_t* const inicio = reinterpret_cast<char16_t*>(registro.data());
    char16_t* const fin = inicio + longitud;
    char16_t* hueco = inicio;
    // cursor is the reading place in valores shared by tables and by the fields of the MAC form.
    // posicion is the ordinal of the entry for the COL form, and tables count in it too.
    int cursor = 0, posicion = 0;
    for (const auto& e : m_entradas) {
        ++posicion;
        if (e->esTabla()) {
            // The table receives the end of the buffer to check its own room and moves hueco on
            // itself, so nothing is added here.
            if (!comoTabla(e.get())->escribirSinAvisos(valores, cursor, hueco, fin))
                return false;
            continue;
        }
        const ClsCampo* c = comoCampo(e.get());
        // Without this check a length remembered from a shorter layout would let the field write
        // past the end of the string.
        if (c->lngLongRealCampo() > fin - hueco)
            return false;
        bool ok = false;
        switch (forma) {
        case Forma::MAC: ok = c->escribirPorContador(valores, cursor, hueco); break;
        case Forma::COL: ok = c->escribirCol(valores, posicion, hueco); break;
        case Forma::MAO: ok = c->escribirPorObjetoyPropiedad(valores, hueco); break;
        }
        if (!ok)
            return false;
        hueco += c->lngLongRealCampo();
    }
    // Ending exactly at the end proves that the length fitted the layout. If hueco stops earlier,
    // the record would keep unwritten characters, so it is rejected.
    return hueco == fin;
}

// Tries to build the record without showing a message; false sends strConstruirRegistro to the
// slower way. For example, with 100 remembered and a field of 20 added since, the first try runs
// out of room, lnglongitud gives 120, and the second try uses that.
bool ClsFormato::construirSinAvisos(const rt::Collection& valores, Forma forma, QString& registro) const
{
    try {
        // The length of the last record built is tried first: every slot is checked against
        // the room left, so a layout changed since then only costs working it out again.
        std::atomic_ref<std::int32_t> conocida(m_longitudConocida);
        // The method is const and may run in several threads at once, hence the atomic access.
        // Relaxed order is enough because the number is just a first guess, checked by
        // escribirRegistro, and guards no other data.
        const std::int32_t ultima = conocida.load(std::memory_order_relaxed);
        if (ultima >= 0 && escribirRegistro(valores, forma, registro, ultima))
            return true;
        const std::int32_t longitud = lnglongitud();
        // When the true length is the one already tried, the length was not the cause, so a second
        // try would fail in the same way.
        if (longitud < 0 || longitud == ultima)
            return false;
        conocida.store(longitud, std::memory_order_relaxed);
        return escribirRegistro(valores, forma, registro, longitud);
    } catch (...) {
        return false;
    }
}

QString ClsFormato::strConstruirRegistro(const rt::Collection& valores, Forma forma) const
{
    QString registro;
    // The slower way starts again from an empty string, so nothing of a failed attempt reaches the
    // result. Its purpose is to repeat the work with the calls that can report what is wrong.
    if (construirSinAvisos(valores, forma, registro))
        return registro;
    return strConstruirConAvisos(valores, forma);
}

QString ClsFormato::strConstruirConAvisos(const rt::Collection& valores, Forma forma) const
{
    QString registro;
    try {
        // This only reserves room; the entries append their text one after another. An overflow of
        // the length is thrown here, inside the try, and is reported like the others.
        registro.reserve(lnglongitud());
        int posicion = 0;
        for (const auto& e : m_entradas) {
            // Counted before the test for a table, so that the numbering for the COL form matches
            // the one in escribirRegistro.
            ++posicion;
            if (e->esTabla()) {
                comoTabla(e.get())->strValorFichero(valores, registro);
                continue;
            }
            const ClsCampo* c = comoCampo(e.get());
            switch (forma) {
            case Forma::MAC: c->valorFicheroPorContador(valores, registro); break;
            case Forma::COL: c->valorFicheroCol(valores, posicion, registro); break;
            case Forma::MAO: c->valorFicheroPorObjetoyPropiedad(valores, registro); break;
            }
        }
    } catch (...) {
        // What was appended before the error is thrown away: the caller gets an empty text, not
        // part of a record.
        avisoError(QStringLiteral("Construir Registro"));
        return {};
    }
    return registro;
}

// ---- recognition and verification ----

bool ClsFormato::booIdentificarRegistro(const QString& registro) const
{
    try {
        // Just the fields that define the type are compared, and one mismatch rules the format
        // out. A format without such fields therefore accepts whatever record it is given; tables
        // take no part.
        for (const auto& e : m_entradas) {
            const ClsCampo* c = comoCampo(e.get());
            if (c && c->booDefineTipo() && !c->coincideConstante(registro))
                return false;
        }
        return true;
    } catch (...) {
        avisoError(QStringLiteral("Identificar Registro"));
        return false;
    }
}

bool ClsFormato::booVerificarRegistro(const QString& registro, rt::Collection& errores) const
{
    bool ok = true;
    try {
        // A failed entry does not stop the walk, so errores can gather the faults of the whole
        // record in one pass. An exception does end it, with the entries after it unchecked.
        for (const auto& e : m_entradas)
            if (!e->booVerificarRegistro(registro, 0, errores))
                ok = false;
    } catch (...) {
        avisoError(QStringLiteral("Verificar Registro"));
        ok = false;
    }
    return ok;
}

// ---- single fields ----

const ClsCampo* ClsFormato::booIdentificarCampo(const QString& campo, const QString& tabla,
                                                const clsTabla** enTabla) const
{
    // Returns the field itself, still owned by the format, or nullptr after a message. A blank
    // table name searches the format's own entries; otherwise the search is inside that table.
    const ClsCampo* encontrado = nullptr;
    const clsTabla* t = nullptr;
    if (rt::trim(tabla).isEmpty()) {
        int pos = 0;
        // Positions found earlier are tried before the search by key. keyStandsAt confirms that
        // the key is still at that position, so a position that went stale through an insertion is
        // passed over rather than trusted.
        for (const int recordado : m_camposRecordados)
            if (m_colCampos.keyStandsAt(campo, recordado)) {
                pos = recordado;
                break;
            }
        if (pos == 0) {
            pos = m_colCampos.indexOf(campo);
            // The slots are filled in turn, so the newest result replaces the oldest one.
            m_camposRecordados[m_siguienteRecordado++ % std::size(m_camposRecordados)] = pos;
        }
        // A name that belongs to a table gives nullptr from comoCampo and ends in the same message
        // as an unknown name.
        if (pos > 0)
            encontrado = comoCampo(m_entradas[std::size_t(pos - 1)].get());
    } else {
        const int pos = m_colCampos.indexOf(tabla);
        if (pos > 0)
            t = comoTabla(m_entradas[std::size_t(pos - 1)].get());
        // t stays null both for an unknown table and for a name that belongs to a field; no field
        // is then looked for.
        if (t) {
            const int p = t->colCampos().indexOf(campo);
            if (p > 0)
                encontrado = t->campos()[std::size_t(p - 1)].get();
        }
    }
    if (!encontrado) {
        aviso(QStringLiteral("El Nombre del Campo ") + campo + QStringLiteral(" no existe en el Formato ") + m_nombre,
              QStringLiteral("Identificar Campo"));
        return nullptr;
    }
    // Written on success only, with nullptr for a field outside tables. Callers use it to tell the
    // two kinds of field apart.
    if (enTabla)
        *enTabla = t;
    return encontrado;
}

QString ClsFormato::strExtraerCampo(const QString& registro, const QString& campo, const QString& tabla,
                                    std::int16_t fila) const
{
    try {
        if (campo.isEmpty()) {
            aviso(QStringLiteral("Nombre de Campo vacío"), QStringLiteral("Extraer Campo"));
            return {};
        }
        const clsTabla* t = nullptr;
        const ClsCampo* c = booIdentificarCampo(campo, tabla, &t);
        if (!c)
            return {};
        // For a field in a table the record's length is not tested here; the row goes straight to
        // the field.
        if (t)
            return c->strExtraerValor(registro, fila);
        // The record may be one character short of the final position: with a final position of
        // 20, a record of 19 characters is still read, and a shorter one gives an empty text
        // without a message.
        if (registro.size() >= qsizetype(c->lngPosicionFinal(fila)) - 1)
            return c->strExtraerValor(registro, fila);
        return {};
    } catch (...) {
        avisoError(QStringLiteral("Extraer Campo"));
        return {};
    }
}

bool ClsFormato::BooAsignarValor(QString& registro, const QString& valor, const QString& campo, const QString& tabla,
                                 std::int16_t fila) const
{
    try {
        if (campo.isEmpty()) {
            aviso(QStringLiteral("Nombre de Campo vacío"), QStringLiteral("Asignar Valor"));
            return false;
        }
        const clsTabla* t = nullptr;
        const ClsCampo* c = booIdentificarCampo(campo, tabla, &t);
        if (!c)
            return false;
        // A row past the table would overwrite whatever follows the table.
        if (t && fila > t->lngFilas()) {
            aviso(QStringLiteral("La fila ") + QString::number(fila) + QStringLiteral(" no existe en la tabla '") +
                      t->strNombre() + QStringLiteral("', que tiene ") + QString::number(t->lngFilas()) +
                      QStringLiteral(" filas."),
                  QStringLiteral("Asignar Valor"));
            return false;
        }
        return c->BooAsignarValor(registro, valor, fila);
    } catch (...) {
        avisoError(QStringLiteral("Asignar Valor"));
        return false;
    }
}

bool ClsFormato::booTieneTabla() const
{
    for (const auto& e : m_entradas)
        if (e->esTabla())
            return true;
    return false;
}

bool ClsFormato::booExiste_Si_No_Tabla(rt::Collection& lista) const
{
    try {
        // A format without entries adds nothing to the list and answers false, without a message.
        if (m_entradas.empty())
            return false;
        auto entrada = rt::newCollection();
        entrada->add(m_nombre, m_nombre);
        // The item is there in both cases, with "TAB" or an empty text, so a reader of the list
        // can ask for the key without testing whether it exists.
        entrada->add(booTieneTabla() ? QStringLiteral("TAB") : QString(), QStringLiteral("TAB"));
        lista.add(entrada, m_nombre);
        return true;
    } catch (...) {
        avisoError(QStringLiteral("Formato-Tabla"));
        return false;
    }
}

std::int32_t ClsFormato::lngLongitudCampo(const QString& tabla, const QString& campo) const
{
    try {
        // The table name decides where the field is sought. After an error the result is 0, which
        // the caller cannot tell from a field of length 0 except by the message.
        if (!tabla.isEmpty())
            return m_colCampos.object<clsTabla>(tabla)->lngLongitudCampo(campo);
        return m_colCampos.object<ClsCampo>(campo)->intLongCampo();
    } catch (...) {
        avisoError(QStringLiteral("Longitud Campo"));
        return 0;
    }
}

std::int32_t ClsFormato::lngContadorCampo(const QString& campo) const
{
    try {
        return m_colCampos.object<ClsCampo>(campo)->lngContador();
    } catch (...) {
        avisoError(QStringLiteral("Contador Campo"));
        return 0;
    }
}

std::int32_t ClsFormato::lngNumFilasTabla(const QString& tabla) const
{
    if (tabla.isEmpty()) {
        aviso(QStringLiteral("Nombre de Tabla vácio"), QStringLiteral("Número de Filas Tabla"));
        return 0;
    }
    const int pos = m_colCampos.indexOf(tabla);
    // An unknown name and the name of a field both end with t null; the position tells them apart,
    // giving the invalid call message for the first and the type mismatch for the second.
    const clsTabla* t = pos > 0 ? comoTabla(m_entradas[std::size_t(pos - 1)].get()) : nullptr;
    if (!t) {
        // The missing entry, then the question put to it.
        aviso(rt::errorDescription(pos > 0 ? rt::errTypeMismatch : rt::errInvalidCall), QStringLiteral("Número filas Tabla"));
        aviso(rt::errorDescription(rt::errObjectRequired), QStringLiteral("Número filas Tabla"));
        return 0;
    }
    return t->lngFilas();
}

// ---- splitting ----

namespace {

// The fields' texts into the objects of their shape, each object cut after its last.
bool llenarMAO(const QString& registro, const std::vector<std::pair<const ClsCampo*, int>>& destinos,
               rt::Collection* const* coleccion, int* llenas, int objetos)
{
    // Each pair holds a field and the index of the object that takes its value; llenas[j] is the
    // next entry to fill in object j. Cutting each object at that count removes entries left over
    // from a longer earlier record.
    try {
        for (const auto& [c, j] : destinos)
            c->ponerValorMAO(registro, *coleccion[j], llenas[j]);
        for (int j = 0; j < objetos; ++j)
            coleccion[j]->truncate(llenas[j]);
    } catch (...) {
        // Whatever went wrong is the fresh split's to report.
        return false;
    }
    return true;
}

} // namespace

// Refills the objects of the previous record instead of creating new ones. False means that the
// shape does not fit or that a value failed; objects may then be partly overwritten, so the caller
// has to split the record afresh.
bool ClsFormato::booCargarMAOEnSitio(const QString& registro, rt::Collection& valores) const
{
    const int objetos = valores.count();
    // The limit matches the fixed arrays below. An empty collection has no objects to reuse.
    if (objetos == 0 || objetos > 8)
        return false;
    // The objects held, each with the number of its entries filled so far.
    rt::Collection* coleccion[8];
    int llenas[8] = {};
    for (int j = 0; j < objetos; ++j) {
        const rt::ObjectRef* o = valores.item(j + 1).objectIf();
        // An object also held elsewhere must not be reused, because overwriting it would change
        // the record that its other holder still sees.
        coleccion[j] = o && o->use_count() == 1 ? dynamic_cast<rt::Collection*>(o->get()) : nullptr;
        if (!coleccion[j] || !valores.keyAt(j + 1))
            return false;
    }
    // First the shape: every field's object among those held, each met first in their order;
    // the one found last when the objects and their keys are those it was found for.
    FormaMAO& forma = m_formaMAO;
    // Comparing the keys' buffers is cheaper than comparing their texts. It is sound because
    // forma.clave keeps its own reference to each buffer, so that address cannot pass to another
    // text meanwhile.
    bool misma = forma.valores == &valores && forma.objetos == objetos;
    for (int j = 0; misma && j < objetos; ++j) {
        const QString& k = *valores.keyAt(j + 1);
        misma = forma.coleccion[j] == coleccion[j] && k.constData() == forma.clave[j].constData() &&
                k.size() == forma.clave[j].size();
    }
    if (misma)
        return llenarMAO(registro, forma.destinos, coleccion, llenas, objetos);
    // The old shape is discarded before the search, and forma.valores is set at the very end. A
    // return half-way thus leaves a shape that will not be taken for a valid one.
    forma = {};
    std::vector<std::pair<const ClsCampo*, int>>& destinos = forma.destinos;
    int vistos = 0;
    int ultimo = 0;
    for (const auto& e : m_entradas) {
        if (e->esTabla())
            return false;
        const ClsCampo* c = comoCampo(e.get());
        // A field without object or property has no place in this form and is skipped, so it does
        // not affect the shape.
        if (c->strObjeto().isEmpty() || c->strPropiedad().isEmpty())
            continue;
        const QString& clave = c->claveObjeto().text();
        // The object's key in the record: the key text the fields add it under, or one equal to it.
        const auto distinta = [&](int k) {
            const QString& t = *valores.keyAt(k + 1);
            return !(t.constData() == clave.constData() && t.size() == clave.size()) && t != clave;
        };
        // The last object used is tried first, since neighbouring fields often share one. Fields
        // of objects A, A, B, A over the held objects A and B get the indexes 0, 0, 1, 0: the
        // third opens a new object and the fourth is found by searching from the start.
        int j = ultimo;
        if (j >= vistos || distinta(j)) {
            j = 0;
            while (j < vistos && distinta(j))
                ++j;
            if (j == vistos) {
                // A new object must be the next one held and carry the expected key. With B held
                // before A and a field of A coming first, the shape is refused even though both
                // objects are there.
                if (vistos == objetos || distinta(j))
                    return false;
                ++vistos;
            }
        }
        ultimo = j;
        destinos.emplace_back(c, j);
    }
    // Held objects that no field fills would keep values of the earlier record, so this shape is
    // refused too.
    if (vistos != objetos) {
        forma = {};
        return false;
    }
    forma.valores = &valores;
    forma.objetos = objetos;
    for (int j = 0; j < objetos; ++j) {
        forma.coleccion[j] = coleccion[j];
        forma.clave[j] = *valores.keyAt(j + 1);
    }
    return llenarMAO(registro, destinos, coleccion, llenas, objetos);
}

bool ClsFormato::booCargar_Maestro(const QString& registro, rt::Collection& valores, ClsCampo::Maestro forma) const
{
    // In this form tables contribute nothing: the walk passes over them.
    if (forma == ClsCampo::Maestro::MAC) {
        // The values replace what the collection holds, in place: one record after another
        // reuses the entries of the last.
        int n = 0;
        bool ok = true;
        try {
            for (const auto& e : m_entradas)
                if (!e->esTabla() && !comoCampo(e.get())->booPonerValorMAC(registro, valores, n)) {
                    ok = false;
                    break;
                }
        } catch (...) {
            avisoError(QStringLiteral("Cargar Maestro"));
            ok = false;
        }
        // Runs after a failure as well, so that values of the previous record do not remain behind
        // those of this one.
        valores.truncate(n);
        return ok;
    }
    try {
        for (const auto& e : m_entradas) {
            // Tables are loaded in the MAO form alone; in other forms they count as successful
            // without adding anything. The first failure ends the walk, and what was loaded until
            // then stays in valores.
            bool ok = true;
            if (!e->esTabla())
                ok = comoCampo(e.get())->booCargar_Maestro(registro, 0, valores, forma);
            else if (forma == ClsCampo::Maestro::MAO)
                ok = comoTabla(e.get())->booCargar_Maestro(registro, valores, forma);
            if (!ok)
                return false;
        }
        return true;
    } catch (...) {
        avisoError(QStringLiteral("Cargar Maestro"));
        return false;
    }
}

bool ClsFormato::booObtenerValorCampoTabla(const QString& registro, rt::Collection& valores) const
{
    bool ok = true;
    // The same counter passes through fields and tables, so their values follow one another in
    // definition order and overwrite those already held.
    int n = 0;
    try {
        for (const auto& e : m_entradas) {
            const bool bien = e->esTabla() ? comoTabla(e.get())->booObtenerValorCampo(registro, valores, n)
                                           : comoCampo(e.get())->booLlenarColeccion(registro, 0, valores, n);
            // A failure is remembered but the remaining entries are still read, so the caller can
            // receive false together with the values that could be obtained.
            if (!bien)
                ok = false;
        }
    } catch (...) {
        avisoError(QStringLiteral("Llenar_Campo_Tabla "));
        ok = false;
    }
    // Cuts off what an earlier, longer record left behind, also when an exception ended the walk
    // early.
    valores.truncate(n);
    return ok;
}

bool ClsFormato::booFTO_CamposValoresCOL(const QString& registro, rt::Collection& valores) const
{
    bool ok = true;
    try {
        for (const auto& e : m_entradas) {
            // No counter is kept and nothing is cut afterwards, unlike in
            // booObtenerValorCampoTabla, so what valores holds beforehand is the caller's concern.
            // A failed entry does not stop the others.
            const bool bien = e->esTabla() ? comoTabla(e.get())->booFTO_CamposValoresCOL(registro, valores)
                                           : comoCampo(e.get())->booFTO_CamposValoresCOL(registro, 0, valores);
            if (!bien)
                ok = false;
        }
    } catch (...) {
        avisoError(QStringLiteral("FTO_Campos ValoresCOL "));
        ok = false;
    }
    return ok;
}
