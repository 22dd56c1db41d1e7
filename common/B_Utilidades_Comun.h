#pragma once
// Common utilities of the programs: INI access relative to a folder, writing into an INI file
// named by its full path, the Enter-as-Tab helper of the entry windows and the program
// version in a window's title.
#include "runtime/Ini.h"

#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

class QProcess;

// Anything whose caption can be read and written (a window's title).
class ITituloVentana {
public:
    virtual ~ITituloVentana() = default;
    virtual QString strTitulo() const = 0;
    virtual void setTitulo(const QString& titulo) = 0;
};

namespace utilidades_comun {
// The folder token that stands for the Windows folder.
inline const QString kWINDIR = QStringLiteral("($WINDIR)");
// " (v4.12)" when the revision is 0, " (Test v4.12.7)" otherwise.
QString strTextoVersion(int mayor, int menor, int revision);
} // namespace utilidades_comun

// Reads a value (at most 1023 characters, not trimmed) of the INI file `fichero` in `carpeta`.
QString LeerINI(const QString& carpeta, const QString& fichero, const QString& seccion,
                const QString& clave, const QString& porDefecto);
// Writes a value into the INI file `fichero` in `carpeta`.
void EscribirINI(const QString& carpeta, const QString& fichero, const QString& seccion,
                 const QString& clave, const QString& valor);
// Writes a value into the INI file named by its full path.
void EscribirINIFichero(const QString& fichero, const QString& seccion, const QString& clave,
                        const QString& valor);
// Several values that belong together, written in order as one replacement of the file: all
// of them or none (one box when the file cannot be written).
void EscribirINI(const QString& carpeta, const QString& fichero, const std::vector<rt::ini::Assignment>& valores);
void EscribirINIFichero(const QString& fichero, const std::vector<rt::ini::Assignment>& valores);
// Folder and file name joined with "/": the folder "($WINDIR)" stands for the Windows folder,
// an empty folder for the current folder.
QString ComponerRutaFichero(const QString& carpeta, const QString& fichero);
QString strObtenerDirectorioWindows();
// The first `n` characters of the text ("" when n is 0 or less).
QString strIzquierda(const QString& texto, std::int32_t n);
// Moves the focus to the next control as the Tab key does and swallows the key that caused
// the call (the key code becomes 0).
void EnviarTecla_Tab(std::int16_t& codigoTecla);
// Appends the program version to the caption.
void MostrarVersionEnTitulo(ITituloVentana& ventana);

// Starts a command line as a new process, without a shell: a program path that holds blanks
// is taken as the longest leading part of the line that names an existing file, the rest of
// the line as its one argument (a line that starts with a quote is split at quotes and
// blanks); `entorno` adds variables to the environment it inherits. With `esperar` the call
// returns once the process has ended, keeping its exit code in `codigoSalida` when it ended of
// its own (a crash leaves `codigoSalida` as it was); meanwhile the program's windows keep
// painting and the user's input to them (keys, the mouse, the window manager's close box) is
// dropped. True when the line is blank, or when the process started and, if waited for, ended
// normally; a program that cannot be started, a wait that cannot be made or a crash give false
// after a box titled "booLanzarProceso".
bool booLanzarProceso(const QString& comando, bool esperar, int* codigoSalida = nullptr,
                      const std::vector<std::pair<QString, QString>>& entorno = {});

namespace utilidades_comun {
// How a started process is waited for; true when it ended. Tests replace it.
using EsperaProceso = bool (*)(QProcess&);
void setEsperaProceso(EsperaProceso espera);
} // namespace utilidades_comun
