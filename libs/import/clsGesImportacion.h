#pragma once
// The import manager: what a host configures and runs an import with. It loads its rules
// (messages and importable entities) from the read-only rules database, takes the named lists
// and the import formats the host offers, and shows the import wizard until it is closed.
#include "Entidades.h"
#include "Importador.h"

#include "clsArbolErrores.h"
#include "clsGesMSG.h"
#include "runtime/Collection.h"
#include "sqlite/Database.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class clsFPFichero;

class clsGesImportacion {
public:
    clsGesImportacion();
    ~clsGesImportacion();
    clsGesImportacion(const clsGesImportacion&) = delete;
    clsGesImportacion& operator=(const clsGesImportacion&) = delete;

    QString strIdioma = QStringLiteral("C");
    rt::CollectionRef colFormatosImportacion = rt::newCollection();  // of clsFtoImportacion
    rt::CollectionRef colEntidades = rt::newCollection();            // of clsEntidad
    std::shared_ptr<clsGesMSG> objGestorMensajes = std::make_shared<clsGesMSG>();
    QString strNombre = QStringLiteral("IMPORTACION");
    QString StrFicheroINI;
    rt::CollectionRef colListas = rt::newCollection();
    std::shared_ptr<clsArbolErrores> objArbolErrores = std::make_shared<clsArbolErrores>();
    QString strFicheroFormatoPersonalizado;
    std::shared_ptr<clsFPFichero> objFP;
    // The host's callbacks; the host owns the object.
    std::shared_ptr<IImportador> objAppImportacion;

    bool booAgregarListaCOL(const rt::CollectionRef& p_Lista, const QString& p_strNombre);
    bool booAgregarListaSQL(const QString& p_strSQL, const QString& p_strBD, const QString& p_strNombre);
    bool booInicializar(const QString& p_strBDL);
    bool booAgregarFormato(const QString& p_strNombre, const QString& p_strFichero, const QString& p_strDescripcion,
                           bool p_booEditable, const QString& p_strAvisoFormato = {});
    bool booCargarEntidades(const db::DatabaseRef& p_Dtb);
    // Shows the wizard and returns once it has been closed.
    void MostrarVentana();
    QString strParametroIni(const QString& p_strNombre) const;
    void setStrParametroIni(const QString& p_strNombre, const QString& p_strValor);
    // 1-based position of the entity of that name (case and blanks ignored); 0 when none.
    std::int32_t lngNumeroEntidad(const QString& p_strNombre) const;
    // The caption of a layout's field in the manager's language: for the custom format its
    // Basque description when it has one; for the other formats the rules' text of the field
    // (message "M_CAMPO_" + its name) when they hold one; else the layout's description.
    QString strTituloCampo(const QString& p_strFormato, const QString& p_strCampo, const QString& p_strDescripcion,
                           bool p_booPersonalizado) const;
    // The messages of the error tree's windows (the error list and its progress).
    std::shared_ptr<clsGesMSG> objMensajesErrores = objGestorMensajes;
    // 6 Yes, 7 No, 0 when no wizard is shown.
    std::int32_t PreguntaSiNo(const QString& p_strMensaje);

    // The entity at a 1-based position, and the one of a name (nullptr when none).
    clsEntidadRef entidad(int posicion) const;
    clsEntidadRef entidad(const QString& nombre) const;

    // The wizard shown by MostrarVentana; set by the wizard's library at start-up. It runs
    // the window until it closes; while it runs, `preguntar` asks its Yes/No questions.
    using Asistente = std::function<void(clsGesImportacion&)>;
    static void registrarAsistente(Asistente asistente);
    std::function<std::int32_t(const QString&)> preguntar;
};
