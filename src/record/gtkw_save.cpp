#include "record/gtkw_save.h"

#include "record/vcd_sink.h"
#include "record/wires.h"

namespace record {
namespace {

// GTKWave's trace flags, as its save files spell them in hex after '@'.
constexpr const char* kBinary = "@28";       // binary, right-justified
constexpr const char* kHex = "@22";          // hexadecimal, right-justified
constexpr const char* kGroupBegin = "@800200";
constexpr const char* kGroupEnd = "@1000200";
// The scope VcdSink puts the wires in.
constexpr const char* kScope = "lpt.";

std::string Quoted(const std::string& path)
{
    std::string text = "\"";
    for (char c : path)
        text += (c == '"' || c == '\\') ? std::string("\\") + c : std::string(1, c);
    return text + "\"";
}

}  // namespace

std::string GtkwSave(const std::string& vcdPath)
{
    std::string text = "[dumpfile] " + Quoted(vcdPath) + "\n[timestart] 0\n";
    std::string dataLines;  // D0 .. D7, as the group holds them under the bus
    std::string bus;        // D7 first: the bus's most significant bit
    for (const Wire& wire : Wires()) {
        if (wire.line->reg == io::lpt::kData) {
            dataLines += kScope + std::string(wire.name) + "\n";
            bus = " " + std::string(kScope) + std::string(wire.name) + bus;
        }
    }
    bool dataDone = false;
    for (const Wire& wire : Wires()) {
        if (wire.line->reg != io::lpt::kData) {
            text += std::string(kBinary) + "\n" + kScope + std::string(wire.name) + "\n";
        } else if (!dataDone) {
            text += std::string(kGroupBegin) + "\n-data\n" + kHex + "\n#{data[7:0]}" + bus + "\n" + kBinary + "\n" +
                    dataLines + kGroupEnd + "\n-data\n";
            dataDone = true;
        }
    }
    return text + kBinary + "\n" + kScope + std::string(VcdSink::kGapWire) + "\n";
}

}  // namespace record
