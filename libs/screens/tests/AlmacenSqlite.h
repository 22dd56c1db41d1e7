#pragma once
// A definition store over a SQLite fixture for the tests: answers booRecuperarDatos with the
// distinct rows of one table, ordered, as trimmed texts (null as ""), and records its calls.
#include "InterfazAlmacenamiento.h"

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
};

// The path of a file of the test data folder.
QString datosPrueba(const QString& name);
