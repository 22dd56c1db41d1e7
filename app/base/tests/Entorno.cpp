/*
 * Sets up the scratch folders and databases that the tests run on, and reads back what they leave
 * there. The constructor fills a program folder and points the runtime at it; instalarLocal then
 * copies two of its databases to the data folder, so it needs an Entorno built with completo. The
 * databases come from SQL scripts run by crearBD, with the data design adjusted by diseñoDatos.
 * The helpers report trouble through EXPECT, which marks the test as failed but lets it go on.
 */
#include "Entorno.h"

#include "BFG_FINI.h"
#include "B_Utilidades_Comun.h"
#include "clsInterfazAlmacDAO36.h"
#include "runtime/Folders.h"
#include "sqlite/Database.h"
#include "testing/Cortados.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QWidget>
#include <gtest/gtest.h>

namespace shelltest {

void crearBD(const QString& ruta, const QString& sql)
{
    // The old file goes first, so a path used twice holds only the tables of the latest script.
    QFile::remove(ruta);
    auto db = db::Database::create(ruta);
    // Only a semicolon at the end of a line separates statements. A trigger body written as "...);
    // END;" on one line therefore stays whole.
    for (const QString& s : sql.split(QStringLiteral(";\n"), Qt::SkipEmptyParts))
        if (!s.trimmed().isEmpty())
            db->execute(s.trimmed());
    db->close();
    // The lock file would otherwise show up in tests that list the folder.
    QFile::remove(ruta + QStringLiteral(".lck"));
}

QString leerDatos(const QString& nombre)
{
    QFile f(QStringLiteral(TESVA_TEST_DATA_DIR) + QStringLiteral("/tests/") + nombre);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nombre.toStdString();
    return QString::fromUtf8(f.readAll());
}

QByteArray contenido(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void foto(QWidget& w, const QString& nombre)
{
    w.show();
    // Pending layout and paint events must run before the picture is taken and the controls are
    // measured.
    QCoreApplication::processEvents();
    QDir().mkpath("capturas");
    EXPECT_TRUE(w.grab().save("capturas/" + nombre + ".png"));
    EXPECT_EQ(rt::testing::controlesCortados(w), QStringList()) << nombre.toStdString();
}

QStringList tablasDeDatos(clsInterfazAlmacDAO36& bd, const QStringList& tablas)
{
    QStringList filas;
    for (const QString& t : tablas) {
        rt::Collection r;
        // Sorting by positions 1 and 2 needs tables of at least two columns; rows equal in both
        // have no fixed order.
        bd.booRecuperarDatosSQL(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(t), r);
        for (int i = 1; i <= r.count(); ++i) {
            QStringList v;
            const auto f = r.object<rt::Collection>(i);
            for (int k = 1; k <= f->count(); ++k)
                v << f->item(k).toText();
            filas << t + ":" + v.join('|');
        }
    }
    return filas;
}

QString diseñoDatos(int version)
{
    QString sql = leerDatos(QStringLiteral("bde.sql"));
    // Version 2 is the script as it stands, 1 drops the row with the 2, and 3 puts a 3 in its
    // place. The text must match the script's line exactly, or every version comes out the same.
    if (version != 2)
        sql.replace(QStringLiteral("INSERT INTO T_VERSION VALUES (2);\n"),
                    version > 2 ? QStringLiteral("INSERT INTO T_VERSION VALUES (%1);\n").arg(version) : QString());
    return sql;
}

Entorno::Entorno(bool completo)
{
    m_programa = carpetas.file(QStringLiteral("programa"));
    QDir().mkpath(m_programa + QStringLiteral("/ModImp/_PRN"));
    rt::folders::setOverride(rt::folders::Kind::Program, m_programa);
    if (!completo)
        return;
    crearBD(m_programa + QStringLiteral("/TESVA_BDL.MDB"), leerDatos(QStringLiteral("bdl.sql")));
    crearBD(m_programa + QStringLiteral("/TESVA_BDE.MDB"), diseñoDatos());
    crearBD(m_programa + QStringLiteral("/XW03RED.MDB"), QString::fromLatin1(kDiseñoRed));
    QFile f(m_programa + QStringLiteral("/ModImp/_PRN/F_ENT.TXT"));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("1|1|NIF|TXT|9\r\n1|2|NOMBRE|TXT|40\r\n");
    f.close();
    escribirINI(QStringLiteral("Configuracion Red"), QStringLiteral("Habilitado"), QStringLiteral("SI"));
}

QString Entorno::datos() const
{
    return rt::folders::data();
}

QString Entorno::config() const
{
    return rt::folders::config();
}

QString Entorno::ini() const
{
    return rt::folders::join(config(), QStringLiteral("TESVA_2003.INI"));
}

void Entorno::escribirINI(const QString& seccion, const QString& clave, const QString& valor) const
{
    EscribirINIFichero(ini(), seccion, clave, valor);
}

QString Entorno::leerINI(const QString& seccion, const QString& clave) const
{
    // The marker given as default tells an absent entry from an empty one.
    return strLeerValorINI(ini(), seccion, clave, QStringLiteral("<ninguno>"));
}

void Entorno::instalarLocal() const
{
    // QFile::copy does not overwrite, so a database already in the data folder is kept.
    for (const char* n : {"TESVA_BDE.MDB", "XW03RED.MDB"})
        QFile::copy(m_programa + u'/' + QLatin1String(n), datos() + u'/' + QLatin1String(n));
    escribirINI(QStringLiteral("Instalacion"), QStringLiteral("PrimeraVez"), QStringLiteral("N"));
    escribirINI(QStringLiteral("Instalacion"), QStringLiteral("TipoInstalacion"), QStringLiteral("LOCAL"));
}

} // namespace shelltest
