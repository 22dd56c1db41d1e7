// The Internet filing file of a presentation: the values that describe the filing, one block
// per declaration (and the presenter's for a collective filing) handed to the XML manager,
// the file written, and the sheet printed with its name, date and size.
#include "clsSalidas.h"

#include "InterfazProgreso.h"
#include "ObjetosPresentacion.h"
#include "Principal.h"
#include "TextosHost.h"
#include "ValoresDatos.h"
#include "clsDeclaracion.h"
#include "clsPresentacion.h"

#include "ClsProcesadorImpresion.h"
#include "GesMI_Parametros.h"
#include "GestorXML.h"
#include "ProcesadorFicheros.h"

#include "runtime/Error.h"
#include "runtime/LineIO.h"
#include "runtime/Text.h"

#include <QFile>
#include <QFileInfo>
#include <utility>

namespace {

const QString kInternet = QStringLiteral("INTERNET");
const QString kPresentador = QStringLiteral("PRESENTADOR");
const QString kRetenedor = QStringLiteral("RETENEDOR");
const QString kDec188 = QStringLiteral("DEC_188");

// Digits grouped by threes with "." ("###,###,##0" in Castilian notation).
QString strMiles(qint64 p_lngValor)
{
    QString digitos = QString::number(p_lngValor < 0 ? -p_lngValor : p_lngValor);
    for (qsizetype i = digitos.size() - 3; i > 0; i -= 3)
        digitos.insert(i, u'.');
    return p_lngValor < 0 ? u'-' + digitos : digitos;
}

} // namespace

bool clsSalidas::booObtenerInternet(clsPresentacion& p_Presentacion, rt::Collection& p_colErrores)
{
    setPresentacion(p_Presentacion);
    bool ok = true;
    rt::trap(QStringLiteral("Obtener Internet"), [&] {
        p_Presentacion.colInternet.clear();
        FuncionesEspecialesObjetos::booAgregarObjeto(p_Presentacion.clsGestorObjetos(), kInternet,
                                                     p_Presentacion.colInternet);
        if (!booDatosInternet())
            ok = false;
        if (ok && !booGenerarFicheroInternet(p_colErrores))
            ok = false;
        if (ok && !booImprimirHojaInternet())
            ok = false;
        // The sheet only informs: the filing file is the presentation, so a sheet the printer did
        // not take leaves the run's outcome alone and is told as a warning.
        const QString fallo = std::exchange(m_strFalloHoja, QString());
        if (!fallo.isEmpty())
            Principal::ColeccionarError(p_Presentacion.clsGestorMensajes(), p_Presentacion.clsGestorParametros(),
                                        p_Presentacion.clsGestorErrores(), QStringLiteral("835"), QStringLiteral("AVI"),
                                        p_Presentacion.intNumeroDeclaracion(), p_Presentacion.strReferencia(),
                                        p_colErrores, fallo);
    }) || (ok = false);
    rt::ignoreErrors([&] { p_Presentacion.colInternet.clear(); });
    return ok;
}

