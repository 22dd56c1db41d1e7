#include "Comprobador.h"

#include "GesMen_Mensajes.h"
#include "Nombres.h"
#include "clsGestorPantallas.h"
#include "runtime/MessageBox.h"
#include "runtime/LineIO.h"
#include "sqlite/Database.h"

#include <QFile>
#include <QTemporaryDir>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <map>

namespace comprobador {

QString carpetaPrograma() { return QStringLiteral(TESVA_PROGRAM_DIR_PATH); }
QString carpetaFuentes() { return QStringLiteral(TESVA_DATA_SOURCE_DIR); }

QString escribirFEnt(const QString& carpeta)
{
    QFile fuente(carpetaFuentes() + QStringLiteral("/ModImp/_PRN/F_ENT.TXT"));
    const QString ruta = carpeta + QStringLiteral("/F_ENT.TXT");
    if (!fuente.open(QIODevice::ReadOnly))
        return ruta;
    QStringList lineas = QString::fromUtf8(fuente.readAll()).split(u'\n');
    if (!lineas.isEmpty() && lineas.last().isEmpty())
        lineas.removeLast();
    rt::writeLines(ruta, lineas);
    return ruta;
}

namespace {

const QStringList kTipos = {"LNG", "CUR", "BOO", "STR"};
const QStringList kTiposDato = {"IMPORTE", "EPIGRAFE", "MARCA", "LOGICO", "CODIGO", "ENTERO", "ENTERO_EDIT",
                                "FECHA", "REAL", "PORCENTAJE", "TEXTO"};

// Rows of a statement on a database file opened read-only, values as texts.
std::vector<QStringList> filas(const QString& base, const QString& sql, const std::vector<rt::Variant>& valores = {})
{
    std::vector<QStringList> r;
    auto d = db::Database::open(base, false, true);
    auto c = d->query(sql, valores);
    while (c.next()) {
        QStringList f;
        for (int i = 0; i < c.fieldCount(); ++i)
            f << c.text(i);
        r.push_back(f);
    }
    return r;
}

bool esEntero(const QString& t)
{
    static const QRegularExpression re(QStringLiteral("^-?[0-9]+$"));
    return re.match(t.trimmed()).hasMatch();
}

// The counters a kind puts into a record: its own and those its tags ask to repeat.
std::map<int, QString> contadoresDe(const clsgestorObjetos& o, const QString& objeto)
{
    std::map<int, QString> r;
    rt::Collection props;
    o.ObtenerListaPropiedades(objeto, props);
    for (const rt::Variant& v : props) {
        const QString p = v.toText();
        const int c = o.lngContador(objeto, p);
        if (c > 0)
            r[c] = objeto + u'.' + p;
        for (const QString& item : o.strTag(objeto, p).split(u',')) {
            const QString t = item.trimmed();
            if (t.size() > 1 && t.startsWith(u'C') && esEntero(t.mid(1)))
                r[t.mid(1).toInt()] = objeto + u'.' + p + QStringLiteral(" (") + t + u')';
        }
    }
    return r;
}

} // namespace

void cargar(Gestores& g, const QString& bdl, const QString& bde, const QString& fEnt, QStringList& h)
{
    if (!g.bdl.booConectar(bdl, false, true))
        h << QStringLiteral("No se abre la base de lectura ") + bdl;
    if (!g.bde.booConectar(bde, false, true))
        h << QStringLiteral("No se abre la base de escritura ") + bde;
    if (!g.objetos.booCargarGestorObjetos(g.bdl))
        h << QStringLiteral("El gestor de objetos no carga OBJETOS");
    if (!g.sql.booCargarConexiones(g.bdl))
        h << QStringLiteral("El gestor SQL no carga INTERFACES_BAS");
    rt::Collection diseno;
    g.sql.DiseñoBaseDatos(diseno);
    if (!g.bde.booValidarDiseñoBaseDatos(diseno).asBoolean())
        h << QStringLiteral("La base de escritura no tiene el diseño de INTERFACES_BAS");
    for (const nombres::Lista& l : nombres::listas())
        if (!g.bdl.booAgregarLista(l.nombre, "CODIGO", l.numerica, "TXT_CAS", "TXT_EUS", "CODIGO", l.tabla, g.listas)
                 .asBoolean())
            h << QStringLiteral("No carga la lista ") + l.nombre;
    if (!g.ficheros.booFormatos_Cargar(fEnt))
        h << QStringLiteral("El procesador de ficheros no carga ") + fEnt;
}

void reglasObjetos(Gestores& g, QStringList& h)
{
    const clsgestorObjetos& o = g.objetos;
    QSet<int> partidas;
    for (const rt::Variant& def : o.Objetos()) {
        const QString objeto = def.as<clsDefinicionObjeto>() ? def.as<clsDefinicionObjeto>()->strNombre() : QString();
        rt::Collection props;
        o.ObtenerListaPropiedades(objeto, props);
        for (const rt::Variant& v : props) {
            const QString p = v.toText();
            const QString donde = objeto + u'.' + p;
            if (!kTipos.contains(o.strTipoMemoria(objeto, p)))
                h << donde + QStringLiteral(": tipo de memoria desconocido");
            if (!kTiposDato.contains(o.strTipoDato(objeto, p)))
                h << donde + QStringLiteral(": tipo de dato desconocido");
            // Read for every property by the generated statements and the record builders.
            if (o.lngNumero(objeto, p) <= 0)
                h << donde + QStringLiteral(": NUM sin longitud");
            o.lngContador(objeto, p);
            o.lngContadorAlternativo(objeto, p);
            o.lngLongitudExterna(objeto, p);
            o.lngLongitudSalida(objeto, p);
            const int partida = o.lngPartida(objeto, p);
            if (partida != 0 && partidas.contains(partida))
                h << donde + QStringLiteral(": partida repetida ") + QString::number(partida);
            partidas.insert(partida);
            const QString tag = o.strTag(objeto, p);
            if (tag.contains(QStringLiteral("IMP"))) {
                // Amounts go to the data file with two implied decimals.
                if (o.strTipoMemoria(objeto, p) != u"CUR" || o.intDecimales(objeto, p) != 2)
                    h << donde + QStringLiteral(": IMP sin dos decimales");
            }
        }
    }
}

void reglasMapeos(const QString& bdl, Gestores& g, QStringList& h)
{
    const auto filasMapeo = filas(bdl, QStringLiteral(
        "SELECT CONEXION, TABLA, CAMPO, CLAVE, OBJETO, PROPIEDAD, TIPO_BAS FROM INTERFACES_BAS"));
    std::map<QString, QSet<QString>> tablasPorConexion;
    std::map<QString, int> claves;
    for (const QStringList& f : filasMapeo) {
        const QString con = f[0].toUpper(), tabla = f[1].toUpper(), obj = f[4], prop = f[5], tipo = f[6];
        tablasPorConexion[con].insert(tabla);
        if (f[3].trimmed().toUpper() == u"S")
            ++claves[con];
        const QString donde = con + u'.' + tabla + u'.' + f[2];
        if (obj != obj.toUpper() || prop != prop.toUpper())
            h << donde + QStringLiteral(": objeto o propiedad no en mayúsculas");
        const QString mem = g.objetos.strTipoMemoria(obj, prop);
        if (mem.isEmpty())
            h << donde + QStringLiteral(": la propiedad ") + obj + u'.' + prop + QStringLiteral(" no existe");
        else if ((tipo == u"NUM") != (mem == u"LNG" || mem == u"CUR"))
            h << donde + QStringLiteral(": TIPO_BAS ") + tipo + QStringLiteral(" para una propiedad ") + mem;
    }
    for (const nombres::Mapeo& m : nombres::mapeos()) {
        const auto it = tablasPorConexion.find(m.conexion);
        if (it == tablasPorConexion.end())
            h << QStringLiteral("Falta la conexión ") + m.conexion;
        else if (it->second != QSet<QString>{m.tabla})
            h << QStringLiteral("La conexión ") + m.conexion + QStringLiteral(" no cubre solo la tabla ") + m.tabla;
        if (claves[m.conexion] == 0)
            h << QStringLiteral("La conexión ") + m.conexion + QStringLiteral(" no tiene clave");
    }
}

void reglasListas(Gestores& g, QStringList& h)
{
    for (const nombres::Lista& l : nombres::listas()) {
        const rt::Variant* v = g.listas.find(QString::fromUtf8(l.nombre));
        if (!v || !v->as<rt::Collection>() || v->as<rt::Collection>()->count() == 0) {
            h << QStringLiteral("Lista vacía o ausente: ") + l.nombre;
            continue;
        }
        auto lista = v->as<rt::Collection>();
        for (const rt::Variant& e : *lista) {
            auto el = e.as<rt::Collection>();
            if (el->item(QStringLiteral("DES_CAS")).toText().trimmed().isEmpty()
                || el->item(QStringLiteral("DES_EUS")).toText().trimmed().isEmpty())
                h << QStringLiteral("Lista ") + l.nombre + QStringLiteral(": código sin texto ") +
                         el->item(QStringLiteral("CODIGO")).toText();
        }
        if (l.numerica) {
            // Looked up by position: the codes run from 1 without gaps.
            for (int i = 1; i <= lista->count(); ++i)
                if (!lista->contains(QStringLiteral("K_") + QString::number(i)))
                    h << QStringLiteral("Lista ") + l.nombre + QStringLiteral(": falta el código ") + QString::number(i);
        }
    }
    auto prov = g.listas.find(QStringLiteral("PROVINCIAS"));
    if (prov && prov->as<rt::Collection>()) {
        auto p = prov->as<rt::Collection>();
        if (p->count() != 52)
            h << QStringLiteral("PROVINCIAS no tiene 52 provincias");
        for (const rt::Variant& e : *p) {
            auto el = e.as<rt::Collection>();
            for (const char* c : {"DES_CAS", "DES_EUS"}) {
                const QString t = el->item(QString::fromUtf8(c)).toText();
                if (t != t.toUpper())
                    h << QStringLiteral("PROVINCIAS: texto no en mayúsculas ") + t;
            }
        }
        const rt::Variant* v48 = p->find(QStringLiteral("K_48"));
        if (!v48 || v48->as<rt::Collection>()->item(QStringLiteral("DES_CAS")).toText() != u"VANTORA"
            || v48->as<rt::Collection>()->item(QStringLiteral("DES_EUS")).toText() != u"VANTORA")
            h << QStringLiteral("PROVINCIAS: la 48 no es VANTORA en las dos lenguas");
    }
    auto meses = g.listas.find(QStringLiteral("MESES"));
    if (meses && meses->as<rt::Collection>()) {
        int n = 0;
        for (const rt::Variant& e : *meses->as<rt::Collection>())
            if (e.as<rt::Collection>()->item(QStringLiteral("CODIGO")).toText().toInt() != ++n)
                h << QStringLiteral("MESES no está en el orden de los meses");
        if (n != 12)
            h << QStringLiteral("MESES no tiene doce meses");
    }
    static const int kErrores[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 30, 34, 35, 43, 45, 47, 48, 49, 50, 53, 54, 56, 57, 58,
                                   62, 63, 65, 66, 67, 68, 85, 86, 87, 88, 89, 91, 92, 93, 96, 97, 99, 100, 101,
                                   102, 103, 104, 105};
    auto errores = g.listas.find(QStringLiteral("ERRORES"));
    for (int e : kErrores)
        if (!errores || !errores->as<rt::Collection>()->contains(QStringLiteral("K_") + QString::number(e)))
            h << QStringLiteral("ERRORES: falta el código ") + QString::number(e);
}

void reglasFormatos(Gestores& g, QStringList& h)
{
    for (const nombres::Combinacion& c : nombres::combinaciones()) {
        // The kinds of one record put their values side by side: every counter once.
        std::map<int, QString> todos;
        for (const QString& objeto : c.objetos)
            for (const auto& [n, quien] : contadoresDe(g.objetos, objeto)) {
                if (todos.count(n))
                    h << QStringLiteral("Registro ") + c.formato + QStringLiteral(": el contador ") + QString::number(n) +
                             QStringLiteral(" es de ") + todos[n] + QStringLiteral(" y de ") + quien;
                todos[n] = quien;
            }
        const rt::Variant* f = g.ficheros.colFormatos().find(QString::fromUtf8(c.formato));
        if (!f) {
            h << QStringLiteral("F_ENT.TXT no define el registro ") + c.formato;
            continue;
        }
        for (const rt::Variant& e : f->as<ClsFormato>()->colCampos()) {
            auto campo = e.as<ClsCampo>();
            if (!campo)
                continue;
            if (campo->lngContador() != 0 && !todos.count(campo->lngContador()))
                h << QStringLiteral("Registro ") + c.formato + QStringLiteral(": ningún objeto da el contador ") +
                         QString::number(campo->lngContador()) + QStringLiteral(" del campo ") + campo->strNombreCampo();
        }
    }
    // The import compares these two fields, and finds the expenses amount by its counter.
    auto contadorCampo = [&](const char* formato, const char* nombre) {
        return g.ficheros.lngContadorCampo(QString::fromUtf8(formato), QString::fromUtf8(nombre));
    };
    if (contadorCampo("1", "NIF_DECLARANTE") != 103 || contadorCampo("2", "NIF_DECLARANTE") != 203)
        h << QStringLiteral("El NIF del declarante no va en los contadores 103 y 203");
    if (g.objetos.lngContador(QStringLiteral("PERCEPTOR"), QStringLiteral("GASTOS")) != contadorCampo("3", "GASTOS"))
        h << QStringLiteral("GASTOS no tiene el contador del campo de gastos");
    // The print module splits the records into its own objects: each one it names is defined
    // in its object file, when that file is part of the data.
    QFile pro(carpetaFuentes() + QStringLiteral("/ModImp/_PRN/OBJ_PRO.TXT"));
    if (pro.open(QIODevice::ReadOnly)) {
        QSet<QString> definidas;
        for (const QString& l : QString::fromUtf8(pro.readAll()).split(u'\n')) {
            const QStringList f = l.split(u'|');
            if (f.size() > 3)
                definidas.insert(f[0].trimmed().toUpper() + u'.' + f[2].trimmed().toUpper());
        }
        for (const rt::Variant& v : g.ficheros.colFormatos())
            for (const rt::Variant& e : v.as<ClsFormato>()->colCampos()) {
                auto campo = e.as<ClsCampo>();
                if (campo && !campo->strObjeto().isEmpty()
                    && !definidas.contains(campo->strObjeto() + u'.' + campo->strPropiedad()))
                    h << QStringLiteral("OBJ_PRO.TXT no define ") + campo->strObjeto() + u'.' + campo->strPropiedad() +
                             QStringLiteral(" del registro ") + v.as<ClsFormato>()->strNombre();
            }
    }
    for (const char* f : {"0", "1", "2"}) {
        const rt::Variant* v = g.ficheros.colFormatos().find(QString::fromUtf8(f));
        if (v && v->as<ClsFormato>()->lnglongitud() != 250)
            h << QStringLiteral("El registro ") + f + QStringLiteral(" no tiene 250 posiciones");
    }
}

void reglasMensajes(const QString& bdl, QStringList& h)
{
    // Through the message manager, as the main program reads them.
    GesMen::clsGestorMensajes gestor;
    if (!gestor.booInicializar(bdl, QStringLiteral("CON"), QStringLiteral("CON")))
        h << QStringLiteral("El gestor de mensajes no carga el grupo CON");
    for (const QString& grupo : nombres::gruposMensajes()) {
        const auto numeros = filas(bdl, QStringLiteral("SELECT CODIGO FROM MENSAJES WHERE OBJETO = ?"), {rt::Variant(grupo)});
        if (numeros.empty())
            h << QStringLiteral("El grupo de mensajes ") + grupo + QStringLiteral(" está vacío");
        for (const QStringList& n : numeros)
            for (const char* idioma : {"C", "E"})
                if (gestor.strMensaje(grupo, n[0].toInt(), QString::fromUtf8(idioma)).trimmed().isEmpty())
                    h << QStringLiteral("El gestor de mensajes no da ") + grupo + u' ' + n[0] + u' ' + idioma;
    }
    for (const nombres::Mensaje& m : nombres::mensajes()) {
        const auto f = filas(bdl, QStringLiteral("SELECT TXT_CAS, TXT_EUS FROM MENSAJES WHERE OBJETO = ? AND CODIGO = ?"),
                             {rt::Variant(m.grupo), rt::Variant(std::int32_t(m.numero))});
        if (f.size() != 1 || f[0][0].trimmed().isEmpty() || f[0][1].trimmed().isEmpty())
            h << QStringLiteral("Falta el mensaje ") + m.grupo + u' ' + QString::number(m.numero);
    }
}

void reglasPantallas(const QString& bdl, Gestores& g, QStringList& h)
{
    clsGestorPantallas pantallas;
    if (!pantallas.booCargarGestorPantallas(&g.bdl))
        h << QStringLiteral("El gestor de pantallas no carga sus tablas");
    for (const QStringList& f : filas(bdl, QStringLiteral("SELECT PANTALLA, OBJETO, PROPIEDAD, FORMATO FROM INTERFACES_PAN"))) {
        const QString donde = f[0] + u'.' + f[1] + u'.' + f[2];
        const QString mem = g.objetos.strTipoMemoria(f[1], f[2]);
        if (mem.isEmpty())
            h << donde + QStringLiteral(": la propiedad no existe");
        const auto fto = filas(bdl, QStringLiteral("SELECT FORMATO_GENERICO, SEPARADORES_MILES, PUNTO_COMA, DECIMALES"
                                                   " FROM INTERFACES_PAN_FORMATOS WHERE FORMATO = ?"), {rt::Variant(f[3])});
        if (fto.size() != 1) {
            h << donde + QStringLiteral(": formato desconocido ") + f[3];
            continue;
        }
        if (mem == u"LNG" && fto[0][1] == u"S")
            h << donde + QStringLiteral(": separador de miles en un número entero");
        if (mem == u"CUR" && fto[0][2] != u"S")
            h << donde + QStringLiteral(": importe sin PUNTO_COMA");
    }
    for (const nombres::Enlace& e : nombres::enlaces()) {
        const auto f = filas(bdl, QStringLiteral("SELECT OBJETO, PROPIEDAD FROM INTERFACES_PAN WHERE PANTALLA = ? AND CONTROL = ?"
                                                 " AND INDICE = ?"),
                             {rt::Variant(e.pantalla), rt::Variant(e.control), rt::Variant(std::int32_t(e.indice))});
        if (f.size() != 1 || f[0][0] != QString::fromUtf8(e.objeto)
            || (e.propiedad && f[0][1] != QString::fromUtf8(e.propiedad)))
            h << QStringLiteral("INTERFACES_PAN: ") + e.pantalla + u'.' + e.control + u'(' + QString::number(e.indice) +
                     QStringLiteral(") no muestra ") + e.objeto + u'.' + (e.propiedad ? e.propiedad : "");
    }
    for (const nombres::Rotulo& r : nombres::rotulos())
        for (int i : r.indices)
            if (filas(bdl, QStringLiteral("SELECT 1 FROM DEFINICIONES_PAN WHERE PANTALLA = ? AND CONTROL = ? AND INDICE = ?"
                                          " AND DES_CAS <> '' AND DES_EUS <> ''"),
                      {rt::Variant(r.pantalla), rt::Variant(r.control), rt::Variant(std::int32_t(i))}).empty())
                h << QStringLiteral("DEFINICIONES_PAN: ") + r.pantalla + u'.' + r.control + u'(' + QString::number(i) +
                         QStringLiteral(") sin texto");
    static const char* const kPantallas[] = {"MDI", "F_ATTCON", "F_RETENEDOR", "F_DECLARACION188", "F_PERCEPTOR",
                                             "F_PRESENTADOR", "F_RETENEDOR_LISTA", "F_PERCEPTOR_LISTA", "F_NIF",
                                             "F_CONSULTAS", "F_ORDENAR_CONSULTA"};
    for (const char* p : kPantallas)
        if (filas(bdl, QStringLiteral("SELECT 1 FROM DEFINICIONES_PAN WHERE PANTALLA = ? AND TIPOCONTROL = 'FORM'"),
                  {rt::Variant(p)}).empty())
            h << QStringLiteral("La pantalla ") + p + QStringLiteral(" no tiene título");
}

void reglasPosteriores(const QString& carpeta, Gestores& g, QStringList& h)
{
    const QString bdl = carpeta + QStringLiteral("/TESVA_BDL.MDB"), bde = carpeta + QStringLiteral("/TESVA_BDE.MDB");
    auto columnasDe = [&](const QString& base, const QString& tabla) {
        try {
            return db::Database::open(base, false, true)->fieldNames(tabla);
        } catch (...) {
            return QStringList();
        }
    };
    // Lists: every column comes from its source; the keys and totals the list windows use.
    std::map<QString, QSet<QString>> origenes;
    for (const QStringList& f : filas(bdl, QStringLiteral("SELECT dgNombre, dgOrigenDato, dgTabla, dgClave, dgTipoDato FROM DefGListas"))) {
        if (!columnasDe(bde, f[2]).contains(f[1], Qt::CaseInsensitive))
            h << QStringLiteral("DefGListas ") + f[0] + QStringLiteral(": ") + f[2] + QStringLiteral(" no tiene ") + f[1];
        if (origenes[f[0]].contains(f[1]))
            h << QStringLiteral("DefGListas ") + f[0] + QStringLiteral(": columna repetida ") + f[1];
        origenes[f[0]].insert(f[1] + (f[3] == u"X" ? QStringLiteral("|X") : QString()) + (f[4] == u"IMP" ? QStringLiteral("|IMP") : QString()));
        origenes[f[0]].insert(f[1]);
    }
    const std::pair<const char*, const char*> columnasLista[] = {
        {"LST01_ITEM", "C010_NIF|X"}, {"LST01_ITEM", "C020_NOMBRE"}, {"LST02_ITEM", "NIF|X"}, {"LST02_ITEM", "COD_REP|X"},
        {"LST02_ITEM", "COD_PER|X"}, {"LST02_ITEM", "NOMBRE"}, {"LST02_ITEM", "BASE_RET_IC|IMP"},
        {"LST02_ITEM", "RET_IC|IMP"}, {"LST02_ITEM", "NIF_DEC"}};
    for (const auto& [lista, columna] : columnasLista)
        if (!origenes[lista].contains(columna))
            h << QStringLiteral("DefGListas ") + lista + QStringLiteral(" no tiene ") + columna;
    // Queries: criteria and result columns exist in both language forms of the source.
    for (const char* fuente : {"LST04_CAS", "LST04_EUS"}) {
        const QStringList cols = columnasDe(bde, fuente);
        for (const char* t : {"CONSULTA_CAMPOS_SELECCION", "CONSULTA_CAMPOS_SALIDA"})
            for (const QStringList& f : filas(bdl, QStringLiteral("SELECT NOMBRE_BD FROM ") + t))
                if (!cols.contains(f[0], Qt::CaseInsensitive))
                    h << QString::fromUtf8(t) + QStringLiteral(": ") + fuente + QStringLiteral(" no tiene ") + f[0];
    }
    for (const QStringList& f : filas(bdl, QStringLiteral("SELECT S.INDICE FROM CONSULTA_CAMPOS_SELECCION AS S WHERE NOT EXISTS"
                                                         " (SELECT 1 FROM INTERFACES_PAN AS I WHERE I.PANTALLA = S.NOMBRE_PANTALLA"
                                                         " AND I.CONTROL = 'Txt' AND I.INDICE = S.INDICE)")))
        h << QStringLiteral("CONSULTA_CAMPOS_SELECCION: no hay caja Txt(") + f[0] + u')';
    int anchura = 1;
    QSet<QString> visibles;
    for (const QStringList& f : filas(bdl, QStringLiteral("SELECT NOMBRE_BD, ANCHURA_IMP, INVISIBLE FROM CONSULTA_CAMPOS_SALIDA"
                                                         " WHERE NOMBRE_PANTALLA = 'F_CONSULTAS'")))
        if (f[2].trimmed().isEmpty()) {
            anchura += f[1].toInt() + 1;
            visibles.insert(f[0]);
        }
    if (anchura > 170)
        h << QStringLiteral("CONSULTA_CAMPOS_SALIDA: la fila impresa pasa de 170 caracteres");
    if (!visibles.contains(QStringLiteral("BASE_RET_IC")) || !visibles.contains(QStringLiteral("RET_IC")))
        h << QStringLiteral("CONSULTA_CAMPOS_SALIDA: BASE_RET_IC y RET_IC deben verse");
    // Presentation list: its fields come from LST03; the combos name its fields.
    const QStringList lst03 = columnasDe(bde, QStringLiteral("LST03"));
    QSet<QString> camposPresentacion;
    for (const QStringList& f : filas(bdl, QStringLiteral("SELECT CAMPO, CAMPO_TABLA_CAS, CAMPO_TABLA_EUS FROM PRESENTACION_CAMPOS"))) {
        camposPresentacion.insert(f[0]);
        for (int i : {1, 2})
            if (!lst03.contains(f[i], Qt::CaseInsensitive))
                h << QStringLiteral("PRESENTACION_CAMPOS: LST03 no tiene ") + f[i];
    }
    for (const QStringList& f : filas(bdl, QStringLiteral("SELECT CAMPO_CODIGO, CAMPO_DESCRIPCION FROM PRESENTACION_COMBOS")))
        for (const QString& c : f)
            if (!camposPresentacion.contains(c))
                h << QStringLiteral("PRESENTACION_COMBOS: campo desconocido ") + c;
    // Import entities and viewer record types are layouts of F_ENT.TXT.
    QSet<QString> entidades;
    for (const QStringList& f : filas(bdl, QStringLiteral("SELECT ENTIDAD, TIPO_REGISTRO, PADRE FROM IMPORTACION_ENTIDADES"))) {
        entidades.insert(f[0]);
        if (!g.ficheros.colFormatos().contains(f[1]))
            h << QStringLiteral("IMPORTACION_ENTIDADES: ") + f[0] + QStringLiteral(" usa un registro desconocido ") + f[1];
    }
    if (entidades != QSet<QString>{"DECLARANTE", "PERCEPTOR", "GASTOS"})
        h << QStringLiteral("IMPORTACION_ENTIDADES no son DECLARANTE, PERCEPTOR y GASTOS");
    const QString visor = carpeta + QStringLiteral("/Visor.MDB");
    for (const QStringList& f : filas(visor, QStringLiteral("SELECT TIPO_REG, PADRE_COLECTIVA, PADRE_INDIVIDUAL, CAMPO_CONTENIDO"
                                                           " FROM VISOR_REGISTROS_TRATABLES"))) {
        const rt::Variant* fto = g.ficheros.colFormatos().find(f[0]);
        if (!fto || !fto->as<ClsFormato>()->colCampos().contains(f[3]))
            h << QStringLiteral("VISOR_REGISTROS_TRATABLES: ") + f[0] + u'.' + f[3] + QStringLiteral(" no está en F_ENT.TXT");
        for (int i : {1, 2})
            if (f[i] != u"RAIZ" && !g.ficheros.colFormatos().contains(f[i]))
                h << QStringLiteral("VISOR_REGISTROS_TRATABLES: padre desconocido ") + f[i];
    }
    for (const nombres::Codigo& c : nombres::codigos()) {
        const auto f = filas(carpeta + u'/' + QString::fromUtf8(c.base),
                             QStringLiteral("SELECT DES_CAS, DES_EUS FROM %1 WHERE %2 = ?").arg(c.tabla, c.columna),
                             {rt::Variant(c.codigo)});
        if (f.size() != 1 || f[0][0].isEmpty() || f[0][1].isEmpty())
            h << QString::fromUtf8(c.tabla) + QStringLiteral(": falta el mensaje ") + c.codigo;
    }
}

void reglasNombres(const QString& carpeta, Gestores& g, QStringList& h)
{
    for (const nombres::Tabla& t : nombres::tablas()) {
        const QString base = carpeta + u'/' + QString::fromUtf8(t.base);
        QStringList columnas;
        try {
            columnas = db::Database::open(base, false, true)->fieldNames(QString::fromUtf8(t.nombre));
        } catch (...) {
            h << QStringLiteral("Falta la tabla ") + t.nombre + QStringLiteral(" en ") + t.base;
            continue;
        }
        for (const QString& c : QString::fromUtf8(t.columnas).split(u','))
            if (!columnas.contains(c, Qt::CaseInsensitive))
                h << QStringLiteral("Falta la columna ") + t.nombre + u'.' + c + QStringLiteral(" en ") + t.base;
    }
    for (const nombres::Propiedad& p : nombres::propiedades())
        if (g.objetos.strTipoMemoria(p.objeto, p.campo) != QString::fromUtf8(p.tipo))
            h << QStringLiteral("La propiedad ") + p.objeto + u'.' + p.campo + QStringLiteral(" no es de tipo ") + p.tipo;
    for (const nombres::Campo& c : nombres::campos()) {
        const rt::Variant* f = g.ficheros.colFormatos().find(QString::fromUtf8(c.formato));
        if (!f || !f->as<ClsFormato>()->colCampos().contains(QString::fromUtf8(c.campo)))
            h << QStringLiteral("F_ENT.TXT: falta el campo ") + c.campo + QStringLiteral(" del registro ") + c.formato;
    }
}

QStringList comprobar(const QString& carpeta)
{
    QStringList h;
    rt::ScopedRecordingBoxes cajas;
    {
        Gestores g;
        const QString bdl = carpeta + QStringLiteral("/TESVA_BDL.MDB");
        QTemporaryDir tmp;
        cargar(g, bdl, carpeta + QStringLiteral("/TESVA_BDE.MDB"), escribirFEnt(tmp.path()), h);
        reglasObjetos(g, h);
        reglasMapeos(bdl, g, h);
        reglasListas(g, h);
        reglasFormatos(g, h);
        reglasMensajes(bdl, h);
        reglasPantallas(bdl, g, h);
        reglasNombres(carpeta, g, h);
        reglasPosteriores(carpeta, g, h);
    }
    for (const rt::Box& b : cajas->shown())
        h << QStringLiteral("Caja \"") + b.title + QStringLiteral("\": ") + b.text;
    return h;
}

} // namespace comprobador
