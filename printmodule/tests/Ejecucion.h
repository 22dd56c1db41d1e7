#pragma once
// A scratch installation of the print module for whole runs in process: the definition
// files of tests/ejecucion/_PRN written in Windows-1252 into a program folder, a parameter
// file, a data file, fake outputs and a fake progress window, a fixed clock and random
// source. Data lines are built from the fixture's own record layouts.
#include "InterfazProgreso.h"
#include "InterfazSalidas.h"
#include "clsMain.h"

#include "testing/TestFolders.h"

#include "runtime/Amount.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <utility>

namespace pmrun {

// Path of a file of tests/ejecucion.
QString fuente(const QString& p_strNombre);

// The outputs, recorded; each answer can be set.
class SalidasFalsas : public InterfazSalidas {
public:
    bool booSeleccionarUnidad(clsPresentacion&, bool& p_booAceptado) override;
    bool booObtenerSalidas(clsPresentacion&, bool p_booExistePresentador) override;
    bool booObtenerInternet(clsPresentacion&, rt::Collection&) override;
    bool booCalcularRegistroPDF(clsDeclaracion&, const QString& p_strRegistro, const QString& p_strTipo,
                                QString& p_strRegistroPDF) override;

    QStringList llamadas;
    // The lines the barcode records were asked for.
    QStringList registros;
    bool booAceptar = true;
    bool booUnidad = true;
    bool booSalidas = true;
    bool booInternet = true;
    bool booPDF = true;
};

// A progress window that records what it shows and cancels at the n-th read of its state.
class ProgresoFalso : public InterfazProgreso {
public:
    void setStrIdioma(const QString& v) override { strIdioma = v; }
    void setStrTituloProceso(const QString& v) override { strTitulo = v; }
    void setStrIconoAplicacion(const QString& v) override { strIcono = v; }
    void setStrMensajeCancelacion(const QString& v) override { strPregunta = v; }
    void setCurProgreso(rt::Amount v) override { progresos.push_back(v); }
    rt::Amount curProgreso() const override { return progresos.empty() ? rt::Amount() : progresos.back(); }
    void Mostrar() override { ++mostrado; }
    void setStrProcesoEnCurso(const QString& v) override { enCurso << v; }
    void setStrProcesoGeneral(const QString& v) override { general << v; }
    bool booCancelado() override;
    void DoEvents() override { ++eventos; }

    int cancelarEnLectura = 0;  // 0: never
    int lecturas = 0;
    bool cancelado = false;
    int mostrado = 0;
    int eventos = 0;
    QString strIdioma, strTitulo, strIcono, strPregunta;
    std::vector<rt::Amount> progresos;
    QStringList enCurso, general;
};

// A data-file line of the fixture layout, its fields given by name (numbers zero-filled on
// the left, texts blank-filled on the right; fields not given are zeros or blanks).
QString linea(const QString& p_strLayout, std::initializer_list<std::pair<QString, QString>> p_Campos);

// A presentation that passes every rule: the presenter's two lines (for two declarants),
// and declarations of a legal person with perceptors of base 1000.00 and withholding 150.00.
QString presentador0(int p_intPerceptores);
QString presentador6(int p_intDeclarantes = 2);
QString declarante1(const QString& p_strNif = QStringLiteral("B12345674"));
QString declarante8(int p_intPositivos, const QString& p_strBase, const QString& p_strRetencion,
                    const QString& p_strNif = QStringLiteral("B12345674"),
                    const QString& p_strReferencia = QStringLiteral("D000000000001"));
QString perceptor(std::initializer_list<std::pair<QString, QString>> p_Cambios = {});

class Entorno {
public:
    Entorno();

    QString carpetaPrograma() const { return m_strPrograma; }
    QString carpetaDatos() const { return m_strDatos; }
    QString ficheroDatos() const { return carpetas.file(QStringLiteral("DATOS.TXT")); }
    QString ficheroErrores() const { return carpetas.file(QStringLiteral("ERRORES.TXT")); }
    QString ficheroParametros() const { return carpetas.file(QStringLiteral("PARAMETROS.INI")); }

    // The parameter file with the given keys replaced (keys of the file's section).
    void escribirParametros(const QMap<QString, QString>& p_Cambios = {});
    void escribirDatos(const QStringList& p_Lineas);
    void escribirDatosBytes(const QByteArray& p_Bytes);
    // A definition file of the program folder, replaced by these lines (Windows-1252).
    void escribirDefinicion(const QString& p_strNombre, const QStringList& p_Lineas);

    ConfiguracionEjecucion configuracion(const QString& p_strLineaComandos) const;
    // One whole run with the parameter file as the command line.
    bool ejecutar();
    bool ejecutar(const QString& p_strLineaComandos);

    QByteArray leer(const QString& p_strRuta) const;
    // The error file as UTF-8 lines.
    QStringList lineasErrores() const;
    // The codes (positions 21 to 23) of the error file's lines.
    QStringList codigos() const;

    rt::testing::ScratchFolders carpetas;
    SalidasFalsas salidas;
    ProgresoFalso progreso;
    bool booCompletada = false;
    // Run on the driver before the job (to script the parameter window, for instance).
    std::function<void(clsMain&)> antes;
    // Started without an argument: the parameter window asks.
    bool booSinArgumento = false;
    TextosHost::Version version{1, 0, 0};

private:
    QString m_strPrograma;
    QString m_strDatos;
};

// The expected text of tests/ejecucion/esperados/<name> (UTF-8, LF) as the error file's
// bytes: Windows-1252 with CR LF.
// Each line is a whole record of 130 characters; "{DATOS}" stands for the data file's path.
QByteArray esperado(const QString& p_strNombre, const QString& p_strDatos);

} // namespace pmrun
