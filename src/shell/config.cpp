#include "shell/config.h"

#include "shell/user_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace config {
namespace {

constexpr int kBufferSize = 10;  // room for 9 characters and the terminator

class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() { if (m_fd >= 0) ::close(m_fd); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    int Close()
    {
        int fd = m_fd;
        m_fd = -1;
        return ::close(fd);
    }

private:
    int m_fd;
};

}  // namespace

CString ReadSavedText(const char* pszFileName)
{
    // Non-blocking, so that a FIFO in the file's place cannot stall the start-up.
    Fd fd(::open(pszFileName, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || S_ISDIR(st.st_mode))
        return CString();

    // One more byte than can be stored, to see whether a carriage return ends the line.
    char raw[kBufferSize + 1];
    ssize_t got = ::read(fd.get(), raw, sizeof raw);
    if (got <= 0)
        return CString();

    std::string line;
    for (ssize_t i = 0; i < got && line.size() < kBufferSize - 1; ++i) {
        char c = raw[i];
        if (c == '\n')
            break;
        // The file is text: a carriage return before a line feed belongs to the line end.
        if (c == '\r' && i + 1 < got && raw[i + 1] == '\n')
            break;
        line.push_back(c);
    }
    // The text ends at its first NUL, as the character buffer it was read into does.
    line.resize(line.find('\0') == std::string::npos ? line.size() : line.find('\0'));
    return CString(std::move(line));
}

namespace {

// The whole text, then to the disk: a choice that a crash could lose is no saved choice.
bool WriteAll(int fd, const std::string& s, int& error)
{
    return userfile::WriteAllAt(fd, s, error) && userfile::Synced(fd, error);
}

// A write past the file-size limit must fail with EFBIG, not end the program halfway.
class IgnoreFileSizeSignal {
public:
    IgnoreFileSizeSignal()
    {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGXFSZ, &ignore, &m_previous);
    }
    ~IgnoreFileSizeSignal() { ::sigaction(SIGXFSZ, &m_previous, nullptr); }
    IgnoreFileSizeSignal(const IgnoreFileSizeSignal&) = delete;
    IgnoreFileSizeSignal& operator=(const IgnoreFileSizeSignal&) = delete;

private:
    struct sigaction m_previous {};
};

}  // namespace

base::Result<void> CheckSavedText(const char* pszFileName)
{
    Fd fd(::open(pszFileName, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT)
            return {};
        return base::Problem{userfile::Refusal(errno)};
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return base::Problem{userfile::Refusal(errno)};
    if (S_ISDIR(st.st_mode))
        return base::Problem{std::strerror(EISDIR)};
    if (!S_ISREG(st.st_mode))
        return base::Problem{"Not a regular file"};
    return {};
}

base::Result<void> WriteSavedText(const CString& strText, const char* pszFileName)
{
    const base::Result<std::string> resolved = userfile::ResolveOwnLinks(pszFileName);
    if (!resolved)
        return base::Problem{resolved.Why()};
    const std::string& strTarget = *resolved;

    struct stat st {};
    const bool bExists = ::stat(strTarget.c_str(), &st) == 0;
    mode_t mode = 0;
    if (bExists) {
        if (S_ISDIR(st.st_mode))
            return base::Problem{std::strerror(EISDIR)};
        if (!S_ISREG(st.st_mode))
            return base::Problem{"Not a regular file"};
        // A file made read-only is kept as it is, although its directory would let it be replaced.
        if (::faccessat(AT_FDCWD, strTarget.c_str(), W_OK, AT_EACCESS) != 0)
            return base::Problem{userfile::Refusal(errno)};
        mode = st.st_mode & 07777;
    } else {
        mode = userfile::NewFileMode();
    }
    IgnoreFileSizeSignal ignoreFileSize;
    // Its other names must go on naming the file that holds the choice.
    if (bExists && st.st_nlink > 1)
        return userfile::WriteInPlace(strTarget, st, strText.Str());

    // The new content goes into a file of its own beside the old one, which it replaces in one
    // step: whatever fails on the way (a full disk, a file-size limit), the old choice stays.
    std::string strTemp = userfile::TemporaryNameBeside(strTarget);
    Fd fd(::mkostemp(strTemp.data(), O_CLOEXEC));
    if (fd.get() < 0) {
        // A directory that takes no new file still lets a writable file in it be written.
        if (bExists)
            return userfile::WriteInPlace(strTarget, st, strText.Str());
        return base::Problem{userfile::Refusal(errno)};
    }
    // A file shared with others keeps its owner and group; where ours cannot take them, the old
    // file is written in place instead.
    if (bExists && ::fchown(fd.get(), st.st_uid, st.st_gid) != 0) {
        ::unlink(strTemp.c_str());
        return userfile::WriteInPlace(strTarget, st, strText.Str());
    }
    int error = 0;
    bool bWritten = ::fchmod(fd.get(), mode) == 0;
    if (!bWritten)
        error = errno;
    bWritten = bWritten && WriteAll(fd.get(), strText.Str(), error);
    // Some file systems report a failed write only when the file is closed.
    if (fd.Close() != 0 && bWritten) {
        error = errno;
        bWritten = false;
    }
    if (bWritten && ::rename(strTemp.c_str(), strTarget.c_str()) != 0) {
        error = errno;
        bWritten = false;
    }
    if (!bWritten) {
        ::unlink(strTemp.c_str());
        return base::Problem{userfile::Refusal(error)};
    }
    return {};
}

std::string ShownPath(const char* pszFileName)
{
    if (pszFileName[0] == '/')
        return pszFileName;
    // A working directory that was removed has no name any more; the bare name is all there is.
    char* cwd = ::getcwd(nullptr, 0);
    std::string shown = cwd ? std::string(cwd) + (cwd[1] ? "/" : "") + pszFileName : pszFileName;
    std::free(cwd);
    return shown;
}

}  // namespace config
