/*
 * Turns the records of an import, handed over as collections, into declarant, perceptor and GASTOS
 * objects, and either checks them into an error tree (booValidar) or stores them (booImportar).
 * Both paths rebuild the objects from the raw record through booObtenerObjetoDesdeMAC and the
 * booDarFormato methods, and take the declarant from Retenedor. Messages, property lists, province
 * names, known declarants and the last declarant are cached in members. Record order matters to
 * booImportar, because a GASTOS record can be merged into the perceptor handled before it. Steps
 * run through rt::trap, whose false result marks the record as failed while later steps can still
 * run.
 */
#include "clsImportador.h"

#include "BFG_FOR.h"
#include "ProcesadorFicheros.h"
#include "TESVA_MAIN.h"
#include "clsArbolErrores.h"
#include "clsDeclaracion.h"
#include "clsGesVal188.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsPerceptor.h"
#include "clsRetenedor.h"
#include "Propiedades.h"
#include "clsgestorObjetos.h"

#include "runtime/Error.h"
#include "runtime/Folders.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

#include <cmath>

namespace {
using propiedades::asignar;
using propiedades::texto;
// Both booValidar and booImportar pass this name to rt::trap, so it does not tell which of the two
// was running.
const QString kValidar = QStringLiteral("Validar Datos Importacion");

// The number a text begins with: blanks skipped, digits read until another character.
std::int32_t numeroInicial(const QString& t)
{
    // A double holds the running value, so one digit too many cannot wrap a 32-bit integer before
    // the limit is tested.
    double n = 0;
    for (QChar c : t) {
        // Blanks inside the number are skipped too: "1 2a3" gives 12. A sign is not a digit and
        // ends the scan, so "-5" gives 0, as an empty text does.
        if (c == u' ')
            continue;
        if (!c.isDigit())
            break;
        n = n * 10 + c.digitValue();
        // Tested after each digit: 2147483647 still passes, 2147483648 raises error 6.
        if (n > 2147483647.0)
            rt::throwError(6);
    }
    return std::int32_t(std::nearbyint(n));
}
QString valorEn(rt::Collection& c, int posicion)
{
    // Positions count from 1. One past the end gives an empty text, so a record with fewer fields
    // reads as if the last ones were blank.
    return posicion <= c.count() ? c.item(posicion).toText() : QString();
}
} // namespace

clsImportador::clsImportador(TESVA_MAIN& contexto) : m_ctx(contexto) {}

QString clsImportador::strMsg(const char* p_strTabla, int p_intNumero) const
{
    const QString tabla = QString::fromLatin1(p_strTabla);
    // The language is part of the key, so a change of m_strIdioma never brings back a text cached
    // in another language.
    auto clave = std::make_tuple(tabla, p_intNumero, m_strIdioma);
    auto hallado = m_mensajes.find(clave);
    if (hallado != m_mensajes.end())
        return hallado->second;
    const QString texto = m_ctx.ObtenerMensaje(tabla, p_intNumero, m_strIdioma);
    // A message that could not be read is asked for again next time.
    if (!texto.isEmpty())
        m_mensajes.emplace(std::move(clave), texto);
    return texto;
}

// Negative answers are kept as well as positive ones, so a declarant stored later would still read
// as absent. That is why booImportar empties the map before it stores one.
bool clsImportador::booExisteRetenedor(const QString& p_strNif)
{
    auto hallado = m_retenedoresExistentes.find(p_strNif);
    if (hallado == m_retenedoresExistentes.end())
        hallado = m_retenedoresExistentes.emplace(p_strNif, m_ctx.booExisteRetenedor(p_strNif)).first;
    return hallado->second;
}

// Builds, once per kind of object, the list that links each property to its field in a record. The
// link is the key made from the property's counter: counter 203 looks for "K_203".
const std::vector<clsImportador::PropiedadImportada>& clsImportador::PropiedadesImportadas(const QString& p_strObjeto)
{
    // The object definitions stay as start-up loaded them.
    auto hallada = m_propiedadesImportadas.find(p_strObjeto);
    if (hallada != m_propiedadesImportadas.end())
        return hallada->second;
    clsgestorObjetos& go = *m_ctx.objGestorObjetos;
    std::vector<PropiedadImportada> lista;
    rt::Collection propiedades;
    go.ObtenerListaPropiedades(p_strObjeto, propiedades);
    for (const rt::Variant& p : propiedades) {
        const QString propiedad = p.toText();
        const QString tipo = go.strTipoMemoria(p_strObjeto, propiedad);
        // The last member is true only for a CUR property tagged IMP; booObtenerObjetoDesdeMAC
        // then converts its text with the "E" format.
        lista.push_back({propiedad, QStringLiteral("K_") + QString::number(go.lngContador(p_strObjeto, propiedad)), tipo,
                         tipo == u"CUR" && go.strTag(p_strObjeto, propiedad) == u"IMP"});
    }
    return m_propiedadesImportadas.emplace(p_strObjeto, std::move(lista)).first->second;
}

