#include "AlmacenSqlite.h"

#include "sqlite/Database.h"

#include "runtime/Error.h"
#include "runtime/Text.h"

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

bool AlmacenSqlite::booRecuperarDatos(rt::Collection& p_Campos, rt::Collection& p_Tablas, rt::Collection&,
                                      rt::Collection& p_CamposOrdenacion, rt::Collection& p_Datos)
{
    const QString tabla = p_Tablas.item(1).toText();
    tablasPedidas << tabla;
    if (fallarEnLlamada == tablasPedidas.size())
        return false;
    QStringList campos, orden;
    for (const rt::Variant& c : p_Campos) campos << c.toText();
    for (const rt::Variant& c : p_CamposOrdenacion) orden << c.toText();
    QString sql = QStringLiteral("SELECT DISTINCT ") + campos.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + tabla;
    if (!orden.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + orden.join(QStringLiteral(", "));
    p_Datos.clear();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(m_db->handle(), sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        return false;
    while (sqlite3_step(st) == SQLITE_ROW) {
        auto fila = rt::newCollection();
        for (int i = 0; i < campos.size(); ++i) {
            const unsigned char* t = sqlite3_column_text(st, i);
            fila->add(rt::trim(t ? QString::fromUtf8(reinterpret_cast<const char*>(t)) : QString()));
        }
        p_Datos.add(fila);
    }
    sqlite3_finalize(st);
    return true;
}
