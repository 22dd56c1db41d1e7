#pragma once
// Whole print-module runs with the real outputs on the shipped definition files of the
// build's program folder: a scratch data folder, a parameter file printing to PDF files and
// copying the diskette file into a folder, a data file built from the shipped layouts, a
// fixed clock and random source.
#include "InterfazProgreso.h"
#include "clsMain.h"
#include "clsSalidas.h"

#include "testing/TestFolders.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace pmsal {

// ModImp of the build's program folder.
QString carpetaPrograma();

// A data-file line of a shipped layout of F_ENT.TXT, fields by name (numbers zero-filled on
// the left, texts blank-filled on the right; fields not given: their constant, else zeros or
// blanks).
QString linea(const QString& p_strLayout, const QMap<QString, QString>& p_Campos);

// A valid NIF of a natural person from its number.
QString nif(int p_intNumero);

// One perceptor of the fixture: name, amounts in cents, sign of the base.
struct Perceptor {
    QString strNif;
    QString strNombre;
    qint64 rendimientos = 0;
    qint64 base = 0;
    bool negativa = false;
    int porcentaje = 0;  // hundredths of a percent
    qint64 retencion = 0;
};

// One declaration: declarant NIF and name, perceptors.
struct Declaracion {
    QString strNif = QStringLiteral("B12345674");
    QString strNombre = QStringLiteral("Construcciones Ibáñez, S.A.");
    QString strReferencia = QStringLiteral("D00000001");
    int intCP = 48001;
    QString strComplementaria;
    QString strSustitutiva;
    // The contact person; the declarant itself when empty.
    QString strContacto;
    std::vector<Perceptor> perceptores;
};

// The fixture of the issue: one declarant, three perceptors with accents and Ñ, one with a
// negative base, one with every amount zero.
Declaracion declaracionEjemplo();
// Counts and sums of a declaration's perceptors as its declarant record states them.
struct Totales {
    qint64 basePos = 0, baseNeg = 0, retencion = 0;
    int pos = 0, neg = 0;
    void sumar(const Perceptor& p);
};
// The declarant's records "1" and "8" with the given totals, and one perceptor's record "2".
QStringList lineasDeclarante(const Declaracion& d, const Totales& t);
QString lineaPerceptor(const Declaracion& d, const Perceptor& p);
// The data lines of declarations; with a presenter when p_booPresentador.
QStringList lineasDatos(const std::vector<Declaracion>& p_Declaraciones, bool p_booPresentador);

// A progress window that records what it shows and cancels at the n-th read of its state.
class ProgresoRegistro : public InterfazProgreso {
public:
    void setStrIdioma(const QString&) override {}
    void setStrTituloProceso(const QString&) override {}
    void setStrIconoAplicacion(const QString&) override {}
    void setStrMensajeCancelacion(const QString&) override {}
    void setCurProgreso(rt::Amount v) override { progresos.push_back(v); }
    rt::Amount curProgreso() const override { return progresos.empty() ? rt::Amount() : progresos.back(); }
    void Mostrar() override {}
    void setStrProcesoEnCurso(const QString& v) override { enCurso << v; }
    void setStrProcesoGeneral(const QString& v) override { general << v; }
    bool booCancelado() override { return cancelarSi && cancelarSi(); }
    void DoEvents() override {}

    // The user's cancel, as the window would read it now.
    std::function<bool()> cancelarSi;
    std::vector<rt::Amount> progresos;
    QStringList enCurso, general;
};

class Entorno {
public:
    Entorno();

    QString ficheroDatos() const { return carpetas.file(QStringLiteral("DATOS.TXT")); }
    QString ficheroErrores() const { return carpetas.file(QStringLiteral("ERRORES.TXT")); }
    QString ficheroParametros() const { return carpetas.file(QStringLiteral("PARAMETROS.INI")); }
    QString carpetaDatos() const { return carpetas.file(QStringLiteral("data/ModImp")); }
    // Where the diskette files go (UNIDAD).
    QString carpetaUnidad() const { return carpetas.file(QStringLiteral("disco")); }
    // IMPRESORA: the first PDF file of the run.
    QString ficheroPDF() const { return carpetas.file(QStringLiteral("pdf/forms.pdf")); }
    QString ficheroInternet() const { return carpetas.file(QStringLiteral("SALIDA.188")); }
    // The PDF files the run printed, in order.
    QStringList ficherosPDF() const;

    void escribirParametros(const QMap<QString, QString>& p_Cambios = {});
    void escribirDatos(const QStringList& p_Lineas);

    ConfiguracionEjecucion configuracion() const;
    bool ejecutar();

    QByteArray leer(const QString& p_strRuta) const;
    QStringList lineasErrores() const;
    // The codes and types ("790 MEN") of the error file's lines.
    QStringList codigos() const;

    rt::testing::ScratchFolders carpetas;
    ProgresoRegistro progreso;
    clsSalidas salidas;
    bool booCompletada = false;
    std::function<void(clsMain&)> antes;
};

// The built program run on the parameter file (offscreen); its exit code, -1 when it did not
// end.
int ejecutarPrograma(const Entorno& p_Entorno);

} // namespace pmsal
