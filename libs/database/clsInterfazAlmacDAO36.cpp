/*
 * Keeps one database handle and passes it to a privately owned clsSGBD, which does the opening,
 * running and reading. What is added here is the handle's lifetime, the condition text for
 * generated queries and the building of code lists. A handle must come from booConectar or setDtb
 * before the operations can reach data. Option items go through strConstruirWHERE into
 * booRecuperarDatos, and code lists are read by that same path. The clsSGBD object remembers the
 * last statement's error, so booClaveDuplicada refers to the latest booEjecutarSQL on this object.
 */
#include "clsInterfazAlmacDAO36.h"

#include "BFG_BAS.h"
#include "Literales.h"
#include "clsSGBD.h"
#include "runtime/Error.h"
#include "runtime/Text.h"

// The header only forward-declares clsSGBD; constructor and destructor are defined here, where the
// type is complete and the unique_ptr can create and delete it.
clsInterfazAlmacDAO36::clsInterfazAlmacDAO36() : m_sgbd(std::make_unique<clsSGBD>()) {}

clsInterfazAlmacDAO36::~clsInterfazAlmacDAO36()
{
    CerrarBD();
}

bool clsInterfazAlmacDAO36::booEjecutarSQL(const QString& p_strSQL, bool p_booMensajeError,
                                           bool p_booMensajeSiDuplicado)
{
    return m_sgbd->booEjecutarSQL(m_dtb, p_strSQL, p_booMensajeError, p_booMensajeSiDuplicado);
}

bool clsInterfazAlmacDAO36::booClaveDuplicada() const
{
    return m_sgbd->booClaveDuplicada();
}

bool clsInterfazAlmacDAO36::booConectar(const QString& p_strBD, bool p_booExclusivo, bool p_booSoloLectura)
{
    // The old database goes first, so after a failed open the store holds none, not the previous
    // one.
    CerrarBD();
    db::DatabaseRef abierta;
    // The fourth argument asks for the Retry/Cancel box, hence the negation: shared opens ask,
    // exclusive ones just return false.
    if (!m_sgbd->booAbrirBaseDatos(p_strBD, p_booExclusivo, p_booSoloLectura, !p_booExclusivo, abierta))
        return false;
    m_dtb = std::move(abierta);
    return true;
}

void clsInterfazAlmacDAO36::CerrarBD()
{
    rt::ignoreErrors([&] {
        if (m_dtb)
            m_dtb->close();
    });
    // Outside the guarded step, so the handle is dropped even when close() fails; a second call
    // then finds nothing to close.
    m_dtb.reset();
}

bool clsInterfazAlmacDAO36::booRecuperarDatosSQL(const QString& p_strSQL, rt::Collection& p_Datos, bool p_booIndexar)
{
    // With a statement given, the lists generate nothing; the empty field list means that the
    // result's own columns are taken.
    rt::Collection campos, tablas, orden;
    return m_sgbd->booRecuperarDatos_Extendida(m_dtb, campos, tablas, QString(), orden, p_Datos, p_strSQL,
                                               p_booIndexar);
}

bool clsInterfazAlmacDAO36::booRecorrerDatosSQL(const QString& p_strSQL,
                                                const std::function<bool(rt::CollectionRef)>& p_alLeer,
                                                bool p_booIndexar)
{
    rt::Collection campos, tablas, orden;
    return m_sgbd->booRecorrerDatos_Extendida(m_dtb, campos, tablas, QString(), orden, p_strSQL, p_booIndexar,
                                              p_alLeer);
}

QString clsInterfazAlmacDAO36::strConstruirWHERE(rt::Collection& p_Opciones, bool& ok)
{
    QString where;
    // No items give an empty text with ok true, that is, a query without a condition. After a
    // failure the text may hold the items written before the bad one, so callers must look at ok
    // first.
    ok = rt::trap(QStringLiteral("Construir Where"), [&] {
        for (int i = 1; i <= p_Opciones.count(); ++i) {
            auto item = p_Opciones.item(i).as<rt::Collection>();
            const QString campo = item->item(QStringLiteral("CAMPO")).toText();
            const QString tipo = item->item(QStringLiteral("TIPO")).toText();
            const QString valor = item->item(QStringLiteral("VALOR")).toText();
            // A type other than exactly "NUMERICO" is written as text. A NUMERICO value such as "0
            // OR 1=1" makes strNumero fail, which ends the loop with ok false.
            const QString literal =
                tipo == QLatin1String("NUMERICO") ? literales::strNumero(valor) : literales::strTexto(valor);
            if (!where.isEmpty())
                where += QStringLiteral(" AND ");
            where += u'[' + campo + QStringLiteral("]=") + literal;
        }
    });
    return where;
}

