// The barcode record of each saved line, the barcode images of a declaration, page printing
// and the progress window: what the printing, diskette and Internet steps share.
#include "clsSalidas.h"

#include "ObjetosPresentacion.h"
#include "PrincipalFicheros.h"
#include "ValoresDatos.h"
#include "clsDeclaracion.h"
#include "clsPresentacion.h"

#include "ClsProcesadorImpresion.h"
#include "GesMI_Mensajes.h"
#include "GesMI_Parametros.h"
#include "InterfazProgreso.h"
#include "PDF.h"
#include "ProcesadorFicheros.h"

#include "runtime/Error.h"
#include "runtime/Folders.h"
#include "runtime/Text.h"
#include "runtime/WriteGuard.h"

#include <QDir>

namespace {
const QString kPerceptor = QStringLiteral("PERCEPTOR");
const QString kPdf188 = QStringLiteral("PDF188");
} // namespace

clsPresentacion& clsSalidas::presentacion() const
{
    if (!m_Presentacion)
        rt::throwError(rt::errObjectRequired);
    return *m_Presentacion;
}

QString clsSalidas::strParametro(const QString& p_strNombre) const
{
    return presentacion().clsGestorParametros().strParametro(p_strNombre);
}

rt::Collection& clsSalidas::colPrimerDeclarante() const
{
    clsPresentacion& p = presentacion();
    if (p.colDeclaraciones.empty())
        rt::throwError(rt::errSubscript);
    return p.colDeclaraciones.front()->objDeclarante->colValores;
}

std::int32_t clsSalidas::lngIncremento(double p_dblUnidades)
{
    if (p_dblUnidades <= 0)
        return 0;
    return std::int32_t(rt::roundHalfEven(100.0 / p_dblUnidades));
}

bool clsSalidas::booCalcularRegistroPDF(clsDeclaracion& p_Declaracion, const QString& p_strRegistro,
                                        const QString& p_strTipo, QString& p_strRegistroPDF)
{
    bool ok = true;
    p_strRegistroPDF = strCalcularRegistroPDF(p_Declaracion, p_strRegistro, p_strTipo, ok);
    return ok;
}

QString clsSalidas::strCalcularRegistroPDF(clsDeclaracion& p_Declaracion, const QString& p_strRegistro,
                                           const QString& p_strTipo, bool& p_booOK)
{
    const QString titulo = QStringLiteral("Calcular Registro PDF");
    p_booOK = true;
    QString registro;
    auto paso = [&](auto&& accion) {
        if (!rt::trap(titulo, accion))
            p_booOK = false;
    };
    if (p_strTipo != u"1" && p_strTipo != u"2")
        return registro;
    rt::Collection mac;
    paso([&] {
        clsPresentacion& p = *p_Declaracion.objPresentacion;
        const clsgestorObjetos& g = p.clsGestorObjetos();
        if (p_strTipo == u"1") {
            const rt::Collection& declarante = p_Declaracion.objDeclarante->colValores;
            for (const QString& objeto : {QStringLiteral("RETENEDOR"), QStringLiteral("DEC_188")})
                paso([&] { g.booObtenerMAC_FIC(ValoresDatos::objeto(declarante, objeto), objeto, mac); });
            paso([&] { g.booObtenerMAC_FIC(ValoresDatos::objeto(p.colOtros, QStringLiteral("OTROS")), QStringLiteral("OTROS"), mac); });
            paso([&] {
                g.booObtenerMAC_FIC(ValoresDatos::objeto(p.objPresentador->colValores, QStringLiteral("PRESENTADOR")),
                                    QStringLiteral("PRESENTADOR"), mac);
            });
            paso([&] {
                if (!FuncionesEspecialesObjetos::booObtenerImportesEspeciales(g, declarante, QStringLiteral("DEC_188"), mac))
                    p_booOK = false;
            });
        } else {
            rt::Collection datos;
            rt::Collection mao;
            paso([&] { FuncionesEspecialesObjetos::booAgregarObjeto(g, kPerceptor, datos); });
            paso([&] {
                QString formato;
                if (!p.objProcesadorFicheros->booFTO_MAO(p_strRegistro, mao, formato))
                    p_booOK = false;
            });
            if (p_booOK)
                paso([&] {
                    if (!FuncionesEspecialesObjetos::booMAO_MEM(g, mao, datos, kPerceptor))
                        p_booOK = false;
                });
            if (p_booOK) {
                paso([&] { g.booObtenerMAC_FIC(ValoresDatos::objeto(datos, kPerceptor), kPerceptor, mac); });
                paso([&] {
                    if (!FuncionesEspecialesObjetos::booObtenerImportesEspeciales(g, datos, kPerceptor, mac))
                        p_booOK = false;
                });
            }
        }
        if (p_booOK)
            paso([&] { registro = p.objProcesadorPDF->strGenerarRegistro(p_strTipo, mac); });
    });
    return p_booOK ? registro : QString();
}

