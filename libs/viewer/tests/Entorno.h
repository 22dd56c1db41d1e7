#pragma once
// The viewer as the main program sets it up, over copies of the shipped layout file and
// rules database in a scratch tree, with recording boxes; and a controller over an in-memory
// window with the viewer window's controls.
#include "ControladorVisor.h"
#include "FicherosPresentacion.h"
#include "clsVisor.h"
#include "forms/FakeForm.h"
#include "runtime/MessageBox.h"
#include "testing/TestFolders.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace visor::pruebas {

inline QString carpetaPrograma() { return QStringLiteral(TESVA_PROGRAM_DIR); }

struct Entorno {
    rt::testing::ScratchFolders carpetas;
    rt::ScopedRecordingBoxes cajas;
    clsVisor visor;

    Entorno()
    {
        QDir().mkpath(carpetas.file("prog/ModImp/_PRN"));
        QFile::copy(carpetaPrograma() + "/ModImp/_PRN/F_ENT.TXT", carpetas.file("prog/ModImp/_PRN/F_ENT.TXT"));
        QFile::copy(carpetaPrograma() + "/Visor.MDB", carpetas.file("prog/Visor.MDB"));
        QDir().mkpath(rt::folders::config());
        visor.strFicheroConfiguracion = rt::folders::join(rt::folders::config(), "Visor.ini");
        visor.lngTamaño = 5;
        visor.strBDL = carpetas.file("prog/Visor.MDB");
        visor.strFicFormatoEntrada = carpetas.file("prog/ModImp/_PRN/F_ENT.TXT");
        visor.strMascaraFicDisquete = "*.*";
        visor.strMascaraFicInternet = "*.188";
    }
    bool iniciar() { return visor.booInicializar(); }
    QString fichero(const QString& nombre) const { return carpetas.file(nombre); }
};

// The viewer window's controls as an in-memory form.
inline std::shared_ptr<ui::FakeForm> ventanaVisor()
{
    auto f = std::make_shared<ui::FakeForm>("F_PANTALLA_VISOR", 8505, 4830);
    const char* tags[] = {"M_LBLBUSCAR", "M_LBLMOSTRAR", "M_LBLSALIR", "M_LBLIMPRIMIR"};
    for (int i = 0; i < 4; ++i) {
        f->add("COMMANDBUTTON", "cmd", i);
        f->add("LABEL", "Lbl", i)->set("Tag", QString(tags[i]));
    }
    f->add("LABEL", "lblFichero");
    return f;
}

// A progress window whose Cancel is pressed once the bar has come to `valor`.
class AvanceCancelado : public ModeloAvance {
public:
    explicit AvanceCancelado(std::int32_t valor) : m_valor(valor) {}

protected:
    void dejarCorrerEventos() override
    {
        if (booCargado() && lngValor() >= m_valor && !booCancelarPulsado)
            PulsarCancelar();
    }

private:
    std::int32_t m_valor;
};

} // namespace visor::pruebas
