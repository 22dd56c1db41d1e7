#include "ModeloVisor.h"

#include "BFG_FIC.h"
#include "runtime/Error.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

namespace {
bool falla(const QString& texto)
{
    rt::showBox(texto, rt::BoxKind::Information, QStringLiteral("KDV"));
    return false;
}
} // namespace

ModeloVisor::ModeloVisor() = default;

ModeloVisor::~ModeloVisor()
{
    rt::ignoreErrors([&] { objGesMsg.reset(); });
    rt::ignoreErrors([&] { objGesTipos.reset(); });
    rt::ignoreErrors([&] { GesFicheros.reset(); });
}

bool ModeloVisor::booComprobarParametros()
{
    if (!booExisteFichero(strFicFormatoEntrada))
        return falla(QStringLiteral("Falta (o no existe) el Fichero de Formatos de Entrada.'") + strFicFormatoEntrada +
                     QStringLiteral("'"));
    if (rt::trim(strMascaraFicDisquete).isEmpty() && rt::trim(strMascaraFicInternet).isEmpty())
        return falla(QStringLiteral("Debe consignar al menos una de las máscaras."));
    if (!booExisteFichero(strBDL))
        return falla(QStringLiteral("Falta (o no existe) la base de datos de lectura.'") + strBDL + QStringLiteral("'"));
    return true;
}

bool ModeloVisor::booInicializar()
{
    bool ok = false;
    rt::trap(QString(), [&] {
        if (!booComprobarParametros())
            return;
        const db::DatabaseRef reglas = db::Database::open(strBDL, false, true);
        objGesMsg->strIdioma = strIdioma;
        objGesMsg->strTabla = strNombre + QStringLiteral("_MENSAJES");
        objGesMsg->strCampoCodigo = QStringLiteral("TAG");
        if (!objGesMsg->booCargar(reglas))
            return;
        if (!GesFicheros->booFormatos_Cargar(strFicFormatoEntrada))
            return;
        objGesTipos->strIdioma = strIdioma;
        objGesTipos->strNombre = strNombre;
        if (!objGesTipos->booCargar(reglas))
            return;
        ok = true;
    });
    return ok;
}

bool ModeloVisor::booFTO_CamposValoresCOL(const QString& p_strRegistro, rt::Collection& p_Col)
{
    bool ok = false;
    rt::trap(QStringLiteral("Campo Valor COl"), [&] { ok = GesFicheros->booFTO_CamposValoresCOL(p_strRegistro, p_Col, {}); });
    return ok;
}

QString ModeloVisor::strObtenerCampoContenido(const QString& p_strTipo)
{
    QString r;
    rt::trap(QStringLiteral("Obtener Campo Contenido"), [&] { r = objGesTipos->strObtenerCampoContenido(p_strTipo); });
    return r;
}

QString ModeloVisor::strObtenerDescripcion(const QString& p_strTipo)
{
    QString r;
    rt::trap(QStringLiteral("Obtener Descripcion"), [&] { r = objGesTipos->strObtenerDescripcion(p_strTipo); });
    return r;
}

QString ModeloVisor::strObtenerTipoPadre(const QString& p_strTipo)
{
    QString r;
    rt::trap(QStringLiteral("Obtener Tipo Padre"), [&] { r = objGesTipos->strObtenerTipoPadre(p_strTipo); });
    return r;
}

bool ModeloVisor::booExclusivoColectivas(const QString& p_strTipo)
{
    bool r = false;
    rt::trap(QStringLiteral("Exclusivo Colectivas"),
             [&] { r = objGesTipos->colTipos.object<ClsTipo>(p_strTipo)->booExclusivoColectivas; });
    return r;
}

QString ModeloVisor::strObtenerFormato(const QString& p_strReg)
{
    QString r;
    rt::trap(QString(), [&] {
        QString copia = p_strReg;
        rt::Collection errores;
        QString formato;
        if (GesFicheros->booVerificarRegistro_Extendida(copia, errores, formato)) {
            for (int i = 1; i <= objGesTipos->colTipos.count(); ++i)
                if (objGesTipos->colTipos.object<ClsTipo>(i)->strTipo == formato) {
                    r = formato;
                    return;
                }
            return;
        }
        formato = strFormatoDesconocido;
        if (rt::trim(formato).isEmpty()) {
            r = strFormatoDesconocido;
            return;
        }
        if (copia.isEmpty())
            rt::throwError(rt::errInvalidCall);
        copia[0] = strFormatoDesconocido.at(0);
        errores.clear();
        if (GesFicheros->booVerificarRegistro_Extendida(copia, errores, formato))
            r = formato;
    });
    return r;
}

QString ModeloVisor::strObtenerValorCampo(const QString& p_strReg, const QString& p_strCampo)
{
    QString r;
    rt::trap(QString(), [&] { r = GesFicheros->strFTO_ExtraerCampo(p_strReg, p_strCampo, QString(), 0, QString()); });
    return r;
}
