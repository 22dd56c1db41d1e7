#include "MarcoEntrada.h"

#include "RegistrosComun.h"
#include "TESVA_MAIN.h"
#include "clsDefinicionPantalla.h"
#include "clsGestorPantallas.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsInterfazPantalla.h"
#include "clsValNIF.h"
#include "clsgestorObjetos.h"
#include "forms/Control.h"
#include "runtime/Error.h"
#include "runtime/Text.h"

clsMarcoEntrada::clsMarcoEntrada(TESVA_MAIN& contexto, const QString& nombre, bool hija)
    : strNombre(nombre), m_ctx(contexto), m_booHija(hija)
{
}

clsMarcoEntrada::~clsMarcoEntrada() = default;

void clsMarcoEntrada::Form_Load(ui::Form& formulario)
{
    m_form = &formulario;
    // Each step traps its own failure and the load goes on with the next one, so that a window
    // whose captions could not be written still shows its record.
    const QString titulo = QStringLiteral("Carga de Pantalla");
    if (m_booHija)
        booActivo = true;
    auto& pantallas = *m_ctx.objGestorPantallas;
    rt::trap(titulo, [&] {
        pantallas.Definiciones.object<clsDefinicionPantalla>(strNombre)->booInicializarPantalla(formulario, strIdioma, false);
    });
    rt::trap(titulo, [&] { pantallas.InicializarInterfaz(formulario, *m_ctx.objGestorObjetos, strNombre, strIdioma); });
    rt::trap(titulo, [&] { Preparar(); });
    rt::trap(QStringLiteral("Calcular"), [&] { CalcularDatos(*Datos); });
    rt::trap(titulo, [&] { MEM_PAN(*Datos); });
    rt::trap(titulo, [&] { DespuesDeCargar(); });
}

void clsMarcoEntrada::Form_Activate()
{
    rt::ignoreErrors([&] {
        if (m_booActivado)
            return;
        m_booActivado = true;
        PrimerFoco();
    });
}

void clsMarcoEntrada::txt_Change(int indice)
{
    if (m_booCargando)
        return;
    m_booCambiado = true;
    if (indice == 0 && booSigueNif())
        m_booNifCambiado = true;
}

void clsMarcoEntrada::txt_LostFocus(int indice)
{
    // A rule that moves the focus makes its box lose it again: that loss is the rule's own.
    // A window unloaded has no rules left to run.
    if (m_booEnRegla || !m_form)
        return;
    m_booEnRegla = true;
    rt::ignoreErrors([&] {
        if (indice == 0 && booSigueNif()) {
            if (m_booNifCambiado)
                ReglaNif();
            m_booNifCambiado = false;
        } else {
            ReglaCaja(indice);
        }
    });
    rt::ignoreErrors([&] {
        if (m_booCambiado && booRefrescaCaja(indice))
            Refrescar();
    });
    m_booEnRegla = false;
}

void clsMarcoEntrada::Refrescar()
{
    rt::Collection datos;
    PAN_MEM(datos);
    MEM_PAN(datos);
}

void clsMarcoEntrada::MEM_PAN(rt::Collection& datos)
{
    m_booCargando = true;
    rt::trap(QStringLiteral("MEM->PAN"), [&] {
        m_ctx.objGestorPantallas->Interfaces.object<clsInterfazPantalla>(strNombre)->booMEM_PAN(
            ventana(), datos, *m_ctx.objGestorObjetos, strIdioma);
        MEM_PAN_Propio(datos);
    });
    m_booCargando = false;
    m_booCambiado = false;
    m_booNifCambiado = false;
}

void clsMarcoEntrada::PAN_MEM(rt::Collection& datos)
{
    rt::trap(QStringLiteral("PAN->MEM"), [&] {
        PAN_MEM_Objetos(datos);
        m_ctx.objGestorPantallas->Interfaces.object<clsInterfazPantalla>(strNombre)->booPAN_MEM(
            ventana(), datos, *m_ctx.objGestorObjetos, strIdioma);
        PAN_MEM_Derivados(datos);
    });
    rt::trap(QStringLiteral("Calcular"), [&] { CalcularDatos(datos); });
}

