#include "ModImpChecker.h"

#include "ClsProcesadorImpresion.h"
#include "GesMI_InterfazAlmac.h"
#include "GesMI_Mensajes.h"
#include "GesMI_Parametros.h"
#include "GestorXML.h"
#include "ProcesadorFicheros.h"
#include "clsgestorObjetos.h"

#include "sqlite/Database.h"
#include "runtime/Folders.h"
#include "runtime/LineIO.h"
#include "runtime/MessageBox.h"

#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <map>

namespace modimp {

namespace {

// The kinds and memory types of every property the print module names.
const char* const kPersona[][2] = {{"SIGLAS", "STR"}, {"VIA", "STR"},      {"NUMERO", "LNG"},
                                   {"LETRA", "STR"},  {"ESCALERA", "STR"}, {"PISO", "STR"},
                                   {"CP", "LNG"},     {"MUNICIPIO", "STR"}, {"PROVINCIA", "STR"},
                                   {"PROVINCIA_COD", "LNG"}, {"NOM_CONTACTO", "STR"}, {"TEL_CONTACTO", "LNG"}};

std::vector<Nombre> construirTabla()
{
    std::vector<Nombre> t = {
        // Objects and properties.
        {"OBJ", "PRESENTADOR", "NIF_PRE_0", "STR"}, {"OBJ", "PRESENTADOR", "NIF_PRE_6", "STR"},
        {"OBJ", "PRESENTADOR", "NOMBRE_PRE", "STR"}, {"OBJ", "PRESENTADOR", "REF_6", "STR"},
        {"OBJ", "PRESENTADOR", "TOT_PERCEPTORES", "LNG"}, {"OBJ", "PRESENTADOR", "TOT_RETENEDORES", "LNG"},
        {"OBJ", "PRESENTADOR", "EJERCICIO_0", "LNG"}, {"OBJ", "PRESENTADOR", "EJERCICIO_6", "LNG"},
        {"OBJ", "PRESENTADOR", "IMP_FIRMA", "STR"}, {"OBJ", "PRESENTADOR", "PUERTA", "STR"},
        {"OBJ", "PRESENTADOR", "BASE_RET_IC_POS", "CUR"}, {"OBJ", "PRESENTADOR", "RET_IC", "CUR"},
        {"OBJ", "PRESENTADOR", "BASE_RET_IC_NEG", "CUR"},
        {"OBJ", "PRESENTADOR", "FIRMA_LOC_6", "STR"}, {"OBJ", "PRESENTADOR", "FIRMA_DIA_6", "LNG"},
        {"OBJ", "PRESENTADOR", "FIRMA_MES_6", "STR"}, {"OBJ", "PRESENTADOR", "FIRMA_ANO_6", "LNG"},
        {"OBJ", "RETENEDOR", "NIF_RET_1", "STR"}, {"OBJ", "RETENEDOR", "NIF_RET_8", "STR"},
        {"OBJ", "RETENEDOR", "NOMBRE_RET_1", "STR"}, {"OBJ", "RETENEDOR", "NOMBRE_RET_8", "STR"},
        {"OBJ", "RETENEDOR", "REF_8", "STR"}, {"OBJ", "RETENEDOR", "ORIGEN_FIC", "STR"},
        {"OBJ", "RETENEDOR", "COMPLEMENTARIA", "STR"}, {"OBJ", "RETENEDOR", "SUSTITUTIVA", "STR"},
        {"OBJ", "RETENEDOR", "EJERCICIO_1", "LNG"}, {"OBJ", "RETENEDOR", "EJERCICIO_8", "LNG"},
        {"OBJ", "RETENEDOR", "MODELO_1", "LNG"}, {"OBJ", "RETENEDOR", "MANO", "STR"},
        {"OBJ", "DEC_188", "TOT_PER_POS", "LNG"}, {"OBJ", "DEC_188", "TOT_PER_NEG", "LNG"},
        {"OBJ", "DEC_188", "BASE_RET_IC_POS", "CUR"}, {"OBJ", "DEC_188", "RET_IC", "CUR"},
        {"OBJ", "DEC_188", "BASE_RET_IC_NEG", "CUR"}, {"OBJ", "DEC_188", "TOTAL", "CUR"},
        {"OBJ", "DEC_188", "FIRMA_LOC_8", "STR"}, {"OBJ", "DEC_188", "FIRMA_DIA_8", "LNG"},
        {"OBJ", "DEC_188", "FIRMA_MES_8", "STR"}, {"OBJ", "DEC_188", "FIRMA_ANO_8", "LNG"},
        {"OBJ", "DEC_188", "IMP_FIRMA", "STR"}, {"OBJ", "DEC_188", "EJ_ADMON", "STR"},
        {"OBJ", "DEC_188", "EJ_INTERESADO", "STR"}, {"OBJ", "DEC_188", "SELLO", "STR"},
        {"OBJ", "DEC_188", "VERSION", "STR"}, {"OBJ", "DEC_188", "CP_IMP", "STR"},
        {"OBJ", "DEC_188", "DEC_COMP", "STR"}, {"OBJ", "DEC_188", "DEC_SUST", "STR"},
        {"OBJ", "DEC_188", "INDIVIDUAL", "STR"}, {"OBJ", "DEC_188", "COL_RETENEDOR", "STR"},
        {"OBJ", "PERCEPTOR", "NIF_PER_2", "STR"}, {"OBJ", "PERCEPTOR", "NIF_REP_2", "STR"},
        {"OBJ", "PERCEPTOR", "NIF_RET_2", "STR"}, {"OBJ", "PERCEPTOR", "NOM_PER_2", "STR"},
        {"OBJ", "PERCEPTOR", "MODALIDAD", "LNG"}, {"OBJ", "PERCEPTOR", "EJ_DEVENGO", "LNG"},
        {"OBJ", "PERCEPTOR", "EJERCICIO_2", "LNG"}, {"OBJ", "PERCEPTOR", "COD_PRO", "LNG"},
        {"OBJ", "PERCEPTOR", "SIGNO_RDTOS", "STR"}, {"OBJ", "PERCEPTOR", "RDTOS_CAP_MOB", "CUR"},
        {"OBJ", "PERCEPTOR", "SIGNO_NO_INT", "STR"}, {"OBJ", "PERCEPTOR", "IMP_NOINT", "CUR"},
        {"OBJ", "PERCEPTOR", "REDUCCIONES", "CUR"}, {"OBJ", "PERCEPTOR", "SIGNO_BASE", "STR"},
        {"OBJ", "PERCEPTOR", "BASE_RET_IC", "CUR"}, {"OBJ", "PERCEPTOR", "RET", "CUR"},
        {"OBJ", "PERCEPTOR", "RET_IC", "CUR"},
        {"OBJ", "OTROS", "ORIGEN_FICHERO", "STR"}, {"OBJ", "OTROS", "SELLO", "STR"},
        {"OBJ", "OTROS", "DIR_ETIQUETA", "STR"}, {"OBJ", "OTROS", "TOTAL_REGISTROS", "LNG"},
        {"OBJ", "OTROS", "DISCO_DE_DISCOS", "STR"},
        {"OBJ", "INTERNET", "XML_EJERCICIO", "LNG"}, {"OBJ", "INTERNET", "XML_TOTAL_DEC", "LNG"},
        {"OBJ", "INTERNET", "XML_TOTAL_PERC", "LNG"},
        // Parameters, layouts, sections and pages.
        {"PAR", "F_DATOS", "", ""}, {"PAR", "F_ERRORES", "", ""}, {"PAR", "F_INTERNET", "", ""},
        {"PAR", "IDIOMA", "", ""}, {"PAR", "IMPRESORA", "", ""}, {"PAR", "TIPO_CARACTERES", "", ""},
        {"PAR", "COP_INT", "", ""}, {"PAR", "COP_ADM", "", ""}, {"PAR", "UNIDAD", "", ""},
        {"FMT", "F_PDF.TXT", "1", ""}, {"FMT", "F_PDF.TXT", "2", ""}, {"FMT", "F_LOG.TXT", "ERROR", ""},
        {"CAMPO", "F_LOG.TXT", "ERROR", "TIPO_ERROR"}, {"CAMPO", "F_LOG.TXT", "ERROR", "DESCRIPCION_ERROR"},
        {"XML", "RC", "HASH", ""}, {"XML", "RC", "FCREAC", ""}, {"XML", "RC", "HCREAC", ""},
        {"XML", "R0", "", ""}, {"XML", "RI", "", ""}, {"XML", "RP", "", ""},
        {"PAG", "18801", "", ""}, {"PAG", "18802", "", ""}, {"PAG", "18803", "", ""},
        {"PAG", "18804", "", ""}, {"PAG", "18805", "", ""}, {"PAG", "18811", "", ""},
    };
    for (const char* o : {"PRESENTADOR", "RETENEDOR"})
        for (const auto& p : kPersona)
            t.push_back({"OBJ", o, p[0], p[1]});
    for (const char* p : {"PDF_BMP_01", "PDF_BMP_02", "PDF_BMP_03", "PDF_BMP_04", "PDF_BMP_05", "PDF_BMP_06",
                          "PDF_BMP_07", "PDF_BMP_08"})
        t.push_back({"OBJ", "PDF188", p, "STR"});
    for (const char* p : {"XML_IDENTIFICADOR", "DESCTIPODECL_INTER", "XML_NIF", "XML_NOMBRE", "VERSION",
                          "XML_DOMI_DECL", "XML_PORTAL", "XML_ELEMS_DOMI_DECL", "XML_CP", "XML_PRESIND",
                          "XML_PRESPRESENT", "XML_PRESRET", "XML_NIFP", "XML_NOMP", "XML_TELEFONO", "XML_TELEFONOP",
                          "XML_COMPLEMENTARIA_DECL", "XML_SUSTITUTIVA", "XML_FIC_NOM", "XML_NOM_FIC_AJUSTADO",
                          "XML_FIC_FECHA", "XML_FIC_TAM"})
        t.push_back({"OBJ", "INTERNET", p, "STR"});
    for (const char* m : {"ENERO", "FEBRERO", "MARZO", "ABRIL", "MAYO", "JUNIO", "JULIO", "AGOSTO", "SEPTIEMBRE",
                          "OCTUBRE", "NOVIEMBRE", "DICIEMBRE"})
        t.push_back({"OBJ", "DEC_188", m, "CUR"});
    // Messages: code and type.
    const char* const men[] = {"080", "300", "301", "302", "303", "305", "306", "307", "780", "790", "800",
                               "810", "830", "840", "850", "860", "870", "880", "890", "900", "910"};
    const char* const avi[] = {"600", "760", "820", "826"};
    const char* const grv[] = {"010", "020", "030", "040", "050", "060", "070", "090", "100", "110", "130", "140",
                               "150", "160", "200", "230", "250", "260", "270", "290", "310", "320", "330", "340",
                               "350", "360", "370", "380", "390", "400", "420", "430", "440", "450", "460", "480",
                               "490", "500", "510", "520", "530", "540", "550", "560", "570", "580", "590", "610",
                               "620", "630", "640", "650", "660", "670", "680", "690", "700", "710", "720", "730",
                               "740", "750", "770", "816", "920", "930", "940", "950", "970", "980", "990"};
    for (const char* c : men) t.push_back({"MSG", c, "MEN", ""});
    for (const char* c : avi) t.push_back({"MSG", c, "AVI", ""});
    for (const char* c : grv) t.push_back({"MSG", c, "GRV", ""});
    return t;
}

QString clave(long n) { return QStringLiteral("K_") + QString::number(n); }

// A group of kinds whose values meet in one collection: a barcode line, a printed page or
// a block of the Internet file. `alternativo` takes the second counter; `partidas` adds the
// kind's box numbers as the barcode line does.
struct Parte {
    const char* objeto;
    bool alternativo = false;
};
struct Grupo {
    const char* nombre;
    bool fichero;  // filing-file texts (barcode lines) rather than print texts
    std::vector<Parte> partes;
    const char* partidas = nullptr;
};

const std::vector<Grupo>& grupos()
{
    static const std::vector<Grupo> g = {
        {"F_PDF 1", true, {{"RETENEDOR"}, {"DEC_188"}, {"OTROS"}, {"PRESENTADOR"}}, "DEC_188"},
        {"F_PDF 2", true, {{"PERCEPTOR"}}, "PERCEPTOR"},
        {"18811", false, {{"PRESENTADOR"}, {"DEC_188"}}},
        // The taxpayer's exemplar of 18801 holds neither barcodes nor the presenter.
        {"18801", false, {{"RETENEDOR"}, {"DEC_188"}}},
        {"18802", false, {{"RETENEDOR"}, {"DEC_188"}, {"PDF188"}, {"PRESENTADOR"}}},
        {"18803", false, {{"PRESENTADOR"}, {"OTROS"}}},
        {"18804", false, {{"RETENEDOR"}, {"OTROS"}}},
        {"18805", false, {{"INTERNET"}}},
        {"XML declarante", false, {{"PRESENTADOR"}, {"RETENEDOR"}, {"DEC_188"}, {"INTERNET"}}},
        {"XML presentador", false, {{"PRESENTADOR", true}, {"INTERNET"}, {"INTERNET", true}}},
    };
    return g;
}

struct Objetos {
    GesMI::clsInterfazAlmac almacen;
    clsgestorObjetos gestor;
    bool cargado = false;
};

bool cargar(Objetos& o, const Comprobador& c)
{
    o.almacen.setStrFicheroObjetos(c.prn(QStringLiteral("OBJ_OBJ.TXT")));
    o.almacen.setStrFicheroPropiedades(c.prn(QStringLiteral("OBJ_PRO.TXT")));
    o.cargado = o.gestor.booCargarGestorObjetos(o.almacen);
    return o.cargado;
}

QStringList propiedades(const clsgestorObjetos& g, const QString& objeto)
{
    rt::Collection l;
    g.ObtenerListaPropiedades(objeto, l);
    QStringList r;
    for (const auto& v : l)
        r << v.toText();
    return r;
}

// The collection of a group, built from objects at their defaults the way the print module
// builds it; clashes are problems (and the object manager's boxes).
rt::Collection coleccion(const clsgestorObjetos& g, const Grupo& grupo, QStringList& problemas)
{
    rt::Collection mac;
    for (const Parte& p : grupo.partes) {
        rt::Collection valores;
        if (!g.booCrearObjeto(p.objeto, valores)) {
            problemas << QStringLiteral("%1: no se crea el objeto %2").arg(grupo.nombre, p.objeto);
            continue;
        }
        const bool ok = grupo.fichero ? g.booObtenerMAC_FIC(valores, p.objeto, mac, rt::Variant(p.alternativo))
                                      : g.booObtenerMAC_IMP(valores, p.objeto, mac, p.alternativo);
        if (!ok)
            problemas << QStringLiteral("%1: los contadores de %2 chocan con otros").arg(grupo.nombre, p.objeto);
    }
    if (grupo.partidas) {
        for (const QString& prop : propiedades(g, grupo.partidas)) {
            const std::int32_t partida = g.lngPartida(grupo.partidas, prop);
            if (partida <= 0)
                continue;
            if (mac.contains(clave(partida)))
                problemas << QStringLiteral("%1: la casilla %2 de %3.%4 choca con un contador")
                                 .arg(grupo.nombre)
                                 .arg(partida)
                                 .arg(grupo.partidas, prop);
            else
                mac.add(QString(), clave(partida));
        }
    }
    return mac;
}

// A layout entry that names an object and property must be fed by that property's counter.
void nombraSuContador(const clsgestorObjetos& g, const QString& donde, const QString& objeto,
                      const QString& propiedad, std::int32_t contador, QStringList& problemas)
{
    if (objeto.isEmpty() && propiedad.isEmpty())
        return;
    if (!propiedades(g, objeto).contains(propiedad))
        problemas << QStringLiteral("%1 nombra %2.%3, que no está definido").arg(donde, objeto, propiedad);
    else if (g.lngContador(objeto, propiedad) != contador)
        problemas << QStringLiteral("%1 lleva el número %2 y %3.%4 el %5")
                         .arg(donde)
                         .arg(contador)
                         .arg(objeto, propiedad)
                         .arg(g.lngContador(objeto, propiedad));
}

const Grupo& grupo(const char* nombre)
{
    for (const Grupo& g : grupos())
        if (qstrcmp(g.nombre, nombre) == 0)
            return g;
    return grupos().front();
}

QStringList leer(const QString& ruta, QStringList& problemas)
{
    QStringList lineas;
    if (!rt::readLines(ruta, lineas))
        problemas << QStringLiteral("no se puede leer %1").arg(QFileInfo(ruta).fileName());
    return lineas;
}

// A text field sits in its box when the room its characters take on the page (Courier New
// of 8 points: 96 twips a character, 170 twips high) is blank on the background and the
// background has ink on every side of it.
bool enSuCasilla(const QImage& fondo, const clsCampoImpresion& c)
{
    const double ppt = fondo.dotsPerMeterX() * 0.0254 / 1440.0;  // pixels per twip
    const QRect r(int(c.lngPx * ppt), int(c.lngPy * ppt), std::max(1, int(c.lngLongitud * 96 * ppt)), int(170 * ppt));
    if (!fondo.rect().contains(r))
        return false;
    auto tinta = [&](int x, int y) { return qGray(fondo.pixel(x, y)) < 128; };
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(fondo.pixel(x, y)) < 200)
                return false;
    const QPoint m = r.center();
    auto hay = [&](int dx, int dy) {
        for (QPoint q = m; fondo.rect().contains(q); q += QPoint(dx, dy))
            if (tinta(q.x(), q.y()))
                return true;
        return false;
    };
    return hay(-1, 0) && hay(1, 0) && hay(0, -1) && hay(0, 1);
}

} // namespace

