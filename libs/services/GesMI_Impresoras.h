#pragma once
// The installed printers as the print module's parameters and their window see them.
#include <QString>
#include <QStringList>
#include <functional>

namespace GesMI {

// Installed printers and the default one, as the printing system reports them.
struct Impresoras {
    static QStringList nombres();
    static QString predeterminada();
    // Tests replace the printing system with fixed answers.
    static void fijar(std::function<QStringList()> nombres, std::function<QString()> predeterminada);
};

} // namespace GesMI
