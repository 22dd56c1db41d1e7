#include "BFG_STR.h"

#include "BFG_COL.h"

#include "runtime/Error.h"
#include "runtime/Text.h"

using bfg_str::kModulo;

namespace {
QString titulo(const char* procedimiento)
{
    return kModulo + QLatin1Char(':') + QLatin1String(procedimiento);
}
} // namespace

bool DividirCadena(const QString& texto, const QString& separador, QString& primero, QString& resto,
                   bool recortar)
{
    bool resultado = false;
    rt::trap(titulo("DividirCadena"), [&] {
        const QChar sep = separador.isEmpty() ? QChar(u'|') : separador.at(0);
        const qsizetype p = texto.indexOf(sep);
        QString a, b;
        if (p >= 0) {
            a = texto.left(p);
            b = texto.mid(p + 1);
            resultado = true;
        } else if (!texto.isEmpty()) {
            a = texto;
            resultado = true;
        }
        if (recortar) {
            a = rt::trim(a);
            b = rt::trim(b);
        }
        // The outputs may be the very text being split: assign them only now.
        primero = a;
        resto = b;
    });
    return resultado;
}

void DescomponerCadena(const QString& texto, const QString& separador, rt::Collection& coleccion,
                       std::int16_t minimo, bool recortar, bool indexar)
{
    const QString tit = titulo("DescomponerCadena");
    rt::trap(tit, [&] {
        VaciarColeccion(coleccion);
        QString resto = texto;
        QString elemento;
        while (DividirCadena(resto, separador, elemento, resto, false)) {
            if (recortar) {
                elemento = rt::trim(elemento);
                resto = rt::trim(resto);
            }
            // A repeated key leaves that element out; splitting goes on.
            rt::trap(tit, [&] {
                if (indexar)
                    coleccion.add(elemento, elemento);
                else
                    coleccion.add(elemento);
            });
        }
        // The key "" can be held once only: further fill entries go without a key.
        while (coleccion.count() < minimo) {
            if (indexar && !coleccion.contains(QString()))
                coleccion.add(QString(), QString());
            else
                coleccion.add(QString());
        }
    });
}

QString strJustificar(const QString& texto, std::int16_t tipo, std::int16_t alineacion, std::int32_t longitud)
{
    QString resultado;
    rt::trap(titulo("strJustificar"), [&] {
        const bool numero = tipo == bfg_str::kJustNumero;
        const qsizetype largo = longitud > 0 ? longitud : 0;
        QString t = rt::trim(texto);
        if (numero && !t.isEmpty() && (t.at(0) == u'+' || t.at(0) == u'-'))
            t = rt::trim(t.mid(1));
        if (t.size() > largo)
            t = rt::trim(numero ? t.right(largo) : t.left(largo));
        const QChar relleno = numero ? QChar(u'0') : QChar(u' ');
        const qsizetype falta = largo - t.size();
        qsizetype izquierda = 0, derecha = 0;
        if (falta > 0) {
            switch (alineacion) {
            case bfg_str::kAlinDerecha: izquierda = falta; break;
            case bfg_str::kAlinIzquierda: derecha = falta; break;
            case bfg_str::kAlinCentro:
                izquierda = falta / 2;
                derecha = falta - izquierda;
                break;
            default: break;
            }
        }
        resultado = QString(izquierda, relleno) + t + QString(derecha, relleno);
    });
    return resultado;
}

std::int32_t strBurcarCaracterDesdeElFinal(const QString& texto, const QString& caracter)
{
    std::int32_t resultado = 0;
    rt::trap(titulo("strBurcarCaracterDesdeElFinal"), [&] {
        if (caracter.isEmpty())
            return;
        resultado = std::int32_t(texto.lastIndexOf(caracter.at(0)) + 1);
    });
    return resultado;
}
