/*
 * Turns rows that map object properties to table columns into INSERT, SELECT, UPDATE and DELETE
 * texts, and copies query rows back into objects. Loading works in three levels, connection, table
 * and column: each level takes its rows off the front of a shared list and hands the next level a
 * group without the name it has used. The names, forms and statement openings worked out while
 * loading are what the generating methods read, so a load has to come first. To generate, the
 * manager walks the connection's tables, and each table asks its columns for literals out of the
 * data set. Errors are trapped at every level and come back as false or an empty result.
 */
#include "clsGestorConexSQL.h"

#include "FuncConversionYColecciones.h"
#include "Literales.h"
#include "clsgestorObjetos.h"
#include "runtime/Error.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

#include <optional>

namespace {

// The values double as indexes into the box titles of booGenerar, whose slot 0 is empty, so a new
// or renumbered type needs its title at the same position.
enum TipoSentencia { kInsert = 1, kUpdate = 2, kDelete = 3, kSelect = 4 };

void box(const QString& text, const QString& title)
{
    rt::showBox(text, rt::BoxKind::Information, title);
}

// Names are brought to this form both when stored and when rows are grouped, so " clientes " and
// "CLIENTES" count as one name.
QString normal(const QString& s) { return rt::trim(s).toUpper(); }

// Joins an element to a list with a separator; blank elements are left out.
QString strAgregarALista(const QString& lista, const QString& elemento, const QString& separador)
{
    const QString l = rt::trim(lista);
    const QString e = rt::trim(elemento);
    if (e.isEmpty())
        return l;
    // A blank list takes the element without a separator, so "" plus "B" gives "B", and "A" plus "
    // B " with ", " gives "A, B".
    return l.isEmpty() ? e : l + separador + e;
}

// The same, appending to a list built only by this function (so the list itself never has
// blanks at its ends).
void agregarALista(QString& lista, const QString& elemento, const QString& separador)
{
    // The blanks are skipped by moving two indexes over a view, so no trimmed copy of the element
    // is made.
    const QStringView e(elemento);
    qsizetype b = 0, f = e.size();
    while (b < f && e[b] == u' ')
        ++b;
    while (f > b && e[f - 1] == u' ')
        --f;
    // Leaving before the separator is written keeps a blank element from ending the list with a
    // stray one.
    if (b == f)
        return;
    if (!lista.isEmpty())
        lista += separador;
    lista += e.mid(b, f - b);
}

const QString kComa = QStringLiteral(", ");
const QString kAnd = QStringLiteral(" AND ");

} // namespace

// ---------------------------------------------------------------- one mapped column

class clsConexionCampo : public rt::Object {
public:
    // All four are trimmed and upper-cased on loading. In a column that loaded successfully
    // strTipo is TXT, NUM or FEC.
    QString strNombre, strObjeto, strPropiedad, strTipo;
    // Key columns form the WHERE of a statement; an UPDATE sets only the others.
    bool booClave = false;

    const QString& strNombreSQL() const { return m_nombreSQL; }

    // Reads the row after the connection and table names have been taken off it, so position 1 is
    // the column name and position 5 its type. False makes booCargarTabla drop the column and
    // stop.
    bool booCargarPropiedades(const QString& conexion, const QString& tabla, rt::Collection& fila)
    {
        bool ok = true;
        auto leer = [&](int i, QString& destino) {
            // Each value is read under its own trap, so one failed read turns the result false but
            // the remaining values are still read and can appear in the message below.
            ok &= rt::trap(QStringLiteral("Cargar Propiedades"), [&] { destino = normal(fila.item(i).toText()); });
        };
        QString clave;
        leer(1, strNombre);
        leer(2, clave);
        leer(3, strObjeto);
        leer(4, strPropiedad);
        leer(5, strTipo);
        // Only "S", in either case and with blanks around it, marks a key; any other value, an
        // empty one included, means a plain column.
        booClave = clave == QLatin1String("S");
        // Has to follow the reads, because the bracketed name, the lookup keys and the form are
        // derived from them.
        preparar();
        if (strTipo != QLatin1String("TXT") && strTipo != QLatin1String("NUM") && strTipo != QLatin1String("FEC")) {
            box(QStringLiteral("Tipo de campo de conexión incorrecto: ") + conexion + u',' + tabla + u',' + strNombre
                    + QStringLiteral(" de tipo '") + strTipo + u'\'',
                QStringLiteral("Carga de Campo"));
            return false;
        }
        return ok;
    }