void clsSalidas::CopiarFicheroPDF(const QString& p_strFichero)
{
    rt::ignoreErrors([&] {
        rt::guardWrite(m_strCarpetaDatos, rt::WriteKind::InPlace);
        QDir().mkpath(m_strCarpetaDatos);
        Principal::booCopiarFichero(p_strFichero, rt::folders::join(m_strCarpetaDatos, QStringLiteral("KDVPDF.txt")));
    });
}

bool clsSalidas::booCalcularBMP(clsDeclaracion& p_Declaracion, rt::Collection& p_colPDF188)
{
    bool ok = true;
    rt::trap(QStringLiteral("Calcular BMP"), [&] {
        clsPDF generador;
        CopiarFicheroPDF(p_Declaracion.strFicheroPDF);
        generador.booBorrarBMPsCreados(false);
        generador.intNum_Maximo_Bloques(8);
        generador.intFormato(58);
        generador.strNF_Origen(p_Declaracion.strFicheroPDF);
        if (!generador.booGenerar()) {
            ok = false;
            if (generador.booDemasiadosBloques())
                m_DeclaracionGrande = &p_Declaracion;
            return;
        }
        const clsgestorObjetos& g = presentacion().clsGestorObjetos();
        for (std::int16_t n = 1; n <= generador.intNum_Bloques(); ++n)
            g.AsignarValor(kPdf188, QStringLiteral("PDF_BMP_%1").arg(n, 2, 10, QLatin1Char('0')),
                           generador.strNF_Bloque(n).value_or(QString()), p_colPDF188);
    }) || (ok = false);
    return ok;
}

bool clsSalidas::booImprimir(const rt::Collection& p_colValores, const QString& p_strPagina, const QString& p_strTitulo)
{
    return rt::trap(QStringLiteral("Imprimir"), [&] {
        presentacion().objProcesadorImpresion->ImprimirPagina(p_colValores, p_strPagina, p_strTitulo, false);
    });
}

void clsSalidas::ActualizarVentanaProgreso(const QString& p_strCodigo, std::int32_t p_lngIncremento,
                                           const QString& p_strCodigoDetalle, const QString& p_strDetalle)
{
    rt::trap(QStringLiteral("Actualizar Ventana Progreso"), [&] {
        clsPresentacion& p = presentacion();
        InterfazProgreso& progreso = *p.objGestorProgreso;
        progreso.setCurProgreso(progreso.curProgreso() + rt::Amount::fromInt(p_lngIncremento));
        const QString idioma = strParametro(QStringLiteral("IDIOMA"));
        progreso.setStrProcesoEnCurso(rt::trim(p.clsGestorMensajes().strMensaje(p_strCodigo, QStringLiteral("MEN"), idioma)));
        QString detalle;
        if (!rt::trim(p_strCodigoDetalle).isEmpty())
            detalle = rt::trim(p.clsGestorMensajes().strMensaje(p_strCodigoDetalle, QStringLiteral("MEN"), idioma));
        if (!rt::trim(p_strDetalle).isEmpty())
            detalle = detalle.isEmpty() ? rt::trim(p_strDetalle) : detalle + u' ' + rt::trim(p_strDetalle);
        progreso.setStrProcesoGeneral(detalle);
    });
}
