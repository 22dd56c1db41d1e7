#pragma once
// Text procedures of the print module: the fold of every data-file line to the host
// character set, the folded text in the OEM code page, the program's version text, the
// extension of a file name and a path shortened to the width of a printed field.
//
// Characters are classified by their code in Windows-1252; a character that page lacks
// counts as "?". Paths are read at "/" and at "\".
#include <QString>
#include <array>
#include <cstdint>

namespace GesMI {
class clsGestorParametros;
}

namespace TextosHost {

// The fold as a table: the Windows-1252 code each code 0 to 255 becomes.
const std::array<std::uint8_t, 256>& tablaHost();

// Folds the text in place, character by character, keeping its length: capitals without
// accents, digits, blank, a fixed set of signs and Ñ. False after a fault (its box
// "booConvertir_Cadena_HOST" shown) or when the length changed.
bool booConvertir_Cadena_HOST(QString& p_strCadena);
// Folds the text in place and gives it in the OEM code page (only Ñ differs); "" when the
// fold failed.
QString strCadena_HOST_OEM(QString& p_strCadena);

// The program's version numbers.
struct Version {
    int intMayor = 0;
    int intMenor = 0;
    int intRevision = 0;
};
// The version this program was built as.
Version versionPrograma();

// "V" major "." minor ["." revision when above 0] " " ("1" with the flag KDV set, else "2")
// ["-" suffix when the suffix is not blank]: "V1.0 1-2003", "V1.0.7 2-2003". A flag that
// cannot be read leaves the digit out.
QString strVersion(GesMI::clsGestorParametros& p_Parametros, const QString& p_strSufijo,
                   const Version& p_Version = versionPrograma());

// The text after the last "." of the file name ("" when the name ends with "." or the path
// with a separator; the whole name when it has no "."). A fault shows the box
// "Funciones generales de ficheros:strExtraerRuta" and gives "".
QString strExtraerExtension(const QString& p_strRuta);

// The path shortened to p_lngAncho characters: first part, "\..." (or "/..." for a path
// written with "/") and the end of the path; the file name alone when that does not fit;
// p_lngAncho "#" when the file name itself is wider. An empty path raises.
QString strAcortarRuta(const QString& p_strRuta, std::int32_t p_lngAncho);

} // namespace TextosHost
