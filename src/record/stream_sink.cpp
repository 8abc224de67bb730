/*
 * Writes a sink's text to a stdio stream and keeps only the first failure: after a failed write or
 * flush, every later Write and Flush does nothing, so Written reports that first error.
 */
#include "record/stream_sink.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstring>

namespace record {

base::Result<void> StreamSink::Written() const
{
    if (m_problem)
        return *m_problem;
    return {};
}

void StreamSink::Fail()
{
    m_problem = base::Problem{std::strerror(errno != 0 ? errno : EIO)};
}

void StreamSink::Write(std::string_view text)
{
    if (m_problem)
        return;
    if (std::fwrite(text.data(), 1, text.size(), m_out) != text.size())
        Fail();
}

void StreamSink::Print(const char* format, ...)
{
    char line[256];
    va_list args;
    va_start(args, format);
    // vsnprintf returns the whole length it wanted, so a longer text is cut to the 255 characters
    // that fit; an empty or failed format writes nothing.
    const int length = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (length > 0)
        Write(std::string_view(line, std::min<std::size_t>(static_cast<std::size_t>(length), sizeof line - 1)));
}

void StreamSink::Flush()
{
    if (!m_problem && std::fflush(m_out) != 0)
        Fail();
}

}  // namespace record
