// The words of the way to a port, made in one place at the length each caller asks for: a
// column's name, a phrase within a sentence, or the survey's full line.
#include <gtest/gtest.h>

#include "io/port_survey.h"

namespace {

using io::Way;
using io::WayWords;

// Builds a surveyed port for the cases below; only a Way::None port gets the ioctl reason and the
// fix, so only its full words can quote them, and a port given no device has an empty one.
io::SurveyedPort Port(std::uint16_t base, const char* label, Way way, const char* device = "")
{
    io::SurveyedPort port;
    port.base = base;
    port.label = label;
    port.way = way;
    port.device = device;
    if (way == Way::None) {
        port.reason = "ioperm: Operation not permitted";
        port.fix = "run as root or grant cap_sys_rawio";
    }
    return port;
}

TEST(PortSurveyWords, EachWayAtEachLength)
{
    struct Case {
        Way way;
        WayWords words;
        const char* text;
    };
    // Every way at every length: ppdev's name is the bare device, and Direct reads the same at all
    // three lengths.
    const Case cases[] = {
        {Way::Direct, WayWords::Name, "direct I/O"},
        {Way::Direct, WayWords::Phrase, "direct I/O"},
        {Way::Direct, WayWords::Full, "direct I/O"},
        {Way::Ppdev, WayWords::Name, "/dev/parport0"},
        {Way::Ppdev, WayWords::Phrase, "ppdev (/dev/parport0)"},
        {Way::Ppdev, WayWords::Full, "ppdev"},
        {Way::SharedPpdev, WayWords::Name, "/dev/parport0"},
        {Way::SharedPpdev, WayWords::Phrase, "ppdev (/dev/parport0, beside the printer driver)"},
        {Way::SharedPpdev, WayWords::Full, "ppdev beside the printer driver (printing waits until Vellix ends)"},
        {Way::None, WayWords::Name, "not reached"},
        {Way::None, WayWords::Phrase, "not reached"},
        {Way::None, WayWords::Full, "not reached (ioperm: Operation not permitted); fix: run as root or grant "
                                    "cap_sys_rawio"},
    };
    for (const Case& c : cases) {
        // The way and length are streamed as numbers so a failing row can be told apart.
        const io::SurveyedPort port = Port(0x378, "0x0378", c.way, c.way == Way::Direct ? "" : "/dev/parport0");
        EXPECT_EQ(io::DescribeWay(port, c.words), c.text) << static_cast<int>(c.way) << "/" << static_cast<int>(c.words);
    }
}

// Beside another program the words name it as the kernel does, and no print job is said to wait.
TEST(PortSurveyWords, ASharedClaimBesideAnotherProgramNamesIt)
{
    io::SurveyedPort port = Port(0x378, "0x0378", Way::SharedPpdev, "/dev/parport0");
    // The kernel's names of the others on the port; with ppdev1 beside lp0, the words name ppdev1
    // and leave the printer driver out.
    port.sharedWith = {"lp0", "ppdev1"};
    EXPECT_EQ(io::DescribeWay(port, WayWords::Phrase),
              "ppdev (/dev/parport0, beside ppdev1 (another program, through ppdev))");
    EXPECT_EQ(io::DescribeWay(port, WayWords::Full), "ppdev beside ppdev1 (another program, through ppdev)");
    // With lp0 alone left, the words fall back to the printer driver and the wait for printing.
    port.sharedWith = {"lp0"};
    EXPECT_EQ(io::DescribeWay(port, WayWords::Full), "ppdev beside the printer driver (printing waits until Vellix ends)");
}

TEST(PortSurveyWords, APortTheSurveyDoesNotHoldIsNotReached)
{
    io::PortSurvey survey;
    survey.ports = {Port(0x378, "0x0378", Way::Ppdev, "/dev/parport0")};
    EXPECT_EQ(io::DescribeWay(survey, 0x378, WayWords::Name), "/dev/parport0");
    // 0x300 has no entry, so even its full words carry no reason or fix.
    EXPECT_EQ(io::DescribeWay(survey, 0x300, WayWords::Name), "not reached");
    EXPECT_EQ(io::DescribeWay(survey, 0x300, WayWords::Full), "not reached");
}

TEST(PortSurveyWords, ARefusalNamesTheReasonOrThePortsThatCanBeReached)
{
    io::PortSurvey survey;
    // One unreached, one direct and one ppdev port, so the reached list must skip the first and
    // keep survey order.
    survey.ports = {Port(0x278, "0x0278", Way::None), Port(0x378, "0x0378", Way::Direct),
                    Port(0xD010, "0xD010", Way::Ppdev, "/dev/parport1")};
    EXPECT_EQ(io::ReachedLabels(survey), "0x0378, 0xD010");
    // A port the survey holds but cannot reach is refused with its full words, after the verb and
    // its label.
    EXPECT_EQ(io::DescribeRefusal(survey, 0x278, "record"),
              "cannot record 0x0278: not reached (ioperm: Operation not permitted); fix: run as root or grant "
              "cap_sys_rawio");
    // A base not surveyed is shown as four hex digits, and the refusal lists the ports that can be
    // reached instead.
    EXPECT_EQ(io::DescribeRefusal(survey, 0x300, "self-test"),
              "cannot reach a port at 0x0300: only 0x0378, 0xD010 can be reached");

    survey.ports = {Port(0x278, "0x0278", Way::None)};
    EXPECT_EQ(io::ReachedLabels(survey), "");
    // With no port reached the list is empty and the refusal says no port can be reached.
    EXPECT_EQ(io::DescribeRefusal(survey, 0x300, "read"), "cannot reach a port at 0x0300: no port can be reached");
    EXPECT_EQ(io::DescribeNoneReached("read"),
              "no real port is reached, so there is none to read (the lines above say why and what to do)");
}

}  // namespace
