/*
 * Turns format descriptions into text reports for the printer or a file, and lists the records of
 * a data file in groups. Both outputs start from booObtenerInforme, which fills a collection of
 * lines that booCOL_IMP or booCOL_FTX then writes out one by one. The data listing splits each
 * line into values and lets booValidarSecuencia decide, through a state string its caller keeps
 * between records, whether the record is shown. The output methods report failure through their
 * bool result, while the listing just leaves a partly filled collection.
 */
#include "InformesFormatos.h"

#include "DescripcionFormatos.h"
#include "ProcesadorFicheros.h"
#include "printer/Printer.h"
#include "runtime/Error.h"
#include "runtime/LineIO.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"
#include "runtime/WriteGuard.h"

#include <QFile>

namespace ModFunction {

// Returns true when the record is to be listed and moves the state only then; a rejected record
// leaves it unchanged. For INI, X, Y, FIR starting from " ", the states run I, D, D, " " and only
// Y is rejected.
bool booValidarSecuencia(const QString& tipo, QString& estado)
{
    bool aceptado = false;
    try {
        const bool ini = tipo == QLatin1String("INI");
        if (estado == QLatin1String(" ")) {
            if (ini) {
                estado = QStringLiteral("I");
                aceptado = true;
            }
        } else if (estado == QLatin1String("I")) {
            // A FIR straight after INI is rejected and the group stays open, still waiting for its
            // inner record.
            if (!ini && tipo != QLatin1String("FIR")) {
                estado = QStringLiteral("D");
                aceptado = true;
            }
        } else if (estado == QLatin1String("D")) {
            if (ini) {
                estado = QStringLiteral("I");
                aceptado = true;
            } else if (tipo == QLatin1String("FIR")) {
                estado = QStringLiteral(" ");
                aceptado = true;
            }
        }
    } catch (...) {
        rt::showBox(rt::currentError().description, rt::BoxKind::None, QString());
    }
    return aceptado;
}

} // namespace ModFunction

namespace fileproc {

bool booObtenerInforme(const clsProcesadorFicheros& procesador, const QString& formato, rt::Collection& informe)
{
    return rt::trap(QStringLiteral("Obtener informe"), [&] {
        const QString nombre = rt::ucase(rt::trim(formato));
        informe.clear();
        for (const auto& f : procesador.formatos())
            if (nombre.isEmpty() || nombre == rt::ucase(rt::trim(f->strNombre())))
                ObtenerInforme(*f, informe);
    });
}

} // namespace fileproc

// Adds four items per accepted record: separator, heading, separator and the nested collection of
// values.
void clsProcesadorFicheros::TratarFicheroDatos(const QString& fichero, rt::Collection& contenedor)
{
    const QString titulo = QStringLiteral("Tratamiento Datos");
    if (!rt::trap(titulo, [&] { contenedor.clear(); }))
        return;
    QFile f(fichero);
    if (!f.open(QIODevice::ReadOnly)) {
        rt::showBox(rt::errorDescription(f.exists() ? rt::errPathFileAccess : rt::errFileNotFound),
                    rt::BoxKind::Information, titulo);
        return;
    }
    rt::LineReader lector(f);
    QString estado = QStringLiteral(" ");
    bool fallo = false;
    QString linea;
    while (lector.next(linea)) {
        // After a failure the rest of the file is read but not processed; what was already listed
        // stays in the container.
        if (fallo || rt::trim(linea).isEmpty())
            continue;
        if (!rt::trap(titulo, [&] {
                auto valores = rt::newCollection();
                if (!booDescomponerRegistroDatos(linea, *valores)) {
                    fallo = true;
                    return;
                }
                if (valores->isEmpty())
                    return;
                const QString tipo = valores->item(1).toText();
                // Must run once per record in file order, since it advances the state the next
                // record is judged by.
                if (!ModFunction::booValidarSecuencia(tipo, estado))
                    return;
                contenedor.add(fileproc::strLineaSeparacion());
                contenedor.add(fileproc::strCabeceraFormato(tipo));
                contenedor.add(fileproc::strLineaSeparacion());
                contenedor.add(valores);
            }))
            fallo = true;
    }
}

