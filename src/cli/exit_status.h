// The exit statuses of both executables, as the manual page lists them: 0 when the command did
// what it was asked, 1 when it ran but the port or a file did not do its part, 2 when it could
// not start on what it was given. A signal that ends a command is 128 plus its number, as the
// shell counts it.
#pragma once

namespace cli {

inline constexpr int kExitFailed = 1;       // a write not read back, a wait run out, a file not written
inline constexpr int kExitPrivileges = 1;   // the privileges could not be given up: nothing was done
inline constexpr int kExitUsage = 2;        // a command line that cannot be run
inline constexpr int kExitUnreachable = 2;  // no port to work on, or nothing answers there

}  // namespace cli
