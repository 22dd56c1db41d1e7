// A table: a group of fields repeated a fixed number of rows inside a record.
#include "Tabla.h"

#include "AvisosFormatos.h"

#include "runtime/Error.h"
#include "runtime/MessageBox.h"
#include "runtime/Text.h"

#include <limits>

using fileproc::avisoError;

void clsTabla::setStrNombre(const QString& nombre)
{
    // m_clave is the ready-made search key for escribirSinAvisos and must change together with the
    // name, so the name should be set only through here.
    m_nombre = rt::ucase(rt::trim(nombre));
    m_clave = rt::CollectionKey(rt::trim(m_nombre));
}

void clsTabla::AsignarPropiedades(const rt::Collection& items)
{
    try {
        // Items 1 and 2 hold the format code and the TAB mark. A line "F1|TAB|LINEAS|10|3" thus
        // gives the name LINEAS, 10 rows and 3 expected fields.
        setStrNombre(items.item(3).toText());
        const QString filas = items.item(4).toText();
        // A row count that is not a number becomes 0 instead of an error, and the row loops below
        // then do nothing.
        m_filas = rt::isNumeric(filas) ? rt::clng(filas) : 0;
        intCamposEsperados = rt::clng(rt::val(items.item(5).toText()));
    } catch (...) {
        avisoError(QStringLiteral("Asignar Propiedades"));
    }
}

std::int32_t clsTabla::lngLongitudFila() const
{
    // Added up in 64 bits so that the overflow can be detected before the value is narrowed. The
    // error is thrown to the caller, as in lngLongRealTabla.
    std::int64_t total = 0;
    for (const auto& c : m_campos)
        total += c->lngLongRealCampo();
    if (total > std::numeric_limits<std::int32_t>::max())
        rt::throwError(rt::errOverflow);
    return std::int32_t(total);
}

std::int32_t clsTabla::lngLongRealTabla() const
{
    // A row of 25 characters repeated 10 times takes 250. The lower limit is tested too because a
    // definition can give a negative row count.
    const std::int64_t total = std::int64_t(lngLongitudFila()) * m_filas;
    if (total > std::numeric_limits<std::int32_t>::max() || total < std::numeric_limits<std::int32_t>::min())
        rt::throwError(rt::errOverflow);
    return std::int32_t(total);
}

void clsTabla::AgregarCampo(const rt::Collection& descripcion, bool porClave)
{
    if (intCamposEsperados > 0) {
        auto campo = std::make_shared<ClsCampo>();
        campo->AsignarPropiedades(descripcion, porClave);
        try {
            // The keyed add goes first: if it throws, m_campos is not touched and both lists keep
            // the same fields.
            m_colCampos.add(campo, campo->strNombreCampo());
            m_campos.push_back(campo);
        } catch (...) {
            avisoError(QStringLiteral("Agregar Campo"));
        }
        // Counted down even when the add above failed, so a refused field still uses up its place
        // and the table closes after the declared number of lines.
        --intCamposEsperados;
    } else {
        rt::showBox(QStringLiteral("La tabla '") + m_nombre + QStringLiteral("' ya tiene los campos que necesita."),
                    rt::BoxKind::Information, QStringLiteral("Gestor Ficheros"));
    }
}

bool clsTabla::booAgregar_LngIni_Campos(std::int32_t& posicion)
{
    try {
        // The row length is the distance from a field to the same field in the next row, so all
        // fields must have been added before this runs.
        const std::int32_t fila = lngLongitudFila();
        for (const auto& c : m_campos)
            if (!c->booAgregar_LngIni_Campos(true, posicion, fila))
                return false;
        if (m_campos.empty())
            rt::throwError(rt::errSubscript);
        // The next free position is the start of the first field plus all the rows: a start of 11
        // with 10 rows of 25 gives 261. posicion changes only after the range check, so on
        // overflow it stays where the fields left it.
        const std::int64_t siguiente = std::int64_t(m_campos.front()->lngPosicionInicial(1)) + std::int64_t(m_filas) * fila;
        if (siguiente > std::numeric_limits<std::int32_t>::max() || siguiente < std::numeric_limits<std::int32_t>::min())
            rt::throwError(rt::errOverflow);
        posicion = std::int32_t(siguiente);
    } catch (...) {
        // A table without fields takes no room; the load goes on.
        avisoError(QStringLiteral("Longitud Inicial Campo"));
    }
    return true;
}

std::int32_t clsTabla::lngLongitudCampo(const QString& campo) const
{
    // Gives the declared length, not the real one that the row length is summed from. Errors are
    // not caught here and reach the caller.
    return m_colCampos.object<ClsCampo>(campo)->intLongCampo();
}

QString clsTabla::strExtraerCampo(const QString& registro, const QString& campo) const
{
    try {
        const auto c = m_colCampos.object<ClsCampo>(campo);
        QString texto;
        for (std::int32_t fila = 1; fila <= m_filas; ++fila)
            texto = c->strExtraerValor(registro, fila);
        return texto;
    } catch (...) {
        avisoError(QStringLiteral("Extraer Campo"));
        return {};
    }
}

