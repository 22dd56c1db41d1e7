// The presenter and declarant rules and the identity checks they share with the perceptor rule:
// required properties, tax number and the kind of person it denotes, names counted in words,
// contact type, telephone and postal code.
#include "clsGesVal188.h"

#include "Trampa.h"
#include "clsDefinicionObjeto.h"
#include "clsValNIF.h"
#include "clsgestorObjetos.h"
#include "runtime/Text.h"

using gesval::Pasos;
using gesval::trampa;

namespace {

const QString kSIGLAS = QStringLiteral("SIGLAS");
const QString kPROVINCIAS = QStringLiteral("PROVINCIAS");

// The words of a name: the runs of characters other than blanks (what splitting the trimmed
// name at each blank, trimming each part and what follows it, gives as parts).
int palabras(const QString& nombre)
{
    // Counting starts of runs, not blanks, makes leading, trailing and repeated blanks harmless: "
    // ANA  LOPEZ " gives 2 and an empty or all-blank name gives 0. Only the space character
    // separates words, so a tab counts as part of a word.
    int n = 0;
    bool enPalabra = false;
    for (const QChar c : nombre) {
        const bool blanco = c == u' ';
        if (!blanco && !enPalabra)
            ++n;
        enPalabra = !blanco;
    }
    return n;
}

bool blanco(const QString& s) { return rt::trim(s).isEmpty(); }

} // namespace

// ---- Property reads -----------------------------------------------------------------------

QString clsGesVal188::strLeer(const QString& p_strObjeto, const QString& p_strPropiedad,
                              const rt::Collection& p_Objeto) const
{
    // The variant starts as an empty string and the result of RecuperarValor is not looked at. A
    // property left untouched or holding another type therefore reads as "", and callers treat it
    // like a blank field.
    rt::Variant v{QString()};
    goGestorObjetos->RecuperarValor(p_strObjeto, p_strPropiedad, v, p_Objeto);
    return v.isString() ? v.asString() : QString();
}

std::int32_t clsGesVal188::lngLeer(const QString& p_strObjeto, const QString& p_strPropiedad,
                                   const rt::Collection& p_Objeto) const
{
    // Same scheme as strLeer with 0 as the fallback. A value of any type other than vbLong is not
    // converted but read as 0, which the address rules below take as no street number.
    rt::Variant v{std::int32_t(0)};
    goGestorObjetos->RecuperarValor(p_strObjeto, p_strPropiedad, v, p_Objeto);
    return v.type() == rt::vbLong ? v.asLong() : 0;
}

rt::Amount clsGesVal188::curLeer(const QString& p_strObjeto, const QString& p_strPropiedad,
                                 const rt::Collection& p_Objeto) const
{
    rt::Variant v{rt::Amount()};
    goGestorObjetos->RecuperarValor(p_strObjeto, p_strPropiedad, v, p_Objeto);
    return v.type() == rt::vbCurrency ? v.asAmount() : rt::Amount();
}

rt::Collection& clsGesVal188::lista(const QString& p_strNombre) const
{
    // The lists must be set before a rule looks up siglas or provinces. The error is raised rather
    // than returned, so calls belong inside a trapped step. The reference points at a list owned
    // elsewhere and is not a copy.
    if (!colListas)
        rt::throwError(rt::errObjectRequired);
    return *colListas->object<rt::Collection>(p_strNombre);
}

// ---- Shared checks ------------------------------------------------------------------------

