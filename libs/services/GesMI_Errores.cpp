/*
 * Turns run errors into ERROR records appended to a text file. An error can be gathered first in
 * the caller's list with booActualizarColeccionErrores and saved later, or saved at once; either
 * way conFichero opens the file and booEscribirFicheroErrores splits the description, builds a
 * record for each piece and writes it. The formats must be loaded with booInicializar and
 * strFicheroErrores set before anything is saved. Errors thrown inside the rt::trap blocks come
 * back to the caller as a false result.
 */
#include "GesMI_Errores.h"

#include "ProcesadorFicheros.h"
#include "runtime/Error.h"
#include "runtime/LineIO.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"
#include "runtime/WriteGuard.h"

#include <QFile>
#include <functional>

namespace GesMI {

namespace {
// Names the format for both the width lookup and the record building, so pieces are measured
// against the same format that holds them.
const QString kFormato = QStringLiteral("ERROR");
const QString kGrabar = QStringLiteral("Grabar Error");
}

ClsGestorErrores::ClsGestorErrores()
    : objProcesadorFicheros(std::make_unique<clsProcesadorFicheros>())
{
}

// Defined here, where clsProcesadorFicheros is a complete type: the header only declares it, and
// unique_ptr needs the full type to delete it.
ClsGestorErrores::~ClsGestorErrores() = default;

bool ClsGestorErrores::booInicializar(const QString& p_strFichero)
{
    bool ok = false;
    rt::trap(QStringLiteral("Formato De Errores"), [&] { ok = objProcesadorFicheros->booFormatos_Cargar(p_strFichero); });
    return ok;
}

// Touches the caller's list and not the file. The keys must stay those that
// booEscribirFicheroErrores reads back.
bool ClsGestorErrores::booActualizarColeccionErrores(std::int16_t n, const QString& codigo, const QString& tipo,
                                                     const QString& descripcion, const QString& referencia,
                                                     rt::Collection& errores)
{
    return rt::trap(QStringLiteral("Actualizar Coleccion de Errores"), [&] {
        auto e = rt::newCollection();
        e->add(n, QStringLiteral("CORRELATIVO"));
        e->add(codigo, QStringLiteral("CODIGO"));
        e->add(tipo, QStringLiteral("TIPO"));
        e->add(descripcion, QStringLiteral("DESCRIPCION"));
        e->add(referencia, QStringLiteral("REFERENCIA"));
        errores.add(e);
    });
}

// Cuts at the last space that leaves a piece of at most L characters and keeps that space at the
// start of the next piece, so the joined pieces give back the description. With L = 10, "ERROR EN
// EL CAMPO" has its last usable space at 8 and gives "ERROR EN" and " EL CAMPO". An empty
// description gives an empty list.
QStringList ClsGestorErrores::DescomponerDescripcion(const QString& descripcion) const
{
    QStringList piezas;
    rt::trap(QStringLiteral("Descomponer Descripción"), [&] {
        const int L = objProcesadorFicheros->lngLongitudCampo(kFormato, QString(), QStringLiteral("DESCRIPCION_ERROR"));
        if (L <= 0)
            rt::throwError(rt::errInvalidCall, QStringLiteral("El formato ERROR no tiene el campo DESCRIPCION_ERROR"));
        QString resto = descripcion;
        while (!resto.isEmpty()) {
            if (resto.size() <= L) {
                piezas << resto;
                break;
            }
            // One character more than the width, so that a space just after a full piece of L
            // characters still counts as a place to cut.
            const QString ventana = resto.left(L + 1);
            const auto p = ventana.lastIndexOf(u' ');  // 0-based; a position above 1 is p >= 1
            QString pieza;
            if (p >= 1)
                pieza = resto.left(p);
            else if (resto.startsWith(u' '))
                pieza = resto.left(L + 1);
            else
                pieza = resto.left(std::max(1, L));
            piezas << pieza;
            // Each branch takes at least one character, so the rest shrinks on every turn and the
            // loop ends.
            resto = resto.mid(pieza.size());
        }
    });
    return piezas;
}

bool ClsGestorErrores::booEscribirLineaErrores(QIODevice& f, const QString& linea)
{
    bool ok = false;
    rt::trap(QStringLiteral("Escritura De Fichero Errores"), [&] {
        if (!rt::writeLine(f, linea))
            rt::throwError(rt::errIO, f.errorString());
        ok = true;
    });
    return ok;
}

// Writes one record per piece and stops at the first failure; records already written for this
// error stay in the file.
bool ClsGestorErrores::booEscribirFicheroErrores(QIODevice& f, const rt::Collection& e)
{
    bool ok = true;
    rt::trap(QStringLiteral("Escribir Fichero Errores"), [&] {
        ok = false;
        // The sequence number is a 16-bit integer: one that does not fit is an overflow.
        const std::int16_t n = rt::cint(e.item(QStringLiteral("CORRELATIVO")).toDouble());
        QString codigo = e.item(QStringLiteral("CODIGO")).asString();
        QString tipo = e.item(QStringLiteral("TIPO")).asString();
        const QString descripcion = e.item(QStringLiteral("DESCRIPCION")).asString();
        const QString referencia = e.item(QStringLiteral("REFERENCIA")).asString();
        const QStringList piezas = DescomponerDescripcion(descripcion);
        // Also catches an error inside DescomponerDescripcion, whose empty list differs from a
        // description that has text.
        if (piezas.join(QString()) != descripcion)
            return;  // the description could not be split whole
        for (const QString& pieza : piezas) {
            rt::Collection valores;
            // The order is the contract here: strCOL_FTO receives the values without keys, so
            // moving or dropping one, even an empty one, shifts those after it.
            for (const QString& v : {QString::number(n), QString(), referencia, QString(), codigo, QString(), tipo,
                                     QString(), pieza})
                valores.add(v);
            const QString registro = objProcesadorFicheros->strCOL_FTO(kFormato, valores);
            // A record that cannot be built is a failed write, never an empty line.
            if (registro.isEmpty())
                return;
            if (!booEscribirLineaErrores(f, registro))
                return;
            codigo = QStringLiteral("000");
            tipo = QStringLiteral("-----");
        }
        ok = true;
    });
    return ok;
}

// Appending keeps what earlier calls wrote. The result of `escribir` is passed on only once the
// file has closed without error.
bool ClsGestorErrores::conFichero(const std::function<bool(QIODevice&)>& escribir)
{
    bool ok = false;
    rt::trap(kGrabar, [&] {
        QFile f(strFicheroErrores);
        rt::guardWrite(strFicheroErrores, rt::WriteKind::Replace);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
            rt::throwError(rt::errPathFileAccess, f.errorString());
        const bool escrito = escribir(f);
        f.close();
        // Checked after closing because buffered data may reach the disk only then, so a full disk
        // can show up here though each write had succeeded.
        if (f.error() != QFileDevice::NoError)
            rt::throwError(rt::errIO, f.errorString());
        ok = escrito;
    });
    return ok;
}

bool ClsGestorErrores::booGrabarError(rt::Collection& p_Errores)
{
    return conFichero([&](QIODevice& f) { return booEscribirFicheroErrores(f, p_Errores); });
}

// Opens the file once for the whole list. The first error that fails ends the run with false,
// leaving the earlier ones written; an empty list writes nothing and returns true.
bool ClsGestorErrores::booGrabarListaErrores(rt::Collection& p_Errores)
{
    return conFichero([&](QIODevice& f) {
        for (const rt::Variant& e : p_Errores)
            if (!booEscribirFicheroErrores(f, *e.as<rt::Collection>()))
                return false;
        return true;
    });
}

bool ClsGestorErrores::booGrabarErrorEjGrave(const QString& p_strDescripcion, const QString& p_strRef)
{
    // A grave run error counts as grave for the main program: type "GRV", numbered in order.
    rt::Collection e;
    // Counted up before the write, so the first is 1 and a failed write still uses up its number.
    e.add(std::int32_t(++m_intErroresGraves), QStringLiteral("CORRELATIVO"));
    e.add(strCodigoErroresEjecucion, QStringLiteral("CODIGO"));
    e.add(QStringLiteral("GRV"), QStringLiteral("TIPO"));
    e.add(p_strDescripcion, QStringLiteral("DESCRIPCION"));
    e.add(p_strRef, QStringLiteral("REFERENCIA"));
    return conFichero([&](QIODevice& f) { return booEscribirFicheroErrores(f, e); });
}

} // namespace GesMI
