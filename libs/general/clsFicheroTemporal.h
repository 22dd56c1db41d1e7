#pragma once
// A temporary file name of the caller's own: folder, the first three characters of the
// prefix, a hexadecimal number and ".TMP". With index 0 the empty file is created, so the
// name is reserved on disk; the object remembers the name until it is deleted or replaced.
#include <QString>
#include <optional>

class clsFicheroTemporal {
public:
    clsFicheroTemporal() { Limpiar(); }

    // Deletes the held file (a failure is ignored) and forgets its name.
    void Borrar();
    bool booCreado() const { return m_booCreado; }
    // Creates the held file again, empty.
    bool booReCrear();
    // A new name (and with index 0 its empty file); "" when it cannot be made.
    QString strCrear(const QString& p_strPath = {}, const std::optional<QString>& p_strPrefijo = {},
                     std::optional<int> p_intIndice = {});
    QString strNF_Temporal() const { return m_booCreado ? m_strNF_Temporal : QString(); }
    void strPath(const QString& p_strPath) { m_strPath = p_strPath; }
    QString strPath() const { return m_strPath; }

private:
    void Limpiar();

    bool m_booCreado = false;
    QString m_strNF_Temporal;
    QString m_strPath;
};

namespace general {
// The temporary-name service: folder + first three characters of the prefix + the number
// in upper-case hexadecimal (1 to 4 digits) + ".TMP". With index 0 a number whose file does
// not exist is chosen and the empty file is created ("" when no file can be created);
// otherwise the low 16 bits of the index are the number and nothing is created.
QString nombreTemporal(const QString& folder, const QString& prefix, int index);
} // namespace general
