// Another running copy of the program for the network tests: it starts over the folders its
// environment names (TESVA_PROGRAM_DIR, TESVA_DATA_DIR, ...) as the program does, says "listo"
// and then runs the commands it reads, one a line, answering "ok" or "fallo" to each:
//   borrar-declarante NIF        deletes the declarant (and its perceptors) as its list does
//   borrar-perceptor COD_PER     deletes one perceptor
//   guardar-perceptores NIF PRIMERO N
//                                stores N new perceptors of the declarant NIF, as its entry
//                                window does, numbered from PRIMERO; "fallo" gives the count
//                                of saves that failed
// Every box it shows is written to its error output. It ends when its input closes.
#include "Entorno.h"

#include "clsInterfazAlmacDAO36.h"
#include "clsPerceptor.h"
#include "clsRetenedor.h"
#include "clsgestorObjetos.h"
#include "runtime/Error.h"
#include "runtime/MessageBox.h"

#include <QApplication>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    rt::ScopedRecordingBoxes cajas;
    int resultado = 0;
    {
        TESVA_MAIN ctx;
        regtest::SoloLocal dialogos;
        regtest::ArranqueSinVentana arranque(ctx, dialogos);
        if (!arranque.Main()) {
            std::cerr << cajas->texts().join(u'\n').toStdString() << std::endl;
            return 3;
        }
        std::cout << "listo" << std::endl;
        std::string linea;
        while (std::getline(std::cin, linea)) {
            const QStringList partes = QString::fromStdString(linea).split(u' ', Qt::SkipEmptyParts);
            if (partes.size() == 4 && partes[0] == u"guardar-perceptores") {
                clsRetenedor retenedor(ctx);
                auto declarante = rt::newCollection();
                const bool hay = retenedor.booBAS_MEM(*declarante, partes[1]);
                int fallos = hay ? 0 : partes[3].toInt();
                clsPerceptor perceptor(ctx);
                for (int i = 0; hay && i < partes[3].toInt(); ++i) {
                    const int n = partes[2].toInt() + i;
                    auto p = rt::newCollection();
                    ctx.objGestorObjetos->booCrearObjeto(QStringLiteral("PERCEPTOR"), *p);
                    ctx.objGestorObjetos->AsignarValor(QStringLiteral("PERCEPTOR"), QStringLiteral("NIF"),
                                                       QStringLiteral("%1T").arg(n, 8, 10, QLatin1Char('0')), *p);
                    ctx.objGestorObjetos->AsignarValor(QStringLiteral("PERCEPTOR"), QStringLiteral("NOMBRE"),
                                                       QStringLiteral("PERCEPTOR %1").arg(n), *p);
                    rt::Collection datos;
                    datos.add(p, QStringLiteral("PERCEPTOR"));
                    datos.add(declarante, QStringLiteral("DECLARANTE"));
                    if (!perceptor.booMEM_BAS(datos, true, QStringLiteral("C")))
                        ++fallos;
                }
                std::cout << (fallos == 0 ? std::string("ok") : "fallo " + std::to_string(fallos)) << std::endl;
                continue;
            }
            if (partes.size() != 2)
                continue;
            bool ok = false;
            if (partes[0] == u"borrar-declarante") {
                clsRetenedor retenedor(ctx);
                rt::Collection registro;
                ok = retenedor.booBAS_MEM(registro, partes[1]) && retenedor.booELIMINAR(registro, QStringLiteral("C"));
            } else if (partes[0] == u"borrar-perceptor") {
                ok = ctx.objBDEscritura && rt::ignoreErrors([&] {
                    ctx.objBDEscritura->Dtb()->execute(QStringLiteral("DELETE FROM PERCEPTOR WHERE COD_PER = ") +
                                                       QString::number(partes[1].toInt()));
                });
            }
            std::cout << (ok ? "ok" : "fallo") << std::endl;
        }
        for (const QString& t : cajas->texts())
            std::cerr << "caja: " << t.toStdString() << std::endl;
        if (!cajas->shown().empty())
            resultado = 4;
        ctx.LiberarObjetosGlobales();
    }
    return resultado;
}
