#pragma once
// Small fixtures of the validation tests: code lists as the main program loads them and the
// error records and blocks the rules produce.
#include "InterfazAlmacenamiento.h"
#include "runtime/Collection.h"
#include "runtime/Variant.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class clsGesVal188;
class clsgestorObjetos;

namespace fixture {

// One code list row: "CODIGO", "DES_CAS", "DES_EUS".
rt::CollectionRef fila(const QString& codigo, const QString& cas, const QString& eus);
// A code list keyed "K_" + code.
rt::CollectionRef lista(const std::vector<rt::CollectionRef>& filas);
// Provinces 1 to 52 keyed "K_1".."K_52", names in capitals ("PROVINCIA 7" / "PROBINTZIA 7"),
// with 1 ARABA, 20 GIPUZKOA and 48 BIZKAIA (Basque "BIZKAIA", Castilian "VIZCAYA").
rt::CollectionRef provincias();
// Street types "CL" (CALLE), "AV" (AVENIDA) and "PZ" (PLAZA).
rt::CollectionRef siglas();

// The code, OBJ and CMP1 of an error record as "COD OBJ CMP1".
QString resumen(const rt::Collection& registro);
// The resumen of every record of an error collection, in order.
QStringList resumenes(const rt::Collection& errores);

// An error record as the rules write it.
rt::CollectionRef registro(std::int32_t cod, const QString& obj, const QString& cmp1 = {},
                           const QString& cmp2 = {});
// An error block: two heading texts and a collection of records.
rt::CollectionRef bloque(const QString& item1, const QString& item2, const std::vector<rt::CollectionRef>& registros);

// Definitions of the five object kinds the rules read, in table OBJETOS form, answered by an
// in-memory store: NIF and NOMBRE required for the presenter and the declarant; NIF,
// COD_REP, NOMBRE and NOMBRE_REP required for the perceptor (the rule picks one name).
class DefinicionesPrueba : public InterfazAlmacenamiento {
public:
    DefinicionesPrueba();
    bool booRecuperarDatos(rt::Collection& p_Campos, rt::Collection& p_Tablas, rt::Collection& p_Opciones,
                           rt::Collection& p_CamposOrdenacion, rt::Collection& p_Datos) override;
    // Marks a property of a kind required ("S") or not ("N").
    void requerir(const QString& objeto, const QString& campo, bool requerida);

private:
    QStringList m_columnas;
    QList<QStringList> m_filas;
};

// An object manager loaded with those definitions and a validation manager set up with it,
// the province and street-type lists and the main program's kind names.
struct Entorno {
    Entorno();
    ~Entorno();
    std::shared_ptr<clsgestorObjetos> gestor;
    std::shared_ptr<clsGesVal188> val;

    using Valores = std::vector<std::pair<QString, rt::Variant>>;
    // A new object of the kind at its default values, then the given values assigned.
    rt::CollectionRef objeto(const QString& tipo, const Valores& valores) const;
};

} // namespace fixture
