#include "clsGrupoErrores.h"

#include "runtime/Error.h"
#include "runtime/Text.h"

std::int16_t clsGrupoErrores::intImagen() const
{
    const QString tipo = rt::ucase(rt::trim(strTipoGrupo));
    if (tipo == u"INFORMATIVO")
        return 3;
    if (tipo == u"GRUPO")
        return 2;
    if (tipo == u"ERROR")
        return 1;
    return 0;
}

void clsGrupoErrores::AgregarError(const QString& p_strMensaje, const QString& p_strCampo, const QString& p_strValor)
{
    rt::ignoreErrors([&] {
        auto entrada = rt::newCollection();
        entrada->add(rt::trim(p_strMensaje));
        entrada->add(rt::trim(p_strCampo));
        entrada->add(rt::trim(p_strValor));
        colErrores->add(std::move(entrada));
    });
}

std::int32_t clsGrupoErrores::lngNumeroErrores(const rt::Collection& p_colErrores) const
{
    std::int32_t total = colErrores->count();
    bool ok = true;
    for (const rt::Variant& hijo : *colHijos)
        ok &= rt::trap(QStringLiteral("lngNumeroErrores"), [&] {
            total += p_colErrores.object<clsGrupoErrores>(hijo.toText())->lngNumeroErrores(p_colErrores);
        });
    return ok ? total : 0;
}

void clsGrupoErrores::EliminarHijo(const QString& p_strClave)
{
    rt::trap(QStringLiteral("Eliminar Hijo"), [&] { colHijos->remove(rt::ucase(rt::trim(p_strClave))); });
}
