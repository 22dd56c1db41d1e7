#include "ControladorVisor.h"

#include "EstadoControles.h"

#include "BFG_FIC.h"
#include "BFG_FINI.h"
#include "BFG_IMP.h"
#include "DatoFormato.h"
#include "ImpresionVisor.h"
#include "LectorLineas.h"
#include "Zip.h"
#include "ModeloVisor.h"
#include "forms/Events.h"
#include "printer/Job.h"
#include "printer/Printer.h"
#include "runtime/Error.h"
#include "runtime/Folders.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"
#include "runtime/WriteGuard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <limits>

const QString ControladorVisor::kClaveZipPorDefecto = QStringLiteral("Tremolan Viso Guntavar");

namespace {

const QString kSeccion = QStringLiteral("Visor");
const QString kClaveFichero = QStringLiteral("Fichero");
const QString kClaveZip = QStringLiteral("ClaveZip");

// The text after the last "." of the file-name part; the whole name when it has none.
QString strExtraerExtension(const QString& ruta)
{
    const QString nombre = strExtraerFichero(rt::trim(ruta));
    const qsizetype punto = nombre.lastIndexOf(u'.');
    return punto < 0 ? nombre : nombre.mid(punto + 1);
}

// Lines of an Internet filing file that carry a record.
bool booLineaRegistro(const QString& linea)
{
    return rt::trim(rt::ucase(linea.left(7))) == QLatin1String("<SUBREG");
}

// An entry of an archive from outside is unpacked only when its name stays inside the
// folder it is unpacked into: no absolute or drive name, no ".." step.
bool booNombreSeguro(const QString& n)
{
    if (n.startsWith(u'/') || (n.size() > 1 && n.at(1) == u':'))
        return false;
    for (const QString& parte : n.split(u'/'))
        if (parte == QLatin1String(".."))
            return false;
    return true;
}

} // namespace

ControladorVisor::ControladorVisor(ui::Form& ventana, ServiciosVisor servicios)
    : m_ventana(ventana), m_servicios(std::move(servicios))
{
    rt::ignoreErrors([&] { m_strCarpetaZip = rt::folders::join(rt::folders::data(), QStringLiteral("ZIP_TEMP")); });
    if (!m_servicios.crearAvance)
        m_servicios.crearAvance = [] { return std::make_unique<ModeloAvance>(); };
    if (!m_servicios.mostrarAvance)
        m_servicios.mostrarAvance = [](ModeloAvance& a) { a.Cargar(); };
}

ControladorVisor::~ControladorVisor() { rt::ignoreErrors([&] { BorrarFicheroExtraido(); }); }

QString ControladorVisor::mensaje(const char* codigo) const
{
    return objVisor->objGesMsg->strMensaje(QString::fromLatin1(codigo));
}

QString ControladorVisor::caption() const
{
    QString c;
    rt::ignoreErrors([&] { c = ui::toText(m_ventana.get(QStringLiteral("Caption"))); });
    return c;
}

void ControladorVisor::refrescar()
{
    if (m_servicios.refrescar)
        m_servicios.refrescar();
}

QString ControladorVisor::strFicheroLectura() const
{
    return m_booFicheroInternet ? m_strFicheroExtraido : rt::trim(lblFichero);
}

void ControladorVisor::Form_Load()
{
    const QString titulo = QStringLiteral("Form load");
    rt::trap(titulo, [&] {
        if (!objVisor)
            rt::throwError(rt::errObjectRequired);
        objVisor->objGesMsg->CargarMensajes(m_ventana, QStringLiteral("M_FRM_ARCHIVOS"));
    });
    rt::trap(titulo, [&] {
        const QString fichero = rt::trim(strLeerValorINI(objVisor->strFicheroConfiguracion, kSeccion, kClaveFichero, {}));
        if (booExisteFichero(fichero))
            lblFichero = fichero;
        m_strPasswordZip = strLeerValorINI(objVisor->strFicheroConfiguracion, kSeccion, kClaveZip, kClaveZipPorDefecto);
    });
    refrescar();
}

