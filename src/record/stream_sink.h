// A sink that writes text to a stream, remembering the first write that failed.
#pragma once

#include "record/sink.h"

#include <cstdio>
#include <optional>
#include <string_view>

namespace record {

class StreamSink : public Sink {
public:
    bool Failed() const override { return m_problem.has_value(); }
    base::Result<void> Written() const override;
    // Hands what is buffered to the stream's file; a failure is the sink's error, which ends the
    // recording even while the port is quiet and nothing else is written.
    void Flush();

protected:
    // out must stay open as long as the sink is used; the sink never closes it.
    explicit StreamSink(std::FILE* out) : m_out(out) {}

    void Write(std::string_view text);
    // printf-style, for one line or less.
    [[gnu::format(printf, 2, 3)]] void Print(const char* format, ...);

private:
    // Worded once, when the first write fails; never per sample.
    void Fail();

    std::FILE* m_out;
    std::optional<base::Problem> m_problem;
};

}  // namespace record
