/*
 * Ties together the program's shared services (the SQL, object, message and list managers and the
 * two databases), which the methods here use and release but do not create. File lookups fall back
 * to a match without regard to case, and query helpers answer questions about the stored records.
 * The import helpers walk a map of field values by the tags of an object's properties, and that
 * walk is cached per object. Work that can fail mostly runs inside rt::trap, so an error ends that
 * step and the caller gets a default result instead of an exception.
 */
#include "TESVA_MAIN.h"

#include "Fabricas.h"
#include "clsGestorRed.h"

#include "BFG_FIC.h"
#include "BFG_STR.h"
#include "ErrorValidacion.h"
#include "GesMen_Mensajes.h"
#include "ProcesadorFicheros.h"
#include "clsGesVal188.h"
#include "clsGestorConexSQL.h"
#include "clsGestorPantallas.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsValNIF.h"
#include "clsgestorObjetos.h"
#include "forms/Control.h"
#include "runtime/Error.h"
#include "runtime/Folders.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

#include <QDir>
#include <algorithm>
#include <cmath>

namespace {

// Doubling the quote keeps a value inside its SQL literal: D'OR becomes 'D''OR'.
QString literal(const QString& texto)
{
    QString t = texto;
    t.replace(u'\'', QStringLiteral("''"));
    return u'\'' + t + u'\'';
}

// The name of an existing entry of the folder that matches without regard to case, else the
// name as given.
QString buscarSinCaso(const QString& carpeta, const QString& nombre)
{
    // The exact name goes first, so it wins where two entries differ only in case, and the folder
    // is listed only when it fails. With no match the result is a path to nothing, so callers must
    // still test that it exists.
    const QString exacto = rt::folders::join(carpeta, nombre);
    if (QFileInfo::exists(exacto))
        return exacto;
    const QStringList entradas = QDir(carpeta).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& e : entradas)
        if (e.compare(nombre, Qt::CaseInsensitive) == 0)
            return rt::folders::join(carpeta, e);
    return exacto;
}

} // namespace

TESVA_MAIN::TESVA_MAIN() = default;

TESVA_MAIN::~TESVA_MAIN()
{
    LiberarObjetosGlobales();
}

QString TESVA_MAIN::strCarpetaPrograma()
{
    return rt::folders::program();
}

QString TESVA_MAIN::strFicheroINI()
{
    return rt::folders::join(rt::folders::config(), kFicheroINI);
}

QString TESVA_MAIN::strFicheroPrograma(const QString& nombre)
{
    return buscarSinCaso(strCarpetaPrograma(), nombre);
}

QString TESVA_MAIN::strFicheroTrabajo(const QString& nombre) const
{
    return buscarSinCaso(strCarpetaTrabajo, nombre);
}

QString TESVA_MAIN::strPlantilla()
{
    // A copy of the template in the data folder takes precedence over the one in the program
    // folder.
    const QString copia = buscarSinCaso(rt::folders::data(), kPlantilla);
    if (QFileInfo::exists(copia))
        return copia;
    return strFicheroPrograma(kPlantilla);
}

// Each release has its own guard, so one that fails does not keep the others from running. The
// order is explicit, with the managers of screens, objects and SQL going before the databases;
// left to the destructor alone, members would go in reverse order of declaration. A second call
// finds the pointers empty and does nothing.
void TESVA_MAIN::LiberarObjetosGlobales()
{
    rt::ignoreErrors([&] { objGestorPantallas.reset(); });
    rt::ignoreErrors([&] { objGestorObjetos.reset(); });
    rt::ignoreErrors([&] { objGestorConexSQL.reset(); });
    rt::ignoreErrors([&] { objBDLectura.reset(); });
    rt::ignoreErrors([&] { objBDEscritura.reset(); });
    rt::ignoreErrors([&] { colListas.reset(); });
    rt::ignoreErrors([&] { objGesVal188.reset(); });
    rt::ignoreErrors([&] { objGestorMensajes.reset(); });
    rt::ignoreErrors([&] { objProcesadorFicheros.reset(); });
    rt::ignoreErrors([&] { objGestorRed.reset(); });
}

// p_Datos goes into the making of the SELECT and, with the row found, into booBAS_MEM. Only the
// first statement and its first row are used. False covers no statement, a failed query, no row
// and a trapped error alike.
bool TESVA_MAIN::RecuperarDatosConexion(const QString& p_strConexion, rt::Collection& p_Datos)
{
    bool ok = false;
    rt::trap(QStringLiteral("Recuperar datos conexion"), [&] {
        rt::Collection sentencias, filas;
        if (!objGestorConexSQL->booGenerarSELECT(p_strConexion, p_Datos, *objGestorObjetos, sentencias))
            return;
        if (sentencias.isEmpty() ||
            !objBDEscritura->booRecuperarDatosSQL(sentencias.item(1).asString(), filas, false))
            return;
        if (filas.isEmpty())
            return;
        objGestorConexSQL->booBAS_MEM(p_strConexion, *filas.item(1).as<rt::Collection>(), p_Datos,
                                      *objGestorObjetos);
        ok = true;
    });
    return ok;
}

