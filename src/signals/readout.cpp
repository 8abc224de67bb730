/*
 * Turns a SignalView and its shown picture into the text that both front-ends display and that a
 * screen reader speaks. Times are given relative to view.Origin(), which is the trigger time once
 * frozen and zero otherwise, so readings may be negative.
 */
#include "signals/readout.h"

#include "record/quantities.h"
#include "signals/rows.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace live {
namespace {

using std::chrono::nanoseconds;

// A time counted from the origin, which may lie before it.
std::string Signed(nanoseconds t)
{
    // FormatDuration receives only the magnitude, with the sign added in front.
    return t < nanoseconds{0} ? "-" + record::FormatDuration(-t) : record::FormatDuration(t);
}

const char* EdgeWord(io::lpt::LineEvent edge)
{
    return edge == io::lpt::LineEvent::Rise ? "rise" : "fall";
}

}  // namespace

std::string StateLine(const SignalView& view)
{
    std::string line;
    const TriggerSetting& trigger = view.Trigger();
    const std::string on = Rows()[trigger.row].label + " " + EdgeWord(trigger.edge);
    // Armed and Capturing read the same: in both the trigger's picture has not yet been frozen.
    switch (view.TriggerPhase()) {
    case TriggerState::Frozen: line = "Triggered on " + on; break;
    case TriggerState::Capturing:
    case TriggerState::Armed: line = "Waiting for " + on; break;
    case TriggerState::Off: line = view.Held() ? "Paused" : "Live"; break;
    }
    line += ", " + record::FormatDuration(view.Span()) + " across";
    if (trigger.mode != TriggerMode::Off)
        line += ", trigger " + std::string(ModeName(trigger.mode));
    line += ", line " + Rows()[view.SelectedRow()].label;
    return line;
}

std::string CursorLine(const SignalView& view)
{
    std::string line;
    const nanoseconds origin = view.Origin();
    for (int which : {0, 1})
        if (const auto& cursor = view.Cursor(which)) {
            if (!line.empty())
                line += "  ";
            line += std::string(which == 0 ? "A " : "B ") + Signed(*cursor - origin);
        }
    // The difference is taken directly between the cursors, so it does not depend on the origin.
    if (view.Cursor(0) && view.Cursor(1))
        line += "  B-A " + Signed(*view.Cursor(1) - *view.Cursor(0));
    return line;
}

std::string LevelsAt(const Picture& picture, nanoseconds t)
{
    const record::Registers regs = picture.At(t);
    std::string text;
    for (const Row& row : Rows()) {
        if (!text.empty())
            text += ", ";
        text += row.label + (High(row, regs) ? " high" : " low");
    }
    return text;
}

std::string EdgesNear(const Picture& picture, nanoseconds t, nanoseconds within, nanoseconds origin, std::size_t count)
{
    struct Edge {
        nanoseconds time;
        const Row* row;
        bool rise;
    };
    std::vector<Edge> edges;
    // Starting after t - within - 1 ns includes a change at exactly t - within. For example, t =
    // 10 ms and within = 1 ms cover changes from 9 ms to 11 ms inclusive.
    for (std::size_t i = picture.FirstAfter(t - within - nanoseconds{1});
         i < picture.events.size() && picture.events[i].time <= t + within; ++i)
        for (const Row& row : Rows()) {
            // Each change is compared with its own before-registers, so one change can add an edge
            // for several rows.
            const bool was = High(row, picture.events[i].before);
            const bool is = High(row, picture.events[i].after);
            if (was != is)
                edges.push_back({picture.events[i].time, &row, is});
        }
    // A stable sort keeps changes that are equally far from t in time order, and rows within one
    // change in row order.
    std::stable_sort(edges.begin(), edges.end(), [t](const Edge& a, const Edge& b) {
        return std::llabs((a.time - t).count()) < std::llabs((b.time - t).count());
    });
    edges.resize(std::min(edges.size(), count));
    std::string text;
    for (const Edge& edge : edges) {
        if (!text.empty())
            text += "; ";
        text += edge.row->label + (edge.rise ? " rises at " : " falls at ") + Signed(edge.time - origin);
    }
    return text;
}

std::string SpokenReadout(const SignalView& view)
{
    std::string text = StateLine(view) + ".";
    const nanoseconds origin = view.Origin();
    // For example, a 200 ms span looks for edges within 10 ms of each cursor.
    const nanoseconds near = view.Span() / 20;
    for (int which : {0, 1})
        if (const auto& cursor = view.Cursor(which)) {
            const char* name = which == 0 ? "Cursor A" : "Cursor B";
            text += std::string(" ") + name + " at " + Signed(*cursor - origin) + ": " +
                    LevelsAt(view.Shown(), *cursor) + ".";
            const std::string edges = EdgesNear(view.Shown(), *cursor, near, origin, 4);
            text += edges.empty() ? " No edges near." : " Edges near: " + edges + ".";
        }
    if (view.Cursor(0) && view.Cursor(1))
        text += " From A to B: " + Signed(*view.Cursor(1) - *view.Cursor(0)) + ".";
    if (!view.Status().empty())
        text += " " + view.Status() + ".";
    return text;
}

}  // namespace live