    // The column's value from the data set as a statement literal. A NUM value that is no
    // plain number raises instead of entering the statement bare.
    QString strValorBAS(rt::Collection& datos, clsgestorObjetos& gestor) const
    {
        QString literal;
        // With no ObjetoHallado passed, every call looks the object up in the data set again.
        anadirValorBAS(literal, datos, gestor);
        return literal;
    }

    // The object of the data set that the last column of a statement found, for the next
    // column of the same object.
    struct ObjetoHallado {
        // Counts only while valores is set, so a fresh holder matches no column.
        QString nombre;
        rt::CollectionRef valores;
    };

    // The same literal appended to `destino`.
    void anadirValorBAS(QString& destino, rt::Collection& datos, clsgestorObjetos& gestor,
                        ObjetoHallado* hallado = nullptr) const
    {
        // Stands in for the value until the property is found. If the object or the property is
        // missing, the error is shown and the literal is made from this empty value.
        static const rt::Variant vacio;
        const rt::Variant* valor = &vacio;  // in the data set, which nothing here changes
        try {
            const rt::Collection* valores = nullptr;
            // Columns arrive in table order, so for the columns A.X, A.Y, B.Z the object A is
            // looked up once and B once.
            if (hallado && hallado->valores && hallado->nombre == strObjeto) {
                valores = hallado->valores.get();
            } else {
                const rt::Variant* objeto = datos.find(m_claveObjeto);
                if (!objeto)
                    rt::throwError(rt::errInvalidCall);
                rt::CollectionRef encontrado = objeto->as<rt::Collection>();
                // The plain pointer is taken before the reference is moved into the holder, since
                // the moved-from reference can no longer be used.
                valores = encontrado.get();
                if (hallado) {
                    hallado->nombre = strObjeto;
                    hallado->valores = std::move(encontrado);
                }
            }
            const rt::Variant* propiedad = valores->find(m_clavePropiedad);
            if (!propiedad)
                rt::throwError(rt::errInvalidCall);
            valor = propiedad;
        } catch (...) {
            // The error ends here: the user sees a box, but the statement goes on with the empty
            // value.
            box(rt::currentError().description, QStringLiteral("strValorBAS"));
        }
        // This and the conversions below stand outside the try, so an error raised here, such as
        // for a NUM value that is no number, leaves the method and fails the whole statement.
        const QString s = strMEM_BAS(*valor, lngNumero(gestor));
        if (s.isEmpty()) {
            destino += QLatin1String("NULL");
            return;
        }
        switch (m_forma) {
        case Forma::Numero: destino += literales::strNumero(s); return;  // s comes trimmed
        case Forma::Fecha: {
            // A date whose conversion yields nothing is written as NULL without quotes, the same
            // as an empty value.
            const QString d = strMEM_BAS_Fecha(s);
            if (d.isEmpty()) {
                destino += QLatin1String("NULL");
            } else {
                destino += u'\'';
                destino += d;
                destino += u'\'';
            }
            return;
        }
        case Forma::Texto: literales::anadirTexto(destino, s); return;
        }
    }

    // The property's length or decimals. An answer other than 0 is one that showed no box,
    // so it is kept for as long as the object manager's definitions stay the same.
    std::int32_t lngNumero(const clsgestorObjetos& gestor) const
    {
        // A number kept under edition 7 is returned while the manager reports 7; once it reports
        // another edition, the manager is asked again. An answer of 0 is never kept, so it is
        // asked for each time.
        if (m_edicionNumero == gestor.edicion())
            return m_numero;
        const std::int32_t numero = gestor.lngNumero(strObjeto, strPropiedad);
        if (numero != 0) {
            m_numero = numero;
            m_edicionNumero = gestor.edicion();
        }
        return numero;
    }
    // The property's memory type, kept the same way (an empty answer is not kept).
    QString strTipoMemoria(const clsgestorObjetos& gestor) const
    {
        if (m_edicionTipo == gestor.edicion())
            return m_tipo;
        QString tipo = gestor.strTipoMemoria(strObjeto, strPropiedad);
        if (!tipo.isEmpty()) {
            m_tipo = tipo;
            m_edicionTipo = gestor.edicion();
        }
        return tipo;
    }

private:
    // strTipo decoded once, so that writing a literal needs no text comparison.
    enum class Forma { Texto, Numero, Fecha };

