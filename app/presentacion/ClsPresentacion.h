#pragma once
// The main program's side of a presentation: called back by the presentation manager's
// selection window, it checks the selection, validates the declarants with their summaries
// and perceptors into the manager's error tree, writes the data file and the parameter file,
// runs the print module, reads its error file back, stamps the presented declarants and keeps
// the three exchange files in the user's data folder.
#include "Fabricas.h"
#include "clsGesPresentacion.h"

#include "runtime/Amount.h"
#include "runtime/Collection.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>

class TESVA_MAIN;

class ClsPresentacion : public IObjetoAplicacion, public IPresentacion {
public:
    // A declarant's perceptor totals: the withholding bases not below zero and, as
    // magnitudes, those below, with their counts; and the withholdings.
    struct Totales {
        rt::Amount sumaPos, sumaNeg, sumaRet;
        std::int32_t numPos = 0, numNeg = 0;
        void sumar(const rt::Amount& p_curBase, const rt::Amount& p_curRetencion)
        {
            if (p_curBase < rt::Amount()) {
                sumaNeg += -p_curBase;
                ++numNeg;
            } else {
                sumaPos += p_curBase;
                ++numPos;
            }
            sumaRet += p_curRetencion;
        }
    };

    // The numbers of the error tree's groups of one run, from 1; the group numbered n has the
    // key "K_n". A declarant of any size gives every group a number of its own.
    struct ContadorGrupos {
        std::int32_t lngGrupo = 1;
        QString strClave() const { return strClave(lngGrupo); }
        static QString strClave(std::int32_t p_lngGrupo) { return QStringLiteral("K_") + QString::number(p_lngGrupo); }
        std::int32_t lngSiguiente() { return ++lngGrupo; }
    };

    explicit ClsPresentacion(TESVA_MAIN& contexto) : m_ctx(contexto) {}

    QString m_strIdioma = QStringLiteral("C");
    void strIdioma(const QString& v) override { m_strIdioma = v; }

    bool booValidarSeleccion(rt::Collection& p_Datos, const QString& p_strTipo, rt::Collection& p_colErrores) override;
    bool booRealizarPresentacion(rt::Collection& p_Datos, const QString& p_strTipo, bool& p_booRefresh,
                                 clsGesPresentacion& p_presentacion) override;
    // The sign ("N" below zero, else " ") and the magnitude of the amount.
    bool booFormatearImporte(rt::Amount& p_curImporte, QString& p_strSigno);

    // Lines appended to the file (from its first byte when p_booDesdeInicio, without
    // shortening it), Windows-1252 with CR LF; the collection is emptied.
    static bool booGuardarRegistros(rt::Collection& p_Registros, const QString& p_strFichero, bool p_booDesdeInicio);
    // A signature date as the options window gives it: day, month, year of two or four
    // digits (two-digit years are 1930 to 2029). Invalid: a null date.
    static QDate datFecha(const QString& p_strTexto);

    // The windows of the manager that wait for the user, and the print module's path; tests
    // answer them without blocking.
    std::function<void(clsGesPresentacion&)> mostrarOpciones;
    std::function<void(clsGesPresentacion&)> mostrarArbol;
    std::function<void(clsGesPresentacion&, const QString&)> mostrarFichero;
    QString strProgramaModulo;
    // The moment the presented declarants are stamped with; now when unset.
    std::function<QDateTime()> reloj;

private:
    struct Ejecucion;
    bool booAsignarTipoDeclaracion(rt::Collection& p_Retenedor, rt::Collection& p_Otros);
    bool booCalcularPersonaContacto(rt::Collection& p_Retenedor);
    bool booCalcularEjercicioDevengo(rt::Collection& p_Perceptor);
    void FormatearImportesPerceptor(rt::Collection& p_Perceptor);
    QString strMsg(const char* p_strTabla, int p_intNumero) const;

    TESVA_MAIN& m_ctx;
};
