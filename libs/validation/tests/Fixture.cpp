/*
 * Builds the data that tests of the validation manager run on: code lists, error records and
 * blocks, and object definitions held in memory. DefinicionesPrueba expands a compact table into
 * full definition rows and serves them in place of a real store. Entorno loads those rows into an
 * object manager, then hands it to a validation manager together with the province and street-type
 * lists. Its objeto method creates business objects from the same definitions, so the definitions
 * must be loaded before any object is made.
 */
#include "Fixture.h"

#include "ErrorValidacion.h"

namespace fixture {

// The code is stored as text even when it is a number, since lista joins it to the row's key with
// asString.
rt::CollectionRef fila(const QString& codigo, const QString& cas, const QString& eus)
{
    auto f = rt::newCollection();
    f->add(codigo, QStringLiteral("CODIGO"));
    f->add(cas, QStringLiteral("DES_CAS"));
    f->add(eus, QStringLiteral("DES_EUS"));
    return f;
}

rt::CollectionRef lista(const std::vector<rt::CollectionRef>& filas)
{
    auto l = rt::newCollection();
    // Rows are keyed "K_" plus their code, so "CL" is found under "K_CL". This is also the key
    // form clsGestorErrores uses for its message list, so lista can build that too.
    for (const auto& f : filas)
        l->add(f, QStringLiteral("K_") + f->item(QStringLiteral("CODIGO")).asString());
    return l;
}

// Codes run from "1" to "52" without leading zeros, so the first key is "K_1" and not "K_01".
// Codes 1 and 20 have one name in both languages; the others differ, as in code 2 with "PROVINCIA
// 2" and "PROBINTZIA 2".
rt::CollectionRef provincias()
{
    std::vector<rt::CollectionRef> filas;
    for (int i = 1; i <= 52; ++i) {
        QString cas = QStringLiteral("PROVINCIA %1").arg(i);
        QString eus = QStringLiteral("PROBINTZIA %1").arg(i);
        if (i == 1)
            cas = eus = QStringLiteral("ARABA");
        else if (i == 20)
            cas = eus = QStringLiteral("GIPUZKOA");
        else if (i == 48)
            cas = QStringLiteral("VIZCAYA"), eus = QStringLiteral("BIZKAIA");
        filas.push_back(fila(QString::number(i), cas, eus));
    }
    return lista(filas);
}

// PZ has the same text in both languages, while CL and AV differ.
rt::CollectionRef siglas()
{
    return lista({fila("CL", "CALLE", "KALEA"), fila("AV", "AVENIDA", "ETORBIDEA"), fila("PZ", "PLAZA", "PLAZA")});
}

// Joins code, object and first field, for example "87 DECLARANTE CP". Without a first field the
// text ends in a space, which an expected value must include. The second field and the type are
// left out, so a comparison does not notice them.
QString resumen(const rt::Collection& r)
{
    return r.item(gesval::kCOD).toText() + QLatin1Char(' ') + r.item(gesval::kOBJ).toText() + QLatin1Char(' ') +
           r.item(gesval::kCMP1).toText();
}

// Keeps the order in which the records were appended, so comparing the lists also checks the order
// of the rules' steps. Each item must be a record collection, as the pointer is used untested.
QStringList resumenes(const rt::Collection& errores)
{
    QStringList l;
    for (const rt::Variant& v : errores)
        l << resumen(*v.as<rt::Collection>());
    return l;
}

// Uses the same keys in the same order as AgregarError in clsGesVal188, but the type is fixed to
// kGrave.
rt::CollectionRef registro(std::int32_t cod, const QString& obj, const QString& cmp1, const QString& cmp2)
{
    auto r = rt::newCollection();
    r->add(cod, gesval::kCOD);
    r->add(obj, gesval::kOBJ);
    r->add(cmp1, gesval::kCMP1);
    r->add(cmp2, gesval::kCMP2);
    r->add(gesval::kGrave, gesval::kTIP);
    return r;
}

// The record collection is added even when there are no records, because booExistenErrores and the
// writer read it at position 3.
rt::CollectionRef bloque(const QString& item1, const QString& item2, const std::vector<rt::CollectionRef>& registros)
{
    auto b = rt::newCollection();
    b->add(item1);
    b->add(item2);
    auto r = rt::newCollection();
    for (const auto& x : registros)
        r->add(x);
    b->add(r);
    return b;
}

} // namespace fixture

