// Saving the port choice where a new file cannot simply replace the old one: a writable file in a
// directory that takes no new file, a file with a second name, a file shared through its group
// that another user owns. Each is saved, in place, keeping its owner, group, mode and names, by a
// user and by root without its capabilities (as the program runs once it has started); a file of
// one name in a writable directory is still replaced in one step.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "io/linux_system_calls.h"
#include "shell/config.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::TempWorkDir;
using testsupport::WriteFile;

constexpr uid_t kNobody = 65534;
constexpr uid_t kSomeoneElse = 4242;

struct Runner {
    const char* name;
    uid_t uid;
    gid_t gid;
};
// Root keeps its IDs and loses its capabilities, as the program does at start.
constexpr Runner kRunners[] = {{"user", kNobody, kNobody}, {"root", 0, 0}};

struct SaveCase {
    const char* name;
    // Makes config.ovm for the runner in dir, which the runner owns.
    std::function<void(const fs::path& dir, const Runner& runner)> setUp;
    bool sameFile;        // the old file keeps its place (written in place) rather than being replaced
    bool lockDirectory;   // the directory is made read-only before saving
    uid_t owner;          // who owns config.ovm, before and after: 0 means the runner
    const char* otherName = nullptr;  // a second name of the file, which must read the new choice too
};

void Own(const fs::path& p, uid_t uid, gid_t gid, mode_t mode)
{
    ASSERT_EQ(::chown(p.c_str(), uid, gid), 0) << p;
    ASSERT_EQ(::chmod(p.c_str(), mode), 0) << p;
}

const SaveCase kSaveCases[] = {
    {"OwnFileInAWritableDirectory",
     [](const fs::path& d, const Runner& r) {
         WriteFile(d / "config.ovm", "0x0278");
         Own(d / "config.ovm", r.uid, r.gid, 0640);
     },
     false, false, 0},
    {"WritableFileInAReadOnlyDirectory",
     [](const fs::path& d, const Runner& r) {
         WriteFile(d / "config.ovm", "0x0278 and a longer tail");
         Own(d / "config.ovm", r.uid, r.gid, 0600);
     },
     true, true, 0},
    {"FileWithASecondName",
     [](const fs::path& d, const Runner& r) {
         WriteFile(d / "config.ovm", "0x0278");
         Own(d / "config.ovm", r.uid, r.gid, 0644);
         fs::create_hard_link(d / "config.ovm", d / "shared.ovm");
     },
     true, false, 0, "shared.ovm"},
    {"GroupWritableFileThatAnotherUserOwns",
     [](const fs::path& d, const Runner& r) {
         WriteFile(d / "config.ovm", "0x0278");
         Own(d / "config.ovm", kSomeoneElse, r.gid, 0664);
     },
     true, false, kSomeoneElse},
};

// Saves 0x0378 in dir as the runner, in a child; its exit status is 0 when the save said nothing.
int SaveAs(const Runner& runner, const fs::path& dir)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(20);
        if (runner.uid != 0 && (::setgid(runner.gid) != 0 || ::setuid(runner.uid) != 0))
            ::_exit(3);
        io::LinuxSystemCalls sys;
        if (runner.uid == 0 && sys.ClearCapabilities() != 0)
            ::_exit(4);
        const base::Result<void> saved = config::WriteSavedText(CString("0x0378"), (dir / "config.ovm").c_str());
        if (!saved)
            std::fprintf(stderr, "%s\n", saved.Why().c_str());
        ::_exit(saved ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(SaveCases, SavedInPlaceWhereReplacingWouldLoseTheChoiceOrChangeTheFile)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "files of other users need root to make";
    for (const Runner& runner : kRunners) {
        for (const SaveCase& c : kSaveCases) {
            SCOPED_TRACE(std::string(c.name) + " as " + runner.name);
            TempWorkDir work;
            fs::permissions(work.Path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
            const fs::path dir = work.File("d");
            fs::create_directory(dir);
            c.setUp(dir, runner);
            Own(dir, runner.uid, runner.gid, c.lockDirectory ? 0555 : 0755);
            struct stat before {};
            ASSERT_EQ(::stat((dir / "config.ovm").c_str(), &before), 0);

            EXPECT_EQ(SaveAs(runner, dir), 0);

            struct stat after {};
            ASSERT_EQ(::stat((dir / "config.ovm").c_str(), &after), 0);
            EXPECT_EQ(ReadFile(dir / "config.ovm"), "0x0378");
            EXPECT_EQ(after.st_ino == before.st_ino, c.sameFile);
            EXPECT_EQ(after.st_uid, c.owner != 0 ? c.owner : runner.uid);
            EXPECT_EQ(after.st_gid, runner.gid);
            EXPECT_EQ(after.st_mode, before.st_mode);
            EXPECT_EQ(after.st_nlink, before.st_nlink);
            if (c.otherName != nullptr) {
                EXPECT_EQ(ReadFile(dir / c.otherName), "0x0378");
            }
            // Nothing left behind: no temporary file beside it.
            std::size_t entries = 0;
            for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir))
                ++entries;
            EXPECT_EQ(entries, c.otherName != nullptr ? 2u : 1u);
            fs::permissions(dir, fs::perms::owner_all);
        }
    }
}

// A new file's mode is what the umask leaves of 0666, and the umask is never changed on the way:
// it is the whole process's, threads included.
TEST(SaveCases, ANewFileTakesTheUmaskWhichStaysAsItWas)
{
    const mode_t saved = ::umask(022);
    for (mode_t mask : {mode_t{022}, mode_t{077}, mode_t{027}, mode_t{0}}) {
        SCOPED_TRACE("umask " + std::to_string(mask));
        ::umask(mask);
        TempWorkDir work;
        const fs::path file = work.File("choice.ovm");
        const base::Result<void> saved = config::WriteSavedText(CString("0x0378"), file.c_str());
        EXPECT_TRUE(saved) << saved.Why();
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0666 & ~mask);
        EXPECT_EQ(::umask(mask), mask);
    }
    ::umask(saved);
}

// A saved choice that is there but cannot be read is told from one that is simply missing, in the
// system's words; read without waiting, so a FIFO does not hold the start-up.
TEST(SaveCases, TellsWhyTheSavedChoiceCannotBeRead)
{
    const struct {
        const char* name;
        std::function<void(const fs::path&)> setUp;
        const char* problem;  // nullptr: it can be read
    } cases[] = {
        {"Missing", [](const fs::path&) {}, nullptr},
        {"RegularFile", [](const fs::path& f) { WriteFile(f, "0x0278"); }, nullptr},
        {"Directory", [](const fs::path& f) { fs::create_directory(f); }, "Is a directory"},
        {"Fifo", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, "Not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempWorkDir work;
        const fs::path file = work.File("config.ovm");
        c.setUp(file);
        const base::Result<void> readable = config::CheckSavedText(file.c_str());
        if (c.problem == nullptr) {
            EXPECT_TRUE(readable) << readable.Why();
        } else {
            ASSERT_FALSE(readable);
            EXPECT_EQ(readable.Why(), c.problem);
        }
    }
}

}  // namespace
