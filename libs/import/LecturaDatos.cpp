#include "LecturaDatos.h"

#include "runtime/Text.h"

#include <QFile>

#include <array>

namespace importacion {

bool booFicheroUTF8(const QString& p_strFichero)
{
    QFile f(p_strFichero);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    bool multibyte = false;
    int pendientes = 0;            // continuation bytes still due
    unsigned minimo = 0, valor = 0;  // smallest code point of the sequence, and its value so far
    for (;;) {
        const QByteArray bloque = f.read(64 * 1024);
        if (bloque.isEmpty())
            break;
        for (const char ch : bloque) {
            const auto b = static_cast<unsigned char>(ch);
            if (pendientes > 0) {
                if ((b & 0xC0) != 0x80)
                    return false;
                valor = (valor << 6) | (b & 0x3F);
                if (--pendientes == 0 && (valor < minimo || valor > 0x10FFFF || (valor >= 0xD800 && valor <= 0xDFFF)))
                    return false;
                continue;
            }
            if (b < 0x80)
                continue;
            multibyte = true;
            if ((b & 0xE0) == 0xC0) {
                pendientes = 1, minimo = 0x80, valor = b & 0x1F;
            } else if ((b & 0xF0) == 0xE0) {
                pendientes = 2, minimo = 0x800, valor = b & 0x0F;
            } else if ((b & 0xF8) == 0xF0) {
                pendientes = 3, minimo = 0x10000, valor = b & 0x07;
            } else {
                return false;
            }
        }
    }
    return multibyte && pendientes == 0 && f.error() == QFileDevice::NoError;
}

namespace {
std::array<char16_t, 256> tablaHost()
{
    std::array<char16_t, 256> t{};
    for (int c = 0; c < 256; ++c) {
        char16_t r = u' ';
        if (c < 32 || c == '"' || c == '\'' || c == '[' || c == ']' || c == '^' || c == '`' || (c >= 123 && c <= 127))
            r = u' ';
        else if (c >= 'a' && c <= 'z')
            r = char16_t(c - 32);
        else if (c < 128)
            r = char16_t(c);
        else if (c == 128 || (c >= 200 && c <= 203) || (c >= 232 && c <= 235))
            r = u'E';
        else if (c == 165 || c == 208 || c == 209 || c == 241)
            r = u'Ñ';
        else if ((c >= 192 && c <= 198) || (c >= 224 && c <= 230))
            r = u'A';
        else if ((c >= 204 && c <= 207) || (c >= 236 && c <= 239))
            r = u'I';
        else if ((c >= 210 && c <= 214) || (c >= 242 && c <= 246) || c == 240)
            r = u'O';
        else if ((c >= 217 && c <= 220) || (c >= 249 && c <= 252))
            r = u'U';
        else if (c == 162 || c == 169 || c == 199 || c == 231)
            r = u'C';
        else if (c == 163)
            r = u'L';
        else if (c == 174)
            r = u'R';
        else if (c == 215)
            r = u'X';
        else if (c == 216 || c == 248)
            r = u'0';
        else if (c == 221 || c == 253 || c == 255)
            r = u'Y';
        else if (c == 222 || c == 254)
            r = u'P';
        else if (c == 223)
            r = u'B';
        else if (c == 247)
            r = u'/';
        t[std::size_t(c)] = r;
    }
    return t;
}
} // namespace

bool booConvertir_Cadena_HOST(QString& p_strCadena)
{
    static const std::array<char16_t, 256> tabla = tablaHost();
    QChar* p = p_strCadena.data();
    const qsizetype n = p_strCadena.size();
    for (qsizetype i = 0; i < n; ++i) {
        const ushort u = p[i].unicode();
        int code = u < 128 ? int(u) : rt::ansiByte(p[i]);
        p[i] = code < 0 ? QChar(u' ') : QChar(tabla[std::size_t(code)]);
    }
    return true;
}

} // namespace importacion
