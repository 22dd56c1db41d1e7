/*
 * Turns error blocks into lines of text and appends them to a file. booInicializar must come
 * first, since it stores the blocks, messages and path that the other methods share.
 * booDetallarErrores then writes the run's heading and hands each later block to
 * booEscribirBloque, which looks up a text per record through strMensajeError. Every line passes
 * through booEscribirLinea to anadirLinea, which opens, locks, writes and closes the file anew.
 * Traps sit at each level, so a fault costs one line or block and not the rest of the run.
 */
#include "clsGestorErrores.h"

#include "ErrorValidacion.h"
#include "Trampa.h"
#include "runtime/Text.h"
#include "runtime/WriteGuard.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const QString kRaya(41, QLatin1Char('-'));

// Appends one line to the file under an exclusive lock held for that line only; a file
// another writer holds locked refuses the line with "permission denied".
void anadirLinea(const QString& ruta, const QString& linea)
{
    const QByteArray nombre = QFile::encodeName(ruta);
    rt::guardWrite(ruta, rt::WriteKind::Replace);
    // O_APPEND sends each write to the current end of the file, and O_CLOEXEC keeps a child
    // program from inheriting the descriptor and, with it, the lock.
    const int fd = ::open(nombre.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    // As O_CREAT makes a missing file, ENOENT points to the path leading to it, hence the separate
    // error.
    if (fd < 0)
        rt::throwError(errno == ENOENT ? rt::errPathNotFound : rt::errPermissionDenied);
    // LOCK_NB fails at once instead of waiting for the holder. The lock is advisory: it holds off
    // only programs that also call flock.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        rt::throwError(rt::errPermissionDenied);
    }
    const QByteArray bytes = rt::toAnsi(linea) + "\r\n";
    qsizetype hecho = 0;
    // write may accept only part of the buffer. With 50 bytes and a first result of 20, hecho
    // becomes 20 and the next call sends the other 30.
    while (hecho < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + hecho, std::size_t(bytes.size() - hecho));
        if (n < 0) {
            // Interrupted by a signal before anything was written, so the same bytes are tried
            // again.
            if (errno == EINTR)
                continue;
            // errno is read before close, which may overwrite it.
            const bool lleno = errno == ENOSPC;
            ::close(fd);
            rt::throwError(lleno ? rt::errDiskFull : rt::errIO);
        }
        hecho += n;
    }
    ::close(fd);  // releases the lock
}

} // namespace

bool clsGestorErrores::booInicializar(rt::CollectionRef p_colErrores, rt::CollectionRef p_colMensajes,
                                      const QString& p_strNF_Err)
{
    return gesval::trampa(QStringLiteral("Inicializar Errores"), [&] {
        m_colErrores = std::move(p_colErrores);
        m_colMensajes = std::move(p_colMensajes);
        m_strNF_Err = p_strNF_Err;
    });
}

bool clsGestorErrores::booDetallarErrores()
{
    const QString titulo = QStringLiteral("Detallar Errores");
    bool ok = true;
    auto paso = [&](auto&& f) {
        if (!gesval::trampa(titulo, f))
            ok = false;
    };
    paso([&] { booEscribirLinea(kRaya); });
    paso([&] {
        const auto cabecera = m_colErrores->object<rt::Collection>(1);
        booEscribirLinea(QStringLiteral(" * ") + cabecera->item(1).toText());
    });
    paso([&] {
        const auto cabecera = m_colErrores->object<rt::Collection>(1);
        booEscribirLinea(QStringLiteral("   ") + cabecera->item(2).toText() + QStringLiteral(" * "));
    });
    // Starts at 2 because block 1 is the heading written above. The inner paso confines a fault to
    // its block; the outer one covers reading the count.
    paso([&] {
        for (int i = 2; i <= m_colErrores->count(); ++i)
            paso([&] { booEscribirBloque(*m_colErrores->object<rt::Collection>(i)); });
    });
    return ok;
}

bool clsGestorErrores::booEscribirBloque(const rt::Collection& p_Bloque)
{
    const QString titulo = QStringLiteral("Escribir bloque");
    rt::CollectionRef registros;
    // A block whose third item cannot be read as a collection is skipped after its box.
    if (!gesval::trampa(titulo, [&] { registros = p_Bloque.object<rt::Collection>(3); }))
        return true;
    if (registros->count() == 0)
        return true;
    gesval::trampa(titulo, [&] { booEscribirLinea(kRaya); });
    gesval::trampa(titulo, [&] {
        booEscribirLinea(QStringLiteral(" - ") + p_Bloque.item(1).toText() + QLatin1Char(' ') +
                         p_Bloque.item(2).toText() + QStringLiteral(" - "));
    });
    for (int i = 1; i <= registros->count(); ++i) {
        // One trap per record: if a field cannot be read, that record's line is not written and
        // the loop goes on with the next.
        gesval::trampa(titulo, [&] {
            const auto r = registros->object<rt::Collection>(i);
            const QString cod = r->item(gesval::kCOD).toText();
            booEscribirLinea(QStringLiteral("   ") + cod + QLatin1Char(' ') + r->item(gesval::kTIP).toText() +
                             QLatin1Char(' ') + strMensajeError(cod) + QLatin1Char(' ') +
                             r->item(gesval::kCMP1).toText() + QLatin1Char(' ') +
                             r->item(gesval::kCMP2).toText());
        });
    }
    return true;
}

// Has its own trap so that an unknown code gives an empty text after a box, and the record's line
// is still written with its code and fields.
QString clsGestorErrores::strMensajeError(const QString& p_strCodigo)
{
    QString texto;
    gesval::trampa(QStringLiteral("Mensaje de Error"), [&] {
        texto = m_colMensajes->object<rt::Collection>(QStringLiteral("K_") + p_strCodigo)
                    ->item(QStringLiteral("DES_CAS"))
                    .toText();
    });
    return texto;
}

bool clsGestorErrores::booEscribirLinea(const QString& p_strLinea)
{
    // An empty line counts as written, so no blank lines reach the file.
    if (p_strLinea.isEmpty())
        return true;
    return gesval::trampa(QStringLiteral("Escribir en fichero de errores"),
                          [&] { anadirLinea(m_strNF_Err, p_strLinea); });
}
