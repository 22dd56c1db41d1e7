// The record writer that builds straight into place and the one that goes field by field with
// its boxes must give the same record and the same boxes for any layout and any values: one
// seeded random comparison over every field type, length, sign, decimals, blanks, missing and
// non-text values, tables and the three shapes of value collections.
#include "Fixtures.h"

#include "runtime/Amount.h"

#include <random>

namespace {

const QStringList kTipos = {"TXT",  "NUM",  "NUM+-", "DEC3+-", "CENT",  "CENT+-",
                            "NE+",  "NNE+", "INE+",  "NE+-",   "NNE+-", "XYZ"};

class Azar {
public:
    explicit Azar(unsigned semilla) : m_gen(semilla) {}
    int entre(int a, int b) { return std::uniform_int_distribution<int>(a, b)(m_gen); }
    bool moneda(int porCiento = 50) { return entre(1, 100) <= porCiento; }
    template <class T> const T& uno(const QList<T>& l) { return l[entre(0, int(l.size()) - 1)]; }

    QString digitos(int n)
    {
        QString s;
        for (int i = 0; i < n; ++i)
            s += QChar(u'0' + entre(0, 9));
        return s;
    }

    // A value as a caller may give it: numbers of any size with or without sign, decimals
    // and blanks around, texts, blanks, tabs, nothing.
    rt::Variant valor()
    {
        switch (entre(0, 11)) {
        case 0: return QString();
        case 1: return QString(entre(1, 4), u' ');
        case 2: return digitos(entre(1, 14));
        case 3: return QString(uno(QStringList{"+", "-"})) + digitos(entre(1, 10));
        case 4: return QString(moneda() ? "-" : "") + digitos(entre(0, 6)) + "." + digitos(entre(0, 5));
        case 5: return " " + digitos(entre(1, 5)) + "  ";
        case 6: return uno(QStringList{"abc", "Peña", "x y", "12a", "1,5", "+", "-", ".", "--1", "1.2.3"});
        case 7: return "a\tb" + digitos(entre(0, 2));
        case 8: return std::int32_t(entre(-99999, 99999));
        case 9: return rt::Amount::fromInt(entre(-9999, 9999));
        case 10: return QString(entre(0, 3), u'0') + digitos(entre(1, 4));
        default: return QString(entre(1, 20), QChar(u'A' + entre(0, 25)));
        }
    }

    // A value that fits a field of that type and length, as most values do.
    rt::Variant valorPara(const QString& tipo, int longitud)
    {
        const bool signo = tipo.endsWith("+-");
        const bool dec3 = tipo.startsWith("DEC3"), cent = tipo.startsWith("CENT");
        const int decimales = dec3 ? 3 : 2;
        // Room for the integer digits: the sign, and the point with three decimals or the two
        // implied decimals, take theirs.
        const int ancho = std::max(0, longitud - (signo ? 1 : 0) - (dec3 ? 4 : 0) - (cent ? 2 : 0));
        if (tipo == "TXT" || tipo == "XYZ")
            return moneda() ? QString(entre(0, longitud), QChar(u'a' + entre(0, 25))) : digitos(entre(0, 3));
        QString v = (signo && moneda() ? QString(uno(QStringList{"+", "-"})) : QString()) + digitos(entre(0, ancho));
        if ((dec3 || cent) && moneda())
            v += "." + digitos(entre(0, decimales));
        return v;
    }

private:
    std::mt19937 m_gen;
};

struct Campo {
    QString nombre;
    int contador;
    QString objeto;
    QString tipo;
    int longitud;
};

// One random layout: plain fields, sometimes a constant, sometimes a table.
struct Diseno {
    QStringList lineas;
    QList<Campo> campos;                       // outside tables, in order
    QList<std::pair<QString, QList<Campo>>> tablas;
    QList<QString> orden;                      // entries in order: field or table names
    QHash<QString, int> filasTabla;
};

Diseno disenar(Azar& a, const QString& formato)
{
    Diseno d;
    int contador = 0;
    const int entradas = a.entre(1, 5);
    auto linea = [&](const QString& nombre, int cont, bool enTabla) {
        const QString tipo = a.moneda(97) ? a.uno(kTipos.mid(0, 11)) : QStringLiteral("XYZ");
        const int longitud = a.entre(enTabla ? 1 : 0, 12);  // a table row cannot be empty
        const QString ciego = cont == 0 ? a.uno(QStringList{"", "7", "FILLER", "AB", "+0"}) : QString();
        const QString obligatorio = a.moneda(20) ? "S" : "N";
        const QString objeto = enTabla ? QStringLiteral("FILA") : a.uno(QStringList{"DEC", "PER"});
        d.lineas << QStringList{formato, QString::number(cont), nombre, tipo, QString::number(longitud), ciego, "",
                                "",      obligatorio, objeto, nombre}
                        .join('|');
        return Campo{nombre, cont, objeto, tipo, longitud};
    };
    for (int e = 0; e < entradas; ++e) {
        if (a.moneda(20)) {
            const QString tabla = QStringLiteral("T%1").arg(e);
            const int filas = a.entre(1, 3), nCampos = a.entre(1, 3);
            d.lineas << QStringList{formato, "TAB", tabla, QString::number(filas), QString::number(nCampos)}.join('|');
            QList<Campo> cs;
            for (int k = 0; k < nCampos; ++k)
                cs << linea(QStringLiteral("%1C%2").arg(tabla).arg(k), ++contador, true);
            d.tablas << std::pair{tabla, cs};
            d.filasTabla[tabla] = filas;
            d.orden << tabla;
        } else {
            const int cont = a.moneda(15) ? 0 : ++contador;
            const Campo c = linea(QStringLiteral("C%1").arg(e), cont, false);
            d.campos << c;
            d.orden << c.nombre;
        }
    }
    return d;
}

// The rows of a table: each a collection of the row's fields by name, some missing.
rt::CollectionRef filas(Azar& a, const QList<Campo>& campos, int maximo)
{
    auto t = rt::newCollection();
    const int n = a.entre(0, maximo + 1);
    for (int r = 0; r < n; ++r) {
        auto fila = rt::newCollection();
        for (const Campo& c : campos)
            if (a.moneda(95))
                fila->add(a.moneda(80) ? a.valorPara(c.tipo, c.longitud) : a.valor(), c.nombre);
        t->add(fila);
    }
    return t;
}

struct Resultado {
    QString registro;
    QStringList cajas;
};

template <class F> Resultado conCajas(F&& construir)
{
    rt::ScopedRecordingBoxes boxes;
    Resultado r;
    r.registro = construir();
    for (const rt::Box& b : boxes->shown())
        r.cajas << b.title + " | " + b.text;
    return r;
}

} // namespace

