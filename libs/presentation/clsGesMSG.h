#pragma once
// The message table of the presentation library's windows: every text under a message code
// in Castilian ("C") and Basque ("E"), read once from a table of a database, and the filling
// of a window's title and its tagged controls' captions from it.
#include "forms/Control.h"
#include "runtime/Collection.h"
#include "sqlite/Database.h"

#include <QString>

class clsGesMSG : public rt::Object {
public:
    clsGesMSG();
    ~clsGesMSG() override;

    // Language of the lookups: "C" Castilian, "E" Basque (in any letter case).
    QString strIdioma = QStringLiteral("C");
    // The loaded table: one entry per code, each a collection of the Castilian text under "C"
    // and the Basque text under "E".
    rt::CollectionRef colMensajes = rt::newCollection();
    QString strCampoCodigo = QStringLiteral("CODIGO");
    QString strCampoCas = QStringLiteral("DES_CAS");
    QString strCampoEus = QStringLiteral("DES_EUS");
    QString strTabla = QStringLiteral("MENSAJES");

    // Empties the table and reads every row of the configured table and columns. True when
    // every row was read and stored; a failure shows its box, keeps the entries stored before
    // it and stops the load.
    bool booCargar(const db::DatabaseRef& p_Dtb);
    // The text of the code in the current language, unchanged; a code or language the table
    // lacks shows a box and gives the empty text.
    QString strMensaje(const QString& p_strCodigo) const;
    // Sets the window's title to the message of `p_strCodigoCaption` (left alone when empty)
    // and the caption of every control with a tag to the message of its tag.
    void CargarMensajes(ui::Form& p_Form, const QString& p_strCodigoCaption) const;
};
using clsGesMSGRef = std::shared_ptr<clsGesMSG>;