void clsTabla::strValorFichero(const rt::Collection& valores, QString& salida) const
{
    // Remembers where this table's text begins, so that a failure can take back its part and leave
    // what earlier fields wrote.
    const qsizetype inicio = salida.size();
    rt::CollectionRef filas;
    try {
        filas = valores.object<rt::Collection>(rt::trim(m_nombre));
    } catch (...) {
        avisoError(QStringLiteral("Fichero Datos"));
        rt::showBox(QStringLiteral("No se encuentra la Tabla '") + m_nombre + QStringLiteral("' en el objeto '") +
                        m_nombre + QStringLiteral("'."),
                    rt::BoxKind::Information, QStringLiteral("Valor Fichero"));
        return;
    }
    try {
        for (std::int32_t r = 1; r <= m_filas && r <= std::numeric_limits<std::int16_t>::max(); ++r) {
            rt::CollectionRef fila;
            // When fewer rows are supplied than the table has, fila stays null and the fields are
            // still asked to write, so that the missing rows keep their place in the record.
            if (filas->count() >= r)
                fila = filas->object<rt::Collection>(r);
            for (const auto& c : m_campos)
                c->valorFicheroPorNombre(fila.get(), salida);
        }
        // More than 32767 rows is an error, raised after the loop; the catch then removes the rows
        // already written.
        if (m_filas > std::numeric_limits<std::int16_t>::max())
            rt::throwError(rt::errOverflow);
    } catch (...) {
        avisoError(QStringLiteral("Fichero Datos"));
        salida.truncate(inicio);
    }
}

bool clsTabla::escribirSinAvisos(const rt::Collection& valores, int& cursor, char16_t*& hueco,
                                 const char16_t* fin) const
{
    // Writes the same rows as strValorFichero, but straight into the caller's buffer and without
    // boxes. Anything unusual returns false, possibly with part of the buffer written and hueco
    // moved on, so the caller must then discard the attempt.
    if (m_filas < 0 || m_filas > std::numeric_limits<std::int16_t>::max())
        return false;
    const rt::Variant* v = valores.findFrom(m_clave, cursor);
    const rt::Collection* filas = v ? fileproc::comoColeccion(*v) : nullptr;
    if (!filas)
        return false;
    for (std::int32_t r = 1; r <= m_filas; ++r) {
        const rt::Collection* fila = nullptr;
        // A row beyond the supplied ones is passed on as null, but a supplied row that is not a
        // collection ends the attempt.
        if (filas->count() >= r && !(fila = fileproc::comoColeccion(filas->item(r))))
            return false;
        int siguiente = 0;
        for (const auto& c : m_campos) {
            // The room left is checked before each write, since the field receives only the
            // pointer and not the end of the buffer.
            if (c->lngLongRealCampo() > fin - hueco || !c->escribirPorNombre(fila, siguiente, hueco))
                return false;
            hueco += c->lngLongRealCampo();
        }
    }
    return true;
}

bool clsTabla::booCargar_Maestro(const QString& registro, rt::Collection& valores, ClsCampo::Maestro forma) const
{
    bool ok = true;
    try {
        for (std::int32_t r = 1; r <= m_filas; ++r) {
            auto fila = rt::newCollection();
            fila->reserve(int(m_campos.size()));
            for (const auto& c : m_campos) {
                // A field that fails ends its own row only. The values read so far are kept and
                // the next rows are still loaded, but the result is false.
                if (!c->booCargar_Maestro(registro, r, *fila, forma)) {
                    ok = false;
                    break;
                }
            }
            if (fila->count() > 0)
                valores.add(rt::Variant(std::move(fila)));
        }
    } catch (...) {
        avisoError(QStringLiteral("Carga Maestro"));
        ok = false;
    }
    return ok;
}

bool clsTabla::booObtenerValorCampo(const QString& registro, rt::Collection& valores, int& n) const
{
    bool ok = true;
    try {
        for (std::int32_t r = 1; r <= m_filas; ++r) {
            // n is the number of items already in place, and the row there is reused if possible.
            // k counts the values written to it, and cutting the row at k removes what a longer
            // earlier split left behind.
            rt::Collection& fila = valores.putCollection(n);
            int k = 0;
            for (const auto& c : m_campos)
                if (!c->booLlenarColeccion(registro, r, fila, k))
                    ok = false;
            fila.truncate(k);
            // A row without values is left out.
            if (k > 0)
                ++n;
            else
                valores.truncate(n);
        }
    } catch (...) {
        avisoError(QStringLiteral("Valor Campo"));
        ok = false;
    }
    // A row left half filled at `n` is overwritten or dropped by the caller.
    return ok;
}

bool clsTabla::booFTO_CamposValoresCOL(const QString& registro, rt::Collection& valores) const
{
    bool ok = true;
    try {
        // The values of all rows go into the one collection, row after row, with no collection per
        // row.
        for (std::int32_t r = 1; r <= m_filas; ++r)
            for (const auto& c : m_campos)
                if (!c->booFTO_CamposValoresCOL(registro, r, valores))
                    ok = false;
    } catch (...) {
        avisoError(QStringLiteral("FTO CampoValoresCOL"));
        ok = false;
    }
    return ok;
}

bool clsTabla::booVerificarRegistro(const QString& registro, std::int32_t, rt::Collection& errores)
{
    bool ok = true;
    try {
        // Checking goes on after a fault so that errores collects the faults of all rows; only an
        // exception stops it early.
        for (std::int32_t r = 1; r <= m_filas; ++r)
            for (const auto& c : m_campos)
                if (!c->booVerificarRegistro(registro, r, errores))
                    ok = false;
    } catch (...) {
        avisoError(QStringLiteral("Verificar Registro"));
        ok = false;
    }
    return ok;
}
