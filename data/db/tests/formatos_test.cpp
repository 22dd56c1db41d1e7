// Every record layout of F_ENT.TXT built from values, recognised and split back.
#include "Comprobador.h"

#include "runtime/MessageBox.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A value that fills a field of the given type and length.
QString muestra(const ClsCampo& c, int semilla)
{
    const int n = c.lngLongRealCampo();
    if (!c.strCampoCiego().isEmpty() && c.strCampoCiego() != u"FILLER")
        return c.strCampoCiego();
    if (c.strTipoCampo() == u"TXT")
        return (QStringLiteral("V%1").arg(semilla) + QString(n, u'X')).left(n);
    QString d;
    for (int i = 0; i < n; ++i)
        d += QChar(u'1' + (semilla + i) % 9);
    return d;
}

} // namespace

TEST(FormatosEntrada, CadaRegistroSeConstruyeReconoceYDescompone)
{
    QTemporaryDir dir;
    clsProcesadorFicheros p;
    rt::ScopedRecordingBoxes cajas;
    ASSERT_TRUE(p.booFormatos_Cargar(comprobador::escribirFEnt(dir.path())));
    QStringList vistos;
    for (const rt::Variant& v : p.colFormatos()) {
        auto formato = v.as<ClsFormato>();
        const QString nombre = formato->strNombre();
        vistos << nombre;
        rt::Collection valores;
        int semilla = 0;
        for (const rt::Variant& e : formato->colCampos()) {
            auto c = e.as<ClsCampo>();
            if (c && c->lngContador() != 0)
                valores.add(muestra(*c, ++semilla), QStringLiteral("K_") + QString::number(c->lngContador()));
        }
        const QString registro = p.strMAC_FTO(nombre, valores);
        ASSERT_EQ(registro.size(), formato->lnglongitud()) << nombre.toStdString();
        if (nombre == u"0" || nombre == u"1" || nombre == u"2") {
            EXPECT_EQ(registro.size(), 250) << nombre.toStdString();
        }
        EXPECT_EQ(p.strFTO_ExtraerCampo(registro, QStringLiteral("TIPO_REG"), {}, 0).trimmed(),
                  nombre);
        rt::Collection leidos;
        QString reconocido;
        ASSERT_TRUE(p.booFTO_MAC(registro, leidos, reconocido)) << nombre.toStdString();
        EXPECT_EQ(reconocido, nombre);
        for (const rt::Variant& e : formato->colCampos()) {
            auto c = e.as<ClsCampo>();
            if (!c || c->lngContador() == 0 || !c->strCampoCiego().isEmpty())
                continue;
            const QString clave = QStringLiteral("K_") + QString::number(c->lngContador());
            ASSERT_TRUE(leidos.contains(clave)) << nombre.toStdString() << " " << clave.toStdString();
            EXPECT_EQ(leidos.item(clave).toText(), valores.item(clave).toText())
                << nombre.toStdString() << " " << c->strNombreCampo().toStdString();
        }
    }
    EXPECT_EQ(vistos, (QStringList{"0", "6", "1", "8", "2", "3"}));
    EXPECT_EQ(cajas->count(), 0u) << cajas->texts().join(u'\n').toStdString();
}

TEST(FormatosEntrada, LaCopiaDelProgramaEsLaFuenteEnSuPaginaDeCodigos)
{
    // Once the build converts the definition files, the program's F_ENT.TXT is the source in
    // Windows-1252 with CR LF, byte for byte.
    QFile programa(comprobador::carpetaPrograma() + QStringLiteral("/ModImp/_PRN/F_ENT.TXT"));
    const QByteArray copia = programa.open(QIODevice::ReadOnly) ? programa.readAll() : QByteArray();
    if (!copia.contains("\r\n"))
        GTEST_SKIP() << "the build copies F_ENT.TXT unconverted";
    QTemporaryDir dir;
    QFile esperado(comprobador::escribirFEnt(dir.path()));
    ASSERT_TRUE(esperado.open(QIODevice::ReadOnly));
    EXPECT_TRUE(copia == esperado.readAll());
}
