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
#include <QString>

namespace rt::folders {

enum class Kind { Program, Data, Config, Windows, System, Temp };

QString program();
// The program folder of a program started from `folder`: <prefix>/share/tesva2003 for one in
// <prefix>/bin, the parent for the print module in ModImp/ of the program folder; "" otherwise.
QString programOfExecutable(const QString& folder);
QString data();
QString config();
QString windows();
QString system();
QString temp();
QString current();

// Joins a folder and a relative name with "/".
QString join(const QString& folder, const QString& name);

void setOverride(Kind kind, const QString& folder);  // "" removes the override
void clearOverrides();

} // namespace rt::folders