bool clsSalidas::booDatosInternet()
{
    bool ok = true;
    const QString titulo = QStringLiteral("Datos Internet");
    auto paso = [&](auto&& accion) {
        if (!rt::trap(titulo, accion))
            ok = false;
    };
    clsPresentacion* pp = nullptr;
    paso([&] { pp = &presentacion(); });
    if (!pp)
        return false;
    clsPresentacion& p = *pp;
    const clsgestorObjetos& g = p.clsGestorObjetos();
    clsProcesadorFicheros& fic = *p.objProcesadorFicheros;
    clsGestor_XML& xml = *p.objGestorXML;
    const std::size_t n = p.colDeclaraciones.size();
    const std::int32_t incremento = n > 0 ? lngIncremento(double(n)) : 0;

    paso([&] { p.objGestorProgreso->setCurProgreso(rt::Amount()); });
    ActualizarVentanaProgreso(QStringLiteral("900"), incremento, QString(), QString());
    if (!booDatosComunesXML())
        ok = false;

    if (n > 1) {
        rt::Collection valores;
        QStringList registros;
        if (!booCalculosXML(true, p.objPresentador->colValores))
            ok = false;
        if (ok)
            paso([&] {
                const rt::Collection& internet = ValoresDatos::objeto(p.colInternet, kInternet);
                g.booObtenerMAC_IMP(ValoresDatos::objeto(p.objPresentador->colValores, kPresentador), kPresentador,
                                    valores, true);
                g.booObtenerMAC_IMP(internet, kInternet, valores, false);
                g.booObtenerMAC_IMP(internet, kInternet, valores, true);
                const QString origen =
                    ValoresDatos::strLeer(g, p.colOtros, QStringLiteral("OTROS"), QStringLiteral("ORIGEN_FICHERO"));
                QString registro = p.objPresentador->colRegistros.at(0);
                if (!fic.booFTO_AsignarValor(registro, origen, QStringLiteral("ORIGEN_FIC"), QString(), 0))
                    ok = false;
                if (!fic.booFTO_AsignarValor(registro, p.strSelloDigital, QStringLiteral("SELLO"), QString(), 0))
                    ok = false;
                if (!fic.booFTO_AsignarValor(registro, QStringLiteral("I"), QStringLiteral("SOPORTE"), QString(), 0))
                    ok = false;
                registros << registro;
                xml.AddDeclaracion(valores, registros, false);
            });
    }

    for (const auto& declaracion : p.colDeclaraciones) {
        rt::Collection& datos = declaracion->objDeclarante->colValores;
        if (ok && !booCalculosXML(false, datos))
            ok = false;
        if (ok)
            paso([&] {
                rt::Collection valores;
                g.booObtenerMAC_IMP(ValoresDatos::objeto(p.objPresentador->colValores, kPresentador), kPresentador, valores);
                g.booObtenerMAC_IMP(ValoresDatos::objeto(datos, kRetenedor), kRetenedor, valores);
                g.booObtenerMAC_IMP(ValoresDatos::objeto(datos, kDec188), kDec188, valores);
                g.booObtenerMAC_IMP(ValoresDatos::objeto(p.colInternet, kInternet), kInternet, valores);
                // The declaration's records go to the XML manager as they are read.
                QFile f(declaracion->strFicheroDisco);
                bool leyendo = f.open(QIODevice::ReadOnly);
                if (!leyendo)
                    paso([&] { rt::throwError(rt::errFileNotFound); });
                rt::LineReader lector(f);
                xml.AddDeclaracionPorRegistros(
                    valores,
                    [&](QString& linea) {
                        bool dada = false;
                        paso([&] {
                            while (leyendo && ok && lector.next(linea)) {
                                if (rt::trim(linea).isEmpty())
                                    continue;
                                if (fic.strFTO_ExtraerCampo(linea, QStringLiteral("TIPO_REG"), QString(), 0) == u"1" &&
                                    !fic.booFTO_AsignarValor(linea, QStringLiteral("I"), QStringLiteral("SOPORTE"),
                                                             QString(), 0))
                                    ok = false;
                                dada = true;
                                return;
                            }
                        });
                        leyendo = dada;
                        return dada;
                    },
                    false);
            });
        ActualizarVentanaProgreso(QStringLiteral("910"), incremento, QString(), QString());
    }
    return ok;
}

