// The query engine's load: the statement built from the criteria boxes and the saved order, the
// result list with its totals and status line, and the combo boxes filled from a statement.
#include "clsConsultas.h"
#include "clsConsultasComun.h"

#include "BFG_FOR.h"
#include "FuncConversionYColecciones.h"
#include "Literales.h"
#include "clsInterfazAlmacDAO36.h"

#include "forms/Control.h"
#include "forms/ListView.h"
#include "runtime/Error.h"
#include "runtime/MessageBox.h"
#include "ui/Hourglass.h"

#include <QDate>

using namespace consultas::motor;

namespace {
// The leading number of a text with "." as its only decimal separator, written with ".".
QString strNumeroInicial(const QString& texto)
{
    const QString t = texto.trimmed();
    int i = 0;
    QString s;
    // A minus is kept and a plus is read but dropped, so "+5" comes out as "5".
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        s += t[i++] == u'-' ? QStringLiteral("-") : QString();
    QString ent, dec;
    while (i < t.size() && t[i].isDigit())
        ent += t[i++];
    if (i < t.size() && t[i] == u'.') {
        ++i;
        while (i < t.size() && t[i].isDigit())
            dec += t[i++];
    }
    // At least one digit stays: "007" gives "7" and "000" gives "0".
    while (ent.size() > 1 && ent.startsWith(u'0'))
        ent.remove(0, 1);
    // Trailing zeros carry no value, so "1.500" becomes "1.5" and "3.00" loses its decimals
    // altogether.
    while (dec.endsWith(u'0'))
        dec.chop(1);
    if (ent.isEmpty())
        ent = QStringLiteral("0");
    // Leaves before the sign is put back, so "-0.00" gives "0" and not "-0". A text without
    // leading digits, such as "abc", ends here too.
    if (ent == u"0" && dec.isEmpty())
        return QStringLiteral("0");
    // For "-.50" the parts are "-", "0" and "5", which give "-0.5". Whatever follows the number
    // has been ignored: "12,5" gives "12", because a comma is no separator here.
    return s + ent + (dec.isEmpty() ? QString() : u'.' + dec);
}

// An amount of the database ("1234.5", "-40"), as curBAS_VAL reads it with two decimals.
rt::Amount importeBD(const QString& texto)
{
    // A text that parse refuses goes through curBAS_VAL instead of stopping the row.
    if (const std::optional<rt::Amount> a = rt::Amount::parse(texto))
        return a->rounded(2);
    return curBAS_VAL(texto, QStringLiteral("E"));
}

// A date of the database ("2003-12-31") as the list shows it.
QString fechaPantalla(const QString& t)
{
    // Only the first ten characters are read as a date; a time behind them is put back as it came:
    // "2003-12-31 10:15" becomes "31/12/2003 10:15". A text that is no date, the empty one of a
    // null field included, is returned untouched.
    const QDate d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() && t.size() >= 10 ? d.toString(QStringLiteral("dd/MM/yyyy")) + t.mid(10) : t;
}

} // namespace

// ---- Statement ----------------------------------------------------------------------------

bool clsConsultas::booExisteCampoSeleccion(int p_intIndice) const
{
    bool r = false;
    // The key is built as in GenerarConsulta, "K_" and the index of the box. An error during the
    // look-up counts as "not a criterion".
    rt::ignoreErrors([&] { r = colCamposSeleccion.contains(QStringLiteral("K_") + QString::number(p_intIndice)); });
    return r;
}

