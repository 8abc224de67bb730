// The simulated port shared through the user's runtime directory: two openings see the same
// registers and the loopback plug; the file is the user's alone, and one that is not is refused.
#include "io/shared_simulated_port.h"

#include "io/register_map.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
namespace lpt = io::lpt;

// Points XDG_RUNTIME_DIR at a private directory for the test's length.
class RuntimeDir : public testing::Test {
protected:
    RuntimeDir()
    {
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        m_old = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
        ::setenv("XDG_RUNTIME_DIR", m_dir.Path().string().c_str(), 1);
    }
    ~RuntimeDir() override
    {
        m_old ? ::setenv("XDG_RUNTIME_DIR", m_old->c_str(), 1) : ::unsetenv("XDG_RUNTIME_DIR");
    }
    fs::path File() const { return m_dir.Path() / "vellix-simulated-port"; }

    testsupport::TempWorkDir m_dir;
    std::optional<std::string> m_old;
};

TEST_F(RuntimeDir, TwoOpeningsShareTheRegistersAndThePlug)
{
    std::string note1, note2;
    auto panel = io::OpenSharedSimulatedPort(note1);
    auto recorder = io::OpenSharedSimulatedPort(note2);
    EXPECT_EQ(note1, "");
    EXPECT_EQ(note2, "");
    EXPECT_EQ(recorder->In(0x37A) & 0x0F, lpt::kIdleControl) << "set up as the BIOS leaves a port";
    panel->Out(0x378, 0x41);
    panel->Out(0x37A, 0x0D);  // nStrobe low: Select low through the plug
    EXPECT_EQ(recorder->In(0x378), 0x41);
    EXPECT_EQ(recorder->In(0x37A) & 0x0F, 0x0D);
    EXPECT_EQ(recorder->In(0x379) & lpt::kSelect, 0);
    EXPECT_NE(recorder->In(0x379) & lpt::kError, 0) << "D0 high reaches nError through the plug";
    EXPECT_EQ((fs::status(File()).permissions() & fs::perms::all), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(RuntimeDir, AFileOthersMayOpenOrALinkIsRefused)
{
    for (const bool link : {false, true}) {
        fs::remove(File());
        if (link) {
            fs::create_symlink(m_dir.Path() / "elsewhere", File());
        } else {
            { std::FILE* f = std::fopen(File().c_str(), "w"); ASSERT_NE(f, nullptr); std::fclose(f); }
            fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                        fs::perms::group_write);
        }
        std::string note;
        auto port = io::OpenSharedSimulatedPort(note);
        EXPECT_NE(note.find("this program's alone"), std::string::npos) << note;
        port->Out(0x378, 0x55);
        EXPECT_EQ(port->In(0x378), 0x55) << "a private port still works";
        std::string again;
        auto other = io::OpenSharedSimulatedPort(again);
        EXPECT_EQ(other->In(0x378), 0x00) << "and is shared with no one";
    }
    EXPECT_FALSE(fs::exists(m_dir.Path() / "elsewhere")) << "a link is never followed";
}

TEST_F(RuntimeDir, TheDemoPlaysForEveryOpeningUntilItsStarterStops)
{
    std::string note;
    auto player = io::OpenSharedSimulatedPort(note);
    auto panel = io::OpenSharedSimulatedPort(note);
    panel->Out(0x378, 0x12);
    player->StartDemo();
    // Within its first 29 ms the demo holds the data lines at 0; 'A' and on after.
    const std::uint8_t during = panel->In(0x378);
    EXPECT_TRUE(during == 0x00 || (during >= 'A' && during <= 'Z')) << int(during);
    player.reset();
    EXPECT_EQ(panel->In(0x378), 0x12) << "the latch comes back when the demo ends";
}

}  // namespace