void ControladorVisor::Form_Activate()
{
    if (m_booActivado)
        return;
    m_booActivado = true;
    rt::trap(QString(), [&] {
        if (!lblFichero.isEmpty())
            CargarConEstados(lblFichero);
    });
}

void ControladorVisor::CargarConEstados(const QString& p_strFichero)
{
    m_booCargandoArbol = true;
    rt::Collection estados;
    GuardarEstadoControles(m_ventana, estados, true);
    refrescar();
    CargarArbol(p_strFichero);
    RestaurarEstadoControles(m_ventana, estados);
    m_booCargandoArbol = false;
    refrescar();
}

void ControladorVisor::cmd_Click(int index)
{
    rt::trap(QStringLiteral("Click Boton"), [&] {
        switch (index) {
        case 0: {
            const QString ruta = strBuscarArchivo(lblFichero);
            if (!ruta.isEmpty()) {
                lblFichero = ruta;
                refrescar();
                CargarConEstados(ruta);
            }
            break;
        }
        case 1:
            MostrarRegistro();
            break;
        case 2:
            Imprimir();
            break;
        case 3:
            Form_Unload();
            break;
        default:
            break;
        }
    });
}

bool ControladorVisor::Form_Unload()
{
    if (m_booCargandoArbol)
        return false;
    rt::ignoreErrors([&] { BorrarFicheroExtraido(); });
    rt::ignoreErrors([&] { QDir().rmdir(m_strCarpetaZip); });
    m_booActivo = false;
    refrescar();
    return true;
}

QString ControladorVisor::strBuscarArchivo(const QString& p_strFichero)
{
    QString elegido;
    rt::trap(QStringLiteral("Buscar Archivo"), [&] {
        // The folder of the last file; without one the user's data folder, or home.
        QString carpeta = strExtraerRuta(p_strFichero);
        if (carpeta.isEmpty() || !QFileInfo(carpeta).isDir())
            carpeta = rt::folders::data();
        if (!QFileInfo(carpeta).isDir())
            carpeta = QDir::homePath();
        const QString filtro = mensaje("M_TIPO_INT") + QStringLiteral(" (") + objVisor->strMascaraFicInternet +
                               QStringLiteral(")|") + objVisor->strMascaraFicInternet + u'|' + mensaje("M_TIPO_DIS") +
                               QStringLiteral(" (") + objVisor->strMascaraFicDisquete + QStringLiteral(")|") +
                               objVisor->strMascaraFicDisquete;
        if (m_servicios.dialogoAbrir)
            elegido = m_servicios.dialogoAbrir(carpeta, filtro, 2);
    });
    return elegido;
}

void ControladorVisor::BorrarFicheroExtraido()
{
    // The whole private folder of the last unpacking goes, whatever the archive held.
    if (!m_strCarpetaExtraccion.isEmpty())
        rt::ignoreErrors([&] { QDir(m_strCarpetaExtraccion).removeRecursively(); });
    else if (!m_strFicheroExtraido.isEmpty())
        rt::ignoreErrors([&] { QFile::remove(m_strFicheroExtraido); });
    m_strCarpetaExtraccion.clear();
    m_strFicheroExtraido.clear();
}

QString ControladorVisor::strRegistroXML(const QString& p_strLinea)
{
    QString r;
    rt::trap(QStringLiteral("Registro XML"), [&] {
        QString t = rt::trim(p_strLinea);
        const qsizetype mayor = t.indexOf(u'>');
        if (mayor >= 0)
            t = t.mid(mayor + 1);
        // The record stands unchanged up to its closing tag: it may hold "<" and "&" itself.
        const qsizetype menor = t.lastIndexOf(u'<');
        if (menor < 0) {
            if (t.isEmpty())
                return;
            rt::throwError(rt::errInvalidCall);
        }
        r = t.left(menor);
    });
    return r;
}

