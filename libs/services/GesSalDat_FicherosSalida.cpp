#include "GesSalDat_FicherosSalida.h"
#include "GesMI_Mensajes.h"
#include "GesPro_Progreso.h"

#include "clsFicheroTemporal.h"
#include "forms/Twips.h"
#include "runtime/Error.h"
#include "runtime/FileCopy.h"
#include "runtime/Folders.h"
#include "runtime/Ini.h"
#include "runtime/LineIO.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <utility>
#include <vector>

namespace GesSalDat {

namespace {
int px(int twips) { return ui::twips::toPixels(twips); }

bool esLetra(const QString& u)
{
    return u.size() == 2 && u[1] == u':' && u[0].isLetter();
}

// The application-wide pointer, when the program has put one of its own (the hourglass while
// the print module works); with none the default arrow already shows.
void puntero(Qt::CursorShape forma)
{
    if (QApplication::overrideCursor())
        QApplication::changeOverrideCursor(forma);
}

int errorDe(int e)
{
    if (rt::noRoomErrno(e))
        return rt::errDiskFull;
    switch (e) {
    case ENOENT:
    case ENOTDIR: return rt::errPathNotFound;
    default: return rt::errDiskNotReady;
    }
}
// The runtime error of a file on this machine (the filing file, the temporary volume file)
// that could not be opened or written, from the system's reason `e`: its folder missing,
// the path a folder, no right, or a fault of the device. A full disk is only ever reported
// for the destination.
int errorDeFichero(const QString& p_strRuta, int e)
{
    const QFileInfo fi(p_strRuta);
    if (fi.isDir())
        return rt::errPathFileAccess;
    if (!fi.absoluteDir().exists())
        return rt::errPathNotFound;
    switch (e) {
    case ENOENT: return rt::errFileNotFound;
    case EACCES:
    case EPERM:
    case EROFS: return rt::errPermissionDenied;
    default: return rt::errIO;
    }
}

// The room for the text in a combo box's field.
int hueco(const QComboBox& caja)
{
    QStyleOptionComboBox opcion;
    opcion.initFrom(&caja);
    return caja.style()->subControlRect(QStyle::CC_ComboBox, &opcion, QStyle::SC_ComboBoxEditField, &caja).width() - 8;
}

// The drive list's box: the chosen entry with its folder cut at the start where it does not fit.
class CajaUnidades : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter p(this);
        QStyleOptionComboBox opcion;
        initStyleOption(&opcion);
        opcion.currentText = frmSeleccionarUnidad::textoVisto(opcion.currentText, fontMetrics(), hueco(*this));
        p.drawComplexControl(QStyle::CC_ComboBox, opcion);
        p.drawControl(QStyle::CE_ComboBoxLabel, opcion);
    }
};
} // namespace

QString Unidades::ficheroAjustes()
{
    return rt::folders::join(rt::folders::config(), QStringLiteral("Unidades.ini"));
}

QStringList Unidades::lista()
{
    QStringList letras = rt::ini::keys(ficheroAjustes(), QStringLiteral("Unidades"));
    for (const QString& l : {QStringLiteral("A"), QStringLiteral("B")})
        if (!letras.contains(l, Qt::CaseInsensitive))
            letras << l;
    QStringList out;
    for (QString l : letras) {
        l = rt::trim(l).toUpper();
        if (l.endsWith(u':'))
            l.chop(1);
        if (l.size() != 1 || !l[0].isLetter())
            continue;
        out << l + QStringLiteral(": (") + carpeta(l + u':') + u')';
    }
    out.sort();
    out.removeDuplicates();
    return out;
}

QString Unidades::carpeta(const QString& p_strUnidad)
{
    if (!esLetra(p_strUnidad))
        return p_strUnidad;
    const QString letra = p_strUnidad.left(1).toUpper();
    QString c = rt::ini::readString(ficheroAjustes(), QStringLiteral("Unidades"), letra, QString(), 1024);
    if (c.isEmpty())
        c = QDir::homePath() + QStringLiteral("/Disquetes/") + letra;
    return c;
}