// The loop runs over the object's definition and not over the record. A property whose key the
// record lacks keeps the value it already had, and a record field that no property claims is
// ignored.
bool clsImportador::booObtenerObjetoDesdeMAC(rt::Collection& p_MAC, rt::Collection& p_Objeto, const QString& p_strObjeto)
{
    return rt::trap(QStringLiteral("Obtener Objeto desde MAC"), [&] {
        clsgestorObjetos& go = *m_ctx.objGestorObjetos;
        // Each value goes to the end of the object as it is assigned: the moves in one go.
        clsgestorObjetos::AsignacionEnBloque bloque(go, p_Objeto);
        for (const PropiedadImportada& d : PropiedadesImportadas(p_strObjeto)) {
            // Positions start at 1, so 0 can only mean that the record has no such field.
            const int at = p_MAC.indexOf(d.clave);
            if (at == 0)
                continue;
            const QString valor = p_MAC.item(at).toText();
            rt::Variant v;
            if (d.tipo == u"CUR") {
                v = d.implicita ? rt::Amount::fromDouble(curFic_VAL(valor, QStringLiteral("E")))
                                : rt::Amount::fromDouble(curFic_VAL(valor, QString()));
            } else if (d.tipo == u"STR") {
                v = valor;
            } else if (d.tipo == u"LNG") {
                // A number beyond 32 bits throws here, which ends the loop: the properties after
                // it are not assigned and the method returns false.
                v = numeroInicial(valor);
            } else {
                // Only CUR, STR and LNG properties are filled from a record; one of another memory
                // type is left as it was.
                continue;
            }
            bloque.asignar(p_strObjeto, d.propiedad, v);
        }
    });
}

// Works in two ways. A list row has just a NIF and a name, read by position from p_Entrada. For a
// full record, p_Retenedor must already hold the values moved by booObtenerObjetoDesdeMAC, since
// the name and the contact are read back from it.
bool clsImportador::booDarFormatoRetenedor(rt::Collection& p_Entrada, rt::Collection& p_Retenedor, bool p_booFilaLista)
{
    return rt::trap(QStringLiteral("Dar Formato Retenedor"), [&] {
        clsgestorObjetos& go = *m_ctx.objGestorObjetos;
        if (p_booFilaLista) {
            const QString nif = rt::trim(valorEn(p_Entrada, 1));
            asignar(go, "DECLARANTE", "NIF", nif, p_Retenedor);
            asignar(go, "DECLARANTE", "NOMBRE", TESVA_MAIN::strFormatearNombre(rt::trim(valorEn(p_Entrada, 2)), nif),
                    p_Retenedor);
            return;
        }
        const QString nif = rt::trim(texto(go, "DECLARANTE", "NIF", p_Retenedor));
        const QString nombre = TESVA_MAIN::strFormatearNombre(texto(go, "DECLARANTE", "NOMBRE", p_Retenedor), nif);
        asignar(go, "DECLARANTE", "NOMBRE", nombre, p_Retenedor);
        // The contact goes through the same formatting as the name, so that the comparison below
        // is between two texts in the same form.
        const QString contacto = TESVA_MAIN::strFormatearNombre(
            rt::trim(texto(go, "DECLARANTE", "NOM_CONTACTO", p_Retenedor)), QStringLiteral("00000002W"));
        // R when the contact is the declarant itself, P when it is the contact in the first
        // PRESENTADOR row, O otherwise. The table is read only when the contact differs from the
        // name; a failed or empty query leaves O.
        QString tipo = QStringLiteral("R");
        if (contacto != nombre) {
            tipo = QStringLiteral("O");
            rt::Collection filas;
            if (m_ctx.objBDEscritura->booRecuperarDatosSQL(QStringLiteral("SELECT NOM_CONTACTO FROM PRESENTADOR"), filas,
                                                            false) &&
                filas.count() > 0 && filas.object<rt::Collection>(1)->item(1).toText() == contacto)
                tipo = QStringLiteral("P");
        }
        asignar(go, "DECLARANTE", "TIPO_CONTACTO", tipo, p_Retenedor);
        // Fields 9 and 10 are taken by position from the raw record. "C" in field 9 wins whatever
        // field 10 says; "S" in field 10 counts only without it, and N is what remains.
        QString clase = QStringLiteral("N");
        if (rt::trim(valorEn(p_Entrada, 9)) == u"C")
            clase = QStringLiteral("C");
        else if (rt::trim(valorEn(p_Entrada, 10)) == u"S")
            clase = QStringLiteral("S");
        asignar(go, "DECLARANTE", "TIPO", clase, p_Retenedor);
    });
}

// Returns true only with a description that is not empty. A language other than C or E raises
// error 5, which ignoreErrors turns into false, and p_strProv then keeps what the caller put in
// it.
bool clsImportador::booObtenerDescProv(rt::Collection& p_colProvincias, std::int32_t p_lngCod,
                                       const QString& p_strIdioma, QString& p_strProv)
{
    bool ok = rt::ignoreErrors([&] {
        QString columna;
        if (p_strIdioma == u"C")
            columna = QStringLiteral("DES_CAS");
        else if (p_strIdioma == u"E")
            columna = QStringLiteral("DES_EUS");
        else
            rt::throwError(5);
        // Entries are fetched by the keys K_1 to K_count, so the list must be numbered without
        // gaps. The first entry with the code ends the search.
        for (int i = 1; i <= p_colProvincias.count(); ++i) {
            const auto entrada = p_colProvincias.object<rt::Collection>(QStringLiteral("K_") + QString::number(i));
            // Codes are compared as numbers, so that a list entry written "08" matches code 8.
            if (rt::Variant(entrada->item(QStringLiteral("CODIGO")).toText()).toDouble() == double(p_lngCod)) {
                p_strProv = entrada->item(columna).toText();
                return;
            }
        }
    });
    return ok && !p_strProv.isEmpty();
}

