// The full disk of the tests: a write past the room left fails, the room can be given back.
#include "testing/SmallDisk.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

bool writeBytes(const QString& path, qint64 n)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray block(n, 'x');
    return f.write(block) == n && f.flush();
}

} // namespace

TEST(SmallDisk, AWritePastTheRoomLeftFailsAndTheRoomCanBeGivenBack)
{
    rt::testing::SmallDisk disk(2 * 1024 * 1024, 64 * 1024);
    disk.arm();
    EXPECT_TRUE(writeBytes(disk.file("small"), 16 * 1024));
    EXPECT_FALSE(writeBytes(disk.file("large"), 512 * 1024));
    disk.disarm();
    disk.leaveFree(1024 * 1024);
    disk.arm();
    EXPECT_TRUE(writeBytes(disk.file("large"), 512 * 1024));
    if (disk.mounted()) {
        EXPECT_GE(disk.freeBytes(), 256 * 1024);
        EXPECT_LE(disk.freeBytes(), 1024 * 1024);
    }
}
