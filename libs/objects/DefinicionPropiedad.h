#pragma once
// One row of table OBJETOS as the object manager keeps it: a Collection of the 22 column
// values, unkeyed, in the order of clsgestorObjetos::Campos(). The positions below are the
// layout every getter reads.
#include "runtime/Collection.h"

namespace objetos::col {

inline constexpr int OBJETO = 1;
inline constexpr int ORDEN = 2;
inline constexpr int CAMPO = 3;
inline constexpr int DES_CAS = 4;
inline constexpr int DES_EUS = 5;
inline constexpr int TIPO = 6;
inline constexpr int OBLIGATORIO = 7;
inline constexpr int VAL_DEF = 8;
inline constexpr int NUM = 9;
inline constexpr int TAG = 10;
inline constexpr int CONTADOR = 11;
inline constexpr int PARTIDA = 12;
inline constexpr int SUBPARTIDA = 13;
inline constexpr int TIPO_DATO = 14;
inline constexpr int DECIMALES = 15;
inline constexpr int TIPO_EXT = 16;
inline constexpr int LON_EXT = 17;
inline constexpr int TIPO_SAL = 18;
inline constexpr int LON_SAL = 19;
inline constexpr int ADMITE_NEG = 20;
inline constexpr int CONTADOR_ALTERNATIVO = 21;
inline constexpr int MODALIDAD = 22;
inline constexpr int NUMERO_COLUMNAS = 22;

// The column names in layout order.
inline constexpr const char* nombres[NUMERO_COLUMNAS] = {
    "OBJETO", "ORDEN", "CAMPO", "DES_CAS", "DES_EUS", "TIPO", "OBLIGATORIO", "VAL_DEF",
    "NUM", "TAG", "CONTADOR", "PARTIDA", "SUBPARTIDA", "TIPO_DATO", "DECIMALES", "TIPO_EXT",
    "LON_EXT", "TIPO_SAL", "LON_SAL", "ADMITE_NEG", "CONTADOR_ALTERNATIVO", "MODALIDAD"};

} // namespace objetos::col

using DefinicionPropiedad = rt::Collection;
