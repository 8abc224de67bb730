// A sink that writes text to a stream, remembering the first write that failed.
#pragma once

#include "record/sink.h"

#include <cstdio>
#include <string_view>

namespace record {

class StreamSink : public Sink {
public:
    int Error() const override { return m_error; }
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
    std::FILE* m_out;
    int m_error = 0;
};

}  // namespace record
