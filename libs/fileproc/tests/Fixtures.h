#pragma once
// Small helpers for the file processor's tests: definition files written on the fly and
// fields described in place.
#include "ProcesadorFicheros.h"
#include "runtime/LineIO.h"
#include "runtime/MessageBox.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>

namespace fptest {

// A definition file in a scratch folder, loaded into a processor.
class Definiciones {
public:
    QString escribir(const QStringList& lineas, const QString& nombre = QStringLiteral("F_TEST.TXT"))
    {
        const QString ruta = m_dir.path() + u'/' + nombre;
        EXPECT_TRUE(rt::writeLines(ruta, lineas));
        return ruta;
    }
    QString ruta(const QString& nombre) const { return m_dir.path() + u'/' + nombre; }

private:
    QTemporaryDir m_dir;
};

// A field from the items of a definition line ("counter|name|type|length|constant|...").
inline std::shared_ptr<ClsCampo> campo(const QString& linea)
{
    clsProcesadorFicheros p;
    rt::Collection items;
    p.booDescomponerRegistro(QStringLiteral("X|") + linea, items, QStringLiteral("|"), 14);
    auto c = std::make_shared<ClsCampo>();
    c->AsignarPropiedades(items, false);
    return c;
}

inline rt::CollectionRef coleccion(std::initializer_list<std::pair<QString, rt::Variant>> items)
{
    auto c = rt::newCollection();
    for (const auto& [clave, valor] : items)
        c->add(valor, clave);
    return c;
}

inline QStringList textos(const rt::Collection& c)
{
    QStringList l;
    for (const rt::Variant& v : c)
        l << v.toText();
    return l;
}

// The layout of the worked example: A (which tells its records), table T of two rows (B, C), D.
inline const QStringList kEjemplo = {
    QStringLiteral("W|1|A|TXT|3|AB|S"),
    QStringLiteral("W|TAB|T|2|2"),
    QStringLiteral("W|2|B|NE+|5"),
    QStringLiteral("W|3|C|NUM|2"),
    QStringLiteral("W|4|D|TXT|4"),
};

} // namespace fptest