    // What every statement needs of the column, worked out once when it is loaded.
    void preparar()
    {
        // A column named codigo becomes [CODIGO]; this is the form that the INSERT, UPDATE, DELETE
        // and SELECT texts use.
        m_nombreSQL = u'[' + normal(strNombre) + u']';
        m_claveObjeto = rt::CollectionKey(strObjeto);
        m_clavePropiedad = rt::CollectionKey(strPropiedad);
        // Whatever is neither NUM nor FEC falls to Texto. An unknown type passes through here too,
        // but its column is then rejected by booCargarPropiedades.
        m_forma = strTipo == QLatin1String("NUM")   ? Forma::Numero
                  : strTipo == QLatin1String("FEC") ? Forma::Fecha
                                                    : Forma::Texto;
    }

    QString m_nombreSQL;
    rt::CollectionKey m_claveObjeto, m_clavePropiedad;
    Forma m_forma = Forma::Texto;
    // Mutable because the const methods lngNumero and strTipoMemoria fill them. Starting at 0
    // makes the first call ask the manager.
    mutable std::uint64_t m_edicionNumero = 0, m_edicionTipo = 0;  // no manager has edition 0
    mutable std::int32_t m_numero = 0;
    mutable QString m_tipo;
};
using CampoRef = std::shared_ptr<clsConexionCampo>;

// ---------------------------------------------------------------- one table of a connection

class clsConexionTabla : public rt::Object {
public:
    QString strNombreConexion, strNombre;
    // Holds the columns under their names for the lookups of booGenerarCONSULTA; m_campos holds
    // the same columns for quick walks. Both are filled together and have to stay in step.
    rt::Collection campos;

    const QString& strNombreSQL() const { return m_nombreSQL; }
    // Positions start at 1 here, whereas m_campos counts from 0.
    CampoRef campo(int i) const { return campos.object<clsConexionCampo>(i); }

    // Consumes filas from the front and stops at the first column that fails, returning false. The
    // caller then leaves this table out, even if earlier columns had loaded.
    bool booCargarTabla(const QString& conexion, const QString& tabla, rt::Collection& filas)
    {
        campos.clear();
        m_campos.clear();
        strNombreConexion = conexion;
        strNombre = tabla;
        m_nombreSQL = u'[' + normal(strNombre) + u']';
        bool ok = true;
        while (ok && !filas.isEmpty()) {
            // Needed beside the trap's own result: a column can be refused without raising an
            // error.
            bool cargada = false;
            ok = rt::trap(QStringLiteral("Cargar Tabla"), [&] {
                auto c = std::make_shared<clsConexionCampo>();
                cargada = c->booCargarPropiedades(conexion, tabla, *filas.object<rt::Collection>(1));
                if (cargada) {
                    // The keyed collection comes first, so if it raises, the vector does not
                    // receive the column and the two still agree.
                    campos.add(c, c->strNombre);
                    m_campos.push_back(c);
                }
            }) && cargada;
            filas.remove(1);
        }
        // The start of every INSERT: it names all the columns, in order.
        m_cabeceraInsert = QStringLiteral("INSERT INTO ") + m_nombreSQL + QStringLiteral(" (");
        for (std::size_t i = 0; i < m_campos.size(); ++i) {
            if (i > 0)
                m_cabeceraInsert += kComa;
            m_cabeceraInsert += m_campos[i]->strNombreSQL();
        }
        // For a table T with columns A and B the opening reads "INSERT INTO [T] ([A], [B]) VALUES
        // (", and booGenerar adds only the values and the closing parenthesis. The values
        // therefore have to follow the order of m_campos.
        m_cabeceraInsert += QLatin1String(") VALUES (");
        // Every SELECT names all the columns too.
        m_nombresSelect.clear();
        for (const CampoRef& c : m_campos)
            agregarALista(m_nombresSelect, c->strNombreSQL(), kComa);
        return ok;
    }