const clsGesVal188::CamposRevisados* clsGesVal188::camposRevisados(const QString& p_strObjeto)
{
    // A null result means the required properties could not be worked out in advance;
    // booValidarCamposObligatorios then asks about each property separately.
    if (!goGestorObjetos)
        return nullptr;
    const clsgestorObjetos& gestor = *goGestorObjetos;
    // An entry counts only for the edition it was read under, so changed definitions make the old
    // entries miss here without any explicit reset.
    const std::uint64_t edicion = gestor.edicion();
    for (const CamposRevisados& c : m_camposRevisados)
        if (c.edicion == edicion && c.objeto == p_strObjeto)
            return &c;
    // The entry is built aside and stored only once complete. An error halfway through the
    // property list leaves the stored entries as they were, and no partial list of required fields
    // can be reused later.
    CamposRevisados nuevos{p_strObjeto, edicion, {}};
    const bool ok = rt::ignoreErrors([&] {
        const auto d = gestor.Objetos().object<clsDefinicionObjeto>(p_strObjeto);
        if (!d)
            rt::throwError(rt::errObjectRequired);
        rt::Collection lista;
        d->ObtenerListaPropiedades(lista);
        for (const rt::Variant& v : lista) {
            const QString& p = v.asString();
            // NOMBRE and NOMBRE_REP are kept even when the definition does not require them,
            // because for a perceptor the caller decides by COD_REP which of the two must be
            // filled. Dropping them here would silently skip that check.
            const bool requerida = d->booObligatorio(p);
            if (requerida || p == QLatin1String("NOMBRE") || p == QLatin1String("NOMBRE_REP"))
                nuevos.propiedades.emplace_back(p, requerida ? Requerida::Si : Requerida::No);
        }
    });
    if (!ok)
        return nullptr;
    // What was read from earlier definitions no longer holds.
    std::erase_if(m_camposRevisados, [&](const CamposRevisados& c) { return c.edicion != edicion; });
    // The pointer returned refers to an element of m_camposRevisados, which a later miss prunes
    // and extends. Use it before asking for another kind and do not store it.
    m_camposRevisados.push_back(std::move(nuevos));
    return &m_camposRevisados.back();
}

bool clsGesVal188::booValidarCamposObligatorios(const QString& p_strObjeto, rt::Collection& p_Objeto,
                                                rt::Collection& p_colErrores)
{
    const QString titulo = QStringLiteral("Campos obligatorios");
    bool ok = true;
    // The properties the definitions require (read once per edition of the definitions); when
    // they cannot be read so, every property of the kind, each asked whether it is required.
    std::vector<std::pair<QString, Requerida>> todas;
    // Points either at the stored entry or at the local list, so one loop serves both cases. The
    // local list is declared outside the branch because it has to outlive it.
    const std::vector<std::pair<QString, Requerida>>* propiedades = nullptr;
    if (const CamposRevisados* c = camposRevisados(p_strObjeto)) {
        propiedades = &c->propiedades;
    } else {
        rt::Collection lista;
        // A failure while listing makes the result false, but the properties already gathered are
        // still checked below.
        if (!trampa(titulo, [&] { goGestorObjetos->ObtenerListaPropiedades(p_strObjeto, lista); }))
            ok = false;
        for (const rt::Variant& v : lista)
            if (!trampa(titulo, [&] { todas.emplace_back(v.asString(), Requerida::Preguntar); }))
                ok = false;
        propiedades = &todas;
    }
    const bool perceptor = p_strObjeto == strOBJ_PERCEPTOR;
    QString nombre;
    // A perceptor needs exactly one of the two names: COD_REP "0" selects NOMBRE, and anything
    // else, a blank or unreadable code included, selects NOMBRE_REP.
    if (perceptor)
        nombre = rt::trim(strLeer(p_strObjeto, QStringLiteral("COD_REP"), p_Objeto)) == QLatin1String("0")
                     ? QStringLiteral("NOMBRE")
                     : QStringLiteral("NOMBRE_REP");
    for (const auto& propiedad : *propiedades) {
        const QString& p = propiedad.first;
        const Requerida requerida = propiedad.second;
        // Each property has its own trap, so an error on one makes the result false without
        // stopping the checks of the rest.
        if (!trampa(titulo, [&] {
                bool falta = false;
                // This case must come first: it overrides the definition for both names. With
                // COD_REP "0" an empty NOMBRE_REP is never reported, even if the definition marks
                // it as required.
                if (perceptor && (p == QLatin1String("NOMBRE") || p == QLatin1String("NOMBRE_REP")))
                    falta = p == nombre && goGestorObjetos->booVacio(p_strObjeto, p, p_Objeto);
                else if (requerida == Requerida::Preguntar)
                    falta = goGestorObjetos->booErrorDatoObligatorio(p_strObjeto, p, p_Objeto);
                else
                    falta = requerida == Requerida::Si && goGestorObjetos->booVacio(p_strObjeto, p, p_Objeto);
                if (falta) {
                    // Adds one error with code 1 per missing property, naming it as the property
                    // concerned, so several empty fields give several entries.
                    AgregarError(1, p_strObjeto, gesval::kGrave, p_colErrores, p);
                    ok = false;
                }
            }))
            ok = false;
    }
    return ok;
}

