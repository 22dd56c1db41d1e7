#include "ProcesoImportacion.h"

#include "Avance.h"
#include "LecturaDatos.h"
#include "clsGesImportacion.h"

#include "BFG_FIC.h"
#include "BFG_STR.h"
#include "Campo.h"
#include "Formato.h"
#include "FormatosPersonalizados.h"
#include "FuncConversionYColecciones.h"
#include "FuncionesBasicas.h"
#include "ProcesadorFicheros.h"
#include "Tabla.h"
#include "runtime/Error.h"
#include "runtime/Folders.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"
#include "runtime/WriteGuard.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace importacion {

namespace {
const QString kNoPertenece = QStringLiteral("El registro no pertenece a ninguno de los formatos posibles.");
const QString kRechazarTodo = QStringLiteral("No se tratan más registros debido un error graves en el fichero.");

QString mensaje(clsGesImportacion& g, const char* clave)
{
    QString r;
    rt::ignoreErrors([&] { r = g.objGestorMensajes->strMensaje(QString::fromLatin1(clave)); });
    return r;
}

// The text of a message of the wizard's own reasons; its Castilian text when the rules at hand
// lack it (rules made before it), so that reading a file never stops on a box.
QString mensaje(const clsGesImportacion& g, const char* clave, const QString& castellano)
{
    QString r;
    rt::ignoreErrors([&] {
        const QString k = QString::fromLatin1(clave);
        if (g.objGestorMensajes && g.objGestorMensajes->colMensajes->contains(k))
            r = g.objGestorMensajes->strMensaje(k);
    });
    return r.isEmpty() ? castellano : r;
}

// What reading a line needs of one field of its layout.
struct CampoLinea {
    enum Clase { Texto, Numero, ConSigno, Decimales };
    QString nombre;
    QString titulo;        // as the layout grid names it, the name in brackets
    qsizetype inicio = 0;  // from 0
    qsizetype largo = 0;   // the whole slot, marks included
    qsizetype marca = 0;   // characters of the mark in front of the value
    qsizetype valor = 0;   // characters of the value
    Clase clase = Texto;
    // An optional field without marks: what a writer that strips trailing blanks may leave
    // out (a number left out reads as zero, as a blank one does).
    bool prescindible = true;

    qsizetype fin() const { return inicio + largo; }
    // Blanks alone (a value left out, read as zero), or the digits of the field's kind to its
    // end, blanks in front of them (a number aligned to the right).
    bool booContenidoValido(QStringView linea) const
    {
        if (clase == Texto)
            return true;
        QStringView v = linea.mid(inicio, largo).mid(marca, valor);
        while (!v.isEmpty() && v.front() == u' ')
            v = v.mid(1);
        if (v.isEmpty())
            return true;
        switch (clase) {
        case Numero: return ClsCampo::booContenidoNumerico(v);
        case ConSigno: return ClsCampo::booContenidoNumerico(v) || ClsCampo::booContenidoConSigno(v);
        case Decimales: return ClsCampo::booContenidoDecimales(v, 3);
        case Texto: break;
        }
        return true;
    }
};

CampoLinea campoLinea(const ClsCampo& c, std::int32_t fila)
{
    CampoLinea r;
    r.nombre = c.strNombreCampo();
    r.inicio = std::max<qsizetype>(0, c.lngPosicionInicial(fila) - 1);
    r.largo = c.lngLongRealCampo();
    r.marca = c.strPrefijoTipo().size();
    r.valor = std::max<qsizetype>(0, c.intLongCampo());
    switch (c.formateo()) {
    case fileproc::Formateo::Txt: r.clase = CampoLinea::Texto; break;
    case fileproc::Formateo::Num:
    case fileproc::Formateo::Cent: r.clase = CampoLinea::Numero; break;
    case fileproc::Formateo::NumSigno:
    case fileproc::Formateo::CentSigno: r.clase = CampoLinea::ConSigno; break;
    case fileproc::Formateo::Dec3: r.clase = CampoLinea::Decimales; break;
    }
    r.titulo = c.strCampoDescripcion();
    r.prescindible = !c.booObligatorio() && !c.booDefineTipo() && c.strPrefijoTipo().isEmpty() &&
                     c.strSufijoTipo().isEmpty();
    return r;
}
} // namespace

void LineasGrupos::clear()
{
    m_tramos.clear();
    m_total = 0;
}

void LineasGrupos::agregar(std::int64_t linea)
{
    // A group on the line after the last one's continues its run.
    const bool sigue = linea > 0 && !m_tramos.empty() && m_tramos.back().linea > 0 &&
                       linea == m_tramos.back().linea + std::int64_t(m_total - m_tramos.back().desde);
    if (!sigue)
        m_tramos.push_back({m_total, linea});
    ++m_total;
}

std::int64_t LineasGrupos::linea(std::size_t posicion) const
{
    if (posicion >= m_total)
        return 0;
    const auto t = std::upper_bound(m_tramos.begin(), m_tramos.end(), posicion,
                                    [](std::size_t p, const Tramo& x) { return p < x.desde; }) - 1;
    return t->linea > 0 ? t->linea + std::int64_t(posicion - t->desde) : 0;
}

QString strAgrupado(std::int64_t n)
{
    return strPonerSeparadoresMiles(QString::number(n), SignoMiles::Delante);
}

