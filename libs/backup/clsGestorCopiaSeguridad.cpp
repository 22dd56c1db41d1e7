#include "clsGestorCopiaSeguridad.h"

#include "BFG_FIC.h"
#include "Compresor.h"
#include "Dcl.h"
#include "ModeloAvance.h"
#include "runtime/Error.h"
#include "runtime/FileCopy.h"
#include "runtime/Folders.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"
#include "runtime/WriteGuard.h"
#include "ui/Hourglass.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {
constexpr qint64 kTrozo = 512;
constexpr int kAnchoLinea1 = 118;
constexpr int kAnchoLineaFichero = 63;
const QString kTituloKdv = QStringLiteral("KDV");

void aviso(const QString& texto, const QString& titulo)
{
    rt::showBox(texto, rt::BoxKind::Information, titulo);
}

// Copies everything of `origen` to the end of `destino`, 512 bytes at a time.
void anexar(const QString& destino, const QString& origen)
{
    QFile in(origen);
    QFile out(destino);
    if (!in.open(QIODevice::ReadOnly))
        rt::throwError(rt::errFileNotFound);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Append))
        rt::throwError(rt::errPermissionDenied);
    qint64 quedan = in.size();
    while (quedan > 0) {
        const QByteArray trozo = in.read(std::min(quedan, kTrozo));
        if (trozo.isEmpty() || out.write(trozo) != trozo.size())
            rt::throwError(rt::errDiskFull);
        quedan -= trozo.size();
    }
    if (!out.flush())
        rt::throwError(rt::errDiskFull);
}

// A new, empty file with a unique name in `carpeta` (for work that is renamed into place).
QString ficheroHermano(const QString& carpeta)
{
    QTemporaryFile f(QDir(carpeta).filePath(QStringLiteral(".KDV_XXXXXX")));
    f.setAutoRemove(false);
    if (!f.open())
        rt::throwError(rt::errPathFileAccess);
    return f.fileName();
}

// Puts the work file in the target's place with the target's permission bits (a new target's
// as the umask gives them).
void renombrarEncima(const QString& origen, const QString& destino)
{
    if (!rt::giveReplacementMode(origen, destino))
        rt::throwError(rt::errPermissionDenied);
    if (std::rename(QFile::encodeName(origen).constData(), QFile::encodeName(destino).constData()) != 0)
        rt::throwError(rt::errPermissionDenied);
}

bool numero(const QString& texto, qint64& valor)
{
    bool ok = false;
    valor = rt::trim(texto).toLongLong(&ok);
    return ok;
}

// The digest of a file's bytes, as lower-case hexadecimal digits.
QByteArray resumenDe(const QString& fichero)
{
    QFile f(fichero);
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!f.open(QIODevice::ReadOnly) || !h.addData(&f))
        rt::throwError(rt::errIO);
    return h.result().toHex();
}

// How a stored file is named in the digest entry: its sub-folder and name as the header holds
// them, trimmed, joined with "\".
QString nombreEnResumen(const QString& subrutina, const QString& nombre)
{
    const QString sub = rt::trim(subrutina);
    return sub.isEmpty() ? rt::trim(nombre) : sub + QLatin1Char('\\') + rt::trim(nombre);
}

