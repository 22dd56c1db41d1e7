/*
 * Carries one run of the print module from its parameter file to the kept copies, and proposes the
 * name of the Internet filing file. The functions hold no state between calls; the caller passes
 * the paths and decides the order. Parameters are written first, the module is run and waited for,
 * and its error file is then read field by field through a layout file. Moving the exchange files
 * comes last, because it deletes the originals that the reading functions need.
 */
#include "Intercambio.h"

#include "B_Utilidades_Comun.h"
#include "ProcesadorFicheros.h"
#include "clsGesPresentacion.h"

#include "runtime/Error.h"
#include "runtime/FileCopy.h"
#include "runtime/Folders.h"
#include "runtime/LineIO.h"
#include "runtime/Text.h"
#include "runtime/WriteGuard.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace intercambio {

namespace {
const QString kSeccion = QStringLiteral("Parametros");

// One part of a command line as the process starter splits it: between quotes, a quote
// inside written as three.
QString citar(const QString& parte)
{
    // Inner quotes are tripled before the outer pair is added, so that the outer pair stays
    // single: a"b becomes "a"""b".
    QString s = parte;
    s.replace(u'"', QStringLiteral("\"\"\""));
    return u'"' + s + u'"';
}
} // namespace

void EscribirParametros(const QString& p_strFichero, const Parametros& p)
{
    // With 2 and 1 copies a printed run writes "2" and "1"; an Internet run writes "0" twice
    // whatever the fields hold. FICHEROINTERNET works the other way round, empty for a printed run
    // even if a path was left in the structure.
    const QString copiasInt = p.booInternet ? QStringLiteral("0") : QString::number(p.intCopiasInteresado);
    const QString copiasAdm = p.booInternet ? QStringLiteral("0") : QString::number(p.intCopiasAdministracion);
    EscribirINIFichero(p_strFichero,
                       {{kSeccion, QStringLiteral("FICHERODATOS"), p.strFicheroDatos},
                        {kSeccion, QStringLiteral("FICHEROERRORES"), p.strFicheroErrores},
                        {kSeccion, QStringLiteral("FICHEROINTERNET"), p.booInternet ? p.strFicheroInternet : QString()},
                        {kSeccion, QStringLiteral("COPIASINTERESADO"), copiasInt},
                        {kSeccion, QStringLiteral("COPIASADMINISTRACION"), copiasAdm},
                        {kSeccion, QStringLiteral("IMPRESORA"), p.strImpresora},
                        {kSeccion, QStringLiteral("KDV"), QStringLiteral("S")},
                        {kSeccion, QStringLiteral("IDIOMA"), p.strIdioma}});
}

QString strProgramaModulo()
{
    return rt::folders::join(rt::folders::program(), QStringLiteral("ModImp/XWMODIMP"));
}

QString strComandoModulo(const QString& p_strPrograma, const QString& p_strParametros)
{
    return citar(p_strPrograma) + u' ' + citar(p_strParametros);
}

bool booEjecutarModulo(clsGesPresentacion& p_Gestor, const QString& p_strPrograma, const QString& p_strParametros,
                       QString& p_strMotivo)
{
    p_strMotivo.clear();
    bool arrancado = false;
    // An exception while starting leaves arrancado false, so it ends in the same reason as an
    // answer of zero from the manager.
    rt::ignoreErrors([&] {
        arrancado = p_Gestor.booLlamarModuloImpresion(strComandoModulo(p_strPrograma, p_strParametros)).toDouble() != 0;
    });
    if (!arrancado) {
        p_strMotivo = QStringLiteral("El módulo de impresión no se pudo ejecutar o terminó de forma anormal: ") +
                      p_strPrograma;
        return false;
    }
    // Asked of the same manager that ran the module, and only once the start is known to have
    // worked; before that the code would say nothing about this run.
    const int salida = p_Gestor.intCodigoSalidaModulo();
    if (salida != 0) {
        p_strMotivo = QStringLiteral("El módulo de impresión terminó con el código de salida ") +
                      QString::number(salida) + u'.';
        return false;
    }
    return true;
}

QString strFormatoErrores()
{
    return rt::folders::join(rt::folders::program(), QStringLiteral("ModImp/_PRN/F_LOG.TXT"));
}