void ControladorVisor::ClearArbol()
{
    rt::trap(QStringLiteral("Clear Arbol"), [&] {
        if (Arbol.count() == 0)
            return;
        std::unique_ptr<ModeloAvance> avance = m_servicios.crearAvance();
        avance->setStrTitulo(mensaje("M_VACIADO_PANTALLA"));
        avance->setStrCancelar(mensaje("M_CANCELAR"));
        avance->booHabilitarCancelar = false;
        avance->lngMinimo = 1;
        avance->lngMaximo = 100;
        avance->lngIncremento = 50;
        avance->booAutoIncremento = true;
        avance->booAutoReverse = true;
        m_servicios.mostrarAvance(*avance);
        avance->Avanzar(mensaje("M_ESPERE"));
        Arbol.clear();
        avance->Descargar(true);
        ui::letEventsRun();
    });
}

void ControladorVisor::CargarArbol(const QString& p_strFichero)
{
    const QString titulo = QStringLiteral("Cargar Arbol");
    bool fallo = false;
    const auto paso = [&](auto&& cuerpo) {
        if (!fallo && !rt::trap(titulo, cuerpo))
            fallo = true;
    };
    BorrarFicheroExtraido();
    const QString ruta = rt::trim(p_strFichero);
    ClearArbol();
    if (!booExisteFichero(ruta))
        return;
    EscribirValorINI(objVisor->strFicheroConfiguracion, kSeccion, kClaveFichero, ruta);

    m_booFicheroInternet = false;
    paso([&] {
        if (rt::ucase(rt::trim(strExtraerExtension(ruta))) != rt::ucase(rt::trim(strExtraerExtension(objVisor->strMascaraFicInternet))))
            return;
        // Only the first entry is read, and only it is unpacked, into a folder of its own below
        // ZIP_TEMP, made here and removed whole at the next load and at close. An entry over the
        // bound is refused before anything is made.
        const eout::zip::Limits limites{kTamanoMaximoExtraido, kTamanoMaximoExtraido, 0};
        QStringList nombres;
        const bool legible = eout::zip::entries(ruta, m_strPasswordZip, nombres) && !nombres.isEmpty()
                             && booNombreSeguro(nombres.constFirst());
        const int dentro = legible ? eout::zip::check(ruta, m_strPasswordZip, limites, 0) : -1;
        // The entry is unpacked in the data folder's ZIP_TEMP itself, never where a link puts it.
        if (dentro == 0)
            rt::guardWrite(m_strCarpetaZip, rt::WriteKind::InPlace);
        bool ok = false;
        bool grande = dentro == eout::zip::kTooLarge;
        if (dentro == 0 && QDir().mkpath(m_strCarpetaZip)) {
            QTemporaryDir carpeta(m_strCarpetaZip + QStringLiteral("/KDVXXXXXX"));
            carpeta.setAutoRemove(false);
            if (carpeta.isValid()) {
                m_strCarpetaExtraccion = carpeta.path();
                clsCompresorZip zip;
                zip.strPassword(m_strPasswordZip);
                zip.lngTamanoMaximo(limites.maxEntry);
                zip.lngTotalMaximo(limites.maxTotal);
                if (zip.booDescomprimirArchivo(ruta, m_strCarpetaExtraccion, 1) && !zip.strArchivo(1).isEmpty()) {
                    m_strFicheroExtraido = zip.strArchivo(1);
                    m_booFicheroInternet = true;
                    ok = true;
                }
                grande = zip.booDemasiadoGrande();
            }
        }
        if (!ok) {
            BorrarFicheroExtraido();
            rt::ignoreErrors([&] { QDir().rmdir(m_strCarpetaZip); });
            if (grande)
                rt::throwError(rt::errInvalidCall,
                               QStringLiteral("El archivo contiene un fichero de más de %1 bytes: no es un fichero "
                                              "de presentación y no se extrae.")
                                   .arg(visor::strMiles(double(kTamanoMaximoExtraido))));
            rt::throwError(rt::errFileNotFound, rt::errorDescription(rt::errFileNotFound));
        }
    });
    if (fallo)
        return;

    paso([&] {
        ClsGestorTipos& tipos = *objVisor->objGesTipos;
        tipos.booFicheroColectivo = false;
        for (int i = 1; i <= tipos.colTipos.count(); ++i)
            tipos.colTipos.object<ClsTipo>(i)->strUltimoValorIns.clear();
    });

    const QString lectura = strFicheroLectura();
    qint64 longitud = 0;
    paso([&] {
        const QFileInfo info(lectura);
        if (!info.isFile())
            rt::throwError(rt::errFileNotFound, rt::errorDescription(rt::errFileNotFound));
        longitud = info.size();
    });
    if (fallo)
        return;

    QFile fichero(lectura);
    std::unique_ptr<ModeloAvance> avance;
    paso([&] {
        if (!fichero.open(QIODevice::ReadOnly))
            rt::throwError(rt::errPathFileAccess, fichero.errorString());
        avance = m_servicios.crearAvance();
        avance->setStrTitulo(mensaje("M_CONFIGURACION"));
        avance->lngMinimo = 1;
        avance->lngMaximo = std::int32_t(std::min<qint64>(longitud, std::numeric_limits<std::int32_t>::max()));
        avance->booHabilitarCancelar = true;
        avance->setStrCancelar(mensaje("M_CANCELAR"));
        m_servicios.mostrarAvance(*avance);
    });
    if (!fallo) {
        paso([&] {
            const QString total = visor::strMiles(double(longitud));
            qint64 leidos = 0;
            int registros = 0;
            LectorLineas lector(fichero);
            QByteArray bruto;
            std::int64_t consumidos = 0;
            bool cortada = false;
            qint64 numero = 0;
            while (!avance->booCancelarPulsado && lector.siguiente(bruto, consumidos, cortada)) {
                ++numero;
                leidos = std::min<qint64>(longitud, leidos + consumidos);
                avance->Incrementar(std::int32_t(std::min<qint64>(consumidos, std::numeric_limits<std::int32_t>::max())),
                                    visor::strMiles(double(leidos)) + QStringLiteral(" / ") + total + QStringLiteral(" Bytes."));
                // No record is that long: the file is not a filing file, and no more is read.
                if (cortada)
                    rt::throwError(rt::errInvalidCall,
                                   QStringLiteral("La línea %1 del fichero mide más de %2 bytes: no es un registro.")
                                       .arg(numero)
                                       .arg(visor::strMiles(double(LectorLineas::kMaxLinea))));
                const qint64 posicion = lector.inicio() + 1;
                QString linea = rt::fromAnsi(bruto);
                if (m_booFicheroInternet)
                    linea = booLineaRegistro(linea) ? strRegistroXML(linea) : QString();
                if (linea.isEmpty())
                    continue;
                const QString tipo = objVisor->strObtenerFormato(linea);
                if (tipo.isEmpty())
                    continue;
                if (registros == 0 && objVisor->booExclusivoColectivas(tipo))
                    objVisor->objGesTipos->booFicheroColectivo = true;
                const QString clave = QStringLiteral("K_") + QString::number(registros + 1);
                const QString texto = objVisor->strObtenerDescripcion(tipo) + QStringLiteral(": ") +
                                      rt::trim(objVisor->strObtenerValorCampo(linea, objVisor->strObtenerCampoContenido(tipo)));
                const QString padre = objVisor->strObtenerTipoPadre(tipo);
                QString relativo;
                if (padre != QLatin1String("RAIZ")) {
                    relativo = objVisor->objGesTipos->strValorUltimaInsercion(padre);
                    // A parent type with no node yet in this load has no node to go under.
                    if (relativo.isEmpty())
                        rt::throwError(ui::errTreeNoSuchNode,
                                       QStringLiteral("No hay ningún registro de tipo '%1' del que dependa el registro de tipo '%2'.")
                                           .arg(padre, tipo));
                }
                const int nodo = Arbol.add(relativo, clave, texto, 1);
                ++registros;
                Arbol.setExpanded(nodo, true);
                Arbol.setTag(nodo, rt::Variant(double(posicion)));
                objVisor->objGesTipos->strValorUltimaInsercion(tipo, clave);
            }
        });
    }
    rt::ignoreErrors([&] { fichero.close(); });
    if (avance)
        rt::ignoreErrors([&] { avance->Descargar(false); });
}