bool booCampoMostrable(const rt::Collection& p_colCampo)
{
    bool r = false;
    rt::ignoreErrors([&] {
        const QString tipo = p_colCampo.item(13).toText();
        r = tipo != QLatin1String("IMPORTACION_OCULTO") && tipo != QLatin1String("FILLER");
    });
    return r;
}

// The layout source of a run: the chosen format's file processor, or the custom format.
struct ProcesoImportacion::Formato {
    std::shared_ptr<clsProcesadorFicheros> fp;
    std::shared_ptr<clsFPFichero> personalizado;
    QString fichero;
    const clsGesImportacion* gestor = nullptr;  // names the fields in its language
    QString plantillaNumerico;                  // the reason of a malformed number
    QString noPertenece;                        // the reason of a line of no layout

    bool reconocer(const QString& linea, QStringList& razones, QString& tipo) const
    {
        rt::Collection errores;
        bool ok = false;
        if (personalizado) {
            rt::Collection tmp;
            ok = personalizado->booRecuperarValoresRegistro(linea, tmp, tipo, true, true, &errores, false);
        } else {
            ok = fp->booVerificarRegistro_Extendida(linea, errores, tipo);
        }
        // The file processors give a line of no layout in Castilian: the reason is the manager's.
        for (const rt::Variant& e : errores) {
            const QString r = e.toText();
            razones << (r == kNoPertenece || r + u'.' == kNoPertenece ? noPertenece : r);
        }
        return ok;
    }
    rt::CollectionRef dividir(const QString& linea, const QString& tipo) const
    {
        // The last split, when nobody holds it any more, is filled again in place (the same
        // values as a fresh one, in the entries of the last record).
        auto col = !personalizado && partida && partida.use_count() == 1 ? partida : rt::newCollection();
        QString t = tipo;
        if (personalizado) {
            personalizado->booFTO_MAC(linea, *col, t, false, false, nullptr);
        } else {
            fp->booFTO_MAC(linea, *col, t);
            partida = col;
        }
        return col;
    }
    mutable rt::CollectionRef partida;
    // The fields of a layout, as reading a line checks them (kept once worked out).
    std::map<QString, std::vector<CampoLinea>> campos;
    const std::vector<CampoLinea>& camposDe(const QString& tipo)
    {
        const QString clave = tipo.trimmed().toUpper();
        auto hallado = campos.find(clave);
        if (hallado != campos.end())
            return hallado->second;
        std::vector<CampoLinea> lista;
        rt::ignoreErrors([&] {
            if (fp) {
                for (const auto& f : fp->formatos()) {
                    if (f->strNombre().compare(clave, Qt::CaseInsensitive) != 0)
                        continue;
                    for (const auto& e : f->entradas()) {
                        if (!e->esTabla()) {
                            lista.push_back(campoLinea(static_cast<const ClsCampo&>(*e), 1));
                            continue;
                        }
                        const auto& t = static_cast<const clsTabla&>(*e);
                        for (std::int32_t fila = 1; fila <= t.lngFilas(); ++fila)
                            for (const auto& c : t.campos())
                                lista.push_back(campoLinea(*c, fila));
                    }
                    break;
                }
            }
            if (personalizado && personalizado->colFormatos->contains(clave)) {
                auto f = personalizado->colFormatos->object<clsFPFormato>(clave);
                for (const rt::Variant& v : *f->colCampos) {
                    auto c = v.as<clsFPCampo>();
                    CampoLinea r;
                    r.nombre = c->strNombre;
                    r.titulo = c->strDescripcionCAS;
                    r.inicio = std::max<qsizetype>(0, c->lngPosicionInicial - 1);
                    r.largo = r.valor = std::max<qsizetype>(0, c->lnglongitud);
                    r.clase = c->strTipo == u"NUM" ? CampoLinea::Numero : CampoLinea::Texto;
                    r.prescindible = !c->booObligatorio && !c->booClave;
                    lista.push_back(r);
                }
            }
            // Each field as the layout grid shows it, its own name after it.
            for (CampoLinea& c : lista) {
                QString t = c.titulo.trimmed();
                if (!t.isEmpty() && gestor)
                    t = gestor->strTituloCampo(clave, c.nombre, c.titulo, bool(personalizado)).trimmed();
                c.titulo = t.isEmpty() || t == c.nombre ? c.nombre : t + QStringLiteral(" (") + c.nombre + u')';
            }
        });
        return campos.emplace(clave, std::move(lista)).first->second;
    }
    // Whether a line shorter than its layout only lacks fields that may be left out, and cuts
    // no number: a number stands to the right of its field, so a line that ends inside it
    // with anything but blanks there lost part of its value.
    bool booCorteAdmitido(const QString& linea, const QString& tipo)
    {
        for (const CampoLinea& c : camposDe(tipo)) {
            if (c.fin() <= linea.size())
                continue;
            if (!c.prescindible)
                return false;
            if (c.clase != CampoLinea::Texto && c.inicio < linea.size() &&
                !QStringView(linea).mid(c.inicio).trimmed().isEmpty())
                return false;
        }
        return true;
    }
    // A reason for each numeric field of the line that holds anything but its digits.
    QStringList contenidoErroneo(const QString& linea, const QString& tipo)
    {
        QStringList r;
        for (const CampoLinea& c : camposDe(tipo))
            if (!c.booContenidoValido(linea))
                r << plantillaNumerico.arg(c.titulo, linea.mid(c.inicio, c.largo));
        return r;
    }
    // Length of a layout of the standard format; 0 when unknown.
    std::int32_t longitud(const QString& tipo) const
    {
        if (!fp)
            return 0;
        for (const auto& f : fp->formatos())
            if (f->strNombre().compare(tipo, Qt::CaseInsensitive) == 0)
                return f->lnglongitud();
        return 0;
    }
    // What the log keeps of a line: the length of its layout, or of the longest layout of
    // the source when the line has none.
    std::int32_t longitudRegistrada(const QString& tipo) const
    {
        std::int32_t propia = 0, mayor = 0;
        auto ver = [&](const QString& nombre, std::int32_t largo) {
            mayor = std::max(mayor, largo);
            if (!tipo.isEmpty() && nombre.compare(tipo, Qt::CaseInsensitive) == 0)
                propia = largo;
        };
        if (fp)
            for (const auto& f : fp->formatos())
                ver(f->strNombre(), f->lnglongitud());
        if (personalizado)
            for (const rt::Variant& v : *personalizado->colFormatos)
                if (auto f = v.as<clsFPFormato>())
                    ver(f->strNombre, f->lnglongitud());
        return propia > 0 ? propia : mayor;
    }
};

