// The printed forms of a presentation: the presenter's summary page, the pages of each
// declaration with their barcodes and the diskette labels.
#include "clsSalidas.h"

#include "ObjetosPresentacion.h"
#include "TextosHost.h"
#include "ValoresDatos.h"
#include "clsDeclaracion.h"
#include "clsLstDescrip.h"
#include "clsPresentacion.h"

#include "GesMI_Parametros.h"

#include "runtime/Error.h"
#include "runtime/Text.h"

#include <QFile>

namespace {

const QString kPresentador = QStringLiteral("PRESENTADOR");
const QString kRetenedor = QStringLiteral("RETENEDOR");
const QString kDec188 = QStringLiteral("DEC_188");
const QString kOtros = QStringLiteral("OTROS");
const QString kPdf188 = QStringLiteral("PDF188");

QString strTitulo(bool p_booAdministracion)
{
    return p_booAdministracion ? QStringLiteral("Modelo 188. Ejemplar Administración")
                               : QStringLiteral("Modelo 188. Ejemplar Interesado");
}

} // namespace

QString clsSalidas::strCodigoPostal(std::int32_t p_lngCP)
{
    return p_lngCP == 0 ? QString() : QStringLiteral("%1").arg(p_lngCP, 5, 10, QLatin1Char('0'));
}

void clsSalidas::AsignarProvincia(rt::Collection& p_colDatos, const QString& p_strObjeto) const
{
    clsPresentacion& p = presentacion();
    const clsgestorObjetos& g = p.clsGestorObjetos();
    const std::int32_t codigo = ValoresDatos::lngLeer(g, p_colDatos, p_strObjeto, QStringLiteral("PROVINCIA_COD"));
    QString nombre;
    if (p.clsProvincias().booObtenerDescripcion(QStringLiteral("%1").arg(codigo, 2, 10, QLatin1Char('0')), nombre))
        ValoresDatos::booAsignar(g, p_colDatos, p_strObjeto, QStringLiteral("PROVINCIA"), nombre);
}

namespace {

// TEL_CONTACTO kept only while the person is its own contact; the stored value comes back
// when the page has printed.
class TelefonoContacto {
public:
    TelefonoContacto(clsPresentacion& p_Presentacion, rt::Collection& p_colDatos, const QString& p_strObjeto)
        : m_g(p_Presentacion.clsGestorObjetos()), m_colDatos(p_colDatos), m_strObjeto(p_strObjeto)
    {
        m_lngGuardado = ValoresDatos::lngLeer(m_g, m_colDatos, m_strObjeto, QStringLiteral("TEL_CONTACTO"));
        m_booGuardado = true;
        QString telefono;
        const bool propio =
            p_Presentacion.booEsPersonaContacto(ValoresDatos::objeto(m_colDatos, m_strObjeto), m_strObjeto, telefono);
        ValoresDatos::booAsignar(m_g, m_colDatos, m_strObjeto, QStringLiteral("TEL_CONTACTO"),
                                 std::int32_t(propio ? telefono.toLong() : 0));
    }
    void Restaurar()
    {
        if (m_booGuardado)
            ValoresDatos::booAsignar(m_g, m_colDatos, m_strObjeto, QStringLiteral("TEL_CONTACTO"), m_lngGuardado);
        m_booGuardado = false;
    }

private:
    const clsgestorObjetos& m_g;
    rt::Collection& m_colDatos;
    QString m_strObjeto;
    std::int32_t m_lngGuardado = 0;
    bool m_booGuardado = false;
};

} // namespace