const std::vector<Nombre>& tablaNombres()
{
    static const std::vector<Nombre> t = construirTabla();
    return t;
}

Comprobador::Comprobador(QString carpetaModImp) : m_carpeta(std::move(carpetaModImp)) {}

template <class F> QStringList Comprobador::registrando(F&& comprobacion)
{
    rt::ScopedRecordingBoxes cajas;
    QStringList problemas = comprobacion();
    for (const rt::Box& b : cajas->shown()) {
        m_cajas << b.title + QStringLiteral(": ") + b.text;
        problemas << QStringLiteral("caja '%1': %2").arg(b.title, b.text);
    }
    return problemas;
}

QString Comprobador::prn(const QString& fichero) const { return m_carpeta + QStringLiteral("/_PRN/") + fichero; }
QString Comprobador::wmf(const QString& fichero) const { return m_carpeta + QStringLiteral("/_WMF/") + fichero; }

QStringList Comprobador::objetos_()
{
    QStringList problemas;
    Objetos o;
    if (!cargar(o, *this))
        return {QStringLiteral("OBJ_OBJ.TXT/OBJ_PRO.TXT no se cargan")};
    const clsgestorObjetos& g = o.gestor;
    for (const Nombre& n : tablaNombres()) {
        if (qstrcmp(n.fichero, "OBJ") != 0)
            continue;
        if (!propiedades(g, n.a).contains(QString::fromLatin1(n.b)))
            problemas << QStringLiteral("falta la propiedad %1.%2").arg(n.a, n.b);
        else if (g.strTipoMemoria(n.a, n.b) != QLatin1String(n.c))
            problemas << QStringLiteral("%1.%2 debe ser de tipo %3").arg(n.a, n.b, n.c);
    }
    for (const auto& v : g.Objetos()) {
        const QString objeto = v.as<clsDefinicionObjeto>()->strNombre();
        for (const QString& p : propiedades(g, objeto)) {
            // Every number of the definition must read as one (each getter shows a box otherwise).
            g.lngNumero(objeto, p);
            g.lngContador(objeto, p);
            g.lngContadorAlternativo(objeto, p);
            g.lngLongitudExterna(objeto, p);
            g.lngLongitudSalida(objeto, p);
            const QString tipo = g.strTipoMemoria(objeto, p);
            if (!QStringList{"LNG", "CUR", "BOO", "STR"}.contains(tipo))
                problemas << QStringLiteral("%1.%2: tipo de memoria '%3'").arg(objeto, p, tipo);
            if (g.lngPartida(objeto, p) > 0 && tipo != u"CUR")
                problemas << QStringLiteral("%1.%2 tiene casilla y no es un importe").arg(objeto, p);
            if (g.strTipoDato(objeto, p) == u"IMPORTE" && (tipo != u"CUR" || g.lngNumero(objeto, p) < 15))
                problemas << QStringLiteral("%1.%2: un importe es CUR de 15 cifras (13 enteras y 2 decimales)")
                                 .arg(objeto, p);
        }
    }
    for (const Grupo& gr : grupos())
        coleccion(g, gr, problemas);
    return problemas;
}

