#pragma once
// Basic procedures of the general library: paths and folders, the blank test, fixed-width
// alignment of numbers and texts, maximum, minimum and rounding of reals, INI files,
// splitting a text, emptying a collection, OEM and ANSI code pages, computer name, a pause
// and text replacement. None shows a box: a failure gives an empty, zero or false result.
#include "runtime/Collection.h"
#include "runtime/Variant.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace FuncionesBasicas {

void Parar(std::int32_t p_lngMilliseconds);
// The temporary folder, ending in "/".
QString strGetTempPath();
// There are no short path forms here: the name comes back unchanged; empty for a blank name.
rt::Variant strGetShortFileName(const QString& p_strFileName);
bool booStrVacio(const QString& p_strString);
// The path trimmed, with a closing "/" (the letter case of a path is kept).
QString strAddBS(const QString& p_strPath);
QString strAlinNumeroDer(const QString& p_strNumero, std::int16_t p_intLong, const QString& p_strCarRelleno = QStringLiteral("0"));
QString strAlinNumeroIzq(const QString& p_strNumero, std::int16_t p_intLong, const QString& p_strCarRelleno = QStringLiteral("0"));
QString strAlinCadenaIzq(const QString& p_strCadena, std::int16_t p_longitud, const QString& p_strCarRelleno = QStringLiteral(" "));
QString strAlinCadenaCen(const QString& p_strCadena, std::int16_t p_longitud, const QString& p_strCarRelleno = QStringLiteral(" "));
QString strAlinCadenaDer(const QString& p_strCadena, std::int16_t p_longitud, const QString& p_strCarRelleno = QStringLiteral(" "));
double dblMax(double p_dblNumero1, double p_dblNumero2);
double dblMin(double p_dblNumero1, double p_dblNumero2);
// Halves go upwards (2.5 → 3, −2.5 → −2); an empty value on overflow.
rt::Variant dblRound(double p_dblNumero, std::int16_t p_intDecimales = 0);
bool booExisteFile(const QString& p_strFile);
// Key names of a section in file order (lower bound 1: p_strEntradas[0] is unused).
std::int16_t INI_intLeerSeccion(const QString& p_strFichero, const QString& p_strSeccion, QStringList& p_strEntradas);
QString INI_strLeerString(const QString& p_strFichero, const QString& p_strSeccion, const QString& p_strEntrada,
                          const QString& p_strDefecto);
std::int16_t INI_intEscribirString(const QString& p_strFichero, const QString& p_strSeccion, const QString& p_strEntrada,
                                   const QString& p_strValor);
// Splits at the separator; pieces at positions 1..count (p_strDestino[0] is unused).
std::int16_t intTrocear(const QString& p_strLinea, const QString& p_strSeparador, QStringList& p_strDestino);
QString strGetWindowsDirectory();
QString strGetSystemDirectory();
std::int32_t lngBorrarColeccion(rt::CollectionRef& p_col);
std::int32_t lngClearColeccion(const rt::CollectionRef& p_col);
// Text read in the OEM page (CP850) as if it were ANSI, given back as the ANSI text it stands for, and back.
QString strOemToAnsi(const QString& p_strOEM);
QString strAnsiToOem(const QString& p_strANSI);
QString strGetComputerName();
QString strSustituirString(const QString& p_strDonde, const QString& p_strOrigen, const QString& p_strDestino,
                           bool p_booCaseSensitive = true, std::int16_t p_intVeces = 1);

} // namespace FuncionesBasicas

// The window search by process of the original platform has no counterpart here.
namespace WinApiGetWinHandle {
std::int32_t lngGetWinHandle(std::int32_t p_hInstanceShell);
bool booProcesoVivo(std::int32_t p_lngProceso);
} // namespace WinApiGetWinHandle