bool clsProcesadorFicheros::booFormato_A_Impresora(const QString& formato)
{
    const QString titulo = QStringLiteral("Impresión de Formatos");
    bool ok = true;
    if (!formato.isEmpty()) {
        rt::Collection informe;
        if (!rt::trap(titulo, [&] { ok = fileproc::booObtenerInforme(*this, formato, informe) && booGenerarImpreso(informe, true); }))
            ok = false;
        return ok;
    }
    // With no name, each format goes through its own call and so ends its own print document; one
    // failing does not stop the others.
    for (const auto& f : formatos()) {
        bool uno = false;
        if (!rt::trap(titulo, [&] { uno = booFormato_A_Impresora(f->strNombre()); }) || !uno)
            ok = false;
    }
    return ok;
}

bool clsProcesadorFicheros::booFormato_A_Fichero(const QString& formato, const QString& fichero)
{
    bool ok = false;
    rt::trap(QStringLiteral("Fichero de Formatos"), [&] {
        rt::Collection informe;
        // The file is opened only once the report has been built, so a failed report leaves an
        // existing file untouched. An empty name puts all formats in this one file.
        ok = fileproc::booObtenerInforme(*this, formato, informe) && booGenerarFichero(fichero, informe);
    });
    return ok;
}

bool clsProcesadorFicheros::booGenerarImpreso(const rt::Collection& datos, bool finalizarImpreso)
{
    bool ok = false;
    rt::ignoreErrors([&] { ok = booCOL_IMP(datos, finalizarImpreso); });
    return ok;
}

bool clsProcesadorFicheros::booCOL_IMP(const rt::Collection& datos, bool finalizarImpreso)
{
    const QString titulo = QStringLiteral("COL_IMP");
    bool ok = true;
    const prn::Font fuente{QStringLiteral("Courier New"), 8.0};
    // Each line is trapped separately: a failed one makes the result false, but the following
    // lines are still printed.
    for (int i = 1; i <= datos.count(); ++i)
        if (!rt::trap(titulo, [&] {
                prn::Printer& impresora = prn::printer();
                impresora.setFont(fuente);
                impresora.printLine(datos.item(i).toText());
            }))
            ok = false;
    // Runs even after failed lines. Without it the document stays open for further output.
    if (finalizarImpreso && !rt::trap(titulo, [&] { prn::printer().endDoc(); }))
        ok = false;
    return ok;
}

bool clsProcesadorFicheros::booGenerarFichero(const QString& fichero, const rt::Collection& datos)
{
    bool ok = false;
    rt::ignoreErrors([&] { ok = booCOL_FTX(fichero, datos, false); });
    return ok;
}

bool clsProcesadorFicheros::booCOL_FTX(const QString& fichero, const rt::Collection& datos, bool sinSaltoL)
{
    const QString titulo = QStringLiteral("COL_FXT");
    QFile f(fichero);
    // Must come before the open, which already empties an existing file.
    if (!rt::trap(titulo, [&] { rt::guardWrite(fichero, rt::WriteKind::Replace); }))
        return false;
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        rt::showBox(rt::errorDescription(rt::errPathNotFound), rt::BoxKind::Information, titulo);
        return false;
    }
    bool ok = true;
    for (int i = 1; i <= datos.count(); ++i)
        if (!rt::trap(titulo, [&] {
                QByteArray bytes = rt::toAnsi(datos.item(i).toText());
                // With sinSaltoL only the last line loses its line end: "A", "B" gives A, CRLF, B
                // instead of A, CRLF, B, CRLF.
                if (!(sinSaltoL && i == datos.count()))
                    bytes += "\r\n";
                if (f.write(bytes) != bytes.size())
                    rt::throwError(rt::errIO);
            }))
            ok = false;
    // Writes are buffered, so a disk error may only show up here.
    if (!f.flush()) {
        rt::showBox(rt::errorDescription(rt::errIO), rt::BoxKind::Information, titulo);
        ok = false;
    }
    return ok;
}