// Turns what was typed in a criteria box into the value written after the operator. The type
// decides the form: dates go inside CDATE, amounts get two decimals, and numbers are cut down to
// their leading digits, so that no other typed text reaches the statement through them.
QString clsConsultas::strValorCriterio(const QString& p_strTexto, const QString& p_strTipo,
                                       const QString& p_strOperador) const
{
    QString valor;
    if (p_strTipo == u"TXT") {
        valor = p_strTexto;
    } else if (p_strTipo == u"FEC") {
        // Quotes inside the typed date are doubled, so that they cannot close the literal early.
        valor = QStringLiteral("CDATE('") + QString(p_strTexto).replace(u'\'', QStringLiteral("''")) +
                QStringLiteral("')");
    } else if (p_strTipo == u"IMP") {
        const rt::Amount a = rt::Amount::fromDouble(curFic_VAL(p_strTexto, QStringLiteral("E")));
        valor = a.isZero() ? QStringLiteral("0.00") : strMEM_BAS_Currency(a, 2);
    } else if (p_strTipo == u"NUM") {
        valor = strNumeroInicial(p_strTexto);
    }
    // The asterisks must go on before the text is passed to strTexto, so that they belong to the
    // text it receives: LIKE with "abc" hands over "*abc*".
    if (p_strOperador.toUpper() == u"LIKE")
        valor = u'*' + valor + u'*';
    if (p_strTipo.toUpper() == u"TXT")
        valor = literales::strTexto(valor);
    return valor;
}

// Only entries that name an orderable field and a direction reach the statement: the saved
// order comes from a file the user may edit.
QString clsConsultas::strOrderBy() const
{
    QString r;
    for (const rt::Variant& v : m_colOrden) {
        const rt::Collection& e = *v.as<rt::Collection>();
        const QString campo = e.item(kCampo).toText().trimmed();
        const QString dir = e.item(kTipoOrden).toText().trimmed().toUpper();
        // The direction is written into the statement as it stands, so nothing but these two words
        // may pass.
        if (dir != u"ASC" && dir != u"DESC")
            continue;
        bool ordenable = false;
        // The field must match an orderable one, in whatever case. Names with brackets are refused
        // because the name is written between brackets and would end them.
        for (const rt::Variant& o : m_colCamposOrdenables)
            if (o.as<rt::Collection>()->item(kCampo).toText().compare(campo, Qt::CaseInsensitive) == 0 &&
                !campo.contains(u'[') && !campo.contains(u']'))
                ordenable = true;
        // Every accepted entry ends in a comma, the last one too: " [FECHA] DESC,".
        // GenerarConsulta relies on that and removes the final character.
        if (ordenable)
            r += QStringLiteral(" [") + campo + QStringLiteral("] ") + dir + u',';
    }
    return r;
}

// Builds SELECT, WHERE and ORDER BY in p_strSQL. A failing step does not stop the following ones,
// it only turns the result false, so p_strSQL may hold an incomplete statement then and must not
// be run.
bool clsConsultas::GenerarConsulta(ui::Form& p_Form, QString& p_strSQL)
{
    const QString titulo = QStringLiteral("Generar Consulta");
    bool ok = true;
    auto paso = [&](auto&& cuerpo) {
        if (!rt::trap(titulo, cuerpo))
            ok = false;
    };
    p_strSQL.clear();
    QString campos;
    paso([&] {
        for (const rt::Variant& v : colCamposSalida)
            campos += u'[' + dato(*v.as<rt::Collection>(), salNombreBD) + QStringLiteral("], ");
        // Drops the ", " left behind the last field.
        campos.chop(2);
    });
    p_strSQL = QStringLiteral("SELECT ") + campos + QStringLiteral(" FROM [") + strConsultaDatos + u']';
    QString condiciones;
    paso([&] {
        for (const ui::ControlPtr& c : p_Form.controls()) {
            // Each control has its own trap inside the outer one: an error in one box loses that
            // condition and makes the result false, but the remaining boxes are still read.
            paso([&] {
                // The criteria boxes are a control array called txt; the index of the box leads to
                // its row in colCamposSeleccion.
                if (c->name().compare(QLatin1String("txt"), Qt::CaseInsensitive) != 0)
                    return;
                const int indice = c->index();
                const QString texto = ui::toText(c->get(QStringLiteral("Text")));
                if (texto.trimmed().isEmpty() || !booExisteCampoSeleccion(indice))
                    return;
                const rt::Collection& f = *colCamposSeleccion.object<rt::Collection>(QStringLiteral("K_") +
                                                                                     QString::number(indice));
                condiciones += u'[' + dato(f, selNombreBD) + u']' + u' ' + dato(f, selOperador) + u' ' +
                               strValorCriterio(texto, dato(f, selTipoDato), dato(f, selOperador)) +
                               QStringLiteral(" AND ");
            });
        }
    });
    if (!condiciones.isEmpty()) {
        // Each condition ends in " AND ", five characters. Only four are removed, so one blank
        // stays as the separator before ORDER BY.
        condiciones.chop(4);
        p_strSQL += QStringLiteral(" WHERE ") + condiciones;
    } else {
        // Keeps the same rule without conditions: the statement ends in one blank at this point.
        p_strSQL += u' ';
    }
    QString orden;
    paso([&] { orden = strOrderBy(); });
    if (!orden.isEmpty())
        p_strSQL += QStringLiteral("ORDER BY") + orden;
    // The last character is always superfluous: the comma of strOrderBy, or the blank when there
    // is no order. "SELECT [A] FROM [T] ORDER BY [A] ASC," loses its comma, "SELECT [A] FROM [T] "
    // its blank.
    p_strSQL.chop(1);
    return ok;
}

