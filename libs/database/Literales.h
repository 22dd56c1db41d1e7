#pragma once
// Values written into statement text: quoted texts and bare numbers.
#include <QString>

namespace literales {

// A quoted text literal: the value between single quotes, every single quote inside doubled.
QString strTexto(const QString& valor);
// The same literal appended to `destino`.
void anadirTexto(QString& destino, const QString& valor);

// True for a plain number: an optional "-", digits, and optionally "." and more digits.
// Only such a value may stand bare in a statement.
bool booNumeroPlano(const QString& valor);

// The value written bare when it is a plain number; otherwise raises 13 with the message
// "Valor no numérico '<valor>'" so that no other text reaches the statement unquoted.
QString strNumero(const QString& valor);

} // namespace literales
