#pragma once
// Helpers shared by the object manager's tests: the OBJETOS fixture and a printable variant.
#include "AlmacenPrueba.h"
#include "clsgestorObjetos.h"

#include "runtime/MessageBox.h"

#include <gtest/gtest.h>
#include <ostream>

inline QString rutaFixture() { return QStringLiteral(TESVA_TEST_DATA_DIR "/tests/OBJETOS.txt"); }

inline AlmacenPrueba almacenFixture() { return AlmacenPrueba::desdeFichero(rutaFixture()); }

// A manager loaded from the fixture; the load must succeed without a box.
inline void cargarFixture(clsgestorObjetos& g)
{
    rt::ScopedRecordingBoxes boxes;
    auto almacen = almacenFixture();
    ASSERT_TRUE(g.booCargarGestorObjetos(almacen));
    ASSERT_EQ(boxes->count(), 0u) << boxes->texts().join(" | ").toStdString();
}

using Fila = QMap<QString, QString>;

namespace rt {
inline void PrintTo(const Variant& v, std::ostream* os)
{
    *os << "Variant(type " << int(v.type()) << ": "
        << (v.isObject() ? std::string("object") : v.toText().toStdString()) << ")";
}
} // namespace rt