ProcesoImportacion::ProcesoImportacion(clsGesImportacion& gestor)
    : strFicheroLog(strComponerRuta(rt::folders::data(), QStringLiteral("Importacion.Log"))),
      fabricaAvance([] { return crearAvance(); }),
      m_gestor(gestor)
{
    const int n = gestor.colEntidades->count();
    chkDatos.assign(std::size_t(n), 0);
    cboDatos.assign(std::size_t(n), -1);
}

bool ProcesoImportacion::booFormatoPersonalizadoSeleccionado() const
{
    return m_gestor.objFP && intFormato >= 0 && intFormato == m_gestor.colFormatosImportacion->count();
}

bool ProcesoImportacion::booListaHabilitada(int fila) const
{
    auto e = m_gestor.entidad(fila + 1);
    return e && !e->strListaCodigo.isEmpty() && chkDatos[std::size_t(fila)] == 0;
}

std::int32_t ProcesoImportacion::lngEntidadesSeleccionadas() const
{
    std::int32_t n = 0;
    for (int v : chkDatos)
        n += v == 1 ? 1 : 0;
    return n;
}

bool ProcesoImportacion::booEntidadSeleccionada(const QString& nombre) const
{
    const int n = m_gestor.lngNumeroEntidad(nombre);
    return n > 0 && std::size_t(n) <= chkDatos.size() && chkDatos[std::size_t(n - 1)] == 1;
}

void ProcesoImportacion::avanzarEventos()
{
    if (eventos)
        eventos();
    else
        dejarCorrerEventos();
}

rt::CollectionRef ProcesoImportacion::descripcionCampos(const QString& tipo)
{
    auto campos = rt::newCollection();
    if (m_fmt && m_fmt->fp)
        m_fmt->fp->ObtenerDatosFormato(tipo, *campos);
    else if (m_fmt && m_fmt->personalizado)
        m_fmt->personalizado->ObtenerDatosFormato(tipo, *campos);
    return campos;
}

void ProcesoImportacion::CargarEntidadesProceso()
{
    // The layout source is needed by the grids before the file is read.
    m_fmt = std::make_shared<Formato>();
    m_fmt->gestor = &m_gestor;
    m_fmt->plantillaNumerico =
        mensaje(m_gestor, "M_CAMPO_NO_NUMERICO", QStringLiteral("El campo %1 es numérico y contiene '%2'."));
    rt::trap(QStringLiteral("Cargar Datos Importar"), [&] {
        if (booFormatoPersonalizadoSeleccionado()) {
            m_fmt->personalizado = m_gestor.objFP;
            m_fmt->fichero = m_gestor.objFP->strFichero();
        } else {
            auto f = m_gestor.colFormatosImportacion->object<clsFtoImportacion>(intFormato + 1);
            m_fmt->fp = f->objGesFicheros;
            m_fmt->fichero = f->strFichero;
        }
    });
    filas.clear();
    lngRechazadosOtros = 0;
    for (int i = 1; i <= m_gestor.colEntidades->count(); ++i) {
        if (chkDatos[std::size_t(i - 1)] != 1)
            continue;
        FilaProceso fila;
        fila.entidad = m_gestor.entidad(i);
        ConfigurarGrid(fila.rejilla, *fila.entidad);
        filas.push_back(std::move(fila));
    }
}

void ProcesoImportacion::ConfigurarGrid(Rejilla& r, const clsEntidad& entidad)
{
    r.filas.clear();
    r.conHueco = true;
    r.cabeceras = QStringList(Rejilla::kColumnas, QString());
    r.anchos.assign(Rejilla::kColumnas, 0);
    r.derecha.assign(Rejilla::kColumnas, false);
    rt::CollectionRef campos;
    rt::trap(QStringLiteral("Configurar Grid"), [&] { campos = descripcionCampos(entidad.strTipoRegistro); });
    constexpr int kAnchoX = 120;  // twips of an "X" in the window's font
    for (int i = 1; campos && i <= Rejilla::kColumnas && i <= campos->count(); ++i) {
        rt::trap(QStringLiteral("Configurar Grid"), [&] {
            auto c = campos->object<rt::Collection>(i);
            if (!booCampoMostrable(*c))
                return;
            const QString descripcion = c->item(9).toText();
            const QString titulo = descripcion.isEmpty()
                                       ? descripcion
                                       : m_gestor.strTituloCampo(entidad.strTipoRegistro, c->item(8).toText(),
                                                                 descripcion, bool(m_fmt && m_fmt->personalizado));
            r.cabeceras[i - 1] = titulo;
            int ancho = 0;
            if (!titulo.isEmpty())
                ancho = std::max(500, int(std::nearbyint(c->item(5).toDouble() * kAnchoX)));
            r.anchos[std::size_t(i - 1)] = ancho;
            r.derecha[std::size_t(i - 1)] = c->item(6).toText().trimmed().toUpper() == QLatin1String("NUM");
        });
    }
}