    // Writes the text in a local and hands it over only on success, so a failed statement leaves
    // texto as it was.
    bool booGenerar(int tipo, rt::Collection& datos, clsgestorObjetos& gestor, QString& texto) const
    {
        static const QString titulos[] = {{}, QStringLiteral("Generar Insert"), QStringLiteral("Generar Update"),
                                          QStringLiteral("Generar Delete"), QStringLiteral("Generar Select")};
        QString local;
        const bool ok = rt::trap(titulos[tipo], [&] {
            if (tipo == kInsert) {
                // Literals are never blank, so every column has its value.
                local.reserve(m_cabeceraInsert.size() + qsizetype(m_campos.size()) * 16 + 1);
                local += m_cabeceraInsert;
                // Lives for one statement only, so an object found in one data set is never used
                // with another.
                clsConexionCampo::ObjetoHallado hallado;
                for (std::size_t i = 0; i < m_campos.size(); ++i) {
                    if (i > 0)
                        local += kComa;
                    m_campos[i]->anadirValorBAS(local, datos, gestor, &hallado);
                }
                local += u')';
                return;
            }
            if (tipo == kSelect) {
                // Only the key columns take values.
                QString claves;
                // With key A = 5 and a plain column B the result is "SELECT [A], [B] FROM [T]
                // WHERE [A]=5". Values of non-key columns are not looked up at all, so they may be
                // missing from the data set.
                for (const CampoRef& c : m_campos)
                    if (c->booClave)
                        agregarALista(claves, c->strNombreSQL() + u'=' + c->strValorBAS(datos, gestor), kAnd);
                local = QStringLiteral("SELECT ") + m_nombresSelect + QStringLiteral(" FROM ") + strNombreSQL()
                        + QStringLiteral(" WHERE ") + claves;
                return;
            }
            QString nombres, asignaciones, claves;
            nombres.reserve(campos.count() * 16);
            for (const CampoRef& c : m_campos) {
                const bool necesario = tipo != kSelect || c->booClave;
                // For UPDATE and DELETE every column gives its literal, so an error raised by any
                // column, key or not, fails the statement.
                const QString literal = necesario ? c->strValorBAS(datos, gestor) : QString();
                const QString& nombre = c->strNombreSQL();
                agregarALista(nombres, nombre, kComa);
                const QString asignacion = nombre + u'=' + literal;
                // Splits the assignments: with key A = 5 and B = 'x' an UPDATE becomes "UPDATE [T]
                // SET [B]='x' WHERE [A]=5", while a DELETE uses only the key part.
                if (c->booClave)
                    agregarALista(claves, asignacion, kAnd);
                else
                    agregarALista(asignaciones, asignacion, kComa);
            }
            const QString& t = strNombreSQL();
            switch (tipo) {
            case kUpdate:
                local = QStringLiteral("UPDATE ") + t + QStringLiteral(" SET ") + asignaciones + QStringLiteral(" WHERE ")
                        + claves;
                break;
            case kDelete: local = QStringLiteral("DELETE FROM ") + t + QStringLiteral(" WHERE ") + claves; break;
            default:
                local = QStringLiteral("SELECT ") + nombres + QStringLiteral(" FROM ") + t + QStringLiteral(" WHERE ")
                        + claves;
            }
        });
        if (ok)
            texto = local;
        return ok;
    }