bool clsGesVal188::booValidarNIF(const QString& p_strNIF)
{
    // Starting from false means that an error inside the check counts as an invalid number. No
    // error record is added here; the presenter and declarant rules add code 2 themselves.
    bool ok = false;
    trampa(QStringLiteral("Validar Nif"), [&] {
        clsValNIF nif;
        nif.strValor(rt::trim(p_strNIF));
        ok = nif.booVal_Correcto();
    });
    return ok;
}

bool clsGesVal188::booPersonaFisica(const QString& p_strNIF, bool& p_booPF)
{
    // Two answers come back: the return value says whether the check could run, the parameter
    // whether the number denotes a natural person. Resetting it first keeps a stale true from
    // surviving a failure.
    p_booPF = false;
    return trampa(QStringLiteral("Persona Fisica"), [&] {
        clsValNIF nif;
        nif.strValor(rt::trim(p_strNIF));
        p_booPF = nif.booPF();
    });
}

bool clsGesVal188::booNIFExtranjero(const QString& p_strNIF, bool& p_booExtranjero)
{
    // Same contract as booPersonaFisica: the answer is in the parameter and the return value only
    // tells whether it was obtained. Any one of the three foreign forms is enough.
    p_booExtranjero = false;
    return trampa(QStringLiteral("Nif extranjero"), [&] {
        clsValNIF nif;
        nif.strValor(rt::trim(p_strNIF));
        p_booExtranjero = nif.booPFExtranjeroConNie() || nif.booPFExtranjeroConNieNoResidente() ||
                          nif.booPFExtranjeroSinNie();
    });
}

bool clsGesVal188::booValidarNombre(const QString& p_strNIF, const QString& p_strNombre, const QString& p_strObjeto,
                                    const QString& p_strCampo, rt::Collection& p_colErrores)
{
    bool fallo = false;
    // Stays 0 when the name breaks no word rule but the kind of person could not be established;
    // the error is then recorded with code 0.
    std::int32_t codigo = 0;
    if (!trampa(QStringLiteral("Validar Nombre"), [&] {
            const int n = palabras(p_strNombre);
            bool pf = false;
            // If this fails, pf remains false and the name is still held to the one-word minimum,
            // but the result is already a failure.
            if (!booPersonaFisica(p_strNIF, pf))
                fallo = true;
            if (pf) {
                bool extranjero = false;
                if (!booNIFExtranjero(p_strNIF, extranjero))
                    fallo = true;
                // A natural person needs three words, or two with a foreign number. "JUAN PEREZ"
                // has two: it passes with a foreign number and gives code 4 otherwise, while
                // "JUAN" alone gives code 3 for the foreigner.
                if (extranjero ? n < 2 : n < 3) {
                    codigo = extranjero ? 3 : 4;
                    fallo = true;
                }
            } else if (n < 1) {
                codigo = 5;
                fallo = true;
            }
        }))
        fallo = true;
    // The error is added once, after all the checks, so a name yields at most one record however
    // many of them failed.
    if (fallo)
        AgregarError(codigo, p_strObjeto, gesval::kGrave, p_colErrores, p_strCampo);
    return !fallo;
}

