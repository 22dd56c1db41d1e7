#pragma once
// Reading one value of an INI file named by its full path.
#include <QString>

// The value under section and key (at most 255 characters, trimmed of blanks), or the
// default when the file, section or key is missing. An error shows a plain box.
QString strLeerValorINI(const QString& fichero, const QString& seccion, const QString& clave,
                        const QString& porDefecto);
