// Test entry point: a QApplication on whatever platform the environment names (offscreen in
// ctest), the C library locale taken from the environment so that a second locale can be
// tried, recording boxes by default so that no test ever waits for a user, and Enter and the
// windows' owners as the program handles them.
#include "runtime/MessageBox.h"
#include "ui/EnterKey.h"
#include "ui/WindowOwner.h"

#include <QApplication>
#include <QStandardPaths>
#include <clocale>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setlocale(LC_ALL, "");
    rt::installBoxes(std::make_shared<rt::RecordingBoxes>());
    // Enter is handled as the program handles it.
    ui::installEnterKey();
    // Windows belong to the window that opens them, as in the programs.
    ui::installWindowOwners();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
