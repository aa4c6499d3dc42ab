// A disk that fills under the engine of this process: while a file name is set, every page write to
// a file of that name fails with ENOSPC. The test binary puts its own page writes in front of the C
// library's (see FullDisk.dynlist), so the engine it loads writes through them too. A binary gets it
// by linking care_full_disk.
#pragma once
#include <QByteArray>
#include <QByteArrayList>
#include <QStringList>

namespace testsupport {

// fileNames: the files' names without their folder ("NAMEDATA.FDB"); none: the disk has room again.
void setFullDisk(const QByteArrayList& fileNames);
// One file, or none when empty.
void setFullDisk(const QByteArray& fileName);
bool fullDisk(); // some file is full
// Runs before every page write of the process (a step at which a case can cut a commit); nullptr: none.
void setBeforePageWrite(void (*fn)());
// The same from the start of the process's next commit-retaining on (a save's commit): the disk fills
// under the commit, with nothing of the write before it refused.
void setFullDiskFromNextCommit(const QByteArray& fileName);
void setFullDiskFromNextCommit(const QByteArrayList& fileNames);

// The kinds of page a commit writes (the engine's page types).
enum class PageKind { Data = 0, Header = 1, Transactions = 3 };
// The next commit-retaining meets a full disk at its first write of such a page to the file: that write
// and every later one to the file fail until setFullDisk(""). Also in a server started with
// serverEnvironment(), whatever its process.
void cutNextCommitAt(const QByteArray& fileName, PageKind kind);
bool cutMade(); // the armed cut met its page (in this process)
// The environment (NAME=value) of a test's own server whose page writes follow this process's cuts.
QStringList serverEnvironment();

} // namespace testsupport
