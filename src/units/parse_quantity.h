// Durations and rates as the command line takes them. Apart from the recorder, so that what only
// reads a command line (the parser, the completion generator) does not link the sampler.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace units {

// A positive number, with a fraction if need be, and its unit: "500ms", "10s", "2m", "1.5h",
// "250us", "100ns". Nothing if the text is anything else, zero, or longer than a century.
std::optional<std::chrono::nanoseconds> ParseDuration(std::string_view text);

// A positive number of samples per second, "Hz" after it optional, with k or M for thousands
// and millions: "1000", "50k", "2.5kHz", "1M". Nothing if the text is anything else or the
// rate is below one sample a day or above one per nanosecond.
std::optional<double> ParseRate(std::string_view text);

}  // namespace units