QStringList Comprobador::mensajes_()
{
    GesMI::clsGestorMensajes m;
    m.setStrFicheroMensajes(prn(QStringLiteral("MENSAJES.TXT")));
    if (!m.booCargarTabla())
        return {QStringLiteral("MENSAJES.TXT no se carga")};
    QStringList problemas;
    for (const Nombre& n : tablaNombres()) {
        if (qstrcmp(n.fichero, "MSG") != 0)
            continue;
        for (const char* idioma : {"C", "E"})
            if (m.strMensaje(n.a, n.b, idioma).isEmpty())
                problemas << QStringLiteral("falta el mensaje %1 %2 (%3)").arg(n.a, n.b, idioma);
    }
    return problemas;
}

QStringList Comprobador::parametros_()
{
    GesMI::clsGestorParametros p;
    if (!p.booCargar_FicConfiguracion(prn(QStringLiteral("PAR_ENTRADA.TXT"))))
        return {QStringLiteral("PAR_ENTRADA.TXT no se carga")};
    QStringList problemas;
    for (const Nombre& n : tablaNombres())
        if (qstrcmp(n.fichero, "PAR") == 0 && !p.colDefiniciones().contains(n.a))
            problemas << QStringLiteral("falta el parámetro %1").arg(n.a);
    return problemas;
}

