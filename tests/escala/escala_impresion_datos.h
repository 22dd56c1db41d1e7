#pragma once
// The data of the scale runs of the list and the print module: a fresh copy of the shipped
// data database filled by one seeded bulk insert (one declarant and its perceptors, valid
// NIFs, names with accents and Ñ, positive and negative bases), and the print module's
// data file written from those rows with the shipped record layouts.
#include <QString>
#include <QStringList>
#include <cstdint>

namespace escala {

// The declarant of the runs.
QString nifDeclarante();
QString nombreDeclarante();

// Copies the shipped data database to `destino` and inserts the declarant and `n`
// perceptors drawn from `semilla`, in one transaction. False with `error` set on failure.
bool booLlenarBaseDatos(const QString& destino, int n, std::uint32_t semilla, QString& error);

// Writes the data file of the declarant's presentation from the rows of `bde`: the records
// "1" and "8" with the totals of its perceptors, then one record "2" per perceptor in the
// order of their codes; read and written as the rows come.
bool booEscribirFicheroDatos(const QString& bde, const QString& fichero, QString& error);

// The print module's parameter file for a run in the folder `carpeta` (data file, error
// file, diskette folder "disco", PDF output), with the copies and the Internet file given.
bool booEscribirParametros(const QString& fichero, const QString& carpeta, const QString& datos, int copiasInteresado,
                           int copiasAdministracion, const QString& ficheroInternet);

// Runs the built print module on a parameter file in an environment rooted at `carpeta`
// (offscreen, its own data, configuration and temporary folders). The exit code (-1: it did
// not end within `segundos` or was killed), the wall time and its peak resident size.
struct Ejecucion {
    int salida = -1;
    double segundos = 0;
    long maxrssKb = 0;
    QStringList cajas;  // the boxes the module showed (it writes them to standard error)
};
Ejecucion ejecutarModulo(const QString& parametros, const QString& carpeta, int segundos);

} // namespace escala
