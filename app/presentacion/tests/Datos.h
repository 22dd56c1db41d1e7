#pragma once
// Stored data that passes the rules of the return, shared by the tests and the benchmark.
#include "Entorno.h"
#include "clsGesPresentacion.h"
#include "clsPresentador.h"

#include <QDir>
#include <QFile>

namespace prueba {

// Stores a presenter that passes validation; true when stored.
inline bool grabarPresentador(TESVA_MAIN& ctx)
{
    auto pre = regtest::objeto(ctx, "PRESENTADOR",
                               {{"NIF", QStringLiteral("B48000012")}, {"NOMBRE", QStringLiteral("ASESORIA ORBE SL")},
                                {"SIGLAS", QStringLiteral("CL")}, {"VIA", QStringLiteral("MAYOR")},
                                {"NUMERO", std::int32_t(1)}, {"MUNICIPIO", QStringLiteral("BILBAO")},
                                {"PROVINCIA_COD", std::int32_t(48)}, {"PROVINCIA", QStringLiteral("VANTORA")},
                                {"CP", QStringLiteral("48001")}, {"TIPO_CONTACTO", QStringLiteral("O")},
                                {"NOM_CONTACTO", QStringLiteral("ARANA ETXEBERRIA ANE")},
                                {"TEL_CONTACTO", QStringLiteral("944000000")}});
    rt::Collection dp;
    dp.add(pre, QStringLiteral("PRESENTADOR"));
    return clsPresentador(ctx).booMEM_BAS(dp, true, "C");
}

// The print module's error layout in the program folder of the run.
// The presentation manager set up as the main window's command sets it up (its message
// table, fields and filters loaded), for a run in the language given.
inline bool prepararGestor(TESVA_MAIN& ctx, clsGesPresentacion& gestor, const QString& idioma = QStringLiteral("C"))
{
    gestor.strIdioma = idioma;
    gestor.strBD = ctx.strFicheroTrabajo(TESVA_MAIN::kBDEscritura);
    gestor.strCaption = ctx.ObtenerMensaje(QStringLiteral("PAN"), 37, idioma);
    gestor.strConsulta = QStringLiteral("LST03");
    gestor.strFicConfiguracion = TESVA_MAIN::strFicheroINI();
    gestor.booExclusivo = false;
    return gestor.booCargarConfiguracion(TESVA_MAIN::strFicheroPrograma(TESVA_MAIN::kBDLectura));
}

inline void copiarFormatoErrores(const QString& programa)
{
    const QString prn = programa + QStringLiteral("/ModImp/_PRN");
    QDir().mkpath(prn);
    QFile::copy(QStringLiteral(TESVA_PROGRAM_FOLDER "/ModImp/_PRN/F_LOG.TXT"), prn + QStringLiteral("/F_LOG.TXT"));
}

} // namespace prueba