void ControladorVisor::MostrarRegistro()
{
    const int nodo = Arbol.selected();
    if (nodo < 0) {
        rt::showBox(mensaje("M_ERR_TREE"), rt::BoxKind::Information, caption());
        if (m_servicios.enfocarArbol)
            m_servicios.enfocarArbol();
        return;
    }
    QFile fichero(strFicheroLectura());
    if (!fichero.open(QIODevice::ReadOnly))
        rt::throwError(rt::errFileNotFound, rt::errorDescription(rt::errFileNotFound));
    const qint64 posicion = qint64(Arbol.node(nodo).tag.toDouble());
    if (!fichero.seek(std::max<qint64>(posicion - 1, 0)))
        rt::throwError(rt::errPastEndOfFile, rt::errorDescription(rt::errPastEndOfFile));
    LectorLineas lector(fichero);
    QByteArray bruto;
    std::int64_t consumidos = 0;
    bool cortada = false;
    lector.siguiente(bruto, consumidos, cortada);
    fichero.close();
    QString linea = rt::fromAnsi(bruto);
    if (m_booFicheroInternet)
        linea = strRegistroXML(linea);
    if (m_servicios.mostrarRegistro)
        m_servicios.mostrarRegistro(Arbol.node(nodo).text, linea);
    if (m_servicios.enfocarArbol)
        m_servicios.enfocarArbol();
}

