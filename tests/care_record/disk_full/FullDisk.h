// A disk that fills under the engine of this process: while a file name is set, every page write to
// a file of that name fails with ENOSPC. The test binary puts its own page writes in front of the C
// library's (see FullDisk.dynlist), so the engine it loads writes through them too.
#pragma once
#include <QByteArray>

namespace testsupport {

// fileName: the file's name without its folder ("NAMEDATA.FDB"); empty: the disk has room again.
void setFullDisk(const QByteArray& fileName);

} // namespace testsupport