frmSeleccionarUnidad::frmSeleccionarUnidad(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Seleccionar Unidad de Destino _"));
    // A fixed frame with its title and close box only: no minimise nor maximise.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // The designed width is the frame's; inside it, the window is as tall as its lowest controls,
    // the buttons, need with the margin the controls keep from its right edge below them (the
    // designed height, less a title bar, cut the buttons at the bottom).
    setFixedSize(px(4575), px(1560 + 375 + 240));
    lblTotalDiscos = new QLabel(textoDisenoTotalDiscos(), this);
    lblTotalDiscos->setAlignment(Qt::AlignCenter);
    lblTotalDiscos->setGeometry(px(1200), px(360), px(3015), px(255));
    cboUnidad = new CajaUnidades(this);
    cboUnidad->setEditable(false);
    cboUnidad->setGeometry(px(1200), px(1080), px(3135), px(315));
    cmdAceptar = new QPushButton(QStringLiteral("Aceptar _"), this);
    cmdAceptar->setDefault(true);
    cmdAceptar->setGeometry(px(2160), px(1560), px(1035), px(375));
    cmdCancelar = new QPushButton(QStringLiteral("Cancelar _"), this);
    cmdCancelar->setGeometry(px(3300), px(1560), px(1035), px(375));
    connect(cmdAceptar, &QPushButton::clicked, this, [this] { cmdAceptar_Click(); });
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { cmdCancelar_Click(); });
    PonerSiempreEncima(this);
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect g = s->geometry();
        move(g.x() + (g.width() - width()) / 2, g.y() + (g.height() - height()) / 2);
    }
    puntero(Qt::ArrowCursor);
    // Each drive whole in the list, which is as wide as its longest entry needs (within the
    // screen); the box shows the chosen drive's letter and the end of its folder, where the
    // file goes, and the whole entry as its tip.
    connect(cboUnidad, &QComboBox::currentIndexChanged, cboUnidad,
            [this] { cboUnidad->setToolTip(cboUnidad->currentData().toString()); });
    int ancho = 0;
    for (const QString& entrada : Unidades::lista()) {
        cboUnidad->addItem(entrada, entrada);
        cboUnidad->setItemData(cboUnidad->count() - 1, entrada, Qt::ToolTipRole);
        ancho = std::max(ancho, cboUnidad->fontMetrics().horizontalAdvance(entrada));
    }
    const int margen = cboUnidad->view()->frameWidth() * 2 + cboUnidad->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 16;
    int maximo = ancho + margen;
    if (const QScreen* s = QGuiApplication::primaryScreen())
        maximo = std::min(maximo, s->availableGeometry().width());
    cboUnidad->view()->setMinimumWidth(std::max(cboUnidad->width(), maximo));
    if (cboUnidad->count() > 0)
        cboUnidad->setCurrentIndex(0);
}

QString frmSeleccionarUnidad::textoVisto(const QString& p_strEntrada, const QFontMetrics& p_Medida, int p_intAncho)
{
    const qsizetype abre = p_strEntrada.indexOf(u'(');
    if (p_Medida.horizontalAdvance(p_strEntrada) <= p_intAncho || abre < 0 || !p_strEntrada.endsWith(u')'))
        return p_strEntrada;
    // "A: (" + "…" + the longest end of the folder that fits + ")", started at one of its "/"
    // when that leaves a whole name.
    const QString cabeza = p_strEntrada.left(abre + 1);
    const QString ruta = p_strEntrada.mid(abre + 1, p_strEntrada.size() - abre - 2);
    const QString puntos = QStringLiteral("\u2026");
    const int sitio = p_intAncho - p_Medida.horizontalAdvance(cabeza + puntos + u')');
    qsizetype desde = ruta.size();
    while (desde > 0 && p_Medida.horizontalAdvance(ruta.mid(desde - 1)) <= sitio)
        --desde;
    if (const qsizetype barra = ruta.indexOf(u'/', desde); barra >= 0 && barra + 1 < ruta.size())
        desde = barra;
    return cabeza + puntos + ruta.mid(desde) + u')';
}

QString frmSeleccionarUnidad::unidadVista() const
{
    return textoVisto(cboUnidad->currentText(), cboUnidad->fontMetrics(), hueco(*cboUnidad));
}

frmSeleccionarUnidad::~frmSeleccionarUnidad()
{
    puntero(Qt::WaitCursor);
}