// p_Datos must hold both objects, already filled from the record: REG_PERCEPTOR supplies the NIFs,
// the name and the province code, while PERCEPTOR supplies the signs and amounts and receives the
// results. p_booRep comes back true when the NIF used is the representative's.
bool clsImportador::booDarFormatoPerceptor(rt::Collection& p_Datos, bool& p_booRep)
{
    return rt::trap(QStringLiteral("Dar Formato Perceptor"), [&] {
        clsgestorObjetos& go = *m_ctx.objGestorObjetos;
        p_booRep = false;
        auto per = p_Datos.object<rt::Collection>(QStringLiteral("PERCEPTOR"));
        auto reg = p_Datos.object<rt::Collection>(QStringLiteral("REG_PERCEPTOR"));
        // The perceptor's values, each going to the end of it as it is assigned: the moves in one go.
        clsgestorObjetos::AsignacionEnBloque bloque(go, *per);
        const auto asignarPerceptor = [&](const char* propiedad, const rt::Variant& v) {
            bloque.asignar(propiedades::nombre("PERCEPTOR"), propiedades::nombre(propiedad), v);
        };
        const QString np = rt::trim(texto(go, "REG_PERCEPTOR", "NIF_PER", *reg));
        const QString nr = rt::trim(texto(go, "REG_PERCEPTOR", "NIF_REP", *reg));
        // The perceptor's own NIF wins over the representative's. With only NIF_REP, the name goes
        // to NOMBRE_REP and COD_REP becomes 1. With neither, no NIF or name is assigned, and
        // booValidar rejects the record for its empty NIF.
        if (!np.isEmpty() || !nr.isEmpty()) {
            const bool propio = !np.isEmpty();
            const QString nif = propio ? np : nr;
            p_booRep = !propio;
            asignarPerceptor("NIF", nif);
            asignarPerceptor("COD_REP", propio ? QStringLiteral("0") : QStringLiteral("1"));
            asignarPerceptor(propio ? "NOMBRE" : "NOMBRE_REP",
                             TESVA_MAIN::strFormatearNombre(rt::trim(texto(go, "REG_PERCEPTOR", "NOMBRE", *reg)), nif));
        }
        // The variant starts as a 32-bit zero because the object manager reads a value in the type
        // of the variant it is given.
        rt::Variant cod = std::int32_t(0);
        go.RecuperarValor(QStringLiteral("REG_PERCEPTOR"), QStringLiteral("PROVINCIA_COD"), cod, *reg);
        asignarPerceptor("PROVINCIA_COD", cod);
        // The code lists stay as start-up loaded them: each code is looked up once per list
        // and language.
        const auto lista = m_ctx.colListas->object<rt::Collection>(QStringLiteral("PROVINCIAS"));
        // The cached names hold for one list object and one language; when either changes they are
        // all dropped, or a code could return a name in the previous language.
        if (lista != m_listaProvincias || m_strIdioma != m_idiomaProvincias) {
            m_provincias.clear();
            m_listaProvincias = lista;
            m_idiomaProvincias = m_strIdioma;
        }
        auto hallada = m_provincias.find(cod.asLong());
        if (hallada == m_provincias.end()) {
            QString encontrada;
            // The result is not tested: a code without a description is cached as an empty name,
            // so it is not searched again, and PROVINCIA is left empty.
            booObtenerDescProv(*lista, cod.asLong(), m_strIdioma, encontrada);
            hallada = m_provincias.emplace(cod.asLong(), encontrada).first;
        }
        const QString prov = hallada->second;
        asignarPerceptor("PROVINCIA", prov);
        static const std::pair<const char*, const char*> pares[] = {
            {"SIGNO_RDTOS", "RDTOS_CAP_MOB"}, {"SIGNO_NOINT", "IMP_NOINT"}, {"SIGNO_BASE", "BASE_RET_IC"}};
        // Each sign property governs one amount: with SIGNO_BASE at N, a BASE_RET_IC of 150
        // becomes -150. The amount is negated in place, so this method must run once per object; a
        // second run would turn it positive again.
        for (const auto& [signo, propiedad] : pares) {
            if (texto(go, "PERCEPTOR", signo, *per) != u"N")
                continue;
            rt::Variant a = rt::Amount();
            go.RecuperarValor(QStringLiteral("PERCEPTOR"), QString::fromLatin1(propiedad), a, *per);
            asignarPerceptor(propiedad, -a.asAmount());
        }
    });
}