    // Has no trap of its own: a refused operator, order column or direction raises, and the
    // manager's booGenerarCONSULTA turns that into false.
    void booGenerarCONSULTA(rt::Collection& valores, rt::Collection& orden, rt::Collection& where,
                            clsgestorObjetos& gestor, QString& sql) const
    {
        static const QStringList operadores{"=", "<>", "<", ">", "<=", ">=", "LIKE"};
        QString columnas, condiciones, textoOrden;
        for (int i = 1; i <= campos.count(); ++i)
            columnas = strAgregarALista(columnas, campo(i)->strNombreSQL(), kComa);
        for (const rt::Variant& v : where) {
            auto item = v.as<rt::Collection>();
            const QString nombre = item->item(QStringLiteral("CAMPO")).toText();
            const QString operador = rt::trim(item->item(QStringLiteral("OPERADOR")).toText()).toUpper();
            // The condition's name enters the text as it was given, so the column is looked up
            // first and the operator checked before anything is added.
            const CampoRef c = campos.object<clsConexionCampo>(nombre);
            if (!operadores.contains(operador))
                rt::throwError(rt::errInvalidCall, QStringLiteral("Operador no admitido '%1'").arg(operador));
            const QString literal = c->strValorBAS(valores, gestor);
            // An empty value drops its condition instead of comparing with NULL. A text that is
            // itself the word NULL comes quoted, so it does not match here and its condition
            // stays.
            if (literal != QLatin1String("NULL"))
                condiciones = strAgregarALista(condiciones, nombre + u' ' + operador + u' ' + literal, kAnd);
        }
        if (!condiciones.isEmpty())
            condiciones = QStringLiteral(" WHERE ") + condiciones;
        // The first element decides for the whole list: either all are items with CAMPO and
        // TIPO_ORDEN, or all are plain names sorted ascending.
        const bool items = !orden.isEmpty() && orden.item(1).isObject();
        for (const rt::Variant& v : orden) {
            QString nombre, direccion = QStringLiteral("ASC");
            if (items) {
                auto item = v.as<rt::Collection>();
                nombre = item->item(QStringLiteral("CAMPO")).toText();
                direccion = rt::trim(item->item(QStringLiteral("TIPO_ORDEN")).toText()).toUpper();
            } else {
                nombre = v.toText();
            }
            if (!campos.contains(rt::trim(nombre)))
                rt::throwError(rt::errInvalidCall, QStringLiteral("Campo de orden no admitido '%1'").arg(nombre));
            if (direccion != QLatin1String("ASC") && direccion != QLatin1String("DESC"))
                rt::throwError(rt::errInvalidCall, QStringLiteral("Sentido de orden no admitido '%1'").arg(direccion));
            // The direction goes on after each name has been joined: "A ASC" with B and DESC first
            // becomes "A ASC, B" and then "A ASC, B DESC".
            textoOrden = strAgregarALista(textoOrden, nombre, kComa) + u' ' + direccion;
        }
        if (!textoOrden.isEmpty())
            textoOrden = QStringLiteral(" ORDER BY ") + textoOrden;
        sql = rt::trim(QStringLiteral("SELECT DISTINCT ") + columnas + QStringLiteral(" FROM ") + strNombreSQL()
                       + condiciones + textoOrden);
    }

    // Each column is trapped on its own: a failure turns the result false, but the following
    // columns are still copied, so mem can be partly filled when this returns false.
    bool booBAS_MEM(const rt::Collection& fila, int desde, rt::Collection& mem, clsgestorObjetos& gestor) const
    {
        bool ok = true;
        // The object of the last column, for the next column of the same object; the values
        // of one object's consecutive columns are given to it in one block.
        QString nombreObjeto;
        rt::CollectionRef objeto;
        // Declared after objeto and so destroyed before it, because the block is built on the
        // collection that objeto refers to.
        std::optional<clsgestorObjetos::AsignacionEnBloque> bloque;
        for (std::size_t i = 0; i < m_campos.size(); ++i) {
            const CampoRef& c = m_campos[i];
            ok &= rt::trap(QStringLiteral("BAS->MEM"), [&] {
                // Row positions start at 1: with desde = 3 the table's first column is read from
                // position 4.
                const QString t = fila.item(desde + int(i) + 1).toText();
                // The conversion is chosen by the property's memory type, not by the column's
                // type, which only strBAS_MEM receives.
                const QString tipo = c->strTipoMemoria(gestor);
                const std::int32_t numero = c->lngNumero(gestor);
                if (!objeto || nombreObjeto != c->strObjeto) {
                    // The old block is closed before its object is let go. If the new object is
                    // then not found, objeto stays empty and the next column looks again instead
                    // of writing to the previous object.
                    bloque.reset();
                    objeto.reset();
                    objeto = mem.object<rt::Collection>(c->strObjeto);
                    nombreObjeto = c->strObjeto;
                    bloque.emplace(gestor, *objeto);
                }
                rt::Variant valor;
                if (tipo == QLatin1String("CUR"))
                    valor = curBAS_MEM_Currency(t, numero);
                else if (tipo == QLatin1String("LNG"))
                    valor = lngBAS_MEM(t, numero);
                else if (tipo == QLatin1String("BOO"))
                    valor = booBAS_MEM_Boolean(t);
                else if (tipo == QLatin1String("STR"))
                    valor = strBAS_MEM(t, numero, c->strTipo);
                else {
                    box(QStringLiteral("Error en el tipo de la propiedad '") + c->strPropiedad + QStringLiteral("' del objeto '")
                            + c->strObjeto + QStringLiteral("', el tipo '") + tipo + QStringLiteral("' no es tratable."),
                        QStringLiteral("Gestor de Conexiones SQL"));
                    // An unknown memory type is reported, yet the property is still assigned an
                    // empty text and the result is not turned false.
                    valor = QString();
                }
                bloque->asignar(c->strObjeto, c->strPropiedad, valor);
            });
        }
        bloque.reset();
        return ok;
    }

