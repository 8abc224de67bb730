#include "signals/traces.h"

#include <algorithm>
#include <cmath>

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

// Stretches of value(registers) across the part of the window the picture knows.
template <class Value>
std::vector<Stretch> Stretches(const Picture& picture, Window window, int width, Value value)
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
    const auto columnOf = [&](std::chrono::nanoseconds t) { return std::clamp(window.X(t, width), 0, std::max(right - 1, 0)); };
    std::uint8_t current = open.value;
    for (std::size_t i = picture.FirstAfter(t0); i < picture.events.size() && picture.events[i].time < t1;) {
        // All the edges of this line in one column.
        const int column = columnOf(picture.events[i].time);
        int edges = 0;
        for (; i < picture.events.size() && picture.events[i].time < t1 && columnOf(picture.events[i].time) <= column;
             ++i) {
            const std::uint8_t next = value(picture.events[i].after);
            if (next != current) {
                ++edges;
                current = next;
            }
        }
        if (edges == 0)
            continue;
        close(column);
        if (edges == 1) {
            open = {column, 0, false, current};
        } else {
            open = {column, 0, true, current};
            close(column + 1);
            open = {column + 1, 0, false, current};
        }
    }
    close(right);
    return out;
}

}  // namespace

std::vector<Stretch> LineStretches(const Picture& picture, const Row& row, Window window, int width)
{
    return Stretches(picture, window, width,
                     [&row](const record::Registers& regs) { return static_cast<std::uint8_t>(High(row, regs)); });
}

std::vector<Stretch> DataStretches(const Picture& picture, Window window, int width)
{
    return Stretches(picture, window, width, [](const record::Registers& regs) { return regs.data; });
}

std::vector<GapMark> GapMarks(const Picture& picture, Window window, int width)
{
    std::vector<GapMark> out;
    if (width <= 0)
        return out;
    for (std::size_t i = picture.FirstAfter(window.from); i < picture.events.size(); ++i) {
        const record::Event& event = picture.events[i];
        if (!event.gap)
            continue;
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