bool clsInterfazAlmacDAO36::booRecuperarDatos(rt::Collection& p_Campos, rt::Collection& p_Tablas,
                                              rt::Collection& p_Opciones, rt::Collection& p_CamposOrdenacion,
                                              rt::Collection& p_Datos)
{
    bool resultado = false;
    rt::trap(QStringLiteral("Recuperar Datos"), [&] {
        bool condicionOk = false;
        const QString where = strConstruirWHERE(p_Opciones, condicionOk);
        if (!condicionOk) {
            // A condition that cannot be written is not dropped: the query does not run.
            p_Datos.clear();
            return;
        }
        resultado = m_sgbd->booRecuperarDatos(m_dtb, p_Campos, p_Tablas, where, p_CamposOrdenacion, p_Datos);
    });
    return resultado;
}

bool clsInterfazAlmacDAO36::booCrearLista(rt::Collection& lista, rt::Collection& nombres, bool codigoNumerico)
{
    lista.clear();
    // opciones stays empty, so the whole table is read, without repeated rows.
    rt::Collection campos, tablas, opciones, orden, filas;
    campos.add(nombres.item(1));
    campos.add(nombres.item(2));
    campos.add(nombres.item(3));
    orden.add(nombres.item(4));
    tablas.add(nombres.item(5));
    if (!booRecuperarDatos(campos, tablas, opciones, orden, filas))
        return false;
    return rt::trap(QStringLiteral("Crear Lista"), [&] {
        for (const rt::Variant& v : filas) {
            auto fila = v.as<rt::Collection>();
            QString codigo = rt::trim(fila->item(1).asString().toUpper());
            // Numeric codes lose their leading zeros: "01" becomes 1, then "1", and is keyed
            // "K_1". A table with both "1" and "01" therefore gives the same key twice, and the
            // second add fails the list.
            if (codigoNumerico)
                codigo = rt::trim(rt::Variant(rt::val(codigo)).toText());
            auto elemento = rt::newCollection();
            elemento->add(codigo, QStringLiteral("CODIGO"));
            elemento->add(fila->item(2), QStringLiteral("DES_CAS"));
            elemento->add(fila->item(3), QStringLiteral("DES_EUS"));
            lista.add(elemento, QStringLiteral("K_") + codigo);
        }
    });
}

rt::Variant clsInterfazAlmacDAO36::booAgregarLista(const QString& p_strNombre, const QString& p_strCampoCodigo,
                                                   bool p_booCodigoNumerico, const QString& p_strCampoDesCas,
                                                   const QString& p_strCampoDesEus, const QString& p_strCampoOrden,
                                                   const QString& p_strTabla, rt::Collection& p_Listas)
{
    bool resultado = false;
    rt::trap(QStringLiteral("Agregar Lista"), [&] {
        auto lista = rt::newCollection();
        rt::Collection nombres;
        // The order matters: booCrearLista reads these names by position, 1 to 5.
        for (const QString& n : {p_strCampoCodigo, p_strCampoDesCas, p_strCampoDesEus, p_strCampoOrden, p_strTabla})
            nombres.add(n);
        // The list joins p_Listas once it is complete, so a failed load leaves p_Listas as it was.
        // A name already present makes the add fail before resultado is set.
        if (booCrearLista(*lista, nombres, p_booCodigoNumerico)) {
            p_Listas.add(lista, rt::trim(p_strNombre.toUpper()));
            resultado = true;
        }
    });
    return resultado;
}

bool clsInterfazAlmacDAO36::booObtenerDatosQuery(const QString& p_strNombreQuery, rt::Collection& p_colParametrosQuery,
                                                 rt::Collection& p_colResultado)
{
    return m_sgbd->booObtenerDatosQuery(m_dtb, p_strNombreQuery, p_colParametrosQuery, p_colResultado);
}

rt::Variant clsInterfazAlmacDAO36::booValidarDiseñoBaseDatos(rt::Collection& p_Diseño)
{
    return m_sgbd->booValidarDiseñoBaseDatos(m_dtb, p_Diseño);
}

bool clsInterfazAlmacDAO36::booCargarColeccion(rt::Collection& p_Col, const QString& p_strSQL, std::int32_t p_lngMaximo)
{
    try {
        return booBAS_CargarColeccion(m_dtb, p_Col, p_strSQL, p_lngMaximo);
    } catch (...) {
        return false;
    }
}