// Applies the same choice of NIF as booDarFormatoPerceptor, but takes fields 5, 6 and 7 of the raw
// record by position: own NIF, representative's NIF and name. When both NIFs are blank nothing is
// assigned and p_booRep stays false.
bool clsImportador::booDarFormatoGastos(rt::Collection& p_MAC, rt::Collection& p_Perceptor, bool& p_booRep)
{
    return rt::trap(QStringLiteral("Dar Formato Gastos"), [&] {
        clsgestorObjetos& go = *m_ctx.objGestorObjetos;
        p_booRep = false;
        const QString np = rt::trim(valorEn(p_MAC, 5));
        const QString nr = rt::trim(valorEn(p_MAC, 6));
        const QString nombre = rt::trim(valorEn(p_MAC, 7));
        if (!np.isEmpty()) {
            asignar(go, "PERCEPTOR", "NIF", np, p_Perceptor);
            asignar(go, "PERCEPTOR", "NOMBRE", nombre, p_Perceptor);
            asignar(go, "PERCEPTOR", "COD_REP", QStringLiteral("0"), p_Perceptor);
        } else if (!nr.isEmpty()) {
            asignar(go, "PERCEPTOR", "NIF", nr, p_Perceptor);
            asignar(go, "PERCEPTOR", "NOMBRE_REP", nombre, p_Perceptor);
            asignar(go, "PERCEPTOR", "COD_REP", QStringLiteral("1"), p_Perceptor);
            p_booRep = true;
        }
    });
}

// Builds the declarant that goes with the current record. Perceptor and GASTOS records need it
// too, so it is asked for at each record, mostly with the same input.
rt::CollectionRef clsImportador::Retenedor(rt::Collection& p_Datos)
{
    auto entrada = p_Datos.object<rt::Collection>(QStringLiteral("DECLARANTE"));
    // The same record as last time gives the same declarant: the record's values, the object
    // definitions and the presenter's contact do not change while an import runs. Each caller
    // gets a copy of its own to change.
    std::vector<std::pair<QString, QString>> valores;
    valores.reserve(std::size_t(entrada->count()));
    // Keys are compared along with values and in order, so two records with equal texts under
    // different keys do not count as the same.
    for (int i = 1; i <= entrada->count(); ++i) {
        const QString* clave = entrada->keyAt(i);
        valores.emplace_back(clave ? *clave : QString(), entrada->item(i).toText());
    }
    if (m_ultimoRetenedor.retenedor && m_ultimoRetenedor.entrada == valores)
        return std::make_shared<rt::Collection>(*m_ultimoRetenedor.retenedor);
    auto dec = rt::newCollection();
    m_ctx.objGestorObjetos->booCrearObjeto(QStringLiteral("DECLARANTE"), *dec);
    bool hecho = false;
    // Exactly two values mark a list row of NIF and name, which has no keyed fields to move; any
    // other count is taken as a full record.
    if (entrada->count() == 2) {
        hecho = booDarFormatoRetenedor(*entrada, *dec, true);
    } else {
        hecho = booObtenerObjetoDesdeMAC(*entrada, *dec, QStringLiteral("DECLARANTE"));
        // The call stands before "&& hecho" so that formatting runs even if moving the values
        // failed; the other way round it would be skipped.
        hecho = booDarFormatoRetenedor(*entrada, *dec, false) && hecho;
    }
    // Only a declarant built without a failure is kept for the next record.
    m_ultimoRetenedor = {};
    // A copy is kept instead of dec itself, because the caller may change dec, as ConservarPersona
    // does, and the next record would then start from the changed values.
    if (hecho)
        m_ultimoRetenedor = {std::move(valores), std::make_shared<rt::Collection>(*dec)};
    return dec;
}

// Completes a declarant about to be stored with what the store already holds for that person.
// p_Retenedor is changed in place; when nothing can be read it stays as the record gave it.
void clsImportador::ConservarPersona(rt::Collection& p_MAC, rt::Collection& p_Retenedor)
{
    // The person may be stored already (the presenter, a perceptor): what the declarant's
    // record does not carry, its address above all, keeps the stored values.
    auto guardado = std::make_shared<rt::Collection>(p_Retenedor);
    rt::Collection datos;
    datos.add(guardado, QStringLiteral("DECLARANTE"));
    if (!m_ctx.RecuperarDatosConexion(QStringLiteral("DATOS_PERSONA_RETENEDOR"), datos))
        return;
    // Gathers the properties whose field the record carries. A field present but blank counts as
    // carried, so its blank value is kept and not replaced by the stored one.
    std::set<QString> llevadas;
    for (const PropiedadImportada& d : PropiedadesImportadas(QStringLiteral("DECLARANTE")))
        if (p_MAC.indexOf(d.clave) != 0)
            llevadas.insert(d.propiedad);
    for (int i = 1; i <= p_Retenedor.count(); ++i) {
        const QString* propiedad = p_Retenedor.keyAt(i);
        // The stored value is taken only for a property the record did not carry. If the record
        // has the name but no address, the name stays and the address comes from the store.
        if (propiedad && !llevadas.count(*propiedad) && guardado->contains(*propiedad))
            p_Retenedor.itemRef(*propiedad) = guardado->item(*propiedad);
    }
}

// Called once a validation has failed: the result turns false first, even if no entries can be
// obtained for the tree.
void clsImportador::AnotarErrores(clsArbolErrores& arbol, rt::Collection& colErrores, const char* objeto,
                                  const QString& clave, bool& resultado)
{
    resultado = false;
    rt::Collection entradas;
    if (m_ctx.booObtenerColeccion(colErrores, QString::fromLatin1(objeto), m_strIdioma, entradas))
        arbol.AgregarColeccionErrores(clave, entradas);
}

