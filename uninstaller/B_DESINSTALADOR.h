#pragma once
// The uninstaller: reads Desinstalar.Ini of the program folder, makes sure the installation
// log and the removal tool it names exist, asks the user, and starts the removal tool with
// the log without waiting for it. The tool learns the user's data and configuration folders
// (which it never empties) from its environment: TESVA_DATA_DIR, TESVA_CONFIG_DIR,
// TESVA_WINDOWS_DIR and TESVA_SYSTEM_DIR, set to the folders the programs use.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class QLabel;
class QPushButton;

namespace B_DESINSTALADOR {

// The removal tool's command line: "<tool>" -n "<log>" followed by a blank, and
// "-e <n> -f" when the number is not 0.
QString strComponerComandoDesinstalacion(const QString& remover, const QString& log, std::int16_t numero);

// What the run needs of its surroundings.
struct Entorno {
    // Shows the confirmation window with the application title; true only for "&Sí".
    std::function<bool(const QString& titulo)> confirmar;
    // Starts the program with its arguments and with the variables ("NAME=value") added to
    // the environment, without waiting and without a shell; false when it cannot be started.
    std::function<bool(const QString& programa, const QStringList& argumentos, const QStringList& variables)> lanzar;
};
Entorno entornoQt();

// The program's run. Returns true when the removal tool was started.
bool Main(const Entorno& entorno);

} // namespace B_DESINSTALADOR

// The confirmation window.
class F_DESINST : public QDialog {
    Q_OBJECT
public:
    explicit F_DESINST(QWidget* parent = nullptr);
    QString strTitulo;
    bool booDesinstalar = false;
    QLabel* lbl[3] = {nullptr, nullptr, nullptr};
    QPushButton* cmd[3] = {nullptr, nullptr, nullptr};

protected:
    void showEvent(QShowEvent* e) override;
};
