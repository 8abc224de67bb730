// How the port a signal command works on is named: the way to it and, for a claim shared with
// other drivers, who they are.
#include "cli/signal_target.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

io::SurveyedPort Port(io::Way way, std::vector<std::string> sharedWith = {})
{
    io::SurveyedPort port;
    port.base = 0x378;
    port.label = "0x0378";
    port.legacy = true;
    port.device = "/dev/parport0";
    port.way = way;
    port.sharedWith = std::move(sharedWith);
    return port;
}

TEST(SignalTarget, SaysTheWayAndWhoAClaimIsSharedWith)
{
    const struct {
        io::SurveyedPort port;
        std::string description;
    } cases[] = {
        {Port(io::Way::Direct), "0x0378 through direct I/O"},
        {Port(io::Way::Ppdev), "0x0378 through ppdev (/dev/parport0)"},
        {Port(io::Way::SharedPpdev, {"lp0"}), "0x0378 through ppdev (/dev/parport0, beside the printer driver)"},
        // A program that holds the port through ppdev is named as the kernel names it.
        {Port(io::Way::SharedPpdev, {"ppdev0"}),
         "0x0378 through ppdev (/dev/parport0, beside ppdev0 (another program, through ppdev))"},
        {Port(io::Way::SharedPpdev, {"lp0", "ppdev1"}),
         "0x0378 through ppdev (/dev/parport0, beside ppdev1 (another program, through ppdev))"},
    };
    for (const auto& c : cases) {
        io::PortSurvey survey;
        survey.ports = {c.port};
        cli::SignalOptions options;
        options.port = 0x378;
        const base::Result<cli::SignalTarget> choice =
            cli::ChooseSignalTarget(survey, options, "", "record", "", [](std::uint16_t) { return false; });
        ASSERT_TRUE(choice) << choice.Why();
        EXPECT_EQ(choice->description, c.description);
    }
}

// With no target the choice hands up the survey's own sentence, not an empty one.
TEST(SignalTarget, HandsUpWhyThereIsNone)
{
    io::PortSurvey survey;
    survey.ports = {Port(io::Way::None)};
    const auto never = [](std::uint16_t) { return false; };

    cli::SignalOptions named;
    named.port = 0x378;
    const base::Result<cli::SignalTarget> refused =
        cli::ChooseSignalTarget(survey, named, "", "record", "--port simulated records it", never);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.Why(), io::DescribeRefusal(survey, 0x378, "record"));

    const base::Result<cli::SignalTarget> none =
        cli::ChooseSignalTarget(survey, cli::SignalOptions{}, "", "record", "--port simulated records it", never);
    ASSERT_FALSE(none);
    EXPECT_EQ(none.Why(), io::DescribeNoneReached("record") + "; --port simulated records it");
}

}  // namespace