void ProcesoImportacion::AgregarRegistroGrid(const QString& linea, const QString& tipo, Rejilla& r)
{
    if (int(r.filas.size()) >= Rejilla::kMaxFilas)
        return;
    rt::CollectionRef campos;
    rt::CollectionRef valores;
    if (!rt::trap(QStringLiteral("Configurar Grid"), [&] {
            campos = descripcionCampos(tipo);
            if (m_fmt->personalizado) {
                valores = rt::newCollection();
                m_gestor.objFP->colFormatos->object<clsFPFormato>(tipo)->ObtenerValores(linea, *valores, true, true);
            }
        }))
        return;
    QStringList fila;
    for (int i = 1; i <= campos->count(); ++i) {
        QString v;
        rt::trap(QStringLiteral("Configurar Grid"), [&] {
            const QString nombre = campos->object<rt::Collection>(i)->item(8).toText();
            v = valores ? valores->item(nombre).toText() : m_fmt->fp->strFTO_ExtraerCampo(linea, nombre, {}, 0, tipo);
        });
        fila << v;
    }
    r.filas.push_back(fila);
    // The blank row of the set-up goes with the first record, whatever that record holds.
    r.conHueco = false;
}

void ProcesoImportacion::GrabarRechazado(const NoImportado& r, const QString& linea, std::int32_t largo)
{
    if (m_entradasLog >= kMaxLog)
        return;
    ++m_entradasLog;
    const QString identidad = strIdentidad(r);
    rt::ignoreErrors([&] {
        QFile f(strFicheroLog);
        rt::guardWrite(strFicheroLog, rt::WriteKind::Replace);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
            return;
        // A line longer than any record is logged as far as a record goes, and marked.
        const QString registrada =
            largo > 0 && linea.size() > largo ? linea.left(largo) + QLatin1String(kMarcaCortada) : linea;
        QString t = strJustificar(QString::number(r.linea), 31, 10, 7) + QStringLiteral("  ") + registrada +
                    QStringLiteral("\r\n");
        // What the record is, under the line.
        if (!identidad.isEmpty())
            t += QString(9, u' ') + identidad + QStringLiteral("\r\n");
        t += QStringLiteral(" \r\n");
        for (const QString& razon : r.razones)
            t += QStringLiteral("          * ") + razon + QStringLiteral("\r\n");
        t += QStringLiteral(" \r\n");
        f.write(rt::toAnsi(t));
    });
}

NoImportado ProcesoImportacion::identificar(std::int64_t numero, const QString& tipo, const QString& linea)
{
    NoImportado r;
    r.linea = numero;
    const QString t = tipo.trimmed().toUpper();
    if (t.isEmpty())
        return r;
    rt::ignoreErrors([&] {
        // The entity that takes the layout: a ticked one first, as the processing does.
        clsEntidadRef e;
        for (const FilaProceso& f : filas)
            if (f.entidad->strTipoRegistro == t) {
                e = f.entidad;
                break;
            }
        for (int i = 1; !e && i <= m_gestor.colEntidades->count(); ++i)
            if (m_gestor.entidad(i)->strTipoRegistro == t)
                e = m_gestor.entidad(i);
        if (!e)
            return;
        r.entidad = e->strDescricion;
        r.nombreEntidad = e->strNombre;
        if (!m_fmt)
            return;
        const std::vector<CampoLinea>& campos = m_fmt->camposDe(t);
        auto valor = [&](const QString& nombres) {
            for (const QString& n : nombres.split(u',', Qt::SkipEmptyParts))
                for (const CampoLinea& c : campos)
                    if (c.nombre.compare(n.trimmed(), Qt::CaseInsensitive) == 0)
                        if (const QString v = linea.mid(c.inicio, c.largo).trimmed(); !v.isEmpty())
                            return v;
            return QString();
        };
        r.nif = valor(e->strCampoNif);
        r.nombre = valor(e->strCampoNombre);
    });
    return r;
}

void ProcesoImportacion::anotarNoImportado(NoImportado r, const QString& linea, std::int32_t largo)
{
    GrabarRechazado(r, linea, largo);
    ++lngRegistrosNoImportados;
    ++m_noImportadosDe[r.nombreEntidad];
    if (noImportados.size() < std::size_t(kMaxLog))
        noImportados.push_back(std::move(r));
}

QString ProcesoImportacion::strIdentidad(const NoImportado& r)
{
    QStringList partes;
    for (const QString* p : {&r.entidad, &r.nif, &r.nombre})
        if (!p->isEmpty())
            partes << *p;
    return partes.join(QStringLiteral(" · "));
}

QString ProcesoImportacion::strNoImportado(const NoImportado& r) const
{
    QString t = mensaje(m_gestor, "M_LINEA", QStringLiteral("Línea")) + u' ' + QString::number(r.linea);
    const QString identidad = strIdentidad(r);
    if (!identidad.isEmpty())
        t += QStringLiteral(" · ") + identidad;
    return t + QStringLiteral(": ") + r.razones.join(u' ');
}

