// Set-up, error records, heading messages, the whole-return blocks and the error text file.
#include "clsGesVal188.h"

#include "clsGestorErrores.h"
#include "Trampa.h"
#include "clsgestorObjetos.h"
#include "runtime/Folders.h"

using gesval::trampa;

// Puts an empty object manager and an empty message collection in place, so the methods that use
// them find something to work on before booInicializar runs.
clsGesVal188::clsGesVal188()
{
    // A manager without definitions; it serves only until booInicializar hands in the caller's.
    gesval::sinMensaje([&] { goGestorObjetos = std::make_shared<clsgestorObjetos>(); });
    // Created here and not replaced by booInicializar, so messages added before initialisation
    // survive it. AgregarMsg, VaciarMsg and strMensajeCabecera use the pointer without a null test
    // and rely on this line.
    colMensajes = rt::newCollection();
}

clsGesVal188::~clsGesVal188()
{
    // Gives up only this manager's shares; the caller's object manager and lists live on as long
    // as the caller holds them.
    goGestorObjetos.reset();
    colMensajes.reset();
    colListas.reset();
}

// Order matters, as six adjacent parameters have the same type: swapping two names compiles and
// sends the rules to the wrong object. The names double as keys of the data and error collections
// in booValidarModelo188.
bool clsGesVal188::booInicializar(std::shared_ptr<clsgestorObjetos> p_GesObj, rt::CollectionRef p_Listas,
                                  QString p_strObjPresentador, QString p_strObjRetenedor,
                                  QString p_strObjDeclaracion, QString p_strObjPerceptor, QString p_strObjOtros,
                                  QString p_strObjTitulo)
{
    return trampa(QStringLiteral("Inicializar Gestor Validaciones"), [&] {
        goGestorObjetos = std::move(p_GesObj);
        colListas = std::move(p_Listas);
        strOBJ_PRESENTADOR = std::move(p_strObjPresentador);
        strOBJ_RETENEDOR = std::move(p_strObjRetenedor);
        strOBJ_DECLARACION = std::move(p_strObjDeclaracion);
        strOBJ_PERCEPTOR = std::move(p_strObjPerceptor);
        strOBJ_OTROS = std::move(p_strObjOtros);
        strOBJ_TITULO = std::move(p_strObjTitulo);
    });
}

void clsGesVal188::AgregarError(std::int32_t p_lngCodigo, const QString& p_strObjeto, const QString& p_strTipo,
                                rt::Collection& p_colErrores, const QString& p_strCampo1,
                                const QString& p_strCampo2)
{
    // The record is filled completely before it is appended, so a fault halfway leaves
    // p_colErrores as it was instead of holding a partial record.
    trampa(QStringLiteral("Añadir Error"), [&] {
        auto registro = rt::newCollection();
        registro->add(p_lngCodigo, gesval::kCOD);
        registro->add(p_strObjeto, gesval::kOBJ);
        registro->add(p_strCampo1, gesval::kCMP1);
        registro->add(p_strCampo2, gesval::kCMP2);
        registro->add(p_strTipo, gesval::kTIP);
        p_colErrores.add(std::move(registro));
    });
}

// The key must have the form "K_" plus a number for strMensajeCabecera to find the text, for
// example "K_3" for the declarant's heading.
void clsGesVal188::AgregarMsg(const QString& p_strValor, const QString& p_strKey)
{
    trampa(QStringLiteral("Agregar mensaje al Gestor de Validaciones"),
           [&] { colMensajes->add(p_strValor, p_strKey); });
}

void clsGesVal188::VaciarMsg()
{
    trampa(QStringLiteral("Vaciar los mensajes del Gestor de Validaciones"), [&] {
        // Positions start at 1, so removing the first item until none is left empties the
        // collection without replacing it.
        while (colMensajes->count() > 0)
            colMensajes->remove(1);
    });
}

// A heading that was not supplied gives an empty string and no fault, so the block is still built,
// only without that text.
QString clsGesVal188::strMensajeCabecera(std::int32_t p_lngNumero) const
{
    const QString clave = QStringLiteral("K_") + QString::number(p_lngNumero);
    return colMensajes->contains(clave) ? colMensajes->item(clave).toText() : QString();
}

