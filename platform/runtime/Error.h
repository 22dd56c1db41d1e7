#pragma once
// Run-time errors as the rest of the system sees them: a number and a description.
// Inside a procedure an error is an exception; at the procedure's edge it is trapped,
// shown in the box the procedure names, and the procedure goes on as it says.
#include <QString>
#include <exception>
#include <functional>
#include <type_traits>

namespace rt {

// Error numbers of the language runtime that texts and callers rely on.
enum ErrorNumber : int {
    errInvalidCall = 5,       // invalid procedure call or argument
    errOverflow = 6,
    errOutOfMemory = 7,
    errSubscript = 9,         // subscript out of range
    errDivisionByZero = 11,
    errTypeMismatch = 13,
    errBadFileName = 52,
    errFileNotFound = 53,
    errBadFileMode = 54,
    errFileAlreadyOpen = 55,
    errIO = 57,
    errFileExists = 58,
    errDiskFull = 61,
    errPastEndOfFile = 62,
    errPermissionDenied = 70,
    errDiskNotReady = 71,
    errPathFileAccess = 75,
    errPathNotFound = 76,
    errObjectNotSet = 91,     // object variable not set
    errObjectRequired = 424,
    errDuplicateKey = 457,
};

// The runtime's standard description of an error number ("" when it has none).
QString errorDescription(int number);

// Whether a system error number (errno) tells a write that ran out of room: the disk full, the
// user's quota spent, or a file past the size the process may write.
bool noRoomErrno(int systemErrno);

class RuntimeError : public std::exception {
public:
    RuntimeError(int number, QString description = {}, QString source = {});
    int number() const noexcept { return m_number; }
    const QString& description() const noexcept { return m_description; }
    const QString& source() const noexcept { return m_source; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    int m_number;
    QString m_description;
    QString m_source;
    QByteArray m_what;
};

[[noreturn]] void throwError(int number, const QString& description = {}, const QString& source = {});

// Number and description of whatever was caught (for use inside a catch block).
struct CaughtError {
    int number = 0;
    QString description;
};
CaughtError currentError();

// Shows the information box (OK) of the error being handled, with `title`.
void showCaughtError(const QString& title);

// Runs `body`; on an error shows an information box (OK) with the error's description
// and `title`, then returns false. Returns true when `body` ran through.
template <class Body> bool trap(const QString& title, Body&& body)
{
    try {
        body();
        return true;
    } catch (...) {
        showCaughtError(title);
        return false;
    }
}

// As above, with the box's title made by `title()` only when an error is reported: a title
// put together from parts costs nothing on the path that does not fail.
template <class Title, class Body>
    requires std::is_invocable_r_v<QString, Title&>
bool trap(Title&& title, Body&& body)
{
    try {
        body();
        return true;
    } catch (...) {
        showCaughtError(title());
        return false;
    }
}

// Runs `body`; any error is swallowed silently. Returns true when `body` ran through.
template <class Body> bool ignoreErrors(Body&& body)
{
    try {
        body();
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace rt
