#include "Fixture.h"

#include "ErrorValidacion.h"

namespace fixture {

rt::CollectionRef fila(const QString& codigo, const QString& cas, const QString& eus)
{
    auto f = rt::newCollection();
    f->add(codigo, QStringLiteral("CODIGO"));
    f->add(cas, QStringLiteral("DES_CAS"));
    f->add(eus, QStringLiteral("DES_EUS"));
    return f;
}

rt::CollectionRef lista(const std::vector<rt::CollectionRef>& filas)
{
    auto l = rt::newCollection();
    for (const auto& f : filas)
        l->add(f, QStringLiteral("K_") + f->item(QStringLiteral("CODIGO")).asString());
    return l;
}

rt::CollectionRef provincias()
{
    std::vector<rt::CollectionRef> filas;
    for (int i = 1; i <= 52; ++i) {
        QString cas = QStringLiteral("PROVINCIA %1").arg(i);
        QString eus = QStringLiteral("PROBINTZIA %1").arg(i);
        if (i == 1)
            cas = eus = QStringLiteral("ARABA");
        else if (i == 20)
            cas = eus = QStringLiteral("GIPUZKOA");
        else if (i == 48)
            cas = QStringLiteral("VIZCAYA"), eus = QStringLiteral("BIZKAIA");
        filas.push_back(fila(QString::number(i), cas, eus));
    }
    return lista(filas);
}

rt::CollectionRef siglas()
{
    return lista({fila("CL", "CALLE", "KALEA"), fila("AV", "AVENIDA", "ETORBIDEA"), fila("PZ", "PLAZA", "PLAZA")});
}

QString resumen(const rt::Collection& r)
{
    return r.item(gesval::kCOD).toText() + QLatin1Char(' ') + r.item(gesval::kOBJ).toText() + QLatin1Char(' ') +
           r.item(gesval::kCMP1).toText();
}

QStringList resumenes(const rt::Collection& errores)
{
    QStringList l;
    for (const rt::Variant& v : errores)
        l << resumen(*v.as<rt::Collection>());
    return l;
}

rt::CollectionRef registro(std::int32_t cod, const QString& obj, const QString& cmp1, const QString& cmp2)
{
    auto r = rt::newCollection();
    r->add(cod, gesval::kCOD);
    r->add(obj, gesval::kOBJ);
    r->add(cmp1, gesval::kCMP1);
    r->add(cmp2, gesval::kCMP2);
    r->add(gesval::kGrave, gesval::kTIP);
    return r;
}

rt::CollectionRef bloque(const QString& item1, const QString& item2, const std::vector<rt::CollectionRef>& registros)
{
    auto b = rt::newCollection();
    b->add(item1);
    b->add(item2);
    auto r = rt::newCollection();
    for (const auto& x : registros)
        r->add(x);
    b->add(r);
    return b;
}

} // namespace fixture
