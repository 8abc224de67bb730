// The options both executables take, one row each. The parser reads them, the usage text lists
// them and the bash completion is written from them when the package is built, so that adding an
// option is adding a row here (and, for an action, a row in cli/actions.cpp with its case in
// Run); the manual page's test names any option the page does not describe.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "cli/signal_options.h"

namespace cli {

// How an option takes a value.
enum class Value {
    None,      // "--ports"; "--ports=x" is an error
    Port,      // "--loopback=PORT", or the command line's one operand: "--loopback PORT"
    Required,  // "--record=FILE" or "--record FILE"
};

// What the bash completion offers as the option's value.
enum class Completion { Nothing, PortLabels, Files, Registers };

struct Option {
    std::string_view name = {};  // without "--": "loopback"
    char letter = 0;        // its short form, 0 for none
    Value value = Value::None;
    // For Value::Required: reads the value, or says what is wrong with it.
    Taken (*take)(SignalOptions&, std::string_view) = nullptr;
    // For an option without a value that only says yes to something: what it sets.
    bool SignalOptions::*flag = nullptr;
    bool repeatable = false;  // each time it is given adds a value: "--write REG=VALUE..."
    std::string_view needs = {};   // another option it means nothing without: --pre needs --trigger
    std::string_view valueName = {};  // as the usage text shows the value: "FILE", "[PORT]"
    Completion completion = Completion::Nothing;
    // The usage text's words for it, wrapped there; "{plug}" stands for the loopback plug's pins,
    // "{default port}", "{gap factor}" and "{unreachable}" for those facts, each from its home.
    std::string_view help = {};
    std::string_view heading = {};  // a line the usage text puts before this option, if any
};

// In the order the usage text lists them.
std::span<const Option> Options();

// The row of an option by its full name; nullptr for none.
const Option* FindOption(std::string_view name);

}  // namespace cli