// ---- Result list --------------------------------------------------------------------------

void clsConsultas::CompletarTotalesAdicionales()
{
    // An additional total without a type counts as an amount. booCargarListView reads TIPO from
    // every such row, so this has to run before that.
    rt::trap(QStringLiteral("Completar Totales Adicionales"), [&] {
        for (const rt::Variant& v : m_colTotalesAdicionales) {
            auto t = v.as<rt::Collection>();
            if (!t->contains(kTipo))
                t->add(QStringLiteral("IMP"), kTipo);
        }
    });
}

// Runs the query and fills the list, adding up the totals on the way; the printed list later uses
// those totals, the row count and the width flag. Unlike in GenerarConsulta, the first failing
// step makes paso skip all the later ones.
bool clsConsultas::booCargarListView(ui::Form& p_Form, ui::ListView& p_objListView, std::int32_t p_lngCodMen)
{
    const QString titulo = QStringLiteral("Cargar ListView");
    ui::HourglassScope reloj;
    bool ok = true;
    auto paso = [&](auto&& cuerpo) {
        if (!ok)
            return;
        if (!rt::trap(titulo, cuerpo))
            ok = false;
    };
    auto mensaje = [&](std::int32_t codigo) {
        return m_entorno.ObtenerMensaje ? m_entorno.ObtenerMensaje(QStringLiteral("PAN"), codigo, strIdioma)
                                        : QString();
    };
    // Declared outside the steps because one creates it, others advance it, and it is released at
    // the end whatever happened.
    std::unique_ptr<IProgresoConsultas> progreso;
    m_booAnchuraExcedida = false;
    paso([&] { p_objListView.clear(); });
    paso([&] {
        m_colTotalesAdicionales.clear();
        if (objControlConsultas)
            objControlConsultas->IniciarConsulta();
    });
    paso([&] {
        // Each column to be totalled gets a row starting at zero, under "K_" and its position
        // counted from 1. The same key finds it again when the fields are prepared.
        m_colTotales.clear();
        for (int i = 1; i <= colCamposSalida.count(); ++i) {
            const rt::Collection& d = salida(i);
            if (!lleno(d, salTotalizar))
                continue;
            auto t = rt::newCollection();
            t->add(rt::Amount(), kValor);
            t->add(strIdioma == u"E" ? dato(d, salDesEusAbr) : dato(d, salDesCasAbr), kDescripcion);
            m_colTotales.add(rt::Variant(t), QStringLiteral("K_") + QString::number(i));
        }
    });
    QString sql;
    if (ok && !GenerarConsulta(p_Form, sql))
        ok = false;
    // The rows are read once, in full, so that their number is known before they are listed.
    struct Valor {
        QString texto;
        bool nulo;
    };
    // All the cells in one run, row after row. With 3 fields, field 1 of row 2, both counted from
    // 0, is at 2 * 3 + 1 = 7.
    std::vector<Valor> valores;
    std::vector<QString> nombres;
    paso([&] {
        // Raised on purpose, so that a missing connection ends as an ordinary trapped failure.
        if (!DtbEscritura)
            rt::throwError(rt::errObjectNotSet);
        db::Cursor cursor = DtbEscritura->query(sql);
        for (int k = 0; k < cursor.fieldCount(); ++k)
            nombres.push_back(cursor.fieldName(k));
        std::int32_t filas = 0;
        while (cursor.next()) {
            ++filas;
            for (int k = 0; k < int(nombres.size()); ++k)
                valores.push_back({cursor.text(k), cursor.isNull(k)});
        }
        m_lngNumRegistros = filas;
    });
    paso([&] {
        if (m_lngNumRegistros == 0) {
            const QString texto = mensaje(39);
            p_Form.control(QStringLiteral("lblEstado"), 0)->set(QStringLiteral("Caption"), texto);
            rt::showBox(texto, rt::BoxKind::Information, ui::toText(p_Form.get(QStringLiteral("Caption"))));
        } else if (m_entorno.crearProgreso) {
            progreso = m_entorno.crearProgreso();
            progreso->strMensaje(mensaje(40));
            progreso->lngMaximo(m_lngNumRegistros);
            progreso->Mostrar();
        }
    });
    // Width of a printed row: a blank, then every shown column and a blank after it.
    int anchoFila = 1;
    // Must follow the layout of PaginasImpresas: two shown columns of 10 and 20 give 1 + 11 + 21 =
    // 33.
    paso([&] {
        for (const rt::Variant& v : colCamposSalida) {
            const rt::Collection& d = *v.as<rt::Collection>();
            if (!lleno(d, salInvisible))
                anchoFila += intAnchoImpreso(d) + 1;
        }
    });
    // The output definitions of the fields, fetched once.
    struct Campo {
        // total points into a row of m_colTotales, which therefore must not be emptied while rows
        // are being listed. It is null for columns without a total.
        QString tipo;
        rt::CollectionKey nombre;
        bool totalizar, visible;
        rt::Collection* total;
    };
    std::vector<Campo> campos;
    paso([&] {
        for (int k = 0; k < int(nombres.size()); ++k) {
            // The SELECT lists the fields in the order of colCamposSalida, so cursor field k, from
            // 0, belongs to definition k + 1.
            const rt::Collection& d = salida(k + 1);
            Campo c{dato(d, salTipoDato), rt::CollectionKey(nombres[std::size_t(k)]), lleno(d, salTotalizar),
                    !lleno(d, salInvisible), nullptr};
            if (c.totalizar)
                c.total = m_colTotales.object<rt::Collection>(QStringLiteral("K_") + QString::number(k + 1)).get();
            campos.push_back(std::move(c));
        }
    });
    const int n = int(campos.size());
    rt::Collection elemento;
    for (std::int32_t fila = 0; ok && fila < m_lngNumRegistros; ++fila) {
        paso([&] {
            if (progreso)
                progreso->Incrementar();
            elemento.clear();
            for (int k = 0; k < n; ++k) {
                const Campo& c = campos[std::size_t(k)];
                const Valor& v = valores[std::size_t(fila) * std::size_t(n) + std::size_t(k)];
                QString texto = v.nulo ? QString() : v.texto.trimmed();
                rt::Amount suma;
                bool sumar = false;
                if (c.tipo == u"TXT") {
                } else if (c.tipo == u"FEC") {
                    texto = fechaPantalla(texto);
                } else if (c.tipo == u"NUM") {
                    // A null number is shown as 0 but adds nothing to the total; a null amount
                    // below is likewise shown as zero and not added.
                    if (v.nulo)
                        texto = QStringLiteral("0");
                    sumar = c.totalizar && !v.nulo;
                    if (sumar)
                        suma = importeBD(texto);
                } else if (c.tipo == u"IMP") {
                    suma = v.nulo ? rt::Amount() : importeBD(texto);
                    texto = importePantalla(suma);
                    sumar = c.totalizar && !v.nulo;
                }
                // Done before visibility is looked at, so a hidden column can still have a total.
                if (sumar && c.total)
                    c.total->itemRef(kValor) = rt::Variant(c.total->item(kValor).asAmount() + suma);
                if (c.visible)
                    elemento.add(rt::Variant(std::move(texto)), c.nombre);
            }
            // The cells are taken from elemento after this call, so the list shows elemento as the
            // call leaves it.
            if (objControlConsultas)
                objControlConsultas->ElementoListado(elemento);
            QStringList celdas;
            celdas.reserve(elemento.count());
            for (const rt::Variant& v : elemento)
                celdas << v.toText();
            p_objListView.addItem(celdas);
            // 170 is the widest line intAnchoLinea gives. booImprimirListView does not print while
            // this flag is set; without rows it stays false.
            if (anchoFila > 170)
                m_booAnchuraExcedida = true;
        });
    }
    paso([&] {
        p_Form.control(QStringLiteral("Cmd"), 1)->set(QStringLiteral("Enabled"), p_objListView.count() > 0);
    });
    paso([&] {
        // With no rows the label already shows message 39 and must keep it.
        if (m_lngNumRegistros < 1)
            return;
        // -1 asks for the usual message, 38. The count follows the message directly, so any blank
        // between them has to come from the message.
        QString estado = mensaje(p_lngCodMen == -1 ? 38 : p_lngCodMen) + QString::number(m_lngNumRegistros) +
                         QStringLiteral("  ");
        auto marco = [&](const QString& descripcion, const QString& valor) {
            if (strIdioma == u"E")
                estado += QStringLiteral("  ") + descripcion + QStringLiteral(" guztira: ") + valor +
                          QStringLiteral("  ");
            else
                estado += QStringLiteral("  Total ") + descripcion + QStringLiteral(": ") + valor +
                          QStringLiteral("  ");
        };
        for (const rt::Variant& v : m_colTotales) {
            const rt::Collection& t = *v.as<rt::Collection>();
            marco(t.item(kDescripcion).toText(), importePantalla(t.item(kValor).asAmount()));
        }
        if (objControlConsultas) {
            // The order matters: the rows are obtained, then completed with a type, then read.
            objControlConsultas->ObtenerTotalesAdicionales(m_colTotalesAdicionales);
            CompletarTotalesAdicionales();
            for (const rt::Variant& v : m_colTotalesAdicionales) {
                const rt::Collection& t = *v.as<rt::Collection>();
                const QString valor = t.item(kValor).toText().trimmed();
                marco(t.item(kDescripcion).toText(),
                      t.item(kTipo).toText() == u"IMP" ? importePantalla(curBAS_VAL(valor, QStringLiteral("E"))) : valor);
            }
        }
        p_Form.control(QStringLiteral("lblEstado"), 0)->set(QStringLiteral("Caption"), estado);
    });
    // Outside paso, so that the progress is released after a failure too.
    progreso.reset();
    rt::ignoreErrors([&] { p_objListView.setBackground(QColor(255, 255, 255)); });
    return ok;
}