void frmSeleccionarUnidad::cmdAceptar_Click()
{
    booAceptado = true;
    puntero(Qt::WaitCursor);
    hide();
    if (isModal())
        done(QDialog::Accepted);
}

void frmSeleccionarUnidad::cmdCancelar_Click()
{
    booAceptado = false;
    puntero(Qt::WaitCursor);
    hide();
    if (isModal())
        done(QDialog::Rejected);
}

void PonerSiempreEncima(QWidget* p_Ventana)
{
    if (p_Ventana)
        p_Ventana->setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

QString clsFicherosSalida::mensaje(const QString& p_strCodigo) const
{
    return m_GestorMensajes ? m_GestorMensajes->strMensaje(p_strCodigo, QStringLiteral("MEN"), strIdioma) : QString();
}

bool clsFicherosSalida::booMostrar(std::int16_t& p_intTotalDiscos, const QString& p_strUnidad)
{
    bool ok = true;
    std::int16_t discos = 1;
    qint64 tamano = 0;
    if (!rt::trap(QStringLiteral("Cargar Parámetros"), [&] {
            QFileInfo fi(strFicheroDisco);
            if (!fi.exists() || !fi.isFile())
                rt::throwError(rt::errFileNotFound);
            tamano = fi.size();
            discos = std::int16_t(tamano / kTamanoVolumen + 1);
        }))
        ok = false;
    if (!rt::trap(QStringLiteral("Cargar Parámetros"), [&] {
            QString unidad;
            if (!p_strUnidad.isEmpty()) {
                unidad = rt::trim(p_strUnidad);
                if (unidad.size() < 2)
                    unidad = unidad.toUpper() + u':';
                BooAceptar = true;
                if (!booGenerarFicheros(unidad, discos, tamano))
                    ok = false;
            } else {
                frmSeleccionarUnidad ventana;
                ventana.lblTotalDiscos->setText(rt::trim(frmSeleccionarUnidad::textoDisenoTotalDiscos()) +
                                                QString::number(discos));
                ventana.setWindowTitle(mensaje(QStringLiteral("301")));
                ventana.cmdAceptar->setText(mensaje(QStringLiteral("302")));
                ventana.cmdCancelar->setText(mensaje(QStringLiteral("303")));
                if (mostrarVentana)
                    mostrarVentana(ventana);
                else
                    ventana.exec();
                QCoreApplication::processEvents();
                BooAceptar = ventana.booAceptado;
                if (BooAceptar) {
                    const QString e = ventana.cboUnidad->currentData().toString();
                    const auto dp = e.indexOf(u':');
                    unidad = (dp < 0 ? e : e.left(dp + 1)).toUpper();
                    if (!booGenerarFicheros(unidad, discos, tamano))
                        ok = false;
                }
            }
        }))
        ok = false;
    p_intTotalDiscos = discos;
    return ok;
}

QString clsFicherosSalida::strDestino(const QString& p_strUnidad, int p_intVolumen, qint64 p_lngTamano) const
{
    QString nombre = strFicheroSalida;
    if (p_intVolumen > 1 || p_lngTamano > kTamanoVolumen)
        nombre += u'.' + QString::number(p_intVolumen).rightJustified(3, u'0');
    return rt::folders::join(Unidades::carpeta(p_strUnidad), nombre);
}

void clsFicherosSalida::progreso(int n, std::int16_t discos, const QString& m300, const QString& destino)
{
    if (!m_GestorProgreso)
        return;
    m_GestorProgreso->setCurProgreso(rt::Amount::fromInt(std::int64_t(rt::roundHalfEven(double(n) * 100.0 / discos))));
    m_GestorProgreso->setStrProcesoEnCurso(m300 + u' ' + QString::number(n) + u'/' + QString::number(discos));
    m_GestorProgreso->setStrProcesoGeneral(destino);
}

bool clsFicherosSalida::paso(const QString& p_strLugar, bool p_booDestino, const std::function<int()>& p_Paso)
{
    for (;;) {
        const int err = p_Paso();
        if (err == 0)
            return true;
        puntero(Qt::ArrowCursor);
        QString texto;
        if (p_booDestino)
            texto = mensaje(err == rt::errDiskFull      ? QStringLiteral("305")
                            : err == rt::errPathNotFound ? QStringLiteral("307")
                                                         : QStringLiteral("306"));
        else
            texto = rt::errorDescription(err);
        rt::Box b;
        b.text = texto + QStringLiteral(": ") + p_strLugar;
        b.title = QStringLiteral("Generar Ficheros");
        b.kind = rt::BoxKind::Critical;
        b.buttons = rt::BoxButtons::RetryCancel;
        if (rt::showBox(b) != rt::BoxAnswer::Retry) {
            BooAceptar = false;
            return false;
        }
        puntero(Qt::WaitCursor);
    }
}

int clsFicherosSalida::copiarVolumen(const QString& p_strOrigen, const QString& p_strDestino)
{
    QFile src(p_strOrigen);
    if (!src.open(QIODevice::ReadOnly))
        return rt::errPathNotFound;
    // Into a work file of the drive's folder renamed over the volume: a run stopped half-way
    // leaves the older volume whole, never half of one.
    const QByteArray dst = QFile::encodeName(p_strDestino);
    QByteArray trabajo = dst + ".XXXXXX";
    const int fd = ::mkstemp(trabajo.data());
    if (fd < 0)
        return errorDe(errno);
    auto fallo = [&](int e) {
        ::close(fd);
        ::unlink(trabajo.constData());
        return errorDe(e);
    };
    rt::holdWorkFile(fd);
    if (::fchmod(fd, mode_t(rt::replacementMode(p_strDestino))) != 0)
        return fallo(errno);
    // The volume goes over a piece at a time.
    std::vector<char> trozo(std::size_t(1) << 16);
    for (;;) {
        const qint64 leido = src.read(trozo.data(), qint64(trozo.size()));
        if (leido < 0) {
            ::close(fd);
            ::unlink(trabajo.constData());
            return rt::errIO;
        }
        if (leido == 0)
            break;
        qint64 done = 0;
        while (done < leido) {
            const ssize_t w = ::write(fd, trozo.data() + done, std::size_t(leido - done));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                return fallo(errno);
            }
            done += w;
        }
    }
    if (::fsync(fd) != 0 && errno != EINVAL)
        return fallo(errno);
    if (::close(fd) != 0) {
        const int e = errno;
        ::unlink(trabajo.constData());
        return errorDe(e);
    }
    if (::rename(trabajo.constData(), dst.constData()) != 0) {
        const int e = errno;
        ::unlink(trabajo.constData());
        return errorDe(e);
    }
    return 0;
}

