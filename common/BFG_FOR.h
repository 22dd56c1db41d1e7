#pragma once
// Number texts: splitting into sign, integer digits and decimal digits, the database number
// form, and amounts from any number text or from fixed-format file fields.
//
// Every procedure traps its own errors: an information box with the error's description,
// titled "Funciones generales de conversión de formatos:" and the procedure's name; the
// failed step has no effect and the procedure goes on with its next one.
#include "runtime/Amount.h"

#include <QString>
#include <cstdint>

// Splits `text` at the last `separator` into sign ("+" or "-"), integer digits without
// leading zeros and decimal digits without trailing zeros ("0" for an empty part).
// "-1.234,50" with "," gives "-", "1234", "5".
void voidTrocearNumero(const QString& text, QString& sign, QString& integerDigits,
                       QString& decimalDigits, const QString& separator);

// Splits a number typed by the user. The decimal separator is "," when the text has one,
// else "." when it has exactly one, else ",". Nothing is trimmed from the digits and an
// absent part stays "": "1.234.567,89" gives "", "1234567", "89".
void booTrocearNumero(const QString& text, QString& sign, QString& integerDigits,
                      QString& decimalDigits);

// Drop trailing / leading "0" characters, keeping at least one character.
QString strEliminarCerosDerecha(const QString& text);
QString strEliminarCerosIzquierda(const QString& text);
// The digits of the text in their order; "0" when there is none.
QString strEliminarCaracteresNoNumericos(const QString& text);

// Amount from its parts; `code` "E" keeps two decimals (rounded half up), any other code none.
rt::Amount curCrearCurrency(const QString& sign, const QString& integerDigits,
                            const QString& decimalDigits, const QString& code);
// The fraction 0.digits rounded half up to `places`, written as a real number text.
QString strRedondearDecimales(const QString& decimalDigits, std::int16_t places);
// base ^ exponent as a real; 0 for a negative exponent.
double lngPotencia(std::int32_t base, std::int16_t exponent);

// The database number form: optional "-", integer digits, and "." with the decimal digits
// when the fraction is not zero. The last non-digit is the decimal separator.
QString strFormalizarValorBaseDatos(const QString& text);
// Any number text to an amount ("E": two decimals rounded half up).
rt::Amount curBAS_VAL(const QString& text, const QString& code);
// Puts `separator` before the last `count` characters, padding with zeros: "5", ".", 2 → "0.05".
QString insertarseparadordecimales(const QString& text, const QString& separator, std::int16_t count);
// A fixed-format file amount ("E": two implied decimals) as a real number.
double curFic_VAL(const QString& text, const QString& code);

// ---- Amounts on screen ------------------------------------------------------------------

// An amount as database text: rounded by `code` ("E" cents, others whole units), then
// "-" for a negative value, integer digits and "." with the decimals when they are not zero.
QString strCurrencyVAL_BAS(rt::Amount amount, const QString& code);
// Sign ("-" kept, anything else dropped), integer and decimal digits as screen text with
// `decimals` decimals (cut, not rounded) and "." thousands marks when asked; "" when the
// number is zero.
QString StrValorPantalla(const QString& sign, const QString& integerDigits, const QString& decimalDigits,
                         std::int16_t decimals, bool thousands);
// Puts `separator` in front of every third character from the right (trimmed text).
QString strIncorporarSeparadoresDeMiles(const QString& text, const QString& separator);
// A database amount text (either decimal separator) as screen text: "1234.5" → "1.234,50";
// "" for an amount that rounds to zero.
QString strCurrencyBAS_PAN(const QString& value, const QString& code);

// The screen text of an amount: "-" in front when negative, "." between groups of three
// digits, "," and two decimals (no decimals with the code "P"); a zero amount gives "".
QString strCurrencyVAL_PAN(rt::Amount importe, const QString& codigo);
