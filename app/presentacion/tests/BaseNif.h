#pragma once
// A small data database with persons, presenter, declarants and perceptors, each registered
// table referring to the persons table by NIF.
#include "sqlite/Database.h"

#include <QString>

namespace prueba {

inline db::DatabaseRef crearBaseNif(const QString& ruta)
{
    db::DatabaseRef d = db::Database::create(ruta);
    d->execute(QStringLiteral(
        "CREATE TABLE PERSONAS (NIF TEXT PRIMARY KEY, NOMBRE TEXT, DOMICILIO TEXT);"
        "CREATE TABLE PRESENTADOR (NIF TEXT PRIMARY KEY REFERENCES PERSONAS (NIF), NOM_CONTACTO TEXT);"
        "CREATE TABLE DECLARANTE (NIF TEXT PRIMARY KEY REFERENCES PERSONAS (NIF), EJERCICIO INTEGER, "
        "FECHA TEXT, HORA TEXT, DESTINO TEXT);"
        "CREATE TABLE PERCEPTOR (NIF_DEC TEXT NOT NULL REFERENCES DECLARANTE (NIF) ON UPDATE CASCADE, "
        "NIF TEXT NOT NULL REFERENCES PERSONAS (NIF), COD_REP TEXT, COD_PER INTEGER, "
        "UNIQUE (NIF_DEC, NIF, COD_REP))"));
    d->execute(QStringLiteral(
        "INSERT INTO PERSONAS VALUES ('A0000001', 'PRESENTADOR SA', 'Calle 1');"
        "INSERT INTO PERSONAS VALUES ('B0000002', 'DECLARANTE UNO', 'Calle 2');"
        "INSERT INTO PERSONAS VALUES ('B0000003', 'DECLARANTE DOS', 'Calle 3');"
        "INSERT INTO PERSONAS VALUES ('11111111H', 'O''NEILL PERCEPTOR', NULL);"
        "INSERT INTO PERSONAS VALUES ('22222222J', 'PERCEPTOR DOS', 'Calle 5');"
        "INSERT INTO PERSONAS VALUES ('33333333P', '', NULL);"
        "INSERT INTO PERSONAS VALUES ('44444444A', 'HUERFANO', 'Calle 7');"
        "INSERT INTO PRESENTADOR VALUES ('A0000001', 'CONTACTO');"
        "INSERT INTO DECLARANTE VALUES ('B0000002', 2003, '', '', '');"
        "INSERT INTO DECLARANTE VALUES ('B0000003', 2003, '', '', '');"
        "INSERT INTO PERCEPTOR VALUES ('B0000002', '11111111H', '0', 1);"
        "INSERT INTO PERCEPTOR VALUES ('B0000002', '22222222J', '0', 2);"
        "INSERT INTO PERCEPTOR VALUES ('B0000003', '11111111H', '0', 3);"
        "INSERT INTO PERCEPTOR VALUES ('B0000003', '33333333P', '0', 4)"));
    return d;
}

} // namespace prueba