QStringList Comprobador::listas_()
{
    QStringList problemas;
    const QStringList provincias = leer(prn(QStringLiteral("PROVINCIAS.TXT")), problemas);
    for (int i = 0; i < provincias.size(); ++i) {
        const QStringList f = provincias[i].split(u'|');
        const QString esperada = QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        if (f.size() != 2 || f[0] != esperada) {
            problemas << QStringLiteral("PROVINCIAS.TXT: la línea %1 debe ser la provincia %2").arg(i + 1).arg(esperada);
            break;
        }
        if (f[1].trimmed().isEmpty() || f[1] != f[1].toUpper())
            problemas << QStringLiteral("PROVINCIAS.TXT: el nombre de %1 va en mayúsculas").arg(esperada);
    }
    if (provincias.size() != 52)
        problemas << QStringLiteral("PROVINCIAS.TXT: debe haber 52 provincias, hay %1").arg(provincias.size());
    else if (provincias[47] != u"48|VANTORA")
        problemas << QStringLiteral("PROVINCIAS.TXT: la 48 es VANTORA");

    // The main program names the provinces from its read database: both lists say the same.
    const QString bdl = m_carpeta + QStringLiteral("/../TESVA_BDL.MDB");
    if (QFileInfo::exists(bdl)) {
        try {
            const auto base = db::Database::open(bdl, false, true);
            auto c = base->query(QStringLiteral("SELECT CODIGO, TXT_CAS FROM LISTA_PROVINCIAS ORDER BY CODIGO"));
            QStringList tabla;
            while (c.next())
                tabla << QStringLiteral("%1|%2").arg(c.text(0).toInt(), 2, 10, QLatin1Char('0')).arg(c.text(1));
            if (tabla != provincias)
                problemas << QStringLiteral("PROVINCIAS.TXT no dice lo mismo que LISTA_PROVINCIAS de TESVA_BDL.MDB");
        } catch (...) {
            problemas << QStringLiteral("no se lee LISTA_PROVINCIAS de TESVA_BDL.MDB");
        }
    }

    Objetos o;
    cargar(o, *this);
    const QStringList meses = leer(prn(QStringLiteral("MESES.TXT")), problemas);
    if (meses.size() != 12)
        problemas << QStringLiteral("MESES.TXT: debe haber 12 meses");
    for (int i = 0; i < meses.size(); ++i) {
        const QStringList f = meses[i].split(u'|');
        if (f.size() != 2 || f[0] != QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')) ||
            !o.cargado || !propiedades(o.gestor, QStringLiteral("DEC_188")).contains(f[1]) ||
            o.gestor.strTipoMemoria(QStringLiteral("DEC_188"), f[1]) != u"CUR")
            problemas << QStringLiteral("MESES.TXT: la línea %1 no es un mes del resumen").arg(i + 1);
    }
    return problemas;
}

