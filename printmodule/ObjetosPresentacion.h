#pragma once
// The object helpers the presentation and the record classes share: creating an object
// with its defaults in a data set, moving one object's field texts of a split record (MAO)
// into a data set, the box-number amounts of a barcode record and the one-line address of
// the diskette labels. Also the four converters from a data-file field text to a memory
// value.
#include "clsgestorObjetos.h"

#include "runtime/Amount.h"
#include "runtime/Collection.h"

#include <QString>
#include <cstdint>

// ---- Field text to memory value (trap nothing) ----------------------------------------------

// True for "S" or "X" (trimmed, any case).
bool booMAO_MEM_Boolean(const QString& p_strTexto);
// The number at the start of the text, rounded halves to even; 0 when there is none.
std::int32_t lngMAO_MEM_Long(const QString& p_strTexto);
// The text trimmed.
QString strMAO_MEM_String(const QString& p_strTexto);
// The amount the text gives with "." or "," as decimal point, rounded to two decimals: the
// digits of a data-file amount field stand as they are ("00000012345" is 12345.00).
rt::Amount curMAO_MEM_Currency(const QString& p_strTexto);

namespace FuncionesEspecialesObjetos {

// The memory type of a property of a kind, as the object manager gives it, read once per
// edition of the manager: vbLong, vbCurrency, vbBoolean or vbString; vbEmpty for a property
// or kind it does not know or a type of no variant (ask the manager itself then).
rt::VarType tipoMemoriaSabido(const clsgestorObjetos& p_GestorObjetos, const QString& p_strObjeto,
                              const QString& p_strPropiedad);
// Creates the object named (trimmed, in capitals) with its defaults and adds it to the data
// set under that key. A name the set holds already: box "Agregar Objeto" and false.
bool booAgregarObjeto(const clsgestorObjetos& p_GestorObjetos, const QString& p_strNombre,
                      rt::Collection& p_colDatos);
// True when the split record holds the object and, in it, the property. Shows nothing.
bool booExistePropiedad(const QString& p_strObjeto, const QString& p_strPropiedad, const rt::Collection& p_MAO);
// Moves each property of the object that the split record carries into the data set's
// object, converted to its memory type; properties it lacks keep their values. A fault on
// one property shows the box "MAO->MEM", the others still move, and the result is false.
bool booMAO_MEM(const clsgestorObjetos& p_GestorObjetos, const rt::Collection& p_MAO, rt::Collection& p_colDatos,
                const QString& p_strObjeto);
// Adds, for each property with a box number, its amount in whole units under "K_" and the
// box number ("" for an amount of 0). A box number present already: box
// "Obtener Importes Especiales", the others still added, false.
bool booObtenerImportesEspeciales(const clsgestorObjetos& p_GestorObjetos, const rt::Collection& p_colDatos,
                                  const QString& p_strObjeto, rt::Collection& p_MAC);
// The longest label address.
inline constexpr int kLimiteDomicilio = 23;
// The address with the part added after the separator when it fits in 23 characters; when
// it does not, cut to 23 (22 when the 23rd is ",") with p_booCortar, else unchanged.
QString strAñadirDomicilio(const QString& p_strDomicilio, const QString& p_strParte, const QString& p_strSeparador,
                           bool p_booCortar);

} // namespace FuncionesEspecialesObjetos