bool conControles(const QString& texto)
{
    return std::any_of(texto.begin(), texto.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

// The longest digest block read after the stored files: one line of at most 64 + 2 + 30 + 1 + 15
// characters and CR LF for each of the 32,767 files a backup can hold, and its first line.
constexpr qint64 kMaximoCola = 32767 * 114 + 64;

// True when `ruta` (below `base`) lies inside `base` once links are resolved: no part of it
// that exists is a link leading out of the base folder or to nothing; the parts that do not
// exist yet will be made inside the last one that does.
bool resueltaDentro(const QString& base, const QString& ruta)
{
    return rt::linkOutside(base, ruta, nullptr, rt::LinkToNothing::Outside).isEmpty();
}

// Writes all of `n` bytes to `fd`; the write's error number, or 0.
int escribirTodo(int fd, const char* datos, qint64 n)
{
    while (n > 0) {
        const ssize_t w = ::write(fd, datos, size_t(n));
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        datos += w;
        n -= w;
    }
    return 0;
}

// Copies `origen` to the new file `destino`; the error number of what failed, or 0. A copy that
// fails part-way is removed.
int copiarNuevo(const QString& origen, const QString& destino)
{
    const int in = ::open(QFile::encodeName(origen).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return errno;
    const int out = ::open(QFile::encodeName(destino).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (out < 0) {
        const int e = errno;
        ::close(in);
        return e;
    }
    std::vector<char> trozo(std::size_t(1) << 16);
    int error = 0;
    for (;;) {
        const ssize_t n = ::read(in, trozo.data(), trozo.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : 0;
            break;
        }
        if ((error = escribirTodo(out, trozo.data(), n)) != 0)
            break;
    }
    if (error == 0 && ::fsync(out) != 0)
        error = errno;
    if (::close(out) != 0 && error == 0)
        error = errno;
    ::close(in);
    if (error != 0)
        ::unlink(QFile::encodeName(destino).constData());
    return error;
}
} // namespace

std::unique_ptr<ModeloAvance> VentanasCopiaSeguridad::avance(const QString& titulo, const QString& cancelar,
                                                             std::int32_t pasos)
{
    auto a = std::make_unique<ModeloAvance>();
    prepararAvance(*a, titulo, cancelar, pasos);
    a->Cargar();
    return a;
}

void VentanasCopiaSeguridad::prepararAvance(ModeloAvance& a, const QString& titulo, const QString& cancelar,
                                            std::int32_t pasos)
{
    a.setStrTitulo(titulo);
    a.setStrCancelar(cancelar);
    a.booHabilitarCancelar = true;
    a.lngMinimo = 0;
    a.lngMaximo = std::max<std::int32_t>(pasos, 1);
}

const QString clsGestorCopiaSeguridad::kNombreResumen = QStringLiteral("RESUMEN.SHA256");
const QString clsGestorCopiaSeguridad::kComentarioResumen = QStringLiteral("Comentario SHA-256");
const QByteArray clsGestorCopiaSeguridad::kMarcaResumen = QByteArrayLiteral("SHA-256\r\n");

bool clsGestorCopiaSeguridad::esResumen(const Cabecera& c)
{
    return rt::trim(c.subrutina).isEmpty() && rt::trim(c.nombre).compare(kNombreResumen, Qt::CaseInsensitive) == 0;
}

clsGestorCopiaSeguridad::clsGestorCopiaSeguridad() : clsGestorCopiaSeguridad(ventanasCopiaQt()) {}

clsGestorCopiaSeguridad::clsGestorCopiaSeguridad(std::shared_ptr<VentanasCopiaSeguridad> ventanas)
    : reloj([] { return QDateTime::currentDateTime(); }), m_ventanas(std::move(ventanas))
{
}

QString clsGestorCopiaSeguridad::texto(const char* cas, const char* eus) const
{
    return QString::fromUtf8(strIdioma == QLatin1String("E") ? eus : cas);
}

bool clsGestorCopiaSeguridad::booAgregarFichero(const QString& p_strSubRuta, const QString& p_strArchivo)
{
    return rt::trap(QStringLiteral("Agregar fichero"), [&] { colFicheros.push_back({p_strSubRuta, p_strArchivo}); });
}

QString clsGestorCopiaSeguridad::strNombreArchivoDefecto() const
{
    return QStringLiteral("Copia Seguridad ") + strModelo + QLatin1Char(' ') + QString::number(intEjercicio);
}

QString clsGestorCopiaSeguridad::strAjustar(const QString& valor, int ancho)
{
    const QString v = rt::trim(valor);
    if (v.size() >= ancho)
        return v.left(ancho);
    return v + QString(ancho - v.size(), QLatin1Char(' '));
}

// The entry of `carpeta` whose name equals `nombre` without regard to case, or `nombre` itself
// when there is none (or it exists as written). Each folder is listed once per operation, so that
// a backup of many files costs one listing, not one for each file.
QString clsGestorCopiaSeguridad::nombreEnCarpeta(const QString& carpeta, const QString& nombre)
{
    QDir dir(carpeta);
    if (nombre.isEmpty() || dir.exists(nombre))
        return nombre;
    auto listado = m_listados.find(carpeta);
    if (listado == m_listados.end()) {
        QHash<QString, QString> nombres;
        for (const QString& e : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            nombres.insert(e.toCaseFolded(), e);
        listado = m_listados.emplace(carpeta, std::move(nombres)).first;
    }
    return listado->second.value(nombre.toCaseFolded(), nombre);
}

// The target of a file: the base folder, the sub-folder and the name, joined with one "/"
// each. Names are compared without regard to case with what is on disk, but never changed.
// `dentro` tells whether it lies inside the base folder: no parent-folder step, no absolute
// sub-folder or name, no backslash (a separator of another system, which would make the name
// mean another place there) and no link leading out.
QString clsGestorCopiaSeguridad::rutaDestino(const QString& subrutina, const QString& nombre, bool* dentro)
{
    const QString sub = rt::trim(subrutina);
    const QString nom = rt::trim(nombre);
    const QString base = rt::trim(strRuta);
    bool ok = !nom.isEmpty() && !nom.startsWith(QLatin1Char('/')) && !sub.startsWith(QLatin1Char('/'))
              && !sub.contains(QLatin1Char('\\')) && !nom.contains(QLatin1Char('\\')) && !base.isEmpty();
    const QString relativa = sub.isEmpty() ? nom : sub + QLatin1Char('/') + nom;
    const QStringList partes = relativa.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& p : partes)
        if (p == QLatin1String("..") || p == QLatin1String("."))
            ok = false;
    QString ruta = QDir::cleanPath(base);
    for (const QString& p : partes)
        ruta = QDir(ruta).filePath(nombreEnCarpeta(ruta, p));
    const QString raiz = QDir::cleanPath(base);
    if (!ruta.startsWith(raiz == QLatin1String("/") ? raiz : raiz + QLatin1Char('/')))
        ok = false;
    // Nor through a link: the target, the folders above it and the folder of its safety copies
    // resolve inside the base folder.
    if (ok && (!resueltaDentro(raiz, ruta) || !resueltaDentro(raiz, strExtraerRuta(ruta) + QStringLiteral("_bak"))))
        ok = false;
    if (dentro)
        *dentro = ok;
    return ruta;
}

bool clsGestorCopiaSeguridad::booRellenarCabeceras(const QString& sub, const QString& nombre,
                                                   qint64 comp, qint64 orig)
{
    return rt::trap(QStringLiteral("Rellenar cabeceras"), [&] {
        if (comp > INT32_MAX || orig > INT32_MAX)
            rt::throwError(rt::errOverflow);
        colCabeceras.push_back({sub, nombre, QString::number(comp), QString::number(orig)});
    });
}

// The trap of a step that writes the backup: a full disk is told in the user's language.
bool clsGestorCopiaSeguridad::atrapar(const QString& titulo, const std::function<void()>& paso) const
{
    return rt::trap(titulo, [&] {
        try {
            paso();
        } catch (const rt::RuntimeError& e) {
            if (e.number() != rt::errDiskFull || e.description() != rt::errorDescription(rt::errDiskFull)
                || strIdioma != QLatin1String("E"))
                throw;
            rt::throwError(rt::errDiskFull, QStringLiteral("Diskoa beteta dago"));
        }
    });
}

bool clsGestorCopiaSeguridad::booAgregarFicheroBinario(const QString& cuerpo, const QString& parte)
{
    return atrapar(QStringLiteral("Agregar fichero binario"), [&] { anexar(cuerpo, parte); });
}

QByteArray clsGestorCopiaSeguridad::cabeceraFichero(const QString& clave, const QDateTime& ahora, int ficheros,
                                                    const std::vector<Cabecera>& cabeceras, const QString& comentario)
{
    QString texto = QString(10, QLatin1Char(' ')) + strAjustar(clave, 40)
                    + strAjustar(ahora.toString(QStringLiteral("dd/MM/yyyy")), 12)
                    + strAjustar(ahora.toString(QStringLiteral("HH:mm:ss")), 10)
                    + strAjustar(comentario, 40)
                    + strAjustar(QString::number(ficheros), 6) + QStringLiteral("\r\n");
    for (const Cabecera& c : cabeceras)
        texto += strAjustar(c.subrutina, 30) + strAjustar(c.nombre, 15) + strAjustar(c.tamcomp, 9)
                 + strAjustar(c.tamorig, 9) + QStringLiteral("\r\n");
    QByteArray bytes = rt::toAnsi(texto);
    const QByteArray desplazamiento = rt::toAnsi(strAjustar(QString::number(bytes.size()), 10));
    bytes.replace(0, 10, desplazamiento);
    return bytes;
}

bool clsGestorCopiaSeguridad::booCrearFichero(const QString& cuerpo, const QString& ruta)
{
    if (rt::trim(ruta).isEmpty())
        return false;
    bool ok = atrapar(QStringLiteral("Crear fichero"), [&] {
        QFile f(ruta);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            rt::throwError(rt::errPathFileAccess);
        const QByteArray cabecera = cabeceraFichero(strClave, reloj(), int(colFicheros.size()), colCabeceras);
        if (f.write(cabecera) != cabecera.size() || !f.flush())
            rt::throwError(rt::errDiskFull);
    });
    return ok && booConcatenarFicheros(ruta, cuerpo);
}

bool clsGestorCopiaSeguridad::booConcatenarFicheros(const QString& ruta, const QString& cuerpo)
{
    return atrapar(QStringLiteral("Concatenar Ficheros"), [&] { anexar(ruta, cuerpo); });
}

// The digest block after the last stored file: its first line, then one line per stored file.
bool clsGestorCopiaSeguridad::booAgregarResumen(const QString& ruta, const QByteArray& lineas)
{
    return atrapar(QStringLiteral("Concatenar Ficheros"), [&] {
        QFile f(ruta);
        const QByteArray cola = kMarcaResumen + lineas;
        if (!f.open(QIODevice::WriteOnly | QIODevice::Append) || f.write(cola) != cola.size() || !f.flush())
            rt::throwError(rt::errDiskFull);
    });
}

bool clsGestorCopiaSeguridad::booRecuperarCabeceras(const QString& ruta)
{
    bool ok = false;
    m_booDañada = false;
    rt::trap(QStringLiteral("Recuperar cabeceras"), [&] {
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly))
            rt::throwError(rt::errFileNotFound);
        // A header line to its line end, of at least the layout's width; false for a line cut
        // short (a header that ends before its lines do).
        const auto leerLinea = [&f](QString& linea, int ancho) {
            QByteArray l = f.readLine(4096);
            if (!l.endsWith('\n'))
                return false;
            l.chop(1);
            if (l.endsWith('\r'))
                l.chop(1);
            linea = rt::fromAnsi(l);
            return linea.size() >= ancho;
        };
        QString linea1;
        if (!leerLinea(linea1, kAnchoLinea1)) {
            m_booDañada = true;
            return;
        }
        m_booConResumen = rt::trim(rt::mid(linea1, 73, 40)) == kComentarioResumen;
        const QString clave = rt::trim(rt::mid(linea1, 11, 40));
        if (clave.toUpper() != strClave.toUpper()) {
            aviso(QStringLiteral("La clave no coincide con la de ésta copia de ") + QStringLiteral("seguridad (")
                      + strClave + QLatin1Char(')'),
                  QStringLiteral("Restaurar copia de seguridad"));
            return;
        }
        // The count is a 16-bit number: no backup holds more than 32,767 files.
        bool numOk = false;
        const int n = rt::trim(rt::right(linea1, 6)).toShort(&numOk);
        if (!numOk || n < 0) {
            m_booDañada = true;
            return;
        }
        colCabeceras.reserve(std::size_t(n));
        for (int i = 0; i < n; ++i) {
            QString l;
            if (!leerLinea(l, kAnchoLineaFichero)) {
                m_booDañada = true;
                return;
            }
            colCabeceras.push_back({rt::left(l, 30), rt::mid(l, 31, 15), rt::mid(l, 46, 9), rt::right(l, 9)});
            // A name with control characters is no name this program wrote: the header is damaged.
            if (conControles(colCabeceras.back().subrutina) || conControles(colCabeceras.back().nombre)) {
                m_booDañada = true;
                return;
            }
        }
        ok = true;
    });
    return ok;
}

void clsGestorCopiaSeguridad::avisoDañada() const
{
    aviso(texto("La copia de seguridad está dañada: no se ha recuperado el fichero",
                "Segurtasun kopia hondatuta dago: ez da fitxategia berreskuratu"),
          kTituloKdv);
}

QString clsGestorCopiaSeguridad::textoTituloAvance() const
{
    return texto("Recuperando la copia de seguridad", "Segurtasun kopia berreskuratzen");
}

QString clsGestorCopiaSeguridad::textoDiscoLleno(const QString& carpeta) const
{
    return texto("No queda espacio en el disco de la carpeta %1 para recuperar la copia de seguridad.",
                 "Ez dago lekurik %1 karpetaren diskoan segurtasun kopia berreskuratzeko.")
        .arg(carpeta);
}

// Every stored file is expanded first (into a work file of the base folder when restoring, into
// a comparison with its original when verifying), checked against the header's sizes, the
// digest and, when restoring, the caller's check; only then are the targets replaced, so a
// damaged backup, or one holding a file that would land outside the base folder, replaces
// nothing, and a restore cancelled in its progress window neither. The digest follows the last
// stored file (a backup of the earlier layout holds it as its last member instead); a backup
// without one restores unchecked, told so right before.
bool clsGestorCopiaSeguridad::booRecomponerFicheros(const QString& ruta, bool comparando)
{
    struct Expandido {
        QString destino;
        QString fichero;
        QString nombre;
        QByteArray resumen;
    };
    std::vector<Expandido> expandidos;
    QByteArray resumen;
    bool conResumen = false;
    bool ok = true;
    const QString base = QDir::cleanPath(rt::trim(strRuta));
    std::unique_ptr<ModeloAvance> avance;
    // The progress window goes before any box: it stays above the other windows.
    const auto cerrarAvance = [&] {
        if (!avance)
            return;
        rt::ignoreErrors([&] { avance->Descargar(false); });
        avance.reset();
        ui::showHourglass();
    };
    const auto dañada = [&] {
        cerrarAvance();
        if (!comparando)
            avisoDañada();
        ok = false;
    };
    const auto fallo = [&](const QString& mensaje) {
        cerrarAvance();
        if (!comparando)
            aviso(mensaje, kTituloKdv);
        ok = false;
    };
    const auto recomponer = [&] {
        // The earlier layout says in its comment that its last member is the digest.
        const auto miembros = std::count_if(colCabeceras.begin(), colCabeceras.end(), &esResumen);
        if (m_booConResumen && miembros != 1)
            return dañada();
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly))
            rt::throwError(rt::errFileNotFound);
        // The body begins where bytes 1-10 say, and holds every stored file whole: a backup cut
        // inside it, or whose sizes are no numbers, is damaged.
        qint64 b = 0;
        if (!numero(rt::fromAnsi(f.read(10)), b) || b < 0 || b > f.size() || !f.seek(b))
            return dañada();
        qint64 cuerpo = 0, total = 0;
        for (const Cabecera& c : colCabeceras) {
            qint64 comp = 0, orig = 0;
            if (!numero(c.tamcomp, comp) || comp < 0 || comp > INT32_MAX || !numero(c.tamorig, orig) || orig < 0
                || orig > INT32_MAX)
                return dañada();
            cuerpo += comp;
            total += orig;
        }
        if (cuerpo > f.size() - b)
            return dañada();
        // Progress in thousandths of the stated sizes, expanded, under the name of the file being
        // expanded; the window runs its events (and may be cancelled) only when the bar moves.
        constexpr std::int32_t kPasos = 1000;
        qint64 hecho = 0;
        std::int32_t paso = 0;
        m_booCancelado = false;
        if (!comparando) {
            avance = m_ventanas->avance(textoTituloAvance(), texto("&Cancelar", "&Ezeztatu"), kPasos);
            // The pointer over the window is the arrow: it has a button to press.
            ui::showNormalPointer();
        }
        const auto avanzar = [&](qint64 n, const QString& mensaje) {
            hecho += n;
            const auto ahora = std::int32_t(total > 0 ? hecho * kPasos / total : kPasos);
            if (avance && (ahora != paso || n == 0)) {
                avance->Incrementar(ahora - paso, mensaje);
                paso = ahora;
            }
            if (avance && avance->booCancelarPulsado)
                m_booCancelado = true;
            return !m_booCancelado;
        };
        expandidos.reserve(colCabeceras.size());
        for (const Cabecera& c : colCabeceras) {
            const bool deResumen = m_booConResumen && esResumen(c);
            bool dentro = deResumen;
            const QString destino = deResumen ? QString() : rutaDestino(c.subrutina, c.nombre, &dentro);
            const QString nombre = nombreEnResumen(c.subrutina, c.nombre);
            if (!dentro)
                return fallo(texto("La copia de seguridad contiene un fichero que quedaría fuera de la carpeta de los "
                                   "datos (%1): no se ha recuperado ningún fichero",
                                   "Segurtasun kopiak datuen karpetatik kanpo geratuko litzatekeen fitxategi bat du "
                                   "(%1): ez da fitxategirik berreskuratu")
                                 .arg(nombre));
            qint64 tam = 0, esperado = 0;
            numero(c.tamcomp, tam);
            numero(c.tamorig, esperado);
            const QByteArray datos = f.read(tam);
            if (datos.size() != tam)
                rt::throwError(rt::errIO);
            // Where the expanded bytes go: a work file renamed into place later (restoring), a
            // comparison with the original (verifying), or memory (the earlier layout's digest).
            QString fichero;
            int fd = -1;
            QFile original;
            if (!comparando && !deResumen) {
                fichero = ficheroHermano(base);
                m_trabajos << fichero;
                fd = ::open(QFile::encodeName(fichero).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
                if (fd < 0)
                    rt::throwError(rt::errPathFileAccess);
            } else if (comparando && !deResumen) {
                original.setFileName(destino);
                if (!original.open(QIODevice::ReadOnly)) {
                    ok = false;
                    return;
                }
            }
            QCryptographicHash h(QCryptographicHash::Sha256);
            QByteArray memoria;
            qint64 escritos = 0;
            int error = 0;
            bool largo = false, distintos = false;
            const int r = dcl::explode(datos, [&](const char* d, qint64 n) {
                // No more than the header states: a stream that expands past it is damaged.
                if (n > esperado - escritos) {
                    largo = true;
                    return false;
                }
                escritos += n;
                h.addData(QByteArrayView(d, n));
                if (fd >= 0) {
                    if ((error = escribirTodo(fd, d, n)) != 0)
                        return false;
                } else if (original.isOpen()) {
                    if (original.read(n) != QByteArrayView(d, n)) {
                        distintos = true;
                        return false;
                    }
                } else {
                    memoria.append(d, n);
                }
                return avanzar(n, nombre);
            });
            if (fd >= 0 && ::close(fd) != 0 && error == 0)
                error = errno;
            if (m_booCancelado)
                return cerrarAvance();
            if (error != 0)
                return fallo(rt::noRoomErrno(error) ? textoDiscoLleno(base)
                                                 : texto("No se ha podido descomprimir el fichero",
                                                         "Fitxategia ezin izan da deskonprimatu"));
            if (comparando && !deResumen) {
                if (r != dcl::Ok || largo || distintos || escritos != esperado || !original.atEnd()) {
                    ok = false;
                    return;
                }
            } else if (r != dcl::Ok || largo || escritos != esperado) {
                return dañada();
            }
            if (deResumen) {
                resumen = memoria;
                conResumen = true;
            } else {
                expandidos.push_back({destino, fichero, nombre, h.result().toHex()});
            }
        }
        if (!m_booConResumen) {
            // Whatever follows the last stored file is the digest block, or nothing.
            const qint64 resto = f.size() - f.pos();
            if (resto > kMaximoCola)
                return dañada();
            if (resto > 0) {
                const QByteArray cola = f.read(resto);
                if (cola.size() != resto || !cola.startsWith(kMarcaResumen))
                    return dañada();
                resumen = cola.mid(kMarcaResumen.size());
                conResumen = true;
            }
        }
        // The digest: one line per stored file, in the header's order: the digest, two blanks
        // and the file's name.
        if (conResumen) {
            QList<QByteArray> lineas = resumen.split('\n');
            if (!lineas.isEmpty() && lineas.last().isEmpty())
                lineas.removeLast();
            bool iguales = lineas.size() == qsizetype(expandidos.size());
            for (std::size_t k = 0; iguales && k < expandidos.size(); ++k) {
                QByteArray l = lineas[qsizetype(k)];
                if (l.endsWith('\r'))
                    l.chop(1);
                iguales = l.size() > 66 && l.mid(64, 2) == "  "
                          && rt::fromAnsi(l.mid(66)).compare(expandidos[k].nombre, Qt::CaseInsensitive) == 0
                          && l.left(64) == expandidos[k].resumen;
            }
            if (!iguales)
                return dañada();
        } else if (comparando) {
            // The save's own backup always carries its digest.
            ok = false;
            return;
        }
        if (comparando)
            return;
        if (avance && avance->booCancelarPulsado) {
            m_booCancelado = true;
            return cerrarAvance();
        }
        // From here on nothing is cancelled. The window goes before the caller's checks, whose
        // boxes it would stand above.
        cerrarAvance();
        for (const Expandido& e : expandidos)
            if (comprobarRestaurado && !comprobarRestaurado(e.fichero, e.destino))
                return dañada();
        // The targets are replaced once the expanded files are on the disk.
        if (const int carpeta = ::open(QFile::encodeName(base).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            carpeta >= 0) {
            ::syncfs(carpeta);
            ::close(carpeta);
        }
        if (!conResumen)
            aviso(texto("Esta copia de seguridad se hizo sin la comprobación de sus ficheros: no se puede "
                        "comprobar que no esté dañada. Se recupera tal como está.",
                        "Segurtasun kopia hau bere fitxategien egiaztapenik gabe egin zen: ezin da egiaztatu "
                        "hondatuta ez dagoela. Dagoen bezala berreskuratzen da."),
                  kTituloKdv);
        for (const Expandido& e : expandidos)
            if (!booDescomprimirFichero(e.destino, e.fichero)) {
                ok = false;
                return;
            }
    };
    try {
        recomponer();
    } catch (...) {
        cerrarAvance();
        rt::showCaughtError(QStringLiteral("Recomponer ficheros"));
        ok = false;
    }
    cerrarAvance();
    // What was not renamed into place goes (a renamed one is no longer there).
    for (const QString& t : std::as_const(m_trabajos))
        QFile::remove(t);
    m_trabajos.clear();
    return ok && !m_booCancelado;
}

// The safety copy of a target about to be replaced: the first free "_bak/<name><n>.BAK" beside
// it. The replaced file is never written again (its place is taken by a rename), so the copy is
// a second name for it where the file system allows one, and a copy of its bytes elsewhere.
// Returns the copy's path; a failure raises, a full disk as such, and leaves no empty "_bak".
QString clsGestorCopiaSeguridad::copiaDeSeguridad(const QString& destino)
{
    const QString carpeta = strExtraerRuta(destino) + QStringLiteral("_bak");
    const bool nueva = !QFileInfo::exists(carpeta);
    CrearDirectorio(carpeta);
    const QString base = carpeta + QLatin1Char('/') + strExtraerNombre(destino);
    QString copia;
    for (int n = 1; n <= INT16_MAX && copia.isEmpty(); ++n) {
        const QString candidato = base + QString::number(n) + QStringLiteral(".BAK");
        if (!QFileInfo::exists(candidato) && !QFileInfo(candidato).isSymLink())
            copia = candidato;
    }
    int error = 0;
    if (copia.isEmpty())
        error = EEXIST;
    else if (!resueltaDentro(QDir::cleanPath(rt::trim(strRuta)), copia))
        error = EACCES;
    else if (::link(QFile::encodeName(destino).constData(), QFile::encodeName(copia).constData()) != 0)
        error = rt::noRoomErrno(errno) ? errno : copiarNuevo(destino, copia);
    if (error == 0)
        return copia;
    if (nueva)
        QDir().rmdir(carpeta);
    if (rt::noRoomErrno(error))
        rt::throwError(rt::errDiskFull, textoDiscoLleno(QDir::cleanPath(rt::trim(strRuta))));
    rt::throwError(error == EEXIST ? rt::errFileExists : error == EACCES ? rt::errPathFileAccess : rt::errPermissionDenied);
}

// Puts an expanded file in its target's place, after a safety copy of the target under "_bak".
bool clsGestorCopiaSeguridad::booDescomprimirFichero(const QString& destino, const QString& trabajo)
{
    bool ok = false;
    try {
        const QString carpeta = strExtraerRuta(destino);
        QString copia;
        if (booExisteFichero(destino))
            copia = copiaDeSeguridad(destino);
        else if (!QDir().mkpath(carpeta))
            rt::throwError(rt::errPathNotFound);
        try {
            renombrarEncima(trabajo, destino);
        } catch (...) {
            // Nothing replaced: its safety copy goes as well.
            if (!copia.isEmpty())
                QFile::remove(copia);
            throw;
        }
        ok = true;
    } catch (const rt::RuntimeError& e) {
        if (e.number() == rt::errDiskFull)
            aviso(e.description(), kTituloKdv);
        else
            rt::showCaughtError(QStringLiteral("Descomprimir fichero"));
    } catch (...) {
        rt::showCaughtError(QStringLiteral("Descomprimir fichero"));
    }
    return ok;
}

bool clsGestorCopiaSeguridad::booComprobarCopiaSeguridad(const QString& ruta)
{
    bool ok = false;
    rt::trap(QStringLiteral("Comprobar Copia Seguridad"), [&] {
        colCabeceras.clear();
        ok = booRecuperarCabeceras(ruta) && booRecomponerFicheros(ruta, true);
    });
    return ok;
}

// A new, empty work file of the save in the temporary folder, or "": named as the backup
// manager's work files, so that what a stopped save left there is found and removed.
QString clsGestorCopiaSeguridad::temporal()
{
    const QString carpeta = clsFicTemporal().strGetTempPath();
    QString t;
    if (!carpeta.isEmpty())
        rt::ignoreErrors([&] { t = ficheroHermano(carpeta); });
    if (!t.isEmpty())
        m_temporales << t;
    return t;
}

void clsGestorCopiaSeguridad::borrarTemporales()
{
    for (const QString& t : std::as_const(m_temporales))
        QFile::remove(t);
    m_temporales.clear();
}

bool clsGestorCopiaSeguridad::booSalvar(QString& p_strFichero, bool& p_booCancelado)
{
    bool ok = true;
    QString trabajo;
    // What a stopped save left in the temporary folder goes first; this save's work files there
    // are held, through the folder, while they live.
    BorrarTrabajosDeCopia();
    rt::FolderHold temporales(clsFicTemporal().strGetTempPath());
    rt::trap(QStringLiteral("Salvar fichero"), [&] {
        p_booCancelado = false;
        colCabeceras.clear();
        m_listados.clear();
        const QString cuerpo = temporal();
        if (cuerpo.isEmpty())
            rt::throwError(rt::errPathFileAccess);
        const auto r = m_ventanas->guardar(strIdioma, strRuta, strNombreArchivoDefecto());
        if (!r.booAceptar) {
            p_booCancelado = true;
        } else {
            p_strFichero = r.strArchivoEscogido;
            if (booExisteFichero(p_strFichero)
                && rt::showBox(texto("El Fichero ya existe ¿Desea sobreescribirlo?",
                                     "Fitxategi hau badago. Gainean idatzi nahi duzu?"),
                               rt::BoxKind::Question, kTituloKdv, rt::BoxButtons::YesNo)
                       != rt::BoxAnswer::Yes)
                p_booCancelado = true;
        }
        if (p_booCancelado)
            return;

        ui::HourglassScope reloj;
        clsCompresorPkware compresor;
        QByteArray resumen;
        for (const Registro& r : colFicheros) {
            bool dentro = false;
            const QString destino = rutaDestino(r.subrutina, r.nombre, &dentro);
            const QString comprimido = temporal();
            if (!dentro || comprimido.isEmpty() || !compresor.bPKWCompress(destino, comprimido)) {
                aviso(texto("No se ha podido comprimir el fichero", "Fitxategia ezin izan da konprimatu"),
                      kTituloKdv);
                ok = false;
                return;
            }
            if (!booRellenarCabeceras(r.subrutina, r.nombre, QFileInfo(comprimido).size(), QFileInfo(destino).size())
                || !booAgregarFicheroBinario(cuerpo, comprimido)) {
                ok = false;
                return;
            }
            resumen += resumenDe(destino) + "  " + rt::toAnsi(nombreEnResumen(r.subrutina, r.nombre)) + "\r\n";
        }
        // Written beside the chosen file and put in its place once verified; the folder is held
        // meanwhile, so that no cleaning takes the work file for a stopped run's. A failure to
        // write keeps the chosen file's name, for the caller to tell it.
        const QString carpeta = strExtraerRuta(p_strFichero).isEmpty() ? QStringLiteral(".")
                                                                      : strExtraerRuta(p_strFichero);
        rt::FolderHold sujecion(carpeta);
        if (!rt::trap(QStringLiteral("Crear fichero"), [&] { trabajo = ficheroHermano(carpeta); })
            || !booCrearFichero(cuerpo, trabajo) || !booAgregarResumen(trabajo, resumen)) {
            ok = false;
            return;
        }
        if (!booComprobarCopiaSeguridad(trabajo)) {
            ok = false;
            return;
        }
        renombrarEncima(trabajo, p_strFichero);
        trabajo.clear();
    }) || (ok = false);
    if (!trabajo.isEmpty())
        QFile::remove(trabajo);
    borrarTemporales();
    return ok;
}

bool clsGestorCopiaSeguridad::booRestaurar(bool& p_booCancelado)
{
    bool ok = true;
    rt::trap(QStringLiteral("Restaurar"), [&] {
        colCabeceras.clear();
        const std::vector<ExtensionCopia> extensiones{
            {QStringLiteral("*") + QStringLiteral(".KDV"), QStringLiteral("Copia de seguridad"),
             QStringLiteral("Segurtasun  kopia")}};
        const auto r = m_ventanas->elegir(strIdioma, strRuta, extensiones);
        if (!r.booAceptar) {
            p_booCancelado = true;
            return;
        }
        ui::HourglassScope reloj;
        const QString ruta = rt::trim(r.strArchivoEscogido);
        // The work files go into the base folder, held while they are there.
        rt::FolderHold sujecion(QDir::cleanPath(rt::trim(strRuta)));
        m_listados.clear();
        ok = !ruta.isEmpty() && booRecuperarCabeceras(ruta) && booRecomponerFicheros(ruta, false);
        if (m_booDañada)
            avisoDañada();
        if (m_booCancelado) {
            p_booCancelado = true;
            ok = true;
        }
    }) || (ok = false);
    m_listados.clear();
    borrarTemporales();
    return ok;
}
