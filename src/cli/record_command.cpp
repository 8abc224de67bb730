#include "cli/record_command.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>

#include "cli/exit_status.h"
#include "cli/record_report.h"
#include "cli/stop_signals.h"
#include "record/clock.h"
#include "record/csv_sink.h"
#include "record/gtkw_save.h"
#include "record/quantities.h"
#include "record/sampler.h"
#include "record/vcd_sink.h"
#include "record/watch_sink.h"
#include "res/version.h"
#include "shell/user_file.h"

namespace cli {
namespace {

// A bounded buffer between the sampler and the file: memory stays flat however long it runs.
constexpr std::size_t kFileBuffer = 64 * 1024;

bool EndsWith(const std::string& text, std::string_view end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string Now()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char text[64] = "";
    if (localtime_r(&now, &local) != nullptr)
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S %z", &local);
    return text;
}

std::string PriorityLine(const Priority& priority)
{
    std::string line = "real-time scheduling ";
    if (priority.realtime)
        line += *priority.realtime ? "granted"
                                   : "refused (" + priority.realtime->Why() +
                                         "): other programs may take the processor and leave gaps";
    else
        line += "not asked for: " + priority.realtimeNotAsked;
    if (priority.lock)
        line += *priority.lock ? "; memory locked" : "; memory not locked (" + priority.lock->Why() + ")";
    return line;
}

// The GTKWave save file beside a VCD recording; empty if it was written, else what went wrong.
std::string WriteGtkw(const std::string& saveFile, const std::string& vcdFile)
{
    std::error_code absoluteError;
    const std::filesystem::path vcd = std::filesystem::absolute(vcdFile, absoluteError);
    std::FILE* out = std::fopen(saveFile.c_str(), "w");
    if (out == nullptr)
        return std::strerror(errno);
    const std::string text = record::GtkwSave(absoluteError ? vcdFile : vcd.string());
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    const int error = errno;
    if (std::fclose(out) != 0 || !written)
        return std::strerror(written ? errno : error);
    return {};
}

class ProgressDisplay {
public:
    ProgressDisplay(std::FILE* err, bool shown) : m_err(err), m_shown(shown) {}
    void Show(const record::Progress& progress)
    {
        if (!m_shown)
            return;
        // Carriage return and erase to the end of the line: one line, rewritten in place.
        std::fprintf(m_err, "\r%s\033[K", cli::ProgressLine(progress).c_str());
        std::fflush(m_err);
        m_drawn = true;
    }
    void Clear()
    {
        if (m_drawn)
            std::fputs("\r\033[K", m_err);
    }

private:
    std::FILE* m_err;
    bool m_shown;
    bool m_drawn = false;
};

}  // namespace

int RunRecording(const char* program, const CommandLine& command, io::Bus& bus, std::uint16_t base,
                 const std::string& target, const Priority& priority, std::FILE* out, std::FILE* err)
{
    const SignalOptions& options = command.signals;
    const bool watch = command.action == Action::Watch;
    const bool toOut = watch || options.recordFile == "-";
    const std::string shownFile = toOut ? "standard output" : options.recordFile;
    const bool csv = !watch && (options.format.empty() ? EndsWith(options.recordFile, ".csv") : options.format == "csv");
    if (!options.gtkwFile.empty()) {
        if (toOut || csv) {
            std::fprintf(err, "%s: --gtkw needs a VCD recording in a file to open\n", program);
            return kExitUsage;
        }
        if (const std::string problem = WriteGtkw(options.gtkwFile, options.recordFile); !problem.empty()) {
            std::fprintf(err, "%s: cannot write %s: %s\n", program, options.gtkwFile.c_str(), problem.c_str());
            return 1;
        }
    }
    std::FILE* file = out;
    if (!toOut) {
        // Opened as config.ovm is: no link of another user's is followed, no file of theirs emptied.
        const base::Result<int> fd = userfile::OpenToWrite(options.recordFile.c_str());
        std::string refusal = fd ? std::string() : fd.Why();
        file = fd ? ::fdopen(*fd, "w") : nullptr;
        if (file == nullptr) {
            if (fd) {
                refusal = std::strerror(errno);
                ::close(*fd);
            }
            std::fprintf(err, "%s: cannot write %s: %s\n", program, shownFile.c_str(), refusal.c_str());
            return 1;
        }
        std::setvbuf(file, nullptr, _IOFBF, kFileBuffer);
    }

    std::string rate = options.rate ? "at " + record::FormatRate(*options.rate) : "as fast as the way to it allows";
    std::unique_ptr<record::StreamSink> sink;
    if (watch)
        sink = std::make_unique<record::WatchSink>(file);
    else if (csv)
        sink = std::make_unique<record::CsvSink>(file);
    else
        sink = std::make_unique<record::VcdSink>(
            file, record::VcdHeader{Now(), std::string("Vellix ") + res::kVersion, "port " + target + ", sampled " + rate});

    const std::string until = options.duration ? "for " + record::FormatDuration(*options.duration)
                                               : "until Ctrl+C";
    const std::string into = watch ? "" : ", to " + shownFile + (csv ? " (CSV)" : " (VCD)");
    std::fprintf(err, "%s: %s %s%s, %s, %s\n", program, watch ? "watching" : "recording", target.c_str(),
                 into.c_str(), rate.c_str(), until.c_str());
    std::fprintf(err, "%s: %s\n", program, PriorityLine(priority).c_str());
    std::fflush(err);

    record::SamplerOptions sampling;
    sampling.duration = options.duration;
    if (options.rate)
        sampling.period = record::PeriodOf(*options.rate);
    if (options.gapFloor)
        sampling.gapFloor = *options.gapFloor;
    sampling.trigger = options.trigger;
    sampling.pre = options.pre.value_or(std::chrono::nanoseconds{0});
    sampling.until = options.until;
    // Between samples at a rate the recorder sleeps all the way: its stamps are taken after the
    // reads, so a late wake moves no time, and spinning would keep a core busy.
    record::SteadyClock clock(std::chrono::nanoseconds{0});
    record::Sampler sampler(bus, base, clock, *sink, sampling);
    // The watch lines go to the terminal themselves; a progress line would be torn between them.
    ProgressDisplay progressLine(err, !watch && ::isatty(::fileno(err)) == 1);
    sampler.OnProgress([&](const record::Progress& progress) {
        progressLine.Show(progress);
        // What is recorded reaches the file a few times a second, not only at the end; a full disk
        // or a closed pipe ends the recording then, not at the first change.
        sink->Flush();
    });

    const StopSignals stop;
    const record::Progress recorded = sampler.Run(stop.Flag());
    progressLine.Clear();

    base::Result<void> written = sink->Written();
    if (!toOut && std::fclose(file) != 0 && written)
        written = base::Problem{std::strerror(errno)};
    std::fprintf(err, "%s: %s%s\n", program, stop.Received() != 0 ? "stopped: " : "", SummaryLine(recorded).c_str());
    if (!written) {
        // Standard output's own failure is said once, by the check of the standard streams at exit.
        if (!toOut)
            std::fprintf(err, "%s: cannot write %s: %s\n", program, shownFile.c_str(), written.Why().c_str());
        return 1;
    }
    return 0;
}

}  // namespace cli
