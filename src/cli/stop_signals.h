// Ctrl+C, SIGTERM and a closed terminal end a recording in order, so that the file it writes is
// complete, and end a pulse with its register written back; a second one of them ends a
// recording at once, as it would have without us.
#pragma once

#include <atomic>
#include <csignal>

namespace cli {

class StopSignals {
public:
    // What a second stopping signal does while the first is being answered.
    enum class Second {
        Ends,   // the program ends as the signal would end it: a recording that did not stop
        Waits,  // nothing more: what is being put back takes microseconds and must not be cut
    };

    // While the object lives, SIGINT, SIGTERM and SIGHUP set the flag, and SIGPIPE and SIGXFSZ are
    // ignored, so that a closed pipe or the file-size limit shows as a write error rather than an
    // end without a word. A signal that
    // was ignored when the object was made stays ignored, as nohup and a background job ask.
    // Only one object may live at a time.
    explicit StopSignals(Second second = Second::Ends);
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    const std::atomic<bool>& Flag() const;
    // The signal that set the flag, 0 if none did.
    int Received() const;
};

}  // namespace cli
