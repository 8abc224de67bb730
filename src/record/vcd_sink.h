// A recording as a value change dump (IEEE 1364), which GTKWave and PulseView open: one wire
// per pin in pin order, named by signal and pin, its level the pin's, and a wire "gap" that is 1
// while the port went unseen. Times are in nanoseconds, each change at its own sample's time.
// No vector for the data byte: libsigrok 0.5 (PulseView, sigrok-cli) stops reading a file at
// the first value of a vector wider than one bit; GTKWave gets the byte as a bus from the save
// file (GtkwSave), PulseView from its parallel decoder.
#pragma once

#include "record/stream_sink.h"

#include <cstdint>
#include <string>

namespace record {

struct VcdHeader {
    std::string date;     // when the recording began, in words
    std::string version;  // the program that wrote it
    std::string comment;  // the port, the way to it and the rate asked for
};

class VcdSink : public StreamSink {
public:
    VcdSink(std::FILE* out, VcdHeader header);

    void Begin(const Registers& first) override;
    void Record(const Event& event) override;
    void End(std::chrono::nanoseconds last) override;

    // The name of the wire that marks gaps.
    static constexpr std::string_view kGapWire = "gap";

private:
    // Starts the block of changes at t, unless it is the current one.
    void At(std::chrono::nanoseconds t);
    void Value(bool high, char code);
    void CloseGap();

    VcdHeader m_header;
    bool m_stamped = false;
    std::chrono::nanoseconds m_blockTime{0};
    bool m_gapOpen = false;
    std::chrono::nanoseconds m_gapEnd{0};
};

}  // namespace record
