#include "BFG_FINI.h"

#include "runtime/Error.h"
#include "runtime/Ini.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

QString strLeerValorINI(const QString& fichero, const QString& seccion, const QString& clave,
                        const QString& porDefecto)
{
    constexpr int kBuffer = 256;
    QString resultado;
    try {
        QString buffer;
        const int n = rt::ini::getString(seccion, clave, porDefecto, buffer, kBuffer, fichero);
        if (n > 0)
            resultado = rt::trim(buffer.left(n));
    } catch (...) {
        // A plain box with the program's title.
        rt::showBox(rt::currentError().description, rt::BoxKind::None, QString());
    }
    return resultado;
}

void EscribirValorINI(const QString& fichero, const QString& seccion, const QString& clave, const QString& valor)
{
    EscribirValorINI(fichero, {{seccion, clave, valor}});
}

void EscribirValorINI(const QString& fichero, const std::vector<rt::ini::Assignment>& valores)
{
    try {
        rt::ini::writeStrings(fichero, valores);
    } catch (...) {
        rt::showBox(rt::currentError().description, rt::BoxKind::None, QString());
    }
}
