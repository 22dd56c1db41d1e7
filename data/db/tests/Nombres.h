#pragma once
// Every name the programs use of the shipped definition data: tables and their columns,
// stored queries, message groups and numbers, code lists, named mappings, object kinds and
// properties, record layouts and fields. The checker makes sure the data supplies each one.
#include <QString>
#include <QStringList>
#include <vector>

namespace nombres {

// A table or stored query of one database with the columns the programs read or write.
struct Tabla {
    const char* base;     // file name of the database in the program folder
    const char* nombre;
    const char* columnas; // comma-separated
};

// A message of the main program's message table.
struct Mensaje {
    const char* grupo;
    int numero;
};

// A property of an object kind with the memory type the programs expect of it.
struct Propiedad {
    const char* objeto;
    const char* campo;
    const char* tipo;
};

// A named mapping that must tie the given table's columns to the given properties.
struct Mapeo {
    const char* conexion;
    const char* tabla;
};

// A field of a record layout of F_ENT.TXT.
struct Campo {
    const char* formato;
    const char* campo;
};

// A code list: the table it comes from and whether its codes are numbers.
struct Lista {
    const char* nombre;
    const char* tabla;
    bool numerica;
};

// An entry box of a window bound to an object property.
struct Enlace {
    const char* pantalla;
    const char* control;
    int indice;
    const char* objeto;
    const char* propiedad;
};

// Message codes of the libraries' own message tables (table, code).
struct Codigo {
    const char* base;
    const char* tabla;
    const char* columna;
    const char* codigo;
};

const std::vector<Tabla>& tablas();
const std::vector<Enlace>& enlaces();
// Controls whose captions come from the screen definitions: screen, control and the indices
// (-1 for a control that is no array).
struct Rotulo {
    const char* pantalla;
    const char* control;
    std::vector<int> indices;
};
const std::vector<Rotulo>& rotulos();
const std::vector<Codigo>& codigos();
const std::vector<Mensaje>& mensajes();
const std::vector<Propiedad>& propiedades();
const std::vector<Mapeo>& mapeos();
const std::vector<Campo>& campos();
const std::vector<Lista>& listas();
// Groups of the message table that the main program reads.
QStringList gruposMensajes();

// Kinds whose values the main program puts into one record of the data file, per layout.
struct Combinacion {
    const char* formato;
    QStringList objetos;
};
const std::vector<Combinacion>& combinaciones();

} // namespace nombres