bool clsSalidas::booImprimirPresentador(bool p_booAdministracion)
{
    bool ok = true;
    auto paso = [&](auto&& accion) {
        if (!rt::trap(QStringLiteral(" Imprimir Presentador"), accion))
            ok = false;
    };
    rt::Collection mac;
    rt::Collection datos;
    std::unique_ptr<TelefonoContacto> telefono;
    paso([&] {
        clsPresentacion& p = presentacion();
        const clsgestorObjetos& g = p.clsGestorObjetos();
        rt::Collection& presentador = p.objPresentador->colValores;
        FuncionesEspecialesObjetos::booAgregarObjeto(g, kDec188, datos);
        const QString titulo = strTitulo(p_booAdministracion);
        paso([&] {
            ValoresDatos::booAsignar(g, datos, kDec188, QStringLiteral("EJ_ADMON"), p_booAdministracion ? "X" : "");
            ValoresDatos::booAsignar(g, datos, kDec188, QStringLiteral("EJ_INTERESADO"), p_booAdministracion ? "" : "X");
        });
        paso([&] { AsignarProvincia(presentador, kPresentador); });
        paso([&] {
            ValoresDatos::booAsignar(g, datos, kDec188, QStringLiteral("IMP_FIRMA"),
                                     ValoresDatos::strLeer(g, presentador, kPresentador, QStringLiteral("IMP_FIRMA")));
        });
        paso([&] {
            ValoresDatos::booAsignar(g, presentador, kPresentador, QStringLiteral("BASE_RET_IC_POS"), p.curBaseRIC_Pos());
            ValoresDatos::booAsignar(g, presentador, kPresentador, QStringLiteral("RET_IC"), p.curRetIC());
            ValoresDatos::booAsignar(g, presentador, kPresentador, QStringLiteral("BASE_RET_IC_NEG"), p.curBaseRIC_Neg());
        });
        paso([&] {
            ValoresDatos::booAsignar(g, datos, kDec188, QStringLiteral("SELLO"), p.strSelloDigital);
            ValoresDatos::booAsignar(g, datos, kDec188, QStringLiteral("VERSION"),
                                     TextosHost::strVersion(p.clsGestorParametros(), QStringLiteral("2003")));
            ValoresDatos::booAsignar(g, datos, kDec188, QStringLiteral("CP_IMP"),
                                     strCodigoPostal(ValoresDatos::lngLeer(g, presentador, kPresentador, QStringLiteral("CP"))));
        });
        paso([&] { telefono = std::make_unique<TelefonoContacto>(p, presentador, kPresentador); });
        paso([&] {
            g.booObtenerMAC_IMP(ValoresDatos::objeto(presentador, kPresentador), kPresentador, mac);
            g.booObtenerMAC_IMP(ValoresDatos::objeto(datos, kDec188), kDec188, mac);
            if (!booImprimir(mac, QStringLiteral("18811"), titulo))
                ok = false;
        });
        paso([&] {
            if (telefono)
                telefono->Restaurar();
        });
    });
    return ok;
}

bool clsSalidas::booImprimirDeclaraciones(bool p_booAdministracion, std::int32_t p_lngIncremento)
{
    bool ok = true;
    auto paso = [&](auto&& accion) {
        if (!rt::trap(QStringLiteral("Imprimir Declaración"), accion))
            ok = false;
    };
    clsPresentacion* p = nullptr;
    paso([&] { p = &presentacion(); });
    if (!p)
        return false;
    const QString titulo = strTitulo(p_booAdministracion);
    const bool individual = p->colDeclaraciones.size() == 1;
    for (const auto& declaracion : p->colDeclaraciones) {
        rt::Collection mac;
        rt::Collection pdf188;
        std::unique_ptr<TelefonoContacto> telefono;
        paso([&] {
            const clsgestorObjetos& g = p->clsGestorObjetos();
            rt::Collection& datos = declaracion->objDeclarante->colValores;
            ActualizarVentanaProgreso(p_booAdministracion ? QStringLiteral("870") : QStringLiteral("880"),
                                      p_lngIncremento, QStringLiteral("080"), declaracion->strReferencia());
            paso([&] { g.booCrearObjeto(kPdf188, pdf188); });
            paso([&] {
                if (rt::ucase(ValoresDatos::strLeer(g, datos, kRetenedor, QStringLiteral("COMPLEMENTARIA"))) == u"C") {
                    ValoresDatos::booAsignar(g, datos, kDec188, QStringLiteral("DEC_COMP"), "X");
                    ValoresDatos::booAsignar(g, datos, kDec188, QStringLiteral("DEC_SUST"), "");
                }
                if (rt::ucase(ValoresDatos::strLeer(g, datos, kRetenedor, QStringLiteral("SUSTITUTIVA"))) == u"S") {
                    ValoresDatos::booAsignar(g, datos, kDec188, QStringLiteral("DEC_COMP"), "");
                    ValoresDatos::booAsignar(g, datos, kDec188, QStringLiteral("DEC_SUST"), "X");
                }
            });
            paso([&] {
                ValoresDatos::booAsignar(g, datos, kDec188, QStringLiteral("SELLO"), p->strSelloDigital);
                ValoresDatos::booAsignar(g, datos, kDec188, QStringLiteral("VERSION"),
                                         TextosHost::strVersion(p->clsGestorParametros(), QStringLiteral("2003")));
                ValoresDatos::booAsignar(g, datos, kDec188, QStringLiteral("CP_IMP"),
                                         strCodigoPostal(ValoresDatos::lngLeer(g, datos, kRetenedor, QStringLiteral("CP"))));
            });
            paso([&] { telefono = std::make_unique<TelefonoContacto>(*p, datos, kRetenedor); });
            paso([&] {
                ValoresDatos::booAsignar(g, datos, kDec188, QStringLiteral("EJ_ADMON"), p_booAdministracion ? "X" : "");
                ValoresDatos::booAsignar(g, datos, kDec188, QStringLiteral("EJ_INTERESADO"), p_booAdministracion ? "" : "X");
                ValoresDatos::booAsignar(g, datos, kDec188, QStringLiteral("INDIVIDUAL"), individual ? "X" : "");
                ValoresDatos::booAsignar(g, datos, kDec188, QStringLiteral("COL_RETENEDOR"), individual ? "" : "X");
            });
            if (p_booAdministracion)
                paso([&] {
                    if (!booCalcularBMP(*declaracion, pdf188))
                        ok = false;
                });
            // A barcode too large for the form: nothing more of the exemplar is printed.
            if (m_DeclaracionGrande) {
                paso([&] {
                    if (telefono)
                        telefono->Restaurar();
                });
                return;
            }
            paso([&] {
                g.booObtenerMAC_IMP(ValoresDatos::objeto(datos, kRetenedor), kRetenedor, mac);
                g.booObtenerMAC_IMP(ValoresDatos::objeto(datos, kDec188), kDec188, mac);
                if (p_booAdministracion) {
                    g.booObtenerMAC_IMP(pdf188, kPdf188, mac);
                    g.booObtenerMAC_IMP(ValoresDatos::objeto(p->objPresentador->colValores, kPresentador), kPresentador, mac);
                }
                if (!booImprimir(mac, QStringLiteral("18801"), titulo))
                    ok = false;
            });
            paso([&] {
                if (telefono)
                    telefono->Restaurar();
            });
            if (!p_booAdministracion)
                return;
            paso([&] {
                if (rt::trim(ValoresDatos::strLeerValores(g, pdf188, kPdf188, QStringLiteral("PDF_BMP_01"))).isEmpty())
                    return;
                if (!booImprimir(mac, QStringLiteral("18802"), titulo))
                    ok = false;
                for (int n = 1; n <= 8; ++n) {
                    const QString imagen = rt::trim(ValoresDatos::strLeerValores(
                        g, pdf188, kPdf188, QStringLiteral("PDF_BMP_%1").arg(n, 2, 10, QLatin1Char('0'))));
                    if (!imagen.isEmpty() && !QFile::remove(imagen))
                        ok = false;
                }
            });
        });
        if (m_DeclaracionGrande)
            break;
    }
    return ok;
}

