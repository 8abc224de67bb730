/*
 * Writes files the user names without following another user's symbolic link and without emptying
 * or overwriting another user's file. ResolveOwnLinks walks the chain of the user's own links with
 * lstat. OpenToWrite opens where that chain ends with O_NOFOLLOW, then checks the owner through
 * fstat before it empties the file. WriteInPlace reopens an existing file, confirms it is still
 * the device and inode that the caller's stat saw, then writes, syncs and truncates it, putting
 * the old leading bytes back if a step fails. The smaller helpers supply errors, temporary names
 * and modes for these paths.
 */
#include "shell/user_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace userfile {
namespace {

// ResolveOwnLinks checks this before reading each link, so eight links in a row are followed and a
// ninth is refused with ELOOP.
constexpr int kMostLinks = 8;  // a chain of links longer than this is a loop or a trap

}  // namespace

bool Synced(int fd, int& error)
{
    // POSIX gives EINVAL for a file that cannot be synchronised, such as a pipe or device, so that
    // case counts as success.
    if (::fsync(fd) != 0 && errno != EINVAL) {
        error = errno;
        return false;
    }
    return true;
}

bool WriteAllAt(int fd, const std::string& s, int& error)
{
    std::size_t done = 0;
    while (done < s.size()) {
        // The offset is the count already written, so writing always starts at file offset 0
        // whatever the descriptor's own position is.
        const ssize_t n = ::pwrite(fd, s.data() + done, s.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        // A write that returns 0 is reported as EIO; otherwise the loop would spin forever without
        // progress.
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string DirectoryOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    // For example, "a/b" gives "a", "/x" gives "/" and "x" gives ".".
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string TemporaryNameBeside(const std::string& target)
{
    const std::size_t slash = target.rfind('/');
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    // For example, "dir/out" gives "dir/.out.XXXXXX", and a bare "out" gives "./.out.XXXXXX".
    return DirectoryOf(target) + "/." + name + ".XXXXXX";
}

mode_t NewFileMode()
{
    // Linux reports the umask in /proc since 4.7; an older kernel leaves the safe default.
    mode_t mask = 022;
    if (FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[128];
        unsigned value = 0;
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "Umask: %o", &value) == 1) {
                mask = static_cast<mode_t>(value & 0777);
                break;
            }
        std::fclose(status);
    }
    // For example, a umask of 027 gives 0640.
    return 0666 & ~mask;
}

std::string Refusal(int error)
{
    std::string strReason = std::strerror(error);
    // The hint is added only for permission errors in a process whose effective user is root.
    if ((error == EACCES || error == EPERM) && ::geteuid() == 0)
        strReason += " (Vellix gives up root's privileges at start, so root may read and write only "
                     "where the permissions let it: run Vellix as the owner of this directory, or in one of root's)";
    return strReason;
}

base::Result<std::string> ResolveOwnLinks(const char* name)
{
    std::string target = name;
    for (int nHops = 0;; ++nHops) {
        struct stat st {};
        // lstat looks at the link itself, not at what it points to.
        if (::lstat(target.c_str(), &st) != 0) {
            if (errno == ENOENT)
                return target;
            return base::Problem{Refusal(errno)};
        }
        if (!S_ISLNK(st.st_mode))
            return target;
        if (st.st_uid != ::getuid())
            return base::Problem{"Is a symbolic link that another user owns"};
        if (nHops == kMostLinks)
            return base::Problem{std::strerror(ELOOP)};
        // The buffer is the reported length plus one. When the length is reported as 0, it falls
        // back to 256 bytes, because readlink does not add a terminator.
        std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
        if (n < 0)
            return base::Problem{Refusal(errno)};
        link.resize(static_cast<std::size_t>(n));
        // A relative link is resolved against the link's own directory: "d/l" pointing to "t"
        // becomes "d/t".
        target = link[0] == '/' ? link : DirectoryOf(target) + "/" + link;
    }
}

base::Result<int> OpenToWrite(const char* name)
{
    // Links are resolved first, because the open below refuses any link at all.
    const base::Result<std::string> target = ResolveOwnLinks(name);
    if (!target)
        return base::Problem{target.Why()};
    // Not emptied in the open: whose file it is is known only once it is open. A link put in its
    // place since it was looked at is refused rather than followed.
    const int fd = ::open(target->c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return base::Problem{Refusal(errno)};
    std::string refusal;
    struct stat st {};
    // The owner check and the emptying apply only to regular files; a device or FIFO is left as it
    // stands.
    if (::fstat(fd, &st) != 0)
        refusal = Refusal(errno);
    else if (S_ISREG(st.st_mode) && st.st_uid != ::getuid())
        refusal = "Is a file that another user owns";
    else if (S_ISREG(st.st_mode) && ::ftruncate(fd, 0) != 0)
        refusal = Refusal(errno);
    if (!refusal.empty()) {
        ::close(fd);
        return base::Problem{refusal};
    }
    return fd;
}

base::Result<void> WriteInPlace(const std::string& path, const struct stat& expected, const std::string& text)
{
    // Read as well where the file allows it, to keep the old bytes for a failure.
    int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // If reading is denied, the file is opened write-only. pread then fails, kept is negative, and
    // no restore is attempted.
    if (fd < 0 && errno == EACCES)
        fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return base::Problem{Refusal(errno)};
    struct stat st {};
    int error = 0;
    if (::fstat(fd, &st) != 0)
        error = errno;
    // Swapped since it was looked at: what was checked is not what would be written.
    else if (!S_ISREG(st.st_mode) || st.st_dev != expected.st_dev || st.st_ino != expected.st_ino)
        error = EAGAIN;
    if (error != 0) {
        ::close(fd);
        return base::Problem{error == EAGAIN ? "Was replaced while it was being saved" : Refusal(error)};
    }
    // Only as many old bytes are read as the new text will overwrite. For example, an old file of
    // 40 bytes and new text of 25 read 25.
    std::string old(text.size(), '\0');
    const ssize_t kept = ::pread(fd, old.data(), old.size(), 0);
    old.resize(kept > 0 ? static_cast<std::size_t>(kept) : 0);

    // The new bytes are synced before the file is cut to length, so the old tail is not removed
    // until the new content is on disk.
    bool written = WriteAllAt(fd, text, error) && Synced(fd, error);
    if (written && ::ftruncate(fd, static_cast<off_t>(text.size())) != 0) {
        error = errno;
        written = false;
    }
    written = written && Synced(fd, error);
    // kept is 0 or more when the old bytes were read, even if there were none.
    if (!written && kept >= 0) {
        // Only what was overwritten needs to come back; the rest was never touched.
        int ignored = 0;
        // If the new text made the file longer, it is cut back to its old size. For example, an
        // old size of 10 and new text of 25 restore 10 bytes and truncate to 10.
        const bool grown = expected.st_size < static_cast<off_t>(text.size());
        if (WriteAllAt(fd, old, ignored) && (!grown || ::ftruncate(fd, expected.st_size) == 0))
            Synced(fd, ignored);
    }
    // A close error is recorded only when everything before it succeeded, so an earlier error is
    // not replaced.
    if (::close(fd) != 0 && written) {
        error = errno;
        written = false;
    }
    if (!written)
        return base::Problem{Refusal(error)};
    return {};
}

}  // namespace userfile