QString TESVA_MAIN::ObtenerMensaje(const QString& p_strObjeto, std::int32_t p_lngCodigo, const QString& p_strIdioma)
{
    QString texto;
    rt::trap(QStringLiteral("Obtener Mensaje"), [&] {
        // The error is raised inside the trap, so without a message manager the caller gets an
        // empty text.
        if (!objGestorMensajes)
            rt::throwError(rt::errObjectRequired);
        texto = objGestorMensajes->strMensaje(p_strObjeto, p_lngCodigo, p_strIdioma);
    });
    return texto;
}

// Gives the properties of an object that have both a tag and a positive counter, built once per
// edition of the object manager. Use the reference before the next call: a rebuild clears the
// list, and adding another object may move it.
const std::vector<TESVA_MAIN::CampoEtiquetado>& TESVA_MAIN::CamposEtiquetados(const QString& p_strObjeto,
                                                                              const QString& titulo)
{
    auto it = std::find_if(m_recorridos.begin(), m_recorridos.end(),
                           [&](const Recorrido& r) { return r.objeto == p_strObjeto; });
    if (it == m_recorridos.end()) {
        m_recorridos.push_back({p_strObjeto, 0, {}});
        it = m_recorridos.end() - 1;
    }
    Recorrido& r = *it;
    const std::uint64_t edicion = objGestorObjetos ? objGestorObjetos->edicion() : 0;
    // Edition 0 means that nothing can be vouched for, as when there is no object manager, so the
    // list is then built again on every call.
    if (edicion != 0 && r.edicion == edicion)
        return r.campos;
    r.campos.clear();
    // The entry counts as stale until the rebuild reaches its end; if the property list cannot be
    // read, the empty result is not taken for a valid one next time.
    r.edicion = 0;
    rt::Collection propiedades;
    if (!rt::trap(titulo, [&] { objGestorObjetos->ObtenerListaPropiedades(p_strObjeto, propiedades); }))
        return r.campos;
    for (const rt::Variant& p : propiedades) {
        // One trap per property: one that raises an error is left out and the rest go on.
        rt::trap(titulo, [&] {
            const QString propiedad = p.toText();
            const QString tag = rt::trim(objGestorObjetos->strTag(p_strObjeto, propiedad)).toUpper();
            if (tag.isEmpty())
                return;
            const std::int32_t contador = objGestorObjetos->lngContador(p_strObjeto, propiedad);
            if (contador <= 0)
                return;
            // With counter 5 and tag "imp, c12" the field gets key K_5, is marked as an amount and
            // has one copy, K_12. The tag was put in upper case above, so its case does not
            // matter.
            CampoEtiquetado campo{rt::CollectionKey(QStringLiteral("K_") + QString::number(contador)),
                                  tag.contains(QStringLiteral("IMP")), {}};
            // The items "C" + n of the tag: a copy under "K_" + n (halves of n to even).
            for (const QString& bruto : tag.split(u',')) {
                const QString item = rt::trim(bruto);
                if (item.size() <= 1 || !item.startsWith(u'C'))
                    continue;
                // C2.5 gives K_2 and C3.5 gives K_4.
                const double n = std::nearbyint(rt::val(item.mid(1)));
                campo.copias.emplace_back(QStringLiteral("K_") + QString::number(qint64(n)));
            }
            r.campos.push_back(std::move(campo));
        });
    }
    r.edicion = edicion;
    return r.campos;
}

template <class Accion>
void TESVA_MAIN::RecorrerPropiedades(rt::Collection& p_MAC_FIC, const QString& p_strObjeto, const QString& titulo,
                                     Accion&& accion)
{
    for (const CampoEtiquetado& campo : CamposEtiquetados(p_strObjeto, titulo)) {
        rt::trap(titulo, [&] {
            // Positions count from 1, and 0 means the key is missing. The error stays inside this
            // field's trap, so a missing field does not stop those after it.
            const int posicion = p_MAC_FIC.indexOf(campo.clave);
            if (posicion == 0)
                rt::throwError(rt::errInvalidCall);  // as reading a missing key
            accion(campo, posicion);
        });
    }
}