bool clsSalidas::booImprimirEtiquetas(bool p_booExistePresentador)
{
    bool ok = true;
    auto paso = [&](auto&& accion) {
        if (!rt::trap(QStringLiteral("Imprimir Etiquetas"), accion))
            ok = false;
    };
    paso([&] {
        clsPresentacion& p = presentacion();
        const clsgestorObjetos& g = p.clsGestorObjetos();
        rt::Collection datos;
        FuncionesEspecialesObjetos::booAgregarObjeto(g, kOtros, datos);
        const QString pagina = p_booExistePresentador ? QStringLiteral("18803") : QStringLiteral("18804");
        paso([&] {
            std::int32_t registros = 0;
            if (p_booExistePresentador) {
                const rt::Collection& v = p.objPresentador->colValores;
                registros = ValoresDatos::lngLeer(g, v, kPresentador, QStringLiteral("TOT_PERCEPTORES")) +
                            ValoresDatos::lngLeer(g, v, kPresentador, QStringLiteral("TOT_RETENEDORES")) + 1;
            } else {
                const rt::Collection& v = colPrimerDeclarante();
                registros = ValoresDatos::lngLeer(g, v, kDec188, QStringLiteral("TOT_PER_POS")) +
                            ValoresDatos::lngLeer(g, v, kDec188, QStringLiteral("TOT_PER_NEG")) + 1;
            }
            ValoresDatos::booAsignar(g, datos, kOtros, QStringLiteral("TOTAL_REGISTROS"), registros);
        });
        paso([&] { ValoresDatos::booAsignar(g, datos, kOtros, QStringLiteral("SELLO"), p.strSelloDigital); });
        paso([&] {
            ValoresDatos::booAsignar(g, datos, kOtros, QStringLiteral("DIR_ETIQUETA"),
                                     FuncionesEspecialesObjetos::strCalcularDireccionParaEtiquetas(p, p_booExistePresentador));
        });
        const std::int32_t incremento = intTotalDiscos >= 1 ? lngIncremento(intTotalDiscos) : 0;
        for (int i = 1; i <= intTotalDiscos; ++i) {
            paso([&] {
                ActualizarVentanaProgreso(QStringLiteral("890"), incremento, QStringLiteral("080"), QString());
                rt::Collection mac;
                ValoresDatos::booAsignar(g, datos, kOtros, QStringLiteral("DISCO_DE_DISCOS"),
                                         QString::number(i) + u'/' + QString::number(intTotalDiscos));
                if (p_booExistePresentador)
                    g.booObtenerMAC_IMP(ValoresDatos::objeto(p.objPresentador->colValores, kPresentador), kPresentador, mac);
                else
                    g.booObtenerMAC_IMP(ValoresDatos::objeto(colPrimerDeclarante(), kRetenedor), kRetenedor, mac);
                g.booObtenerMAC_IMP(ValoresDatos::objeto(datos, kOtros), kOtros, mac);
                if (!booImprimir(mac, pagina, QStringLiteral("Etiquetas Modelo 188")))
                    ok = false;
            });
        }
    });
    return ok;
}
