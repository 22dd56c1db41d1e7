#pragma once
// MD5 message digest (RFC 1321) of files and texts, as 32 upper-case hexadecimal digits.
// File digests may put a 64-byte key block in front of the file's bytes and may leave a
// trailing mark of a given length out of the digest, handing it back as text.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

class clsMD5 {
public:
    // Longest input, key block included: its bit count must fit in 32 signed bits.
    static constexpr std::int64_t kMaxBytes = 268435455;
    static constexpr int kKeyBlock = 64;
    static constexpr int kMaxMark = 64;

    clsMD5() { MD5Init(); }

    QString strMarcaFichero() const { return m_mark; }
    std::int16_t intError() const { return m_error; }
    QString strError() const;
    bool booProcesoOK() const { return m_error == 0; }
    QString RegisterA() const { return signedText(m_state[0]); }
    QString RegisterB() const { return signedText(m_state[1]); }
    QString RegisterC() const { return signedText(m_state[2]); }
    QString RegisterD() const { return signedText(m_state[3]); }

    // Digest of the file without its last p_lngLongitudMarca bytes, preceded by the key block
    // of p_strClave when one is given. Failures go to intError (test booProcesoOK).
    QString DigestFileToHexStr(const QString& FileName, std::int32_t p_lngLongitudMarca,
                               const std::optional<QString>& p_strClave = std::nullopt);
    // Digest of a text taken as Windows-1252 bytes.
    QString DigestStrToHexStr(const QString& SourceString);
    QString GetValues() const;
    void MD5Init();
    void MD5Final();
    void MD5Update(std::int32_t InputLen, const std::uint8_t* InputBuffer);
    void MD5Update(const QByteArray& bytes)
    {
        MD5Update(std::int32_t(bytes.size()), reinterpret_cast<const std::uint8_t*>(bytes.constData()));
    }
    // value rotated left by bits modulo 32; both arguments take the new values.
    static std::uint32_t LongLeftRotate(std::uint32_t& value, std::int32_t& bits);

    // The 64-byte key block of a key text (blank-padded, cut at 64 characters).
    static QByteArray keyBlock(const QString& key);

private:
    static QString signedText(std::uint32_t v) { return QString::number(std::int32_t(v)); }
    void transform(const std::uint8_t* block);

    std::uint32_t m_state[4] = {};
    std::uint8_t m_buffer[64] = {};
    std::int32_t m_count = 0;  // bytes digested so far
    std::int16_t m_error = 0;
    QString m_mark;
};