bool clsFicherosSalida::booEsVolumen(const QString& p_strNombre) const
{
    if (p_strNombre == strFicheroSalida)
        return true;
    if (p_strNombre.size() != strFicheroSalida.size() + 4 || !p_strNombre.startsWith(strFicheroSalida) ||
        p_strNombre[strFicheroSalida.size()] != u'.')
        return false;
    for (qsizetype i = strFicheroSalida.size() + 1; i < p_strNombre.size(); ++i)
        if (p_strNombre[i] < u'0' || p_strNombre[i] > u'9')
            return false;
    return true;
}

int clsFicherosSalida::ponerVolumenes(const QString& p_strCarpeta, std::vector<VolumenEscrito>& p_Volumenes) const
{
    auto quitar = [](const QString& ruta) {
        return ::unlink(QFile::encodeName(ruta).constData()) == 0 || errno == ENOENT ? 0 : errorDe(errno);
    };
    // The earlier run's first volume goes first: from then on no set there looks whole until
    // the new one is, whose first volume comes last. A run of one volume replaces its name in
    // one rename, the earlier volume of that name staying until then.
    // (A retry after a failure part-way keeps the volumes already in place.)
    const QDir carpeta(p_strCarpeta);
    QStringList propios;
    for (const VolumenEscrito& v : p_Volumenes)
        if (v.puesto || p_Volumenes.size() == 1)
            propios << QFileInfo(v.destino).fileName();
    for (const QString& primero : {strFicheroSalida, strFicheroSalida + QStringLiteral(".001")})
        if (!propios.contains(primero))
            if (const int e = quitar(carpeta.filePath(primero)))
                return e;
    for (const QString& n : carpeta.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (booEsVolumen(n) && !propios.contains(n))
            if (const int e = quitar(carpeta.filePath(n)))
                return e;
    for (std::size_t k = 0; k < p_Volumenes.size(); ++k) {
        VolumenEscrito& v = p_Volumenes[(k + 1) % p_Volumenes.size()];
        if (v.puesto)
            continue;
        const QByteArray trabajo = QFile::encodeName(v.trabajo);
        if (::chmod(trabajo.constData(), mode_t(v.modo)) != 0 ||
            ::rename(trabajo.constData(), QFile::encodeName(v.destino).constData()) != 0)
            return errorDe(errno);
        v.puesto = true;
    }
    const int dir = ::open(QFile::encodeName(p_strCarpeta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return 0;
}

clsFicherosSalida::~clsFicherosSalida() { DescartarVolumenes(); }

void clsFicherosSalida::soltarVolumenes(std::vector<VolumenEscrito>& p_Volumenes)
{
    for (VolumenEscrito& v : p_Volumenes) {
        if (!v.puesto)
            QFile::remove(v.trabajo);
        if (v.fd >= 0)
            ::close(v.fd);
    }
    p_Volumenes.clear();
}

bool clsFicherosSalida::booPonerVolumenes()
{
    if (m_Pendientes.empty())
        return true;
    if (!paso(m_strUnidadPendiente, true, [&] { return ponerVolumenes(m_strCarpetaPendiente, m_Pendientes); }))
        return false;
    soltarVolumenes(m_Pendientes);
    return true;
}

void clsFicherosSalida::DescartarVolumenes() { soltarVolumenes(m_Pendientes); }

int clsFicherosSalida::abrirFicheroDisco(QFile& p_Fichero)
{
    errno = 0;
    return p_Fichero.open(QIODevice::ReadOnly) ? 0 : errorDeFichero(p_Fichero.fileName(), errno);
}

bool clsFicherosSalida::booExisteFichero(const QString& p_strRuta)
{
    return !p_strRuta.isEmpty() && QFileInfo::exists(p_strRuta);
}

bool clsFicherosSalida::booPedirDisco(const QString& p_strUnidad)
{
    bool ok = false;
    rt::trap(QStringLiteral("Nuevo Disco"), [&] {
        const QString unidad = p_strUnidad.toUpper();
        const QString texto = strIdioma == u"C" ? QStringLiteral("Inserte un disco en la unidad ") + unidad
                                                : QStringLiteral("Sartu disko bat ") + unidad + QStringLiteral(" unitatean");
        rt::Box b;
        b.text = texto;
        b.title = QStringLiteral("Atención...");
        b.kind = rt::BoxKind::None;
        b.buttons = rt::BoxButtons::OkCancel;
        ok = rt::showBox(b) == rt::BoxAnswer::Ok;
    });
    return ok;
}

bool clsFicherosSalida::booGenerarFicheros(const QString& p_strUnidad, std::int16_t discos, qint64 tamano)
{
    // The temporary volume file, in the system's temporary folder. A failure to create it,
    // to read the filing file or to write the temporary file keeps the filing file.
    const QString carpetaTemporal = rt::folders::temp();
    QString temporal;
    const bool creado = paso(carpetaTemporal, false, [&] {
        clsFicheroTemporal t;
        errno = 0;
        temporal = t.strCrear(QString(), QStringLiteral("KDV"), 0);
        if (!temporal.isEmpty())
            return 0;
        const int e = errno;
        return QFileInfo(carpetaTemporal).isDir() ? errorDeFichero(carpetaTemporal + QStringLiteral("KDV.TMP"), e)
                                                  : int(rt::errPathNotFound);
    });
    if (!creado)
        return false;
    auto quitarTemporal = [&] { QFile::remove(temporal); };

    const QString m300 = mensaje(QStringLiteral("300"));
    int n = 1;
    QString destino = strDestino(p_strUnidad, n, tamano);
    progreso(n, discos, m300, destino);
    if (p_strUnidad.isEmpty()) {
        quitarTemporal();
        return false;
    }
    // A filing file that is gone cannot be copied: a failed copy, and nothing is deleted.
    if (!booExisteFichero(strFicheroDisco)) {
        quitarTemporal();
        return false;
    }
    // The folder that stands for a drive letter is made when it is missing, before any diskette
    // is asked for; one that cannot be made gets the destination's box naming it.
    if (esLetra(p_strUnidad)) {
        const QString carpeta = Unidades::carpeta(p_strUnidad);
        if (!paso(carpeta, true, [&] { return QDir().mkpath(carpeta) ? 0 : int(rt::errPathNotFound); })) {
            quitarTemporal();
            return false;
        }
    }
    QFile entrada(strFicheroDisco);
    if (!paso(strFicheroDisco, false, [&] { return abrirFicheroDisco(entrada); })) {
        quitarTemporal();
        return false;
    }

    // Each volume is written whole as a work file beside the drive's earlier volumes
    // ("<volume>.XXXXXX"); once all are, they take the earlier ones' place together, so that the
    // folder ends with exactly the volumes of this run and a run stopped half-way never leaves a
    // set that looks whole but mixes two runs. Work files that a stopped run left go first.
    const QString carpetaDestino = QFileInfo(destino).absolutePath();
    rt::removeStrayWorkFiles(carpetaDestino, [this](const QString& n) { return booEsVolumen(n); });
    static const QString kLetras = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    QString marca;
    for (int i = 0; i < 6; ++i)
        marca += kLetras[int(QRandomGenerator::global()->bounded(kLetras.size()))];
    std::vector<VolumenEscrito> escritos;
    auto soltar = [&] { soltarVolumenes(escritos); };

    // The lines of the volume being filled are kept until it is written whole to the
    // temporary file, so that a retried write starts the volume again. They are kept as the
    // filing file's bytes: read as Windows-1252 text and written back they are the same
    // bytes, each byte standing for one character.
    QList<QByteArray> volumen;
    bool fallo = false;
    bool conservar = false;
    auto escribirTemporal = [&] {
        QFile salida(temporal);
        errno = 0;
        if (!salida.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return errorDeFichero(temporal, errno);
        for (const QByteArray& l : std::as_const(volumen))
            if (salida.write(l) != l.size() || salida.write("\r\n", 2) != 2)
                return int(rt::errIO);
        if (!salida.flush())
            return int(rt::errIO);
        salida.close();
        return salida.error() == QFileDevice::NoError ? 0 : int(rt::errIO);
    };
    auto copiar = [&] {
        if (!paso(carpetaTemporal, false, escribirTemporal)) {
            conservar = true;
            return false;
        }
        VolumenEscrito v;
        v.trabajo = destino + u'.' + marca;
        v.destino = destino;
        v.modo = rt::replacementMode(destino);
        if (!paso(p_strUnidad, true, [&] { return copiarVolumen(temporal, v.trabajo); }))
            return false;
        v.fd = ::open(QFile::encodeName(v.trabajo).constData(), O_RDONLY | O_CLOEXEC);
        rt::holdWorkFile(v.fd);
        escritos.push_back(v);
        return true;
    };

    const bool disquete = p_strUnidad == u"A:" || p_strUnidad == u"B:";
    qint64 c = 0;
    rt::LineReader lector(entrada);
    QByteArray linea;
    while (!fallo && lector.next(linea)) {
        if (linea.size() >= kLongitudRegistro && c == 0 && disquete) {
            BooAceptar = true;
            if (!booPedirDisco(p_strUnidad)) {
                BooAceptar = false;
                fallo = true;
                break;
            }
        }
        volumen << linea;
        c += linea.size();
        if (c >= kTamanoVolumen) {
            if (!copiar()) {
                fallo = true;
                break;
            }
            volumen.clear();
            c = 0;
            ++n;
            destino = strDestino(p_strUnidad, n, tamano);
            progreso(n, discos, m300, destino);
        }
    }
    entrada.close();
    if (!fallo && c >= kLongitudRegistro && !copiar())
        fallo = true;
    if (!fallo && !escritos.empty()) {
        if (booPonerAlFinal) {
            m_Pendientes = std::exchange(escritos, {});
            m_strUnidadPendiente = p_strUnidad;
            m_strCarpetaPendiente = carpetaDestino;
        } else if (!paso(p_strUnidad, true, [&] { return ponerVolumenes(carpetaDestino, escritos); })) {
            fallo = true;
        }
    }
    soltar();
    if (!conservar)
        QFile::remove(strFicheroDisco);
    quitarTemporal();
    return !fallo;
}

} // namespace GesSalDat