QStringList Comprobador::formatos_()
{
    QStringList problemas;
    Objetos o;
    if (!cargar(o, *this))
        return {QStringLiteral("OBJ_OBJ.TXT/OBJ_PRO.TXT no se cargan")};
    auto definida = [&](const ClsCampo& c, const QString& fichero) {
        if (c.strObjeto().isEmpty() && c.strPropiedad().isEmpty())
            return;
        if (!propiedades(o.gestor, c.strObjeto()).contains(c.strPropiedad()))
            problemas << QStringLiteral("%1: el campo %2 nombra %3.%4, que no está definido")
                             .arg(fichero, c.strNombreCampo(), c.strObjeto(), c.strPropiedad());
    };
    auto cada = [](const ClsFormato& f, auto&& hacer) {
        for (const auto& e : f.entradas()) {
            if (e->esTabla()) {
                for (const auto& c : static_cast<const clsTabla&>(*e).campos())
                    hacer(*c);
            } else {
                hacer(static_cast<const ClsCampo&>(*e));
            }
        }
    };

    // Barcode lines: every field fed by a number of its group, and each line recognised as
    // the layout it was built with.
    clsProcesadorFicheros pdf;
    if (!pdf.booFormatos_Cargar(prn(QStringLiteral("F_PDF.TXT")))) {
        problemas << QStringLiteral("F_PDF.TXT no se carga");
    } else {
        QStringList codigos;
        for (const auto& f : pdf.formatos())
            codigos << f->strNombre();
        if (codigos != QStringList{"1", "2"})
            problemas << QStringLiteral("F_PDF.TXT debe tener los formatos 1 y 2");
        for (const auto& f : pdf.formatos()) {
            const rt::Collection mac =
                coleccion(o.gestor, grupo(f->strNombre() == u"1" ? "F_PDF 1" : "F_PDF 2"), problemas);
            cada(*f, [&](const ClsCampo& c) {
                definida(c, QStringLiteral("F_PDF.TXT"));
                const bool conocida =
                    !c.strObjeto().isEmpty() && propiedades(o.gestor, c.strObjeto()).contains(c.strPropiedad());
                if (conocida && c.lngContador() != o.gestor.lngContador(c.strObjeto(), c.strPropiedad()) &&
                    c.lngContador() != o.gestor.lngPartida(c.strObjeto(), c.strPropiedad()))
                    problemas << QStringLiteral("F_PDF.TXT %1: %2 no lleva el número ni la casilla de %3.%4")
                                     .arg(f->strNombre(), c.strNombreCampo(), c.strObjeto(), c.strPropiedad());
                if (conocida && c.lngContador() == o.gestor.lngPartida(c.strObjeto(), c.strPropiedad()) &&
                    c.strTipoCampo() != u"NUM")
                    problemas << QStringLiteral("F_PDF.TXT %1: la casilla %2 es un importe en céntimos (NUM)")
                                     .arg(f->strNombre(), c.strNombreCampo());
                if (c.lngContador() != 0 && !mac.contains(clave(c.lngContador())))
                    problemas << QStringLiteral("F_PDF.TXT %1: ningún objeto da el número %2 del campo %3")
                                     .arg(f->strNombre())
                                     .arg(c.lngContador())
                                     .arg(c.strNombreCampo());
            });
            const QString registro = pdf.strGenerarRegistro(f->strNombre(), mac);
            if (registro.size() != f->lnglongitud())
                problemas << QStringLiteral("F_PDF.TXT %1: el registro no se construye").arg(f->strNombre());
            else if (const ClsFormato* r = pdf.formatoDelRegistro(registro); !r || r->strNombre() != f->strNombre())
                problemas << QStringLiteral("F_PDF.TXT %1: el registro no se reconoce").arg(f->strNombre());
        }
    }

    // The error file: one layout without a defining field that recognises whatever it writes.
    clsProcesadorFicheros log;
    if (!log.booFormatos_Cargar(prn(QStringLiteral("F_LOG.TXT")))) {
        problemas << QStringLiteral("F_LOG.TXT no se carga");
    } else if (log.formatos().size() != 1 || log.formatos()[0]->strNombre() != u"ERROR" ||
               log.formatos()[0]->entradas().size() != 9) {
        problemas << QStringLiteral("F_LOG.TXT: un solo formato ERROR de nueve campos");
    } else {
        const ClsFormato& f = *log.formatos()[0];
        auto campo = [&](int i) { return static_cast<const ClsCampo*>(f.entradas()[size_t(i - 1)].get()); };
        cada(f, [&](const ClsCampo& c) {
            if (c.booDefineTipo())
                problemas << QStringLiteral("F_LOG.TXT: ERROR no lleva campos que definan el tipo");
        });
        if (campo(7)->strNombreCampo() != u"TIPO_ERROR" || campo(7)->intLongCampo() < 3)
            problemas << QStringLiteral("F_LOG.TXT: el campo 7 es TIPO_ERROR, de 3 caracteres por lo menos");
        if (campo(9)->strNombreCampo() != u"DESCRIPCION_ERROR")
            problemas << QStringLiteral("F_LOG.TXT: el campo 9 es DESCRIPCION_ERROR");
        rt::Collection valores;
        for (const QString& v : {QStringLiteral("32767"), QString(), QStringLiteral("REF0000000001"), QString(),
                                 QStringLiteral("610"), QString(), QStringLiteral("GRV"), QString(),
                                 QStringLiteral("Falta un dato obligatorio")})
            valores.add(v);
        const QString registro = log.strCOL_FTO(QStringLiteral("ERROR"), valores);
        if (log.strFTO_ExtraerCampo(registro, QStringLiteral("TIPO_ERROR"), QString(), 0).trimmed() != u"GRV")
            problemas << QStringLiteral("F_LOG.TXT: el tipo de un registro escrito no se lee");
    }

    // The data file, when its layouts are there: every field names a defined property.
    if (QFileInfo::exists(prn(QStringLiteral("F_ENT.TXT")))) {
        clsProcesadorFicheros ent;
        if (!ent.booFormatos_Cargar(prn(QStringLiteral("F_ENT.TXT")))) {
            problemas << QStringLiteral("F_ENT.TXT no se carga");
        } else {
            QSet<QString> codigos;
            for (const auto& f : ent.formatos()) {
                codigos << f->strNombre();
                cada(*f, [&](const ClsCampo& c) {
                    definida(c, QStringLiteral("F_ENT.TXT"));
                    if (c.strObjeto().isEmpty() || !propiedades(o.gestor, c.strObjeto()).contains(c.strPropiedad()))
                        return;
                    // The record that carries a property is its TAG, and the field is as long as
                    // the property's file form says.
                    const QString donde = QStringLiteral("F_ENT.TXT %1: %2.%3 ").arg(f->strNombre(), c.strObjeto(), c.strPropiedad());
                    if (o.gestor.strTag(c.strObjeto(), c.strPropiedad()) != f->strNombre())
                        problemas << donde + QStringLiteral("lleva otro TAG");
                    if (o.gestor.lngLongitudExterna(c.strObjeto(), c.strPropiedad()) != c.intLongCampo())
                        problemas << donde + QStringLiteral("tiene otra LON_EXT");
                    if (o.gestor.strTipoDato(c.strObjeto(), c.strPropiedad()) == u"IMPORTE" &&
                        (o.gestor.lngNumero(c.strObjeto(), c.strPropiedad()) != c.intLongCampo() ||
                         c.strTipoCampo() != u"NUM"))
                        problemas << donde + QStringLiteral("es un importe en céntimos: NUM de su longitud");
                });
            }
            for (const char* c : {"0", "6", "1", "8", "2"})
                if (!codigos.contains(c))
                    problemas << QStringLiteral("F_ENT.TXT: falta el formato %1").arg(c);
        }
    }
    return problemas;
}

