/*
 * Builds the port report. When a real port is reached, each surveyed candidate gets the detection
 * test on the chosen bus with its registers given back. The bases that answered then feed the
 * panel's own port choice. The rows, the survey's facts and that choice are printed as aligned
 * columns or as one JSON object. When only the simulated port stands in, nothing is tested, so
 * every row says it does not answer and the status is 1.
 */
#include "cli/ports_report.h"

#include <algorithm>
#include <vector>

#include "io/candidate_ports.h"
#include "cli/json_text.h"
#include "cli/loopback.h"
#include "port/panel_choice.h"
#include "port/portio.h"

namespace cli {
namespace {

// The panel's detection test of one candidate, through the report's bus, with the registers
// given back as found: the report uses no port, so it leaves none changed.
bool Answers(io::Bus& bus, std::uint16_t base)
{
    // Puts the report's bus in as the one the port functions use and restores the earlier one
    // after the test, so later port calls go through the bus installed before.
    io::Bus& installed = port::InstalledBus();
    port::InstallBus(&bus);
    const bool answers = AnswersDetectionTestKeepingRegisters(base);
    port::InstallBus(&installed);
    return answers;
}

}  // namespace

int ReportPorts(std::FILE* out, const io::BusChoice& choice, const std::string& saved,
                const base::Result<void>& savedRead, bool json)
{
    const io::PortSurvey& survey = choice.survey;
    // The simulated port stands in only when no real port is reached; it is never tested here.
    const bool real = survey.AnyReached() && choice.bus != nullptr;

    // Holds a reference into survey.ports, not a copy, so a row is valid only while choice lives.
    struct Row {
        const io::SurveyedPort& port;
        bool answered;
    };
    std::vector<Row> rows;
    std::vector<std::uint16_t> answering;
    for (const io::SurveyedPort& port : survey.ports) {
        const bool answered = real && Answers(*choice.bus, port.base);
        if (answered)
            answering.push_back(port.base);
        rows.push_back({port, answered});
    }

    // The panel's own rule, asked of what the probe above found; worded as the self-test words
    // the port it takes by default: one sentence for both.
    std::string panelLabel = io::PortLabel(io::kDefaultBase);
    // The simulated case's wording, kept unless a real port is reached; the second clause is added
    // only when the kernel knows no parallel port.
    std::string panelWay = "simulated port";
    std::string panelWhy = std::string("no real port is reached") +
                           (survey.kernelKnowsPorts ? "" : " and the kernel knows no parallel port");
    if (real) {
        std::vector<std::uint16_t> bases;
        for (const io::SurveyedPort& port : survey.ports)
            bases.push_back(port.base);
        // The predicate looks up the bases found answering above instead of testing again, so the
        // choice rests on the same answers the rows show and no port is written twice.
        const port::PanelChoice panel = port::ChoosePanelPort(saved, bases, [&](std::uint16_t base) {
            return std::find(answering.begin(), answering.end(), base) != answering.end();
        });
        panelLabel = io::PortLabel(panel.base);
        panelWay = io::DescribeWay(survey, panel.base, io::WayWords::Name);
        panelWhy = port::Describe(panel, saved, savedRead);
    }

    if (json) {
        std::string text = "{\"ports\": [";
        for (const Row& row : rows) {
            // Only the first row, the one at rows.data(), goes without a leading comma; the facts
            // below use the same test.
            text += std::string(&row == rows.data() ? "" : ", ") + "{\"port\": " + JsonString(row.port.label) +
                    ", \"answers\": " + (row.answered ? "true" : "false") +
                    ", \"origin\": " + JsonString(io::DescribeOrigin(row.port)) +
                    ", \"way\": " + JsonString(io::DescribeWay(row.port)) + "}";
        }
        text += "], \"facts\": [";
        const std::vector<std::string> facts = io::DescribeFacts(survey);
        for (const std::string& fact : facts)
            text += std::string(&fact == facts.data() ? "" : ", ") + JsonString(fact);
        text += "], \"panel\": {\"port\": " + JsonString(real ? panelLabel : "simulated") +
                ", \"way\": " + JsonString(panelWay) + ", \"why\": " + JsonString(panelWhy) + "}}\n";
        std::fputs(text.c_str(), out);
        return answering.empty() ? 1 : 0;
    }

    // The origin column is as wide as the longest origin but never narrower than its heading:
    // origins of 4 and 11 characters give width 11, and none longer than 6 gives 6.
    std::size_t originWidth = std::string("origin").size();
    for (const io::SurveyedPort& port : survey.ports)
        originWidth = std::max(originWidth, io::DescribeOrigin(port).size());
    const int width = static_cast<int>(originWidth);
    std::fprintf(out, "%-6s  %-7s  %-*s  %s\n", "port", "answers", width, "origin", "way");
    for (const Row& row : rows)
        std::fprintf(out, "%-6s  %-7s  %-*s  %s\n", row.port.label.c_str(), row.answered ? "yes" : "no", width,
                     io::DescribeOrigin(row.port).c_str(), io::DescribeWay(row.port).c_str());
    for (const std::string& line : io::DescribeFacts(survey))
        std::fprintf(out, "%s\n", line.c_str());
    if (!real)
        std::fprintf(out, "the panel would use the simulated port at %s: %s\n", panelLabel.c_str(), panelWhy.c_str());
    else
        std::fprintf(out, "the panel would use %s (%s), %s\n", panelLabel.c_str(), panelWay.c_str(), panelWhy.c_str());
    return answering.empty() ? 1 : 0;
}

}  // namespace cli
