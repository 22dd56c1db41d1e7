#include "AlmacenSqlite.h"

#include "sqlite/Database.h"

#include "runtime/Error.h"

#include <QFile>
#include <sqlite3.h>

QString datosPrueba(const QString& name) { return QStringLiteral(TESVA_TEST_DATA_DIR) + QStringLiteral("/tests/") + name; }

AlmacenSqlite::AlmacenSqlite(const QString& scriptPath)
{
    m_db = db::Database::create(m_dir.filePath(QStringLiteral("TESVA_BDL.MDB")));
    QFile f(scriptPath);
    if (!f.open(QIODevice::ReadOnly))
        rt::throwError(rt::errFileNotFound, scriptPath);
    ejecutar(QString::fromUtf8(f.readAll()));
    m_almacen.setDtb(m_db);
}

AlmacenSqlite::~AlmacenSqlite() = default;

void AlmacenSqlite::ejecutar(const QString& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(m_db->handle(), sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString texto = QString::fromUtf8(error);
        sqlite3_free(error);
        rt::throwError(rt::errInvalidCall, texto);
    }
}

bool AlmacenSqlite::booRecuperarDatos(rt::Collection& p_Campos, rt::Collection& p_Tablas, rt::Collection& p_Opciones,
                                      rt::Collection& p_CamposOrdenacion, rt::Collection& p_Datos)
{
    tablasPedidas << p_Tablas.item(1).toText();
    if (fallarEnLlamada == tablasPedidas.size())
        return false;
    return m_almacen.booRecuperarDatos(p_Campos, p_Tablas, p_Opciones, p_CamposOrdenacion, p_Datos);
}
