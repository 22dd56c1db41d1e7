#pragma once
// The floor of the print module's diskette run: the least code that applies the run's rules
// to each line of a data file of one declarant (records "1", "8" and "2") and writes the
// same diskette lines. Each line is read as bytes, folded to the host character set with
// the print module's own table, cut by its layout of F_ENT.TXT into fields at positions
// worked out once, checked field by field with the file processor's content checks, and a
// perceptor is checked with the same rules of form 188 (the NIF validator, the words of the
// name, the province, modality, signs, amounts, rounding and accrual year) on plain values,
// without keyed collections; its totals are added and compared with the summary at the end.
// The declarant's line gets its origin, support and seal; a perceptor's accrual year of the
// fiscal year becomes "0000".
#include <QByteArray>
#include <QString>
#include <vector>

namespace escala {

// One field of a layout: its 0-based start and length in the line.
struct CampoSuelo {
    QByteArray nombre;
    int desde = 0;
    int longitud = 0;
    bool numerico = false;
    bool obligatorio = false;
    bool defineTipo = false;
    QByteArray constante;
};

struct DisposicionSuelo {
    QByteArray nombre;
    std::vector<CampoSuelo> campos;
    // The field of that name, or nullptr.
    const CampoSuelo* campo(const char* p_strNombre) const;
};

// The layouts of a layout file (Windows-1252, one field a line: layout|counter|name|type|
// length|constant|defines the type|description|mandatory|...), fields laid end to end.
std::vector<DisposicionSuelo> leerDisposiciones(const QString& p_strFichero);

// The layout of record type p_strTipo, or nullptr.
const DisposicionSuelo* disposicion(const std::vector<DisposicionSuelo>& p_Lista, const char* p_strTipo);

struct ResultadoSuelo {
    bool ok = false;
    long lineas = 0;
    QString motivo;  // why a line was refused
};

// The floor's run: the data file into the diskette file `p_strDestino`, with the origin and
// the seal that the declarant's line receives, on the layouts of the program folder's
// _PRN/F_ENT.TXT.
ResultadoSuelo sueloModulo(const QString& p_strDatos, const QString& p_strDestino, const QByteArray& p_strOrigen,
                           const QByteArray& p_strSello, const QString& p_strCarpetaPrograma);

} // namespace escala
