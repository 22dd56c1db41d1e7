#include "Salidas.h"

#include "runtime/LineIO.h"
#include "runtime/Text.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace pmsal {

QString carpetaPrograma()
{
    return QStringLiteral(TESVA_PROGRAM_FOLDER) + QStringLiteral("/ModImp");
}

namespace {

struct CampoLayout {
    QString nombre;
    bool numerico = false;
    int longitud = 0;
    QString constante;
};

const QMap<QString, QList<CampoLayout>>& layouts()
{
    static const QMap<QString, QList<CampoLayout>> l = [] {
        QMap<QString, QList<CampoLayout>> m;
        QStringList lineas;
        EXPECT_TRUE(rt::readLines(carpetaPrograma() + QStringLiteral("/_PRN/F_ENT.TXT"), lineas));
        for (const QString& linea : lineas) {
            const QStringList f = linea.split(u'|');
            if (f.size() > 5)
                m[f[0]].append({f[2], f[3] == u"NUM", f[4].toInt(), f[5] == u"FILLER" ? QString() : f[5]});
        }
        return m;
    }();
    return l;
}

QString cifras(qint64 v)
{
    return QString::number(v < 0 ? -v : v);
}

} // namespace

QString linea(const QString& p_strLayout, const QMap<QString, QString>& p_Campos)
{
    QMap<QString, QString> valores = p_Campos;
    QString l;
    for (const CampoLayout& c : layouts().value(p_strLayout)) {
        const QString v = valores.contains(c.nombre) ? valores.value(c.nombre) : c.constante;
        l += c.numerico ? v.rightJustified(c.longitud, u'0', true) : v.leftJustified(c.longitud, u' ', true);
        valores.remove(c.nombre);
    }
    EXPECT_TRUE(valores.isEmpty()) << "unknown fields in layout " << p_strLayout.toStdString();
    return l;
}

QString nif(int p_intNumero)
{
    static const char letras[] = "TRWAGMYFPDXBNJZSQVHLCKE";
    return QStringLiteral("%1").arg(p_intNumero, 8, 10, QLatin1Char('0')) + QLatin1Char(letras[p_intNumero % 23]);
}

Declaracion declaracionEjemplo()
{
    Declaracion d;
    d.perceptores = {
        {nif(12345678), QStringLiteral("Muñoz Pérez, José"), 12345, 12345, false, 1500, 1852},
        {nif(23456789), QStringLiteral("IBÁÑEZ ÑUÑEZ ANA"), 50000, 50000, true, 1500, 0},
        {nif(34567890), QStringLiteral("ZUBIZARRETA ÁLVAREZ IÑAKI"), 0, 0, false, 0, 0},
    };
    return d;
}

void Totales::sumar(const Perceptor& p)
{
    (p.negativa ? baseNeg : basePos) += p.base;
    (p.negativa ? neg : pos) += 1;
    retencion += p.retencion;
}

QStringList lineasDeclarante(const Declaracion& d, const Totales& t)
{
    QStringList l;
    l << linea(QStringLiteral("1"), {{"EJERCICIO", "2003"},
                                     {"NIF_DECLARANTE", d.strNif},
                                     {"NOMBRE_DECLARANTE", d.strNombre},
                                     {"TEL_CONTACTO", "944123456"},
                                     {"NOM_CONTACTO", d.strContacto.isEmpty() ? d.strNombre : d.strContacto},
                                     {"COMPLEMENTARIA", d.strComplementaria},
                                     {"SUSTITUTIVA", d.strSustitutiva},
                                     {"TOT_PER_POS", QString::number(t.pos)},
                                     {"BASE_RET_IC_POS", cifras(t.basePos)},
                                     {"TOT_PER_NEG", QString::number(t.neg)},
                                     {"BASE_RET_IC_NEG", cifras(t.baseNeg)},
                                     {"RET_IC", cifras(t.retencion)}});
    l << linea(QStringLiteral("8"), {{"REFERENCIA", d.strReferencia},
                                     {"NIF_DECLARANTE", d.strNif},
                                     {"NOMBRE_DECLARANTE", d.strNombre},
                                     {"EJERCICIO", "2003"},
                                     {"SIGLAS", "CL"},
                                     {"VIA", "GRAN VIA"},
                                     {"NUMERO", "12"},
                                     {"LETRA", "B"},
                                     {"PISO", "3"},
                                     {"MANO", "IZ"},
                                     {"MUNICIPIO", "BILBAO"},
                                     {"PROVINCIA_COD", "48"},
                                     {"PROVINCIA", "BIZKAIA"},
                                     {"CP", QString::number(d.intCP)},
                                     {"DICIEMBRE", cifras(t.retencion)},
                                     {"TOTAL", cifras(t.retencion)},
                                     {"FIRMA_LOC", "BILBAO"},
                                     {"FIRMA_DIA", "15"},
                                     {"FIRMA_MES", "ENERO"},
                                     {"FIRMA_ANO", "2004"}});
    return l;
}

QString lineaPerceptor(const Declaracion& d, const Perceptor& p)
{
    return linea(QStringLiteral("2"), {{"EJERCICIO", "2003"},
                                       {"NIF_DECLARANTE", d.strNif},
                                       {"NIF_PERCEPTOR", p.strNif},
                                       {"NOMBRE_PERCEPTOR", p.strNombre},
                                       {"PROVINCIA_COD", "48"},
                                       {"MODALIDAD", "1"},
                                       {"RDTOS_CAP_MOB", cifras(p.rendimientos)},
                                       {"SIGNO_RDTOS", p.negativa ? "N" : " "},
                                       {"SIGNO_BASE", p.negativa ? "N" : " "},
                                       {"BASE_RET_IC", cifras(p.base)},
                                       {"RET", QString::number(p.porcentaje)},
                                       {"RET_IC", cifras(p.retencion)},
                                       {"EJ_DEVENGO", "2003"}});
}