TEST(EscritorRapido, GivesTheSameRecordAndBoxesAsTheWriterWithBoxes)
{
    Azar a(188'2003);
    fptest::Definiciones d;
    int rapidos = 0, conAvisos = 0;
    for (int vuelta = 0; vuelta < 150; ++vuelta) {
        const QString formato = QStringLiteral("F%1").arg(vuelta);
        const Diseno diseno = disenar(a, formato);
        clsProcesadorFicheros p;
        {
            rt::ScopedRecordingBoxes boxes;
            ASSERT_TRUE(p.booFormatos_Cargar(d.escribir(diseno.lineas, formato + ".TXT")))
                << diseno.lineas.join("\n").toStdString() << "\n" << boxes->texts().join("\n").toStdString();
        }
        ASSERT_EQ(p.formatos().size(), 1u);
        const ClsFormato* f = p.formatos().front().get();
        for (int juego = 0; juego < 6; ++juego) {
            // The same values in the three shapes: by counter, by object and property, by
            // position.
            auto mac = rt::newCollection();
            auto mao = rt::newCollection();
            auto col = rt::newCollection();
            QHash<QString, rt::CollectionRef> objetos;
            for (const QString& o : {QStringLiteral("DEC"), QStringLiteral("PER")})
                if (a.moneda(98)) {
                    objetos[o] = rt::newCollection();
                    mao->add(objetos[o], o);
                }
            for (const QString& entrada : diseno.orden) {
                const auto tabla = std::find_if(diseno.tablas.begin(), diseno.tablas.end(),
                                                [&](const auto& t) { return t.first == entrada; });
                if (tabla != diseno.tablas.end()) {
                    const auto t = filas(a, tabla->second, diseno.filasTabla[entrada]);
                    if (a.moneda(97))
                        mac->add(t, entrada);
                    if (a.moneda(97))
                        mao->add(t, entrada);
                    col->add(t, entrada);
                    continue;
                }
                const Campo c = *std::find_if(diseno.campos.begin(), diseno.campos.end(),
                                              [&](const Campo& x) { return x.nombre == entrada; });
                const rt::Variant v = a.moneda(80) ? a.valorPara(c.tipo, c.longitud) : a.valor();
                if (c.contador > 0 && a.moneda(97) && !mac->contains(QStringLiteral("K_%1").arg(c.contador)))
                    mac->add(v, QStringLiteral("K_%1").arg(c.contador));
                if (objetos.contains(c.objeto) && a.moneda(97))
                    objetos[c.objeto]->add(v, c.nombre);
                if (a.moneda(98))
                    col->add(v);
            }
            const std::pair<ClsFormato::Forma, const rt::Collection*> formas[] = {
                {ClsFormato::Forma::MAC, mac.get()},
                {ClsFormato::Forma::MAO, mao.get()},
                {ClsFormato::Forma::COL, col.get()},
            };
            for (const auto& par : formas) {
                const ClsFormato::Forma forma = par.first;
                const rt::Collection* valores = par.second;
                SCOPED_TRACE((diseno.lineas.join("\n") + "\nforma " + QString::number(int(forma))).toStdString());
                QString directo;
                bool sinAvisos = false;
                const Resultado rapido = conCajas([&] {
                    sinAvisos = f->construirSinAvisos(*valores, forma, directo);
                    return f->strConstruirRegistro(*valores, forma);
                });
                const Resultado largo = conCajas([&] { return f->strConstruirConAvisos(*valores, forma); });
                EXPECT_EQ(rapido.registro, largo.registro);
                EXPECT_EQ(rapido.cajas, largo.cajas);
                if (sinAvisos) {
                    ++rapidos;
                    EXPECT_EQ(directo, largo.registro);
                    EXPECT_TRUE(largo.cajas.isEmpty()) << largo.cajas.join("\n").toStdString();
                } else {
                    ++conAvisos;
                }
            }
        }
    }
    // Both ways were taken often enough for the comparison to mean something.
    EXPECT_GT(rapidos, 500) << rapidos << " / " << conAvisos;
    EXPECT_GT(conAvisos, 500) << rapidos << " / " << conAvisos;
}
