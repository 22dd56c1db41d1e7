#include "Entorno.h"

#include "BFG_FINI.h"
#include "B_Utilidades_Comun.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsgestorObjetos.h"
#include "runtime/Amount.h"
#include "runtime/Folders.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace regtest {

namespace {
void copiar(const QString& origen, const QString& destino)
{
    QDir().mkpath(QFileInfo(destino).path());
    QFile::remove(destino);
    EXPECT_TRUE(QFile::copy(origen, destino)) << origen.toStdString();
    QFile::setPermissions(destino, QFile::ReadOwner | QFile::WriteOwner);
}
} // namespace

Programa::Programa(const QString& datos)
{
    if (!datos.isEmpty())
        rt::folders::setOverride(rt::folders::Kind::Data, datos);
    const QString shipped = QStringLiteral(TESVA_PROGRAM_DIR_PATH);
    m_programa = carpetas.file(QStringLiteral("programa"));
    rt::folders::setOverride(rt::folders::Kind::Program, m_programa);
    for (const char* f : {"TESVA_BDL.MDB", "TESVA_BDE.MDB", "XW03RED.MDB", "BDV.mdb", "ModImp/_PRN/F_ENT.TXT"})
        copiar(shipped + u'/' + QLatin1String(f), m_programa + u'/' + QLatin1String(f));
    for (const char* f : {"TESVA_BDE.MDB", "XW03RED.MDB"})
        copiar(m_programa + u'/' + QLatin1String(f), rt::folders::data() + u'/' + QLatin1String(f));
    const QString ini = rt::folders::join(rt::folders::config(), QStringLiteral("TESVA_2003.INI"));
    QDir().mkpath(rt::folders::config());
    EscribirINIFichero(ini, QStringLiteral("Configuracion Red"), QStringLiteral("Habilitado"), QStringLiteral("SI"));
    EscribirINIFichero(ini, QStringLiteral("Instalacion"), QStringLiteral("PrimeraVez"), QStringLiteral("N"));
    EscribirINIFichero(ini, QStringLiteral("Instalacion"), QStringLiteral("TipoInstalacion"), QStringLiteral("LOCAL"));
    EXPECT_TRUE(iniciar());
}

Programa::~Programa()
{
    terminar();
}

bool Programa::iniciar()
{
    terminar();
    m_ctx = std::make_unique<TESVA_MAIN>();
    ArranqueSinVentana a(*m_ctx, m_dialogos);
    return a.Main();
}

void Programa::terminar()
{
    if (m_ctx)
        m_ctx->LiberarObjetosGlobales();
    m_ctx.reset();
}

QString Programa::bde() const
{
    return rt::folders::data() + QStringLiteral("/TESVA_BDE.MDB");
}

rt::CollectionRef objeto(TESVA_MAIN& ctx, const char* tipo,
                         std::initializer_list<std::pair<const char*, rt::Variant>> valores)
{
    auto o = rt::newCollection();
    EXPECT_TRUE(ctx.objGestorObjetos->booCrearObjeto(QLatin1String(tipo), *o));
    for (const auto& [p, v] : valores)
        EXPECT_TRUE(ctx.objGestorObjetos->AsignarValor(QLatin1String(tipo), QLatin1String(p), v, *o)) << p;
    return o;
}

rt::Amount importe(const char* texto)
{
    return *rt::Amount::parse(QString::fromUtf8(texto));
}

QProcessEnvironment entornoDeOtraCopia()
{
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("TESVA_PROGRAM_DIR", rt::folders::program());
    env.insert("TESVA_DATA_DIR", rt::folders::data());
    env.insert("TESVA_CONFIG_DIR", rt::folders::config());
    env.insert("TESVA_WINDOWS_DIR", rt::folders::windows());
    env.insert("TESVA_SYSTEM_DIR", rt::folders::system());
    env.insert("TMPDIR", rt::folders::temp());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

QString valor(TESVA_MAIN& ctx, const QString& sql)
{
    rt::Collection filas;
    EXPECT_TRUE(ctx.objBDEscritura->booRecuperarDatosSQL(sql, filas, false)) << sql.toStdString();
    if (filas.isEmpty())
        return {};
    return filas.object<rt::Collection>(1)->item(1).toText();
}

} // namespace regtest
