/*
 * Scans the picture's events for the trigger's edge, using a sequence cursor the caller keeps so
 * that each call resumes where the last one stopped, and names the trigger modes.
 */
#include "signals/trigger.h"

#include <algorithm>

namespace live {

std::optional<std::chrono::nanoseconds> FindEdge(const Picture& picture, const TriggerSetting& setting,
                                                 std::uint64_t& from)
{
    const io::lpt::LineCondition condition{Rows()[setting.row].line, setting.edge};
    // Starts no earlier than the oldest event the picture still holds; events are indexed by seq -
    // firstSeq.
    for (std::uint64_t seq = std::max(from, picture.firstSeq); seq < picture.EndSeq(); ++seq) {
        const record::Event& event = picture.events[seq - picture.firstSeq];
        if (io::lpt::Met(condition, event.before.At(condition.line->reg), event.after.At(condition.line->reg))) {
            from = seq + 1;
            return event.time;
        }
    }
    // With no match the cursor still passes everything scanned, so the next call looks only at
    // newer changes.
    from = std::max(from, picture.EndSeq());
    return std::nullopt;
}

std::string_view ModeName(TriggerMode mode)
{
    switch (mode) {
    case TriggerMode::Off: return "off";
    case TriggerMode::Single: return "single";
    case TriggerMode::Repeat: return "repeat";
    }
    return "off";
}

}  // namespace live
