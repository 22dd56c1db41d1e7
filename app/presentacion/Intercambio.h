#pragma once
// The files a presentation run exchanges with the print module: the parameter file it
// writes, the start of the module, the error file it reads back, the stamp of the presented
// declarants and the copies of the three files kept in the user's data folder.
#include "runtime/Collection.h"
#include "sqlite/Database.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>

class clsGesPresentacion;

namespace intercambio {

// The values of the parameter file.
struct Parametros {
    QString strFicheroDatos;
    QString strFicheroErrores;
    QString strFicheroInternet;    // Internet run: the accepted path; printed forms: ""
    std::int16_t intCopiasInteresado = 0;
    std::int16_t intCopiasAdministracion = 0;
    QString strImpresora;
    QString strIdioma;
    bool booInternet = false;      // true: both copy counts are written as "0"
};

// Writes section "Parametros" with its eight keys, in their order, one write per key.
void EscribirParametros(const QString& p_strFichero, const Parametros& p_Parametros);

// The print module of the program folder (ModImp/XWMODIMP).
QString strProgramaModulo();
// The command line of the module with its one argument, each part quoted so that blanks in
// either path neither split the argument nor start another program.
QString strComandoModulo(const QString& p_strPrograma, const QString& p_strParametros);

// Starts the module through the manager and waits for it. True only when it started and
// ended of its own with exit status 0; otherwise p_strMotivo says why.
bool booEjecutarModulo(clsGesPresentacion& p_Gestor, const QString& p_strPrograma, const QString& p_strParametros,
                       QString& p_strMotivo);

// The layout file of the error file (ModImp/_PRN/F_LOG.TXT of the program folder).
QString strFormatoErrores();

// True when a non-blank line of the error file has TIPO_ERROR "GRV", and also when the
// answer cannot be known (the layout file does not load, the error file cannot be opened or
// read): then p_strMotivo says why; it stays "" for a grave record.
bool booHayErrorGrave(const QString& p_strFicheroErrores, const QString& p_strFicheroFormato, QString& p_strMotivo);

// The descriptions of the error file's records of that code, each with the records that go on
// with it, in order; none when it cannot be read.
QStringList colDescripciones(const QString& p_strFicheroErrores, const QString& p_strFicheroFormato,
                             const QString& p_strCodigo);

// The names of the PDF files the run wrote its documents to (the error file's records 795, the
// name after the message's text), in order; none when it cannot be read.
QStringList colFicherosImpresos(const QString& p_strFicheroErrores, const QString& p_strFicheroFormato);

// Stamps the declarant of the selection row (items "NIF" and "EJERCICIO") with the date and
// time of the moment (now when it is null) and the destination, with bound values. False
// when the statement failed (no box then) or on a run-time failure.
bool booActualizarTabla(const db::DatabaseRef& p_Dtb, const rt::Collection& p_Fila, const QString& p_strDestino,
                        const QDateTime& p_datMomento = QDateTime());

// Copies the source over the target, then deletes the source; each step is tried whatever
// the other did. A copy that fails (a missing source among them) leaves the target as it was.
void MoverFichero(const QString& p_strOrigen, const QString& p_strDestino);

// The kept copies in the user's data folder: KDVDAT.TXT, KDVERR.TXT, KDVPAR.TXT.
void MoverFicherosIntercambio(const QString& p_strDatos, const QString& p_strErrores, const QString& p_strParametros);

// The proposed Internet filing file, in the Internet folder of the user's data folder; ""
// when the inputs are not acceptable. p_strNif is trimmed in place. A failure (the folder
// refused, say) shows its box and gives ""; `p_booFallo`, when given, then says so.
QString strObtenerFicheroInternet(std::int32_t p_lngEjercicio, const QString& p_strPeriodo,
                                  std::int32_t p_lngNumDeclaraciones, const QString& p_strModelo, QString& p_strNif,
                                  bool* p_booFallo = nullptr);

} // namespace intercambio
