#pragma once
// General file procedures: splitting and joining paths, testing whether a file or folder
// exists, copying, unprotecting and deleting files, making a folder or a whole chain of
// folders, and the Windows and system folders of the installation.
// Paths are split and joined at "/". The "Windows" and "system" folders are the configurable
// folders rt::folders::windows() and rt::folders::system().
#include <QString>

namespace bfg_fic {
inline const QString kModulo = QStringLiteral("Funciones generales de ficheros");
}

// Folder part of a path, up to and including its last "/" ("" when it has none).
QString strExtraerRuta(const QString& ruta);
// File-name part of a path, after its last "/".
QString strExtraerFichero(const QString& ruta);
// Joins a folder and a file name with one "/".
QString strComponerRuta(const QString& carpeta, const QString& fichero);

// True when the path (trimmed of blanks) names an existing file.
bool booExisteFichero(const QString& ruta);
// True when the path names an existing folder.
bool booEsDirectorio(const QString& ruta);
// Makes the file writable by its owner again. False when that fails.
bool booDesprotegerFichero(const QString& ruta);
// Deletes exactly the named file (no wildcards), read-only or not. False when that fails.
bool booBorrarFichero(const QString& ruta);
// Copies a file over the target. A failure shows a box and gives false. A target in the data
// folder follows the rule of its writes (rt::guardWrite).
bool booCopiarFichero(const QString& origen, const QString& destino);

QString strDirectorioWindows();
QString strDirectorioSystem();

// Makes one folder. False when that fails (also when it exists already).
bool booCrearDirectorio(const QString& carpeta);
// Makes every missing folder of a path, level by level. False when a level can neither be
// found nor made.
bool booCrearRuta(const QString& ruta);

// True when both files hold the same bytes: lengths first, then blocks of 5000 bytes up to the
// first block that differs. A file that cannot be read shows its box ("Comparar Ficheros").
bool booCompararFicheros(const QString& primero, const QString& segundo);
// Makes one folder; any failure (it exists, its parent is missing) is ignored.
void CrearDirectorio(const QString& carpeta);
// The file name of a path without its extension: "/datos/TESVA_BDE.MDB" gives "TESVA_BDE",
// "A.B.C" gives "A.B", a name starting with its only "." gives "".
QString strExtraerNombre(const QString& ruta);

// The work files that a restore (and a save of a backup) makes in its folder and removes when
// it ends: the backup manager's (".KDV_" and six letters or digits, or a work file of one of
// them) and the data conversion's temporary databases ("_$$", one to four hexadecimal digits,
// ".TMP"), with what the data layer keeps beside a database it opens. True for such a name.
bool booEsTrabajoDeRecuperacion(const QString& nombre);
// Removes from the folder those work files that no running copy holds: those a stopped run left.
// While a running restore or save holds the folder, nothing is removed.
void BorrarTrabajosDeRecuperacion(const QString& carpeta);
// The work files a save of a backup makes in the temporary folder (".KDV_" and six letters or
// digits): a running save holds the folder while they live. Removes from the temporary folder
// those that no running copy holds: those a stopped save left. Nothing else there is touched.
void BorrarTrabajosDeCopia();