// Reports through several channels. The result turns false when a step fails or validation finds
// errors; a rejected record is told by p_booRechazar and m_razonesRechazo, and can still return
// true. p_booRechazar and p_booExiste are only ever set to true here, so the caller must start
// them at false for each record.
bool clsImportador::booValidar(rt::Collection& p_Datos, const QString& p_strObjeto, clsArbolErrores& arbol,
                               const QString& p_strClave, const QString& p_strClavePadre, bool& p_booRechazar,
                               bool& p_booExiste)
{
    bool resultado = true;
    // Each step is trapped by itself: a failure in one makes the result false but does not keep
    // the next from running.
    auto paso = [&](auto&& cuerpo) {
        if (!rt::trap(kValidar, cuerpo))
            resultado = false;
    };
    clsgestorObjetos& go = *m_ctx.objGestorObjetos;
    clsGesVal188& val = *m_ctx.objGesVal188;
    // The reasons belong to one record; without this, those of the previous record would be shown
    // again.
    m_razonesRechazo.clear();
    // What is missing from a record that is rejected for it.
    const auto faltan = [&](const QString& nif, bool sinNombre, int sinNif) {
        if (nif.isEmpty())
            m_razonesRechazo << strMsg("CLS", sinNif);
        if (sinNombre)
            m_razonesRechazo << strMsg("CLS", 74);
    };
    if (p_strObjeto == u"DECLARANTE") {
        rt::CollectionRef dec;
        paso([&] { dec = Retenedor(p_Datos); });
        if (!dec)
            return false;
        const QString nif = rt::trim(texto(go, "DECLARANTE", "NIF", *dec));
        const QString nombre = rt::trim(texto(go, "DECLARANTE", "NOMBRE", *dec));
        // The NIF 999999999 is refused for a declarant, while a GASTOS record may carry it under
        // the conditions tested further down.
        if (nif.isEmpty() || nombre.isEmpty() || nif == u"999999999") {
            p_booRechazar = true;
            faltan(nif, nombre.isEmpty(), 72);
        } else {
            // The declarant's group has to be added first, since the other two hang from its key.
            // Perceptor and GASTOS records later find their parent by adding the same _PER and
            // _GAS suffixes to p_strClavePadre.
            paso([&] {
                arbol.AgregarGrupo(strMsg("GRP", 2) + QStringLiteral(": ") + texto(go, "DECLARANTE", "NOMBRE", *dec),
                                   p_strClave, p_strClavePadre, true, QStringLiteral("INFORMATIVO"));
                arbol.AgregarGrupo(strMsg("GRP", 3) + QStringLiteral(": "), p_strClave + QStringLiteral("_PER"),
                                   p_strClave, true, QStringLiteral("GRUPO"));
                arbol.AgregarGrupo(strMsg("GRP", 5) + QStringLiteral(": "), p_strClave + QStringLiteral("_GAS"),
                                   p_strClave, true, QStringLiteral("GRUPO"));
            });
            paso([&] {
                rt::Collection colErrores;
                if (!val.booValidarRetenedor(*dec, m_strIdioma, colErrores))
                    AnotarErrores(arbol, colErrores, "DECLARANTE", p_strClave, resultado);
            });
            paso([&] {
                if (booExisteRetenedor(nif))
                    p_booExiste = true;
            });
        }
        // This member outlives the call, and nothing in this method sets it back. It is also set
        // when the caller came in with p_booRechazar already true.
        if (p_booRechazar)
            booRechazarTodo = true;
        return resultado;
    }
    if (p_strObjeto == u"PERCEPTOR" || p_strObjeto == u"GASTOS") {
        const bool gastos = p_strObjeto == u"GASTOS";
        auto per = rt::newCollection();
        auto reg = rt::newCollection();
        bool rep = false;
        auto mac = p_Datos.object<rt::Collection>(p_strObjeto);
        // Both kinds of record fill a PERCEPTOR object. Only a perceptor record also needs
        // REG_PERCEPTOR, from which booDarFormatoPerceptor takes the NIFs and the name.
        paso([&] {
            go.booCrearObjeto(QStringLiteral("PERCEPTOR"), *per);
            booObtenerObjetoDesdeMAC(*mac, *per, QStringLiteral("PERCEPTOR"));
            if (gastos) {
                booDarFormatoGastos(*mac, *per, rep);
            } else {
                go.booCrearObjeto(QStringLiteral("REG_PERCEPTOR"), *reg);
                booObtenerObjetoDesdeMAC(*mac, *reg, QStringLiteral("REG_PERCEPTOR"));
            }
        });
        if (!gastos) {
            // A record group without the two NIFs shows its box and is checked on.
            bool ajeno = false;
            QString suyo, delDeclarante;
            paso([&] {
                auto entrada = p_Datos.object<rt::Collection>(QStringLiteral("DECLARANTE"));
                // A declarant read from a list row has no K_103 field, so there is nothing to
                // compare and the perceptor is accepted as belonging to it.
                if (entrada->count() == 2)
                    return;
                suyo = rt::trim(mac->item(QStringLiteral("K_203")).toText());
                delDeclarante = rt::trim(entrada->item(QStringLiteral("K_103")).toText());
                // Case and outer blanks are ignored: " b1" and "B1" are the same declarant.
                ajeno = rt::ucase(suyo) != rt::ucase(delDeclarante);
            });
            if (ajeno) {
                p_booRechazar = true;
                m_razonesRechazo << (suyo.isEmpty() ? strMsg("CLS", 72) : strMsg("CLS", 71).arg(suyo, delDeclarante));
                // Returns true because a perceptor of another declarant is a rejection and not a
                // failed check; no group is added to the tree for it.
                return true;
            }
            rt::Collection conjunto;
            conjunto.add(per, QStringLiteral("PERCEPTOR"));
            conjunto.add(reg, QStringLiteral("REG_PERCEPTOR"));
            booDarFormatoPerceptor(conjunto, rep);
        }
        const QString nif = rt::trim(texto(go, "PERCEPTOR", "NIF", *per));
        const QString nombre = rt::trim(texto(go, "PERCEPTOR", "NOMBRE", *per));
        const QString nombreRep = rt::trim(texto(go, "PERCEPTOR", "NOMBRE_REP", *per));
        // Either name will do, because booDarFormatoPerceptor and booDarFormatoGastos fill just
        // one of the two, depending on whose NIF was used.
        bool rechazar = nif.isEmpty() || (nombre.isEmpty() && nombreRep.isEmpty());
        // Without a NIF the object takes no name either: the record tells whether it has one.
        faltan(nif, rt::trim(gastos ? valorEn(*mac, 7) : texto(go, "REG_PERCEPTOR", "NOMBRE", *reg)).isEmpty(), 73);
        if (gastos) {
            rt::Variant g = rt::Amount();
            go.RecuperarValor(QStringLiteral("PERCEPTOR"), QStringLiteral("GASTOS"), g, *per);
            // The amount must be above zero: a GASTOS record with 0, or with a negative amount, is
            // rejected.
            rechazar = rechazar || !(g.asAmount() > rt::Amount());
            // With the NIF 999999999 the record is accepted only under this exact name, and only
            // when the NIF came as the perceptor's own and not as the representative's.
            if (!rechazar && nif == u"999999999" && (nombre != u"VALORES PENDIENTES DE ABONO" || rep))
                rechazar = true;
        }
        if (rechazar) {
            p_booRechazar = true;
            // A rejected record leaves before its group is added, so the tree shows nothing of it.
            return resultado;
        }
        rt::CollectionRef dec;
        paso([&] { dec = Retenedor(p_Datos); });
        if (!dec)
            return false;
        paso([&] {
            if (booExisteRetenedor(texto(go, "DECLARANTE", "NIF", *dec)))
                p_booExiste = true;
        });
        // A represented perceptor is shown under the name in NOMBRE_REP. Otherwise a perceptor
        // record shows the name as the record gives it, before strFormatearNombre.
        const QString nombreGrupo =
            rep ? nombreRep : rt::trim(gastos ? nombre : texto(go, "REG_PERCEPTOR", "NOMBRE", *reg));
        paso([&] {
            arbol.AgregarGrupo(strMsg("GRP", gastos ? 6 : 4) + QStringLiteral(": ") + nombreGrupo, p_strClave,
                               p_strClavePadre + (gastos ? QStringLiteral("_GAS") : QStringLiteral("_PER")), true,
                               QStringLiteral("INFORMATIVO"));
        });
        paso([&] {
            rt::Collection colErrores;
            if (!val.booValidarPerceptor(*per, *dec, m_strIdioma, colErrores))
                AnotarErrores(arbol, colErrores, "PERCEPTOR", p_strClave, resultado);
        });
        // The record's group is complete: an empty one need not wait for the pruning.
        arbol.SoltarGrupoVacio(p_strClave);
        return resultado;
    }
    // An unknown kind of record shows a box but counts as valid, and it sets neither p_booRechazar
    // nor p_booExiste.
    rt::showBox(QStringLiteral("Objeto no reconocido"), rt::BoxKind::None, QString());
    return true;
}

