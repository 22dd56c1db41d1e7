#pragma once
// The main window: a multiple-document frame over the declarant and perceptor lists, with
// the menu from which every function of the program is reached. It keeps the user's language
// for the run and ends the run when it closes.
#include "VentanaPrincipal.h"

#include "runtime/Collection.h"
#include "runtime/MessageBox.h"

#include <QMainWindow>
#include <functional>
#include <memory>

class QAction;
class QDialog;
class QMdiArea;
class QMdiSubWindow;
class TESVA_MAIN;
class FabricaBibliotecas;
class IGesPresentacion;
class IObjetoAplicacion;

// The presentation manager set up for a run in the language as the print/Internet command
// sets it up (the data database, caption, selection query, configuration file and the
// presentation object), then its configuration loaded from the program's read database;
// false when it did not load.
bool booPrepararPresentacion(TESVA_MAIN& p_ctx, const QString& p_strIdioma, IGesPresentacion& p_gestor,
                             const std::shared_ptr<IObjetoAplicacion>& p_presentacion);

class Mdi : public QMainWindow, public IVentanaPrincipal {
    Q_OBJECT
public:
    Mdi(TESVA_MAIN& contexto, std::shared_ptr<FabricaBibliotecas> bibliotecas, QWidget* parent = nullptr);
    ~Mdi() override;

    QString strIdioma() const { return m_strIdioma; }
    // "E" (after trimming, in any case) is Basque; anything else Castilian.
    void setStrIdioma(const QString& valor);

    // The two lists, opened without modality; both return at once.
    void ListaRetenedores(rt::CollectionRef p_Retenedor, bool p_booSeleccionar) override;
    void ListaPerceptores(rt::CollectionRef p_Retenedor, rt::CollectionRef p_Perceptor) override;
    QWidget* ventana() override { return this; }

    // Menu entries.
    void MnuRet_Click(int index);
    void mnuIdCas_Click();
    void mnuIdEus_Click();
    void MnuPresentador_Click();
    void mnuAyInd_Click();
    void mnuAyCons_Click();
    void MnuHacerCopia_Click();
    void MnuRecuperarCopia_Click();
    void MnuImportacion_Click();
    void mnuImpresion_Click();
    void mnuConsulta_Click();
    void MnuVisor_Click();

    // Load and first activation (run by the window's own events; callable for tests).
    void Form_Load();
    void Form_Activate();

    bool booEnEspera() const { return m_booEnEspera; }
    bool booAvisoMostrado() const { return m_booAvisoMostrado; }
    QMdiArea* area() const { return m_area; }
    // A menu entry by its name (and element, for MnuRet).
    QAction* accion(const QString& nombre, int indice = 0) const;

    // How a modal window is shown: exec() in the program; tests answer without blocking.
    std::function<void(QDialog&)> mostrarModal;

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    QAction* nuevaAccion(const QString& nombre, int indice, const QString& texto);
    void CrearMenu();
    void CambiarIdioma(const QString& idioma);
    void PonerCaptions();
    // The open lists keep their texts, but their titles follow the language, so that the one
    // shown in this window's title (the maximised list's) is in the program's language.
    void TitulosDeLasHijas();
    void MostrarHija(QWidget* ventana, bool maximizada);
    // The main menu's entries are offered only while no list is open.
    void ActualizarMenu();
    // Closes the open lists; false when one refuses (it waits for its entry window).
    bool booCerrarListas();
    void NoDisponible(const QString& funcion);
    void Aviso(std::int32_t numero, const QString& sufijo = {}, rt::BoxKind icono = rt::BoxKind::Information);
    QString Caption() const;
    // Runs a library or window with the main window disabled.
    template <class Cuerpo> void EnEspera(Cuerpo&& cuerpo, bool maximizar = true);
    void Reabrir(const QString& titulo, const QString& ruta);
    // Puts the kept copy of the working data back in their place when they differ from it;
    // false when that cannot be done (the copy then stays where it is).
    bool booPonerDatosApartados(const QString& apartado, const QString& rutaDatos);

    TESVA_MAIN& m_ctx;
    std::shared_ptr<FabricaBibliotecas> m_bibliotecas;
    QMdiArea* m_area;
    QString m_strIdioma = QStringLiteral("C");
    bool m_booAvisoMostrado = false;
    bool m_booEnEspera = false;
    bool m_cargada = false;
};
