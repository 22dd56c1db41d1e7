#include "clsGestorCopiaSeguridad.h"

#include "BFG_FIC.h"
#include "Compresor.h"
#include "runtime/Error.h"
#include "runtime/FileCopy.h"
#include "runtime/Folders.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"
#include "ui/Hourglass.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <cstdio>

namespace {
constexpr qint64 kTrozo = 512;
constexpr int kAnchoLinea1 = 118;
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

// The existing entry of `carpeta` whose name equals `nombre` without regard to case, or
// `nombre` itself when there is none (or it exists as written).
QString nombreEnCarpeta(const QString& carpeta, const QString& nombre)
{
    QDir dir(carpeta);
    if (nombre.isEmpty() || dir.exists(nombre))
        return nombre;
    const QStringList entradas = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& e : entradas)
        if (e.compare(nombre, Qt::CaseInsensitive) == 0)
            return e;
    return nombre;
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

// True when `ruta` (below `base`) lies inside `base` once links are resolved: every part of it
// that exists, a link among them, resolves to a path inside the base folder; the parts that do
// not exist yet will be made inside the last one that does.
bool resueltaDentro(const QString& base, const QString& ruta)
{
    const QString limpia = QDir::cleanPath(base);
    const QString raiz = QFileInfo(limpia).canonicalFilePath();
    if (raiz.isEmpty())
        return !QFileInfo(limpia).isSymLink();  // nothing below a missing folder can be followed
    QString actual = limpia;
    for (const QString& parte : QDir::cleanPath(ruta).mid(limpia.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        actual += QLatin1Char('/') + parte;
        const QFileInfo info(actual);
        if (!info.isSymLink() && !info.exists())
            return true;
        if (!rt::folders::sameOrInside(info.canonicalFilePath(), raiz))
            return false;
    }
    return true;
}
} // namespace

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

// The target of a file: the base folder, the sub-folder and the name, joined with one "/"
// each; "\" of a header written on Windows reads as "/". Names are compared without regard
// to case with what is on disk, but never changed. `dentro` tells whether it lies inside
// the base folder (no parent-folder step, no absolute name, no link leading out).
QString clsGestorCopiaSeguridad::rutaDestino(const QString& subrutina, const QString& nombre,
                                             bool* dentro) const
{
    QString sub = rt::trim(subrutina).replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString nom = rt::trim(nombre).replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString base = rt::trim(strRuta);
    bool ok = !nom.isEmpty() && !nom.startsWith(QLatin1Char('/')) && !base.isEmpty();
    while (sub.startsWith(QLatin1Char('/')))
        sub.remove(0, 1);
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

bool clsGestorCopiaSeguridad::booAgregarFicheroBinario(const QString& cuerpo, const QString& parte)
{
    return rt::trap(QStringLiteral("Agregar fichero binario"), [&] { anexar(cuerpo, parte); });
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
    bool ok = rt::trap(QStringLiteral("Crear fichero"), [&] {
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
    return rt::trap(QStringLiteral("Concatenar Ficheros"), [&] { anexar(ruta, cuerpo); });
}

// The digest block after the last stored file: its first line, then one line per stored file.
bool clsGestorCopiaSeguridad::booAgregarResumen(const QString& ruta, const QByteArray& lineas)
{
    return rt::trap(QStringLiteral("Concatenar Ficheros"), [&] {
        QFile f(ruta);
        const QByteArray cola = kMarcaResumen + lineas;
        if (!f.open(QIODevice::WriteOnly | QIODevice::Append) || f.write(cola) != cola.size() || !f.flush())
            rt::throwError(rt::errDiskFull);
    });
}

bool clsGestorCopiaSeguridad::booRecuperarCabeceras(const QString& ruta)
{
    bool ok = false;
    rt::trap(QStringLiteral("Recuperar cabeceras"), [&] {
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly))
            rt::throwError(rt::errFileNotFound);
        const auto leerLinea = [&f] {
            if (f.atEnd())
                rt::throwError(rt::errPastEndOfFile);
            QByteArray l = f.readLine(4096);
            while (l.endsWith('\n') || l.endsWith('\r'))
                l.chop(1);
            return rt::fromAnsi(l);
        };
        const QString linea1 = leerLinea();
        m_booConResumen = rt::trim(rt::mid(linea1, 73, 40)) == kComentarioResumen;
        const QString clave = rt::trim(rt::mid(linea1, 11, 40));
        if (clave.toUpper() != strClave.toUpper()) {
            aviso(QStringLiteral("La clave no coincide con la de ésta copia de ") + QStringLiteral("seguridad (")
                      + strClave + QLatin1Char(')'),
                  QStringLiteral("Restaurar copia de seguridad"));
            return;
        }
        bool numOk = false;
        const int n = rt::trim(rt::right(linea1, 6)).toShort(&numOk);
        if (!numOk || n < 0 || linea1.size() < kAnchoLinea1)
            rt::throwError(rt::errTypeMismatch);
        for (int i = 0; i < n; ++i) {
            const QString l = leerLinea();
            colCabeceras.push_back({rt::left(l, 30), rt::mid(l, 31, 15), rt::mid(l, 46, 9), rt::right(l, 9)});
            // A name with control characters is no name this program wrote: the header is damaged.
            if (conControles(colCabeceras.back().subrutina) || conControles(colCabeceras.back().nombre)) {
                avisoDañada();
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

// Every stored file is expanded first (into the base folder when restoring), checked against the
// digest and, when restoring, by the caller's check; only then are the targets replaced, so a
// damaged backup, or one holding a file that would land outside the base folder, replaces nothing.
// The digest follows the last stored file (a backup of the earlier layout holds it as its
// last member instead); a backup without one restores unchecked, told so right before.
bool clsGestorCopiaSeguridad::booRecomponerFicheros(const QString& ruta, bool comparando)
{
    struct Expandido {
        QString destino;
        QString fichero;
        QString nombre;
    };
    std::vector<Expandido> expandidos;
    QByteArray resumen;
    bool conResumen = false;
    bool ok = true;
    const auto dañada = [&] {
        if (!comparando)
            avisoDañada();
        ok = false;
    };
    rt::trap(QStringLiteral("Recomponer ficheros"), [&] {
        // The earlier layout says in its comment that its last member is the digest.
        const auto miembros = std::count_if(colCabeceras.begin(), colCabeceras.end(), &esResumen);
        if (m_booConResumen && miembros != 1)
            return dañada();
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly))
            rt::throwError(rt::errFileNotFound);
        // The body begins where bytes 1-10 say.
        qint64 b = 0;
        if (!numero(rt::fromAnsi(f.read(10)), b) || b < 0 || !f.seek(b))
            rt::throwError(rt::errTypeMismatch);
        for (const Cabecera& c : colCabeceras) {
            const bool deResumen = m_booConResumen && esResumen(c);
            bool dentro = deResumen;
            const QString destino = deResumen ? QString() : rutaDestino(c.subrutina, c.nombre, &dentro);
            if (!dentro) {
                if (!comparando)
                    aviso(texto("La copia de seguridad contiene un fichero que quedaría fuera de la carpeta de los "
                                "datos (%1): no se ha recuperado ningún fichero",
                                "Segurtasun kopiak datuen karpetatik kanpo geratuko litzatekeen fitxategi bat du "
                                "(%1): ez da fitxategirik berreskuratu")
                              .arg(nombreEnResumen(c.subrutina, c.nombre)),
                          kTituloKdv);
                ok = false;
                return;
            }
            qint64 tam = 0;
            if (!numero(c.tamcomp, tam) || tam < 0 || tam > INT32_MAX)
                rt::throwError(rt::errTypeMismatch);
            if (tam > f.size() - f.pos())
                rt::throwError(rt::errPastEndOfFile);
            const QByteArray datos = f.read(tam);
            if (datos.size() != tam)
                rt::throwError(rt::errIO);
            const QString tmp = temporal();
            QFile t(tmp);
            if (tmp.isEmpty() || !t.open(QIODevice::WriteOnly) || t.write(datos) != datos.size())
                rt::throwError(rt::errDiskFull);
            t.close();
            // Restored files are expanded into the base folder, to be renamed into place.
            const QString fichero = comparando || deResumen ? temporal() : ficheroHermano(QDir::cleanPath(rt::trim(strRuta)));
            if (!comparando && !deResumen)
                m_trabajos << fichero;
            const bool bien = !fichero.isEmpty() && booExpandir(tmp, fichero, c.tamorig);
            QFile::remove(tmp);
            if (!bien) {
                if (deResumen)
                    return dañada();
                if (!comparando)
                    aviso(texto("No se ha podido descomprimir el fichero", "Fitxategia ezin izan da deskonprimatu"),
                          kTituloKdv);
                ok = false;
                return;
            }
            if (deResumen) {
                QFile r(fichero);
                if (!r.open(QIODevice::ReadOnly))
                    rt::throwError(rt::errIO);
                resumen = r.readAll();
                conResumen = true;
            } else {
                expandidos.push_back({destino, fichero, nombreEnResumen(c.subrutina, c.nombre)});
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
                          && l.left(64) == resumenDe(expandidos[k].fichero);
            }
            if (!iguales)
                return dañada();
        } else if (comparando) {
            // The save's own backup always carries its digest.
            ok = false;
            return;
        }
        for (const Expandido& e : expandidos) {
            if (comparando) {
                if (!booCompararBD(e.fichero, e.destino)) {
                    ok = false;
                    return;
                }
            } else if (comprobarRestaurado && !comprobarRestaurado(e.fichero)) {
                return dañada();
            }
        }
        if (comparando)
            return;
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
    }) || (ok = false);
    for (const QString& t : std::as_const(m_trabajos))
        QFile::remove(t);
    m_trabajos.clear();
    return ok;
}

bool clsGestorCopiaSeguridad::booExpandir(const QString& comprimido, const QString& destino, const QString& tamorig)
{
    // The expansion may not write more than the header states.
    qint64 esperado = -1;
    clsCompresorPkware compresor;
    return numero(tamorig, esperado) && esperado >= 0 && compresor.bPKWExtract(comprimido, destino, esperado)
           && QFileInfo(destino).size() == esperado;
}

bool clsGestorCopiaSeguridad::booCompararBD(const QString& expandido, const QString& destino)
{
    bool iguales = false;
    rt::trap(QStringLiteral("CompararBD"), [&] { iguales = booCompararFicheros(expandido, destino); });
    return iguales;
}

// Puts an expanded file in its target's place, after a safety copy of the target under "_bak".
bool clsGestorCopiaSeguridad::booDescomprimirFichero(const QString& destino, const QString& trabajo)
{
    bool ok = false;
    rt::trap(QStringLiteral("Descomprimir fichero"), [&] {
        const QString carpeta = strExtraerRuta(destino);
        if (booExisteFichero(destino)) {
            CrearDirectorio(carpeta + QStringLiteral("_bak"));
            const QString base = carpeta + QStringLiteral("_bak/") + strExtraerNombre(destino);
            QString copia;
            for (int n = 1; n <= INT16_MAX && copia.isEmpty(); ++n) {
                const QString candidato = base + QString::number(n) + QStringLiteral(".BAK");
                if (!QFileInfo::exists(candidato) && !QFileInfo(candidato).isSymLink())
                    copia = candidato;
            }
            if (copia.isEmpty())
                rt::throwError(rt::errFileExists);
            if (!resueltaDentro(QDir::cleanPath(rt::trim(strRuta)), copia))
                rt::throwError(rt::errPathFileAccess);
            if (!QFile::copy(destino, copia))
                rt::throwError(rt::errPermissionDenied);
        } else if (!QDir().mkpath(carpeta)) {
            rt::throwError(rt::errPathNotFound);
        }
        renombrarEncima(trabajo, destino);
        m_trabajos.removeAll(trabajo);
        ok = true;
    });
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

QString clsGestorCopiaSeguridad::temporal()
{
    const QString t = clsFicTemporal().strCrear();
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
    rt::trap(QStringLiteral("Salvar fichero"), [&] {
        p_booCancelado = false;
        colCabeceras.clear();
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
        // Written beside the chosen file and put in its place once verified.
        const QString carpeta = strExtraerRuta(p_strFichero);
        if (!rt::trap(QStringLiteral("Crear fichero"),
                      [&] { trabajo = ficheroHermano(carpeta.isEmpty() ? QStringLiteral(".") : carpeta); })
            || !booCrearFichero(cuerpo, trabajo) || !booAgregarResumen(trabajo, resumen)) {
            p_strFichero.clear();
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
        ok = !ruta.isEmpty() && booRecuperarCabeceras(ruta) && booRecomponerFicheros(ruta, false);
    }) || (ok = false);
    borrarTemporales();
    return ok;
}