// Doubt counts as grave: the answer is false only when the whole file was read and no grave record
// was found. A caller tells the two true cases apart by p_strMotivo, which is why it is cleared at
// the start.
bool booHayErrorGrave(const QString& p_strFicheroErrores, const QString& p_strFicheroFormato, QString& p_strMotivo)
{
    p_strMotivo.clear();
    bool grave = false;
    const bool ok = rt::trap(QStringLiteral(" Hay Error Grave"), [&] {
        clsProcesadorFicheros procesador;
        if (!procesador.booFormatos_Cargar(p_strFicheroFormato)) {
            p_strMotivo = QStringLiteral("No se pudo cargar el formato del fichero de errores: ") + p_strFicheroFormato;
            return;
        }
        QFile fichero(p_strFicheroErrores);
        if (!fichero.open(QIODevice::ReadOnly)) {
            p_strMotivo = QStringLiteral("No se pudo leer el fichero de errores: ") + p_strFicheroErrores;
            return;
        }
        rt::LineReader lector(fichero);
        QString linea;
        while (lector.next(linea)) {
            if (rt::trim(linea).isEmpty())
                continue;
            if (rt::trim(procesador.strFTO_ExtraerCampo(linea, QStringLiteral("TIPO_ERROR"), QString(), 0)) ==
                u"GRV") {
                // One grave record settles the answer, so the rest of the file is not read.
                grave = true;
                return;
            }
        }
        // The loop ends in the same way at the end of the file and on a read error; without this
        // test a file cut short by an error would pass as having no grave record.
        if (fichero.error() != QFileDevice::NoError)
            p_strMotivo = QStringLiteral("No se pudo leer el fichero de errores: ") + p_strFicheroErrores;
    });
    // Covers an exception thrown before any reason was set; otherwise the result would be false,
    // as if the file had been read to its end.
    if (!ok && !grave && p_strMotivo.isEmpty())
        p_strMotivo = QStringLiteral("No se pudo leer el fichero de errores: ") + p_strFicheroErrores;
    return grave || !p_strMotivo.isEmpty();
}

QStringList colDescripciones(const QString& p_strFicheroErrores, const QString& p_strFicheroFormato,
                             const QString& p_strCodigo)
{
    QStringList descripciones;
    rt::ignoreErrors([&] {
        clsProcesadorFicheros procesador;
        QFile fichero(p_strFicheroErrores);
        if (!procesador.booFormatos_Cargar(p_strFicheroFormato) || !fichero.open(QIODevice::ReadOnly))
            return;
        // The full width of the description field, needed below to tell a piece that fills it from
        // one broken earlier at a blank.
        const std::int32_t ancho =
            procesador.lngLongitudCampo(QStringLiteral("ERROR"), QString(), QStringLiteral("DESCRIPCION_ERROR"));
        rt::LineReader lector(fichero);
        QString linea;
        // A description longer than its field goes on in the records after it, of code "000":
        // broken at a blank, which is not written, or, with no blank to break at, cut where the
        // field is full.
        bool sigue = false;
        // Holds the last piece read, not the joined text, because whether the next record joins
        // with a blank depends on that piece alone.
        QString pieza;
        while (lector.next(linea)) {
            const QString codigo = rt::trim(procesador.strFTO_ExtraerCampo(linea, QStringLiteral("CODIGO"), QString(), 0));
            const QString texto = rt::rtrim(procesador.strFTO_ExtraerCampo(linea, QStringLiteral("DESCRIPCION_ERROR"), QString(), 0));
            // Continuation records count only while the record they follow was a wanted one; after
            // a record of another code sigue is false and its "000" records are passed over.
            if (sigue && codigo == u"000") {
                // With a width of 10, "ABCDEFGHIJ" followed by "KL" gives "ABCDEFGHIJKL", since
                // the piece is full and has no blank. "uno dos" followed by "tres" gives "uno dos
                // tres", the blank lost at the break being put back.
                const bool cortada = pieza.size() == ancho && !pieza.contains(u' ');
                descripciones.last() += (cortada ? QString() : QStringLiteral(" ")) + rt::trim(texto);
                pieza = texto;
                continue;
            }
            sigue = codigo == p_strCodigo;
            pieza = texto;
            if (sigue)
                descripciones << texto;
        }
    });
    for (QString& d : descripciones)
        d = rt::trim(d);
    return descripciones;
}

QStringList colFicherosImpresos(const QString& p_strFicheroErrores, const QString& p_strFicheroFormato)
{
    QStringList ficheros;
    for (const QString& texto : colDescripciones(p_strFicheroErrores, p_strFicheroFormato, QStringLiteral("795"))) {
        // Searches for a colon with a blank after it, so the colon of a drive letter does not
        // match. In a text such as "Documento: C:/a/b.pdf" it is found at 9 and the name starts at
        // 11. A record without it, or with nothing after it, gives no name.
        const qsizetype dos = texto.indexOf(QStringLiteral(": "));
        if (dos >= 0 && !rt::trim(texto.mid(dos + 2)).isEmpty())
            ficheros << rt::trim(texto.mid(dos + 2));
    }
    return ficheros;
}

