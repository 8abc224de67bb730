// The panel's writes and the sampler's reads from two threads reach the bus one at a time, the
// port's loan included.
#include "io/locked_bus.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Counts the accesses inside it at once, and holds each long enough for another to walk in.
class OverlapProbe : public io::Bus {
public:
    std::uint8_t In(std::uint16_t) override { return Enter(); }
    void Out(std::uint16_t, std::uint8_t) override { Enter(); }
    std::string WayTo(std::uint16_t) const override { return "probe"; }
    bool Yield(std::uint16_t) override
    {
        Enter();
        return true;
    }
    std::atomic<int> most{0};

private:
    std::uint8_t Enter()
    {
        const int inside = ++m_inside;
        most = std::max(most.load(), inside);
        std::this_thread::yield();
        --m_inside;
        return 0;
    }
    std::atomic<int> m_inside{0};
};

TEST(LockedBus, LetsOneAccessInAtATime)
{
    OverlapProbe probe;
    io::LockedBus bus(probe);
    std::thread sampler([&] {
        for (int i = 0; i < 20000; ++i) {
            bus.In(0x379);
            if (i % 100 == 0)
                bus.Yield(0x378);
        }
    });
    for (int i = 0; i < 20000; ++i)
        bus.Out(0x378, static_cast<std::uint8_t>(i));
    sampler.join();
    EXPECT_EQ(probe.most.load(), 1);
    EXPECT_EQ(bus.WayTo(0x378), "probe");
}

}  // namespace
