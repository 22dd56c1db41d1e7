#pragma once
// An in-memory definition store for the tests: one table of text rows answering
// booRecuperarDatos as the database store does (SELECT DISTINCT of the asked fields,
// ordered by the ordering fields, numbers compared as numbers).
#include "InterfazAlmacenamiento.h"

#include <QList>
#include <QMap>
#include <QStringList>

class AlmacenPrueba : public InterfazAlmacenamiento {
public:
    // Columns and rows of the table OBJETOS.
    AlmacenPrueba(QStringList columnas, QList<QStringList> filas);
    // Reads a "|"-separated Windows-1252 file whose first line names the columns.
    static AlmacenPrueba desdeFichero(const QString& ruta);
    // A table of the 22 OBJETOS columns; each row gives only the columns it sets.
    static AlmacenPrueba desdeValores(const QList<QMap<QString, QString>>& filas);

    bool booRecuperarDatos(rt::Collection& p_Campos, rt::Collection& p_Tablas, rt::Collection& p_Opciones,
                           rt::Collection& p_CamposOrdenacion, rt::Collection& p_Datos) override;

    // Answers for given calls (1-based) in place of the table; a call listed in `fallos`
    // returns false.
    QMap<int, QList<QStringList>> respuestas;
    QList<int> fallos;
    int llamadas = 0;

    const QStringList& columnas() const { return m_columnas; }
    const QList<QStringList>& filas() const { return m_filas; }

private:
    QStringList m_columnas;
    QList<QStringList> m_filas;
};
