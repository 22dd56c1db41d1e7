#pragma once
// The viewer window's behaviour apart from its widgets: the remembered file, the choice of a
// file, the loading of its records into the keyed tree (an Internet filing file unpacked
// first into a private folder below ZIP_TEMP), one record shown in the field window, the
// print-out, and the rules of closing. The window (F_PANTALLA_VISOR) draws the tree and
// hands its events here; tests drive it with an in-memory form.
#include "ModeloAvance.h"
#include "forms/Control.h"
#include "forms/TreeView.h"

#include <QString>
#include <functional>
#include <memory>

class ModeloVisor;

// What the controller asks of its window.
struct ServiciosVisor {
    // The open dialog: start folder, filter ("description|pattern|..."), the entry chosen at
    // first (from 1); "" when the user cancels.
    std::function<QString(const QString& carpeta, const QString& filtro, int filtroInicial)> dialogoAbrir;
    // A progress window, not yet shown, and its showing (without modality).
    std::function<std::unique_ptr<ModeloAvance>()> crearAvance;
    std::function<void(ModeloAvance&)> mostrarAvance;
    // The record field window, modal, for one record line and its node's text.
    std::function<void(const QString& nombre, const QString& registro)> mostrarRegistro;
    std::function<void()> enfocarArbol;
    // The label of the file or the controls' states changed.
    std::function<void()> refrescar;
};

class ControladorVisor {
public:
    // `ventana` is the window as a form: its caption, and the controls whose captions come
    // from the message table and whose states are frozen during a load.
    ControladorVisor(ui::Form& ventana, ServiciosVisor servicios);
    ~ControladorVisor();

    ModeloVisor* objVisor = nullptr;
    bool booActivo() const { return m_booActivo; }

    ui::TreeModel Arbol;
    // The file shown; "..." until one is chosen or remembered.
    QString lblFichero = QStringLiteral("...");

    void Form_Load();
    void Form_Activate();
    // 0 Buscar, 1 Mostrar, 2 Imprimir, 3 Salir.
    void cmd_Click(int index);
    // False when the window must stay open (a load is running).
    bool Form_Unload();

    void CargarArbol(const QString& p_strFichero);
    void ClearArbol();
    QString strBuscarArchivo(const QString& p_strFichero);
    // The record text of one line of an Internet filing file: between the first ">" and the
    // next "<", its character references resolved.
    static QString strRegistroXML(const QString& p_strLinea);
    void BorrarFicheroExtraido();

    bool booCargandoArbol() const { return m_booCargandoArbol; }
    bool booFicheroInternet() const { return m_booFicheroInternet; }
    const QString& strFicheroExtraido() const { return m_strFicheroExtraido; }
    const QString& strCarpetaZip() const { return m_strCarpetaZip; }
    // The file the tree was read from: the unpacked copy of an Internet file, else the label's.
    QString strFicheroLectura() const;

    // The password of encrypted Internet filing files ([Visor] ClaveZip of the INI file).
    // The largest file unpacked from an Internet filing file: twenty times the 5,000,000 bytes
    // that such a file may hold, zipped, when it is produced.
    static constexpr qint64 kTamanoMaximoExtraido = 20 * qint64(5'000'000);
    static const QString kClaveZipPorDefecto;

private:
    void CargarConEstados(const QString& p_strFichero);
    void MostrarRegistro();
    void Imprimir();
    QString mensaje(const char* codigo) const;
    QString caption() const;
    void refrescar();

    ui::Form& m_ventana;
    ServiciosVisor m_servicios;
    bool m_booActivo = true;
    bool m_booFicheroInternet = false;
    bool m_booCargandoArbol = false;
    bool m_booActivado = false;
    QString m_strFicheroExtraido;
    QString m_strCarpetaExtraccion;
    QString m_strCarpetaZip;
    QString m_strPasswordZip;
};
