// How a guest test starts and ends: it stops at once, saying why, when there is no guest image to
// boot; at its end the guest powers off, its /init reported no error where the test asks, and
// after any failure the guest's screen, console and emulator messages are printed.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iostream>

#include "qemu_guest.h"

namespace hwpanel {

// The guest's user in group lp, who reaches a port through ppdev; 0 is root.
inline constexpr int kUser = 1000;

class GuestTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(GuestImage::Get().error.empty()) << GuestImage::Get().error; }
};

enum class InitErrors { Checked, Unchecked };

inline void EndGuest(Guest& guest, InitErrors errors = InitErrors::Checked)
{
    using namespace std::chrono_literals;
    EXPECT_TRUE(guest.WaitForPowerOff(60s));
    if (errors == InitErrors::Checked) {
        EXPECT_THAT(guest.Reports("error"), ::testing::IsEmpty());
    }
    if (::testing::Test::HasFailure())
        std::cout << guest.Diagnosis();
}

}  // namespace hwpanel
