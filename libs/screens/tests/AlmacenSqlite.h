#pragma once
// The data store of the system over a SQLite fixture built from a script, recording the
// table of every call and able to answer one call with a failure.
#include "InterfazAlmacenamiento.h"
#include "clsInterfazAlmacDAO36.h"

#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace db { class Database; }

class AlmacenSqlite : public InterfazAlmacenamiento {
public:
    // Builds the database from the script (statements separated by ";" at line ends).
    explicit AlmacenSqlite(const QString& scriptPath);
    ~AlmacenSqlite() override;

    bool booRecuperarDatos(rt::Collection& p_Campos, rt::Collection& p_Tablas, rt::Collection& p_Opciones,
                           rt::Collection& p_CamposOrdenacion, rt::Collection& p_Datos) override;
    // Runs further SQL on the fixture.
    void ejecutar(const QString& sql);

    QStringList tablasPedidas;  // the table of every call, in order
    int fallarEnLlamada = 0;     // a call number (1-based) that answers false

private:
    QTemporaryDir m_dir;
    std::shared_ptr<db::Database> m_db;
    clsInterfazAlmacDAO36 m_almacen;
};

// The path of a file of the test data folder.
QString datosPrueba(const QString& name);
