#pragma once
// Checks the print module's definition files of one folder (the ModImp folder of a program
// folder: _PRN and _WMF below it) by loading each through the manager that reads it in the
// print module, and checks the rules that tie the files together. Every check answers the
// problems it found as texts; a box that a manager shows is one of them.
#include <QString>
#include <QStringList>
#include <vector>

namespace modimp {

// One name the print module relies on, and where it must be found.
struct Nombre {
    const char* fichero;  // "OBJ", "MSG", "PAR", "FMT", "CAMPO", "XML", "PAG"
    const char* a;        // object, message code, parameter, layout file, section, page
    const char* b;        // property (with its memory type in c), message type, layout ...
    const char* c;
};
// The names table: every name the print module's code asks of these files.
const std::vector<Nombre>& tablaNombres();

class Comprobador {
public:
    explicit Comprobador(QString carpetaModImp);

    QStringList objetos();      // OBJ_OBJ.TXT, OBJ_PRO.TXT and the counter rules
    QStringList mensajes();     // MENSAJES.TXT
    QStringList parametros();   // PAR_ENTRADA.TXT
    QStringList listas();       // PROVINCIAS.TXT, MESES.TXT
    QStringList formatos();     // F_PDF.TXT, F_LOG.TXT, F_ENT.TXT when present
    QStringList xml();          // F_XML.TXT
    QStringList paginas();      // DEF_IMP.TXT, its bitmaps and the progress icon
    QStringList todo();

    // The boxes the managers showed during the checks, as "title: text"; each is also a problem.
    const QStringList& cajas() const { return m_cajas; }

    QString prn(const QString& fichero) const;
    QString wmf(const QString& fichero) const;

private:
    QStringList objetos_();
    QStringList mensajes_();
    QStringList parametros_();
    QStringList listas_();
    QStringList formatos_();
    QStringList xml_();
    QStringList paginas_();

    template <class F> QStringList registrando(F&& comprobacion);

    QString m_carpeta;
    QStringList m_cajas;
};

} // namespace modimp
