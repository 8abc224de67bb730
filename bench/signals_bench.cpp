// The Signals view's frame over a full ring: what a front-end asks of the model for one frame
// at full zoom-out (every line's stretches, the data lane and the gap marks for a given width),
// beside copying the ring's changes into the picture, against the size of the ring.
#include "signals/change_ring.h"
#include "signals/traces.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <optional>

namespace {

using namespace std::chrono_literals;

// A ring filled to its limit: D0 toggling and every hundredth change a gap.
live::ChangeRing& FullRing(std::size_t changes)
{
    static std::map<std::size_t, std::unique_ptr<live::ChangeRing>> rings;
    auto& ring = rings[changes];
    if (!ring) {
        ring = std::make_unique<live::ChangeRing>(live::RingLimits{changes, std::chrono::hours(1)});
        record::Registers regs;
        ring->Begin(regs);
        for (std::size_t i = 1; i <= changes; ++i) {
            record::Registers next = regs;
            next.data ^= 0x01;
            const std::chrono::nanoseconds t = std::chrono::microseconds(300) * static_cast<std::int64_t>(i);
            std::optional<record::Gap> gap;
            if (i % 100 == 0)
                gap = record::Gap{t - 100us, false, {}};
            ring->Record({t, regs, next, gap});
            regs = next;
        }
    }
    return *ring;
}

void BM_FrameAtFullZoomOut(benchmark::State& state)
{
    const auto changes = static_cast<std::size_t>(state.range(0));
    live::ChangeRing& ring = FullRing(changes);
    live::Picture picture;
    ring.CopyTo(picture);
    const live::Window window{0ns, std::chrono::microseconds(300) * static_cast<std::int64_t>(changes + 1)};
    constexpr int kWidth = 1600;
    for (auto _ : state) {
        for (const live::Row& row : live::Rows())
            benchmark::DoNotOptimize(live::LineStretches(picture, row, window, kWidth));
        benchmark::DoNotOptimize(live::DataStretches(picture, window, kWidth));
        benchmark::DoNotOptimize(live::GapMarks(picture, window, kWidth));
    }
    state.counters["changes"] = static_cast<double>(changes);
}
BENCHMARK(BM_FrameAtFullZoomOut)->Arg(1000)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_CopyRingToPicture(benchmark::State& state)
{
    live::ChangeRing& ring = FullRing(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        live::Picture picture;
        ring.CopyTo(picture);
        benchmark::DoNotOptimize(picture);
    }
}
BENCHMARK(BM_CopyRingToPicture)->Arg(1000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace
