#pragma once
// Claims the first free name of a numbered series (prefix, code filled with zeros,
// extension) in an existing folder by holding the file open under an exclusive lock.
// The lock is advisory: it keeps apart every holder that claims through this class, in
// this process or another. The file is deleted when the object is released.
#include <QString>
#include <cstdint>
#include <optional>

class clsFicheroUnico {
public:
    clsFicheroUnico() = default;
    ~clsFicheroUnico();
    clsFicheroUnico(const clsFicheroUnico&) = delete;
    clsFicheroUnico& operator=(const clsFicheroUnico&) = delete;

    QString strPrefijo() const { return m_strPrefijo; }
    void strPrefijo(const QString& v) { m_strPrefijo = v; }
    std::int16_t intLongitud() const { return m_intLongitud; }
    void intLongitud(std::int16_t v) { m_intLongitud = v; }
    bool booAbierto() const { return m_booAbierto; }
    // The system's error (errno) of the last claim that failed for another reason than names
    // held by other holders; 0 when it did not.
    int intErrorSistema() const { return m_intErrorSistema; }
    // "dat" is stored as ".dat"; a blank value, "." or a value with a second "." is ignored.
    void strFileExt(const QString& v);
    QString strFileExt() const { return m_strFileExt; }
    // A blank value is ignored; otherwise the folder is stored trimmed, ending in "/".
    void strPath(const QString& v);
    QString strPath() const { return m_strPath; }
    QString strFileName() const { return m_strFileName; }
    QString strCodigo() const { return m_strCodigo; }

    // Claims a name and returns it with its folder; "" when none can be claimed. A name held by
    // another holder, or one this process may not open, is passed over; a folder in which no
    // name can be made (a read-only or full disk) ends the claim at its first name.
    QString strCrear(const std::optional<QString>& p_strPath = {}, const std::optional<QString>& p_strPrefijo = {},
                     std::optional<int> p_intLongitud = {}, const std::optional<QString>& p_strFileExt = {},
                     std::optional<std::int32_t> p_intCodigoInicio = {});
    bool booCerrar();
    // Closes and deletes the claimed file (a file claimed meanwhile by another holder stays).
    bool booBorrar();

private:
    QString m_strPrefijo;
    std::int16_t m_intLongitud = 0;
    QString m_strFileExt;
    QString m_strPath;
    int m_intFichero = -1;
    QString m_strCodigo;
    QString m_strFileName;
    bool m_booAbierto = false;
    int m_intErrorSistema = 0;
};
