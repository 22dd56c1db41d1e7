#pragma once
// Start-up of the main program (Main): installation, template refresh, the installation file
// list, then the services created and loaded in their fixed order with a progress text per
// step on the start-up window, and the main window. Any failure ends in one final message and
// the release of what was created, in the shutdown order.
#include <QString>
#include <QStringList>
#include <memory>

class TESVA_MAIN;
class IDialogosInstalacion;
class F_INICIO;
class Mdi;
class FabricaBibliotecas;

class Arranque {
public:
    Arranque(TESVA_MAIN& contexto, IDialogosInstalacion& dialogos);
    virtual ~Arranque();

    // Runs the start-up; true when the main window is shown.
    bool Main();

    // The libraries handed to the main window's commands.
    std::shared_ptr<FabricaBibliotecas> fabricaBibliotecas;

    // What the run went through: every progress text, in order.
    const QStringList& progresos() const { return m_progresos; }
    bool booFallo() const { return m_booFallo; }
    bool booPrimeraVez() const { return m_booPrimeraVez; }
    QString strIdioma() const { return m_strIdioma; }
    Mdi* ventanaPrincipal() const { return m_mdi.get(); }
    std::unique_ptr<Mdi> tomarVentanaPrincipal();

    bool booCompletarInstalacionInicial();
    bool booCargarListasCodigos();

protected:
    // The steps that create and load a service; each gives false on failure.
    virtual bool booConfigurarInstalacion();
    virtual bool booRefrescarPlantilla();
    virtual bool booIniciarRed();
    virtual bool booAbrirLectura();
    virtual bool booAbrirEscritura();
    virtual bool booCargarMensajes();
    virtual bool booCargarPantallas();
    virtual bool booCargarObjetos();
    virtual bool booCargarValidaciones();
    virtual bool booCargarConexiones();
    virtual bool booComprobarDiseño();
    virtual bool booCargarFicheros();
    virtual void MostrarVentanaPrincipal();

    void progreso(const QString& texto);
    TESVA_MAIN& m_ctx;

private:
    // Runs one step under the start-up's error trap unless a failure is already marked.
    template <class Paso> void paso(Paso&& cuerpo);

    IDialogosInstalacion& m_dialogos;
    std::unique_ptr<F_INICIO> m_inicio;
    std::unique_ptr<Mdi> m_mdi;
    QStringList m_progresos;
    QString m_strIdioma = QStringLiteral("C");
    bool m_booFallo = false;
    bool m_booPrimeraVez = false;
};