bool clsGesVal188::booValidarNombreContacto(const QString& p_strNombre, const QString& p_strObjeto,
                                            rt::Collection& p_colErrores)
{
    bool ok = true;
    if (!trampa(QStringLiteral("Validar Nombre de Contacto"), [&] {
            // Two words are the minimum here whatever the tax number, unlike the name rule above,
            // which depends on the kind of person.
            if (palabras(p_strNombre) < 2) {
                AgregarError(6, p_strObjeto, gesval::kGrave, p_colErrores, QStringLiteral("NOM_CONTACTO"));
                ok = false;
            }
        }))
        ok = false;
    return ok;
}

bool clsGesVal188::booValidarTipoContacto(rt::Collection& p_Objeto, const QString& p_strLetra,
                                          const QString& p_strObjeto)
{
    bool ok = true;
    if (!trampa(QStringLiteral("Validar Tipo de Contacto"), [&] {
            bool pf = false;
            if (!booPersonaFisica(strLeer(p_strObjeto, QStringLiteral("NIF"), p_Objeto), pf))
                ok = false;
            const QString tipo = rt::ucase(rt::trim(strLeer(p_strObjeto, QStringLiteral("TIPO_CONTACTO"), p_Objeto)));
            // The contact type equal to the caller's letter is accepted only with the tax number
            // of a natural person. For letter "P", a type "p" is upper-cased and matches, so it
            // fails when the number is not a natural person's. Other types, blank included, pass.
            // No error is added here: the caller knows the code.
            if (p_strLetra == tipo && !pf)
                ok = false;
        }))
        ok = false;
    return ok;
}

// ---- Presenter and declarant --------------------------------------------------------------

bool clsGesVal188::booComprobarCP(const QString& p_strObjeto, const QString& p_strCP, rt::Collection& p_colErrores)
{
    const QString cp = QStringLiteral("CP");
    // The shape is tested before the lookup so that the two failures stay apart: 88 for a
    // malformed code, 87 for a well-formed one not accepted against the provinces list. Callers
    // pass a trimmed, non-empty value.
    if (booEsFormaCodigoPostal(p_strCP)) {
        // These two only receive the outputs of the lookup; its return value alone decides, and
        // the code recorded is the fixed 87.
        bool correcta = false;
        std::int32_t codigo = 0;
        if (booValidarCodigoPostal(lista(kPROVINCIAS), p_strCP, correcta, codigo))
            return true;
        AgregarError(87, p_strObjeto, gesval::kGrave, p_colErrores, cp);
    } else {
        AgregarError(88, p_strObjeto, gesval::kGrave, p_colErrores, cp);
    }
    return false;
}

bool clsGesVal188::booComprobarContacto(rt::Collection& p_Objeto, const QString& p_strLetra,
                                        std::int32_t p_lngCodigo, const QString& p_strObjeto,
                                        rt::Collection& p_colErrores)
{
    bool ok = true;
    // The name is examined only once the type has passed, so a contact is not reported for both. A
    // type failure is recorded under NOM_CONTACTO with the caller's code, and a name failure adds
    // its own code 6.
    if (!booValidarTipoContacto(p_Objeto, p_strLetra, p_strObjeto)) {
        AgregarError(p_lngCodigo, p_strObjeto, gesval::kGrave, p_colErrores, QStringLiteral("NOM_CONTACTO"));
        ok = false;
    } else if (!booValidarNombreContacto(strLeer(p_strObjeto, QStringLiteral("NOM_CONTACTO"), p_Objeto), p_strObjeto,
                                         p_colErrores)) {
        ok = false;
    }
    return ok;
}