QStringList Comprobador::xml_()
{
    QStringList problemas;
    clsGestor_XML x;
    if (!x.booCargarFormato(prn(QStringLiteral("F_XML.TXT"))))
        return {QStringLiteral("F_XML.TXT no se carga")};
    for (const Nombre& n : tablaNombres()) {
        if (qstrcmp(n.fichero, "XML") != 0)
            continue;
        const auto* s = x.seccion(n.a);
        if (!s || s->empty()) {
            problemas << QStringLiteral("F_XML.TXT: falta la sección %1").arg(n.a);
            continue;
        }
        if (*n.b && std::none_of(s->begin(), s->end(), [&](const clsCampo_XML& e) { return e.strNombre == n.b; }))
            problemas << QStringLiteral("F_XML.TXT: falta %2 en %1").arg(n.a, n.b);
    }
    if (const auto* r0 = x.seccion(QStringLiteral("R0")))
        for (const clsCampo_XML& e : *r0)
            if (e.strVDefecto.isEmpty() && e.lngContador != 101 && e.lngContador != 102 && e.lngContador != 122)
                problemas << QStringLiteral("F_XML.TXT: la cabecera sólo tiene K_101, K_102 y K_122 (%1)").arg(e.strNombre);
    Objetos o;
    if (!cargar(o, *this))
        return problemas << QStringLiteral("OBJ_OBJ.TXT/OBJ_PRO.TXT no se cargan");
    for (const char* seccion : {"RI", "RP"})
        if (const auto* sec = x.seccion(seccion))
            for (const clsCampo_XML& e : *sec)
                nombraSuContador(o.gestor, QStringLiteral("F_XML.TXT %1: %2").arg(seccion, e.strNombre), e.strObjeto,
                                 e.strPropiedad, e.lngContador, problemas);
    for (const char* bloque : {"XML declarante", "XML presentador"}) {
        const rt::Collection datos = coleccion(o.gestor, grupo(bloque), problemas);
        for (const char* seccion : {"RI", "RP"})
            if (const auto* s = x.seccion(seccion))
                for (const clsCampo_XML& e : *s)
                    if (e.strVDefecto.isEmpty() && !datos.contains(clave(e.lngContador)))
                        problemas << QStringLiteral("F_XML.TXT: %1 no da el elemento %2 de %3")
                                         .arg(bloque, e.strNombre, seccion);
    }
    // A collective filing written whole: the presenter's block and one declaration's, with the
    // header the print module gives.
    QTemporaryDir dir;
    x.strKDVNET = dir.filePath(QStringLiteral("KDVNET.TXT"));
    x.lngMaxDeclaraciones = 26;
    x.lngMaxTamaño = 5000000;
    QStringList ignorados;
    x.AddDeclaracion(coleccion(o.gestor, grupo("XML presentador"), ignorados), {QStringLiteral("0")}, false);
    x.AddDeclaracion(coleccion(o.gestor, grupo("XML declarante"), ignorados),
                     {QStringLiteral("1"), QStringLiteral("8"), QStringLiteral("2")}, false);
    rt::Collection cabecera;
    cabecera.add(QStringLiteral("M"), QStringLiteral("K_122"));
    cabecera.add(std::int32_t(188), QStringLiteral("K_101"));
    cabecera.add(std::int32_t(2003), QStringLiteral("K_102"));
    if (!x.booGenerarFichero(dir.filePath(QStringLiteral("PRUEBA.188")), cabecera, false))
        problemas << QStringLiteral("F_XML.TXT: el fichero Internet no se escribe");
    else if (!rt::readLines(x.strKDVNET, ignorados) || !ignorados.contains(QStringLiteral("<MODELO>188</MODELO>")) ||
             !std::any_of(ignorados.begin(), ignorados.end(), [](const QString& l) { return l.startsWith(u"<HASH>"); }))
        problemas << QStringLiteral("F_XML.TXT: el fichero Internet no lleva la cabecera y la huella");
    return problemas;
}

