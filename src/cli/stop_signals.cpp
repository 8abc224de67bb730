/*
 * Keeps the stop state in namespace-scope atomics that one handler sets, which is why only one
 * StopSignals may live at a time. The constructor resets that state, installs OnStop for SIGINT,
 * SIGTERM and SIGHUP unless each was already ignored, and ignores SIGPIPE and SIGXFSZ. The
 * destructor puts back every disposition it saved.
 */
#include "cli/stop_signals.h"

namespace cli {
namespace {

constexpr int kStopping[] = {SIGINT, SIGTERM, SIGHUP};

std::atomic<bool> g_stop{false};
std::atomic<int> g_received{0};
std::atomic<bool> g_secondEnds{true};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "set from a signal handler");

struct sigaction g_previous[3];
bool g_installed[3];
struct sigaction g_previousPipe;
struct sigaction g_previousFileSize;

void OnStop(int signal)
{
    // exchange tells a first signal from a repeat in one atomic step; only the first one records
    // which signal it was.
    if (g_stop.exchange(true)) {
        // Asked twice: the recording did not end in time, so end as the signal would.
        if (g_secondEnds) {
            // Restoring the default disposition before raising makes the repeated signal end the
            // process as it would have without the handler.
            std::signal(signal, SIG_DFL);
            std::raise(signal);
        }
        return;
    }
    g_received = signal;
}

}  // namespace

StopSignals::StopSignals(Second second)
{
    g_stop = false;
    g_received = 0;
    g_secondEnds = second == Second::Ends;
    struct sigaction action {};
    action.sa_handler = OnStop;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < 3; ++i) {
        sigaction(kStopping[i], nullptr, &g_previous[i]);
        g_installed[i] = g_previous[i].sa_handler != SIG_IGN;
        if (g_installed[i])
            sigaction(kStopping[i], &action, nullptr);
    }
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &g_previousPipe);
    sigaction(SIGXFSZ, &ignore, &g_previousFileSize);
}

StopSignals::~StopSignals()
{
    for (int i = 0; i < 3; ++i)
        if (g_installed[i])
            sigaction(kStopping[i], &g_previous[i], nullptr);
    sigaction(SIGPIPE, &g_previousPipe, nullptr);
    sigaction(SIGXFSZ, &g_previousFileSize, nullptr);
}

const std::atomic<bool>& StopSignals::Flag() const
{
    return g_stop;
}

int StopSignals::Received() const
{
    return g_received;
}

}  // namespace cli
