// Saving from the view: the recorder's own writers, fed by replaying the picture.
#include "signals/signal_view.h"

#include "record/csv_sink.h"
#include "record/vcd_sink.h"
#include "signals/replay.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

namespace live {
namespace {

// A name no file has yet: vellix-signals-20260101-120000.vcd, then -2, -3 ...
std::FILE* CreateNew(const std::string& directory, const char* extension, std::string& path)
{
    // Names come from the local time to the second; a second save within that second gets suffix
    // -2, and so on up to -99.
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    for (int n = 1; n < 100; ++n) {
        path = directory + "/vellix-signals-" + stamp + (n > 1 ? "-" + std::to_string(n) : "") + extension;
        // "wx" opens only a file that does not exist yet, so nothing is overwritten. EEXIST moves
        // on to the next number, and any other error gives up at once with errno set.
        if (std::FILE* file = std::fopen(path.c_str(), "wx"))
            return file;
        if (errno != EEXIST)
            return nullptr;
    }
    // Once all 99 names are taken this returns null with errno still EEXIST.
    return nullptr;
}

}  // namespace

bool SignalView::Save(SaveFormat format, SaveScope scope)
{
    std::string path;
    std::FILE* file = CreateNew(m_options.saveDirectory, format == SaveFormat::Vcd ? ".vcd" : ".csv", path);
    if (!file) {
        // errno is whatever CreateNew's last fopen left.
        m_status = "Could not save in " + m_options.saveDirectory + ": " + std::strerror(errno);
        return false;
    }
    // The whole ring as it is now, even while the picture is held.
    Picture ring;
    // The ring is copied at this moment, so saving everything ignores whether the picture is held;
    // Shown saves the picture on screen.
    if (scope == SaveScope::Ring)
        m_ring.CopyTo(ring);
    const Picture& source = scope == SaveScope::Ring ? ring : m_picture;
    const Window shown = ShownWindow();
    // Ring scope covers the copy from its first time up to now, while Shown covers exactly the
    // window, including any part the picture has no data for.
    const std::chrono::nanoseconds from = scope == SaveScope::Ring ? source.from : shown.from;
    const std::chrono::nanoseconds to = scope == SaveScope::Ring ? source.now : shown.End();
    std::unique_ptr<record::Sink> sink;
    if (format == SaveFormat::Vcd)
        sink = std::make_unique<record::VcdSink>(file, m_options.header);
    else
        sink = std::make_unique<record::CsvSink>(file);
    const std::size_t changes = Replay(source, from, to, *sink);
    base::Result<void> written = sink->Written();
    // fclose flushes buffered output, and its error is recorded only if the writer reported none,
    // so an earlier writer problem is the one shown.
    if (std::fclose(file) != 0 && written)
        written = base::Problem{std::strerror(errno)};
    if (!written) {
        m_status = "Could not write " + path + ": " + written.Why();
        return false;
    }
    m_status = "Saved " + std::to_string(changes) + " changes to " + path;
    return true;
}

}  // namespace live
