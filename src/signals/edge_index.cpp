/*
 * Keeps, for each lane and for gaps, a rising list of the sequence numbers of changes. Clear sets
 * the baseline registers, Append must then be fed changes in number order, and DropBefore trims
 * the front of every list by binary search, compacting its storage only now and then.
 */
#include "signals/edge_index.h"

#include <algorithm>

namespace live {

std::size_t EdgeIndex::LaneOf(const io::lpt::Line& line)
{
    // Pointer subtraction: line must be an element of kLines itself, not a copy.
    return static_cast<std::size_t>(&line - io::lpt::kLines.data());
}

void EdgeIndex::Clear(const record::Registers& start)
{
    m_last = start;
    for (Numbers& lane : m_lanes) {
        lane.seqs.clear();
        lane.head = 0;
    }
    m_gaps.seqs.clear();
    m_gaps.head = 0;
}

void EdgeIndex::Append(const record::Event& event, std::uint64_t seq)
{
    // Against the change before, not event.before: a lane moves when what the view shows of it
    // moves.
    for (std::size_t lane = 0; lane < io::lpt::kLines.size(); ++lane) {
        const io::lpt::Line& line = io::lpt::kLines[lane];
        // XOR leaves the bits that differ from the last change, and the line's mask keeps only
        // this lane's bit.
        if ((event.after.At(line.reg) ^ m_last.At(line.reg)) & line.bit)
            m_lanes[lane].seqs.push_back(seq);
    }
    // The data lane moves on any change to the data byte, even when no single line's lane moved.
    if (event.after.data != m_last.data)
        m_lanes[kDataLane].seqs.push_back(seq);
    if (event.gap)
        m_gaps.seqs.push_back(seq);
    m_last = event.after;
}

void EdgeIndex::DropBefore(std::uint64_t seq)
{
    for (Numbers& lane : m_lanes)
        lane.DropBefore(seq);
    m_gaps.DropBefore(seq);
}

void EdgeIndex::Numbers::DropBefore(std::uint64_t seq)
{
    const std::span<const std::uint64_t> held = Held();
    // lower_bound relies on the numbers rising, which Append's order ensures.
    head += static_cast<std::size_t>(std::lower_bound(held.begin(), held.end(), seq) - held.begin());
    // For example, with 10 numbers and head at 5, the first 5 are erased and head goes back to 0.
    if (head > 0 && head * 2 >= seqs.size()) {
        seqs.erase(seqs.begin(), seqs.begin() + static_cast<std::ptrdiff_t>(head));
        head = 0;
    }
}

}  // namespace live
