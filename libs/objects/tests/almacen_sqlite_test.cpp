// The same OBJETOS rows loaded through the database store and through the in-memory store
// give the same definitions.
#include "Fixture.h"

#include "clsInterfazAlmacDAO36.h"
#include "sqlite/Database.h"

#include <QTemporaryDir>

namespace {

// Gives a value as an SQL literal. An empty text becomes NULL, and quotes inside are doubled, so
// D'A gives 'D''A'.
QString literal(const QString& v)
{
    if (v.isEmpty())
        return QStringLiteral("NULL");
    return u'\'' + QString(v).replace(u'\'', QStringLiteral("''")) + u'\'';
}

// Writes the fixture's table into a new database file; ORDEN is a number column.
void crearBaseDatos(const QString& ruta, const AlmacenPrueba& almacen)
{
    QStringList columnas;
    // FOLD is not one of SQLite's built-in collations, so a connection that compares or sorts
    // these columns has to register it.
    for (const QString& c : almacen.columnas())
        columnas.append(c + (c == u"ORDEN" ? QStringLiteral(" INTEGER") : QStringLiteral(" TEXT COLLATE FOLD")));
    QString sql = QStringLiteral("CREATE TABLE OBJETOS (") + columnas.join(u", ") + QStringLiteral(");");
    for (const QStringList& fila : almacen.filas()) {
        QStringList valores;
        // ORDEN goes in unquoted and so must hold a number in each row; an empty one would leave a
        // gap between commas and break the statement.
        for (int i = 0; i < fila.size(); ++i)
            valores.append(almacen.columnas()[i] == u"ORDEN" ? fila[i] : literal(fila[i]));
        sql += QStringLiteral("INSERT INTO OBJETOS VALUES (") + valores.join(u", ") + QStringLiteral(");");
    }
    auto d = db::Database::create(ruta);
    d->execute(sql);
    d->close();
}

// Every kind, property and value as one text per property row.
QStringList volcado(const clsgestorObjetos& g)
{
    // Rows follow the order of the collections, so comparing two dumps also compares the order of
    // kinds and properties.
    QStringList r;
    for (const rt::Variant& v : g.Objetos()) {
        const auto d = v.as<clsDefinicionObjeto>();
        for (int i = 1; i <= d->Propiedades().count(); ++i) {
            QStringList valores{d->strNombre(), *d->Propiedades().keyAt(i)};
            for (const rt::Variant& x : *d->Propiedades().object<DefinicionPropiedad>(i))
                valores.append(x.toText());
            r.append(valores.join(u'|'));
        }
    }
    return r;
}

} // namespace

TEST(CargaDefiniciones, DatabaseStoreGivesTheSameDefinitionsAsTheInMemoryStore)
{
    auto memoria = almacenFixture();
    clsgestorObjetos enMemoria;
    cargarFixture(enMemoria);

    // Declared before the store, so the folder is removed only after the store is destroyed.
    QTemporaryDir dir;
    const QString ruta = dir.path() + QStringLiteral("/TESVA_BDL.MDB");
    crearBaseDatos(ruta, memoria);
    rt::ScopedRecordingBoxes boxes;
    clsInterfazAlmacDAO36 almacen;
    ASSERT_TRUE(almacen.booConectar(ruta, false, true));
    clsgestorObjetos enBase;
    EXPECT_TRUE(enBase.booCargarGestorObjetos(almacen));
    EXPECT_EQ(boxes->count(), 0u) << boxes->texts().join(" | ").toStdString();
    almacen.CerrarBD();

    const QStringList esperado = volcado(enMemoria);
    // One text per fixture row: without this, two loads that both lost the same rows would still
    // compare equal.
    EXPECT_EQ(esperado.size(), memoria.filas().size());
    EXPECT_EQ(volcado(enBase), esperado);
    QString objeto, propiedad;
    // The dump does not cover the box-number index, so one lookup checks it for the database load.
    EXPECT_TRUE(enBase.booObtenerObjetoyPropiedadPorPartida(21, objeto, propiedad));
    EXPECT_EQ(objeto + "." + propiedad, "PERCEPTOR.RETENCION");
}
