#pragma once
// The print module's start-up procedure and its three file procedures.
#include <QFile>
#include <QString>

#include <initializer_list>
#include <utility>

namespace Principal {

// Runs one whole job for the command line given (the parameter file's path, or empty to ask
// for the parameters) and gives the process's exit code: 0 only when the run ended with its
// outputs produced (message 790), 1 otherwise, a run-time error in it included.
int Main(const QString& p_strLineaComandos);

// Copies a file over the target; false, without a box, on any failure.
bool booCopiarFichero(const QString& p_strOrigen, const QString& p_strDestino);
// Appends every line of the source to the target (AgregarRegistro); false when the source
// cannot be opened, or after the box "Agregar Fichero" or a failed append.
bool AgregarFichero(const QString& p_strOrigen, const QString& p_strDestino);
// Appends the text and CR LF (Windows-1252) to the file, creating it when missing. A
// failure shows the box "Agregar Registro " and gives false.
bool AgregarRegistro(const QString& p_strFichero, const QString& p_strTexto);

// Reserves, in the system's temporary folder, one empty temporary file for each prefix ("KDD"
// for the diskette lines, "KDP" for the barcode lines) and stores its path. A file that
// cannot be made shows the box "Creacion de ficheros temporales DISCO y PDF" and gives false.
bool booCrearFicherosTemporales(std::initializer_list<std::pair<const char*, QString*>> p_Ficheros);

// A text file that receives lines one at a time, as AgregarRegistro appends them, kept open
// between lines; each line reaches the file before the call returns.
class AnexoRegistros {
public:
    explicit AnexoRegistros(const QString& p_strFichero) : m_Fichero(p_strFichero) {}
    // The line and CR LF; a failure shows the box "Agregar Registro " and gives false. Each
    // line is in the file when this returns, unless the lines are gathered (below).
    bool booAgregar(const QString& p_strTexto);
    // Gathered lines go to the file a block at a time and at booVaciar, for a file that
    // nobody reads until then.
    void Agrupar() { m_booAgrupar = true; }
    // Every line appended is in the file; a failure shows the box "Agregar Registro " and
    // gives false.
    bool booVaciar();
    void Cerrar() { m_Fichero.close(); }

private:
    QFile m_Fichero;
    bool m_booAgrupar = false;
};

} // namespace Principal