bool clsGesVal188::booValidarPresentador(rt::Collection& p_Presentador, const QString& p_strIdioma,
                                         rt::Collection& p_colErrores)
{
    const QString& obj = strOBJ_PRESENTADOR;
    Pasos paso(QStringLiteral("Validar Presentador"));
    // Always returns false, so a step can be written as "check || error(...)": the record is added
    // only when the check fails, and the step then fails too.
    auto error = [&](std::int32_t codigo, const QString& campo) {
        AgregarError(codigo, obj, gesval::kGrave, p_colErrores, campo);
        return false;
    };
    // Filled by one step and read by later ones, so the order of the steps matters. If a reading
    // step fails early, they keep their empty or zero values.
    QString nif, siglas, via;
    std::int32_t numero = 0;

    // A failed step does not return from the method; the following ones still run, so one pass
    // collects the errors of all fields, and paso.ok() gives the overall result at the end.
    paso([&] { return booValidarCamposObligatorios(obj, p_Presentador, p_colErrores); });
    paso([&] {
        nif = strLeer(obj, QStringLiteral("NIF"), p_Presentador);
        return booValidarNIF(nif) || error(2, QStringLiteral("NIF"));
    });
    // Must follow the step that reads nif, since the number of words demanded depends on it.
    paso([&] {
        return booValidarNombre(nif, strLeer(obj, QStringLiteral("NOMBRE"), p_Presentador), obj,
                                QStringLiteral("NOMBRE"), p_colErrores);
    });
    paso([&] {
        siglas = strLeer(obj, kSIGLAS, p_Presentador);
        // Blank siglas are accepted at this point; whether they may stay blank depends on the
        // street and number, checked further down.
        return blanco(siglas) || booValidarSiglas(lista(kSIGLAS), siglas) || error(65, kSIGLAS);
    });
    paso([&] {
        via = strLeer(obj, QStringLiteral("VIA"), p_Presentador);
        numero = lngLeer(obj, QStringLiteral("NUMERO"), p_Presentador);
        return true;
    });
    // This step and the next make siglas and street go together: either one filled without the
    // other gives code 86 on the one missing.
    paso([&] { return !(!blanco(via) && blanco(siglas)) || error(86, kSIGLAS); });
    paso([&] { return !(!blanco(siglas) && blanco(via)) || error(86, QStringLiteral("VIA")); });
    // A street number needs both siglas and street. With NUMERO 5 and both blank, the two steps
    // above pass and this one adds a single 86 on VIA, since it stops at the first one missing.
    paso([&] {
        if (numero == 0)
            return true;
        if (blanco(via))
            return error(86, QStringLiteral("VIA"));
        return !blanco(siglas) || error(86, kSIGLAS);
    });
    paso([&] {
        const QString provincia = strLeer(obj, QStringLiteral("PROVINCIA"), p_Presentador);
        // The presenter's province is optional, as is the postal code in the next step; only a
        // filled value is checked.
        if (blanco(provincia))
            return true;
        bool correcta = false;
        std::int32_t codigo = 0;
        return booValidarProvincia(lista(kPROVINCIAS), provincia, correcta, p_strIdioma, codigo) ||
               error(63, QStringLiteral("PROVINCIA"));
    });
    paso([&] {
        const QString cp = rt::trim(strLeer(obj, QStringLiteral("CP"), p_Presentador));
        return cp.isEmpty() || booComprobarCP(obj, cp, p_colErrores);
    });
    paso([&] { return booComprobarContacto(p_Presentador, QStringLiteral("P"), 7, obj, p_colErrores); });
    paso([&] {
        QString tel = strLeer(obj, QStringLiteral("TEL_CONTACTO"), p_Presentador);
        if (!booValidarTelefono(tel))
            return error(9, QStringLiteral("TEL_CONTACTO"));
        // Nine zeros are turned down separately with code 62, whereas 9 is for a number that
        // booValidarTelefono rejects.
        return tel != QLatin1String("000000000") || error(62, QStringLiteral("TEL_CONTACTO"));
    });
    return paso.ok();
}