bool ProcesoImportacion::booAsociarDatos(rt::Collection& datos, const clsEntidad& entidad,
                                         const rt::CollectionRef& campos, rt::Collection& claves)
{
    bool ok = true;
    if (!rt::trap(QString(), [&] {
            datos.add(campos, entidad.strNombre);
            QString p;
            if (!entidad.booEsRaiz()) {
                p = claves.item(entidad.strPadre).toText();
                if (p.isEmpty())
                    ok = false;
            }
            while (ok && !p.isEmpty()) {
                if (!colDatos.contains(p)) {
                    ok = false;
                    break;
                }
                auto grupo = colDatos.grupo(p);
                datos.add(grupo->colMac(), grupo->strEntidad);
                p.clear();
                auto e = m_gestor.entidad(grupo->strEntidad);
                if (!e->booEsRaiz()) {
                    p = claves.item(e->strPadre).toText();
                    if (p.isEmpty())
                        ok = false;
                }
            }
        }))
        ok = false;
    return ok;
}

void ProcesoImportacion::TratarRegistro(FilaProceso& fila, const QString& linea, const QString& tipo,
                                        Formato& fmt, QStringList& razones, const QStringList& erroneos,
                                        std::int32_t& contador, rt::Collection& claves)
{
    const clsEntidad& e = *fila.entidad;
    ++fila.procesados;
    IImportador* imp = m_gestor.objAppImportacion.get();
    if (!imp)
        return;
    const QString clave = QStringLiteral("K_") + QString::number(++contador);
    QString padre;
    if (!e.booEsRaiz())
        padre = claves.item(e.strPadre).toText();
    claves.itemRef(e.strNombre) = clave;
    // A record with malformed fields is not stored; as the last of its entity it leaves the
    // records that follow it without a parent, so none is stored under another one.
    if (!erroneos.isEmpty()) {
        ++fila.rechazados;
        razones << erroneos;
        return;
    }
    rt::CollectionRef valores = fmt.dividir(linea, tipo);
    rt::Collection datos;
    if (!booAsociarDatos(datos, e, valores, claves)) {
        ++fila.rechazados;
        razones << mensaje(m_gestor, "M_ERROR_ASOCIAR");
        return;
    }
    bool rechazar = false, existe = false;
    const bool correcto = imp->booValidar(datos, e.strNombre, m_gestor, clave, padre, rechazar, existe);
    if (rechazar) {
        ++fila.rechazados;
        // What the host says is wrong with it, where it says it.
        QStringList delHost;
        rt::ignoreErrors([&] { delHost = imp->razonesRechazo(); });
        razones << (delHost.isEmpty() ? QStringList{e.strMensajeRechazo} : delHost);
        return;
    }
    if (existe)
        booRetenedorExistente = true;
    bool sinSitio = false;
    rt::trap(QStringLiteral("Almacenar Dato"), [&] {
        if (colDatos.contains(clave))
            rt::throwError(rt::errDuplicateKey);
        sinSitio = !colDatos.agregarRegistro(linea, tipo, e.strNombre, clave, padre);
        if (!sinSitio)
            m_lineaGrupo.agregar(m_lineaActual);
    });
    if (sinSitio) {
        // The temporary folder did not take the record: it is not kept, and the reading stops
        // with it (ProcesarFichero says why, once).
        ++fila.rechazados;
        m_falloTemporal = strFalloTemporal(false);
        razones << m_falloTemporal;
        return;
    }
    AgregarRegistroGrid(linea, tipo, fila.rejilla);
    if (correcto) {
        ++fila.correctos;
    } else {
        ++fila.erroneos;
        booHayErrores = true;
    }
    booHayImportables = true;
}

QString ProcesoImportacion::strFalloTemporal(bool leyendo) const
{
    QString carpeta = rt::folders::temp();
    if (carpeta.size() > 1 && carpeta.endsWith(u'/'))
        carpeta.chop(1);
    if (leyendo)
        return mensaje(m_gestor, "M_TEMPORAL_LEER",
                       QStringLiteral("No se han podido leer de la carpeta temporal (%1) los registros que se guardaron "
                                      "en ella al leer el fichero."))
            .arg(carpeta);
    const QString motivo = colDatos.booSinEspacio() || colDatos.strError().isEmpty()
                               ? mensaje(m_gestor, "M_SIN_ESPACIO", QStringLiteral("no queda espacio en su disco"))
                               : colDatos.strError();
    return mensaje(m_gestor, "M_TEMPORAL_LLENO",
                   QStringLiteral("No se ha podido guardar en la carpeta temporal (%1) lo leído del fichero: %2. La "
                                  "lectura se ha detenido y no se importará nada; libere espacio y vuelva a leer el "
                                  "fichero."))
        .arg(carpeta, motivo);
}

