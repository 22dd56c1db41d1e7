#pragma once
// Conversions of property values between their database text (BAS), memory value (MEM) and
// screen text (PAN) forms, with the number and date helpers they rest on.
//
// Screen texts use "," as decimal separator and "." for thousands; database texts use "." as
// decimal point and no thousands marks. Neither depends on the process locale.
//
// Procedures that trap their errors show an information box with the error's description
// and their own title, then go on with their next step.
#include "runtime/Amount.h"
#include "runtime/Variant.h"

#include <QString>
#include <cstdint>

// ---- Separators --------------------------------------------------------------------------

// The decimal separator of screen texts: always ",".
QString strSeparadorDecimal();
// The thousands separator: "." (the other mark than the decimal separator).
QString strSeparadorMiles();

// ---- Number texts -----------------------------------------------------------------------

// Splits a number text into sign ("-" or ""), integer digits and decimal digits ("0" when
// absent) at `separator`; every other non-digit is skipped. When `decimals` > 0 the decimal
// digits are cut (not rounded) to that many.
void SepararNumeroEnPartes(const QString& text, const QString& separator, QString& sign,
                           QString& integerDigits, QString& decimalDigits, std::int16_t decimals);

// Where a minus sign goes in a number grouped by thousands: in front on screen ("-1.234"),
// behind the digits in the SQL manager's texts ("1.234-").
enum class SignoMiles { Delante, Detras };

// Groups the characters by three with the thousands separator; a leading "-" stays in front
// or goes behind the digits as `signo` says: "-1234567" → "-1.234.567" or "1.234.567-".
QString strPonerSeparadoresMiles(const QString& digits, SignoMiles signo);

// True when every character is a digit (true for "").
bool booSoloDigitos(const QString& text);

// ---- Amounts ----------------------------------------------------------------------------

// Amount from sign, integer digits and decimal digits. A part too large for an amount shows
// "Importe demasiado grande", gives 0 and clears *ok.
rt::Amount curFormarCurrency(const QString& sign, const QString& integerDigits,
                             const QString& decimalDigits, bool* ok = nullptr);
// Rounds half away from zero to 0..4 decimals (clamped). On failure gives 0 and clears *ok.
rt::Amount curRedondear(rt::Amount amount, std::int16_t decimals, bool* ok = nullptr);

// ---- Database to memory -----------------------------------------------------------------

// Database text to memory text: trimmed; type "FEC" reads YYYY-MM-DD into DD-MM-YYYY (""
// when no date); otherwise cut to `length` characters when 0 < length < its length.
QString strBAS_MEM(const QString& text, std::int32_t length, const QString& databaseType);
// Database text to whole number (leading-number reading, halves to even); 0 when empty.
std::int32_t lngBAS_MEM(const QString& text, std::int32_t length);
// "YYYY-MM-DD" to "DD-MM-YYYY"; "" when the text is no such date.
QString strBAS_MEM_Fecha(const QString& text);
// "S" (any case, blanks around) is true; anything else false.
bool booBAS_MEM_Boolean(const QString& text);
// Database amount text to an amount rounded to `decimals`. The last "." is the decimal
// point unless the text has a ",", in which case "," is the decimal separator and dots
// are thousands marks.
rt::Amount curBAS_MEM_Currency(const QString& text, std::int32_t decimals);

// ---- Memory to database -----------------------------------------------------------------

// A memory value to its database text, by its type (32-bit integer, amount, text, Boolean).
// Any other type shows "Variable de tipo no tratable '<type code>'" and gives "".
QString strMEM_BAS(const rt::Variant& value, std::int32_t lengthOrDecimals);
// "1234.50": "." decimal point, exactly `decimals` decimals; "" for an amount of zero.
QString strMEM_BAS_Currency(rt::Amount amount, std::int32_t decimals);
// A date text in any accepted screen form to "YYYY-MM-DD"; "" when it is no date.
QString strMEM_BAS_Fecha(const QString& text);

// ---- Screen to memory -------------------------------------------------------------------

// Screen text to a value of memory type "CUR", "LNG", "STR" or "BOO". `text` is trimmed in
// place (and, for amounts with `pointComma`, given "," for a lone "."). Without `sign` a
// negative number becomes 0. When the number cannot be held by its type the conversion
// fails: its box is shown, the result is an empty value and *ok is cleared, so the caller
// keeps the value it had.
rt::Variant varPAN_MEM(QString& text, const QString& memoryType, std::int32_t length,
                       std::int32_t decimals, const QString& genericKind, bool pointComma,
                       bool sign, bool* ok = nullptr);
