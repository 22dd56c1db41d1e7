/*
 * Supplies the texts of run-time errors and turns any exception into a number and a description.
 * throwError raises a RuntimeError, which looks up its own text when it is given none. On the
 * catching side, currentError sorts the exception in flight by type and showCaughtError puts its
 * description in an information box, which is how trap() in the header reports a failed body.
 */
#include "Error.h"
#include "MessageBox.h"

#include <cerrno>
#include <new>

namespace rt {

QString errorDescription(int number)
{
    switch (number) {
    case errInvalidCall: return QStringLiteral("Llamada a procedimiento o argumento no válidos");
    case errOverflow: return QStringLiteral("Desbordamiento");
    case errOutOfMemory: return QStringLiteral("Memoria insuficiente");
    case errSubscript: return QStringLiteral("El subíndice está fuera del intervalo");
    case errDivisionByZero: return QStringLiteral("División por cero");
    case errTypeMismatch: return QStringLiteral("No coinciden los tipos");
    case errBadFileName: return QStringLiteral("Nombre o número de archivo incorrecto");
    case errFileNotFound: return QStringLiteral("No se ha encontrado el archivo");
    case errBadFileMode: return QStringLiteral("Modo de archivo incorrecto");
    case errFileAlreadyOpen: return QStringLiteral("El archivo ya está abierto");
    case errIO: return QStringLiteral("Error de E/S en el dispositivo");
    case errFileExists: return QStringLiteral("El archivo ya existe");
    case errDiskFull: return QStringLiteral("Disco lleno");
    case errPastEndOfFile: return QStringLiteral("La entrada ha sobrepasado el final del archivo");
    case errPermissionDenied: return QStringLiteral("Permiso denegado");
    case errDiskNotReady: return QStringLiteral("El disco no está preparado");
    case errPathFileAccess: return QStringLiteral("Error de acceso a la ruta o el archivo");
    case errPathNotFound: return QStringLiteral("No se ha encontrado la ruta de acceso");
    case errObjectNotSet: return QStringLiteral("Variable de objeto o bloque With no establecida");
    case errObjectRequired: return QStringLiteral("Se requiere un objeto");
    case errDuplicateKey: return QStringLiteral("Esta clave ya está asociada con un elemento de esta colección");
    default: return {};
    }
}

bool noRoomErrno(int systemErrno)
{
    return systemErrno == ENOSPC || systemErrno == EDQUOT || systemErrno == EFBIG;
}

// Members are initialised in the order the class declares them: m_description has to stay declared
// before m_what, which is converted from it.
RuntimeError::RuntimeError(int number, QString description, QString source)
    : m_number(number)
    , m_description(description.isEmpty() ? errorDescription(number) : std::move(description))
    , m_source(std::move(source))
    , m_what(m_description.toUtf8())
{
    // Still empty only when the caller gave no text and the number has none: 1000 ends up here,
    // while 11 already has "División por cero".
    if (m_description.isEmpty())
        m_description = QStringLiteral("Error definido por la aplicación o el objeto");
}

void throwError(int number, const QString& description, const QString& source)
{
    throw RuntimeError(number, description, source);
}

CaughtError currentError()
{
    try {
        // Rethrows the exception being handled to find its type, so a call outside a catch block
        // ends the program through std::terminate. RuntimeError and bad_alloc must be tried before
        // std::exception, their base, or its handler would take both.
        throw;
    } catch (const RuntimeError& e) {
        return {e.number(), e.description()};
    } catch (const std::bad_alloc&) {
        return {errOutOfMemory, errorDescription(errOutOfMemory)};
    } catch (const std::exception& e) {
        return {errInvalidCall, QString::fromLocal8Bit(e.what())};
    } catch (...) {
        return {errInvalidCall, errorDescription(errInvalidCall)};
    }
}

void showCaughtError(const QString& title)
{
    const CaughtError e = currentError();
    showBox(e.description, BoxKind::Information, title);
}

} // namespace rt
