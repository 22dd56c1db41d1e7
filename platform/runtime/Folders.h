#pragma once
// Where things live. Every path the system builds starts from one of these folders.
//   program()  the program folder: read database, ModImp/ and other shipped data; read-only.
//   data()     the user's data folder (working folder): data database, exchange files, logs,
//              and whatever the programs write "beside the program".
//   config()   the user's configuration folder: the programs' INI files.
//   windows()  stands in for the Windows folder (KDV.INI and the like); system() for the
//              system folder.
//   temp()     the temporary folder, ending with "/".
// Each can be set by an environment variable (TESVA_PROGRAM_DIR, TESVA_DATA_DIR,
// TESVA_CONFIG_DIR, TESVA_WINDOWS_DIR, TESVA_SYSTEM_DIR, TMPDIR) or by setOverride().
// The folders returned carry no trailing "/" (temp() excepted) and are created on first use
// (program() excepted).
// The data folder is never the program folder nor a folder inside it, nor an installation's
// program folder: where the override, TESVA_DATA_DIR or $XDG_DATA_HOME/tesva2003 would be one
// (an installation into ~/.local made before the program folder moved to <prefix>/lib put it at
// ~/.local/share/tesva2003), the data folder is "<program folder>-datos" beside that program
// folder.
#include <QString>
#include <QStringList>

namespace rt::folders {

enum class Kind { Program, Data, Config, Windows, System, Temp };

QString program();
// The program folder of a program started from `folder`: <prefix>/lib/tesva2003 for one in
// <prefix>/bin, the parent for the print module in ModImp/ of the program folder; "" otherwise
// (a build's bin/: program() then takes the build's own program folder).
QString programOfExecutable(const QString& folder);
QString data();
// The data folder for a wanted one and a program folder: `wanted`, unless it is `programFolder`
// or lies inside it, or is (or lies inside) the program folder of an installation (one that
// holds Desinstalar.Ini: ~/.local/share/tesva2003 for a program beside an installation into
// ~/.local made before the program folder moved to <prefix>/lib); then "<name of that program
// folder>-datos" beside it.
// Symbolic links and "." or ".." are followed in the comparison.
QString dataBesideProgram(const QString& wanted, const QString& programFolder);
QString config();
QString windows();
QString system();
QString temp();
QString current();

// Joins a folder and a relative name with "/".
QString join(const QString& folder, const QString& name);
// Whether `folder` is `base` or lies below it, comparing the paths as written (resolve both
// first where links count).
bool sameOrInside(const QString& folder, const QString& base);
// The absolute path with every symbolic link of its existing part resolved; the part that does
// not exist yet is kept as written.
QString resolved(const QString& path);

// The working folder when it is not the data folder (a network installation's shared folder:
// its data and network databases, its users folder); "" when it is. Its writes keep to it as
// the data folder's do (rt::guardWrite).
void setWorking(const QString& folder);
QString working();
// The folders whose writes keep to them: the data folder and the working folder when it is
// another, absolute and clean; kept until an override or the working folder changes.
QStringList guarded();

// The folder of a kind as its function returns it, without creating it (the uninstaller's
// question: which folders hold the user's files).
QString where(Kind kind);

void setOverride(Kind kind, const QString& folder);  // "" removes the override
void clearOverrides();  // the working folder's too

} // namespace rt::folders