    // Gives the names with their brackets, the table under TABLA and its columns in order under
    // CAMPOS.
    rt::CollectionRef diseno() const
    {
        auto item = rt::newCollection();
        auto nombres = rt::newCollection();
        for (int i = 1; i <= campos.count(); ++i)
            nombres->add(campo(i)->strNombreSQL());
        item->add(strNombreSQL(), QStringLiteral("TABLA"));
        item->add(nombres, QStringLiteral("CAMPOS"));
        return item;
    }

private:
    std::vector<CampoRef> m_campos;  // the columns of `campos`, in order
    QString m_nombreSQL;
    QString m_cabeceraInsert;
    QString m_nombresSelect;
};
using TablaRef = std::shared_ptr<clsConexionTabla>;

// ---------------------------------------------------------------- one connection

namespace {

// Moves the leading rows whose first value (trimmed, upper-cased) is `nombre` into a new
// group, each without its first value.
rt::CollectionRef agrupar(rt::Collection& filas, const QString& nombre)
{
    auto grupo = rt::newCollection();
    while (!filas.isEmpty()) {
        // The row is held here before it leaves the list, because it is still needed for the new
        // group.
        auto fila = filas.object<rt::Collection>(1);
        // Stops at the first other name, so only neighbouring rows are joined: A, A, B, A would
        // give three groups. That is why the load asks for its rows ordered by connection and
        // table.
        if (normal(fila->item(1).toText()) != nombre)
            break;
        // The callers pass the normalised name of the first row, so at least one row goes with
        // every call and their loops come to an end.
        filas.remove(1);
        // Moves the next level's name to position 1: the table name after the connection's group,
        // the column name after the table's.
        fila->remove(1);
        grupo->add(fila);
    }
    return grupo;
}

} // namespace

// Keeps its tables both under their names and in a plain vector, the latter being the order in
// which a statement is written for each table.
class clsConexion : public rt::Object {
public:
    QString strNombre;
    rt::Collection tablas;
    std::vector<TablaRef> lista;  // the tables of `tablas`, in order

    TablaRef tabla(int i) const { return tablas.object<clsConexionTabla>(i); }

    // Stops at the first table that fails and returns false, upon which the manager does not add
    // the connection.
    bool booCargarConexion(const QString& nombre, rt::Collection& filas)
    {
        tablas.clear();
        lista.clear();
        strNombre = nombre;
        bool ok = true;
        while (ok && !filas.isEmpty()) {
            bool cargada = false;
            ok = rt::trap(QStringLiteral("Carga de Conexion"), [&] {
                const QString nombreTabla = normal(filas.object<rt::Collection>(1)->item(1).toText());
                auto grupo = agrupar(filas, nombreTabla);
                auto t = std::make_shared<clsConexionTabla>();
                cargada = t->booCargarTabla(strNombre, nombreTabla, *grupo);
                if (cargada) {
                    tablas.add(t, t->strNombre);
                    lista.push_back(t);
                }
            }) && cargada;
        }
        return ok;
    }

    // The one table of a connection that must have exactly one.
    TablaRef unica(const QString& mensaje) const
    {
        // A connection with no table is refused like one with several. The caller gets null after
        // the box and has to test for it.
        if (tablas.count() != 1) {
            box(mensaje, QStringLiteral("Desarrollo"));
            return nullptr;
        }
        return tabla(1);
    }
};
using ConexionRef = std::shared_ptr<clsConexion>;

// ---------------------------------------------------------------- the manager

clsGestorConexSQL::clsGestorConexSQL()
{
    // The order matters more than the names, since the load reads by position: the first two
    // values do the grouping and the other five are read by booCargarPropiedades.
    for (const char* c : {"CONEXION", "TABLA", "CAMPO", "CLAVE", "OBJETO", "PROPIEDAD", "TIPO_BAS"})
        m_campos.add(QString::fromLatin1(c));
    m_tablas.add(QStringLiteral("INTERFACES_BAS"));
    // Ordering by connection and table keeps each group's rows together. Ordering by column fixes
    // the sequence in which statements list the columns and booBAS_MEM expects a row's values.
    for (const char* c : {"CONEXION", "TABLA", "CAMPO"})
        m_orden.add(QString::fromLatin1(c));
}