void ProcesoImportacion::ProcesarFichero(bool booFormatoPersonalizado)
{
    const QString titulo = QStringLiteral("Procesar Fichero");
    booFallo = false;
    booHayErrores = false;
    booRetenedorExistente = false;
    colDatos.clear();
    m_lineaGrupo.clear();
    noImportados.clear();
    lngRegistrosNoImportados = 0;
    m_noImportadosDe.clear();
    m_falloTemporal.clear();
    booHayImportables = false;
    auto paso = [&](auto&& cuerpo) {
        if (!rt::trap(titulo, cuerpo))
            booFallo = true;
    };
    if (!m_fmt || bool(m_fmt->personalizado) != booFormatoPersonalizado)
        CargarEntidadesProceso();
    Formato& fmt = *m_fmt;
    {
        // Kept records are split by the layout source of this run.
        std::weak_ptr<Formato> f = m_fmt;
        colDatos.setDivisor([f](const QString& l, const QString& t) {
            auto fm = f.lock();
            return fm ? fm->dividir(l, t) : rt::newCollection();
        });
    }
    if (!fmt.fp && !fmt.personalizado)
        booFallo = true;
    paso([&] { m_gestor.objArbolErrores->Inicializar(); });
    std::int64_t tamano = 0, leidos = 0;
    if (!booFallo) {
        booBorrarFichero(strFicheroLog);
        m_entradasLog = 0;
        paso([&] {
            QFileInfo fi(strFichero);
            if (!fi.isFile())
                rt::throwError(53, QStringLiteral("No se encontró el fichero '%1'.").arg(strFichero));
            tamano = fi.size();
        });
        lngRechazadosOtros = 0;
        for (FilaProceso& f : filas)
            f.procesados = f.correctos = f.erroneos = f.rechazados = 0;
    }
    // Records chosen in step 0 for the entities that are not imported.
    std::int32_t contador = 0;
    rt::Collection claves;
    IImportador* imp = m_gestor.objAppImportacion.get();
    for (int i = 1; i <= m_gestor.colEntidades->count(); ++i) {
        auto e = m_gestor.entidad(i);
        QString clave;
        if (booListaHabilitada(i - 1) && cboDatos[std::size_t(i - 1)] >= 0) {
            paso([&] {
                auto lista = m_gestor.colListas->object<rt::Collection>(e->strListaCodigo);
                auto fila = lista->object<rt::Collection>(cboDatos[std::size_t(i - 1)] + 1);
                clave = QStringLiteral("K_") + QString::number(++contador);
                if (imp)
                    imp->AgregarNoImportable(fila->item(e->strListaCampo).toText(), e->strNombre, clave, QString(),
                                             m_gestor);
                auto g = std::make_shared<clsDatoImp>();
                g->setColMac(fila);
                g->strEntidad = e->strNombre;
                g->strClave = clave;
                if (colDatos.contains(clave))
                    rt::throwError(rt::errDuplicateKey);
                colDatos.agregar(g);
                m_lineaGrupo.agregar(0);
                booRetenedorExistente = true;
            });
        }
        claves.add(clave, e->strNombre);
    }
    if (booFallo)
        return;

    QFile fichero(strFichero);
    std::unique_ptr<ModeloAvance> avance;
    paso([&] {
        if (imp)
            imp->setBooRechazarTodo(false);
        if (!fichero.open(QIODevice::ReadOnly))
            rt::throwError(75, QStringLiteral("No se pudo abrir el fichero '%1'.").arg(strFichero));
        avance = fabricaAvance();
        avance->setStrTitulo(mensaje(m_gestor, "M_CAPTION"));
        avance->lngMinimo = 1;
        avance->lngMaximo = std::int32_t(std::min<std::int64_t>(tamano, INT32_MAX));
        avance->booHabilitarCancelar = true;
        avance->setStrCancelar(mensaje(m_gestor, "M_CANCELAR"));
        mostrarAvance(*avance);
    });
    // A file in UTF-8 is read as such, whatever 8-bit set was chosen.
    bool utf8 = false;
    rt::ignoreErrors([&] { utf8 = !booFallo && booFicheroUTF8(strFichero); });
    LectorLineas lector(fichero);
    QByteArray bytes;
    std::int64_t numeroLinea = 0;
    // The wizard's own reasons, in the manager's language.
    fmt.noPertenece = mensaje(m_gestor, "M_NO_PERTENECE", kNoPertenece);
    const QString rechazarTodo = mensaje(m_gestor, "M_RECHAZAR_TODO", kRechazarTodo);
    const QString medida =
        mensaje(m_gestor, "M_LONGITUD_REGISTRO", QStringLiteral("El registro mide %1 caracteres y su formato %2."));
    while (!booFallo && avance) {
        if (avance->booCancelarPulsado)
            break;
        std::int64_t consumidos = 0;
        bool cortada = false;
        if (!lector.siguiente(bytes, consumidos, cortada))
            break;
        ++numeroLinea;
        m_lineaActual = numeroLinea;
        // A DOS end-of-file mark closing the file is no data.
        if (!cortada && lector.inicio() + consumidos >= tamano && bytes.endsWith('\x1A'))
            bytes.chop(1);
        paso([&] {
            leidos = std::min(tamano, leidos + consumidos);
            avance->Incrementar(std::int32_t(std::min<std::int64_t>(consumidos, INT32_MAX)),
                                strAgrupado(leidos) + QStringLiteral(" / ") + strAgrupado(tamano) +
                                    QStringLiteral(" Bytes."));
            if (progreso)
                progreso(leidos, tamano);
            avanzarEventos();

            // The line as read, in the file's character set; the checks see it folded.
            QString leida = utf8 ? QString::fromUtf8(bytes) : rt::fromAnsi(bytes);
            if (utf8 && numeroLinea == 1 && leida.startsWith(QChar(0xFEFF)))
                leida.remove(0, 1);
            else if (booAscii && !utf8)
                leida = FuncionesBasicas::strOemToAnsi(leida);
            // A blank line holds no record: it is passed over, not refused.
            if (!cortada && std::all_of(leida.cbegin(), leida.cend(), [](QChar c) { return c == u' ' || c == u'\t'; }))
                return;
            QString linea = leida;
            booConvertir_Cadena_HOST(linea);

            QStringList razones;
            bool reconocido = false;
            QString tipo;
            if (imp && imp->booRechazarTodo()) {
                razones << rechazarTodo;
            } else {
                reconocido = fmt.reconocer(linea, razones, tipo);
                if (!reconocido && !cortada && imp &&
                    imp->booIdentificarRegistrosEspeciales(linea, tipo, booFormatoPersonalizado, fmt.fichero)) {
                    reconocido = true;
                    razones.clear();
                }
                // A line longer than its layout with anything but blanks beyond it, or shorter
                // than it where a field that may not be left out is cut, is a cut or shifted
                // record (or text of another character set): its fields would be stored empty
                // or out of place. A line that only lacks trailing text fields (its trailing
                // blanks stripped) is read with that tail as blanks. A line cut on reading is
                // never a record.
                const std::int32_t largo = reconocido && !fmt.personalizado ? fmt.longitud(tipo) : 0;
                if (cortada ||
                    (largo > 0 && (!QStringView(linea).mid(largo).trimmed().isEmpty() ||
                                   (linea.size() < largo && !fmt.booCorteAdmitido(linea, tipo))))) {
                    reconocido = false;
                    razones.clear();
                    razones << medida.arg(
                        cortada ? mensaje(m_gestor, "M_LONGITUD_MAS_DE", QStringLiteral("más de %1"))
                                      .arg(LectorLineas::kMaxLinea)
                                : QString::number(linea.size()),
                        largo > 0 ? QString::number(largo)
                                  : mensaje(m_gestor, "M_LONGITUD_NINGUNA", QStringLiteral("ninguno")));
                } else if (largo > 0 && linea.size() < largo) {
                    linea = linea.leftJustified(largo, u' ');
                }
            }
            if (reconocido) {
                bool tomado = false;
                for (FilaProceso& f : filas) {
                    if (f.entidad->strTipoRegistro == tipo.trimmed().toUpper()) {
                        // A numeric field is its digits: any other text would be stored as
                        // some other number, whoever claimed the line.
                        TratarRegistro(f, linea, tipo, fmt, razones, fmt.contenidoErroneo(linea, tipo), contador,
                                       claves);
                        tomado = true;
                        break;
                    }
                }
                if (!tomado)
                    razones << mensaje(m_gestor, "M_FORMATO_NO_TRATABLE");
            } else if (razones.isEmpty()) {
                razones << fmt.noPertenece;
            }
            if (!razones.isEmpty()) {
                ++lngRechazadosOtros;
                NoImportado r = identificar(numeroLinea, tipo, linea);
                r.razones = std::move(razones);
                anotarNoImportado(std::move(r), leida, fmt.longitudRegistrada(tipo));
            }
            // A record the temporary folder did not take ends the reading, told once.
            if (!m_falloTemporal.isEmpty())
                rt::throwError(colDatos.booSinEspacio() ? rt::errDiskFull : rt::errIO, m_falloTemporal);
            avanzarEventos();
        });
    }
    fichero.close();
    // What the spools still hold in memory goes to the temporary folder now: what it does not
    // take would be missing when the groups are read back.
    if (!booFallo)
        paso([&] {
            if (!colDatos.booVolcar())
                rt::throwError(colDatos.booSinEspacio() ? rt::errDiskFull : rt::errIO, strFalloTemporal(false));
        });
    // A reading that stopped on a failure kept only part of the file: none of it is offered
    // for the import.
    if (booFallo)
        booHayImportables = false;
    if (avance)
        rt::ignoreErrors([&] { avance->Descargar(false); });
}

