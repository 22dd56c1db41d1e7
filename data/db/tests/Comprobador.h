#pragma once
// The checker of the shipped definition data: loads the databases and the layout file
// through the managers that the programs use and applies the rules the data must keep.
// Every finding is a line of text; an empty list means the data is sound.
#include "ProcesadorFicheros.h"
#include "clsGestorConexSQL.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsgestorObjetos.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace comprobador {

// The program folder of this build (the databases and ModImp/ built from data/).
QString carpetaPrograma();
// The source folder of the definition data.
QString carpetaFuentes();

// F_ENT.TXT as the programs read it (Windows-1252, CR LF), written from its source into
// `carpeta`; returns its path.
QString escribirFEnt(const QString& carpeta);

// The managers of the main program loaded over one read and one write database.
struct Gestores {
    clsInterfazAlmacDAO36 bdl, bde;
    clsgestorObjetos objetos;
    clsGestorConexSQL sql;
    clsProcesadorFicheros ficheros;
    rt::Collection listas;
};

// Opens both databases and loads the object manager, the SQL manager with the write
// database's design check, the 13 code lists and the file processor with F_ENT.TXT, in the
// order of the main program's start-up. Appends a finding for each step that fails.
void cargar(Gestores& g, const QString& bdl, const QString& bde, const QString& fEnt, QStringList& hallazgos);

// The rules the data must keep beyond loading; each broken rule is one finding.
void reglasObjetos(Gestores& g, QStringList& hallazgos);
void reglasMapeos(const QString& bdl, Gestores& g, QStringList& hallazgos);
void reglasListas(Gestores& g, QStringList& hallazgos);
void reglasFormatos(Gestores& g, QStringList& hallazgos);
void reglasMensajes(const QString& bdl, QStringList& hallazgos);
void reglasPantallas(const QString& bdl, Gestores& g, QStringList& hallazgos);
// Tables of the list control, presentation, import, queries and viewer, by name and column.
void reglasPosteriores(const QString& carpeta, Gestores& g, QStringList& hallazgos);
void reglasNombres(const QString& carpeta, Gestores& g, QStringList& hallazgos);

// Everything above over the databases of a folder; boxes shown on the way are findings too.
QStringList comprobar(const QString& carpeta);

} // namespace comprobador
