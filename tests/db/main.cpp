// Test entry: timers (the idle commit) need a Qt application object.
#include "platform/db/Shutdown.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    platform::db::shutdownEngine();
    return rc;
}
