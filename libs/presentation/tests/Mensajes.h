#pragma once
// A message table for the tests: a SQLite database in a temporary folder holding the codes the
// error tree and the progress window ask for, in both languages.
#include "clsGesMSG.h"

#include "sqlite/Database.h"

#include <QStringList>
#include <QTemporaryDir>
#include <memory>

struct TablaMensajes {
    QTemporaryDir carpeta;
    db::DatabaseRef bd;
    clsGesMSG msg;

    explicit TablaMensajes(const QStringList& otras = {})
    {
        bd = db::Database::create(carpeta.filePath(QStringLiteral("TESVA_BDL.MDB")));
        bd->execute(QStringLiteral("CREATE TABLE PRESENTACION_MENSAJES (CODIGO TEXT COLLATE FOLD, DES_CAS TEXT, "
                                   "DES_EUS TEXT, NOTAS TEXT)"));
        const char* filas[][3] = {
            {"M_CANCELAR", "&Cancelar", "&Ezeztatu"},
            {"M_ESPERE", "Espere, por favor...", "Itxaron, mesedez..."},
            {"M_GENERANDO_INFORME", "Generando el informe", "Txostena sortzen"},
            {"M_CARGA_ERRORES", "Cargando los errores", "Akatsak kargatzen"},
            {"M_LISTA_ERRORES", "Lista de errores", "Akatsen zerrenda"},
            {"M_SALIR", "&Salir", "&Irten"},
        };
        for (const auto& f : filas)
            bd->execute(QStringLiteral("INSERT INTO PRESENTACION_MENSAJES (CODIGO, DES_CAS, DES_EUS) VALUES ('%1', '%2', '%3')")
                            .arg(QString::fromUtf8(f[0]), QString::fromUtf8(f[1]), QString::fromUtf8(f[2])));
        for (const QString& s : otras)
            bd->execute(s);
        msg.strTabla = QStringLiteral("PRESENTACION_MENSAJES");
    }
    bool cargar() { return msg.booCargar(bd); }
};