bool clsGestorConexSQL::booCargarConexiones(InterfazAlmacenamiento& p_InterfazAlmacenamiento)
{
    // The old connections go before the store is asked, so a failed read leaves the manager with
    // none.
    m_conexiones.clear();
    rt::Collection filas;
    bool ok = false;
    // The trap's result is not needed: if the read raises, ok is still false and the loop is
    // skipped.
    rt::trap(QStringLiteral("Cargar Conexiones"), [&] {
        ok = p_InterfazAlmacenamiento.booRecuperarDatos(m_campos, m_tablas, m_opciones, m_orden, filas);
    });
    while (ok && !filas.isEmpty()) {
        bool cargada = false;
        ok = rt::trap(QStringLiteral("Cargar Conexiones"), [&] {
            const QString nombre = normal(filas.object<rt::Collection>(1)->item(1).toText());
            auto grupo = agrupar(filas, nombre);
            auto c = std::make_shared<clsConexion>();
            cargada = c->booCargarConexion(nombre, *grupo);
            // Only a connection that loaded whole is added. The first failure ends the load with
            // false, and the connections added before it stay.
            if (cargada)
                m_conexiones.add(c, c->strNombre);
        }) && cargada;
    }
    return ok;
}

// Adds one text per table as it goes. If the second of three tables fails, the result is false and
// sql already holds the first table's text.
bool clsGestorConexSQL::booGenerarSQL(const QString& conexion, rt::Collection& datos, clsgestorObjetos& gestor,
                                      rt::Collection& sql, int tipo)
{
    bool ok = false;
    rt::trap(QStringLiteral("Generar SQL"), [&] {
        const ConexionRef c = m_conexiones.object<clsConexion>(conexion);
        for (const TablaRef& t : c->lista) {
            QString texto;
            // Leaves only the trapped body; ok is still false at that point.
            if (!t->booGenerar(tipo, datos, gestor, texto))
                return;
            sql.add(texto);
        }
        ok = true;
    });
    return ok;
}

bool clsGestorConexSQL::booGenerarINSERT(const QString& p_strConexion, rt::Collection& p_Datos,
                                         clsgestorObjetos& p_GestorObjetos, rt::Collection& p_SQL)
{
    return booGenerarSQL(p_strConexion, p_Datos, p_GestorObjetos, p_SQL, kInsert);
}

bool clsGestorConexSQL::booGenerarSELECT(const QString& p_strConexion, rt::Collection& p_Datos,
                                         clsgestorObjetos& p_GestorObjetos, rt::Collection& p_SQL)
{
    return booGenerarSQL(p_strConexion, p_Datos, p_GestorObjetos, p_SQL, kSelect);
}

bool clsGestorConexSQL::booGenerarUPDATE(const QString& p_strConexion, rt::Collection& p_Datos,
                                         clsgestorObjetos& p_GestorObjetos, rt::Collection& p_SQL)
{
    return booGenerarSQL(p_strConexion, p_Datos, p_GestorObjetos, p_SQL, kUpdate);
}

bool clsGestorConexSQL::booGenerarDELETE(const QString& p_strConexion, rt::Collection& p_Datos,
                                         clsgestorObjetos& p_GestorObjetos, rt::Collection& p_SQL)
{
    return booGenerarSQL(p_strConexion, p_Datos, p_GestorObjetos, p_SQL, kDelete);
}

bool clsGestorConexSQL::booGenerarCONSULTA(const QString& p_strConexion, rt::Collection& p_Valores,
                                           rt::Collection& p_CamposOrden, rt::Collection& p_CamposWhere,
                                           clsgestorObjetos& p_GestorObjetos, QString& p_strSQL)
{
    bool ok = false;
    rt::trap(QStringLiteral("Generar CONSULTA"), [&] {
        const ConexionRef c = m_conexiones.object<clsConexion>(p_strConexion);
        const TablaRef t = c->unica(QStringLiteral("Solo pueden efectuarse consultas sobre conexiones con una sola tabla."));
        if (!t)
            return;
        // Emptied only once the connection has passed the one-table test, so a refused connection
        // leaves the caller's text as it was, while a later error leaves it empty.
        p_strSQL.clear();
        QString texto;
        t->booGenerarCONSULTA(p_Valores, p_CamposOrden, p_CamposWhere, p_GestorObjetos, texto);
        p_strSQL = texto;
        ok = true;
    });
    return ok;
}

