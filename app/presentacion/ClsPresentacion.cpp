/*
 * Takes the selected declarants through a whole 188 presentation: builds one data file, validates
 * every object on the way, hands the file to a print module by means of a parameter file, and
 * stamps the declarants if the module's error file reports nothing grave. booRealizarPresentacion
 * drives the run and calls on the small methods before it. Two flags steer it: fallo stops later
 * steps, while errores lets validation go on but holds back further lines. Values common to
 * several records travel in the OTROS collection, which must be filled before a record is asked
 * for its lines.
 */
#include "ClsPresentacion.h"

#include "F_AVANCE.h"
#include "F_IMPRESORA.h"
#include "F_SELECCION.h"
#include "Intercambio.h"
#include "LineasDiferidas.h"
#include "TESVA_MAIN.h"
#include "clsDeclaracion.h"
#include "clsFicheroTemporal.h"
#include "clsGesVal188.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsPerceptor.h"
#include "clsPresentador.h"
#include "clsRetenedor.h"
#include "Propiedades.h"
#include "RegistrosComun.h"
#include "clsgestorObjetos.h"

#include "runtime/Error.h"
#include "runtime/LineIO.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
using propiedades::asignar;
using propiedades::texto;
using propiedades::importe;
using propiedades::entero;
const QString kTitulo = QStringLiteral("Realizar Presentacion");

// Lets pending window events run in the middle of the long loop, so the progress window can
// repaint. Event handlers may therefore run between two steps of a presentation.
void eventos() { QApplication::processEvents(); }
} // namespace

// The text depends on m_strIdioma, so the language must be set before a message is asked for.
QString ClsPresentacion::strMsg(const char* p_strTabla, int p_intNumero) const
{
    return m_ctx.ObtenerMensaje(QString::fromLatin1(p_strTabla), p_intNumero, m_strIdioma);
}

bool ClsPresentacion::booValidarSeleccion(rt::Collection& p_Datos, const QString& p_strTipo, rt::Collection& p_colErrores)
{
    bool resultado = true;
    if (!rt::trap(QStringLiteral("Validar Seleccion"), [&] {
            if (p_Datos.count() == 0) {
                p_colErrores.add(rt::Variant(strMsg("VAL", 7)));
                resultado = false;
            }
            if (p_strTipo == u"I" && p_Datos.count() > 20) {
                p_colErrores.add(rt::Variant(strMsg("VAL", 8)));
                resultado = false;
            }
        }))
        resultado = false;
    return resultado;
}

// Splits a signed amount, in place, into a magnitude and a sign letter: -12.50 becomes 12.50 with
// N, while 12.50 and 0 stay as they are with a blank, which is one space and not an empty string.
// A second call on the same amount would answer blank, the minus being gone.
bool ClsPresentacion::booFormatearImporte(rt::Amount& p_curImporte, QString& p_strSigno)
{
    rt::trap(QStringLiteral("Formatear Importe"), [&] {
        p_strSigno = p_curImporte < rt::Amount() ? QStringLiteral("N") : QStringLiteral(" ");
        if (p_strSigno == u"N")
            p_curImporte = -p_curImporte;
    });
    return true;
}

// Consumes the collection: lines leave it as they are written, so it comes back empty after a
// success and must be built again for another write. From the start, it writes over the first
// bytes without truncating, and whatever lies beyond the new lines stays. Otherwise the lines go
// to the end of the file.
bool ClsPresentacion::booGuardarRegistros(rt::Collection& p_Registros, const QString& p_strFichero,
                                          bool p_booDesdeInicio)
{
    bool ok = false;
    rt::trap(QStringLiteral("Guardar Registros"), [&] {
        QFile f(p_strFichero);
        // Read-write, never append mode: a write from the first byte must land there.
        if (!f.open(QIODevice::ReadWrite))
            return;
        // A file opened read-write starts at position 0, so adding lines needs the explicit move
        // to the end; without it they would land on the first records.
        if (!(p_booDesdeInicio ? f.seek(0) : f.seek(f.size())))
            return;
        bool fallo = false;
        while (p_Registros.count() > 0 && !fallo) {
            fallo = !rt::writeLine(f, p_Registros.item(1).toText());
            p_Registros.remove(1);
        }
        f.close();
        // Asked after close() because closing flushes the buffer, and a full disk may show only
        // then.
        ok = !fallo && f.error() == QFileDevice::NoError;
    });
    return ok;
}