QStringList lineasDatos(const std::vector<Declaracion>& p_Declaraciones, bool p_booPresentador)
{
    QStringList l;
    int totalPerceptores = 0;
    for (const Declaracion& d : p_Declaraciones)
        totalPerceptores += int(d.perceptores.size());
    if (p_booPresentador) {
        l << linea(QStringLiteral("0"), {{"EJERCICIO", "2003"},
                                         {"NIF_PRESENTADOR", nif(11111111)},
                                         {"NOMBRE_PRESENTADOR", "ASESORIA GARCIA SL"},
                                         {"NOM_CONTACTO", "ASESORIA GARCIA SL"},
                                         {"TEL_CONTACTO", "944000000"},
                                         {"TOT_RETENEDORES", QString::number(p_Declaraciones.size())},
                                         {"TOT_PERCEPTORES", QString::number(totalPerceptores)}});
        l << linea(QStringLiteral("6"), {{"EJERCICIO", "2003"},
                                         {"REFERENCIA", "P00000009"},
                                         {"NIF_PRESENTADOR", nif(11111111)},
                                         {"SIGLAS", "CL"},
                                         {"VIA", "ELKANO"},
                                         {"NUMERO", "3"},
                                         {"MUNICIPIO", "BILBAO"},
                                         {"PROVINCIA_COD", "48"},
                                         {"PROVINCIA", "BIZKAIA"},
                                         {"CP", "48008"},
                                         {"FIRMA_LOC", "BILBAO"},
                                         {"FIRMA_DIA", "15"},
                                         {"FIRMA_MES", "ENERO"},
                                         {"FIRMA_ANO", "2004"}});
    }
    for (const Declaracion& d : p_Declaraciones) {
        Totales t;
        for (const Perceptor& p : d.perceptores)
            t.sumar(p);
        l << lineasDeclarante(d, t);
        for (const Perceptor& p : d.perceptores)
            l << lineaPerceptor(d, p);
    }
    return l;
}

Entorno::Entorno() : salidas(carpetaDatos())
{
    QDir().mkpath(carpetaDatos());
    QDir().mkpath(carpetaUnidad());
    QDir().mkpath(carpetas.file(QStringLiteral("pdf")));
    escribirParametros();
    escribirDatos(lineasDatos({declaracionEjemplo()}, false));
    QFile(ficheroErrores()).open(QIODevice::WriteOnly);
}

QStringList Entorno::ficherosPDF() const
{
    QStringList l;
    for (int n = 1;; ++n) {
        const QString f = n == 1 ? ficheroPDF() : carpetas.file(QStringLiteral("pdf/forms-%1.pdf").arg(n));
        if (!QFile::exists(f))
            return l;
        l << f;
    }
}

void Entorno::escribirParametros(const QMap<QString, QString>& p_Cambios)
{
    QMap<QString, QString> v{{"FICHERODATOS", ficheroDatos()},
                             {"FICHEROERRORES", ficheroErrores()},
                             {"FICHEROINTERNET", ""},
                             {"COPIASINTERESADO", "1"},
                             {"COPIASADMINISTRACION", "1"},
                             {"IMPRESORA", ficheroPDF()},
                             {"UNIDAD", carpetaUnidad()},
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
    EXPECT_TRUE(rt::writeLines(ficheroDatos(), p_Lineas));
}

ConfiguracionEjecucion Entorno::configuracion() const
{
    ConfiguracionEjecucion c;
    c.strCarpetaPrograma = carpetaPrograma();
    c.strCarpetaDatos = carpetaDatos();
    c.strLineaComandos = ficheroParametros();
    c.version = {1, 0, 0};
    c.reloj = [] { return QDateTime(QDate(2004, 1, 15), QTime(10, 20, 30)); };
    c.aleatorio = [] { return 0.25; };
    return c;
}

bool Entorno::ejecutar()
{
    clsMain driver(configuracion());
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
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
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
        c << l.mid(20, 3) + u' ' + l.mid(24, 5).trimmed();
    return c;
}

int ejecutarPrograma(const Entorno& p_Entorno)
{
    QProcess programa;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    entorno.insert(QStringLiteral("TESVA_PROGRAM_DIR"), QStringLiteral(TESVA_PROGRAM_FOLDER));
    entorno.insert(QStringLiteral("TESVA_DATA_DIR"), p_Entorno.carpetas.file(QStringLiteral("data")));
    entorno.insert(QStringLiteral("TESVA_CONFIG_DIR"), p_Entorno.carpetas.file(QStringLiteral("config")));
    entorno.insert(QStringLiteral("TMPDIR"), p_Entorno.carpetas.file(QStringLiteral("tmp")));
    programa.setProcessEnvironment(entorno);
    // The print module where the main program finds it: ModImp/ of the program folder.
    programa.start(QStringLiteral(TESVA_PROGRAM_FOLDER "/ModImp/XWMODIMP"), {p_Entorno.ficheroParametros()});
    if (!programa.waitForFinished(120000)) {
        programa.kill();
        programa.waitForFinished();
        return -1;
    }
    return programa.exitStatus() == QProcess::NormalExit ? programa.exitCode() : -1;
}

} // namespace pmsal
