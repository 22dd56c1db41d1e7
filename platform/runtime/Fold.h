#pragma once
// The folding comparison of texts that the program orders names by (the database's collation
// and the lists alike): case and accents do not count, Ñ is a letter of its own right after N
// (…PENA, PEÑA, PEO), anything else by its upper-case code point.
#include <QString>
#include <cstdint>

namespace rt {

// The weight one code point is compared by.
std::uint32_t foldWeight(char32_t c);
// Negative, zero or positive as `a` orders before, with or after `b`.
int foldCompare(const QString& a, const QString& b);
// The same over UTF-8 texts of the given byte lengths.
int foldCompareUtf8(const unsigned char* a, int na, const unsigned char* b, int nb);

} // namespace rt