void TESVA_MAIN::ConvertirImportes(rt::Collection& p_MAC_FIC, const QString& p_strObjeto)
{
    // Each amount loses its points and goes to the end of the map, in the order of the
    // properties: the entries are moved together once the texts are converted.
    const QString titulo = QStringLiteral("Convertir Importes");
    // The positions stay valid because nothing moves during the walk: with amounts at 2 and 5,
    // moving 2 at once would turn 5 into 4.
    std::vector<int> movidas;
    RecorrerPropiedades(p_MAC_FIC, p_strObjeto, titulo, [&](const CampoEtiquetado& campo, int posicion) {
        if (!campo.importe)
            return;
        rt::Variant& v = p_MAC_FIC.itemRef(posicion);
        // A text is changed in place, "1.234.567,89" becoming "1234567,89"; a value of another
        // type is replaced by its text.
        if (QString* texto = v.stringIf()) {
            texto->remove(u'.');
        } else {
            QString valor = v.toText();
            valor.remove(u'.');
            v = std::move(valor);
        }
        movidas.push_back(posicion);
    });
    rt::trap(titulo, [&] { p_MAC_FIC.moveToEnd(movidas); });
}

void TESVA_MAIN::AgregarDatosDuplicados(rt::Collection& p_MAC_FIC, const QString& p_strObjeto)
{
    const QString titulo = QStringLiteral("Agregar Datos Duplicados");
    RecorrerPropiedades(p_MAC_FIC, p_strObjeto, titulo, [&](const CampoEtiquetado& campo, int posicion) {
        if (campo.copias.empty())
            return;
        // The value is taken out before the map grows, and each copy has its own trap so that one
        // failing does not stop the next. Copies hold the value of this moment: after
        // ConvertirImportes an amount is copied without its points.
        const rt::Variant valor = p_MAC_FIC.item(posicion);
        for (const rt::CollectionKey& copia : campo.copias)
            rt::trap(titulo, [&] { p_MAC_FIC.add(rt::Variant(valor), copia); });
    });
}

// Completes what was typed with the first description in the list that begins with it, so "ma" may
// become "MADRID". True means only that no error occurred: an empty text or no match gives true as
// well.
bool TESVA_MAIN::booBuscarCampo(ui::Control& p_Texto, const QString& p_strLista, const QString& p_strIdioma)
{
    return rt::trap(QStringLiteral("booBuscarCampo"), [&] {
        const QString escrito = rt::trim(ui::toText(p_Texto.get(QStringLiteral("Text")))).toUpper();
        // Written back before the search, so the control keeps the trimmed upper-case text even
        // when nothing matches or the language is refused.
        p_Texto.set(QStringLiteral("Text"), escrito);
        QString campo;
        if (p_strIdioma == u"C")
            campo = QStringLiteral("DES_CAS");
        else if (p_strIdioma == u"E")
            campo = QStringLiteral("DES_EUS");
        else
            rt::throwError(rt::errInvalidCall);
        const auto lista = colListas->object<rt::Collection>(p_strLista);
        if (escrito.isEmpty())
            return;
        for (const rt::Variant& v : *lista) {
            const auto fila = v.as<rt::Collection>();
            const QString descripcion = rt::trim(fila->item(campo).toText());
            if (descripcion.left(escrito.size()).toUpper() == escrito) {
                p_Texto.set(QStringLiteral("Text"), descripcion.toUpper());
                return;
            }
        }
    });
}

bool TESVA_MAIN::booExistePresentador()
{
    bool hay = false;
    rt::trap(QStringLiteral("Existe Presentador"), [&] {
        rt::Collection filas;
        objBDEscritura->booRecuperarDatosSQL(QStringLiteral("SELECT NIF FROM PRESENTADOR"), filas, false);
        // A row whose NIF is empty counts as no presenter, and so does a failed query.
        if (!filas.isEmpty())
            hay = !filas.item(1).as<rt::Collection>()->item(1).toText().isEmpty();
    });
    return hay;
}

void TESVA_MAIN::MostrarDatosPresentador(const QString& p_strIdioma)
{
    rt::trap(QStringLiteral("Datos Presentador"), [&] {
        if (!fabricaVentanas)
            rt::throwError(rt::errObjectRequired);
        fabricaVentanas->MostrarDatosPresentador(*this, p_strIdioma);
    });
}

bool TESVA_MAIN::booHayFilas(const QString& sql, const QString& valor, const QString& titulo)
{
    // A question the database cannot answer counts as rows found: the import then keeps
    // what is stored instead of storing it again or leaving it out of the replace choice.
    bool hay = true;
    rt::trap(titulo, [&] {
        rt::Collection filas;
        // The value is appended as a quoted literal, so sql must end just where it belongs, as in
        // "WHERE NIF = ".
        if (objBDEscritura->booRecuperarDatosSQL(sql + literal(valor), filas, false))
            hay = !filas.isEmpty();
    });
    return hay;
}