bool clsSalidas::booDatosComunesXML()
{
    return rt::trap(QStringLiteral("Datos Comunes XML"), [&] {
        clsPresentacion& p = presentacion();
        const clsgestorObjetos& g = p.clsGestorObjetos();
        rt::Collection& internet = p.colInternet;
        std::int32_t ejercicio = 0;
        QString nif;
        QString nombre;
        if (p.colDeclaraciones.size() > 1) {
            const rt::Collection& v = p.objPresentador->colValores;
            ejercicio = ValoresDatos::lngLeer(g, v, kPresentador, QStringLiteral("EJERCICIO_0"));
            nif = ValoresDatos::strLeer(g, v, kPresentador, QStringLiteral("NIF_PRE_0"));
            nombre = ValoresDatos::strLeer(g, v, kPresentador, QStringLiteral("NOMBRE_PRE"));
            ValoresDatos::booAsignar(g, internet, kInternet, QStringLiteral("XML_IDENTIFICADOR"), "AURKEZLEA / PRESENTADOR");
            ValoresDatos::booAsignar(g, internet, kInternet, QStringLiteral("DESCTIPODECL_INTER"), "Taldekakoa / Colectiva");
        } else {
            const rt::Collection& v = colPrimerDeclarante();
            ejercicio = ValoresDatos::lngLeer(g, v, kRetenedor, QStringLiteral("EJERCICIO_1"));
            nif = ValoresDatos::strLeer(g, v, kRetenedor, QStringLiteral("NIF_RET_1"));
            nombre = ValoresDatos::strLeer(g, v, kRetenedor, QStringLiteral("NOMBRE_RET_1"));
            ValoresDatos::booAsignar(g, internet, kInternet, QStringLiteral("XML_IDENTIFICADOR"), "ATXIKITZAILEA / RETENEDOR");
            ValoresDatos::booAsignar(g, internet, kInternet, QStringLiteral("DESCTIPODECL_INTER"), "Banakoa / Individual");
        }
        ValoresDatos::booAsignar(g, internet, kInternet, QStringLiteral("XML_EJERCICIO"), ejercicio);
        ValoresDatos::booAsignar(g, internet, kInternet, QStringLiteral("XML_NIF"), nif);
        ValoresDatos::booAsignar(g, internet, kInternet, QStringLiteral("XML_NOMBRE"), nombre);
        ValoresDatos::booAsignar(g, internet, kInternet, QStringLiteral("VERSION"),
                                 TextosHost::strVersion(p.clsGestorParametros(), QStringLiteral("2003")));
    });
}

