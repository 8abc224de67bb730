#include "signals/traces.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace live {

int Window::X(std::chrono::nanoseconds t, int width) const
{
    const long double x = static_cast<long double>((t - from).count()) * width / static_cast<long double>(span.count());
    return static_cast<int>(std::clamp<long double>(std::floor(x), -1.0L, static_cast<long double>(width) + 1));
}

std::chrono::nanoseconds Window::TimeAt(double x, int width) const
{
    if (width <= 0)
        return from;
    return from + std::chrono::nanoseconds(static_cast<std::int64_t>(static_cast<long double>(span.count()) * x / width));
}

namespace {

// The first of [first, last) for which pred fails, pred holding for *first: steps out by
// doubling, then halves, so a short run costs a few steps and a long one its logarithm.
template <class It, class Pred>
It EndOfRun(It first, It last, Pred pred)
{
    std::ptrdiff_t step = 1;
    It lo = first;
    while (last - lo > step && pred(*(lo + step))) {
        lo += step;
        step *= 2;
    }
    return std::partition_point(lo + 1, last - lo > step ? lo + step : last, pred);
}

// Stretches of value(registers) across the part of the window the picture knows, from the
// lane's own edges (the changes that move value): each column with an edge is found by
// halving, so the cost follows the columns drawn, not the changes held.
template <class Value>
std::vector<Stretch> Stretches(const Picture& picture, std::span<const std::uint64_t> edges, Window window, int width,
                               Value value)
{
    std::vector<Stretch> out;
    const std::chrono::nanoseconds t0 = std::max(window.from, picture.from);
    const std::chrono::nanoseconds t1 = std::min(window.End(), picture.now);
    if (!picture.begun || width <= 0 || t1 <= t0)
        return out;
    const int right = std::clamp(window.X(t1, width), 0, width);
    Stretch open{std::clamp(window.X(t0, width), 0, width), 0, false, value(picture.At(t0))};
    const auto close = [&](int x) {
        open.x1 = x;
        if (open.x1 <= open.x0)
            return;
        // A run of "many" columns is one stretch.
        if (open.many && !out.empty() && out.back().many && out.back().x1 == open.x0)
            out.back().x1 = open.x1;
        else
            out.push_back(open);
    };
    const auto timeOf = [&](std::uint64_t seq) { return picture.Numbered(seq).time; };
    const auto columnOf = [&](std::uint64_t seq) { return std::clamp(window.X(timeOf(seq), width), 0, std::max(right - 1, 0)); };
    auto first = std::partition_point(edges.begin(), edges.end(), [&](std::uint64_t seq) { return timeOf(seq) <= t0; });
    const auto last = std::partition_point(first, edges.end(), [&](std::uint64_t seq) { return timeOf(seq) < t1; });
    while (first != last) {
        // All the edges of this lane in one column.
        const int column = columnOf(*first);
        const auto next = EndOfRun(first, last, [&](std::uint64_t seq) { return columnOf(seq) <= column; });
        const std::uint8_t current = value(picture.Numbered(*(next - 1)).after);
        close(column);
        if (next - first == 1) {
            open = {column, 0, false, current};
        } else {
            open = {column, 0, true, current};
            close(std::min(column + 1, right));  // never past the time known
            open = {column + 1, 0, false, current};
        }
        first = next;
    }
    close(right);
    return out;
}

}  // namespace

std::vector<Stretch> LineStretches(const Picture& picture, const Row& row, Window window, int width)
{
    return Stretches(picture, picture.index.Edges(EdgeIndex::LaneOf(*row.line)), window, width,
                     [&row](const record::Registers& regs) { return static_cast<std::uint8_t>(High(row, regs)); });
}

std::vector<Stretch> DataStretches(const Picture& picture, Window window, int width)
{
    return Stretches(picture, picture.index.Edges(EdgeIndex::kDataLane), window, width,
                     [](const record::Registers& regs) { return regs.data; });
}

std::vector<GapMark> GapMarks(const Picture& picture, Window window, int width)
{
    std::vector<GapMark> out;
    if (width <= 0)
        return out;
    const std::span<const std::uint64_t> gaps = picture.index.Gaps();
    const auto first = std::partition_point(gaps.begin(), gaps.end(),
                                            [&](std::uint64_t seq) { return picture.Numbered(seq).time <= window.from; });
    for (auto it = first; it != gaps.end(); ++it) {
        const record::Event& event = picture.Numbered(*it);
        if (event.gap->from >= window.End())
            break;  // events are in time order, and so are the gaps they end
        GapMark mark{std::clamp(window.X(event.gap->from, width), 0, width),
                     std::clamp(window.X(event.time, width) + 1, 0, width), event.gap->lent};
        if (!out.empty() && mark.x0 <= out.back().x1 && mark.lent == out.back().lent)
            out.back().x1 = std::max(out.back().x1, mark.x1);
        else
            out.push_back(mark);
    }
    return out;
}

}  // namespace live