// Reads day, month and year separated by a slash, dot or hyphen. Two-digit years below 30 fall in
// the 2000s and the others in the 1900s: 29 gives 2029 and 30 gives 1930. Text of another shape
// gives a null date and an impossible day such as 31/02/24 an invalid one, so callers must test
// isValid().
QDate ClsPresentacion::datFecha(const QString& p_strTexto)
{
    static const QRegularExpression patron(QStringLiteral("^\\s*(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{2}|\\d{4})\\s*$"));
    const QRegularExpressionMatch m = patron.match(p_strTexto);
    if (!m.hasMatch())
        return {};
    int año = m.captured(3).toInt();
    // The length of the text decides, not its value: 24 becomes 2024, but 0024 stays year 24.
    if (m.captured(3).size() == 2)
        año += año < 30 ? 2000 : 1900;
    return QDate(año, m.captured(2).toInt(), m.captured(1).toInt());
}

// Writes both properties every time, the one that does not apply as empty text, because p_Otros is
// shared by the declarants of a run and would otherwise keep the mark of the one before. A TIPO of
// c or C sets COMPLEMENTARIA to C and empties SUSTITUTIVA.
bool ClsPresentacion::booAsignarTipoDeclaracion(rt::Collection& p_Retenedor, rt::Collection& p_Otros)
{
    return rt::trap(QStringLiteral("Asignar Tipo Declaracion"), [&] {
        clsgestorObjetos& go = *m_ctx.objGestorObjetos;
        const QString tipo = rt::ucase(texto(go, "DECLARANTE", "TIPO", p_Retenedor));
        asignar(go, "OTROS", "COMPLEMENTARIA", tipo == u"C" ? QStringLiteral("C") : QString(), p_Otros);
        asignar(go, "OTROS", "SUSTITUTIVA", tipo == u"S" ? QStringLiteral("S") : QString(), p_Otros);
    });
}

// Replaces the declarant's contact with the presenter's when TIPO_CONTACTO is P. With another
// type, or with no row in PRESENTADOR, the contact stays as it was and the step does not count as
// failed.
bool ClsPresentacion::booCalcularPersonaContacto(rt::Collection& p_Retenedor)
{
    return rt::trap(QStringLiteral("Calcular Persona de Contacto"), [&] {
        clsgestorObjetos& go = *m_ctx.objGestorObjetos;
        if (rt::ucase(texto(go, "DECLARANTE", "TIPO_CONTACTO", p_Retenedor)) != u"P")
            return;
        rt::Collection filas;
        if (!m_ctx.objBDEscritura->booRecuperarDatosSQL(
                QStringLiteral("SELECT NOM_CONTACTO, TEL_CONTACTO FROM PRESENTADOR"), filas, false) ||
            filas.count() == 0)
            return;
        // The items follow the order of the columns in the SELECT: 1 is the name and 2 the
        // telephone. Changing one means changing the other.
        const auto fila = filas.object<rt::Collection>(1);
        asignar(go, "DECLARANTE", "NOM_CONTACTO", fila->item(1).toText(), p_Retenedor);
        asignar(go, "DECLARANTE", "TEL_CONTACTO", fila->item(2).toText(), p_Retenedor);
    });
}

// A year of 2003 becomes 0 and any other stays. The run calls it before validating the perceptor
// and asking for its lines, so both see the 0.
bool ClsPresentacion::booCalcularEjercicioDevengo(rt::Collection& p_Perceptor)
{
    return rt::trap(QStringLiteral("Calcular Ejercicio de Devengo"), [&] {
        clsgestorObjetos& go = *m_ctx.objGestorObjetos;
        if (entero(go, "PERCEPTOR", "EJ_DEVENGO", p_Perceptor) == 2003)
            asignar(go, "PERCEPTOR", "EJ_DEVENGO", std::int32_t(0), p_Perceptor);
    });
}

// Splits three signed amounts of the perceptor into magnitude and sign property. It must run once
// per perceptor and after the totals are summed: a base of -100 reads as 100 afterwards, and a
// second pass would replace its N with a blank.
void ClsPresentacion::FormatearImportesPerceptor(rt::Collection& p_Perceptor)
{
    rt::trap(QStringLiteral("Formatear Importes Perceptor"), [&] {
        clsgestorObjetos& go = *m_ctx.objGestorObjetos;
        static const std::pair<const char*, const char*> pares[] = {
            {"RDTOS_CAP_MOB", "SIGNO_RDTOS"}, {"BASE_RET_IC", "SIGNO_BASE"}, {"IMP_NOINT", "SIGNO_NOINT"}};
        // Each value goes to the end of the perceptor as it is assigned: the moves in one go.
        clsgestorObjetos::AsignacionEnBloque bloque(go, p_Perceptor);
        const QString& perceptor = propiedades::nombre("PERCEPTOR");
        for (const auto& [propiedad, signo] : pares) {
            // Each amount is read before this loop assigns it, so the reading does not depend on
            // when the block carries out its moves.
            rt::Amount a = importe(go, "PERCEPTOR", propiedad, p_Perceptor);
            QString s;
            booFormatearImporte(a, s);
            bloque.asignar(perceptor, propiedades::nombre(signo), s);
            bloque.asignar(perceptor, propiedades::nombre(propiedad), a);
        }
    });
}

