// Arbitrary bytes as the program's databases: written as TESVA_BDE.MDB and as Visor.MDB,
// each opened through the data store, checked against the design of its shipped tables and
// every table and stored query read whole.
#include "clsInterfazAlmacDAO36.h"

#include "FuzzComun.h"

#include "runtime/Error.h"

#include <QDir>
#include <QRegularExpression>
#include <cstdint>

namespace {

struct Tabla {
    QString nombre;
    QStringList campos;
};

// The tables and stored queries of a shipped database, from its statements in the tree.
std::vector<Tabla> diseno(const QString& carpeta)
{
    std::vector<Tabla> r;
    const QDir d(QStringLiteral(TESVA_SOURCE_DIR "/data/db/") + carpeta);
    static const QRegularExpression columna(QStringLiteral("^\\s*\\(?\\s*([A-Z_0-9]+)\\s+(TEXT|INTEGER|DECIMAL|REAL|DATE|BOOLEAN)"));
    for (const QString& nombre : d.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        Tabla t{nombre.section(u'.', 0, 0), {}};
        QFile f(d.filePath(nombre));
        if (!nombre.endsWith(QLatin1String(".view.sql")) && f.open(QIODevice::ReadOnly))
            for (const QByteArray& l : f.readAll().split('\n')) {
                const auto m = columna.match(QString::fromUtf8(l));
                if (m.hasMatch())
                    t.campos << m.captured(1);
            }
        r.push_back(t);
    }
    return r;
}

void abrir(const QString& ruta, const std::vector<Tabla>& tablas)
{
    clsInterfazAlmacDAO36 almacen;
    if (!almacen.booConectar(ruta, false, false))
        return;
    rt::Collection d;
    for (const Tabla& t : tablas) {
        auto item = rt::newCollection();
        item->add(t.nombre, QStringLiteral("TABLA"));
        auto campos = rt::newCollection();
        for (const QString& c : t.campos)
            campos->add(c);
        item->add(campos, QStringLiteral("CAMPOS"));
        d.add(item);
    }
    (void)almacen.booValidarDiseñoBaseDatos(d);
    QStringList nombres, consultas;
    rt::ignoreErrors([&] {
        nombres = almacen.Dtb()->tableNames();
        consultas = almacen.Dtb()->queryNames();
    });
    for (const QString& n : nombres + consultas) {
        if (n.contains(u']'))
            continue;
        rt::Collection filas;
        (void)almacen.booRecuperarDatosSQL(QStringLiteral("SELECT * FROM [") + n + u']', filas, true);
        rt::Collection col;
        (void)almacen.booCargarColeccion(col, QStringLiteral("SELECT * FROM [") + n + u']', 100);
    }
    for (const QString& q : consultas) {
        rt::Collection parametros, resultado;
        (void)almacen.booObtenerDatosQuery(q, parametros, resultado);
    }
    almacen.CerrarBD();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::vector<Tabla> datos = diseno(QStringLiteral("TESVA_BDE.MDB"));
    static const std::vector<Tabla> visor = diseno(QStringLiteral("Visor.MDB"));
    const QString caja = fuzz::preparar().path() + "/bd";
    QDir(caja).removeRecursively();
    QDir().mkpath(caja);
    for (const auto& [nombre, tablas] : {std::pair{QStringLiteral("TESVA_BDE.MDB"), &datos},
                                        std::pair{QStringLiteral("Visor.MDB"), &visor}}) {
        QFile f(caja + u'/' + nombre);
        if (!f.open(QIODevice::WriteOnly))
            return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
        f.close();
        abrir(f.fileName(), *tablas);
    }
    return 0;
}
