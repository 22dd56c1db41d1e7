/*
 * Holds stateless helpers used one call at a time: results go back as return values or through
 * reference parameters, and nothing is remembered between calls. The work on texts, numbers and
 * collections is done here, while folders, INI access and code pages are handed to the rt runtime.
 * The alignment functions share one padding helper, and the two for numbers also split off the
 * sign first. Reading an INI section joins the key names into one null-separated text and lets the
 * general splitter cut it up again.
 */
#include "FuncionesBasicas.h"

#include "runtime/Error.h"
#include "runtime/Folders.h"
#include "runtime/Ini.h"
#include "runtime/Text.h"

#include <QFileInfo>
#include <QSysInfo>
#include <QThread>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <sys/types.h>

namespace FuncionesBasicas {

namespace {

// Uses only the first character of car. An empty filler gives no padding, so the alignment
// functions then return a short text at less than the requested width.
QString repetir(const QString& car, int n)
{
    if (car.isEmpty() || n <= 0)
        return {};
    return QString(n, car.front());
}

// Sign, digits and the width left for the digits.
void partirSigno(const QString& numero, int ancho, QString& signo, QString& digitos, int& anchoDigitos)
{
    // The sign takes one place of the width: "-5" at width 4 gives the sign "-", the digits "5"
    // and 3 places for digits.
    if (!numero.isEmpty() && (numero.front() == u'+' || numero.front() == u'-')) {
        signo = numero.left(1);
        digitos = numero.mid(1);
        anchoDigitos = ancho - 1;
    } else {
        signo.clear();
        digitos = numero;
        anchoDigitos = ancho;
    }
    // A negative count would make left() and right() return the whole text instead of nothing.
    // With width 0, a signed number still yields its sign.
    if (anchoDigitos < 0)
        anchoDigitos = 0;
}

} // namespace

void Parar(std::int32_t p_lngMilliseconds)
{
    // A negative value cast to unsigned long would become an enormous pause. The sleep blocks the
    // calling thread.
    if (p_lngMilliseconds > 0)
        QThread::msleep(static_cast<unsigned long>(p_lngMilliseconds));
}

QString strGetTempPath()
{
    try {
        return rt::folders::temp();
    } catch (...) {
        return {};
    }
}

rt::Variant strGetShortFileName(const QString& p_strFileName)
{
    if (booStrVacio(p_strFileName))
        return {};
    return rt::Variant(p_strFileName);
}

bool booStrVacio(const QString& p_strString)
{
    return rt::trim(p_strString).isEmpty();
}

QString strAddBS(const QString& p_strPath)
{
    // A blank path becomes "/", because the slash is added after trimming without a test for
    // empty.
    QString p = rt::trim(p_strPath);
    if (!p.endsWith(u'/'))
        p += u'/';
    return p;
}

// Fills between sign and digits, and drops leading digits when there are too many: at width 4,
// "-5" gives "-005" and "-12345" gives "-345".
QString strAlinNumeroDer(const QString& p_strNumero, std::int16_t p_intLong, const QString& p_strCarRelleno)
{
    QString signo, digitos;
    int ancho = 0;
    partirSigno(p_strNumero, p_intLong, signo, digitos, ancho);
    if (digitos.size() < ancho)
        digitos = repetir(p_strCarRelleno, ancho - int(digitos.size())) + digitos;
    else
        digitos = digitos.right(ancho);
    return signo + digitos;
}

// Fills behind the digits and drops trailing ones: at width 4 with the zero filler, "-5" gives
// "-500" and "-12345" gives "-123".
QString strAlinNumeroIzq(const QString& p_strNumero, std::int16_t p_intLong, const QString& p_strCarRelleno)
{
    QString signo, digitos;
    int ancho = 0;
    partirSigno(p_strNumero, p_intLong, signo, digitos, ancho);
    if (digitos.size() < ancho)
        digitos = digitos + repetir(p_strCarRelleno, ancho - int(digitos.size()));
    else
        digitos = digitos.left(ancho);
    return signo + digitos;
}

QString strAlinCadenaIzq(const QString& p_strCadena, std::int16_t p_longitud, const QString& p_strCarRelleno)
{
    const int w = std::max<int>(p_longitud, 0);
    if (p_strCadena.size() < w)
        return p_strCadena + repetir(p_strCarRelleno, w - int(p_strCadena.size()));
    return p_strCadena.left(w);
}

QString strAlinCadenaDer(const QString& p_strCadena, std::int16_t p_longitud, const QString& p_strCarRelleno)
{
    const int w = std::max<int>(p_longitud, 0);
    if (p_strCadena.size() < w)
        return repetir(p_strCarRelleno, w - int(p_strCadena.size())) + p_strCadena;
    return p_strCadena.right(w);
}

QString strAlinCadenaCen(const QString& p_strCadena, std::int16_t p_longitud, const QString& p_strCarRelleno)
{
    const int w = std::max<int>(p_longitud, 0);
    if (p_strCadena.size() < w) {
        const int diferencia = w - int(p_strCadena.size());
        // An odd difference cannot be shared equally, and half-even rounding decides the side: 3
        // gives 1 left and 2 right, while 5 gives 3 left and 2 right.
        const int derecha = int(rt::roundHalfEven(diferencia / 2.0));
        const int izquierda = diferencia - derecha;
        return repetir(p_strCarRelleno, izquierda) + p_strCadena + repetir(p_strCarRelleno, derecha);
    }
    return p_strCadena.left(w);
}

double dblMax(double p_dblNumero1, double p_dblNumero2)
{
    // A comparison with NaN is false, so the second argument is returned if either one is NaN;
    // dblMin behaves likewise.
    return p_dblNumero1 >= p_dblNumero2 ? p_dblNumero1 : p_dblNumero2;
}

double dblMin(double p_dblNumero1, double p_dblNumero2)
{
    return p_dblNumero1 <= p_dblNumero2 ? p_dblNumero1 : p_dblNumero2;
}

rt::Variant dblRound(double p_dblNumero, std::int16_t p_intDecimales)
{
    const double x = p_dblNumero;
    // Whole numbers need no scaling when decimals are zero or more. Leaving early also keeps a
    // large one such as 1e300 from overflowing at 20 decimals and coming back empty.
    if (x == std::trunc(x) && p_intDecimales >= 0)
        return rt::Variant(x);
    const double escala = std::pow(10.0, double(p_intDecimales));
    const double y = x * escala;
    // A very negative number of decimals makes the scale underflow to 0, which would then be a
    // divisor. NaN input also ends here.
    if (!std::isfinite(escala) || escala == 0.0 || !std::isfinite(y))
        return {};
    // floor goes towards minus infinity, so the remainder is never negative: -2.5 gives -3 with
    // remainder 0.5 and ends at -2. With 1 decimal, 1.25 becomes 12.5, then 13, then 1.3.
    double r = std::floor(y);
    if (y - r >= 0.5)
        r += 1;
    return rt::Variant(r / escala);
}

bool booExisteFile(const QString& p_strFile)
{
    if (booStrVacio(p_strFile))
        return false;
    // True for directories as well as files.
    return QFileInfo::exists(p_strFile);
}

std::int16_t INI_intLeerSeccion(const QString& p_strFichero, const QString& p_strSeccion, QStringList& p_strEntradas)
{
    try {
        // The key names, each ended by a null character, as far as 4,096 characters hold them.
        constexpr int kBuffer = 4096;
        QString lista;
        for (const QString& k : rt::ini::keys(p_strFichero, p_strSeccion))
            lista += k + QChar(0);
        // The cut may fall inside a name, and the shortened name is then still returned as the
        // last entry.
        if (lista.size() > kBuffer - 2)
            lista.truncate(kBuffer - 2);
        return intTrocear(lista, QString(QChar(0)), p_strEntradas);
    } catch (...) {
        return 0;
    }
}

QString INI_strLeerString(const QString& p_strFichero, const QString& p_strSeccion, const QString& p_strEntrada,
                          const QString& p_strDefecto)
{
    try {
        QString valor;
        // The file is the last argument here but the first in keys and writeString; a mix-up would
        // compile, since these are all strings.
        const int n = rt::ini::getString(p_strSeccion, p_strEntrada, p_strDefecto, valor, 255, p_strFichero);
        return valor.left(n);
    } catch (...) {
        return {};
    }
}

std::int16_t INI_intEscribirString(const QString& p_strFichero, const QString& p_strSeccion, const QString& p_strEntrada,
                                   const QString& p_strValor)
{
    try {
        return rt::ini::writeString(p_strFichero, p_strSeccion, p_strEntrada, p_strValor) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

std::int16_t intTrocear(const QString& p_strLinea, const QString& p_strSeparador, QStringList& p_strDestino)
{
    // Each piece uses up at least one character, so this limit keeps the count within 16 bits. The
    // destination is left untouched in this case.
    if (p_strLinea.size() > 32767)
        return 0;
    // Position 1 exists even when the count is 0, so the first piece is assigned and later ones
    // are appended.
    p_strDestino = QStringList{QString(), QString()};
    std::int16_t cuenta = 0;
    const int largo = int(p_strLinea.size());
    if (p_strSeparador.isEmpty()) {
        // Without a separator the whole text is one piece.
        if (largo == 0)
            return 0;
        p_strDestino[1] = p_strLinea;
        return 1;
    }
    int p = 0;
    while (p < largo) {
        // sep is a 1-based position, with 0 for not found; the end of the text then acts as a last
        // separator. In "a,b", sep is 2 and then 4, giving "a" and "b". Leading or doubled
        // separators give empty pieces, but "a," gives just "a", as p has already reached the end.
        int sep = int(p_strLinea.indexOf(p_strSeparador, p, Qt::CaseSensitive)) + 1;
        if (sep == 0)
            sep = largo + 1;
        const QString pieza = p_strLinea.mid(p, sep - (p + 1));
        ++cuenta;
        if (cuenta == 1)
            p_strDestino[1] = pieza;
        else
            p_strDestino.append(pieza);
        p = sep + int(p_strSeparador.size()) - 1;
    }
    return cuenta;
}

QString strGetWindowsDirectory()
{
    try {
        return rt::folders::windows();
    } catch (...) {
        return {};
    }
}

QString strGetSystemDirectory()
{
    try {
        return rt::folders::system();
    } catch (...) {
        return {};
    }
}

std::int32_t lngClearColeccion(const rt::CollectionRef& p_col)
{
    if (!p_col)
        return 0;
    // The count is taken before removal starts, since it shrinks during the loop. Position 1 is
    // removed each time because the remaining items move down. A failed removal is skipped, yet
    // the returned number is still the initial count.
    const std::int32_t n = p_col->count();
    for (std::int32_t i = 0; i < n; ++i)
        rt::ignoreErrors([&] { p_col->remove(1); });
    return n;
}

std::int32_t lngBorrarColeccion(rt::CollectionRef& p_col)
{
    if (!p_col)
        return 0;
    const std::int32_t n = lngClearColeccion(p_col);
    // Clears the caller's own reference, so a second call returns 0.
    p_col.reset();
    return n;
}

// Text with characters outside the ANSI page has no such bytes and is returned unchanged.
QString strOemToAnsi(const QString& p_strOEM)
{
    // Each character stands for the byte it has in the ANSI page; that byte is read in the OEM page.
    if (!rt::fitsAnsi(p_strOEM))
        return p_strOEM;
    return rt::fromOem(rt::toAnsi(p_strOEM));
}

// The reverse path: "é" is byte 0x82 in CP850 and comes back as the character that the ANSI page
// has at 0x82.
QString strAnsiToOem(const QString& p_strANSI)
{
    return rt::fromAnsi(rt::toOem(p_strANSI));
}

QString strGetComputerName()
{
    try {
        return QSysInfo::machineHostName();
    } catch (...) {
        return {};
    }
}

QString strSustituirString(const QString& p_strDonde, const QString& p_strOrigen, const QString& p_strDestino,
                           bool p_booCaseSensitive, std::int16_t p_intVeces)
{
    if (p_strDonde.isEmpty())
        return {};
    if (p_strOrigen.isEmpty() || p_intVeces == 0)
        return p_strDonde;
    const Qt::CaseSensitivity cs = p_booCaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // The search goes on at the start of what was inserted, so that a replacement may form the
    // text once more. A limited count ends this anyway, and so does a replacement shorter than
    // the searched text (the text shrinks each time). An unlimited count with a longer or equal
    // replacement would find the text inside it without end: that search goes on behind it.
    const bool volverAMirar = p_intVeces > 0 || p_strDestino.size() < p_strOrigen.size();
    QString texto = p_strDonde;
    // A negative count means unlimited, as counting down from it never meets 0.
    int veces = p_intVeces;
    qsizetype desde = 0;
    for (;;) {
        const qsizetype q = texto.indexOf(p_strOrigen, desde, cs);
        if (q < 0)
            break;
        texto = texto.left(q) + p_strDestino + texto.mid(q + p_strOrigen.size());
        // Replacing "aa" by "a" without limit turns "aaaa" into "a", because each result is
        // searched again. Replacing "a" by "aa" twice in "a-a" gives "aaa-a": both replacements
        // happen at the start.
        desde = volverAMirar ? q : q + p_strDestino.size();
        --veces;
        // From -1, 32,767 replacements reach -32768 and the next one raises the overflow error,
        // which is not caught here.
        if (veces < -32768)
            rt::throwError(rt::errOverflow, rt::errorDescription(rt::errOverflow));
        if (veces == 0)
            break;
    }
    return texto;
}

} // namespace FuncionesBasicas

namespace WinApiGetWinHandle {

std::int32_t lngGetWinHandle(std::int32_t)
{
    return 0;
}

bool booProcesoVivo(std::int32_t p_lngProceso)
{
    // For kill, zero and negative numbers address process groups or many processes at once, not a
    // single process.
    if (p_lngProceso <= 0)
        return false;
    // Signal 0 delivers nothing and just tests whether the process can be signalled. EPERM means
    // that it exists but belongs to someone else, so it counts as alive.
    return ::kill(pid_t(p_lngProceso), 0) == 0 || errno == EPERM;
}

} // namespace WinApiGetWinHandle
