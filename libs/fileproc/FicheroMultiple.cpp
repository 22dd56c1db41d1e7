/*
 * Packs several files into one container file, indexes them and unpacks them again. booCargar
 * walks the headers of the file at m_strNombre and builds m_colIndice from them; the item getters
 * read just that index, while extraction takes position and size from it and goes back to the file
 * for the bytes. A container has to be opened or created first, because that sets the path the
 * other operations work on. Appending writes at the end and then reloads the index, which keeps
 * the two in step. Errors thrown on the way are caught by rt::trap and reach the caller as false.
 */
#include "FicheroMultiple.h"

#include "BFG_FIC.h"
#include "runtime/Error.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"
#include "runtime/WriteGuard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <limits>
#include <sys/stat.h>

namespace {
constexpr qint64 kBloqueAgregar = 5000;
constexpr qint64 kBloqueExtraer = 10000;
constexpr qint64 kLongitudPrefijo = 10;   // nine digits and one blank
// Positions and sizes go into the index as 32-bit integers, so both the reader and the writer
// refuse a container that would go beyond this.
constexpr qint64 kMaximo32 = std::numeric_limits<std::int32_t>::max();
constexpr int kFormatoNoValido = 321;

// These keys are spelled out again as UTF-8 literals in the item getters; a key changed here must
// be changed there too, or the getters find nothing.
const QString kNombre = QStringLiteral("NOMBRE");
const QString kDescripcion = QStringLiteral("DESCRIPCION");
const QString kTamano = QStringLiteral("TAMAÑO");
const QString kPosicion = QStringLiteral("POSICION");

// An empty text counts as not numeric, and so does one with a sign or a blank, so the callers can
// convert what passes without a further check.
bool booSoloDigitos(const QByteArray& texto)
{
    if (texto.isEmpty())
        return false;
    for (char c : texto)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// The runtime's error for a file that could not be opened.
[[noreturn]] void falloApertura(const QString& ruta, bool escritura)
{
    // Works out the cause after the open has failed, from the most specific to the most general. A
    // missing file is a cause just when reading, since opening for writing would have created it;
    // a missing folder is a cause in both cases.
    const QFileInfo info(ruta);
    if (ruta.isEmpty())
        rt::throwError(rt::errBadFileName);
    if (!escritura && !info.exists())
        rt::throwError(rt::errFileNotFound);
    if (!info.absoluteDir().exists())
        rt::throwError(rt::errPathNotFound);
    rt::throwError(rt::errPathFileAccess);
}

// An item of a header cannot hold "}" (it would end there), and each of its characters must
// have its byte in the container's code page.
void comprobarItem(const QString& texto, const QString& que)
{
    // For example, a description "a}b" would be read back as "a", because booDescomponerRegistro
    // closes the item at the first "}".
    if (texto.contains(QLatin1Char('}')))
        rt::throwError(rt::errInvalidCall,
                       QStringLiteral("%1 '%2' contiene '}', que un contenedor no puede guardar.").arg(que, texto));
    if (!rt::fitsAnsi(texto))
        rt::throwError(rt::errInvalidCall,
                       QStringLiteral("%1 '%2' contiene caracteres que un contenedor no puede guardar.").arg(que, texto));
}

// True when both paths name one file (the same one also through a link or another name).
bool mismoFichero(const QString& a, const QString& b)
{
    // Device and inode identify the file whatever path leads to it. If either path cannot be
    // examined, as with a target that does not exist yet, the answer is false.
    struct stat sa {}, sb {};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0
           && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

void abrir(QFile& fichero, QIODevice::OpenMode modo)
{
    // ReadWrite includes the WriteOnly bit, so appending to a container passes through the guard
    // as well. The guard has to come before the open, which may already truncate the file.
    if (modo & QIODevice::WriteOnly)
        rt::guardWrite(fichero.fileName(), rt::WriteKind::Replace);
    if (!fichero.open(modo))
        falloApertura(fichero.fileName(), modo & QIODevice::WriteOnly);
}

// Copies `tamano` bytes from one open file to another in blocks of `bloque` bytes.
void copiar(QFile& origen, QFile& destino, qint64 tamano, qint64 bloque)
{
    // Copying starts at the current position of both files, so the caller seeks first. With 12000
    // bytes and blocks of 5000 there are two full blocks and a rest of 2000; with 0 bytes nothing
    // is read and just the flush remains.
    const qint64 bloques = tamano / bloque;
    const qint64 resto = tamano % bloque;
    auto paso = [&](qint64 n) {
        const QByteArray datos = origen.read(n);
        // A short read means the source ends before the promised size. Going on would leave data
        // that does not match the size written in the header.
        if (datos.size() != n)
            rt::throwError(rt::errPastEndOfFile);
        if (destino.write(datos) != n)
            rt::throwError(rt::errIO);
    };
    for (qint64 i = 0; i < bloques; ++i)
        paso(bloque);
    if (resto > 0)
        paso(resto);
    if (!destino.flush())
        rt::throwError(rt::errIO);
}
} // namespace

namespace B_FICHEROS_ESPECIALES {

QString strComponerRegistro(rt::Collection& p_colLista)
{
    // The items "5", " a " and "b" give "{5},{a},{b}". The text is not checked for braces here;
    // booAgregarFichero does that beforehand with comprobarItem.
    QString resultado;
    const bool ok = rt::trap(QStringLiteral("Componer Registro"), [&] {
        QStringList partes;
        for (const rt::Variant& item : p_colLista)
            partes << QLatin1Char('{') + rt::trim(item.toText()) + QLatin1Char('}');
        resultado = partes.join(QLatin1Char(','));
    });
    return ok ? resultado : QString();
}

bool booDescomponerRegistro(const QString& p_strTexto, rt::Collection& p_colLista)
{
    return rt::trap(QStringLiteral("Descomponer Registro"), [&] {
        p_colLista.clear();
        // Three states: waiting for "{", inside an item, and after "}" waiting for a comma. Commas
        // inside braces belong to the item, so "{12},{a,b}" gives "12" and "a,b". Without a comma
        // between them the second item is skipped: "{a}{b}" gives just "a". The CR LF closing a
        // header falls in the last state and is ignored.
        enum { Esperando, Dentro, Despues } estado = Esperando;
        QString item;
        for (const QChar c : p_strTexto) {
            switch (estado) {
            case Esperando:
                if (c == QLatin1Char('{')) {
                    item.clear();
                    estado = Dentro;
                }
                break;
            case Dentro:
                if (c == QLatin1Char('}')) {
                    p_colLista.add(rt::trim(item));
                    estado = Despues;
                } else {
                    item += c;
                }
                break;
            case Despues:
                if (c == QLatin1Char(','))
                    estado = Esperando;
                break;
            }
        }
    });
}

} // namespace B_FICHEROS_ESPECIALES

bool clsFicheroMultiple::booNombreSeguro(const QString& p_strNombre)
{
    // "." and ".." are refused as whole names only; a name such as "a..b" passes, as it holds no
    // separator.
    if (p_strNombre.isEmpty() || p_strNombre == QLatin1String(".") || p_strNombre == QLatin1String(".."))
        return false;
    for (const QChar c : p_strNombre)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c == QChar(0))
            return false;
    return true;
}

bool clsFicheroMultiple::booCargar()
{
    // The index is emptied before anything can fail, so entries of an earlier load do not survive.
    m_colIndice.clear();
    bool sinMensaje = false;
    const bool ok = rt::trap(QStringLiteral("Cargar"), [&] {
        QFile fichero(m_strNombre);
        abrir(fichero, QIODevice::ReadOnly);
        const qint64 longitud = fichero.size();
        // An empty file is a valid container without entries. booCrear depends on this, because it
        // opens the file it has just emptied.
        if (longitud == 0)
            return;
        // A file this short is refused without throwing an error: the load just returns false.
        if (longitud <= 12) {
            sinMensaje = true;
            return;
        }
        int entrada = 0;
        auto danado = [&](const QString& motivo) {
            rt::throwError(kFormatoNoValido, QStringLiteral("El fichero '%1' no es un contenedor válido: %2 (entrada %3).")
                                                 .arg(m_strNombre, motivo)
                                                 .arg(entrada));
        };
        // Worked example: an entry at 0 with the header "{5},{a},{b}" has 11 characters plus CR
        // LF, so the prefix is "000000013 ". Its data start at 0 + 10 + 13 = 23, the index stores
        // position 24, and the next entry is read from 28. Each pass moves on by at least the ten
        // bytes of the prefix, so the loop ends even when header and data are empty.
        qint64 posicion = 0;  // 0-based read position
        while (posicion < longitud) {
            ++entrada;
            if (longitud - posicion < kLongitudPrefijo)
                danado(QStringLiteral("la cabecera está incompleta"));
            const QByteArray prefijo = fichero.read(kLongitudPrefijo);
            if (prefijo.size() != kLongitudPrefijo)
                rt::throwError(rt::errPastEndOfFile);
            if (!booSoloDigitos(prefijo.left(9)) || prefijo.at(9) != ' ')
                danado(QStringLiteral("la longitud de la cabecera no es válida"));
            const qint64 lngCabecera = prefijo.left(9).toLongLong();
            // Compared with what is left of the file before reading, so that a damaged length does
            // not ask for bytes beyond the end.
            if (lngCabecera > longitud - posicion - kLongitudPrefijo)
                danado(QStringLiteral("la cabecera supera el final del fichero"));
            const QByteArray cabecera = fichero.read(lngCabecera);
            if (cabecera.size() != lngCabecera)
                rt::throwError(rt::errPastEndOfFile);
            const qint64 datos = posicion + kLongitudPrefijo + lngCabecera;

            rt::Collection items;
            if (!B_FICHEROS_ESPECIALES::booDescomponerRegistro(rt::fromAnsi(cabecera), items) || items.count() < 3)
                danado(QStringLiteral("la cabecera no tiene tamaño, nombre y descripción"));
            const QString textoTamano = items.item(1).asString();
            // The length limit keeps the number well within 64 bits for the comparisons below.
            // Characters outside Latin-1 become "?" in the conversion and so fail the digit check.
            if (!booSoloDigitos(textoTamano.toLatin1()) || textoTamano.size() > 10)
                danado(QStringLiteral("el tamaño no es válido"));
            const qint64 tamano = textoTamano.toLongLong();
            if (tamano > longitud - datos || datos + 1 > kMaximo32 || tamano > kMaximo32)
                danado(QStringLiteral("los datos superan el final del fichero"));

            // The header's order is size, name, description. Name and description are stored as
            // texts, size and position as 32-bit integers; the getters check for these types.
            auto indice = rt::newCollection();
            indice->add(items.item(2), kNombre);
            indice->add(items.item(3), kDescripcion);
            indice->add(std::int32_t(tamano), kTamano);
            // The stored position counts from 1, which is why booExtraerFichero subtracts 1 before
            // it seeks.
            indice->add(std::int32_t(datos + 1), kPosicion);
            m_colIndice.add(indice);

            posicion = datos + tamano;
            if (!fichero.seek(posicion))
                rt::throwError(rt::errIO);
        }
    });
    // Entries read before the damaged one are dropped too: the index holds the whole container or
    // nothing.
    if (!ok)
        m_colIndice.clear();
    return ok && !sinMensaje;
}

bool clsFicheroMultiple::booAgregarFichero(const QString& p_strRuta, const QString& p_strDescripcion)
{
    bool cargado = false;
    const bool ok = rt::trap(QStringLiteral("Agregar Archivo: '") + p_strRuta + QStringLiteral("'."), [&] {
        const QString ruta = rt::trim(p_strRuta);
        const QFileInfo info(ruta);
        if (!info.exists() || !info.isFile())
            rt::throwError(rt::errFileNotFound);
        // The size is taken once and goes both into the header and into the copy, so the two agree
        // even if the source grows meanwhile. If it shrinks, copiar throws and the entry is
        // undone.
        const qint64 tamano = info.size();
        const QString nombre = strExtraerFichero(ruta);
        const QString descripcion = rt::trim(p_strDescripcion);
        comprobarItem(nombre, QStringLiteral("El nombre"));
        comprobarItem(descripcion, QStringLiteral("La descripción"));

        QFile contenedor(m_strNombre);
        // ReadWrite keeps the existing content, where WriteOnly alone would truncate it.
        abrir(contenedor, QIODevice::ReadWrite | QIODevice::Unbuffered);
        // The old length is both the place where the new entry starts and the length restored when
        // something fails.
        const qint64 anterior = contenedor.size();
        try {
            rt::Collection lista;
            lista.add(QString::number(tamano));
            lista.add(nombre);
            lista.add(descripcion);
            const QByteArray cabecera = rt::toAnsi(B_FICHEROS_ESPECIALES::strComponerRegistro(lista));
            // The prefix counts the CR LF as part of the header, hence the + 2. booCargar relies
            // on it to find the first data byte.
            const QByteArray registro = QByteArray::number(cabecera.size() + 2).rightJustified(9, '0') + ' ' +
                                        cabecera + "\r\n";
            // Checked before the first write. The extra 1 allows for positions counted from 1, so
            // booCargar accepts what is written here.
            if (anterior + registro.size() + tamano + 1 > kMaximo32)
                rt::throwError(rt::errOverflow);
            if (!contenedor.seek(anterior) || contenedor.write(registro) != registro.size())
                rt::throwError(rt::errIO);

            QFile origen(ruta);
            abrir(origen, QIODevice::ReadOnly);
            copiar(origen, contenedor, tamano, kBloqueAgregar);
        } catch (...) {
            // A half-written entry would make every later entry unreadable.
            contenedor.resize(anterior);
            throw;
        }
        // Closed before booCargar opens the same file again to read it.
        contenedor.close();
        cargado = true;
    });
    return ok && cargado && booCargar();
}

bool clsFicheroMultiple::booAbrir(const QString& p_strRuta)
{
    bool resultado = false;
    rt::trap(QStringLiteral("Abrir"), [&] {
        // The previous container is closed first, so after a failed open none is open, not even
        // the earlier one.
        Cerrar();
        // The path has to be set before loading, because booCargar reads the file named by
        // m_strNombre; it is cleared again when the load fails.
        m_strNombre = p_strRuta;
        resultado = booCargar();
        if (!resultado)
            m_strNombre.clear();
    });
    return resultado;
}

bool clsFicheroMultiple::booCrear(const QString& p_strRuta)
{
    bool creado = false;
    rt::trap(QStringLiteral("Crear"), [&] {
        QFile fichero(p_strRuta);
        // Truncating to zero bytes is all the format needs: the container has no header of its
        // own.
        abrir(fichero, QIODevice::WriteOnly | QIODevice::Truncate);
        fichero.close();
        creado = true;
    });
    return creado && booAbrir(p_strRuta);
}

void clsFicheroMultiple::Cerrar()
{
    m_strNombre.clear();
    m_colIndice.clear();
}

bool clsFicheroMultiple::booExtraerFichero(std::int32_t& p_lngEntrada, QString& p_strCarpeta, QString& p_strNuevoNombre)
{
    return rt::trap(QString(), [&] {
        // Entries count from 1, which leaves 0 free to mean the whole container. With no entries
        // the loop does not run and the result is still true.
        const bool todas = p_lngEntrada == 0;
        const std::int32_t desde = todas ? 1 : p_lngEntrada;
        const std::int32_t hasta = todas ? lngItemNumero() : p_lngEntrada;

        QString carpeta = rt::trim(p_strCarpeta);
        if (carpeta.isEmpty())
            carpeta = strExtraerRuta(m_strNombre);
        // Handed back before anything is written, so the caller knows the folder even when an
        // entry fails. The loop stops at the first failure; files already written stay where they
        // are.
        p_strCarpeta = carpeta;

        for (std::int32_t i = desde; i <= hasta; ++i) {
            const auto entrada = m_colIndice.object<rt::Collection>(i);
            QString nombre = entrada->item(kNombre).asString();
            // The new name applies to a single entry; when the whole container is extracted it is
            // ignored, as otherwise the entries would overwrite one another.
            if (!todas && !p_strNuevoNombre.isEmpty()) {
                nombre = p_strNuevoNombre;
            } else if (!booNombreSeguro(nombre)) {
                // The stored name comes from the container file: it may only name a file
                // inside the target folder.
                rt::throwError(rt::errBadFileName,
                               QStringLiteral("El nombre '%1' guardado en el contenedor no es un nombre de fichero válido.")
                                   .arg(nombre));
            }
            const QString destinoRuta = strComponerRuta(carpeta, nombre);
            // Writing over the container itself would empty it before its entry is read.
            if (mismoFichero(destinoRuta, m_strNombre))
                rt::throwError(rt::errPermissionDenied,
                               QStringLiteral("'%1' es el propio contenedor: no se extrae sobre él.").arg(destinoRuta));
            const qint64 posicion = entrada->item(kPosicion).asLong();
            const qint64 tamano = entrada->item(kTamano).asLong();

            QFile destino(destinoRuta);
            // The target is truncated here, before the container is opened for reading, so the
            // check for the container itself has to come earlier.
            abrir(destino, QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
            QFile contenedor(m_strNombre);
            abrir(contenedor, QIODevice::ReadOnly);
            if (!contenedor.seek(posicion - 1))
                rt::throwError(rt::errPastEndOfFile);
            copiar(contenedor, destino, tamano, kBloqueExtraer);
        }
    });
}

rt::Variant clsFicheroMultiple::valorItem(std::int32_t p_lngEntrada, const char* p_clave) const
{
    rt::Variant valor;
    // An entry number or key that raises an error leaves the Variant empty; the getters turn that
    // into "" or 0 without a message.
    rt::ignoreErrors([&] { valor = m_colIndice.object<rt::Collection>(p_lngEntrada)->item(QString::fromUtf8(p_clave)); });
    return valor;
}

QString clsFicheroMultiple::strItemNombre(std::int32_t p_lngEntrada) const
{
    const rt::Variant v = valorItem(p_lngEntrada, "NOMBRE");
    return v.isString() ? v.asString() : QString();
}

std::int32_t clsFicheroMultiple::lngItemPosicion(std::int32_t p_lngEntrada) const
{
    const rt::Variant v = valorItem(p_lngEntrada, "POSICION");
    // 0 can stand for a missing entry because stored positions start beyond the prefix and are
    // greater than 10.
    return v.type() == rt::vbLong ? v.asLong() : 0;
}

std::int32_t clsFicheroMultiple::lngItemTamano(std::int32_t p_lngEntrada) const
{
    const rt::Variant v = valorItem(p_lngEntrada, "TAMAÑO");
    // 0 is ambiguous here: it is also the size of an entry made from an empty file.
    // lngItemPosicion tells the two apart.
    return v.type() == rt::vbLong ? v.asLong() : 0;
}

QString clsFicheroMultiple::strItemDescripcion(std::int32_t p_lngEntrada) const
{
    const rt::Variant v = valorItem(p_lngEntrada, "DESCRIPCION");
    return v.isString() ? v.asString() : QString();
}
