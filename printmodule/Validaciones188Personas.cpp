// The presenter's and the declarant's checks on their record pairs, and the counts and
// totals of their second records.
#include "clsValidaciones188.h"

#include "FuncConversionImportes.h"
#include "InterfazPresentacion.h"
#include "Validaciones188Comprobacion.h"
#include "clsLstDescrip.h"

#include "runtime/Folders.h"
#include "runtime/Text.h"

namespace {

const QString kPRESENTADOR = QStringLiteral("PRESENTADOR");
const QString kRETENEDOR = QStringLiteral("RETENEDOR");
const QString kDEC_188 = QStringLiteral("DEC_188");

} // namespace

// ---- Record pairs -------------------------------------------------------------------------

bool clsValidaciones188::booValidarDatosPresentador(rt::Collection& p_Declaracion, rt::Collection& p_Errores)
{
    Comprobacion188 c(*this, QStringLiteral("Validar Datos del Presentador"), p_Errores);
    const DatosRegistro datos = DatosRegistro::objetos(p_Declaracion);
    QString nif0;
    c([&] { nif0 = strLeer(datos, kPRESENTADOR, QStringLiteral("NIF_PRE_0")); });
    c([&] { return booValidarNifRegistro(nif0, 0, p_Errores, false); });
    c([&] { return booValidarNombre(strLeer(datos, kPRESENTADOR, QStringLiteral("NOMBRE_PRE")), nif0, p_Errores); });
    c([&] { return booValidarCodProvincia(datos, kPRESENTADOR, nif0, p_Errores); });
    c([&] { return booValidarCodPostal(datos, kPRESENTADOR, nif0, p_Errores); });
    c([&] {
        return booValidarNombreContacto(strLeer(datos, kPRESENTADOR, QStringLiteral("NOM_CONTACTO")), nif0, p_Errores);
    });
    c([&] { return booValidarTotalesPresentador(p_Declaracion, nif0, p_Errores); });
    QString nif6;
    c([&] {
        nif6 = strLeer(datos, kPRESENTADOR, QStringLiteral("NIF_PRE_6"));
        return booValidarNifRegistro(nif6, 6, p_Errores, false);
    });
    // The two records must carry the same NIF, as stored; compared only when all else passed.
    if (c.ok())
        c([&] {
            if (nif6 != nif0)
                c.grave(QStringLiteral("660"), strDetalleNif(nif0));
        });
    c([&] { return booValidarFechaFirma(datos, QStringLiteral("6"), nif0, p_Errores); });
    return c.ok();
}

bool clsValidaciones188::booValidarDatosDeclarante(rt::Collection& p_Declaracion, rt::Collection& p_Errores)
{
    Comprobacion188 c(*this, QStringLiteral("Validar Datos del Declarante"), p_Errores);
    const DatosRegistro datos = DatosRegistro::objetos(p_Declaracion);
    QString nif1;
    c([&] { nif1 = strLeer(datos, kRETENEDOR, QStringLiteral("NIF_RET_1")); });
    c([&] { return booValidarNifRegistro(nif1, 1, p_Errores, false); });
    c([&] { return booValidarNombre(strLeer(datos, kRETENEDOR, QStringLiteral("NOMBRE_RET_1")), nif1, p_Errores); });
    c([&] {
        return booValidarNombreContacto(strLeer(datos, kRETENEDOR, QStringLiteral("NOM_CONTACTO")), nif1, p_Errores);
    });
    c([&] { return booValidarTotalesDeclarante(p_Declaracion, nif1, p_Errores); });
    QString nif8;
    c([&] {
        nif8 = strLeer(datos, kRETENEDOR, QStringLiteral("NIF_RET_8"));
        return booValidarNifRegistro(nif8, 8, p_Errores, false);
    });
    if (c.ok())
        c([&] {
            if (nif8 != nif1)
                c.grave(QStringLiteral("670"), strDetalleNif(nif1));
        });
    // The kind of person comes from the first record's NIF.
    c([&] { return booValidarNombre(strLeer(datos, kRETENEDOR, QStringLiteral("NOMBRE_RET_8")), nif1, p_Errores); });
    c([&] { return booValidarCodProvincia(datos, kRETENEDOR, nif1, p_Errores); });
    c([&] { return booValidarCodPostal(datos, kRETENEDOR, nif1, p_Errores); });
    c([&] { return booValidarFechaFirma(datos, QStringLiteral("8"), nif1, p_Errores); });
    return c.ok();
}

