#pragma once
// Text and number helpers of the language runtime, fixed and independent of the process locale.
#include "Amount.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace rt {

// Trimming removes spaces (U+0020) only, never tabs or other white space.
QString trim(const QString& s);
// The same, as a view into the text.
QStringView trimView(QStringView s);
// The value of a text of digits alone, at most `significant` of them after its leading zeros;
// false for an empty text or one with any other character.
bool plainDigits(QStringView s, int significant, std::int64_t& value);
QString ltrim(const QString& s);
QString rtrim(const QString& s);
// Upper case as the runtime does it (á → Á, ñ → Ñ).
inline QString ucase(const QString& s) { return s.toUpper(); }
inline QString lcase(const QString& s) { return s.toLower(); }
// 1-based Mid/Left/Right that never fail on short texts.
QString mid(const QString& s, int start, int length = -1);
QString left(const QString& s, int n);
QString right(const QString& s, int n);
// 1-based position of `what` in `s` from `start`, 0 when absent (exact comparison).
int instr(const QString& s, const QString& what, int start = 1);

// The leading-number reader: blanks (space, tab, line feed) are skipped anywhere, an optional
// sign, digits, "." decimal point and an exponent (E or D followed by digits); reading stops
// at the first character that cannot continue the number. "1 2" → 12, "12.5abc" → 12.5, "" → 0.
double val(const QString& s);

// Round to the nearest whole number, halves to the even neighbour.
double roundHalfEven(double v);
// The runtime's whole-number conversions: halves to even; out of range raises 6.
std::int32_t clng(double v);
std::int16_t cint(double v);
// From text: the text must be a number ("." decimal point, optional sign and blanks), else
// raises 13; then as above. "2.5" → 2, "3.5" → 4.
std::int32_t clng(const QString& s);
std::int16_t cint(const QString& s);
// A real from a number text ("." decimal point); raises 13 when the text is not a number.
double cdbl(const QString& s);
// An amount from a number text ("." decimal point); raises 13 / 6.
Amount ccur(const QString& s);
// True when the text is a number as the conversions above accept it.
bool isNumeric(const QString& s);

// Number patterns of the runtime's Format: "0" digit, "#" optional digit, "." decimal point,
// "," thousands grouping; the output always uses "." for decimals and "," for thousands, halves
// away from zero. Examples: format(1.5, "#0.0000") → "1.5000", format(0.25, "#.##") → ".25".
QString formatNumber(double v, const QString& pattern);
QString formatNumber(Amount v, const QString& pattern);

// Code pages. ANSI is Windows-1252 and OEM is CP850; a character a page lacks becomes "?".
QByteArray toAnsi(const QString& s);
// The same bytes written at `d`, which has room for s.size() of them.
void toAnsi(const QString& s, char* d);
QString fromAnsi(const QByteArray& b);
QByteArray toOem(const QString& s);
QString fromOem(const QByteArray& b);
// One character's byte in the page, or -1 when the page lacks it.
int ansiByte(QChar c);
// True when the page has a byte for every character of s.
bool fitsAnsi(const QString& s);
int oemByte(QChar c);

} // namespace rt