QStringList Comprobador::paginas_()
{
    QStringList problemas;
    ClsProcesadorImpresion p;
    if (!p.booCargar(prn(QStringLiteral("DEF_IMP.TXT"))))
        return {QStringLiteral("DEF_IMP.TXT no se carga")};
    Objetos o;
    if (!cargar(o, *this))
        return {QStringLiteral("OBJ_OBJ.TXT/OBJ_PRO.TXT no se cargan")};
    QStringList codigos;
    for (int i = 1; i <= p.lngNumPaginas(); ++i)
        codigos << p.strCodigoPagina(std::int16_t(i));
    for (const Nombre& n : tablaNombres())
        if (qstrcmp(n.fichero, "PAG") == 0 && !codigos.contains(n.a))
            problemas << QStringLiteral("DEF_IMP.TXT: falta la página %1").arg(n.a);
    const QStringList imagenes = propiedades(o.gestor, QStringLiteral("PDF188"));
    for (const QString& codigo : codigos) {
        const clsPagina* pagina = p.pagina(codigo);
        const QImage fondo(wmf(pagina->strFichero));
        if (fondo.isNull() || fondo.dotsPerMeterX() <= 0)
            problemas << QStringLiteral("DEF_IMP.TXT %1: no hay fondo %2").arg(codigo, pagina->strFichero);
        const std::string nombre = codigo.toStdString();
        const auto& gs = grupos();
        if (std::none_of(gs.begin(), gs.end(), [&](const Grupo& g) { return nombre == g.nombre; })) {
            problemas << QStringLiteral("DEF_IMP.TXT: la página %1 no la imprime nadie").arg(codigo);
            continue;
        }
        const rt::Collection datos = coleccion(o.gestor, grupo(nombre.c_str()), problemas);
        for (const auto& c : pagina->Campos) {
            nombraSuContador(o.gestor, QStringLiteral("DEF_IMP.TXT %1: %2").arg(codigo, c->strDescripcion), c->strObjeto,
                             c->strPropiedad, c->lngContador, problemas);
            if (c->strTipo != u"BMP" && !fondo.isNull() && !enSuCasilla(fondo, *c))
                problemas << QStringLiteral("DEF_IMP.TXT %1: el campo %2 no cabe en blanco dentro de su casilla")
                                 .arg(codigo, c->strDescripcion);
            if (!datos.contains(clave(c->lngContador)))
                problemas << QStringLiteral("DEF_IMP.TXT %1: ningún objeto de la página da el número %2 (%3)")
                                 .arg(codigo)
                                 .arg(c->lngContador)
                                 .arg(c->strDescripcion);
            if (c->strTipo == u"BMP" && (c->strObjeto != u"PDF188" || !imagenes.contains(c->strPropiedad)))
                problemas << QStringLiteral("DEF_IMP.TXT %1: la imagen %2 no es un código de barras")
                                 .arg(codigo, c->strDescripcion);
        }
    }
    if (QImage(wmf(QStringLiteral("XWBORRAD.BMP"))).isNull())
        problemas << QStringLiteral("falta la marca de borrador XWBORRAD.BMP");
    if (QImage(m_carpeta + QStringLiteral("/kdv.ico")).size() != QSize(32, 32))
        problemas << QStringLiteral("falta el icono kdv.ico de la ventana de progreso");
    return problemas;
}

// Each check records the boxes its managers show.
#define TESVA_COMPROBACION(nombre) \
    QStringList Comprobador::nombre() { return registrando([&] { return nombre##_(); }); }
TESVA_COMPROBACION(objetos)
TESVA_COMPROBACION(mensajes)
TESVA_COMPROBACION(parametros)
TESVA_COMPROBACION(listas)
TESVA_COMPROBACION(formatos)
TESVA_COMPROBACION(xml)
TESVA_COMPROBACION(paginas)
#undef TESVA_COMPROBACION

QStringList Comprobador::todo()
{
    return objetos() + mensajes() + parametros() + listas() + formatos() + xml() + paginas();
}

} // namespace modimp