bool clsValidaciones188::booValidarDatosDeclaracion(rt::Collection& p_Declaracion, rt::Collection& p_Errores)
{
    Comprobacion188 c(*this, QStringLiteral("Validar Datos del Declaración"), p_Errores);
    const DatosRegistro datos = DatosRegistro::objetos(p_Declaracion);
    QString nif1;
    c([&] {
        nif1 = strLeer(datos, kRETENEDOR, QStringLiteral("NIF_RET_1"));
        const QString complementaria = rt::ucase(rt::trim(strLeer(datos, kRETENEDOR, QStringLiteral("COMPLEMENTARIA"))));
        const QString sustitutiva = rt::ucase(rt::trim(strLeer(datos, kRETENEDOR, QStringLiteral("SUSTITUTIVA"))));
        if (complementaria != u"C" && !complementaria.isEmpty())
            c.grave(QStringLiteral("140"), strDetalleNif(nif1));
        if (sustitutiva != u"S" && !sustitutiva.isEmpty())
            c.grave(QStringLiteral("150"), strDetalleNif(nif1));
        if (complementaria == u"C" && sustitutiva == u"S")
            c.grave(QStringLiteral("160"), strDetalleNif(nif1));
    });
    c([&] { return booValidarImporteTotalResumen(nif1, p_Declaracion, p_Errores); });
    return c.ok();
}

// ---- Counts and totals ----------------------------------------------------------------------

bool clsValidaciones188::booValidarTotalesPresentador(rt::Collection& p_Declaracion, const QString& p_strNif,
                                                      rt::Collection& p_Errores)
{
    Comprobacion188 c(*this, QStringLiteral("Validar Totales Presentador"), p_Errores);
    c([&] {
        if (lngLeer(DatosRegistro::objetos(p_Declaracion), kPRESENTADOR, QStringLiteral("TOT_RETENEDORES")) < 2)
            c.grave(QStringLiteral("100"), strDetalleNif(p_strNif));
    });
    return c.ok();
}

bool clsValidaciones188::booValidarTotalesDeclarante(rt::Collection& p_Declaracion, const QString& p_strNif,
                                                     rt::Collection& p_Errores)
{
    Comprobacion188 c(*this, QStringLiteral("Validar Totales del Declarante"), p_Errores);
    const DatosRegistro datos = DatosRegistro::objetos(p_Declaracion);
    c([&] {
        const std::int32_t positivos = lngLeer(datos, kDEC_188, QStringLiteral("TOT_PER_POS"));
        const std::int32_t negativos = lngLeer(datos, kDEC_188, QStringLiteral("TOT_PER_NEG"));
        if (positivos == 0 && negativos == 0)
            c.grave(QStringLiteral("200"), strDetalleNif(p_strNif));
    });
    for (const char* total : {"BASE_RET_IC_POS", "RET_IC", "BASE_RET_IC_NEG"})
        c([&] { curReescalar(datos, kDEC_188, QString::fromLatin1(total)); });
    return c.ok();
}

bool clsValidaciones188::booValidarImporteTotalResumen(const QString& p_strNif, rt::Collection& p_Declaracion,
                                                       rt::Collection& p_Errores)
{
    Comprobacion188 c(*this, QStringLiteral("Validar Importes Total Resumen"), p_Errores);
    const DatosRegistro datos = DatosRegistro::objetos(p_Declaracion);
    clsLstDescrip meses;
    meses.intNumeroCampos = 2;
    meses.intPosicionClave = 1;
    meses.intPosicionDescripcion = 2;
    meses.strSeparador = QStringLiteral("|");
    c([&] {
        return meses.booCargar_FicDescripciones(
            rt::folders::join(presentacion().strCarpetaPrograma(), QStringLiteral("_PRN/MESES.TXT")));
    });
    if (!c.ok())
        return false;
    rt::Amount suma;
    for (int mes = 1; mes <= 12 && c.ok(); ++mes) {
        c([&] {
            QString propiedad;
            if (!meses.booObtenerDescripcion(QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0')), propiedad)) {
                c.fallar();
                return;
            }
            propiedad = rt::ucase(propiedad);
            if (rt::trim(propiedad).isEmpty()) {
                c.fallar();
                return;
            }
            suma += curReescalar(datos, kDEC_188, propiedad);
        });
    }
    if (!c.ok())
        return false;
    c([&] {
        if (curReescalar(datos, kDEC_188, QStringLiteral("TOTAL")) != suma)
            c.aviso(QStringLiteral("600"), strDetalleNif(p_strNif));
    });
    return c.ok();
}
