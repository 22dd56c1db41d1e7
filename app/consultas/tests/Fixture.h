#pragma once
// Copies of the shipped databases in a scratch folder, a data database filled by plain
// statements, an in-memory query window with the criteria boxes, buttons and status label the
// engine reaches, and an engine wired to them.
#include "clsConsultas.h"

#include "clsInterfazAlmacDAO36.h"
#include "forms/FakeForm.h"
#include "forms/ListView.h"
#include "runtime/MessageBox.h"
#include "testing/TestFolders.h"

#include <gtest/gtest.h>
#include <memory>

namespace consultas_test {

// A declarant and its perceptor, as rows of the data database.
struct Perceptor {
    QString nif, nombre;
    QString base, ret, pct = QStringLiteral("15");
    int ejercicio = 2003, modalidad = 1, codRep = 0;
    QString nombreRep = {};
};

class Entorno {
public:
    Entorno();
    QString bdl, bde;
    std::shared_ptr<clsInterfazAlmacDAO36> lectura, escritura;
    EntornoConsultas entorno() const;
    QString mensaje(const QString& tabla, int codigo, const QString& idioma) const;
    void declarante(const QString& nif, const QString& nombre);
    void perceptores(const QString& nifDec, const std::vector<Perceptor>& filas);
    void ejecutar(const QString& sql);
    int contar(const QString& sql) const;

private:
    rt::testing::ScratchFolders m_carpetas;
    int m_codigo = 0;
};

// The query window as the engine sees it.
std::shared_ptr<ui::FakeForm> ventanaConsultas(bool conTextos = true);
void escribir(ui::FakeForm& f, int indice, const QString& texto);

class MotorTest : public ::testing::Test {
protected:
    void SetUp() override;
    // A new engine over the databases, initialised on the window.
    std::unique_ptr<clsConsultas> motor(const QString& idioma = QStringLiteral("C"), bool inicializar = true);
    std::unique_ptr<Entorno> datos;
    std::shared_ptr<ui::FakeForm> form;
    ui::ListView lista;
    rt::ScopedRecordingBoxes cajas;
};

} // namespace consultas_test
