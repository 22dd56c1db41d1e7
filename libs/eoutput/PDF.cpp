#include "PDF.h"

#include "Compresor.h"
#include "PdfEncoder.h"
#include "runtime/Error.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

#include <QFile>
#include <QFileInfo>

namespace {
constexpr std::int32_t kBitmapFiles = 6553601;  // 100 * 65536 + 1
constexpr int kErrorPercent = 10;
} // namespace

clsPDF::clsPDF()
{
    resetList();
}

clsPDF::~clsPDF()
{
    if (m_generated)
        Borrar();
    m_compressor.reset();
}

void clsPDF::resetList()
{
    m_blockCount = 0;
    m_blocks.assign(1, QString());
    m_counter = 0;
    m_generated = false;
    m_tooManyBlocks = false;
}

void clsPDF::strNF_Origen(const QString& p_strNF)
{
    m_source = rt::trim(p_strNF);
    if (m_source.isEmpty())
        return;
    auto step = [](const std::function<void()>& body) { rt::trap(QStringLiteral("NF_ORIGEN"), body); };
    step([&] { Borrar(); });
    step([&] { m_compressed = clsFicTemporal().strCrear(); });
    m_started = true;
}

void clsPDF::Borrar()
{
    rt::ignoreErrors([&] {
        if (m_started && !m_compressed.isEmpty())
            QFile::remove(m_compressed);
    });
    rt::ignoreErrors([&] {
        if (m_deleteImages)
            for (int i = 0; i < m_blockCount && i < int(m_blocks.size()); ++i) {
                if (!m_blocks[std::size_t(i)].isEmpty())
                    QFile::remove(m_blocks[std::size_t(i)]);
                m_blocks[std::size_t(i)].clear();
            }
    });
    resetList();
}

std::optional<QString> clsPDF::strNF_Bloque(std::int16_t p_intInd) const
{
    if (p_intInd < 1 || p_intInd > m_blockCount || p_intInd > std::int16_t(m_blocks.size()))
        return std::nullopt;
    return m_blocks[std::size_t(p_intInd - 1)];
}

bool clsPDF::booGenerar()
{
    resetList();
    if (!m_started)
        return false;
    try {
        m_compressor = std::make_unique<clsCompresorPkware>();
        if (m_compressor->bPKWCompress(m_source, m_compressed)) {
            if (configureEncoder() && encodeBlocks())
                m_generated = true;
            rt::ignoreErrors([&] { QFile::remove(m_compressed); });
        }
        m_compressor.reset();
        m_counter = 0;
        return m_generated;
    } catch (...) {
        const rt::CaughtError e = rt::currentError();
        rt::showBox(e.description, rt::BoxKind::Information, QStringLiteral("Generar PDF"));
        m_error = 200;
        m_compressor.reset();
        m_counter = 0;
        return false;
    }
}

bool clsPDF::configureEncoder()
{
    try {
        if (pdfenc::PDFSetDimType(0) == 0) {
            m_error = 10;
            return false;
        }
        if (pdfenc::PDFSetRowCol(m_format, 0) == 0) {
            m_error = 20;
            return false;
        }
        if (pdfenc::PDFSetECCPercent(kErrorPercent) == 0) {
            m_error = 30;
            return false;
        }
        return true;
    } catch (...) {
        return false;
    }
}

bool clsPDF::encodeBlocks()
{
    if (!m_started)
        return false;
    bool result = false;
    pdfenc::Record input;
    pdfenc::Record output;
    try {
        pdfenc::MPDFEnable();
        pdfenc::MPDFBlockCount(-1);
        if (m_compressed.isEmpty()) {
            m_error = 40;
        } else {
            // Data that needs more blocks than accepted is refused on its size, unread.
            const std::int32_t porTamano = pdfenc::MPDFBlocksForSize(QFileInfo(m_compressed).size());
            std::int16_t n = 0;
            if (porTamano <= m_maxBlocks) {
                // Counting pass: how many blocks the whole data needs.
                pdfenc::MakeFilenameObject(input, pdfenc::DataRecord, m_compressed);
                pdfenc::PDFEncode(input, 0);
                n = std::int16_t(pdfenc::MPDFQueryBlockCount());
                pdfenc::PDFAbort(input);
            }
            if (porTamano > m_maxBlocks || n > m_maxBlocks) {
                m_error = 30;
                m_tooManyBlocks = true;
            } else {
                int last = pdfenc::MakeFilenameObject(input, pdfenc::DataRecord, m_compressed);
                if (pdfenc::PDFOutputAsDIBFile(kBitmapFiles, 0) == 1) {
                    clsFicTemporal temp;
                    for (std::int16_t i = 1; i <= n; ++i) {
                        m_blockCount = i;
                        m_blocks.resize(std::size_t(i));
                        m_blocks[std::size_t(i - 1)].clear();
                        last = pdfenc::PDFEncode(input, 0);
                        if (last <= 0)
                            break;
                        m_blocks[std::size_t(i - 1)] = temp.strCrear();
                        // Every block's image must be written: a sequence with a block
                        // missing cannot be read back, so any failed image fails the run.
                        std::int32_t value = 0;
                        if (pdfenc::MakeFilenameObject(output, pdfenc::ImageRecord, m_blocks[std::size_t(i - 1)]) != 1
                            || pdfenc::PDFMakeImage(output, value) != 0)
                            break;
                        if (i == n)
                            result = true;
                    }
                }
                if (last < 0)
                    m_error = 20;
            }
        }
    } catch (...) {
        m_error = 200;
        result = false;
    }
    rt::ignoreErrors([&] { pdfenc::PDFAbort(output); });
    rt::ignoreErrors([&] { pdfenc::PDFAbort(input); });
    return result;
}
