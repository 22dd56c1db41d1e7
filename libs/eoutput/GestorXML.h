#pragma once
// The Internet filing file: an envelope ENVIO with a stamp section carrying the keyed digest
// of the content, a header section, one block per declaration and the declarations' records,
// laid out by the layout file F_XML.TXT; copied to strKDVNET and packed into a zip archive.
#include "runtime/Collection.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// One element of the layout.
class clsCampo_XML {
public:
    QString strNombre;
    std::int32_t lngContador = 0;
    QString strVDefecto;
    QString strObjeto;
    QString strPropiedad;
    bool booImprimible = false;
    bool booTratable = false;
    QString strFTO_XML;
    std::int32_t lngLongitud = 0;
};

class clsGestor_XML {
public:
    clsGestor_XML();
    // Removes the work file of a file that was never written.
    ~clsGestor_XML();
    clsGestor_XML(const clsGestor_XML&) = delete;
    clsGestor_XML& operator=(const clsGestor_XML&) = delete;

    bool booDesarrollo = false;
    std::int32_t lngMaxDeclaraciones = 100;
    std::int32_t lngMaxTamaño = 10000;
    QString strNomRegistroP = QStringLiteral("RP");
    QString strCodigoError;  // "E1" too many blocks, "E2" archive too large
    QString strKDVNET;
    // The clock of the creation date and time (FCREAC, HCREAC); now when unset.
    std::function<QDateTime()> reloj;

    // Loads the layout file once; false when it cannot be read or repeats a section name.
    bool booCargarFormato(const QString& p_strNF);
    // Appends one declaration block: its elements from p_Datos (keys "K_" + counter) and its
    // record lines.
    void AddDeclaracion(const rt::Collection& p_Datos, const QStringList& p_colPDF, bool p_booPresentador);
    // The same with the records handed one at a time, each written as it comes:
    // p_siguienteRegistro gives the next record and returns false after the last.
    void AddDeclaracionPorRegistros(const rt::Collection& p_Datos,
                                    const std::function<bool(QString&)>& p_siguienteRegistro, bool p_booPresentador);
    // Writes the file, its copy at strKDVNET and the archive p_strFichero.
    bool booGenerarFichero(const QString& p_strFichero, const rt::Collection& p_colDatos, bool p_booPresentador);

    // The layout as loaded (for callers that inspect it).
    const std::vector<clsCampo_XML>* seccion(const QString& name) const;

private:
    class Output;
    QStringList sectionLines(const QString& name, const rt::Collection* data, bool fieldForm,
                             const std::optional<QString>& digest);
    bool writeSection(Output& out, const QString& name, const rt::Collection* data, bool fieldForm,
                      const std::optional<QString>& digest = std::nullopt);
    bool envelope(const QString& content, const QString& output, QStringList& workFiles);

    QHash<QString, std::vector<clsCampo_XML>> m_sections;  // by upper-cased name
    // Each block's record lines, already in their final form, lie in the work file
    // m_records between these two offsets.
    struct Bloque {
        qint64 desde = 0;
        qint64 hasta = 0;
    };
    std::vector<Bloque> m_blocks;
    QString m_body;
    QString m_records;
    bool m_bodyFailed = false;
};

namespace eout::xml {
// Every control character but tab, LF and CR (which XML cannot carry, not even as a
// reference) made one blank, so that fixed-width text keeps its width.
QString blankControls(const QString& text);
// Splits one layout line into its (at least ten) items.
QStringList layoutItems(const QString& line);
// Appends the bytes of `source` to `target`; false (after a box) when anything failed.
bool appendFile(const QString& target, const QString& source);
} // namespace eout::xml
