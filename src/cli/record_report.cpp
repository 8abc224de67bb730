/*
 * Turns a sampler's Progress into the two lines a recording writes on standard error. The short
 * progress line gives counts, rate and gaps. The end summary adds the median interval, gap totals,
 * gaps lent to another program and what the trigger and --until did.
 */
#include "cli/record_report.h"

#include "record/quantities.h"

namespace cli {

std::string ProgressLine(const record::Progress& progress)
{
    return record::FormatDuration(progress.elapsed) + "  " + std::to_string(progress.samples) + " samples  " +
           std::to_string(progress.changes) + " changes  " + record::FormatRate(progress.Rate()) + "  " +
           std::to_string(progress.gaps.count) + " gaps  longest " + record::FormatDuration(progress.gaps.longest);
}

std::string SummaryLine(const record::Progress& progress)
{
    std::string line = record::FormatDuration(progress.elapsed) + ", " + std::to_string(progress.samples) +
                       " samples, " + std::to_string(progress.changes) + " changes, " +
                       record::FormatRate(progress.Rate());
    // With fewer than two samples there is no interval, so the summary ends after the elapsed
    // time, counts and rate and says nothing of gaps or the trigger.
    if (progress.samples < 2)
        return line;
    if (progress.triggerAsked && !progress.triggeredAt)
        line += "; the trigger was never met: the file holds the last samples before the end";
    const record::GapTally& gaps = progress.gaps;
    line += " (median interval " + record::FormatDuration(progress.median) + "), " + std::to_string(gaps.count) +
            " gaps longer than " + record::FormatDuration(progress.gapLimit);
    if (gaps.count > 0)
        line += " (" + record::FormatDuration(gaps.total) + " in all, longest " +
                record::FormatDuration(gaps.longest) + " at " + record::FormatDuration(gaps.longestFrom) + ")";
    // The lent count is written even when it is zero; the other program's name follows only when
    // the sampler recorded one.
    line += ", " + std::to_string(gaps.lent) + " of them lent to another program" +
            (progress.lentTo.empty() ? "" : " (" + progress.lentTo + ")");
    if (progress.triggerAsked && progress.triggeredAt)
        line += "; triggered at " + record::FormatDuration(*progress.triggeredAt);
    if (progress.untilMet)
        line += ", ended by --until";
    return line;
}

}  // namespace cli