void ProcesoImportacion::ObtenerDatosImportacion(rt::Collection& datos, const clsDatoImp& grupo)
{
    rt::trap(QStringLiteral("Obtener Datos Importación"), [&] {
        datos.add(grupo.colMac(), grupo.strEntidad);
        QString k = grupo.strClavePadre;
        // A chain can hold each group once: stop at a key that names no group or comes again.
        for (int vueltas = 0; !k.isEmpty() && vueltas <= colDatos.count(); ++vueltas) {
            auto g = colDatos.object<clsDatoImp>(k);
            datos.add(g->colMac(), g->strEntidad);
            k = g->strClavePadre;
        }
    });
}

void ProcesoImportacion::RealizarImportacion(bool reemplazar, QStringList& lstErrores)
{
    const QString titulo = QStringLiteral("Realizar Importación");
    bool error = false;
    lstErrores.clear();
    m_importados.clear();
    m_rechazados.clear();
    booImportacionFallida = false;
    strFalloImportacion.clear();
    // What the processing left named, to go back to should the import store nothing.
    const std::size_t nombrados = noImportados.size();
    const std::int64_t noImportadosAntes = lngRegistrosNoImportados;
    const auto porEntidadAntes = m_noImportadosDe;
    const std::int32_t entradasLogAntes = m_entradasLog;
    const qint64 logAntes = QFileInfo(strFicheroLog).size();
    bool siguienteTratado = false;
    IImportador* imp = m_gestor.objAppImportacion.get();
    if (imp)
        rt::ignoreErrors([&] { imp->AntesDeImportar(); });
    const int n = colDatos.count();
    std::unique_ptr<ModeloAvance> avance;
    rt::ignoreErrors([&] {
        avance = fabricaAvance();
        avance->lngMaximo = std::max(n, 1);
        avance->booAutoReverse = true;
        avance->setStrCancelar(mensaje(m_gestor, "M_CANCELAR"));
        avance->setStrTitulo(mensaje(m_gestor, "M_IMPORTANDO"));
        mostrarAvance(*avance);
    });
    const bool modoReemplazo = booRetenedorExistente && reemplazar;
    // The host's stores came to nothing (its reason), or a group could not be read back.
    auto fallo = [&]() -> bool {
        if (strFalloImportacion.isEmpty() && imp)
            rt::ignoreErrors([&] { strFalloImportacion = imp->strFalloImportacion(); });
        return !strFalloImportacion.isEmpty();
    };
    for (int i = 1; i <= n && !fallo(); ++i) {
        if (avance)
            avance->Avanzar(QString::number(i) + QLatin1Char('/') + QString::number(n));
        avanzarEventos();
        clsDatoImpRef grupo, sig;
        if (!rt::ignoreErrors([&] {
                grupo = colDatos.object<clsDatoImp>(i);
                if (i < n)
                    sig = colDatos.object<clsDatoImp>(i + 1);
            })) {
            strFalloImportacion = strFalloTemporal(true);
            break;
        }
        rt::Collection datos, siguientes, textos;
        QString entidadSiguiente;
        ObtenerDatosImportacion(datos, *grupo);
        if (sig) {
            ObtenerDatosImportacion(siguientes, *sig);
            entidadSiguiente = sig->strEntidad;
        }
        if (siguienteTratado) {
            siguienteTratado = false;
            continue;
        }
        bool importable = false, guardado = false;
        QStringList avisos;
        const bool sinFallo = rt::trap(titulo, [&] {
            if (!imp)
                rt::throwError(438, rt::errorDescription(438));
            importable = booEntidadSeleccionada(grupo->strEntidad);
            {
                // The host tells why it cannot store a record in a box of its own: while it
                // stores a group, its boxes are that group's, and go with it to the last page
                // instead of stopping the run.
                rt::ScopedRecordingBoxes cajas;
                guardado = imp->booImportar(datos, grupo->strEntidad, siguientes, entidadSiguiente, siguienteTratado,
                                            modoReemplazo, importable, textos);
                avisos = cajas->texts();
            }
            // A group the host answers with a text (a declarant held already, left as it
            // was) is not counted as imported; one it answers False it did not store.
            if (importable && !guardado)
                ++m_rechazados[grupo->strEntidad];
            else if (importable && textos.isEmpty() && avisos.isEmpty())
                ++m_importados[grupo->strEntidad];
        });
        if (!sinFallo) {
            error = true;
            if (importable)
                ++m_rechazados[grupo->strEntidad];
        }
        QStringList textosGrupo;
        for (const rt::Variant& t : textos)
            textosGrupo << t.toText();
        textosGrupo << avisos;
        if (importable && (!guardado || !sinFallo)) {
            // A record not stored is named with what the host said of it.
            auto e = m_gestor.entidad(grupo->strEntidad);
            NoImportado r = identificar(m_lineaGrupo.linea(std::size_t(i - 1)),
                                        e ? e->strTipoRegistro : QString(), grupo->strLinea());
            r.razones = textosGrupo.isEmpty()
                            ? QStringList{mensaje(m_gestor, "M_NO_ADMITIDO",
                                                  QStringLiteral("El programa no ha admitido el registro."))}
                            : textosGrupo;
            anotarNoImportado(std::move(r), grupo->strLinea(), 0);
            continue;
        }
        // The texts keep being listed after an error: they tell what happened to each group.
        for (const QString& t : textosGrupo)
            if (lstErrores.size() < kMaxTextos)
                lstErrores << t;
    }
    (void)error;
    // Once the stores have failed no further group is handed over, and what was stored before
    // is undone, not committed; a commit that fails undoes it all as well.
    if (imp && fallo())
        rt::ignoreErrors([&] { imp->AnularImportacion(); });
    else if (imp)
        rt::trap(titulo, [&] { imp->DespuesDeImportar(); });
    if (fallo()) {
        booImportacionFallida = true;
        m_importados.clear();
        m_rechazados.clear();
        lstErrores.clear();
        // Only what the processing rejected is left to name.
        noImportados.resize(std::min(noImportados.size(), nombrados));
        lngRegistrosNoImportados = noImportadosAntes;
        m_noImportadosDe = porEntidadAntes;
        m_entradasLog = entradasLogAntes;
        rt::ignoreErrors([&] {
            QFile log(strFicheroLog);
            if (log.size() > logAntes)
                log.resize(logAntes);
        });
    }
    if (avance)
        rt::ignoreErrors([&] { avance->Descargar(true); });
}

std::int32_t ProcesoImportacion::lngImportados(const QString& entidad) const
{
    const auto hallado = m_importados.find(entidad);
    return hallado == m_importados.end() ? 0 : hallado->second;
}

std::int64_t ProcesoImportacion::lngNoImportadosDe(const QString& nombreEntidad) const
{
    const auto hallado = m_noImportadosDe.find(nombreEntidad);
    return hallado == m_noImportadosDe.end() ? 0 : hallado->second;
}

std::int32_t ProcesoImportacion::lngNoImportados(const QString& entidad) const
{
    const auto hallado = m_rechazados.find(entidad);
    return hallado == m_rechazados.end() ? 0 : hallado->second;
}

} // namespace importacion