// Gives a declarant that cannot be imported the same three groups and keys as booValidar does, so
// that entries below it find their parent. Other kinds of record add nothing. Each group is tried
// separately, so one failing does not stop the rest.
void clsImportador::AgregarNoImportable(const QString& p_strTexto, const QString& p_strEntidad,
                                        const QString& p_strClave, const QString& p_strClavePadre,
                                        clsArbolErrores& arbol)
{
    if (p_strEntidad != u"DECLARANTE")
        return;
    rt::ignoreErrors([&] {
        arbol.AgregarGrupo(p_strTexto, p_strClave, p_strClavePadre, true, QStringLiteral("INFORMATIVO"));
    });
    rt::ignoreErrors([&] {
        arbol.AgregarGrupo(strMsg("GRP", 3) + QStringLiteral(": "), p_strClave + QStringLiteral("_PER"), p_strClave,
                           true, QStringLiteral("GRUPO"));
    });
    rt::ignoreErrors([&] {
        arbol.AgregarGrupo(strMsg("GRP", 5) + QStringLiteral(": "), p_strClave + QStringLiteral("_GAS"), p_strClave,
                           true, QStringLiteral("GRUPO"));
    });
}

bool clsImportador::booIdentificarRegistrosEspeciales(const QString&, const QString&, bool, const QString&)
{
    return rt::trap(QStringLiteral("Identificar registros especiales"), [&] {
        clsProcesadorFicheros procesador;
        procesador.booFormatos_Cargar(rt::folders::join(rt::folders::program(), QStringLiteral("ModImp/_PRN/F_ENT.TXT")));
    });
}

