#include "Literales.h"

#include "runtime/Error.h"

namespace literales {

QString strTexto(const QString& valor)
{
    QString texto;
    texto.reserve(valor.size() + 2);
    texto += u'\'';
    if (valor.contains(u'\'')) {
        QString doblado = valor;
        doblado.replace(u'\'', QStringLiteral("''"));
        texto += doblado;
    } else {
        texto += valor;
    }
    texto += u'\'';
    return texto;
}

bool booNumeroPlano(const QString& valor)
{
    const int n = int(valor.size());
    int i = 0;
    if (i < n && valor[i] == u'-')
        ++i;
    const int inicio = i;
    while (i < n && valor[i] >= u'0' && valor[i] <= u'9')
        ++i;
    if (i == inicio)
        return false;
    if (i < n && valor[i] == u'.') {
        const int decimales = ++i;
        while (i < n && valor[i] >= u'0' && valor[i] <= u'9')
            ++i;
        if (i == decimales)
            return false;
    }
    return i == n;
}

QString strNumero(const QString& valor)
{
    if (!booNumeroPlano(valor))
        rt::throwError(rt::errTypeMismatch, QStringLiteral("Valor no numérico '%1'").arg(valor));
    return valor;
}

} // namespace literales
