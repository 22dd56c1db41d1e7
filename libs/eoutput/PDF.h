#pragma once
// Barcode images of a data file: the file is compressed and drawn as a Macro PDF417
// sequence, one bitmap file per symbol ("block"), each a temporary "KDV..." file.
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class clsCompresorPkware;

class clsPDF {
public:
    clsPDF();
    ~clsPDF();
    clsPDF(const clsPDF&) = delete;
    clsPDF& operator=(const clsPDF&) = delete;

    bool booBorrarBMPsCreados() const { return m_deleteImages; }
    void booBorrarBMPsCreados(bool v) { m_deleteImages = v; }
    std::int16_t intFormato() const { return m_format; }
    void intFormato(std::int16_t p_intFormato) { m_format = p_intFormato; }
    std::int16_t intNum_Maximo_Bloques() const { return m_maxBlocks; }
    void intNum_Maximo_Bloques(std::int16_t p_intNum_Maximo_Bloques) { m_maxBlocks = p_intNum_Maximo_Bloques; }
    std::int16_t intNum_Bloques() const { return m_blockCount; }
    std::int16_t intError() const { return m_error; }
    std::int16_t intContador() const { return m_counter; }
    void intContador(std::int16_t p_intContador) { m_counter = p_intContador; }
    bool booGenerado() const { return m_generated; }
    // After booGenerar: the data needs more blocks than intNum_Maximo_Bloques allows.
    bool booDemasiadosBloques() const { return m_tooManyBlocks; }
    bool booIniciado() const { return m_started; }

    // Compresses the source and writes one image per block; true when every step succeeded.
    bool booGenerar();
    // Deletes the work files (the images too when booBorrarBMPsCreados) and resets the list.
    void Borrar();
    // Image path of block p_intInd (1 to intNum_Bloques); no value outside that range.
    std::optional<QString> strNF_Bloque(std::int16_t p_intInd) const;
    QString strNF_Origen() const { return m_source; }
    void strNF_Origen(const QString& p_strNF);

private:
    void resetList();
    bool configureEncoder();
    bool encodeBlocks();

    bool m_deleteImages = true;
    std::int16_t m_format = 58;
    std::int16_t m_maxBlocks = 1;
    std::int16_t m_blockCount = 0;
    std::int16_t m_error = 0;
    std::int16_t m_counter = 0;
    bool m_generated = false;
    bool m_tooManyBlocks = false;
    bool m_started = false;
    QString m_source;
    QString m_compressed;
    std::vector<QString> m_blocks;  // index 0 stands for block 1
    std::unique_ptr<clsCompresorPkware> m_compressor;
};