bool booActualizarTabla(const db::DatabaseRef& p_Dtb, const rt::Collection& p_Fila, const QString& p_strDestino,
                        const QDateTime& p_datMomento)
{
    bool escrito = false;
    const bool ok = rt::trap(QStringLiteral("Actualizar Tabla"), [&] {
        const QString nif = p_Fila.item(QStringLiteral("NIF")).toText();
        const std::int32_t ejercicio = std::int32_t(rt::Variant(p_Fila.item(QStringLiteral("EJERCICIO")).toText()).toDouble());
        // Read once for both fields, so that date and time cannot fall on different sides of
        // midnight.
        const QDateTime ahora = p_datMomento.isValid() ? p_datMomento : QDateTime::currentDateTime();
        const QString fecha = ahora.date().toString(QStringLiteral("dd/MM/yyyy"));
        const QString hora = ahora.time().toString(QStringLiteral("HH:mm:ss"));
        // A failed statement (the database locked by another copy, say) shows nothing here: the
        // answer tells the caller that the stamp was not written.
        escrito = rt::ignoreErrors([&] {
            p_Dtb->openRecordset(
                QStringLiteral("UPDATE DECLARANTE SET FECHA = ?, HORA = ?, DESTINO = ? WHERE NIF = ? AND EJERCICIO = ?"),
                {rt::Variant(fecha), rt::Variant(hora), rt::Variant(p_strDestino), rt::Variant(nif),
                 rt::Variant(ejercicio)});
        });
    });
    // True means that the statement ran without an error; the number of rows it changed is not
    // looked at.
    return ok && escrito;
}

void MoverFichero(const QString& p_strOrigen, const QString& p_strDestino)
{
    // Replaced whole; a copy that fails, a missing source among them, leaves the target as it was.
    rt::ignoreErrors([&] { rt::copyReplacing(p_strOrigen, p_strDestino); });
    rt::ignoreErrors([&] { QFile::remove(p_strOrigen); });
}

void MoverFicherosIntercambio(const QString& p_strDatos, const QString& p_strErrores, const QString& p_strParametros)
{
    const QString carpeta = rt::folders::data();
    // The folder must exist before the copies. If it cannot be made, nothing is reported here and
    // the copies fail on their own.
    rt::ignoreErrors([&] { QDir().mkpath(carpeta); });
    MoverFichero(p_strDatos, rt::folders::join(carpeta, QStringLiteral("KDVDAT.TXT")));
    MoverFichero(p_strErrores, rt::folders::join(carpeta, QStringLiteral("KDVERR.TXT")));
    MoverFichero(p_strParametros, rt::folders::join(carpeta, QStringLiteral("KDVPAR.TXT")));
}

QString strObtenerFicheroInternet(std::int32_t p_lngEjercicio, const QString& p_strPeriodo,
                                  std::int32_t p_lngNumDeclaraciones, const QString& p_strModelo, QString& p_strNif,
                                  bool* p_booFallo)
{
    QString resultado;
    const bool hecho = rt::trap(QStringLiteral("Nombre de Fichero Internet"), [&] {
        const QString periodo = p_strPeriodo;
        if (periodo.isEmpty())
            return;
        // The last character is the period's letter and what precedes it, at most two digits, its
        // number: "1T" gives "T" and 1, "12M" gives "M" and 12, and "A" alone gives "A" and 0.
        // "123T" and "T1" are refused.
        const QString letra = periodo.right(1);
        const QString digitos = periodo.left(periodo.size() - 1);
        if (digitos.size() > 2)
            return;
        for (QChar c : digitos)
            if (!c.isDigit())
                return;
        const std::int16_t numero = digitos.isEmpty() ? 0 : std::int16_t(digitos.toInt());
        if (p_lngEjercicio < 0)
            return;
        // Reached only when period and year were accepted; an earlier return leaves the caller's
        // text untrimmed.
        p_strNif = rt::trim(p_strNif);
        const QString modelo = rt::trim(p_strModelo);
        if (modelo.isEmpty())
            return;
        const QString carpeta = rt::folders::join(rt::folders::data(), QStringLiteral("Internet"));
        // The filing file is made in the data folder's Internet itself, never where a link puts it.
        rt::guardWrite(carpeta, rt::WriteKind::InPlace);
        // Comes after the guard, so a refused folder is not created. A failure to create it is not
        // reported at this point.
        rt::ignoreErrors([&] { QDir().mkpath(carpeta); });
        // A manager of its own, used just for the name and closed straight after, so the one
        // running a presentation is not involved.
        clsGesPresentacion gestor;
        resultado = gestor.strNombreFicheroInternet(std::int16_t(p_lngEjercicio), letra, numero,
                                                    p_lngNumDeclaraciones, p_strNif, modelo, carpeta);
        gestor.Cerrar();
    });
    // Inputs that are not acceptable leave the block by a plain return, so they give "" with
    // p_booFallo false; only an exception sets it to true.
    if (p_booFallo)
        *p_booFallo = !hecho;
    return hecho ? resultado : QString();
}

} // namespace intercambio