bool clsGesVal188::booValidarModelo188(rt::Collection& p_colDatos, rt::CollectionRef& p_colErrores,
                                       const QString& /*p_strIdioma*/)
{
    const QString titulo = QStringLiteral("Validar Modelo188");
    bool ok = true;
    // Each statement runs in its own trap: a fault shows its box and turns the result false, while
    // the remaining steps still run.
    auto paso = [&](auto&& f) {
        if (!trampa(titulo, f))
            ok = false;
    };
    // Reads straight from the collection keyed by object name, not through the object manager. It
    // has no trap of its own, so it must be called inside a paso.
    auto valor = [&](const QString& objeto, const QString& propiedad) {
        return p_colDatos.object<rt::Collection>(objeto)->item(propiedad).toText();
    };

    // Replaced before any step runs, so the caller loses the earlier error collection even when
    // the result is false.
    p_colErrores = rt::newCollection();

    auto bloqueTitulo = rt::newCollection();
    paso([&] { bloqueTitulo->add(strMensajeCabecera(1) + QStringLiteral("188")); });
    paso([&] { bloqueTitulo->add(strMensajeCabecera(2) + valor(strOBJ_RETENEDOR, QStringLiteral("NOMBRE"))); });
    paso([&] { bloqueTitulo->add(rt::newCollection()); });
    paso([&] { p_colErrores->add(bloqueTitulo, strOBJ_TITULO); });

    auto bloqueRetenedor = rt::newCollection();
    paso([&] { bloqueRetenedor->add(strMensajeCabecera(3)); });
    paso([&] { bloqueRetenedor->add(valor(strOBJ_RETENEDOR, QStringLiteral("NOMBRE"))); });
    paso([&] { bloqueRetenedor->add(rt::newCollection()); });
    paso([&] { p_colErrores->add(bloqueRetenedor, strOBJ_RETENEDOR); });

    auto bloquePerceptor = rt::newCollection();
    paso([&] { bloquePerceptor->add(strMensajeCabecera(4)); });
    paso([&] {
        // COD_REP "0" takes the heading from NOMBRE; any other value takes it from NOMBRE_REP.
        const bool ordinario = valor(strOBJ_PERCEPTOR, QStringLiteral("COD_REP")) == QLatin1String("0");
        bloquePerceptor->add(valor(strOBJ_PERCEPTOR, ordinario ? QStringLiteral("NOMBRE") : QStringLiteral("NOMBRE_REP")));
    });
    paso([&] { bloquePerceptor->add(rt::newCollection()); });
    paso([&] { p_colErrores->add(bloquePerceptor, strOBJ_PERCEPTOR); });
    return ok;
}

// Looks at item 3 of each block and stops at the first one with records: with counts 0, 2, 0 the
// third block is not read. A fault while reading also answers true, so unreadable blocks count as
// having errors.
bool clsGesVal188::booExistenErrores(rt::Collection& p_colErrores)
{
    bool existen = false;
    if (!trampa(QStringLiteral("Existen Errores"), [&] {
            for (int i = 1; i <= p_colErrores.count() && !existen; ++i)
                existen = p_colErrores.object<rt::Collection>(i)->object<rt::Collection>(3)->count() > 0;
        }))
        return true;
    return existen;
}

// Returns true as well when there is nothing to write, in which case the text file is not touched.
bool clsGesVal188::booMostrarErrores(rt::Collection& p_colErrores, rt::Collection& p_colMensajes)
{
    return trampa(QStringLiteral("Mostrar Errores"), [&] {
        if (!booExistenErrores(p_colErrores))
            return;
        // The collections stay the caller's: the writer borrows them for the run.
        const rt::CollectionRef bloques(&p_colErrores, [](rt::Collection*) {});
        const rt::CollectionRef mensajes(&p_colMensajes, [](rt::Collection*) {});
        // Local on purpose of the borrowing: the writer and its two non-owning references are gone
        // before the caller's collections can be.
        clsGestorErrores gestor;
        gestor.booInicializar(bloques, mensajes, rt::folders::join(rt::folders::data(), QStringLiteral("Errores.txt")));
        gestor.booDetallarErrores();
    });
}
