#pragma once
// The work of the import wizard apart from its widgets: the choices of step 0, the reading of
// the data file (step 1: recognition, entity, keys, the host's checks, counters, record grids
// and the rejected-records log) and the import of the accepted groups (step 3). The window
// shows what this holds; tests drive it directly.
#include "Entidades.h"
#include "GruposAceptados.h"

#include "runtime/Collection.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class clsGesImportacion;
class ModeloAvance;

namespace importacion {

// The record grid of one entity row: headings and widths of up to 100 columns, and up to 500
// accepted records.
struct Rejilla {
    static constexpr int kColumnas = 100;
    static constexpr int kMaxFilas = 500;
    QStringList cabeceras;        // kColumnas headings
    std::vector<int> anchos;      // twips; 0 hides a column
    std::vector<bool> derecha;    // right-aligned (numeric) columns
    std::vector<QStringList> filas;  // the records, each one text per field
    bool conHueco = true;         // the blank row left by the set-up is still there
    int lngFilas() const { return 1 + int(filas.size()) + (conHueco ? 1 : 0); }
};

struct FilaProceso {
    clsEntidadRef entidad;
    std::int32_t procesados = 0, correctos = 0, erroneos = 0, rechazados = 0;
    Rejilla rejilla;
};

// A record of the data file that the import did not store: where it stands in the file, what
// it is, and why.
struct NoImportado {
    std::int64_t linea = 0;  // its line in the file, from 1
    QString entidad;         // the description of its entity; "" for a line of none
    QString nombreEntidad;   // that entity's name
    QString nif;
    QString nombre;
    QStringList razones;
};

// The line of the file of each accepted group, by the group's position (from 0; line 0: a group
// that comes from no line, such as a row of the program's lists). Accepted lines mostly follow
// one another: they are kept as runs of consecutive lines, so that memory stays flat however
// many records the file holds.
class LineasGrupos {
public:
    void clear();
    // The line of the next group.
    void agregar(std::int64_t linea);
    // The line of the group at `posicion`; 0 for one that came from no line or was never added.
    std::int64_t linea(std::size_t posicion) const;
    std::size_t tramos() const { return m_tramos.size(); }

private:
    struct Tramo {
        std::size_t desde;   // the position of its first group
        std::int64_t linea;  // that group's line; the next groups of the run on the next lines
    };
    std::vector<Tramo> m_tramos;
    std::size_t m_total = 0;
};

// Thousands grouped by threes with the thousands point of the program's screen texts, the
// separator of both its languages ("2.017", "1.234.567"), whatever the process locale.
QString strAgrupado(std::int64_t n);

// Whether a field (one 13-item description of the file processor) shows in a grid.
bool booCampoMostrable(const rt::Collection& p_colCampo);

class ProcesoImportacion {
public:
    explicit ProcesoImportacion(clsGesImportacion& gestor);

    // Choices of step 0, one entry per entity of the manager in its order.
    std::vector<int> chkDatos;        // 1 ticked
    std::vector<int> cboDatos;        // chosen list entry (0-based), -1 none
    QString strFichero;
    bool booAscii = false;            // character set "ASCII" (else "ANSI")
    int intFormato = -1;              // entry of the format list (0-based)
    // The chosen entry is the custom format (the last one, when the manager holds one).
    bool booFormatoPersonalizadoSeleccionado() const;
    bool booListaHabilitada(int fila) const;
    std::int32_t lngEntidadesSeleccionadas() const;
    bool booEntidadSeleccionada(const QString& nombre) const;

