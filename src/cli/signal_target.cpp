/*
 * Picks the port base a signal command works on, without writing to any port. It tries three
 * things in turn: the port --port names, then the port whose label is saved if it answers, then
 * the first answering port in survey order. A port answers when it is reached and either the
 * kernel knows it or the caller's readsFloating says its registers do not all read 0xFF. Each
 * failure comes back as a one-line problem built from the survey's own wording.
 */
#include "cli/signal_target.h"

namespace cli {
namespace {

bool Reached(const io::SurveyedPort* port)
{
    return port != nullptr && port->way != io::Way::None;
}

// "0x0378 through ppdev (/dev/parport0)"
std::string Through(const io::SurveyedPort& port)
{
    return port.label + " through " + io::DescribeWay(port, io::WayWords::Phrase);
}

}  // namespace

base::Result<SignalTarget> ChooseSignalTarget(const io::PortSurvey& survey, const SignalOptions& options,
                                std::string_view savedText, std::string_view verb, std::string_view simulatedHint,
                                const std::function<bool(std::uint16_t)>& readsFloating)
{
    const auto answers = [&](const io::SurveyedPort& port) {
        // A port the kernel knows skips readsFloating entirely, so it is never probed and counts
        // as answering even when every register reads 0xFF.
        return Reached(&port) && (!port.device.empty() || !readsFloating(port.base));
    };
    if (options.port) {
        const io::SurveyedPort* port = survey.Find(*options.port);
        // A port named with --port skips the answers test: it is taken whenever it is reached,
        // even if it floats.
        if (Reached(port))
            return SignalTarget{port->base, Through(*port)};
        return base::Problem{io::DescribeRefusal(survey, *options.port, std::string(verb))};
    }
    if (!survey.AnyReached())
        return base::Problem{io::DescribeNoneReached(std::string(verb)) + "; " + std::string(simulatedHint)};
    for (const io::SurveyedPort& port : survey.ports) {
        if (port.label == savedText && answers(port))
            return SignalTarget{port.base, Through(port) + ", the port saved in config.ovm"};
    }
    for (const io::SurveyedPort& port : survey.ports) {
        if (!answers(port))
            continue;
        std::string why = ", the lowest port that answers";
        // This scans the survey again for the saved label, only so that the reason says why that
        // port was passed over: reached but floating, or not reached.
        for (const io::SurveyedPort& named : survey.ports)
            if (!savedText.empty() && named.label == savedText)
                why += " (config.ovm names " + named.label + ", which " +
                       (Reached(&named) ? "reads 0xFF in every register" : "is not reached") + ")";
        return SignalTarget{port.base, Through(port) + why};
    }
    return base::Problem{"no port answers: the ports reached (" + io::ReachedLabels(survey) +
                         ") read 0xFF in every register, as an address with nothing behind it does; --port names "
                         "one all the same"};
}

}  // namespace cli