void clsMarcoEntrada::cmd_Click(int indice)
{
    if (indice == 1) {
        rt::trap(QStringLiteral("Acción"), [&] {
            if (procesarEventos)
                procesarEventos();
            booAceptar = false;
            if (descargar)
                descargar();
        });
        return;
    }
    if (indice != 0)
        return;
    const QString titulo = QStringLiteral("Acción");
    rt::trap(titulo, [&] {
        if (procesarEventos)
            procesarEventos();
    });
    bool error = false;
    booAceptar = false;
    auto datos = rt::newCollection();
    if (!rt::trap(titulo, [&] { PAN_MEM(*datos); }))
        error = true;
    if (!error && !rt::trap(titulo, [&] {
            QString campo;
            if (!booValidar(*datos, campo)) {
                error = true;
                campo = strCampoFoco(campo);
                if (!rt::trim(campo).isEmpty())
                    rt::ignoreErrors([&] { Enfocar(strObjetoPrincipal(), campo); });
            }
        }))
        error = true;
    if (!error && !rt::trap(titulo, [&] { AntesDeGrabar(*datos); }))
        error = true;
    if (!error && !rt::trap(titulo, [&] {
            if (!booGrabar(*datos))
                error = true;
        }))
        error = true;
    DatosGrabados.reset();
    if (!error)
        DatosGrabados = datos;
    if (error)
        return;
    booAceptar = true;
    rt::trap(titulo, [&] {
        if (descargar)
            descargar();
    });
}

void clsMarcoEntrada::Form_Unload()
{
    booActivo = false;
    // The window's form goes with the window.
    m_form = nullptr;
}

ui::Form& clsMarcoEntrada::ventana() const
{
    if (!m_form)
        rt::throwError(rt::errObjectRequired);
    return *m_form;
}

void clsMarcoEntrada::NormalizarNif()
{
    clsValNIF nif;
    nif.booAutoFormato(true);
    nif.strValor(strTexto(0));
    PonerTexto(0, nif.strValor());
}

ui::ControlPtr clsMarcoEntrada::control(const QString& nombre, int indice) const
{
    return indice < 0 ? ventana().control(nombre) : ventana().control(nombre, indice);
}

QString clsMarcoEntrada::strTexto(int caja) const
{
    return ui::toText(control(QStringLiteral("txt"), caja)->get(QStringLiteral("Text")));
}

void clsMarcoEntrada::PonerTexto(int caja, const QString& texto)
{
    control(QStringLiteral("txt"), caja)->set(QStringLiteral("Text"), texto);
}

bool clsMarcoEntrada::booSeleccionado(const QString& nombre, int indice) const
{
    return ui::toBool(control(nombre, indice)->get(QStringLiteral("Value")));
}

void clsMarcoEntrada::Seleccionar(const QString& nombre, int indice)
{
    control(nombre, indice)->set(QStringLiteral("Value"), true);
}

void clsMarcoEntrada::Enfocar(const QString& objeto, const QString& propiedad)
{
    m_ctx.objGestorPantallas->Enfocar(objeto, propiedad, ventana(), strNombre);
}

void clsMarcoEntrada::DesHabilitar(const QString& objeto, const QString& propiedad)
{
    m_ctx.objGestorPantallas->DesHabilitar(objeto, propiedad, ventana(), strNombre);
}

QString clsMarcoEntrada::strMensaje(const QString& grupo, int numero) const
{
    return m_ctx.ObtenerMensaje(grupo, numero, strIdioma);
}

QString clsMarcoEntrada::strTitulo() const
{
    return ui::toText(ventana().get(QStringLiteral("Caption")));
}

void clsMarcoEntrada::Lista(const QString& lista, const QString& objeto, const QString& propiedad,
                            const QString& titulo, bool escribirCodigo, int ancho)
{
    rt::trap(QString(), [&] {
        auto codigos = m_ctx.colListas->object<rt::Collection>(lista);
        QString codigo, descripcion;
        if (!m_ctx.objGestorPantallas->booDesplegarListaDescripciones(*codigos, strIdioma, codigo, descripcion, titulo,
                                                                      ancho, 0, true, {}, {}))
            return;
        ui::ControlPtr caja;
        if (!m_ctx.objGestorPantallas->booObtenerReferenciaControl(ventana(), strNombre, objeto, propiedad, caja))
            return;
        caja->set(QStringLiteral("Text"), escribirCodigo ? codigo : descripcion);
        caja->set(QStringLiteral("strCodigo"), codigo);
        caja->setFocus();
    });
}

rt::CollectionRef clsMarcoEntrada::filaConsulta(const QString& sql) const
{
    rt::Collection filas;
    if (!m_ctx.objBDEscritura->booRecuperarDatosSQL(sql, filas, false) || filas.isEmpty())
        return {};
    return filas.object<rt::Collection>(1);
}