rt::Variant clsGestorConexSQL::booBAS_MEM(const QString& p_strConexion, rt::Collection& p_BAS, rt::Collection& p_MEM,
                                          clsgestorObjetos& p_GestorObjetos)
{
    // An offset of 0 makes the first column read position 1.
    return booBAS_MEM(p_strConexion, p_BAS, 0, p_MEM, p_GestorObjetos);
}

rt::Variant clsGestorConexSQL::booBAS_MEM(const QString& p_strConexion, const rt::Collection& p_BAS, int p_intDesde,
                                          rt::Collection& p_MEM, clsgestorObjetos& p_GestorObjetos)
{
    bool ok = false;
    rt::trap(QStringLiteral("BAS->MEM"), [&] {
        const ConexionRef c = m_conexiones.object<clsConexion>(normal(p_strConexion));
        const TablaRef t =
            c->unica(QStringLiteral("Solo pueden efectuarse recuperaciones de datos conexiones con una sola tabla."));
        // unica has already shown its box when t is null, so the row is simply not read.
        ok = t && t->booBAS_MEM(p_BAS, p_intDesde, p_MEM, p_GestorObjetos);
    });
    // A single failed column is enough for the empty value, even though the others may already
    // have been copied.
    return ok ? rt::Variant(true) : rt::Variant();
}

bool clsGestorConexSQL::booColumnasSELECT(const QString& p_strConexion, QString& p_strTabla,
                                          QStringList& p_Columnas) const
{
    p_Columnas.clear();
    p_strTabla.clear();
    return rt::ignoreErrors([&] {
        const ConexionRef c = m_conexiones.object<clsConexion>(normal(p_strConexion));
        // The count is tested here instead of through unica, which would show a box; the raised
        // error only ends the body early.
        if (c->lista.size() != 1)
            rt::throwError(rt::errInvalidCall);
        const TablaRef& t = c->lista.front();
        // Both outputs were emptied beforehand, so for a connection refused above they come back
        // empty.
        p_strTabla = t->strNombreSQL();
        for (int i = 1; i <= t->campos.count(); ++i)
            p_Columnas << t->campo(i)->strNombreSQL();
    });
}

void clsGestorConexSQL::DiseñoBaseDatos(rt::Collection& p_Lista)
{
    const QString titulo = QStringLiteral("Diseño Base Datos");
    // Trapped apart from the tables below, each of which has its own trap too, so one failing
    // table does not keep the others off the list.
    rt::trap(titulo, [&] { p_Lista.clear(); });
    for (const rt::Variant& vc : m_conexiones) {
        auto c = vc.as<clsConexion>();
        for (int i = 1; i <= c->tablas.count(); ++i) {
            rt::trap(titulo, [&] {
                const TablaRef t = c->tabla(i);
                // External names are normalised and bracketed before comparing, so "clientes"
                // leaves out [CLIENTES]. The return skips just this table, not the whole listing.
                for (const rt::Variant& e : m_colTablasExternas)
                    if (u'[' + normal(e.toText()) + u']' == t->strNombreSQL())
                        return;
                p_Lista.add(t->diseno());
            });
        }
    }
}

QString clsGestorConexSQL::strNombreCampoBas(const QString& p_strConexion, const QString& p_StrObjeto,
                                             const QString& p_strPropiedad) const
{
    // An unknown connection, one without tables and a property with no column all give the same
    // empty text, and no box is shown here.
    try {
        const ConexionRef c = m_conexiones.object<clsConexion>(p_strConexion);
        const TablaRef t = c->tabla(1);
        for (int i = 1; i <= t->campos.count(); ++i) {
            const CampoRef campo = t->campo(i);
            // The stored names are upper case and the arguments are compared as given, so they
            // have to arrive trimmed and in upper case. If several columns map the property, the
            // first one wins.
            if (campo->strObjeto == p_StrObjeto && campo->strPropiedad == p_strPropiedad)
                return campo->strNombre;
        }
    } catch (...) {
    }
    return {};
}
