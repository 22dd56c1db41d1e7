#pragma once
// A small presentation for the rules of form 188: the real managers loaded from the test
// definition files of tests/data (written into a scratch print-module folder in
// Windows-1252, as the run's files are), and helpers to build object sets and split records.
#include "InterfazPresentacion.h"
#include "clsLstDescrip.h"
#include "clsValidaciones188.h"

#include "GesMI_Errores.h"
#include "GesMI_Mensajes.h"
#include "GesMI_Parametros.h"
#include "clsgestorObjetos.h"

#include "runtime/Collection.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <initializer_list>
#include <utility>

// The rules' own helpers, reached from the tests.
class PruebaValidaciones188 {
public:
    explicit PruebaValidaciones188(clsValidaciones188& p_Reglas) : r(p_Reglas) {}
    std::int16_t palabras(const QString& t) { return r.intNumeroPalabras(t); }
    bool nif(const QString& n, std::int16_t tipo, rt::Collection& e, bool rep = false)
    {
        return r.booValidarNifRegistro(n, tipo, e, rep);
    }
    bool nombre(const QString& nombre, const QString& n, rt::Collection& e) { return r.booValidarNombre(nombre, n, e); }
    bool contacto(const QString& nombre, const QString& n, rt::Collection& e)
    {
        return r.booValidarNombreContacto(nombre, n, e);
    }
    bool codPostal(const DatosRegistro& d, const QString& o, const QString& n, rt::Collection& e)
    {
        return r.booValidarCodPostal(d, o, n, e);
    }
    bool fechaFirma(const DatosRegistro& d, const QString& t, const QString& n, rt::Collection& e)
    {
        return r.booValidarFechaFirma(d, t, n, e);
    }
    bool personaFisica(const QString& n, bool& b) { return r.booPersonaFisica(n, b); }
    bool extranjero(const QString& n, bool& b) { return r.booNifExtranjero(n, b); }
    bool menor(const QString& n, bool& b) { return r.booMenorDeEdad(n, b); }
    bool representante(const QString& n) { return r.booValidarRepresentanteLegal(n); }

private:
    clsValidaciones188& r;
};

namespace pmtest {

// Path of a file of tests/data (UTF-8 with LF; the presentation's scratch folder holds each
// of them as the run reads its files).
QString fuente(const QString& p_strNombre);

// One error entry's fields.
struct Registro {
    int correlativo = 0;
    QString codigo;
    QString tipo;
    QString descripcion;
    QString referencia;
    bool operator==(const Registro&) const = default;
};
Registro registro(const rt::Collection& p_Errores, int p_intPosicion);

class Presentacion : public InterfazPresentacion {
public:
    // Language "C" or "E"; the message file may be replaced by lines of one's own.
    explicit Presentacion(const QString& p_strIdioma = QStringLiteral("C"));

    clsgestorObjetos& clsGestorObjetos() override { return gestor; }
    GesMI::clsGestorParametros& clsGestorParametros() override { return parametros; }
    GesMI::clsGestorMensajes& clsGestorMensajes() override { return mensajes; }
    GesMI::ClsGestorErrores& clsGestorErrores() override { return errores; }
    clsLstDescrip& clsProvincias() override { return provincias; }
    std::int16_t intNumeroDeclaracion() override { return numeroDeclaracion; }
    QString strCarpetaPrograma() override { return carpeta.path(); }

    // Writes a _PRN file of the scratch folder (Windows-1252, CR LF).
    void escribir(const QString& p_strNombre, const QStringList& p_Lineas);
    void cargarMensajes(const QStringList& p_Lineas);

    // A new object of the kind with its defaults, the given properties set (each value must
    // be of the property's memory type).
    rt::CollectionRef objeto(const QString& p_strObjeto,
                             std::initializer_list<std::pair<QString, rt::Variant>> p_Valores = {});
    void poner(rt::Collection& p_Objeto, const QString& p_strObjeto, const QString& p_strPropiedad,
               const rt::Variant& p_valor);
    rt::Variant leer(const rt::Collection& p_Objeto, const QString& p_strObjeto, const QString& p_strPropiedad,
                     rt::Variant p_tipo);

    // The codes of the error entries, in order.
    QStringList codigos() const;

    QTemporaryDir carpeta;
    clsgestorObjetos gestor;
    GesMI::clsGestorParametros parametros;
    GesMI::clsGestorMensajes mensajes;
    GesMI::ClsGestorErrores errores;
    clsLstDescrip provincias;
    std::int16_t numeroDeclaracion = 3;
    clsValidaciones188 reglas;
    rt::Collection colErrores;
};

// A split record: one object's field texts.
rt::CollectionRef mao(const QString& p_strObjeto, std::initializer_list<std::pair<QString, QString>> p_Campos);

// A perceptor's split record that passes every rule, the given fields replaced: a natural
// person 12345678Z of province 48, modality 1, income and base 100000, percentage 1500 and
// withholding 15000 (hundredths), accrual year 0.
rt::CollectionRef perceptor(std::initializer_list<std::pair<QString, QString>> p_Cambios = {});
// The same perceptor as one line of the test layout "2" of F_ENT.TXT.
QString lineaPerceptor();

} // namespace pmtest
