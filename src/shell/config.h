// config.ovm: the one remembered setting, the label of the chosen port, in the working directory.
#pragma once

#include "base/result.h"

#include <string>

#include "afx/cstring.h"

namespace config {

inline constexpr const char* kFileName = "config.ovm";

// The first line of the file, at most 9 characters, without its line end. Empty when the file
// is missing, unreadable, empty or not a file that can be read without waiting.
CString ReadSavedText(const char* pszFileName = kFileName);

// Whether the file can be read as the saved choice: done when it can be or is simply missing;
// else why the file, which is there, cannot be ("Permission denied", "Is a directory", "Not a
// regular file").
base::Result<void> CheckSavedText(const char* pszFileName = kFileName);

// Replaces the file's content with the text, without a line end. Only a regular file is written:
// another user's symbolic link, a directory, a FIFO or a device in its place is refused, so that
// a link planted in a shared directory cannot turn OK into a write elsewhere. The new content
// replaces the old file in one step where it can; a file with other names, one whose owner and
// group a new file could not take, or one in a directory that takes no new file is written in
// place. Fails with the reason the text was not saved, in the system's words.
base::Result<void> WriteSavedText(const CString& strText, const char* pszFileName = kFileName);

// The file as a user would look for it: its absolute name where the working directory has one.
std::string ShownPath(const char* pszFileName = kFileName);

}  // namespace config
