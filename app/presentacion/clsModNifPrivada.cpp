#include "clsModNifPrivada.h"

#include "BFG_FIC.h"
#include "Literales.h"
#include "TESVA_MAIN.h"
#include "clsInterfazAlmacDAO36.h"

#include "runtime/Error.h"
#include "runtime/MessageBox.h"

namespace {
const QString kTitulo = QString();
}

clsModNifPrivada::clsModNifPrivada(TESVA_MAIN& contexto) : m_ctx(contexto)
{
    rt::trap(kTitulo, [&] { m_frmNif = std::make_unique<F_NIF>(contexto); });
    if (!m_frmNif)
        return;
    clsModNifPublica& cambio = m_frmNif->objModNifPublica;
    rt::trap(kTitulo, [&] {
        cambio.booAgregarTabla(QStringLiteral("PRESENTADOR"), QStringLiteral("NIF"));
        cambio.booAgregarTabla(QStringLiteral("DECLARANTE"), QStringLiteral("NIF"));
        cambio.booAgregarTabla(QStringLiteral("PERCEPTOR"), QStringLiteral("NIF"));
    });
    cambio.strTablaPersonas = QStringLiteral("PERSONAS");
    cambio.strCampoNifPersonas = QStringLiteral("NIF");
    cambio.strCampoNombrePersonas = QStringLiteral("NOMBRE");
    rt::trap(kTitulo, [&] {
        m_frmNif->strBaseDatos = strComponerRuta(m_ctx.strCarpetaTrabajo, TESVA_MAIN::kBDEscritura);
    });
    m_frmNif->objModNifPrivada = this;
}

clsModNifPrivada::~clsModNifPrivada() = default;

void clsModNifPrivada::ModificarNif()
{
    rt::trap(QStringLiteral("Modificar Nif"), [&] {
        // The texts in the language the caller has set by now.
        const QString idioma = m_frmNif->strIdioma;
        clsModNifPublica& cambio = m_frmNif->objModNifPublica;
        cambio.strMSG_NifCoincidente = m_ctx.ObtenerMensaje(QStringLiteral("NIF"), 1, idioma);
        cambio.strMSG_DeseaContinuar = m_ctx.ObtenerMensaje(QStringLiteral("NIF"), 2, idioma);
        m_frmNif->strMSG_NoSeModificoNif = m_ctx.ObtenerMensaje(QStringLiteral("VAL"), 5, idioma);
        m_frmNif->strMSG_NifIncorrecto = m_ctx.ObtenerMensaje(QStringLiteral("VAL"), 1, idioma);
        if (mostrarModal)
            mostrarModal(*m_frmNif);
        else
            m_frmNif->exec();
    });
}

bool clsModNifPrivada::booValidarNif(const QString& p_strObjeto, const QString& p_strNif, QString& p_strMensaje)
{
    bool resultado = false;
    rt::trap(QStringLiteral("Validar Nif"), [&] {
        if (p_strObjeto == u"DECLARANTE") {
            bool existe = false;
            rt::trap(QStringLiteral("Existe Nif Retenedor"), [&] {
                rt::Collection filas;
                if (m_ctx.objBDEscritura->booRecuperarDatosSQL(QStringLiteral("SELECT NIF FROM DECLARANTE WHERE NIF = ") +
                                                                   literales::strTexto(p_strNif),
                                                               filas, false))
                    existe = filas.count() > 0;
            });
            if (existe) {
                p_strMensaje = m_ctx.ObtenerMensaje(QStringLiteral("CLS"), 1, strIdioma());
                return;
            }
            resultado = true;
        } else if (p_strObjeto == u"PERCEPTOR") {
            resultado = true;
        } else {
            p_strMensaje = QStringLiteral("No se puede modificar Nif del objeto '") + p_strObjeto + QStringLiteral("'.");
        }
    });
    return resultado;
}

bool ModificadorNif::ModificarNif(const Peticion& p, QString& nuevoNif)
{
    clsModNifPrivada dueño(m_ctx);
    dueño.mostrarModal = mostrarModal;
    F_NIF& frm = dueño.frmNif();
    frm.strNif = p.strNif;
    frm.strIdioma = p.strIdioma;
    frm.strTabla = p.strTabla;
    frm.strCampo = p.strCampo;
    frm.strMensajeDup = p.strMensajeDup;
    for (const QString& n : p.nifsProhibidos)
        frm.booAgregarNif(n);
    frm.strMensajeProhibido = p.strMensajeProhibido;
    if (!p.strCampoOpcional.isEmpty()) {
        frm.strcampoOpcional = p.strCampoOpcional;
        frm.varValorOpcional = rt::Variant(p.varValorOpcional);
    }
    dueño.ModificarNif();
    if (!frm.booModificado)
        return false;
    nuevoNif = frm.strNif;
    return true;
}
