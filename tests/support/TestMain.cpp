// main() of the test binaries that link care_test_main: every test inside a QApplication.
#include "tests/support/DataFolder.h"

int main(int argc, char** argv) {
    return testsupport::runAllTests(argc, argv);
}
