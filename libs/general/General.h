/*
 * Hands calls on to FuncionesBasicas with the arguments in the same order and gives the result
 * back unchanged, so results and failures are decided there. The class has no fields of its own,
 * so its members share no state and need no order of calls. The exceptions are booIsAppRunning and
 * lngGetWinHandle, which go to WinApiGetWinHandle, and booBetween, which works out its answer
 * here. Default arguments are fixed here too: a caller that leaves one out gets the value written
 * in this class, whatever FuncionesBasicas declares.
 */
#pragma once
// The general utility class: every basic procedure of the library under its own name.
// Its members can be called without creating an object (General::booStrVacio(...)), and an
// object can be created like any other class.
#include "FuncionesBasicas.h"

class General : public rt::Object {
public:
    static void Parar(std::int32_t p_lngMilliseconds) { FuncionesBasicas::Parar(p_lngMilliseconds); }
    static QString strGetTempPath() { return FuncionesBasicas::strGetTempPath(); }
    // Gives a Variant where strGetTempPath gives a QString, so the caller has to convert it before
    // using it as text.
    static rt::Variant strGetShortFileName(const QString& p_strFileName)
    {
        return FuncionesBasicas::strGetShortFileName(p_strFileName);
    }
    static bool booStrVacio(const QString& p_strString) { return FuncionesBasicas::booStrVacio(p_strString); }
    static QString strAddBS(const QString& p_strPath) { return FuncionesBasicas::strAddBS(p_strPath); }
    // The width is 16 bits wide, here and in the other alignment members: a width of 40000 would
    // arrive as -25536. The fill is "0" by default for the two Numero forms and a space for the
    // three Cadena forms.
    static QString strAlinNumeroDer(const QString& p_strNumero, std::int16_t p_intLong,
                                    const QString& p_strCarRelleno = QStringLiteral("0"))
    {
        return FuncionesBasicas::strAlinNumeroDer(p_strNumero, p_intLong, p_strCarRelleno);
    }
    static QString strAlinNumeroIzq(const QString& p_strNumero, std::int16_t p_intLong,
                                    const QString& p_strCarRelleno = QStringLiteral("0"))
    {
        return FuncionesBasicas::strAlinNumeroIzq(p_strNumero, p_intLong, p_strCarRelleno);
    }
    static QString strAlinCadenaIzq(const QString& p_strCadena, std::int16_t p_longitud,
                                    const QString& p_strCarRelleno = QStringLiteral(" "))
    {
        return FuncionesBasicas::strAlinCadenaIzq(p_strCadena, p_longitud, p_strCarRelleno);
    }
    static QString strAlinCadenaCen(const QString& p_strCadena, std::int16_t p_longitud,
                                    const QString& p_strCarRelleno = QStringLiteral(" "))
    {
        return FuncionesBasicas::strAlinCadenaCen(p_strCadena, p_longitud, p_strCarRelleno);
    }
    static QString strAlinCadenaDer(const QString& p_strCadena, std::int16_t p_longitud,
                                    const QString& p_strCarRelleno = QStringLiteral(" "))
    {
        return FuncionesBasicas::strAlinCadenaDer(p_strCadena, p_longitud, p_strCarRelleno);
    }
    static double dblMax(double a, double b) { return FuncionesBasicas::dblMax(a, b); }
    static double dblMin(double a, double b) { return FuncionesBasicas::dblMin(a, b); }
    // The result is a Variant although the input is a double; without p_intDecimales the call goes
    // out with 0.
    static rt::Variant dblRound(double p_dblNumero, std::int16_t p_intDecimales = 0)
    {
        return FuncionesBasicas::dblRound(p_dblNumero, p_intDecimales);
    }
    static bool booExisteFile(const QString& p_strFile) { return FuncionesBasicas::booExisteFile(p_strFile); }
    // p_strEntradas is the caller's own list, passed by non-const reference so that the entries
    // can come back through it; the return value is a separate 16-bit number.
    static std::int16_t INI_intLeerSeccion(const QString& p_strFichero, const QString& p_strSeccion,
                                           QStringList& p_strEntradas)
    {
        return FuncionesBasicas::INI_intLeerSeccion(p_strFichero, p_strSeccion, p_strEntradas);
    }
    static QString INI_strLeerString(const QString& p_strFichero, const QString& p_strSeccion,
                                     const QString& p_strEntrada, const QString& p_strDefecto)
    {
        return FuncionesBasicas::INI_strLeerString(p_strFichero, p_strSeccion, p_strEntrada, p_strDefecto);
    }
    static std::int16_t INI_intEscribirString(const QString& p_strFichero, const QString& p_strSeccion,
                                              const QString& p_strEntrada, const QString& p_strValor)
    {
        return FuncionesBasicas::INI_intEscribirString(p_strFichero, p_strSeccion, p_strEntrada, p_strValor);
    }
    static std::int16_t intTrocear(const QString& p_strLinea, const QString& p_strSeparador, QStringList& p_strDestino)
    {
        return FuncionesBasicas::intTrocear(p_strLinea, p_strSeparador, p_strDestino);
    }
    static QString strGetWindowsDirectory() { return FuncionesBasicas::strGetWindowsDirectory(); }
    static QString strGetSystemDirectory() { return FuncionesBasicas::strGetSystemDirectory(); }
    // The reference itself is passed as non-const, so the call can change what the caller's
    // variable points to. clsColeccion::Clear passes its members this way.
    static std::int32_t lngBorrarColeccion(rt::CollectionRef& p_col) { return FuncionesBasicas::lngBorrarColeccion(p_col); }
    // Here the reference is const: the caller's variable goes on pointing to the same collection,
    // and only the contents can change.
    static std::int32_t lngClearColeccion(const rt::CollectionRef& p_col) { return FuncionesBasicas::lngClearColeccion(p_col); }
    static QString strOemToAnsi(const QString& p_strOEM) { return FuncionesBasicas::strOemToAnsi(p_strOEM); }
    static QString strAnsiToOem(const QString& p_strANSI) { return FuncionesBasicas::strAnsiToOem(p_strANSI); }
    static QString strGetComputerName() { return FuncionesBasicas::strGetComputerName(); }
    // Without a window system to search, a running process stands for a program with a window.
    static bool booIsAppRunning(std::int32_t p_hInstanceShell)
    {
        return WinApiGetWinHandle::booProcesoVivo(p_hInstanceShell);
    }
    static std::int32_t lngGetWinHandle(std::int32_t p_hInstanceShell)
    {
        return WinApiGetWinHandle::lngGetWinHandle(p_hInstanceShell);
    }
    // Left out, the last two arguments go on as a case-sensitive search and a p_intVeces of 1, so
    // a caller that wants anything else must say so.
    static QString strSustituirString(const QString& p_strDonde, const QString& p_strOrigen, const QString& p_strDestino,
                                      bool p_booCaseSensitive = true, std::int16_t p_intVeces = 1)
    {
        return FuncionesBasicas::strSustituirString(p_strDonde, p_strOrigen, p_strDestino, p_booCaseSensitive, p_intVeces);
    }
    static bool booBetween(std::int16_t p_intValor, std::int16_t p_intInicio, std::int16_t p_intFinal)
    {
        // Both limits belong to the range: 5 lies between 5 and 10, and so does 10. The limits are
        // not put in order, so with 10 as start and 5 as end no value passes.
        return p_intInicio <= p_intValor && p_intValor <= p_intFinal;
    }
};
