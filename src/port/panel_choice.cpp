/*
 * Decides whether a port answers and which port the panel starts on. ProbePort keeps the data and
 * control bytes, then runs the write-and-read-back test. ChoosePanelPort walks the candidate bases
 * and asks a caller-given answers function, so the probing is done once and only looked up here.
 * Describe turns the choice and the saved text into a reason in words.
 */
#include "port/panel_choice.h"

#include "io/register_map.h"

#include <optional>

#include "port/candidate_table.h"
#include "port/portio.h"

namespace port {

using io::kDefaultBase;
using io::PortLabel;

bool AnswersDetectionTest(std::uint16_t base)
{
    WritePortByte(base, 0xAA);
    WritePortByte(static_cast<std::uint16_t>(base + io::lpt::kControl), 0x00);
    return ReadPortByte(base) == 0xAA;
}

Probe ProbePort(std::uint16_t base)
{
    Probe probe;
    // Both registers are read before the test overwrites them; the control byte drops the
    // kControlUnused bits, so only the others are kept for giving back.
    probe.data = static_cast<std::uint8_t>(ReadPortByte(base));
    probe.control = static_cast<std::uint8_t>(ReadPortByte(static_cast<std::uint16_t>(base + io::lpt::kControl)) &
                                              ~io::lpt::kControlUnused);
    probe.answers = AnswersDetectionTest(base);
    return probe;
}

PanelChoice ChoosePanelPort(std::string_view savedText, const std::function<bool(std::uint16_t)>& answers)
{
    std::vector<std::uint16_t> bases;
    for (const CandidatePort& candidate : CandidatePorts())
        bases.push_back(static_cast<std::uint16_t>(candidate.nAddr));
    return ChoosePanelPort(savedText, bases, answers);
}

PanelChoice ChoosePanelPort(std::string_view savedText, const std::vector<std::uint16_t>& bases,
                            const std::function<bool(std::uint16_t)>& answers)
{
    // Until a saved label matches, the reason is NothingSaved for empty text and NotACandidate
    // otherwise, with the default as base.
    PanelChoice choice{kDefaultBase, savedText.empty() ? PanelChoice::Why::NothingSaved : PanelChoice::Why::NotACandidate};
    std::optional<std::uint16_t> asked;
    for (std::uint16_t base : bases) {
        // Only an exact label match counts; a matching port that does not answer is kept in asked
        // so it is not asked again below.
        if (savedText.empty() || PortLabel(base) != savedText)
            continue;
        if (answers(base))
            return {base, PanelChoice::Why::Saved};
        choice.why = PanelChoice::Why::SavedSilent;
        asked = base;
    }
    // The default is asked unless it was the saved silent port; if it answers, the choice keeps
    // the default base and the reason found above.
    if (asked != kDefaultBase && answers(kDefaultBase))
        return choice;
    // Bases are walked in the given order, so with ascending bases the first answer is the lowest;
    // if none answers, the default stays with lowest false.
    for (std::uint16_t base : bases) {
        if (base != kDefaultBase && base != asked && answers(base)) {
            choice.base = base;
            choice.lowest = true;
            break;
        }
    }
    return choice;
}

std::string Describe(const PanelChoice& choice, std::string_view savedText, const base::Result<void>& savedRead)
{
    // The file may hold anything; keep the line printable.
    std::string saved(savedText);
    // Control characters and DEL become '?', so a tab in the file prints as '?'.
    for (char& c : saved)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    const std::string how = choice.lowest ? "the lowest port that answered, as " + PortLabel(kDefaultBase) +
                                                " did not: "
                                          : "the default: ";
    switch (choice.why) {
    case PanelChoice::Why::Saved:
        return "saved in config.ovm, and it answered the test";
    case PanelChoice::Why::NothingSaved:
        if (!savedRead)
            return how + "config.ovm cannot be read (" + savedRead.Why() + ")";
        return how + "config.ovm in this directory is missing or empty";
    case PanelChoice::Why::NotACandidate:
        return how + "config.ovm holds \"" + saved + "\", which is no candidate's label";
    case PanelChoice::Why::SavedSilent:
        return how + "config.ovm names " + saved + ", which did not answer the test";
    }
    return {};
}

}  // namespace port
