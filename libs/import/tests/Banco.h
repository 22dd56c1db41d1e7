#pragma once
// What the import tests share: a scratch program and data folder with the shipped rules
// database and input layouts, data-file records built from those layouts, and an importer
// that records every call and answers as the host does.
#include "ProcesoImportacion.h"
#include "clsGesImportacion.h"

#include "runtime/Collection.h"
#include "testing/TestFolders.h"

#include <QByteArray>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

namespace banco {

// The built program folder (rules database, ModImp/_PRN/F_ENT.TXT).
QString carpetaPrograma();
QString ficheroFormatos();
QString baseReglas();

// A record of layout `tipo` ("1" declarant, "2" perceptor, "3" expenses): fixed values,
// zeros in numeric fields, blanks elsewhere, then the given fields by name.
QString registro(const QString& tipo, const QMap<QString, QString>& campos = {});
QString declarante(const QString& nif, const QString& nombre = QStringLiteral("EMPRESA SA"));
QString perceptor(const QString& nifDeclarante, const QString& nifPerceptor,
                  const QString& nombre = QStringLiteral("PERCEPTOR UNO"));

struct Llamada {
    explicit Llamada(QString m, QString o = {}, QStringList d = {})
        : miembro(std::move(m)), objeto(std::move(o)), datos(std::move(d)) {}
    QString miembro;
    QString objeto;
    QStringList datos;  // entity names of the data collection, in order
    QString clave, padre, siguiente;
    bool reemplazar = false, importable = false;
};

// Answers as the host does: a declarant without NIF or name is rejected and rejects the rest
// of the file; a declarant already held is reported as existing; stores go to memory.
class ImportadorPrueba : public IImportador {
public:
    bool identificarTodo = false;  // booIdentificarRegistrosEspeciales answers True
    bool siguienteTratadoEn = false;
    int fallarEnGrupo = 0;          // booImportar raises at that call (1-based)
    int almacenPerdidoEnGrupo = 0;  // from that call on (1-based), the host's stores came to nothing
    int textosPorGrupo = 0;
    QSet<QString> existentes;       // NIFs of declarants held
    QSet<QString> perceptoresTenidos;  // NIFs of perceptors held: their store is refused
    std::vector<Llamada> llamadas;
    QStringList almacenados;        // "DECLARANTE:nif", "PERCEPTOR:nif"
    QStringList perceptoresBorrados;
    bool rechazarTodo = false;
    int validaciones = 0;

    void AntesDeImportar() override;
    void DespuesDeImportar() override;
    void AnularImportacion() override;
    QString strFalloImportacion() const override { return falloAlmacen; }
    QString falloAlmacen;
    QString motivoAlmacenPerdido = QStringLiteral("El disco está lleno.");
    void AgregarNoImportable(const QString& t, const QString& e, const QString& c, const QString& p,
                             clsGesImportacion&) override;
    bool booIdentificarRegistrosEspeciales(const QString&, QString&, bool, const QString&) override
    {
        return identificarTodo;
    }
    bool booImportar(rt::Collection& datos, const QString& objeto, rt::Collection& siguientes, QString& entidadSig,
                     bool& siguienteTratado, bool reemplazar, bool importable, rt::Collection& errores) override;
    bool booRechazarTodo() const override { return rechazarTodo; }
    void setBooRechazarTodo(bool b) override { rechazarTodo = b; }
    bool booValidar(rt::Collection& datos, const QString& objeto, clsGesImportacion&, const QString& clave,
                    const QString& padre, bool& rechazar, bool& existe) override;

    QStringList miembros() const;
};

// A manager loaded from the shipped rules, with the standard format and a list of held
// declarants, and a processing over it with a silent progress model.
struct Entorno {
    rt::testing::ScratchFolders carpetas;
    std::shared_ptr<ImportadorPrueba> importador = std::make_shared<ImportadorPrueba>();
    std::unique_ptr<clsGesImportacion> gestor;
    std::unique_ptr<importacion::ProcesoImportacion> proceso;

    // A manager in the language "C" (Castilian) or "E" (Basque).
    explicit Entorno(const QString& idioma = QStringLiteral("C"));
    // Writes the data file and reads it with the given ticks (declarant, perceptor, expenses).
    void procesar(const QByteArray& contenido, std::vector<int> ticks = {1, 1, 1});
    QString fichero() const { return carpetas.file(QStringLiteral("datos.txt")); }
    QByteArray log() const;
    QStringList razones() const;  // every "* reason" of the log, in order
    importacion::FilaProceso& fila(int r) { return proceso->filas[std::size_t(r)]; }
};

QByteArray lineas(const QStringList& l, const char* fin = "\r\n");

} // namespace banco
