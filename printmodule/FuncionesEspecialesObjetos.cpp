#include "FuncionesEspecialesObjetos.h"

#include "runtime/Error.h"
#include "runtime/Text.h"

namespace FuncionesEspecialesObjetos {

QString strConvertirValorFIC(const QString& p_strTipoDato, const QString& p_strValor)
{
    QString r = p_strValor;
    rt::trap(QStringLiteral("Convertir valor FIC"), [&] {
        if (rt::ucase(rt::trim(p_strTipoDato)) != u"IMPORTE")
            return;
        if (p_strValor.size() < 2)
            rt::throwError(rt::errInvalidCall);
        r = p_strValor.left(p_strValor.size() - 2) + u'.' + p_strValor.right(2);
    });
    return r;
}

} // namespace FuncionesEspecialesObjetos