// Screen text to an amount rounded to `decimals`; "." marks are skipped. On failure gives 0
// and clears *ok.
rt::Amount curPAN_MEM_Currency(const QString& text, std::int32_t decimals, bool* ok = nullptr);
// Screen text to a whole number by the leading-number reading ("." is the decimal point, ","
// ends the number, "2.5" gives 2), except that a number grouped by thousands ("1.234",
// "-12.345.678", "1.234,5": one to three digits, then groups of exactly three behind each
// ".") is read without its marks. A minus sign may stand in front of or behind the digits.
// On failure gives 0 and clears *ok.
std::int32_t lngPAN_MEM(const QString& text, bool* ok = nullptr);
// Screen text to memory text: trimmed; with length > 0 kind "FECHA" and "HORA" normalise,
// any other kind cuts to the length.
QString strPAN_MEM_String(const QString& text, std::int32_t length, const QString& genericKind);
// "True" when the text is "S" (any case, blanks around), else "False".
QString strPAN_MEM_Boolean(const QString& text);
// A text with no "," and exactly one "." gets "," in its place; others are unchanged.
QString strCambiarPuntoPorComa(const QString& text);

// ---- Memory to screen -------------------------------------------------------------------

// A memory value to its screen text, by its type. Any other type shows
// "Variable de tipo no tratable '<type code>'" and gives "".
QString strMEM_PAN(const rt::Variant& value, std::int32_t length, std::int32_t decimals,
                   bool showZero, bool isCode, bool thousands, const QString& genericKind,
                   bool zerosLeft, bool zerosRight);
// An amount as screen text: rounded to 0..4 decimals, "," decimal separator, optional
// thousands marks; "" for zero unless `showZero`.
QString strMEM_PAN_Currency(rt::Amount amount, bool thousands, std::int16_t decimals, bool showZero);
// A whole number as screen text; "" for zero unless `showZero`. A code is written without
// sign, cut to `length` digits or filled with zeros (left first, else right) up to it. With
// thousands marks a negative number shows its sign in front ("-1.234").
QString strLNG_PAN_Long(std::int32_t value, std::int32_t length, bool showZero, bool thousands,
                        bool isCode, bool zerosRight, bool zerosLeft);
// The SQL manager's form, with one fixed-width flag: without sign, cut or zero-filled on the
// left to `length` digits; with thousands marks a negative number has its sign behind
// ("1.234-").
QString strLNG_PAN_Long(std::int32_t value, std::int32_t length, bool showZero, bool thousands,
                        bool fixedWidth);
// A memory text as screen text: trimmed; with length > 0 kind "FECHA"/"HORA" normalise,
// other kinds cut to the length, and a digit-only code shorter than the length is filled
// with zeros (on the left, the right, or both).
QString strMEM_PAN_String(const QString& text, std::int32_t length, const QString& genericKind,
                          bool isCode, bool zerosRight, bool zerosLeft);
// The same without code filling.
QString strMEM_PAN_String(const QString& text, std::int32_t length, const QString& genericKind);
// "S" or "N".
QString strMEM_PAN_Boolean(bool value);

// ---- Dates and times --------------------------------------------------------------------

// Day, month and year of a typed date ("-", "/" or "." between parts, or 6/8 digits
// DDMMYY[YY]); years 0..50 are 2000..2050, 51..99 are 1951..1999.
void DescomponerFecha(const QString& text, std::int32_t& day, std::int32_t& month, std::int32_t& year);
// "D/M/YYYY" read day first, written "DD-MM-YYYY"; "" when it is no calendar date.
QString strFormatoFecha(const QString& text);
// A typed date as "DD-MM-YYYY", or "" when it is no calendar date.
QString strNormalizarFecha(const QString& text);
// Hour, minute and second of a typed time (":" between parts).
void DescomponerHora(const QString& text, std::int32_t& hour, std::int32_t& minute, std::int32_t& second);
// A typed time as "hh:mm:ss", or "" when it is no time of day.
QString strNormalizarHora(const QString& text);