// Returns true only if the run went out; a missing presenter, cancelled options, validation
// errors, a failed module or a grave error in its file all give false. p_booRefresh is a separate
// answer, true only once the stamps are kept, so a run may return true with it false. The rows of
// p_Datos must carry NIF and EJERCICIO, and the year of the first one serves for the whole run.
bool ClsPresentacion::booRealizarPresentacion(rt::Collection& p_Datos, const QString& p_strTipo, bool& p_booRefresh,
                                              clsGesPresentacion& p_presentacion)
{
    p_booRefresh = false;
    bool fallo = false;
    // Unlike fallo, this does not end the work: the remaining objects are still validated so that
    // the tree can show all their errors together, but no more lines are written from then on.
    bool errores = false;
    // One trap per step: a failure shows its box, marks the run failed and the next step goes on.
    auto paso = [&](auto&& cuerpo) {
        // fallo is only ever raised here, never lowered. A body that meets a failure without an
        // exception must set fallo itself, since a plain return counts as success.
        if (!rt::trap(kTitulo, cuerpo))
            fallo = true;
    };

    // 1. A presenter must exist.
    if (!m_ctx.booExistePresentador()) {
        rt::showBox(strMsg("PAN", 23), rt::BoxKind::Information, QStringLiteral("Orbeldia"));
        // Trouble in closing the window is ignored so that the presenter's form still opens after
        // it.
        rt::ignoreErrors([&] {
            if (F_SELECCION* s = p_presentacion.frmSeleccion())
                s->close();
        });
        p_presentacion.Cerrar();
        m_ctx.MostrarDatosPresentador(m_strIdioma);
        // Leaving here skips the moving of the exchange files at the end, which is right because
        // none has been created yet.
        return false;
    }

    clsgestorObjetos& go = *m_ctx.objGestorObjetos;
    clsGesVal188& val = *m_ctx.objGesVal188;
    // One collection for the whole run: the fixed values are set once, while the reference, the
    // type of declaration and the totals are overwritten for each declarant.
    auto otros = rt::newCollection();
    QString ficDatos, ficParametros, ficErrores;
    bool individual = false;
    QString nifRun;
    std::int32_t ejercicio = 0;
    QString lugar, dia, mes, año, impresora, internet;
    std::int16_t copiasInt = 0, copiasAdm = 0;
    // Only a proposal for the options window; the user's answer replaces it below.
    bool impresion = p_strTipo == u"P";

    // 4. Kind of run and fiscal year.
    paso([&] {
        // A run of one declarant carries no presenter: its group, its validation and its lines are
        // all skipped further on.
        individual = p_Datos.count() == 1;
        const auto primera = p_Datos.object<rt::Collection>(1);
        if (individual)
            nifRun = primera->item(QStringLiteral("NIF")).toText();
        ejercicio = std::int32_t(rt::Variant(primera->item(QStringLiteral("EJERCICIO")).toText()).toDouble());
    });
    // The Internet file the options propose, found before any file is made: a folder that
    // cannot be written (a link in the data folder leading outside it) stops the run here, with
    // the one box that says why, nothing written and nothing stamped.
    QString propuesto;
    if (!fallo) {
        // Empty when several declarants are selected, as nifRun is filled only for a run of one.
        QString nif = nifRun;
        bool rehusado = false;
        propuesto = intercambio::strObtenerFicheroInternet(ejercicio, QStringLiteral("00A"), p_Datos.count(),
                                                           QStringLiteral("188"), nif, &rehusado);
        if (rehusado) {
            rt::ignoreErrors([&] { p_presentacion.booActivarFormularioSeleccion(); });
            return false;
        }
    }
    // 3. The exchange files.
    paso([&] {
        // Throwing at the first name that comes back empty leaves the later ones empty too, and
        // they reach the final move of the files in that state.
        for (QString* f : {&ficDatos, &ficParametros, &ficErrores}) {
            clsFicheroTemporal t;
            *f = t.strCrear(QString(), QStringLiteral("KDV"), 0);
            if (f->isEmpty())
                rt::throwError(rt::errFileNotFound, QStringLiteral("No se pudo crear un fichero temporal."));
        }
    });
    // 5, 6. The options.
    if (!fallo) {
        paso([&] {
            // The same window object carries the proposals in and the answers out, so whatever
            // shows it must not return until the user has answered.
            F_IMPRESORA& opciones = p_presentacion.frmImpresora();
            opciones.strIdioma = m_strIdioma;
            opciones.booImpresion = impresion;
            opciones.setStrValorParametro(QStringLiteral("FIN"), propuesto);
            if (mostrarOpciones)
                mostrarOpciones(p_presentacion);
            else
                p_presentacion.MostrarFormularioImpresion();
            // Cancelling uses the failure flag without a box: the later steps are skipped, the
            // files are still moved at the end, and the run returns false.
            if (!opciones.booAceptarPulsado) {
                fallo = true;
                return;
            }
            impresion = opciones.booImpresion;
            impresora = opciones.strValorParametro(QStringLiteral("IMP"));
            // Only one half is filled. A printed run has place, date and copies but no Internet
            // file; an Internet run leaves the signature texts empty and both copy counts at 0.
            if (impresion) {
                lugar = opciones.strValorParametro(QStringLiteral("LOC"));
                copiasInt = std::int16_t(rt::Variant(opciones.strValorParametro(QStringLiteral("INT"))).toDouble());
                copiasAdm = std::int16_t(rt::Variant(opciones.strValorParametro(QStringLiteral("ADM"))).toDouble());
                const QDate fecha = datFecha(opciones.strValorParametro(QStringLiteral("FEC")));
                // An invalid date must stop here: its day and month would be 0, and the lookup of
                // the month's name below would ask for item 0.
                if (!fecha.isValid())
                    rt::throwError(13, QStringLiteral("Fecha de firma no válida: ") +
                                           opciones.strValorParametro(QStringLiteral("FEC")));
                dia = QString::number(fecha.day());
                año = QString::number(fecha.year());
                // The month is found by position, so MESES must be in calendar order: March takes
                // the third entry.
                const auto meses = m_ctx.colListas->object<rt::Collection>(QStringLiteral("MESES"));
                mes = meses->object<rt::Collection>(fecha.month())
                          ->item(m_strIdioma == u"C" ? QStringLiteral("DES_CAS") : QStringLiteral("DES_EUS"))
                          .toText();
            } else {
                internet = opciones.strValorParametro(QStringLiteral("FIN"));
            }
        });
    }
    // 7. The presentation-wide values.
    if (!fallo)
        paso([&] {
            go.booCrearObjeto(QStringLiteral("OTROS"), *otros);
            asignar(go, "OTROS", "MODELO", QStringLiteral("188"), *otros);
            asignar(go, "OTROS", "EJERCICIO", ejercicio, *otros);
            asignar(go, "OTROS", "FIRMA_LOC", lugar, *otros);
            asignar(go, "OTROS", "FIRMA_DIA", dia, *otros);
            asignar(go, "OTROS", "FIRMA_MES", mes, *otros);
            asignar(go, "OTROS", "FIRMA_ANO", año, *otros);
            asignar(go, "OTROS", "SOPORTE", QStringLiteral("D"), *otros);
            // Each property holds its own digit as text: TIPO_REG_2 receives 2.
            for (const char* t : {"0", "1", "2", "6", "8"})
                go.AsignarValor(QStringLiteral("OTROS"), QStringLiteral("TIPO_REG_") + QLatin1String(t),
                                QString::fromLatin1(t), *otros);
        });

    clsArbolErrores& arbol = p_presentacion.objArbolErrores();
    ContadorGrupos grupo;
    // Gives the key of a number kept earlier. The counter moves on with each perceptor, while
    // errors may still have to go to the declarant's group.
    auto clave = [](std::int32_t n) { return ContadorGrupos::strClave(n); };
    // Validation errors of one object into a group.
    auto anotar = [&](rt::Collection& colErrores, const char* objeto, const QString& claveGrupo) {
        // Turns what a validator left in colErrores into entries of the tree. If that cannot be
        // done the run fails, since going on would file data whose errors nobody had been shown.
        rt::Collection entradas;
        if (m_ctx.booObtenerColeccion(colErrores, QString::fromLatin1(objeto), m_strIdioma, entradas)) {
            arbol.AgregarColeccionErrores(claveGrupo, entradas);
            errores = true;
        } else {
            fallo = true;
        }
    };
    auto presentador = rt::newCollection();
    std::int32_t totalPerceptores = 0;
    // The start of every perceptor group's caption, looked up once it has been found.
    QString inicioGrupoPerceptor;
    auto grupoPerceptorTexto = [&]() -> QString {
        if (!inicioGrupoPerceptor.isEmpty())
            return inicioGrupoPerceptor;
        const QString mensaje = strMsg("GRP", 4);
        // An empty message is not kept, so the next perceptor asks for it again.
        if (!mensaje.isEmpty())
            inicioGrupoPerceptor = mensaje + QStringLiteral(": ");
        return mensaje + QStringLiteral(": ");
    };

    // 8. The tree, the progress window and, for a collective run, the presenter.
    if (!fallo) {
        paso([&] {
            arbol.Inicializar();
            F_AVANCE& avance = p_presentacion.frmAvance();
            avance.lngIncremento = 1;
            avance.lngMaximo = 10000;
            avance.lngMinimo = 1;
            avance.booAutoReverse = true;
            avance.booAutoIncremento = true;
            avance.setStrMensaje(QString());
            p_presentacion.MostrarFormularioAvance();
        });
        if (!individual) {
            paso([&] {
                if (!clsPresentador(m_ctx).booBAS_MEM(*presentador))
                    fallo = true;
            });
            if (!fallo)
                paso([&] {
                    arbol.AgregarGrupo(strMsg("GRP", 1) + QStringLiteral(": ") +
                                           texto(go, "PRESENTADOR", "NOMBRE", *presentador),
                                       grupo.strClave(), QString(), true, QStringLiteral("INFORMATIVO"));
                    rt::Collection colErrores;
                    if (!val.booValidarPresentador(*presentador, m_strIdioma, colErrores))
                        anotar(colErrores, "PRESENTADOR", grupo.strClave());
                });
            // Moves on whether or not the presenter's steps went well, so that the first declarant
            // does not take the presenter's key. A run of one declarant has no such group and
            // starts with the first number.
            grupo.lngSiguiente();
            // These lines hold the first place in the file. The totals of the run are not known
            // yet, and step 11 writes the lines again from byte 0; both writings must have the
            // same length, because the first declarant's lines follow directly.
            if (!fallo && !errores)
                paso([&] {
                    rt::Collection lineas;
                    if (!clsPresentador(m_ctx).booObtenerRegistros(*presentador, *otros, lineas) ||
                        !booGuardarRegistros(lineas, ficDatos, false))
                        fallo = true;
                });
        }
    }

    // 9. The declarants.
    if (!fallo) {
        // After a failure the loop still turns, but its steps test fallo, so the remaining passes
        // read and write nothing.
        for (int i = 1; i <= p_Datos.count(); ++i) {
            const auto fila = p_Datos.object<rt::Collection>(i);
            const QString nif = fila->item(QStringLiteral("NIF")).toText();
            if (!fallo)
                paso([&] { asignar(go, "OTROS", "REF_1", nif, *otros); });
            // New for each declarant, or its totals would include those of the ones before.
            Totales totales;
            std::int32_t lineasDeclarante = 0;
            // The perceptors' lines wait in a file of their own for the declarant's lines.
            LineasDiferidas lineasPerceptores;
            auto retenedor = rt::newCollection();
            auto declaracion = rt::newCollection();
            if (!fallo)
                paso([&] {
                    if (!clsRetenedor(m_ctx).booBAS_MEM(*retenedor, nif))
                        fallo = true;
                });
            // Kept now because the counter will have moved on by the time the perceptors and the
            // totals are validated.
            const std::int32_t grupoDeclarante = grupo.lngGrupo;
            if (!fallo)
                paso([&] {
                    arbol.AgregarGrupo(strMsg("GRP", 2) + QStringLiteral(": ") +
                                           texto(go, "DECLARANTE", "NOMBRE", *retenedor),
                                       clave(grupoDeclarante), QString(), true, QStringLiteral("INFORMATIVO"));
                    // Both methods trap their own errors and answer false, so no exception reaches
                    // this step and the failure has to be passed on by hand.
                    if (!booAsignarTipoDeclaracion(*retenedor, *otros) || !booCalcularPersonaContacto(*retenedor)) {
                        fallo = true;
                        return;
                    }
                    rt::Collection colErrores;
                    if (!val.booValidarRetenedor(*retenedor, m_strIdioma, colErrores))
                        anotar(colErrores, "DECLARANTE", clave(grupoDeclarante));
                });
            bool leerPerceptores = false;
            if (!fallo)
                paso([&] {
                    if (!clsDeclaracion(m_ctx).booBAS_MEM(*declaracion, *retenedor)) {
                        fallo = true;
                        return;
                    }
                    // Blanks and case do not count. Any value but S becomes an error in the tree,
                    // and validation goes on so that the user sees the rest as well.
                    if (rt::trim(rt::ucase(texto(go, "DEC_188", "ACCESO", *declaracion))) != u"S") {
                        arbol.booAgregarError(clave(grupoDeclarante), strMsg("PAN", 24), QString(), QString());
                        errores = true;
                    }
                    rt::Collection colErrores;
                    if (!val.booValidarDeclaracion(*declaracion, m_strIdioma, colErrores))
                        anotar(colErrores, "DEC_188", clave(grupoDeclarante));
                    p_presentacion.frmAvance().Avanzar(texto(go, "DECLARANTE", "NOMBRE", *retenedor));
                    eventos();
                    // Set last, so an exception or an early return above leaves the perceptors
                    // unread. If only the noting of errors failed, the reading starts but its
                    // first callback stops it.
                    leerPerceptores = true;
                });
            // The perceptors, one at a time as the one query of them all reads them.
            std::int32_t leidos = 0;
            std::int32_t grupoPerceptores = 0;
            // Handles one perceptor and answers whether to go on. The order matters: load, adjust
            // the year, settle which name counts, validate, add to the totals, split the signs,
            // and only then ask for the lines, which need the split amounts.
            auto tratarPerceptor = [&](const rt::CollectionRef& filaPer, const clsPerceptor::Cargar& cargar) {
                // The group that holds the perceptors is created with the first of them, so a
                // declarant without any gets none. The count also serves after the reading, where
                // 0 is reported as an error.
                if (leidos++ == 0) {
                    grupoPerceptores = grupo.lngSiguiente();
                    if (!fallo)
                        paso([&] {
                            arbol.AgregarGrupo(strMsg("GRP", 3), clave(grupoPerceptores), clave(grupoDeclarante), true,
                                               QStringLiteral("GRUPO"));
                        });
                }
                if (fallo)
                    return false;
                {
                    const QString codRep = filaPer->item(2).toText();
                    auto perceptor = rt::newCollection();
                    paso([&] {
                        if (!cargar(*perceptor))
                            fallo = true;
                    });
                    const std::int32_t grupoPerceptor = grupo.lngSiguiente();
                    // With code 0 the caption shows NOMBRE and NOMBRE_REP is emptied below; with
                    // any other code it is the reverse. Validation and lines therefore see just
                    // one of the two names.
                    const bool propio = codRep == u"0";
                    const char* nombreProp = propio ? "NOMBRE" : "NOMBRE_REP";
                    if (!fallo && !booCalcularEjercicioDevengo(*perceptor))
                        fallo = true;
                    paso([&] {
                        const QString nombre = texto(go, "PERCEPTOR", nombreProp, *perceptor);
                        p_presentacion.frmAvance().Avanzar(nombre);
                        eventos();
                        if (!fallo)
                            arbol.AgregarGrupo(grupoPerceptorTexto() + nombre, clave(grupoPerceptor),
                                               clave(grupoPerceptores), true, QStringLiteral("INFORMATIVO"));
                        asignar(go, "PERCEPTOR", propio ? "NOMBRE_REP" : "NOMBRE", QString(), *perceptor);
                    });
                    // Stands outside the steps on purpose: a return within one would leave only
                    // that step, not the perceptor.
                    if (fallo)
                        return false;
                    paso([&] {
                        rt::Collection colErrores;
                        if (!val.booValidarPerceptor(*perceptor, *retenedor, m_strIdioma, colErrores))
                            anotar(colErrores, "PERCEPTOR", clave(grupoPerceptor));
                    });
                    // Its group is complete: an empty one need not wait for the pruning.
                    arbol.SoltarGrupoVacio(clave(grupoPerceptor));
                    if (!fallo)
                        paso([&] {
                            // The signed base must be added before the signs are split: afterwards
                            // -100 would arrive as 100 and count among the positive ones. Totals
                            // go on growing when there are validation errors, so that they can
                            // still be validated.
                            totales.sumar(importe(go, "PERCEPTOR", "BASE_RET_IC", *perceptor),
                                          importe(go, "PERCEPTOR", "RET_IC", *perceptor));
                            FormatearImportesPerceptor(*perceptor);
                        });
                    if (!fallo && !errores)
                        paso([&] {
                            rt::Collection lineas;
                            if (!clsPerceptor(m_ctx).booObtenerRegistros(*retenedor, *perceptor, *otros, lineas) ||
                                !lineasPerceptores.booAgregar(lineas))
                                fallo = true;
                            // Assigned and not added, because lineasPerceptores gathers the whole
                            // declarant and its count already includes the earlier perceptors.
                            lineasDeclarante = lineasPerceptores.count();
                        });
                    // Running totals, replaced after each perceptor. After the last one they are
                    // the declarant's own, which the validation of totals and the declarant's
                    // lines then use.
                    if (!fallo)
                        paso([&] {
                            asignar(go, "OTROS", "BASE_RET_IC_POS", totales.sumaPos, *otros);
                            asignar(go, "OTROS", "TOT_PER_POS", totales.numPos, *otros);
                            asignar(go, "OTROS", "BASE_RET_IC_NEG", totales.sumaNeg, *otros);
                            asignar(go, "OTROS", "TOT_PER_NEG", totales.numNeg, *otros);
                            asignar(go, "OTROS", "RET_IC", totales.sumaRet, *otros);
                        });
                }
                return !fallo;
            };
            if (leerPerceptores)
                clsPerceptor(m_ctx).booRecorrerPerceptores(*retenedor, nif, tratarPerceptor);
            // A declarant without perceptors is a validation error, not a failure: the others are
            // still checked, but nothing is filed.
            if (leidos == 0 && !fallo) {
                paso([&] {
                    arbol.booAgregarError(clave(grupoDeclarante), strMsg("PAN", 25), QString(), QString());
                    errores = true;
                });
            }
            // Falls short once errors hold back the lines, which does no harm: the presenter's
            // lines that use it are rewritten only in a run without errors.
            totalPerceptores += lineasDeclarante;
            if (!fallo)
                paso([&] {
                    rt::Collection colErrores;
                    if (!val.booValidarTotCalculados(*otros, *retenedor, m_strIdioma, colErrores))
                        anotar(colErrores, "OTROS", clave(grupoDeclarante));
                });
            if (!fallo && !errores)
                paso([&] {
                    // The declarant's lines carry totals known only after its last perceptor, yet
                    // they go before the perceptors' lines in the file. So they are written first
                    // here, and the waiting lines are added behind them.
                    rt::Collection lineas;
                    if (!clsRetenedor(m_ctx).booObtenerRegistros(*retenedor, *declaracion, *otros, lineas) ||
                        !booGuardarRegistros(lineas, ficDatos, false) ||
                        !lineasPerceptores.booAnadirA(ficDatos))
                        fallo = true;
                });
            // Without this step the next declarant would take the key of the last perceptor's
            // group.
            grupo.lngSiguiente();
        }
    }

    // 10. The progress window goes.
    rt::ignoreErrors([&] { p_presentacion.frmAvance().Descargar(true); });
    eventos();

    // 11. The presenter's lines again, with the final totals, over the first two.
    if (!individual && !fallo) {
        paso([&] {
            asignar(go, "OTROS", "TOT_RETENEDORES", std::int32_t(p_Datos.count()), *otros);
            asignar(go, "OTROS", "TOT_PERCEPTORES", totalPerceptores, *otros);
        });
        if (!fallo && !errores)
            paso([&] {
                rt::Collection lineas;
                if (!clsPresentador(m_ctx).booObtenerRegistros(*presentador, *otros, lineas) ||
                    !booGuardarRegistros(lineas, ficDatos, true))
                    fallo = true;
            });
    }

    // 12. Validation errors: the tree, and nothing produced.
    if (errores && !fallo) {
        // Shown only if no step failed, as a run cut short would give an incomplete tree.
        rt::ignoreErrors([&] {
            if (mostrarArbol)
                mostrarArbol(p_presentacion);
            else
                arbol.MostrarVentana(p_presentacion.objGestorMensajes(), true);
        });
        // Nothing was filed: the caller must not offer the online filing service.
        fallo = true;
    } else if (!fallo) {
        // 13. The parameter file.
        paso([&] {
            // booInternet tells the module which half counts: the Internet file or the printer
            // with its copies. The file must be complete before the module starts.
            intercambio::Parametros par;
            par.strFicheroDatos = ficDatos;
            par.strFicheroErrores = ficErrores;
            par.strFicheroInternet = internet;
            par.intCopiasInteresado = copiasInt;
            par.intCopiasAdministracion = copiasAdm;
            par.strImpresora = impresora;
            par.strIdioma = m_strIdioma;
            par.booInternet = !impresion;
            intercambio::EscribirParametros(ficParametros, par);
        });
        // 14. The print module.
        QString motivo;
        // A program set in the member strProgramaModulo goes before the one intercambio finds.
        if (!fallo &&
            !intercambio::booEjecutarModulo(p_presentacion,
                                            strProgramaModulo.isEmpty() ? intercambio::strProgramaModulo()
                                                                        : strProgramaModulo,
                                            ficParametros, motivo)) {
            fallo = true;
            // A module that ended with its exit code (a refused presentation ends so) and left
            // an error file that can be read: the file says why. Otherwise the box does.
            QFile leido(ficErrores);
            // The size of a file that does not exist is 0, so this covers a missing, an empty and
            // an unreadable file alike.
            const bool conFichero = leido.size() > 0 && leido.open(QIODevice::ReadOnly);
            leido.close();
            // With an exit code of 3 and a readable file only the file is shown; with 3 and no
            // such file, only the box; with 0 or less and a file, the box and then the file.
            if (!conFichero || p_presentacion.intCodigoSalidaModulo() <= 0)
                rt::showBox(motivo, rt::BoxKind::Exclamation, QStringLiteral("Orbeldia"));
            if (conFichero)
                mostrarFichero ? mostrarFichero(p_presentacion, ficErrores) : p_presentacion.booMostrarFichero(ficErrores);
        }
        // 15. The error file decides the stamping.
        if (!fallo)
            paso([&] {
                QString razon;
                // A module that ended well may still have reported a grave error, and then nothing
                // is stamped. A reason given in razon goes in a box; without one the error file
                // itself is shown.
                if (intercambio::booHayErrorGrave(ficErrores, intercambio::strFormatoErrores(), razon)) {
                    fallo = true;
                    if (!razon.isEmpty())
                        rt::showBox(razon, rt::BoxKind::Exclamation, QStringLiteral("Orbeldia"));
                    else if (mostrarFichero)
                        mostrarFichero(p_presentacion, ficErrores);
                    else
                        p_presentacion.booMostrarFichero(ficErrores);
                    return;
                }
                // Every declarant of the run stamped, or none.
                registros::Transaccion sellado(m_ctx);
                // Taken once, before the loop, so that all the declarants of the run carry the
                // same moment.
                const QDateTime momento = reloj ? reloj() : QDateTime::currentDateTime();
                // Starts false if the transaction did not begin, which skips the loop; the first
                // stamp that fails ends it. Either way terminar must be called with the result, as
                // it settles whether the stamps stay.
                bool escritos = sellado.booIniciada();
                for (int i = 1; escritos && i <= p_Datos.count(); ++i)
                    escritos = intercambio::booActualizarTabla(m_ctx.objBDEscritura->Dtb(),
                                                               *p_Datos.object<rt::Collection>(i), p_strTipo, momento);
                // The outputs exist: a stamp that cannot be written or kept leaves none and is
                // told, and the run still counts as done.
                if (!sellado.terminar(escritos)) {
                    rt::showBox(strMsg("PAN", 65), rt::BoxKind::Exclamation, QStringLiteral("Orbeldia"));
                    return;
                }
                p_booRefresh = true;
            });
    }

    // What the user must know of a run that went out, in one box at its end: the Internet sheet
    // the printer did not take (the module's warning), and the PDF files the documents went to,
    // named once where the user can find them.
    if (!fallo)
        rt::ignoreErrors([&] {
            const QString formato = intercambio::strFormatoErrores();
            // The error file has to be read here, because the exchange files are moved away right
            // after this box.
            const QStringList hoja = intercambio::colDescripciones(ficErrores, formato, QStringLiteral("835"));
            QStringList partes = hoja;
            // The printer's name is taken as a file path only if it ends in .pdf, in any case; for
            // a real printer the list stays empty and no folder is named.
            const QStringList ficheros = impresora.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)
                                             ? intercambio::colFicherosImpresos(ficErrores, formato)
                                             : QStringList();
            if (!ficheros.isEmpty()) {
                const QString carpeta = QDir::toNativeSeparators(QFileInfo(impresora).absolutePath());
                const QString texto = m_strIdioma == u"E"
                                          ? QStringLiteral("Inprimakiak fitxategi hauetan gorde dira, %1 karpetan:")
                                          : QStringLiteral("Los impresos se han guardado en estos ficheros de la carpeta %1:");
                partes << texto.arg(carpeta) + QStringLiteral("\n\n") + ficheros.join(u'\n');
            }
            if (partes.isEmpty())
                return;
            // A warning about the Internet sheet makes the whole box an exclamation, even when
            // saved PDF files are listed under it.
            rt::showBox(partes.join(QStringLiteral("\n\n")), hoja.isEmpty() ? rt::BoxKind::Information : rt::BoxKind::Exclamation,
                        QStringLiteral("Orbeldia"));
        });
    // 16. Always: the three files into the user's data folder.
    intercambio::MoverFicherosIntercambio(ficDatos, ficErrores, ficParametros);
    // 17.
    rt::ignoreErrors([&] { p_presentacion.booActivarFormularioSeleccion(); });
    return !fallo;
}
