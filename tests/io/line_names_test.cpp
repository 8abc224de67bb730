#include "io/line_names.h"

#include <gtest/gtest.h>

namespace io::lpt {
namespace {

TEST(LineNamesTest, PinsAndBothNamesInAnyCaseFindTheLine)
{
    const struct {
        std::string_view typed;
        int pin;
    } cases[] = {
        {"pin1", 1},    {"PIN17", 17}, {"Strobe", 1},  {"nStrobe", 1}, {"nstrobe", 1}, {"D0", 2},
        {"d7", 9},      {"Busy", 11},  {"nAck", 10},   {"Ack", 10},    {"PEnd", 12},   {"PaperEnd", 12},
        {"nError", 15}, {"Input", 17}, {"nSelectIn", 17}, {"pin9", 9},
    };
    for (const auto& c : cases) {
        const Line* line = FindLine(c.typed);
        ASSERT_NE(line, nullptr) << c.typed;
        EXPECT_EQ(line->pin, c.pin) << c.typed;
    }
    for (std::string_view wrong : {"", "pin", "pin0", "pin18", "pin01", "pin1x", "pin-1", "D8", "Strob", "busy "})
        EXPECT_EQ(FindLine(wrong), nullptr) << "'" << wrong << "'";
}

TEST(LineNamesTest, ConditionsAndLevelsSayWhatIsWrong)
{
    LineFault fault{};
    auto busyFalls = ParseLineCondition("Busy=fall", fault);
    ASSERT_TRUE(busyFalls);
    EXPECT_EQ(busyFalls->line->pin, 11);
    EXPECT_EQ(busyFalls->event, LineEvent::Fall);
    EXPECT_EQ(fault, LineFault::None);

    EXPECT_FALSE(ParseLineCondition("Bsy=fall", fault));
    EXPECT_EQ(fault, LineFault::NoSuchLine);
    for (std::string_view bad : {"Busy", "Busy=", "Busy=falls", "Busy=1"}) {
        EXPECT_FALSE(ParseLineCondition(bad, fault)) << bad;
        EXPECT_EQ(fault, LineFault::BadEvent) << bad;
    }

    auto strobeLow = ParseLineLevel("pin1=0", fault);
    ASSERT_TRUE(strobeLow);
    EXPECT_EQ(strobeLow->line->pin, 1);
    EXPECT_FALSE(strobeLow->high);
    for (std::string_view bad : {"pin1", "pin1=2", "pin1=high", "pin1=01"}) {
        EXPECT_FALSE(ParseLineLevel(bad, fault)) << bad;
        EXPECT_EQ(fault, LineFault::BadLevel) << bad;
    }
}

// Levels are the pin's: Busy and Strobe are inverted by the port, Ack and D0 are not.
TEST(LineNamesTest, ConditionsAndWritesWorkAtThePinsLevel)
{
    const Line& busy = *FindLine("Busy");    // status bit 7, inverted
    const Line& strobe = *FindLine("pin1");  // control bit 0, inverted
    const Line& ack = *FindLine("nAck");     // status bit 6, as is

    // Busy's pin rises when its bit clears.
    EXPECT_TRUE(Met({&busy, LineEvent::Rise}, 0x80, 0x00));
    EXPECT_FALSE(Met({&busy, LineEvent::Rise}, 0x00, 0x80));
    EXPECT_TRUE(Met({&busy, LineEvent::Fall}, 0x00, 0x80));
    EXPECT_TRUE(Met({&ack, LineEvent::Rise}, 0x00, 0x40));
    EXPECT_TRUE(Met({&ack, LineEvent::High}, 0x40, 0x40));
    EXPECT_FALSE(Met({&ack, LineEvent::Low}, 0x40, 0x40));
    // A change of other bits is no edge of this line.
    EXPECT_FALSE(Met({&ack, LineEvent::Rise}, 0x40, 0x7F));

    EXPECT_EQ(WithPin(strobe, 0xC4, false), 0xC5);  // pin 1 low: the bit set
    EXPECT_EQ(WithPin(strobe, 0xC5, true), 0xC4);
    EXPECT_EQ(WithPin(*FindLine("Init"), 0xC0, true), 0xC4);
    EXPECT_EQ(WithPin(*FindLine("D7"), 0x01, true), 0x81);
}

}  // namespace
}  // namespace io::lpt
