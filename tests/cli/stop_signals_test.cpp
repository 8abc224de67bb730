// The stopping signals, each in a child of its own: what the first does, what a second does, and
// that a signal ignored when the program started (nohup, a background job) stays ignored.
#include "cli/stop_signals.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

using cli::StopSignals;

// The three stopping signals every test below runs through. Each EXPECT_EXIT runs in a forked
// child, so one signal's handling cannot leak into another case.
constexpr int kStopping[] = {SIGINT, SIGTERM, SIGHUP};

TEST(StopSignalsDeathTest, TheFirstSetsTheFlagAndASecondEndsTheProgramUnlessItWaits)
{
    for (const int signal : kStopping) {
        // Exit code 3 means the first raise did not set the flag or did not record which signal
        // arrived. Only the second raise may end the child, and it must end by that same signal.
        EXPECT_EXIT(
            {
                const StopSignals stop;
                std::raise(signal);
                if (!stop.Flag() || stop.Received() != signal)
                    std::_Exit(3);
                std::raise(signal);  // a recording that did not stop
                std::_Exit(0);
            },
            testing::KilledBySignal(signal), "")
            << signal;
        // With Second::Waits both raises return, so the child reaches its own exit. Code 0 then
        // needs Received to still hold the first signal's number.
        EXPECT_EXIT(
            {
                const StopSignals stop(StopSignals::Second::Waits);
                std::raise(signal);
                std::raise(signal);
                std::_Exit(stop.Received() == signal ? 0 : 3);
            },
            testing::ExitedWithCode(0), "")
            << signal;
    }
}

TEST(StopSignalsDeathTest, ASignalIgnoredAtStartStaysIgnoredAndTheOthersStillStop)
{
    for (const int ignored : kStopping) {
        // The ignore is set before StopSignals is built, so construction must see it and keep it.
        // Code 3 means the ignored signal still set the flag.
        EXPECT_EXIT(
            {
                std::signal(ignored, SIG_IGN);
                {
                    const StopSignals stop;
                    std::raise(ignored);
                    if (stop.Flag())
                        std::_Exit(3);
                    for (const int other : kStopping)
                        if (other != ignored) {
                            std::raise(other);
                            if (stop.Received() != other)
                                std::_Exit(4);
                            // Only the first other signal is raised: under the default, a second
                            // stopping signal would kill the child instead of letting it exit with
                            // code 0.
                            break;
                        }
                }
                std::raise(ignored);  // still ignored once the recording is over
                std::_Exit(0);
            },
            testing::ExitedWithCode(0), "")
            << ignored;
    }
}

TEST(StopSignalsDeathTest, TheFileSizeLimitIsAWriteErrorWhileTheyAreHeld)
{
    // A zero RLIMIT_FSIZE makes any write to the temporary file exceed the limit, and code 5 marks
    // a failed setup. While held, the write must fail with EFBIG; after the scope, the same write
    // must kill by SIGXFSZ.
    EXPECT_EXIT(
        {
            std::FILE* file = std::tmpfile();
            rlimit none {};  // no file may grow
            if (file == nullptr || ::setrlimit(RLIMIT_FSIZE, &none) != 0)
                std::_Exit(5);
            {
                const StopSignals stop;
                if (::write(::fileno(file), "x", 1) != -1 || errno != EFBIG)
                    std::_Exit(3);
            }
            [[maybe_unused]] const auto ignored = ::write(::fileno(file), "x", 1);
            std::_Exit(0);
        },
        testing::KilledBySignal(SIGXFSZ), "");
}

TEST(StopSignalsDeathTest, AClosedPipeIsAWriteErrorWhileTheyAreHeld)
{
    // Closing the read end first makes each write to fds[1] meet a pipe with no reader: EPIPE
    // while held, SIGPIPE after.
    EXPECT_EXIT(
        {
            int fds[2];
            if (::pipe(fds) != 0)
                std::_Exit(5);
            ::close(fds[0]);
            {
                const StopSignals stop;
                if (::write(fds[1], "x", 1) != -1 || errno != EPIPE)
                    std::_Exit(3);
            }
            [[maybe_unused]] const auto ignored = ::write(fds[1], "x", 1);  // SIGPIPE's own end again
            std::_Exit(0);
        },
        testing::KilledBySignal(SIGPIPE), "");
}

}  // namespace