// ---- Object definitions -------------------------------------------------------------------

#include "clsGesVal188.h"
#include "clsgestorObjetos.h"

namespace fixture {

namespace {

// OBJETO|CAMPO|TIPO|OBLIGATORIO, in definition order within each kind.
const char* const kDefiniciones[] = {
    "PRESENTADOR|NIF|STR|S",        "PRESENTADOR|NOMBRE|STR|S",     "PRESENTADOR|SIGLAS|STR|N",
    "PRESENTADOR|VIA|STR|N",        "PRESENTADOR|NUMERO|LNG|N",     "PRESENTADOR|PROVINCIA|STR|N",
    "PRESENTADOR|CP|STR|N",         "PRESENTADOR|TIPO_CONTACTO|STR|N", "PRESENTADOR|NOM_CONTACTO|STR|N",
    "PRESENTADOR|TEL_CONTACTO|STR|N",
    "DECLARANTE|NIF|STR|S",         "DECLARANTE|NOMBRE|STR|S",      "DECLARANTE|SIGLAS|STR|N",
    "DECLARANTE|VIA|STR|N",         "DECLARANTE|NUMERO|LNG|N",      "DECLARANTE|LETRA|STR|N",
    "DECLARANTE|ESCALERA|STR|N",    "DECLARANTE|PISO|STR|N",        "DECLARANTE|MANO|STR|N",
    "DECLARANTE|PROVINCIA|STR|N",   "DECLARANTE|MUNICIPIO|STR|N",   "DECLARANTE|CP|STR|N",
    "DECLARANTE|TIPO_CONTACTO|STR|N", "DECLARANTE|NOM_CONTACTO|STR|N", "DECLARANTE|TEL_CONTACTO|STR|N",
    "PERCEPTOR|NIF|STR|S",          "PERCEPTOR|COD_REP|STR|N",      "PERCEPTOR|NOMBRE|STR|S",
    "PERCEPTOR|NOMBRE_REP|STR|S",   "PERCEPTOR|PROVINCIA|STR|N",    "PERCEPTOR|PROVINCIA_COD|LNG|N",
    "PERCEPTOR|EJ_DEVENGO|LNG|N",   "PERCEPTOR|MODALIDAD|LNG|N",    "PERCEPTOR|RDTOS_CAP_MOB|CUR|N",
    "PERCEPTOR|IMP_NOINT|CUR|N",    "PERCEPTOR|REDUCCIONES|CUR|N",  "PERCEPTOR|BASE_RET_IC|CUR|N",
    "PERCEPTOR|RET|CUR|N",          "PERCEPTOR|RET_IC|CUR|N",       "PERCEPTOR|GASTOS|BOO|N",
    "DEC_188|ENERO|CUR|N",          "DEC_188|FEBRERO|CUR|N",        "DEC_188|MARZO|CUR|N",
    "DEC_188|ABRIL|CUR|N",          "DEC_188|MAYO|CUR|N",           "DEC_188|JUNIO|CUR|N",
    "DEC_188|JULIO|CUR|N",          "DEC_188|AGOSTO|CUR|N",         "DEC_188|SEPTIEMBRE|CUR|N",
    "DEC_188|OCTUBRE|CUR|N",        "DEC_188|NOVIEMBRE|CUR|N",      "DEC_188|DICIEMBRE|CUR|N",
    "DEC_188|TOTAL|CUR|N",
    "OTROS|BASE_RET_IC_POS|CUR|N",  "OTROS|BASE_RET_IC_NEG|CUR|N",  "OTROS|RET_IC|CUR|N",
    "OTROS|TOT_PER_POS|LNG|N",      "OTROS|TOT_PER_NEG|LNG|N",
};

} // namespace

DefinicionesPrueba::DefinicionesPrueba()
{
    // The order here must match the values appended to each row below, one for one: lookups find a
    // column's index in this list and use it on the row.
    m_columnas = {"OBJETO", "ORDEN", "CAMPO", "DES_CAS", "DES_EUS", "TIPO", "OBLIGATORIO", "VAL_DEF",
                  "NUM", "TAG", "CONTADOR", "PARTIDA", "SUBPARTIDA", "TIPO_DATO", "DECIMALES", "TIPO_EXT",
                  "LON_EXT", "TIPO_SAL", "LON_SAL", "ADMITE_NEG", "CONTADOR_ALTERNATIVO", "MODALIDAD"};
    QString anterior;
    int orden = 0;
    for (const char* d : kDefiniciones) {
        const QStringList p = QString::fromLatin1(d).split(u'|');
        // Numbers the fields within each kind, starting again at 1 when the kind changes:
        // PRESENTADOR ends with TEL_CONTACTO at 10 and DECLARANTE begins with NIF at 1. This works
        // only while the rows of a kind stand together in the table.
        orden = p[0] == anterior ? orden + 1 : 1;
        anterior = p[0];
        m_filas.append({p[0], QString::number(orden), p[1], p[1], p[1], p[2], p[3], "", "0", "", "0", "0", "",
                        "TEXTO", "0", "", "0", "", "0", "N", "0", ""});
    }
}

// Changes the stored rows only, so it affects later calls of booRecuperarDatos and not results
// already handed out. A pair of object and field that does not exist changes nothing and gives no
// sign of it.
void DefinicionesPrueba::requerir(const QString& objeto, const QString& campo, bool requerida)
{
    const qsizetype columna = m_columnas.indexOf("OBLIGATORIO");
    for (QStringList& f : m_filas)
        if (f[0] == objeto && f[2] == campo)
            f[columna] = requerida ? "S" : "N";
}

// Only the list of wanted columns is used; the three unnamed collections are ignored, so no row is
// filtered out by them.
bool DefinicionesPrueba::booRecuperarDatos(rt::Collection& p_Campos, rt::Collection&, rt::Collection&,
                                           rt::Collection&, rt::Collection& p_Datos)
{
    // The rows stand in kind and definition order already; only distinct projections are kept.
    p_Datos.clear();
    QList<QStringList> vistas;
    for (const QStringList& f : m_filas) {
        QStringList v;
        // Values follow the order of the requested columns. Each name must be in m_columnas, since
        // indexOf gives -1 for an unknown one, which is no valid index.
        for (const rt::Variant& c : p_Campos)
            v.append(f[m_columnas.indexOf(c.toText())]);
        // Asking for OBJETO alone yields five rows, one per kind, instead of one per field.
        if (vistas.contains(v))
            continue;
        vistas.append(v);
        auto fila = rt::newCollection();
        // Added without a key, so the reader must take the values by position.
        for (const QString& x : v)
            fila->add(x);
        p_Datos.add(fila);
    }
    return true;
}

Entorno::Entorno() : gestor(std::make_shared<clsgestorObjetos>()), val(std::make_shared<clsGesVal188>())
{
    // The store lives only as long as this constructor. A test that needs other requirements has
    // to call requerir on a store of its own and load that into the manager.
    DefinicionesPrueba almacen;
    gestor->booCargarGestorObjetos(almacen);
    auto listas = rt::newCollection();
    listas->add(provincias(), "PROVINCIAS");
    listas->add(siglas(), "SIGLAS");
    // DECLARANTE takes the Retenedor place and DEC_188 the Declaracion place. No heading messages
    // are added, so strMensajeCabecera gives empty texts until a test calls AgregarMsg.
    val->booInicializar(gestor, listas, "PRESENTADOR", "DECLARANTE", "DEC_188", "PERCEPTOR", "OTROS", "Titulo");
}

Entorno::~Entorno() = default;

// The object is created from its definitions first and the given values are assigned over it, so a
// test names only the properties it cares about and the rest stay as booCrearObjeto left them.
rt::CollectionRef Entorno::objeto(const QString& tipo, const Valores& valores) const
{
    auto o = rt::newCollection();
    gestor->booCrearObjeto(tipo, *o);
    for (const auto& [propiedad, valor] : valores)
        gestor->AsignarValor(tipo, propiedad, valor, *o);
    return o;
}

} // namespace fixture
