#include "Literales.h"

#include "runtime/Error.h"

namespace literales {

QString strTexto(const QString& valor)
{
    QString texto;
    texto.reserve(valor.size() + 2);
    anadirTexto(texto, valor);
    return texto;
}

void anadirTexto(QString& destino, const QString& valor)
{
    destino += u'\'';
    const QStringView v(valor);
    qsizetype desde = 0;
    for (qsizetype i = v.indexOf(u'\''); i >= 0; i = v.indexOf(u'\'', desde)) {
        destino += v.mid(desde, i + 1 - desde);
        destino += u'\'';
        desde = i + 1;
    }
    destino += v.mid(desde);
    destino += u'\'';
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
