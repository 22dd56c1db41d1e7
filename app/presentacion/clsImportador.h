#pragma once
// The main program's import callbacks: the import manager hands it every record group it reads
// (booValidar, while it processes the file) and every kept item (booImportar, while it
// imports). Record groups hold each record's values (its MAC, keyed "K_" + field counter)
// under its entity's name, "DECLARANTE", "PERCEPTOR" or "GASTOS"; a declarant picked from the
// declarant list instead comes as a row of two values, NIF and name.
//
// The import manager's own error tree receives the groups and findings.
#include "Fabricas.h"

#include "runtime/Collection.h"

#include <QString>
#include <QStringList>
#include <map>
#include <set>
#include <tuple>
#include <vector>

class TESVA_MAIN;
class clsArbolErrores;

class clsImportador : public IObjetoAplicacion {
public:
    explicit clsImportador(TESVA_MAIN& contexto);

    QString m_strIdioma = QStringLiteral("C");
    void strIdioma(const QString& v) override { m_strIdioma = v; }
    bool booRechazarTodo = false;

    bool booValidar(rt::Collection& p_Datos, const QString& p_strObjeto, clsArbolErrores& p_objArbolErrores,
                    const QString& p_strClave, const QString& p_strClavePadre, bool& p_booRechazar, bool& p_booExiste);
    // What is wrong with the record booValidar rejected last, in strIdioma: its declarant's NIF
    // not that of the declarant it follows, or missing, or its own NIF or name; none where the
    // entity's rejection text says it all.
    const QStringList& razonesRechazo() const { return m_razonesRechazo; }
    bool booImportar(rt::Collection& p_Datos, const QString& p_strObjeto, bool p_booReemplazar, bool p_booImportable,
                     rt::Collection& p_colErrores);
    bool booObtenerDescProv(rt::Collection& p_colProvincias, std::int32_t p_lngCod, const QString& p_strIdioma,
                            QString& p_strProv);
    bool booIdentificarRegistrosEspeciales(const QString& p_strReg, const QString& p_strFormato,
                                           bool p_booFtoPersonalizado, const QString& p_strFicheroFormato);
    // One import of a file begins: no declarant has lost its perceptors in it yet.
    void ComenzarImportacion() { m_reemplazados.clear(); }
    void AgregarNoImportable(const QString& p_strTexto, const QString& p_strEntidad, const QString& p_strClave,
                             const QString& p_strClavePadre, clsArbolErrores& p_objArbolErrores);

    // Building objects from records (public for the tests of their conversions).
    bool booObtenerObjetoDesdeMAC(rt::Collection& p_MAC, rt::Collection& p_Objeto, const QString& p_strObjeto);
    bool booDarFormatoRetenedor(rt::Collection& p_Entrada, rt::Collection& p_Retenedor, bool p_booFilaLista);
    bool booDarFormatoPerceptor(rt::Collection& p_Datos, bool& p_booRep);
    bool booDarFormatoGastos(rt::Collection& p_MAC, rt::Collection& p_Perceptor, bool& p_booRep);
    bool booComprobarRegistroGastos(rt::Collection& p_Primero, rt::Collection& p_Segundo);

private:
    // What filling an object from a record reads of one imported property.
    struct PropiedadImportada {
        QString propiedad;
        QString clave;  // "K_" + its counter
        QString tipo;   // memory type
        bool implicita; // an amount with two implied decimals
    };
    const std::vector<PropiedadImportada>& PropiedadesImportadas(const QString& p_strObjeto);
    rt::CollectionRef Retenedor(rt::Collection& p_Datos);
    void ConservarPersona(rt::Collection& p_MAC, rt::Collection& p_Retenedor);
    QString strMsg(const char* p_strTabla, int p_intNumero) const;
    bool booExisteRetenedor(const QString& p_strNif);
    void AnotarErrores(clsArbolErrores& arbol, rt::Collection& colErrores, const char* objeto, const QString& clave,
                       bool& resultado);

    TESVA_MAIN& m_ctx;
    bool booPerceptorGrabado = false;
    rt::CollectionRef colUltimoPerceptor = rt::newCollection();
    QStringList m_razonesRechazo;
    // Declarants whose perceptors the current import already deleted in replace mode.
    std::set<QString> m_reemplazados;
    // Province descriptions found so far, by code, for one code list and language.
    rt::CollectionRef m_listaProvincias;
    QString m_idiomaProvincias;
    std::map<std::int32_t, QString> m_provincias;
    std::map<QString, std::vector<PropiedadImportada>> m_propiedadesImportadas;
    // The declarant last built from a record group, beside the keys and texts of the record it
    // came from: the perceptors of one declarant all carry the same declarant record.
    struct RetenedorHecho {
        std::vector<std::pair<QString, QString>> entrada;
        rt::CollectionRef retenedor;
    };
    RetenedorHecho m_ultimoRetenedor;
    // The messages read so far, by table, number and language: they stay as loaded.
    mutable std::map<std::tuple<QString, int, QString>, QString> m_mensajes;
    // Whether each declarant NIF asked for so far is stored; only this importer stores
    // declarants while an import runs, and it forgets the answers when it does.
    std::map<QString, bool> m_retenedoresExistentes;
};
