#pragma once
// A field format: the input and display rules of a bound control (kind of value, length,
// decimals, sign, thousands marks, zero filling of codes, upper case, accepted and refused
// characters), loaded from one row of INTERFACES_PAN_FORMATOS.
#include "runtime/Collection.h"

#include <QString>
#include <cstdint>

class clsFormato : public rt::Object {
public:
    QString strFormato;
    QString strFormatoGenerico;
    bool booSigno = true;
    bool booSeparadoresMiles = false;
    std::int32_t lngNumeroMaximoDigitos = 0;
    bool booCerosIZQ = false;
    bool booCerosDER = false;
    bool booCualquierCaracter = true;
    bool booAlfabeticos = false;
    bool booDigitos = false;
    bool booEspacios = false;
    QString strOtrosCaracteres;
    QString strProhibidos;
    std::int32_t lngLongitud = 0;
    std::int32_t lngDecimales = 0;
    bool booPuntoComa = false;
    bool booMostrarCero = false;
    bool booMayusculas = false;

    // Fills the format from a row keyed by column name. False when a step failed (box
    // "Cargar"); the boxes about the row's content do not make it false.
    bool booCargar(rt::Collection& p_Valores);
};
using clsFormatoRef = std::shared_ptr<clsFormato>;
