// Where each lane of a picture changes: for every line and for the data byte, the numbers of the
// changes that move it, and the numbers of the changes that end a gap. What a window shows of one
// lane is then found by binary search over its own edges, not by walking every change the ring
// holds, so a frame at full zoom-out costs the columns rather than the changes.
#pragma once

#include "io/register_map.h"
#include "record/sink.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace live {

class EdgeIndex {
public:
    // One lane per line of io::lpt::kLines, in that order, then the data byte.
    static constexpr std::size_t kLanes = io::lpt::kLines.size() + 1;
    static constexpr std::size_t kDataLane = kLanes - 1;
    static std::size_t LaneOf(const io::lpt::Line& line);

    // Starts again from the registers before the first change to come.
    void Clear(const record::Registers& start);
    // The next change, numbered seq among all changes; numbers only grow.
    void Append(const record::Event& event, std::uint64_t seq);
    // Forgets the changes numbered below seq.
    void DropBefore(std::uint64_t seq);

    // The numbers of the changes that move the lane, oldest first.
    std::span<const std::uint64_t> Edges(std::size_t lane) const { return m_lanes[lane].Held(); }
    // The numbers of the changes that end a gap, oldest first.
    std::span<const std::uint64_t> Gaps() const { return m_gaps.Held(); }

private:
    // A list that is appended at the back and dropped from the front; the front is given back
    // to the storage once it is half of it, so each number is moved once on average.
    struct Numbers {
        std::vector<std::uint64_t> seqs;
        std::size_t head = 0;

        std::span<const std::uint64_t> Held() const { return std::span(seqs).subspan(head); }
        void DropBefore(std::uint64_t seq);
    };

    record::Registers m_last;  // after the last change appended
    std::array<Numbers, kLanes> m_lanes;
    Numbers m_gaps;
};

}  // namespace live
