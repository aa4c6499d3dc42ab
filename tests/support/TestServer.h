// The Firebird server that test.sh starts for the cases of several workstations.
#pragma once

namespace testsupport {

inline const char* const NoServer = "TOLVEK_TEST_SERVER is not set: no Firebird server to run this case against "
                                    "(test.sh starts one)";

} // namespace testsupport
