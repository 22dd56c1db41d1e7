#pragma once
// The error tree's window over a tree of the test, loaded (shown without modality) and ready
// to print to a recording printer that goes by the name of one installed printer.
#include "F_ARBOL_ERRORES.h"
#include "Mensajes.h"
#include "clsArbolErrores.h"

#include "printer/Printer.h"

#include <QStringList>
#include <memory>

struct VentanaArbol {
    TablaMensajes tabla;
    clsArbolErrores arbol;
    std::unique_ptr<F_ARBOL_ERRORES> ventana;

    VentanaArbol() { tabla.cargar(); }
    // A declarant's tree of three levels with groups of every kind, for the pictures.
    void muestra()
    {
        clsArbolErrores& a = arbol;
        a.AgregarGrupo("Declarante B12345674 - EMPRESA DE PRUEBA, S.A.", "D", "", true, "GRUPO");
        a.AgregarGrupo("Datos del declarante", "DD", "D", true, "ERROR");
        a.AgregarGrupo("Perceptor 00000001R - APELLIDO APELLIDO, NOMBRE", "P1", "D", true, "GRUPO");
        a.AgregarGrupo("Retenciones", "P1R", "P1", true, "ERROR");
        a.AgregarGrupo("Avisos", "AV", "D", true, "INFORMATIVO");
        a.booAgregarError("DD", "El teléfono no es válido", "TELEFONO", "12");
        a.booAgregarError("P1R", "La retención no coincide con la base por el porcentaje declarado; revise los "
                                 "importes del perceptor antes de presentar la declaración",
                          "RETENCION", "150,00");
        a.booAgregarError("P1R", "Falta el código de provincia", "PROVINCIA", "");
        a.booAgregarError("AV", "Declaración sin perceptores de la provincia", "", "");
    }
    ~VentanaArbol() { prn::setInstalledPrinterNames(std::nullopt); }

    F_ARBOL_ERRORES& abrir(const QString& idioma = QStringLiteral("C"))
    {
        tabla.msg.strIdioma = idioma;
        ventana = std::make_unique<F_ARBOL_ERRORES>();
        ventana->objGestorMensajes = &tabla.msg;
        ventana->colErrores = arbol.colErrores;
        ventana->reloj = [] { return QDateTime(QDate(2004, 3, 5), QTime(9, 7, 5)); };
        ventana->show();
        return *ventana;
    }
    // The texts printed, and the page each was printed on.
    static QStringList lineas(const prn::RecordingPrinter& p)
    {
        QStringList out;
        for (const auto& r : p.lines())
            out << r.text;
        return out;
    }
};
