#include "TextosHost.h"

#include <cstring>

#include "BFG_FIC.h"
#include "BFG_STR.h"
#include "FuncionesBasicas.h"
#include "GesMI_Parametros.h"

#include "runtime/Error.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"
#include "runtime/Version.h"

namespace TextosHost {

namespace {

std::uint8_t plegar(int c)
{
    if (c < 32)
        return ' ';
    if (c < 128) {
        switch (c) {
        case 34: case 39: case 91: case 93: case 94: case 96: return ' ';
        default: break;
        }
        if (c >= 123)
            return ' ';
        if (c >= 'a' && c <= 'z')
            return std::uint8_t(c - 32);
        return std::uint8_t(c);
    }
    auto entre = [c](int a, int b) { return c >= a && c <= b; };
    if (c == 128) return 'E';
    if (c == 165 || c == 208 || c == 209 || c == 241) return 209;
    if (entre(192, 198) || entre(224, 230)) return 'A';
    if (entre(200, 203) || entre(232, 235)) return 'E';
    if (entre(204, 207) || entre(236, 239)) return 'I';
    if (entre(210, 214) || entre(242, 246)) return 'O';
    if (entre(217, 220) || entre(249, 252)) return 'U';
    if (c == 162 || c == 169 || c == 199 || c == 231) return 'C';
    if (c == 163) return 'L';
    if (c == 221 || c == 253 || c == 255) return 'Y';
    if (c == 174) return 'R';
    if (c == 215) return 'X';
    if (c == 216 || c == 248) return '0';
    if (c == 222 || c == 254) return 'P';
    if (c == 223) return 'B';
    if (c == 240) return 'O';
    if (c == 247) return '/';
    return ' ';
}

std::array<std::uint8_t, 256> construirTabla()
{
    std::array<std::uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[std::size_t(c)] = plegar(c);
    return t;
}

// The Windows-1252 code of a character; 63 ("?") when the page lacks it.
int codigoAnsi(QChar ch)
{
    const char16_t u = ch.unicode();
    if (u < 128 || (u >= 160 && u < 256))
        return u;
    const int b = rt::ansiByte(ch);
    return b < 0 ? 63 : b;
}

} // namespace

const std::array<std::uint8_t, 256>& tablaHost()
{
    static const std::array<std::uint8_t, 256> tabla = construirTabla();
    return tabla;
}

bool booConvertir_Cadena_HOST(QString& p_strCadena)
{
    const auto& tabla = tablaHost();
    // The table for the characters whose code is their Windows-1252 code; 0 (a fold never
    // gives it) for those that are not.
    static const auto directa = [&tabla] {
        std::array<std::uint8_t, 256> t = tabla;
        for (int c = 128; c < 160; ++c)
            t[std::size_t(c)] = 0;
        return t;
    }();
    const qsizetype longitud = p_strCadena.size();
    bool ok = true;
    char16_t* d = reinterpret_cast<char16_t*>(p_strCadena.data());
    // Characters whose code is their Windows-1252 code fold straight through the table; the
    // others take the way of the code page, each under its own trap.
    for (qsizetype i = 0; i < longitud; ++i) {
        // Four characters below 256 whose folds are all straight go at once.
        if (i + 4 <= longitud) {
            std::uint64_t cuatro;
            std::memcpy(&cuatro, d + i, sizeof cuatro);
            if (!(cuatro & 0xFF00FF00FF00FF00ull)) {
                const std::uint8_t a = directa[d[i]], b = directa[d[i + 1]], c = directa[d[i + 2]], e = directa[d[i + 3]];
                if (a && b && c && e) {
                    d[i] = a;
                    d[i + 1] = b;
                    d[i + 2] = c;
                    d[i + 3] = e;
                    i += 3;
                    continue;
                }
            }
        }
        const char16_t u = d[i];
        if (u < 256) {
            if (const std::uint8_t plegado = directa[u]) {
                d[i] = plegado;
                continue;
            }
        }
        ok = rt::trap(QStringLiteral("booConvertir_Cadena_HOST"),
                      [&] { d[i] = char16_t(tabla[std::size_t(codigoAnsi(QChar(d[i])))]); }) && ok;
    }
    return ok && p_strCadena.size() == longitud;
}

QString strCadena_HOST_OEM(QString& p_strCadena)
{
    QString r;
    rt::ignoreErrors([&] {
        if (booConvertir_Cadena_HOST(p_strCadena))
            r = FuncionesBasicas::strAnsiToOem(p_strCadena);
    });
    return r;
}

Version versionPrograma()
{
    return {TESVA_VERSION_MAJOR, TESVA_VERSION_MINOR, TESVA_VERSION_REVISION};
}

QString strVersion(GesMI::clsGestorParametros& p_Parametros, const QString& p_strSufijo, const Version& p_Version)
{
    QString sufijo;
    rt::ignoreErrors([&] {
        if (!rt::trim(p_strSufijo).isEmpty())
            sufijo = u'-' + p_strSufijo;
    });
    QString digito;
    rt::ignoreErrors([&] { digito = p_Parametros.BooKdv() ? QStringLiteral("1") : QStringLiteral("2"); });
    QString v = u'V' + QString::number(p_Version.intMayor) + u'.' + QString::number(p_Version.intMenor);
    if (p_Version.intRevision > 0)
        v += u'.' + QString::number(p_Version.intRevision);
    return v + u' ' + digito + sufijo;
}

QString strExtraerExtension(const QString& p_strRuta)
{
    QString r;
    rt::trap(QStringLiteral("Funciones generales de ficheros:strExtraerRuta"), [&] {
        QString ruta = rt::trim(p_strRuta);
        ruta.replace(u'\\', u'/');
        const QString fichero = strExtraerFichero(ruta);
        const std::int32_t p = strBurcarCaracterDesdeElFinal(fichero, QStringLiteral("."));
        if (p < fichero.size())
            r = fichero.mid(p);
    });
    return r;
}

QString strAcortarRuta(const QString& p_strRuta, std::int32_t p_lngAncho)
{
    if (p_strRuta.isEmpty())
        rt::throwError(rt::errSubscript);
    auto esSeparador = [](QChar c) { return c == u'\\' || c == u'/'; };
    qsizetype primero = -1;
    qsizetype ultimo = -1;
    for (qsizetype i = 0; i < p_strRuta.size(); ++i) {
        if (esSeparador(p_strRuta[i])) {
            if (primero < 0)
                primero = i;
            ultimo = i;
        }
    }
    const QString inicio = primero < 0 ? p_strRuta : p_strRuta.left(primero);
    const QString fin = ultimo < 0 ? p_strRuta : p_strRuta.mid(ultimo + 1);
    const QChar separador = primero < 0 ? QChar(u'\\') : p_strRuta[primero];
    if (fin.size() > p_lngAncho)
        return QString(qsizetype(std::max<std::int32_t>(p_lngAncho, 0)), u'#');
    if (p_strRuta.size() < p_lngAncho)
        return p_strRuta;
    const QString puntos = QString(separador) + QStringLiteral("...");
    if (inicio.size() + puntos.size() + fin.size() > p_lngAncho)
        return fin;
    return inicio + puntos + p_strRuta.right(p_lngAncho - inicio.size() - 4);
}

} // namespace TextosHost