bool clsSalidas::booCalculosXML(bool p_booPresentador, rt::Collection& p_colDatos)
{
    return rt::trap(QStringLiteral("Cálculos XML"), [&] {
        clsPresentacion& p = presentacion();
        const clsgestorObjetos& g = p.clsGestorObjetos();
        rt::Collection& internet = p.colInternet;
        const QString persona = p_booPresentador ? kPresentador : kRetenedor;
        const QString puerta = p_booPresentador ? QStringLiteral("PUERTA") : QStringLiteral("MANO");
        auto texto = [&](const char* propiedad) {
            return rt::trim(ValoresDatos::strLeer(g, p_colDatos, persona, QString::fromLatin1(propiedad)));
        };
        auto asignar = [&](const char* propiedad, const rt::Variant& valor) {
            ValoresDatos::booAsignar(g, internet, kInternet, QString::fromLatin1(propiedad), valor);
        };
        asignar("XML_DOMI_DECL", rt::trim(texto("SIGLAS") + u' ' + texto("VIA")));
        const std::int32_t numero = ValoresDatos::lngLeer(g, p_colDatos, persona, QStringLiteral("NUMERO"));
        asignar("XML_PORTAL", numero == 0 ? QString() : QString::number(numero));
        QStringList elementos;
        for (const QString& e : {texto("LETRA"), texto("ESCALERA"), texto("PISO"),
                                 rt::trim(ValoresDatos::strLeer(g, p_colDatos, persona, puerta))})
            if (!e.isEmpty())
                elementos << e;
        asignar("XML_ELEMS_DOMI_DECL", elementos.join(u' '));
        asignar("XML_CP", strCodigoPostal(ValoresDatos::lngLeer(g, p_colDatos, persona, QStringLiteral("CP"))));
        AsignarProvincia(p_colDatos, persona);
        const rt::Collection& presentador = p.objPresentador->colValores;
        if (p_booPresentador) {
            asignar("XML_PRESIND", QString());
            asignar("XML_PRESPRESENT", QStringLiteral("X"));
            asignar("XML_PRESRET", QString());
            asignar("XML_NIFP", QString());
            asignar("XML_NOMP", QString());
            booCalcularTelefono(p_colDatos, true);
            asignar("XML_TOTAL_DEC", std::int32_t(p.colDeclaraciones.size()));
            asignar("XML_TOTAL_PERC", ValoresDatos::lngLeer(g, presentador, kPresentador, QStringLiteral("TOT_PERCEPTORES")));
        } else {
            const bool colectiva = p.colDeclaraciones.size() > 1;
            asignar("XML_PRESPRESENT", QString());
            asignar("XML_PRESIND", colectiva ? QString() : QStringLiteral("X"));
            asignar("XML_PRESRET", colectiva ? QStringLiteral("X") : QString());
            asignar("XML_NIFP", ValoresDatos::strLeer(g, presentador, kPresentador, QStringLiteral("NIF_PRE_0")));
            asignar("XML_NOMP", ValoresDatos::strLeer(g, presentador, kPresentador, QStringLiteral("NOMBRE_PRE")));
            booCalcularTelefono(p_colDatos, false);
            const QString complementaria = ValoresDatos::strLeer(g, p_colDatos, kRetenedor, QStringLiteral("COMPLEMENTARIA"));
            const QString sustitutiva = ValoresDatos::strLeer(g, p_colDatos, kRetenedor, QStringLiteral("SUSTITUTIVA"));
            QString marcaC = QStringLiteral(" ");
            QString marcaS = QStringLiteral(" ");
            if (rt::ucase(complementaria) == u"C" && rt::trim(sustitutiva).isEmpty())
                marcaC = QStringLiteral("X");
            else if (rt::trim(complementaria).isEmpty() && rt::ucase(sustitutiva) == u"S")
                marcaS = QStringLiteral("X");
            asignar("XML_COMPLEMENTARIA_DECL", marcaC);
            asignar("XML_SUSTITUTIVA", marcaS);
            asignar("XML_TOTAL_DEC", std::int32_t(0));
            asignar("XML_TOTAL_PERC", std::int32_t(0));
        }
    });
}

bool clsSalidas::booCalcularTelefono(rt::Collection& p_colDatos, bool p_booPresentador)
{
    return rt::ignoreErrors([&] {
        clsPresentacion& p = presentacion();
        const clsgestorObjetos& g = p.clsGestorObjetos();
        const QString persona = p_booPresentador ? kPresentador : kRetenedor;
        QString telefono;
        const bool propio = p.booEsPersonaContacto(ValoresDatos::objeto(p_colDatos, persona), persona, telefono);
        ValoresDatos::booAsignar(g, p.colInternet, kInternet, QStringLiteral("XML_TELEFONO"), propio ? telefono : QString());
        QString telefonoP;
        const bool presentadorPropio =
            !p_booPresentador &&
            p.booEsPersonaContacto(ValoresDatos::objeto(p.objPresentador->colValores, kPresentador), kPresentador, telefonoP);
        ValoresDatos::booAsignar(g, p.colInternet, kInternet, QStringLiteral("XML_TELEFONOP"),
                                 presentadorPropio ? telefonoP : QString());
    });
}

