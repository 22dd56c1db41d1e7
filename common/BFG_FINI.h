#pragma once
// Reading and writing one value of an INI file named by its full path.
#include "runtime/Ini.h"

#include <QString>
#include <vector>

// The value under section and key (at most 255 characters, trimmed of blanks), or the
// default when the file, section or key is missing. An error shows a plain box.
QString strLeerValorINI(const QString& fichero, const QString& seccion, const QString& clave,
                        const QString& porDefecto);

// The one INI writer: stores the value under section and key, creating the file or section
// when missing and keeping every other line. A write the file system refuses (a folder that
// does not exist, a read-only file) passes without a report; an empty value writes "key=".
void EscribirValorINI(const QString& fichero, const QString& seccion, const QString& clave, const QString& valor);
// Several values that belong together, stored in order as one replacement of the file: all of
// them or none. Failures pass as they do for one value.
void EscribirValorINI(const QString& fichero, const std::vector<rt::ini::Assignment>& valores);
