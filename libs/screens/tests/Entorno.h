#pragma once
// The shared fixture of the screen tests: the SQLite definition tables, an object manager
// loaded from their OBJETOS, and a screen manager.
#include "AlmacenSqlite.h"
#include "clsGestorPantallas.h"
#include "clsgestorObjetos.h"

#include "forms/FakeForm.h"

struct Entorno {
    AlmacenSqlite almacen{datosPrueba(QStringLiteral("pantallas.sql"))};
    clsgestorObjetos objetos;
    clsGestorPantallas pantallas;

    Entorno()
    {
        objetos.booCargarGestorObjetos(almacen);
        almacen.tablasPedidas.clear();
    }
    bool cargar() { return pantallas.booCargarGestorPantallas(&almacen); }
    clsInterfazPantallaRef pantalla(const QString& nombre) { return pantallas.Interfaces.object<clsInterfazPantalla>(nombre); }
    // A data set holding one new object of the kind.
    rt::CollectionRef datos(const QString& tipo = QStringLiteral("PRUEBA"))
    {
        auto obj = rt::newCollection();
        objetos.booCrearObjeto(tipo, *obj);
        auto ds = rt::newCollection();
        ds->add(obj, tipo);
        return ds;
    }
};

// A formatted text box on a fake window, with the members the screen manager sets.
inline ui::FakeControlPtr cajaFormato(ui::FakeForm& f, const QString& nombre)
{
    auto c = f.add(QStringLiteral("CTLTEXTBOX"), nombre);
    for (const char* p : {"strFormato", "strToolTipText", "strOtrosCaracteres", "strProhibidos"})
        c->declare(QString::fromLatin1(p), QString());
    for (const char* p : {"lngMaxLength", "lngDecimales", "lngNumeroMaximoDigitos", "intAlineacion", "lngBackColor"})
        c->declare(QString::fromLatin1(p), std::int32_t(0));
    for (const char* p : {"booSigno", "booMayusculas", "booCualquierCaracter", "booAlfabeticos", "booDigitos", "booEspacios"})
        c->declare(QString::fromLatin1(p), false);
    c->declare(QStringLiteral("Text"), QString());
    c->declare(QStringLiteral("strIdioma"), QString());
    return c;
}

// The fake window of screen F_PRUEBA, without the controls named in `sin`.
inline std::unique_ptr<ui::FakeForm> ventanaPrueba(const QStringList& sin = {})
{
    auto f = std::make_unique<ui::FakeForm>(QStringLiteral("F_PRUEBA"));
    auto poner = [&](const QString& clase, const QString& nombre, int indice = -1) {
        if (sin.contains(nombre))
            return;
        if (clase == u"CTLTEXTBOX")
            cajaFormato(*f, nombre);
        else
            f->add(clase, nombre, indice);
    };
    for (const char* n : {"ctlNif", "ctlImporte", "ctlUnidades", "ctlCantidad", "ctlFecha", "ctlCodigo"})
        poner(QStringLiteral("CTLTEXTBOX"), QString::fromLatin1(n));
    poner(QStringLiteral("TEXTBOX"), QStringLiteral("txtNombre"));
    poner(QStringLiteral("TEXTBOX"), QStringLiteral("txtNotas"));
    poner(QStringLiteral("CHECKBOX"), QStringLiteral("chkActivo"));
    poner(QStringLiteral("OPTIONBUTTON"), QStringLiteral("optResidente"), 0);
    poner(QStringLiteral("OPTIONBUTTON"), QStringLiteral("optResidente"), 1);
    poner(QStringLiteral("LABEL"), QStringLiteral("lblEtiqueta"));
    if (!sin.contains(QStringLiteral("cboProvincia"))) {
        auto cbo = f->add(QStringLiteral("COMBOBOX"), QStringLiteral("cboProvincia"));
        cbo->addItem(QStringLiteral("Araba"), 1);
        cbo->addItem(QStringLiteral("Gipuzkoa"), 20);
        cbo->addItem(QStringLiteral("Bizkaia"), 48);
    }
    for (const char* n : {"lblNif", "lblNombre", "lblImporte", "lblUnidades", "lblCantidad", "lblFecha", "lblProvincia",
                          "lblCodigo", "lblNotas"})
        poner(QStringLiteral("LABEL"), QString::fromLatin1(n));
    poner(QStringLiteral("FRAME"), QStringLiteral("fraDatos"));
    poner(QStringLiteral("FRAME"), QStringLiteral("fraImportes"));
    poner(QStringLiteral("COMMANDBUTTON"), QStringLiteral("cmdAceptar"));
    poner(QStringLiteral("COMMANDBUTTON"), QStringLiteral("cmdCancelar"));
    return f;
}
