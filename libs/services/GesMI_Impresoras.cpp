/*
 * Answers which printers are installed and which is the default, from the printing system or from
 * process-wide replacements.
 */
#include "GesMI_Impresoras.h"

#include "printer/PrintSystem.h"

namespace GesMI {

namespace {
std::function<QStringList()> g_nombres;
std::function<QString()> g_predeterminada;
} // namespace

QStringList Impresoras::nombres()
{
    return g_nombres ? g_nombres() : prn::printSystem().printers().names;
}

QString Impresoras::predeterminada()
{
    return g_predeterminada ? g_predeterminada() : prn::printSystem().printers().defaultName;
}

// Each answer is replaced separately; an empty function brings back the printing system's own.
void Impresoras::fijar(std::function<QStringList()> nombres, std::function<QString()> predeterminada)
{
    g_nombres = std::move(nombres);
    g_predeterminada = std::move(predeterminada);
}

} // namespace GesMI
