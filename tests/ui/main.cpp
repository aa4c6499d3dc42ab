// Test main of the widget tests: a QApplication on the offscreen platform, then GoogleTest.
#include "platform/db/Shutdown.h"
#include "platform/ui/KeyFilter.h"
#include "tests/support/DataFolder.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testsupport::useFacilityScreen();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ui_tests"));
    platform::ui::enterPressesFocusedButton(); // as every program's start does
    testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    platform::db::shutdownEngine();
    return rc;
}
