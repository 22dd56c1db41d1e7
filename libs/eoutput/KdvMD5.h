#pragma once
// The keyed file mark: a last line "Z" + the keyed MD5 of everything before it (32 upper-case
// hexadecimal digits) + CR LF, 35 bytes. The key comes from the settings (see markKey()).
#include "MD5.h"

#include <QString>
#include <cstdint>

namespace eout {
// Length of the mark line.
constexpr int kMarkLength = 35;
// The key that marks are made and checked with: setting [Marca] Clave of TESVA_2003.INI in
// the configuration folder, or the program's own default when the setting is absent.
QString markKey();
// The program's own key, used when the setting is absent or cannot be a key.
QString defaultMarkKey();
} // namespace eout

class clsKdvMD5 {
public:
    static constexpr int kMaxKey = 64;

    clsKdvMD5();

    bool booUtilizarTemporal() const { return m_useTemporary; }
    void booUtilizarTemporal(bool v) { m_useTemporary = v; }
    QString strMarcaFichero() const { return m_mark; }
    QString strMD5() const { return m_md5; }
    // Longer than 64 characters: refused with a message; empty: no key block.
    void strClave(const QString& key);
    QString strFicheroCodificado() const { return m_marked; }
    std::int16_t intError() const { return m_error; }
    bool booClaveIncorrecta() const { return m_error == -2; }
    QString strError() const;
    void MsgBoxError() const;

    // Marks the file (or a temporary copy of it when booUtilizarTemporal is true).
    bool booCodificarFichero(const QString& p_strFichero);
    // Checks the file's last line against the keyed digest of what stands before it.
    bool booDeCodificarFichero(const QString& p_strFichero);

private:
    QString digest(const QString& file, int markLength);

    clsMD5 m_md5er;
    bool m_useTemporary = true;
    QString m_key;
    QString m_mark;
    QString m_md5;
    QString m_marked;
    std::int16_t m_error = 0;
};
