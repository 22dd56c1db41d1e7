#pragma once
// The frame of the entry windows of the declaration records: the caller's variables, the
// load sequence, memory to screen and back through the screen manager, change tracking with
// the refresh on leaving a box, the NIF box's normalisation, Accept and Cancel, and pick
// lists. It works on the window through ui::Form, so that tests drive it as the user would.
#include "runtime/Collection.h"

#include <QString>
#include <functional>
#include <memory>

class TESVA_MAIN;
namespace ui {
class Form;
class Control;
using ControlPtr = std::shared_ptr<Control>;
}

class clsMarcoEntrada {
public:
    clsMarcoEntrada(TESVA_MAIN& contexto, const QString& nombre, bool hija);
    virtual ~clsMarcoEntrada();

    // What the caller sets before showing the window and reads after it closed.
    QString strIdioma = QStringLiteral("C");
    QString strNombre;
    rt::CollectionRef Datos = rt::newCollection();
    rt::CollectionRef DatosGrabados;  // null: nothing was saved
    bool booAceptar = false;
    bool booAlta = false;
    bool booActivo = false;

    // The window's events.
    void Form_Load(ui::Form& formulario);
    void Form_Activate();
    void txt_Change(int indice);
    void txt_LostFocus(int indice);
    void cmd_Click(int indice);
    virtual void cmdL_Click(int) {}
    virtual void opcion_Click(const QString&, int) {}
    virtual void chk_Click(int) {}
    void Form_Unload();

    // Set by the view: closes the window (the unload follows).
    std::function<void()> descargar;
    // Set by the view: lets pending window events run.
    std::function<void()> procesarEventos;

    bool booCambiado() const { return m_booCambiado; }
    bool booCargando() const { return m_booCargando; }
    TESVA_MAIN& contexto() { return m_ctx; }

protected:
    // Hooks of each window.
    virtual QString strObjetoPrincipal() const = 0;
    virtual void Preparar() {}
    virtual void CalcularDatos(rt::Collection&) {}
    virtual void MEM_PAN_Propio(rt::Collection&) {}
    virtual void PAN_MEM_Objetos(rt::Collection& datos) = 0;
    virtual void PAN_MEM_Derivados(rt::Collection&) {}
    virtual void DespuesDeCargar() {}
    virtual void PrimerFoco() = 0;
    virtual bool booValidar(rt::Collection& datos, QString& campo) = 0;
    virtual QString strCampoFoco(const QString& campo) const { return campo; }
    virtual void AntesDeGrabar(rt::Collection&) {}
    virtual bool booGrabar(rt::Collection& datos) = 0;
    // The rule of a box before the refresh; the NIF box's is ReglaNif.
    virtual void ReglaCaja(int) {}
    virtual void ReglaNif() {}
    // Whether leaving that box refreshes the screen (when something changed).
    virtual bool booRefrescaCaja(int) const { return true; }
    virtual bool booSigueNif() const { return true; }

    // The frame's steps.
    void MEM_PAN(rt::Collection& datos);
    void PAN_MEM(rt::Collection& datos);
    void Refrescar();
    // The NIF box normalised through the NIF validator.
    void NormalizarNif();

    // The loaded window's form; raises 424 once the window is unloaded.
    ui::Form& ventana() const;
    // Controls and the screen manager's services.
    ui::ControlPtr control(const QString& nombre, int indice = -1) const;
    QString strTexto(int caja) const;
    void PonerTexto(int caja, const QString& texto);
    bool booSeleccionado(const QString& nombre, int indice) const;
    void Seleccionar(const QString& nombre, int indice);
    void Enfocar(const QString& objeto, const QString& propiedad);
    void DesHabilitar(const QString& objeto, const QString& propiedad);
    QString strMensaje(const QString& grupo, int numero) const;
    QString strTitulo() const;
    // The pick-list step: the chosen code or description into the bound box.
    void Lista(const QString& lista, const QString& objeto, const QString& propiedad, const QString& titulo,
               bool escribirCodigo, int ancho = 0);
    // The first row of a query of the write database, by column position; empty when none.
    rt::CollectionRef filaConsulta(const QString& sql) const;

    TESVA_MAIN& m_ctx;
    ui::Form* m_form = nullptr;
    bool m_booHija;
    bool m_booCargando = false;
    bool m_booCambiado = false;
    bool m_booNifCambiado = false;
    bool m_booActivado = false;
    bool m_booEnRegla = false;
};
