#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "base/outcome.h"

// Saves a file through write, which writes the whole content to the stream it is given
// and returns false when it gave up. Every write, the flush and the close are checked.
// - A regular file, or a name that does not exist yet, is replaced whole or not at all:
//   the content goes to a new file created exclusively in the same folder (".NAME." and
//   8 random letters, locked while it is written), is synced and takes the target's
//   place by a rename, the folder synced after it. The old file's permissions carry over
//   (and its owner, where that is allowed). Symbolic links are followed and stay; a
//   dangling one gets the file it points to. Temporaries of the same target that a
//   killed save of this user left behind are removed first.
// - A regular file that the user may not write is refused with EACCES (or EROFS); one
//   that the user may write in a folder that the user may not is written in place: the
//   whole content is made in memory, then the file, locked (flock) against other saves
//   in place, is cut and written in one go and synced. A failure or a crash after the
//   cut leaves a start of the new content there, never a part of the old.
// - Anything else that exists (a device, a FIFO, a terminal) is opened and written in
//   place, never replaced or removed; a FIFO that no process reads fails at once with
//   ENXIO instead of waiting for a reader. A name of an open descriptor of this process
//   (/dev/stdout, /dev/fd/N) writes through that descriptor. A folder is refused.
// Done when saved; otherwise the failure with the system's reason and the path, the new
// file removed and the old one untouched (but for a file written in place that failed
// after its cut).
COutcome<void> SaveFile(const std::string& path, const std::function<bool(std::FILE*)>& write);