    // Results of step 1.
    std::vector<FilaProceso> filas;
    std::int32_t lngRechazadosOtros = 0;  // every rejected line of the file
    GruposAceptados colDatos;             // accepted groups (clsDatoImp) under their keys
    bool booRetenedorExistente = false;
    bool booHayImportables = false;
    bool booHayErrores = false;
    bool booFallo = false;
    QString strFicheroLog;
    // The records not stored, rejected by the processing or refused by the host at the import,
    // in that order: the first kMaxLog of them, and how many there were.
    std::vector<NoImportado> noImportados;
    std::int64_t lngRegistrosNoImportados = 0;
    // How many of them are of an entity (by its name; "" for the lines of none).
    std::int64_t lngNoImportadosDe(const QString& nombreEntidad) const;
    // "Perceptor · 12345678Z · NAME": what the record is, as far as it says.
    static QString strIdentidad(const NoImportado& r);
    // "Línea 7 · Perceptor · 12345678Z · NAME: reason", in the manager's language.
    QString strNoImportado(const NoImportado& r) const;
    // Set up the rows of the ticked entities, then read the file.
    void CargarEntidadesProceso();
    void ProcesarFichero(bool booFormatoPersonalizado);

    // Step 3: hands every accepted group to the host; the texts it returns end in `lstErrores`
    // (500 at most). Replace mode when a declarant exists and `reemplazar` is chosen.
    static constexpr int kMaxTextos = 500;
    void RealizarImportacion(bool reemplazar, QStringList& lstErrores);
    // The groups of an entity that the last import step stored: the host answered True and
    // with no text for the user.
    std::int32_t lngImportados(const QString& entidad) const;
    // The groups of an entity that the host refused to store (answered False or failed).
    std::int32_t lngNoImportados(const QString& entidad) const;
    // The last import step stored nothing: its stores failed as a whole (the host's reason),
    // or a group kept by the processing could not be read back. Nothing counts as imported,
    // and only the records the processing rejected stay named.
    bool booImportacionFallida = false;
    QString strFalloImportacion;

    // Seams for the window: the progress window, and what runs between two lines.
    std::function<std::unique_ptr<ModeloAvance>()> fabricaAvance;
    std::function<void()> eventos;
    // Called after each line with the bytes read and the file's size.
    std::function<void(std::int64_t leidos, std::int64_t total)> progreso;

    static constexpr int kMaxLog = 500;
    // Ends a logged line that was longer than its record.
    static constexpr const char* kMarcaCortada = "[...]";

private:
    struct Formato;
    // The record's entry in the log: its line (`linea`, as far as `largo` goes when that is more
    // than 0), what it is and its reasons; nothing once the log holds kMaxLog entries.
    void GrabarRechazado(const NoImportado& r, const QString& linea, std::int32_t largo);
    // The line's entity (by its layout) with the NIF and name its record carries.
    NoImportado identificar(std::int64_t numero, const QString& tipo, const QString& linea);
    // A record not stored: logged, counted and kept among the first kMaxLog.
    void anotarNoImportado(NoImportado r, const QString& linea, std::int32_t largo);
    // `erroneos`: the faults of the record's numeric fields, which reject it.
    void TratarRegistro(FilaProceso& fila, const QString& linea, const QString& tipo, Formato& fmt,
                        QStringList& razones, const QStringList& erroneos, std::int32_t& contador,
                        rt::Collection& claves);
    bool booAsociarDatos(rt::Collection& datos, const clsEntidad& entidad, const rt::CollectionRef& campos,
                         rt::Collection& claves);
    void ConfigurarGrid(Rejilla& rejilla, const clsEntidad& entidad);
    void AgregarRegistroGrid(const QString& linea, const QString& tipo, Rejilla& rejilla);
    void ObtenerDatosImportacion(rt::Collection& datos, const clsDatoImp& grupo);
    rt::CollectionRef descripcionCampos(const QString& tipo);
    void avanzarEventos();
    // The reason of a spool of the temporary folder that failed, in the manager's language.
    QString strFalloTemporal(bool leyendo) const;

    clsGesImportacion& m_gestor;
    std::shared_ptr<Formato> m_fmt;
    std::map<QString, std::int32_t> m_importados;
    std::map<QString, std::int32_t> m_rechazados;
    // The line of the file of each accepted group, by its position in colDatos.
    LineasGrupos m_lineaGrupo;
    std::int64_t m_lineaActual = 0;
    std::int32_t m_entradasLog = 0;
    std::map<QString, std::int64_t> m_noImportadosDe;
    // Set when a record could not be kept in the temporary folder: the reading stops there.
    QString m_falloTemporal;
};

} // namespace importacion