void ControladorVisor::Imprimir()
{
    if (Arbol.count() == 0)
        return;
    QFile fichero(strFicheroLectura());
    if (!fichero.open(QIODevice::ReadOnly))
        rt::throwError(rt::errFileNotFound, rt::errorDescription(rt::errFileNotFound));
    // One print-out named after the file shown: the printer of the moment, or where the user says.
    prn::Job trabajo(QFileInfo(lblFichero).fileName(), QString(), QStringLiteral("Visor.pdf"),
                     QStringLiteral("Click Boton"));
    if (!trabajo)
        return;
    prn::Printer& impresora = prn::printer();
    impresora.setOrientation(prn::Orientation::Landscape);
    visor::ComponedorImpresion componedor(objVisor->lngTamaño, objVisor->strFormatoDesconocido);
    rt::trap(QStringLiteral("Click Boton"), [&] {
        LectorLineas lector(fichero);
        QByteArray bruto;
        std::int64_t consumidos = 0;
        bool cortada = false;
        while (lector.siguiente(bruto, consumidos, cortada)) {
            if (cortada)
                continue;
            QString linea = rt::fromAnsi(bruto);
            if (m_booFicheroInternet)
                linea = booLineaRegistro(linea) ? strRegistroXML(linea) : QString();
            if (linea.isEmpty())
                continue;
            const QString tipo = objVisor->strObtenerFormato(linea);
            if (tipo.isEmpty())
                continue;
            rt::Collection descripciones;
            objVisor->GesFicheros->ObtenerDatosFormato(tipo, descripciones);
            const std::vector<visor::DefinicionCampo> campos = visor::definiciones(descripciones);
            for (visor::LineaImpresa& l : componedor.cabecera(tipo, campos))
                ImprimirCadena(l.negrita, l.texto, l.tamano);
            rt::Collection valores;
            if (!objVisor->GesFicheros->booFTO_CamposValoresCOL(linea, valores, tipo))
                break;
            QStringList textos;
            for (int i = 1; i <= valores.count(); ++i)
                textos << valores.object<rt::Collection>(i)->item(QStringLiteral("VALOR")).toText();
            visor::LineaImpresa l = componedor.registro(campos, textos);
            ImprimirCadena(l.negrita, l.texto, l.tamano);
        }
    });
    fichero.close();
    trabajo.finish();
}
