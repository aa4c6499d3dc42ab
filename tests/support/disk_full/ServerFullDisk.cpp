// The full disk of tests/support loaded into a test's own Firebird server (LD_PRELOAD, see
// FullDisk.h's serverEnvironment): the control file named by CARE_FULL_DISK_CONTROL holds a file name
// and a page kind; the first write of such a page to that file fills the disk under it, and every
// write to the file fails from then on, until the control file is gone or says otherwise.
#include "PageCut.h"

#include <cerrno>
#include <cstdlib>
#include <dlfcn.h>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>

namespace {

std::mutex mutex;
std::string armedWith; // the control file's text when the disk filled; empty while it has room

bool refused(int fd, const void* page, std::size_t n) {
    const char* control = std::getenv("CARE_FULL_DISK_CONTROL");
    if (!control)
        return false;
    std::ifstream in(control);
    std::string text;
    std::getline(in, text);
    std::lock_guard lock(mutex);
    if (text != armedWith)
        armedWith.clear();
    std::istringstream fields(text);
    std::string fileName;
    int kind = 0;
    if (!(fields >> fileName >> kind) || !testsupport::pagecut::names(testsupport::pagecut::pathOf(fd), fileName))
        return false;
    if (armedWith.empty() && !testsupport::pagecut::isKind(kind, page, n))
        return false;
    armedWith = text;
    errno = ENOSPC;
    return true;
}

} // namespace

CARE_PAGE_WRITES_REFUSED_BY(refused)
