#include "Ejecucion.h"

#include "runtime/LineIO.h"
#include "runtime/Text.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace pmrun {

QString fuente(const QString& p_strNombre)
{
    return QStringLiteral(TESVA_PRINTMODULE_RUN_FIXTURES) + u'/' + p_strNombre;
}

namespace {

QStringList lineasUtf8(const QString& p_strRuta)
{
    QFile f(p_strRuta);
    if (!f.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "fixture missing: " << p_strRuta.toStdString();
    QString texto = QString::fromUtf8(f.readAll());
    texto.remove(u'\r');
    QStringList l = texto.split(u'\n');
    if (!l.isEmpty() && l.back().isEmpty())
        l.removeLast();
    return l;
}

struct CampoLayout {
    QString nombre;
    bool numerico = false;
    int longitud = 0;
    QString constante;
};

// The fixture's layouts, read once.
const QMap<QString, QList<CampoLayout>>& layouts()
{
    static const QMap<QString, QList<CampoLayout>> l = [] {
        QMap<QString, QList<CampoLayout>> m;
        for (const QString& linea : lineasUtf8(fuente(QStringLiteral("_PRN/F_ENT.TXT")))) {
            const QStringList f = linea.split(u'|');
            m[f[0]].append({f[2], f[3] == u"NUM", f[4].toInt(), f[5]});
        }
        return m;
    }();
    return l;
}

} // namespace

bool SalidasFalsas::booSeleccionarUnidad(clsPresentacion&, bool& p_booAceptado)
{
    llamadas << QStringLiteral("unidad");
    p_booAceptado = booAceptar;
    return booUnidad;
}

bool SalidasFalsas::booObtenerSalidas(clsPresentacion&, bool p_booExistePresentador)
{
    llamadas << (p_booExistePresentador ? QStringLiteral("salidas con presentador") : QStringLiteral("salidas"));
    return booSalidas;
}

bool SalidasFalsas::booObtenerInternet(clsPresentacion&, rt::Collection&)
{
    llamadas << QStringLiteral("internet");
    return booInternet;
}

bool SalidasFalsas::booCalcularRegistroPDF(clsDeclaracion&, const QString& p_strRegistro, const QString& p_strTipo,
                                           QString& p_strRegistroPDF)
{
    registros << p_strRegistro;
    p_strRegistroPDF = p_strTipo + u':' + rt::trim(p_strRegistro.left(40));
    return booPDF;
}

bool ProgresoFalso::booCancelado()
{
    ++lecturas;
    if (cancelarEnLectura > 0 && lecturas >= cancelarEnLectura)
        cancelado = true;
    return cancelado;
}

QString linea(const QString& p_strLayout, std::initializer_list<std::pair<QString, QString>> p_Campos)
{
    QMap<QString, QString> valores;
    for (const auto& [campo, valor] : p_Campos)
        valores[campo] = valor;
    QString l;
    for (const CampoLayout& c : layouts().value(p_strLayout)) {
        const QString v = valores.contains(c.nombre) ? valores.value(c.nombre) : c.constante;
        if (c.numerico)
            l += v.rightJustified(c.longitud, u'0', true);
        else
            l += v.leftJustified(c.longitud, u' ', true);
        valores.remove(c.nombre);
    }
    EXPECT_TRUE(valores.isEmpty()) << "unknown fields in layout " << p_strLayout.toStdString();
    return l;
}

QString presentador0(int p_intPerceptores)
{
    return linea(QStringLiteral("0"), {{"EJERCICIO", "2003"},
                                       {"NIF_PRESENTADOR", "12345678Z"},
                                       {"NOMBRE_PRESENTADOR", "GARCIA LOPEZ JUAN"},
                                       {"PROVINCIA_COD", "48"},
                                       {"CP", "48001"},
                                       {"TOT_PERCEPTORES", QString::number(p_intPerceptores)}});
}

QString presentador6(int p_intDeclarantes)
{
    return linea(QStringLiteral("6"), {{"EJERCICIO", "2003"},
                                       {"NIF_PRESENTADOR", "12345678Z"},
                                       {"REFERENCIA", "P000000000009"},
                                       {"NOM_CONTACTO", "JUAN GARCIA"},
                                       {"TOT_RETENEDORES", QString::number(p_intDeclarantes)},
                                       {"FIRMA_LOC", "BILBO"},
                                       {"FIRMA_DIA", "15"},
                                       {"FIRMA_MES", "ENERO"},
                                       {"FIRMA_ANO", "2004"}});
}

QString declarante1(const QString& p_strNif)
{
    return linea(QStringLiteral("1"), {{"EJERCICIO", "2003"},
                                       {"NIF_DECLARANTE", p_strNif},
                                       {"NOMBRE_DECLARANTE", "EMPRESA EJEMPLO SA"},
                                       {"NOM_CONTACTO", "ANA LOPEZ"},
                                       {"PROVINCIA_COD", "48"},
                                       {"CP", "48001"},
                                       {"ORIGEN_FIC", "Z"},
                                       {"SOPORTE", "Q"},
                                       {"SELLO", "XXXXXXXXXXXXX"}});
}

QString declarante8(int p_intPositivos, const QString& p_strBase, const QString& p_strRetencion, const QString& p_strNif,
                    const QString& p_strReferencia)
{
    return linea(QStringLiteral("8"), {{"EJERCICIO", "2003"},
                                       {"NIF_DECLARANTE", p_strNif},
                                       {"REFERENCIA", p_strReferencia},
                                       {"NOMBRE_DECLARANTE", "EMPRESA EJEMPLO SA"},
                                       {"TOT_PER_POS", QString::number(p_intPositivos)},
                                       {"BASE_RET_IC_POS", p_strBase},
                                       {"RET_IC", p_strRetencion},
                                       {"FIRMA_LOC", "BILBO"},
                                       {"FIRMA_DIA", "15"},
                                       {"FIRMA_MES", "ENERO"},
                                       {"FIRMA_ANO", "2004"}});
}

QString perceptor(std::initializer_list<std::pair<QString, QString>> p_Cambios)
{
    QMap<QString, QString> v{{"EJERCICIO", "2003"},       {"NIF_DEC", "B12345674"},  {"NIF_PER_2", "12345678Z"},
                             {"NOM_PER_2", "GARCIA LOPEZ JUAN"}, {"COD_PRO", "48"}, {"MODALIDAD", "1"},
                             {"RDTOS_CAP_MOB", "100000"}, {"BASE_RET_IC", "100000"}, {"RET", "1500"},
                             {"RET_IC", "15000"}};
    for (const auto& [c, valor] : p_Cambios)
        v[c] = valor;
    QString l;
    for (const CampoLayout& c : layouts().value(QStringLiteral("2"))) {
        const QString x = v.contains(c.nombre) ? v.value(c.nombre) : c.constante;
        l += c.numerico ? x.rightJustified(c.longitud, u'0', true) : x.leftJustified(c.longitud, u' ', true);
    }
    return l;
}

Entorno::Entorno()
{
    m_strPrograma = carpetas.file(QStringLiteral("programa/ModImp"));
    m_strDatos = carpetas.file(QStringLiteral("data/ModImp"));
    QDir().mkpath(m_strPrograma + QStringLiteral("/_PRN"));
    QDir().mkpath(m_strPrograma + QStringLiteral("/_WMF"));
    const QDir prn(fuente(QStringLiteral("_PRN")));
    for (const QString& nombre : prn.entryList(QDir::Files))
        escribirDefinicion(nombre, lineasUtf8(prn.filePath(nombre)));
    escribirParametros();
    escribirDatos({});
    // The main program creates the error file before it starts the run.
    QFile(ficheroErrores()).open(QIODevice::WriteOnly);
}

void Entorno::escribirDefinicion(const QString& p_strNombre, const QStringList& p_Lineas)
{
    EXPECT_TRUE(rt::writeLines(m_strPrograma + QStringLiteral("/_PRN/") + p_strNombre, p_Lineas));
}

void Entorno::escribirParametros(const QMap<QString, QString>& p_Cambios)
{
    QMap<QString, QString> v{{"FICHERODATOS", ficheroDatos()},
                             {"FICHEROERRORES", ficheroErrores()},
                             {"FICHEROINTERNET", ""},
                             {"COPIASINTERESADO", "1"},
                             {"COPIASADMINISTRACION", "1"},
                             {"IDIOMA", "C"},
                             {"TIPO_CARACTERES", "ANSI"}};
    for (auto i = p_Cambios.begin(); i != p_Cambios.end(); ++i)
        v[i.key()] = i.value();
    QStringList l{QStringLiteral("[Parametros]")};
    for (auto i = v.begin(); i != v.end(); ++i)
        l << i.key() + u'=' + i.value();
    EXPECT_TRUE(rt::writeLines(ficheroParametros(), l));
}

void Entorno::escribirDatos(const QStringList& p_Lineas)
{
    if (p_Lineas.isEmpty())
        escribirDatosBytes({});
    else
        EXPECT_TRUE(rt::writeLines(ficheroDatos(), p_Lineas));
}

void Entorno::escribirDatosBytes(const QByteArray& p_Bytes)
{
    QFile f(ficheroDatos());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(p_Bytes);
}

ConfiguracionEjecucion Entorno::configuracion(const QString& p_strLineaComandos) const
{
    ConfiguracionEjecucion c;
    c.strCarpetaPrograma = m_strPrograma;
    c.strCarpetaDatos = m_strDatos;
    c.strLineaComandos = p_strLineaComandos;
    c.version = version;
    c.reloj = [] { return QDateTime(QDate(2004, 1, 15), QTime(10, 20, 30)); };
    c.aleatorio = [] { return 0.25; };
    return c;
}

bool Entorno::ejecutar()
{
    return ejecutar(booSinArgumento ? QString() : ficheroParametros());
}

bool Entorno::ejecutar(const QString& p_strLineaComandos)
{
    clsMain driver(configuracion(p_strLineaComandos));
    driver.objSalidas = &salidas;
    if (antes)
        antes(driver);
    const bool r = driver.booRealizarDeclaraciones(progreso);
    booCompletada = driver.booCompletada();
    return r;
}

QByteArray Entorno::leer(const QString& p_strRuta) const
{
    QFile f(p_strRuta);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QStringList Entorno::lineasErrores() const
{
    QStringList l;
    for (const QByteArray& b : rt::splitLines(leer(ficheroErrores())))
        l << rt::fromAnsi(b);
    return l;
}

QStringList Entorno::codigos() const
{
    QStringList c;
    for (const QString& l : lineasErrores())
        c << l.mid(20, 3);
    return c;
}

QByteArray esperado(const QString& p_strNombre, const QString& p_strDatos)
{
    QByteArray b;
    for (QString l : lineasUtf8(fuente(QStringLiteral("esperados/") + p_strNombre))) {
        l.replace(QStringLiteral("{DATOS}"), p_strDatos);
        b += rt::toAnsi(l.leftJustified(130, u' ')) + "\r\n";
    }
    return b;
}

} // namespace pmrun