bool clsSalidas::booGenerarFicheroInternet(rt::Collection& p_colErrores)
{
    bool ok = true;
    rt::trap(QStringLiteral("Generar Fichero Internet"), [&] {
        clsPresentacion& p = presentacion();
        const clsgestorObjetos& g = p.clsGestorObjetos();
        const rt::Collection& declarante = colPrimerDeclarante();
        rt::Collection cabecera;
        cabecera.add(ValoresDatos::strLeer(g, declarante, kRetenedor, QStringLiteral("ORIGEN_FIC")), QStringLiteral("K_122"));
        cabecera.add(ValoresDatos::lngLeer(g, declarante, kRetenedor, QStringLiteral("MODELO_1")), QStringLiteral("K_101"));
        cabecera.add(ValoresDatos::lngLeer(g, declarante, kRetenedor, QStringLiteral("EJERCICIO_1")), QStringLiteral("K_102"));
        const QString fichero = rt::trim(strParametro(QStringLiteral("F_INTERNET")));
        clsGestor_XML& xml = *p.objGestorXML;
        if (xml.booGenerarFichero(fichero, cabecera, false))
            return;
        ok = false;
        const QString codigo = xml.strCodigoError == u"E1"   ? QStringLiteral("090")
                               : xml.strCodigoError == u"E2" ? QStringLiteral("920")
                                                             : QStringLiteral("930");
        Principal::ColeccionarError(p.clsGestorMensajes(), p.clsGestorParametros(), p.clsGestorErrores(), codigo,
                                    QStringLiteral("GRV"), p.intNumeroDeclaracion(), p.strReferencia(), p_colErrores,
                                    QString());
    }) || (ok = false);
    return ok;
}

bool clsSalidas::booImprimirHojaInternet()
{
    bool ok = true;
    m_strFalloHoja.clear();
    rt::trap(QStringLiteral("Imprimir Hoja Internet"), [&] {
        clsPresentacion& p = presentacion();
        const clsgestorObjetos& g = p.clsGestorObjetos();
        rt::Collection& internet = p.colInternet;
        std::int32_t perceptores = 0;
        if (p.colDeclaraciones.size() > 1) {
            perceptores = ValoresDatos::lngLeer(g, p.objPresentador->colValores, kPresentador, QStringLiteral("TOT_PERCEPTORES"));
        } else {
            const rt::Collection& v = colPrimerDeclarante();
            perceptores = ValoresDatos::lngLeer(g, v, kDec188, QStringLiteral("TOT_PER_POS")) +
                          ValoresDatos::lngLeer(g, v, kDec188, QStringLiteral("TOT_PER_NEG"));
        }
        auto asignar = [&](const char* propiedad, const rt::Variant& valor) {
            ValoresDatos::booAsignar(g, internet, kInternet, QString::fromLatin1(propiedad), valor);
        };
        asignar("XML_TOTAL_DEC", std::int32_t(p.colDeclaraciones.size()));
        asignar("XML_TOTAL_PERC", perceptores);
        const QString fichero = strParametro(QStringLiteral("F_INTERNET"));
        const std::int32_t ancho = g.lngNumero(kInternet, QStringLiteral("XML_NOM_FIC_AJUSTADO"));
        const QString corto = TextosHost::strAcortarRuta(fichero, ancho);
        const QFileInfo info(rt::trim(fichero));
        if (!info.isFile())
            rt::throwError(rt::errFileNotFound, rt::errorDescription(rt::errFileNotFound));
        asignar("XML_FIC_NOM", fichero);
        asignar("XML_NOM_FIC_AJUSTADO", corto);
        asignar("XML_FIC_FECHA", info.lastModified().toString(QStringLiteral("dd/MM/yyyy")));
        asignar("XML_FIC_TAM", strMiles(info.size()));
        rt::Collection valores;
        g.booObtenerMAC_IMP(ValoresDatos::objeto(internet, kInternet), kInternet, valores, false);
        // The printer of this moment, settled before the sheet: one that cannot take it prints
        // nothing (and nothing goes to another printer).
        if (!p.objGestorProgreso->booCancelado()) {
            if (p.objProcesadorImpresion->booInicializarImpresora()) {
                if (!booImprimir(valores, QStringLiteral("18805"), QStringLiteral("Modelo 188 - Hoja Internet")))
                    ok = false;
                p.objProcesadorImpresion->FinalizarDocumento();
            }
            m_strFalloHoja = p.objProcesadorImpresion->strFalloImpresora();
        }
    }) || (ok = false);
    return ok;
}
