#pragma once
// A program folder of the ground's own for the tests: read database, shipped data and network
// databases, template, record layouts and the INI file, in a scratch tree whose folders the
// runtime points at for the test's lifetime.
#include "testing/TestFolders.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

class QWidget;
class clsInterfazAlmacDAO36;

namespace shelltest {

// Runs the statements (separated by ";\n") in a new database file.
void crearBD(const QString& ruta, const QString& sql);
// The text of a file beside the tests.
QString leerDatos(const QString& nombre);
// The whole content of a file.
QByteArray contenido(const QString& ruta);
// Every row of the tables, in key order, one "TABLE:value|value|..." line each.
QStringList tablasDeDatos(clsInterfazAlmacDAO36& bd, const QStringList& tablas);
// Shows the window, saves its picture as capturas/<nombre>.png in the working folder and checks
// that every control of it shows whole, none drawn over another.
void foto(QWidget& w, const QString& nombre);

class Entorno {
public:
    // `completo` builds every shipped file; otherwise only the folders.
    explicit Entorno(bool completo = true);
    QString programa() const { return m_programa; }
    QString datos() const;
    QString config() const;
    QString ini() const;
    void escribirINI(const QString& seccion, const QString& clave, const QString& valor) const;
    QString leerINI(const QString& seccion, const QString& clave) const;
    // The data database of the working folder, as a local first run puts it there.
    void instalarLocal() const;

    rt::testing::ScratchFolders carpetas;

private:
    QString m_programa;
};

// The design of a data database, with its version numbers.
QString diseñoDatos(int version = 2);
// The network database.
inline const char* kDiseñoRed =
    "CREATE TABLE BLOQUEOS (OBJETO TEXT NOT NULL, VALOR TEXT NOT NULL, USUARIO TEXT, PRIMARY KEY (OBJETO, VALOR))";

} // namespace shelltest

#include "Arranque.h"
#include "ClsConfInstalacion.h"

namespace shelltest {

// Answers the installation: always the local one.
class SoloLocal : public IDialogosInstalacion {
public:
    int preguntas = 0;
    bool booPreguntarRed() override
    {
        ++preguntas;
        return false;
    }
    std::optional<QString> strPreguntarCarpeta() override { return std::nullopt; }
};

// The start-up without its main window: records that it would have shown it.
class ArranqueSinVentana : public Arranque {
public:
    using Arranque::Arranque;
    bool ventanaMostrada = false;

protected:
    void MostrarVentanaPrincipal() override { ventanaMostrada = true; }
};

} // namespace shelltest

#include "TESVA_MAIN.h"

namespace shelltest {

// A program started over the tests' program folder (local installation, second run).
struct ProgramaIniciado {
    ProgramaIniciado()
    {
        entorno.instalarLocal();
        ArranqueSinVentana a(ctx, dialogos);
        EXPECT_TRUE(a.Main());
    }
    Entorno entorno;
    SoloLocal dialogos;
    TESVA_MAIN ctx;
};

} // namespace shelltest