// The first column goes to the combo and the second to the auxiliary collection, in the same
// order, so that an entry and its value share their place. Neither is emptied here.
bool clsConsultas::booCargarCombo(IComboConsultas& p_objComboBox, const QString& p_strSQL,
                                  rt::Collection* p_colValoresAuxiliares)
{
    const QString titulo = QStringLiteral("Cargar Combo");
    bool ok = true;
    rt::Collection filas;
    if (!rt::trap(titulo, [&] { m_entorno.objBDEscritura->booRecuperarDatosSQL(p_strSQL, filas, false); }))
        ok = false;
    if (!rt::trap(titulo, [&] {
            for (const rt::Variant& v : filas) {
                const rt::Collection& f = *v.as<rt::Collection>();
                p_objComboBox.AddItem(dato(f, 1));
                // A row with a single column adds an empty text, which keeps both in step.
                if (p_colValoresAuxiliares)
                    p_colValoresAuxiliares->add(f.count() >= 2 ? dato(f, 2) : QString());
            }
        }))
        ok = false;
    if (!rt::trap(titulo, [&] {
            // A combo left without entries counts as a failure: the raised error is trapped and
            // the result is false.
            if (p_objComboBox.ListCount() < 1)
                rt::throwError(380, QStringLiteral("El valor de la propiedad no es válido"));
            p_objComboBox.setListIndex(0);
        }))
        ok = false;
    return ok;
}