bool clsGesVal188::booValidarRetenedor(rt::Collection& p_Retenedor, const QString& p_strIdioma,
                                       rt::Collection& p_colErrores)
{
    const QString& obj = strOBJ_RETENEDOR;
    Pasos paso(QStringLiteral("Validar Retenedor"));
    auto error = [&](std::int32_t codigo, const QString& campo) {
        AgregarError(codigo, obj, gesval::kGrave, p_colErrores, campo);
        return false;
    };
    auto leer = [&](const char* propiedad) { return strLeer(obj, QLatin1String(propiedad), p_Retenedor); };
    QString nif, siglas, via, letra, escalera, piso, mano, cp, provincia, municipio;
    std::int32_t numero = 0;

    paso([&] { return booValidarCamposObligatorios(obj, p_Retenedor, p_colErrores); });
    paso([&] {
        nif = leer("NIF");
        return booValidarNIF(nif) || error(2, QStringLiteral("NIF"));
    });
    paso([&] { return booValidarNombre(nif, leer("NOMBRE"), obj, QStringLiteral("NOMBRE"), p_colErrores); });
    paso([&] {
        siglas = leer("SIGLAS");
        return blanco(siglas) || booValidarSiglas(lista(kSIGLAS), siglas) || error(65, kSIGLAS);
    });
    // Reads the whole address before any part is judged, because whether each part is required
    // depends on all the others.
    paso([&] {
        via = leer("VIA");
        numero = lngLeer(obj, QStringLiteral("NUMERO"), p_Retenedor);
        letra = leer("LETRA");
        escalera = leer("ESCALERA");
        piso = leer("PISO");
        mano = leer("MANO");
        cp = leer("CP");
        provincia = leer("PROVINCIA");
        municipio = leer("MUNICIPIO");
        return true;
    });
    // Any single part filled in, or a number other than 0, counts as having an address. It must be
    // computed after the reading step above.
    const bool hayDireccion = !blanco(siglas) || !blanco(via) || !blanco(letra) || !blanco(escalera) ||
                              !blanco(piso) || !blanco(mano) || !blanco(provincia) || !blanco(municipio) ||
                              !blanco(cp) || numero != 0;
    // An address is all or nothing in its main parts. With only PISO filled, the steps inside add
    // five 86 errors: SIGLAS, VIA, PROVINCIA, MUNICIPIO and CP. The number, LETRA, ESCALERA, PISO
    // and MANO are never demanded, and with no address at all nothing here is checked.
    if (hayDireccion) {
        paso([&] { return !blanco(siglas) || error(86, kSIGLAS); });
        paso([&] { return !blanco(via) || error(86, QStringLiteral("VIA")); });
        paso([&] {
            // Blank and wrong are told apart: 86 for a missing province, 63 for one not accepted
            // by the provinces list.
            if (blanco(provincia))
                return error(86, QStringLiteral("PROVINCIA"));
            bool correcta = false;
            std::int32_t codigo = 0;
            return booValidarProvincia(lista(kPROVINCIAS), provincia, correcta, p_strIdioma, codigo) ||
                   error(63, QStringLiteral("PROVINCIA"));
        });
        paso([&] { return !blanco(municipio) || error(86, QStringLiteral("MUNICIPIO")); });
        paso([&] {
            // cp was stored as read, so it is trimmed here before the emptiness test and before
            // booComprobarCP sees it.
            const QString codigo = rt::trim(cp);
            if (codigo.isEmpty())
                return error(86, QStringLiteral("CP"));
            return booComprobarCP(obj, codigo, p_colErrores);
        });
    }
    // Contact and telephone are checked whether or not there is an address. The declarant's letter
    // is "R" and its type error 8, against "P" and 7 for the presenter.
    paso([&] { return booComprobarContacto(p_Retenedor, QStringLiteral("R"), 8, obj, p_colErrores); });
    paso([&] {
        QString tel = leer("TEL_CONTACTO");
        if (!booValidarTelefono(tel))
            return error(9, QStringLiteral("TEL_CONTACTO"));
        return tel != QLatin1String("000000000") || error(62, QStringLiteral("TEL_CONTACTO"));
    });
    return paso.ok();
}
