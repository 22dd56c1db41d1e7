#include "Banco.h"

#include "ModeloAvance.h"
#include "runtime/Error.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

#include <QDir>
#include <QFile>

namespace banco {

QString carpetaPrograma() { return QStringLiteral(TESVA_PROGRAM_DIR); }
QString ficheroFormatos() { return carpetaPrograma() + QStringLiteral("/ModImp/_PRN/F_ENT.TXT"); }
QString baseReglas() { return carpetaPrograma() + QStringLiteral("/TESVA_BDL.MDB"); }

namespace {
struct CampoDef {
    QString nombre, tipo, fijo;
    int largo;
};
const QMap<QString, std::vector<CampoDef>>& disenos()
{
    static const QMap<QString, std::vector<CampoDef>> d = [] {
        QMap<QString, std::vector<CampoDef>> m;
        QFile f(ficheroFormatos());
        f.open(QIODevice::ReadOnly);
        for (const QByteArray& l : f.readAll().split('\n')) {
            const QStringList p = rt::fromAnsi(l.trimmed()).split(QLatin1Char('|'));
            if (p.size() < 6)
                continue;
            m[p[0]].push_back({p[2], p[3], p[5], p[4].toInt()});
        }
        return m;
    }();
    return d;
}
} // namespace

QString registro(const QString& tipo, const QMap<QString, QString>& campos)
{
    QString r;
    for (const CampoDef& c : disenos().value(tipo)) {
        QString v = campos.value(c.nombre, c.fijo == QLatin1String("FILLER") ? QString() : c.fijo);
        if (c.nombre == QLatin1String("EJERCICIO") && !campos.contains(c.nombre))
            v = QStringLiteral("2003");
        if (c.tipo.startsWith(QLatin1String("NUM")) && !campos.contains(c.nombre))
            v = v.rightJustified(c.largo, QLatin1Char('0'));
        r += v.leftJustified(c.largo, QLatin1Char(' '), true);
    }
    return r;
}

QString declarante(const QString& nif, const QString& nombre)
{
    return registro(QStringLiteral("1"), {{QStringLiteral("NIF_DECLARANTE"), nif},
                                          {QStringLiteral("NOMBRE_DECLARANTE"), nombre}});
}

QString perceptor(const QString& nifDeclarante, const QString& nifPerceptor, const QString& nombre)
{
    return registro(QStringLiteral("2"), {{QStringLiteral("NIF_DECLARANTE"), nifDeclarante},
                                          {QStringLiteral("NIF_PERCEPTOR"), nifPerceptor},
                                          {QStringLiteral("NOMBRE_PERCEPTOR"), nombre}});
}

QByteArray lineas(const QStringList& l, const char* fin)
{
    QByteArray b;
    for (const QString& s : l)
        b += rt::toAnsi(s) + fin;
    return b;
}

static QStringList nombres(const rt::Collection& c)
{
    QStringList n;
    for (int i = 1; i <= c.count(); ++i)
        n << *c.keyAt(i);
    return n;
}

static QString campo(rt::Collection& datos, const QString& entidad, int contador)
{
    auto c = datos.object<rt::Collection>(entidad);
    const rt::Variant* v = c->find(QStringLiteral("K_") + QString::number(contador));
    return v ? v->toText().trimmed() : QString();
}

void ImportadorPrueba::AntesDeImportar() { llamadas.push_back(Llamada(QStringLiteral("AntesDeImportar"))); }
void ImportadorPrueba::DespuesDeImportar() { llamadas.push_back(Llamada(QStringLiteral("DespuesDeImportar"))); }
void ImportadorPrueba::AnularImportacion() { llamadas.push_back(Llamada(QStringLiteral("AnularImportacion"))); }

void ImportadorPrueba::AgregarNoImportable(const QString& t, const QString& e, const QString& c, const QString& p,
                                           clsGesImportacion&)
{
    Llamada l{QStringLiteral("AgregarNoImportable"), e};
    l.clave = c;
    l.padre = p;
    l.datos << t;
    llamadas.push_back(l);
}

bool ImportadorPrueba::booValidar(rt::Collection& datos, const QString& objeto, clsGesImportacion&,
                                  const QString& clave, const QString& padre, bool& rechazar, bool& existe)
{
    ++validaciones;
    Llamada l{QStringLiteral("booValidar"), objeto, nombres(datos)};
    l.clave = clave;
    l.padre = padre;
    llamadas.push_back(l);
    if (objeto == QLatin1String("DECLARANTE")) {
        // Field counters of layout 1: NIF 103, name 104.
        const QString nif = campo(datos, objeto, 103);
        if (nif.isEmpty() || campo(datos, objeto, 104).isEmpty()) {
            rechazar = true;
            rechazarTodo = true;
            return false;
        }
        existe = existentes.contains(nif);
    } else if (datos.contains(QStringLiteral("DECLARANTE"))) {
        auto d = datos.object<rt::Collection>(QStringLiteral("DECLARANTE"));
        const rt::Variant* v = d->find(QStringLiteral("K_103"));
        const QString nif = v ? v->toText().trimmed() : d->item(QStringLiteral("NIF")).toText();
        existe = existentes.contains(nif);
        if (objeto == QLatin1String("PERCEPTOR"))
            return !campo(datos, objeto, 205).isEmpty();
    }
    return true;
}

bool ImportadorPrueba::booImportar(rt::Collection& datos, const QString& objeto, rt::Collection& siguientes,
                                   QString& entidadSig, bool& siguienteTratado, bool reemplazar, bool importable,
                                   rt::Collection& errores)
{
    Llamada l{QStringLiteral("booImportar"), objeto, nombres(datos)};
    l.siguiente = entidadSig + QLatin1Char(':') + nombres(siguientes).join(QLatin1Char(','));
    l.reemplazar = reemplazar;
    l.importable = importable;
    llamadas.push_back(l);
    const int n = int(std::count_if(llamadas.begin(), llamadas.end(),
                                    [](const Llamada& x) { return x.miembro == QLatin1String("booImportar"); }));
    for (int i = 0; i < textosPorGrupo; ++i)
        errores.add(QStringLiteral("texto %1.%2").arg(n).arg(i + 1));
    if (n == fallarEnGrupo)
        rt::throwError(5, QStringLiteral("fallo del anfitrión"));
    if (n == almacenPerdidoEnGrupo)
        falloAlmacen = motivoAlmacenPerdido;
    if (siguienteTratadoEn)
        siguienteTratado = true;
    if (!importable)
        return true;
    if (objeto == QLatin1String("DECLARANTE")) {
        const QString nif = campo(datos, objeto, 103);
        if (existentes.contains(nif)) {
            errores.add(QStringLiteral("El declarante ya existe (") + nif + QLatin1Char(')'));
            if (reemplazar)
                perceptoresBorrados << nif;
            return true;
        }
        almacenados << QStringLiteral("DECLARANTE:") + nif;
    } else if (objeto == QLatin1String("PERCEPTOR")) {
        // Refused as the program's store refuses a perceptor it holds: with its own box.
        if (perceptoresTenidos.contains(campo(datos, objeto, 205))) {
            rt::showBox(QStringLiteral("Ya existe un perceptor con estos datos."), rt::BoxKind::Information, QString());
            return false;
        }
        almacenados << QStringLiteral("PERCEPTOR:") + campo(datos, objeto, 205);
    } else {
        almacenados << objeto;
    }
    return true;
}

QStringList ImportadorPrueba::miembros() const
{
    QStringList m;
    for (const Llamada& l : llamadas)
        m << l.miembro + QLatin1Char(' ') + l.objeto;
    return m;
}

Entorno::Entorno(const QString& idioma)
{
    gestor = std::make_unique<clsGesImportacion>();
    gestor->strIdioma = idioma;
    gestor->objAppImportacion = importador;
    gestor->StrFicheroINI = carpetas.file(QStringLiteral("prueba.ini"));
    if (!gestor->booInicializar(baseReglas()))
        throw std::runtime_error("rules database");
    // Two declarants held in the program, as the host's list gives them.
    auto lista = rt::newCollection();
    for (const char* nif : {"11111111H", "22222222J"}) {
        auto fila = rt::newCollection();
        fila->add(QString::fromLatin1(nif), QStringLiteral("NIF"));
        fila->add(QStringLiteral("DECLARANTE ") + QString::fromLatin1(nif), QStringLiteral("C020_NOMBRE"));
        lista->add(fila);
    }
    gestor->booAgregarListaCOL(lista, QStringLiteral("LST_RETENEDORES"));
    gestor->booAgregarFormato(QStringLiteral("GAZ2002"), ficheroFormatos(), QStringLiteral("Formato 188"), false);
    proceso = std::make_unique<importacion::ProcesoImportacion>(*gestor);
    proceso->fabricaAvance = [] { return std::make_unique<ModeloAvance>(); };
    proceso->eventos = [] {};
    proceso->intFormato = 0;
}

void Entorno::procesar(const QByteArray& contenido, std::vector<int> ticks)
{
    QFile f(fichero());
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(contenido);
    f.close();
    proceso->strFichero = fichero();
    proceso->chkDatos = std::move(ticks);
    proceso->CargarEntidadesProceso();
    proceso->ProcesarFichero(false);
}

QByteArray Entorno::log() const
{
    QFile f(proceso->strFicheroLog);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList Entorno::razones() const
{
    QStringList r;
    for (const QByteArray& l : log().split('\n'))
        if (l.startsWith("          * "))
            r << rt::fromAnsi(l.mid(12).chopped(l.endsWith('\r') ? 1 : 0));
    return r;
}

} // namespace banco
