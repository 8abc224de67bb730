// Files the user names, written in directories that others may write to as well: a symbolic link
// that another user owns is never followed, and a file that another user owns is never emptied
// or replaced by a file of ours. config.ovm and the recording file both open theirs here.
#pragma once

#include <string>

#include <sys/stat.h>

#include "base/result.h"

namespace userfile {

// A failure, in the system's words; root is told why root, of all users, was refused, since
// Vellix gives up root's privileges when it starts.
std::string Refusal(int error);

// The directory part of a path: "." for a bare name, "/" for a name in the root.
std::string DirectoryOf(const std::string& path);

// Writes all of s from the file's start, going on after interruptions; false with error set
// when a write fails or writes nothing.
bool WriteAllAt(int fd, const std::string& s, int& error);
// On the disk, where the file system can say so (a device or pipe cannot: that is no failure).
bool Synced(int fd, int& error);

// A hidden name beside the target for the file that replaces it: ".NAME.XXXXXX", for mkostemp.
std::string TemporaryNameBeside(const std::string& target);

// The permissions a new file gets: 0666 without the process's umask, read without changing it,
// since setting it even for a moment would change it for every thread.
mode_t NewFileMode();

// Where the name leads: the name itself, or where the user's own symbolic links lead; else why
// not: a link that someone else owns is refused, since, planted in a shared directory, it would
// turn a save into a write to a file of the planter's choosing.
base::Result<std::string> ResolveOwnLinks(const char* name);

// Opens the name to be written from its start, as a recording is: a missing file is made, the
// user's own file emptied; a device or FIFO is written as it stands. A link of another user's or
// a file another user owns is refused, untouched. The descriptor, or why there is none.
base::Result<int> OpenToWrite(const char* name);

// Puts text in place of the content of the regular file at path, which stat described, without
// making a new file: its owner, group, mode and other names stay as they are. The file is
// written, synced and then cut to length; if a step fails the old first bytes are put back where
// they can be. Fails with the reason.
base::Result<void> WriteInPlace(const std::string& path, const struct stat& expected, const std::string& text);

}  // namespace userfile