// Tells whether two objects are the same perceptor by NIF, representative flag and name. An error
// while reading counts as different, which makes booImportar store the GASTOS record on its own.
bool clsImportador::booComprobarRegistroGastos(rt::Collection& p_Primero, rt::Collection& p_Segundo)
{
    bool iguales = false;
    const bool ok = rt::trap(QStringLiteral("Comprobar Registro Gastos"), [&] {
        clsgestorObjetos& go = *m_ctx.objGestorObjetos;
        auto clave = [&](rt::Collection& o) {
            // COD_REP is compared as text, "1" being above "0". The flag also picks the name to
            // compare, since a represented perceptor has its name in NOMBRE_REP.
            const bool rep = texto(go, "PERCEPTOR", "COD_REP", o) > QStringLiteral("0");
            return std::tuple(texto(go, "PERCEPTOR", "NIF", o), rep,
                              texto(go, "PERCEPTOR", rep ? "NOMBRE_REP" : "NOMBRE", o));
        };
        iguales = clave(p_Primero) == clave(p_Segundo);
    });
    return ok && iguales;
}

// Stores one record. False means that a step failed or the store refused the data. A declarant
// that is already stored is not a failure: it adds a message to p_colErrores and the result stays
// true.
bool clsImportador::booImportar(rt::Collection& p_Datos, const QString& p_strObjeto, bool p_booReemplazar,
                                bool p_booImportable, rt::Collection& p_colErrores)
{
    bool resultado = true;
    auto paso = [&](auto&& cuerpo) {
        if (!rt::trap(kValidar, cuerpo))
            resultado = false;
    };
    clsgestorObjetos& go = *m_ctx.objGestorObjetos;
    if (p_strObjeto == u"DECLARANTE") {
        rt::CollectionRef dec;
        paso([&] { dec = Retenedor(p_Datos); });
        if (!dec)
            return false;
        const QString nif = texto(go, "DECLARANTE", "NIF", *dec);
        if (p_booImportable)
            paso([&] {
                // Whatever is stored here, the declarants are asked for afresh afterwards.
                m_retenedoresExistentes.clear();
                // Asks the context directly and not through the cached method, so the answer
                // reflects what earlier records of this import stored.
                if (!m_ctx.booExisteRetenedor(nif)) {
                    // ConservarPersona tells what the record carried by its keys, while a list row
                    // of two values is read by position, so such a row is left out.
                    if (p_Datos.object<rt::Collection>(QStringLiteral("DECLARANTE"))->count() != 2)
                        ConservarPersona(*p_Datos.object<rt::Collection>(QStringLiteral("DECLARANTE")), *dec);
                    rt::Collection datos;
                    datos.add(dec, QStringLiteral("DECLARANTE"));
                    // What could not be stored is not reported as stored.
                    if (!clsRetenedor(m_ctx).booMEM_BAS(datos, true, m_strIdioma)) {
                        resultado = false;
                        // Leaves only this step, before DEC_188 is built, so no summary is stored
                        // for a declarant that was refused.
                        return;
                    }
                    // A newly stored declarant also gets its DEC_188 summary, with the year fixed
                    // at 2003. One that already existed does not go through here and keeps what it
                    // has.
                    auto resumen = rt::newCollection();
                    go.booCrearObjeto(QStringLiteral("DEC_188"), *resumen);
                    asignar(go, "DEC_188", "EJERCICIO", std::int32_t(2003), *resumen);
                    rt::Collection ds;
                    ds.add(resumen, QStringLiteral("DEC_188"));
                    ds.add(dec, QStringLiteral("DECLARANTE"));
                    if (!clsDeclaracion(m_ctx).booMEM_BAS(ds, false, m_strIdioma))
                        resultado = false;
                } else {
                    p_colErrores.add(rt::Variant(strMsg("CLS", 1) + QStringLiteral(" (") + nif + u')'));
                }
            });
        // A declarant met twice in one file loses its stored perceptors once only, so the
        // perceptors imported under its first occurrence stay.
        if (p_booReemplazar && !m_reemplazados.count(rt::ucase(rt::trim(nif))))
            paso([&] {
                // This step does not depend on p_booImportable: with p_booReemplazar set, the
                // stored perceptors go even if the declarant itself was not to be stored.
                if (m_ctx.booExistePerceptor(nif)) {
                    m_ctx.objBDEscritura->Dtb()->openRecordset(QStringLiteral("DELETE FROM PERCEPTOR WHERE NIF_DEC = ?"),
                                                              {rt::Variant(nif)});
                }
                // Marked only after the deletion has gone through, so that if it throws, the next
                // occurrence of the declarant tries again. The mark is trimmed and in upper case,
                // as in the test above.
                m_reemplazados.insert(rt::ucase(rt::trim(nif)));
            });
        return resultado;
    }
    if (p_strObjeto == u"PERCEPTOR") {
        // Returns before anything is built, so a perceptor that is not importable leaves the
        // remembered one untouched.
        if (!p_booImportable)
            return true;
        auto per = rt::newCollection();
        auto reg = rt::newCollection();
        rt::CollectionRef dec;
        paso([&] {
            auto mac = p_Datos.object<rt::Collection>(p_strObjeto);
            go.booCrearObjeto(QStringLiteral("PERCEPTOR"), *per);
            go.booCrearObjeto(QStringLiteral("REG_PERCEPTOR"), *reg);
            booObtenerObjetoDesdeMAC(*mac, *per, QStringLiteral("PERCEPTOR"));
            booObtenerObjetoDesdeMAC(*mac, *reg, QStringLiteral("REG_PERCEPTOR"));
            rt::Collection conjunto;
            conjunto.add(per, QStringLiteral("PERCEPTOR"));
            conjunto.add(reg, QStringLiteral("REG_PERCEPTOR"));
            bool rep = false;
            booDarFormatoPerceptor(conjunto, rep);
            // Comes last in the step on purpose or not, dec stays null if an earlier line throws,
            // and the test below then ends the import of this record before anything is stored.
            dec = Retenedor(p_Datos);
        });
        if (!dec)
            return false;
        paso([&] {
            rt::Collection datos;
            datos.add(per, QStringLiteral("PERCEPTOR"));
            datos.add(dec, QStringLiteral("DECLARANTE"));
            // A perceptor refused by the store (one with these data is held) is not stored.
            if (!clsPerceptor(m_ctx).booMEM_BAS(datos, true, m_strIdioma))
                resultado = false;
        });
        booPerceptorGrabado = true;
        paso([&] {
            // These three values are what the GASTOS branch needs to load this perceptor again. A
            // fresh collection is made each time so that the previous perceptor's values do not
            // remain under the same keys.
            colUltimoPerceptor = rt::newCollection();
            colUltimoPerceptor->add(rt::Variant(texto(go, "PERCEPTOR", "NIF", *per)), QStringLiteral("NIF"));
            colUltimoPerceptor->add(rt::Variant(texto(go, "PERCEPTOR", "COD_REP", *per)), QStringLiteral("COD_REP"));
            rt::Variant cod = std::int32_t(0);
            go.RecuperarValor(QStringLiteral("PERCEPTOR"), QStringLiteral("COD_PER"), cod, *per);
            colUltimoPerceptor->add(cod, QStringLiteral("COD_PER"));
        });
        return resultado;
    }
    if (p_strObjeto == u"GASTOS") {
        if (!p_booImportable)
            return true;
        auto gasto = rt::newCollection();
        rt::CollectionRef dec;
        paso([&] {
            auto mac = p_Datos.object<rt::Collection>(p_strObjeto);
            go.booCrearObjeto(QStringLiteral("PERCEPTOR"), *gasto);
            booObtenerObjetoDesdeMAC(*mac, *gasto, QStringLiteral("PERCEPTOR"));
            bool rep = false;
            booDarFormatoGastos(*mac, *gasto, rep);
            dec = Retenedor(p_Datos);
        });
        if (!dec)
            return false;
        bool mismo = false;
        auto cargado = rt::newCollection();
        // Only the first GASTOS record after a perceptor can be merged into it. In the sequence
        // PERCEPTOR, GASTOS, GASTOS, the second GASTOS finds the flag cleared and gets a row of
        // its own.
        if (booPerceptorGrabado) {
            paso([&] {
                clsPerceptor(m_ctx).booBAS_MEM(*cargado, *dec, colUltimoPerceptor->item(QStringLiteral("NIF")).toText(),
                                               colUltimoPerceptor->item(QStringLiteral("COD_REP")).toText(),
                                               colUltimoPerceptor->item(QStringLiteral("COD_PER")).asLong());
                mismo = booComprobarRegistroGastos(*cargado, *gasto);
            });
            // Cleared outside the step, so the flag is used up even when loading or comparing the
            // perceptor fails.
            booPerceptorGrabado = false;
        }
        paso([&] {
            rt::Collection datos;
            if (mismo) {
                rt::Variant g = rt::Amount();
                go.RecuperarValor(QStringLiteral("PERCEPTOR"), QStringLiteral("GASTOS"), g, *gasto);
                // Only the GASTOS amount is put into the loaded perceptor, and it replaces the one
                // there instead of being added to it. The other loaded values are saved again as
                // they were read.
                asignar(go, "PERCEPTOR", "GASTOS", g, *cargado);
                datos.add(cargado, QStringLiteral("PERCEPTOR"));
                datos.add(dec, QStringLiteral("DECLARANTE"));
                if (!clsPerceptor(m_ctx).booMEM_BAS(datos, false, m_strIdioma))
                    resultado = false;
            } else {
                // A perceptor of its own, beside any other row of the same NIF and code.
                asignar(go, "PERCEPTOR", "SOLO_GASTOS", rt::Variant(QStringLiteral("S")), *gasto);
                datos.add(gasto, QStringLiteral("PERCEPTOR"));
                datos.add(dec, QStringLiteral("DECLARANTE"));
                if (!clsPerceptor(m_ctx).booMEM_BAS(datos, true, m_strIdioma))
                    resultado = false;
            }
        });
        return resultado;
    }
    // As in booValidar, an unknown kind shows a box and returns true; nothing is stored.
    rt::showBox(QStringLiteral("Objeto no reconocido"), rt::BoxKind::None, QString());
    return true;
}
