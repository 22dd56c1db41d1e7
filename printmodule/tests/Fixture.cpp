#include "Fixture.h"

#include "GesMI_InterfazAlmac.h"

#include "runtime/LineIO.h"

#include <QFile>
#include <QDir>
#include <gtest/gtest.h>

namespace pmtest {

QString fuente(const QString& p_strNombre)
{
    return QStringLiteral(TESVA_PRINTMODULE_FIXTURES) + u'/' + p_strNombre;
}

namespace {

QStringList lineasUtf8(const QString& p_strRuta)
{
    QFile f(p_strRuta);
    if (!f.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "fixture missing: " << p_strRuta.toStdString();
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

Registro registro(const rt::Collection& p_Errores, int p_intPosicion)
{
    const auto e = p_Errores.object<rt::Collection>(p_intPosicion);
    return {e->item(QStringLiteral("CORRELATIVO")).asInteger(), e->item(QStringLiteral("CODIGO")).toText(),
            e->item(QStringLiteral("TIPO")).toText(), e->item(QStringLiteral("DESCRIPCION")).toText(),
            e->item(QStringLiteral("REFERENCIA")).toText()};
}

Presentacion::Presentacion(const QString& p_strIdioma)
{
    QDir(carpeta.path()).mkpath(QStringLiteral("_PRN"));
    for (const char* nombre : {"OBJ_OBJ.TXT", "OBJ_PRO.TXT", "MENSAJES.TXT", "PROVINCIAS.TXT", "MESES.TXT", "F_ENT.TXT"})
        escribir(QString::fromLatin1(nombre), lineasUtf8(fuente(QString::fromLatin1(nombre))));

    GesMI::clsInterfazAlmac almacen;
    almacen.setStrFicheroObjetos(carpeta.filePath(QStringLiteral("_PRN/OBJ_OBJ.TXT")));
    almacen.setStrFicheroPropiedades(carpeta.filePath(QStringLiteral("_PRN/OBJ_PRO.TXT")));
    EXPECT_TRUE(gestor.booCargarGestorObjetos(almacen));
    mensajes.setStrFicheroMensajes(carpeta.filePath(QStringLiteral("_PRN/MENSAJES.TXT")));
    EXPECT_TRUE(mensajes.booCargarTabla());
    parametros.setStrParametro(QStringLiteral("IDIOMA"), p_strIdioma);
    provincias.intNumeroCampos = 2;
    provincias.intPosicionClave = 1;
    provincias.intPosicionDescripcion = 2;
    provincias.strSeparador = QStringLiteral("|");
    EXPECT_TRUE(provincias.booCargar_FicDescripciones(carpeta.filePath(QStringLiteral("_PRN/PROVINCIAS.TXT"))));
    reglas.objPresentacion = this;
    reglas.strReferencia = QStringLiteral("REF-0001");
}

void Presentacion::escribir(const QString& p_strNombre, const QStringList& p_Lineas)
{
    EXPECT_TRUE(rt::writeLines(carpeta.filePath(QStringLiteral("_PRN/") + p_strNombre), p_Lineas));
}

void Presentacion::cargarMensajes(const QStringList& p_Lineas)
{
    escribir(QStringLiteral("MENSAJES.TXT"), p_Lineas);
    mensajes = GesMI::clsGestorMensajes();
    mensajes.setStrFicheroMensajes(carpeta.filePath(QStringLiteral("_PRN/MENSAJES.TXT")));
    EXPECT_TRUE(mensajes.booCargarTabla());
}

rt::CollectionRef Presentacion::objeto(const QString& p_strObjeto,
                                       std::initializer_list<std::pair<QString, rt::Variant>> p_Valores)
{
    auto o = rt::newCollection();
    EXPECT_TRUE(gestor.booCrearObjeto(p_strObjeto, *o)) << p_strObjeto.toStdString();
    for (const auto& [propiedad, valor] : p_Valores)
        poner(*o, p_strObjeto, propiedad, valor);
    return o;
}

void Presentacion::poner(rt::Collection& p_Objeto, const QString& p_strObjeto, const QString& p_strPropiedad,
                         const rt::Variant& p_valor)
{
    EXPECT_TRUE(gestor.AsignarValor(p_strObjeto, p_strPropiedad, p_valor, p_Objeto)) << p_strPropiedad.toStdString();
}

rt::Variant Presentacion::leer(const rt::Collection& p_Objeto, const QString& p_strObjeto,
                               const QString& p_strPropiedad, rt::Variant p_tipo)
{
    EXPECT_TRUE(gestor.RecuperarValor(p_strObjeto, p_strPropiedad, p_tipo, p_Objeto)) << p_strPropiedad.toStdString();
    return p_tipo;
}

QStringList Presentacion::codigos() const
{
    QStringList l;
    for (int i = 1; i <= colErrores.count(); ++i)
        l << registro(colErrores, i).codigo;
    return l;
}

rt::CollectionRef mao(const QString& p_strObjeto, std::initializer_list<std::pair<QString, QString>> p_Campos)
{
    auto campos = rt::newCollection();
    for (const auto& [propiedad, texto] : p_Campos)
        campos->add(texto, propiedad);
    auto m = rt::newCollection();
    m->add(campos, p_strObjeto);
    return m;
}

namespace {

const std::pair<const char*, const char*> kPerceptor[] = {
    {"EJERCICIO_2", "2003"},         {"NIF_PER_2", "12345678Z"},     {"NIF_REP_2", "         "},
    {"NOM_PER_2", "GARCIA LOPEZ JUAN                       "},      {"COD_PRO", "48"},
    {"MODALIDAD", "1"},              {"SIGNO_RDTOS", " "},            {"RDTOS_CAP_MOB", "0000000100000"},
    {"SIGNO_NO_INT", " "},           {"IMP_NOINT", "0000000000000"},  {"REDUCCIONES", "0000000000000"},
    {"SIGNO_BASE", " "},             {"BASE_RET_IC", "0000000100000"}, {"RET", "1500"},
    {"RET_IC", "0000000015000"},     {"EJ_DEVENGO", "0000"},
};

} // namespace

rt::CollectionRef perceptor(std::initializer_list<std::pair<QString, QString>> p_Cambios)
{
    auto campos = rt::newCollection();
    for (const auto& [propiedad, texto] : kPerceptor)
        campos->add(QString::fromLatin1(texto), QString::fromLatin1(propiedad));
    for (const auto& [propiedad, texto] : p_Cambios)
        campos->itemRef(propiedad) = texto;
    auto m = rt::newCollection();
    m->add(campos, QStringLiteral("PERCEPTOR"));
    return m;
}

QString lineaPerceptor()
{
    QString l = QStringLiteral("21882003B12345674");
    for (const auto& [propiedad, texto] : kPerceptor)
        if (qstrcmp(propiedad, "EJERCICIO_2") != 0)
            l += QString::fromLatin1(texto);
    return l + QString(90, u' ');
}

} // namespace pmtest
