#include "ui/Hourglass.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {
int overrides()
{
    int n = 0;
    while (QApplication::overrideCursor()) {
        QApplication::restoreOverrideCursor();
        ++n;
    }
    return n;
}
} // namespace

TEST(Hourglass, IsAStateThatOneResetClears)
{
    ui::showHourglass();
    ui::showHourglass();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    ui::showNormalPointer();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    ui::showNormalPointer();  // a reset without an hourglass takes nothing away
    EXPECT_FALSE(ui::hourglassShown());

    QApplication::setOverrideCursor(Qt::CrossCursor);  // somebody else's pointer stays
    ui::showNormalPointer();
    EXPECT_EQ(overrides(), 1);
}

TEST(Hourglass, ScopeKeepsAnHourglassThatWasAlreadyShowing)
{
    {
        ui::HourglassScope outer;
        {
            ui::HourglassScope inner;
            EXPECT_TRUE(ui::hourglassShown());
        }
        EXPECT_TRUE(ui::hourglassShown());
    }
    EXPECT_FALSE(ui::hourglassShown());
    EXPECT_EQ(overrides(), 0);
}