bool TESVA_MAIN::booExisteRetenedor(const QString& p_strNIF)
{
    return booHayFilas(QStringLiteral("SELECT NIF FROM DECLARANTE WHERE NIF = "), p_strNIF,
                       QStringLiteral("Existe Retenedor"));
}

bool TESVA_MAIN::booExistePerceptor(const QString& p_strNIF)
{
    // The search is by NIF_DEC, not by the perceptor's own NIF: it asks whether any perceptor row
    // carries that value there.
    return booHayFilas(QStringLiteral("SELECT NIF FROM PERCEPTOR WHERE NIF_DEC = "), p_strNIF,
                       QStringLiteral("Existe Perceptor"));
}

// Returns the number of declarants, not a yes or no. A failed count is raised as an error inside
// the trap, and the result is then 0.
std::int32_t TESVA_MAIN::booHayRetenedores()
{
    std::int32_t n = 0;
    rt::trap(QStringLiteral("Existe Retenedor"), [&] {
        rt::Collection filas;
        if (!objBDEscritura->booRecuperarDatosSQL(QStringLiteral("SELECT COUNT(NIF) FROM DECLARANTE"), filas, false))
            rt::throwError(db::errEngineReserved, QStringLiteral("No se pudo contar los declarantes."));
        if (!filas.isEmpty())
            n = std::int32_t(rt::val(filas.item(1).as<rt::Collection>()->item(1).toText()));
    });
    return n;
}

bool TESVA_MAIN::booObtenerColeccion(rt::Collection& p_colErrores, const QString& p_strObjeto,
                                     const QString& p_strIdioma, rt::Collection& p_colFilas)
{
    return rt::trap(QStringLiteral("booObtenerColeccion"), [&] {
        const auto errores = colListas->object<rt::Collection>(QStringLiteral("ERRORES"));
        // Any language other than "E" takes DES_CAS here, whereas booBuscarCampo refuses all but
        // "C" and "E".
        const QString campo = p_strIdioma == u"E" ? QStringLiteral("DES_EUS") : QStringLiteral("DES_CAS");
        for (const rt::Variant& v : p_colErrores) {
            const auto error = v.as<rt::Collection>();
            const QString codigo = error->item(gesval::kCOD).toText();
            const QString texto = errores->object<rt::Collection>(QStringLiteral("K_") + codigo)->item(campo).toText();
            const QString descripcion =
                objGestorObjetos->strDescripcion(p_strObjeto, error->item(gesval::kCMP1).toText(), p_strIdioma);
            const QString valor = error->item(gesval::kCMP2).toText();
            auto fila = rt::newCollection();
            // Empty texts are left out, so a row has up to three items and their positions vary:
            // without a description the value comes second. If a later error fails, the rows
            // already added stay in p_colFilas.
            for (const QString& t : {texto, descripcion, valor})
                if (!t.isEmpty())
                    fila->add(t);
            p_colFilas.add(fila);
        }
    });
}

QString TESVA_MAIN::strFormatearNombre(QString p_strNombre, const QString& p_strNIF)
{
    QString resultado;
    rt::trap(QStringLiteral("Formatear Nombre"), [&] {
        p_strNombre = rt::trim(p_strNombre).toUpper();
        // Set early, so that a name whose NIF does not validate still comes back trimmed and in
        // upper case.
        resultado = p_strNombre;
        if (p_strNombre.isEmpty())
            return;
        clsValNIF nif;
        nif.strValor(p_strNIF);
        if (!nif.booVal_Correcto())
            return;
        const bool fisica = nif.booPF();
        QString limpio;
        QChar anterior;
        for (QChar c : p_strNombre) {
            // When booPF holds, "ABC,  D.E." becomes "ABC D E"; otherwise only the double space
            // closes up, giving "ABC, D.E.".
            if (fisica && (c == u',' || c == u'.'))
                c = u' ';
            if (c != u' ' || anterior != u' ')
                limpio += c;
            // Remembers the character after replacement, so a space that follows a replaced comma
            // is dropped too.
            anterior = c;
        }
        resultado = rt::trim(limpio);
    });
    return resultado;
}

QString TESVA_MAIN::strFormatearCodigoPostal(QString p_strCodigo)
{
    QString c;
    rt::trap(QStringLiteral("Formatear Código Postal"), [&] {
        c = rt::trim(p_strCodigo);
        if (c.isEmpty())
            return;
        // A single digit is taken as a province without its leading zero: "1" becomes "01" and
        // then "01000".
        if (c.size() == 1)
            c = u'0' + c;
        // Two or three characters are filled on the right, "28" giving "28000", while four have
        // lost the leading zero, "8001" giving "08001". Five or more stay as they are, and nothing
        // checks that they are digits.
        if (c.size() < 4)
            c = c.leftJustified(5, u'0');
        else if (c.size() == 4)
            c = u'0' + c;
    });
    return c;
}
