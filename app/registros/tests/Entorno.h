#pragma once
// A started program over copies of the shipped program folder (read database, data and
// network databases, record layouts), installed locally in a scratch tree: the record
// classes and windows run on it as in the program.
#include "Arranque.h"
#include "ClsConfInstalacion.h"
#include "TESVA_MAIN.h"
#include "testing/TestFolders.h"

#include <QProcessEnvironment>
#include <QString>
#include <memory>

namespace regtest {

class SoloLocal : public IDialogosInstalacion {
public:
    bool booPreguntarRed() override { return false; }
    std::optional<QString> strPreguntarCarpeta() override { return std::nullopt; }
};

class ArranqueSinVentana : public Arranque {
public:
    using Arranque::Arranque;

protected:
    void MostrarVentanaPrincipal() override {}
};

class Programa {
public:
    // The data folder is `datos` when given (a small disk, say), else one of the scratch tree.
    explicit Programa(const QString& datos = {});
    ~Programa();
    // Starts the program (again) over the same folders; false when start-up failed.
    bool iniciar();
    // Ends the run: the globals are released.
    void terminar();
    TESVA_MAIN& ctx() { return *m_ctx; }
    QString programa() const { return m_programa; }
    // The write database of the working folder.
    QString bde() const;

    rt::testing::ScratchFolders carpetas;

private:
    QString m_programa;
    SoloLocal m_dialogos;
    std::unique_ptr<TESVA_MAIN> m_ctx;
};

// An object of the kind with the given values (each of its memory type).
rt::CollectionRef objeto(TESVA_MAIN& ctx, const char* tipo,
                         std::initializer_list<std::pair<const char*, rt::Variant>> valores = {});
rt::Amount importe(const char* texto);
// The first column of the first row of a query on the write database ("" without rows).
QString valor(TESVA_MAIN& ctx, const QString& sql);
// The environment of another copy of the program over this run's folders.
QProcessEnvironment entornoDeOtraCopia();

} // namespace regtest
