// The command line: which options were given and which script to run.
#pragma once

#include <string>

namespace mirvel {

struct Options {
    // -b: test mode (no banner, closing line or key wait; INPUT gets canned answers).
    bool batch = false;
    // -q: no banner, closing line or key wait, but real input (pipes, shebang scripts).
    bool quiet = false;
    // -c: tokenize and parse only, report errors and warnings with locations.
    bool check = false;
    // -t: "[FILE:LINE]" on stderr before each statement that runs.
    bool trace = false;
    // -w: a location line after every message about the script.
    bool where = false;
    bool help = false;
    bool version = false;
    // The script path as typed (trimmed); "-" reads the script from stdin.
    std::string script;
    // The first argument is non-empty: what the classic key-wait rule looks at.
    bool first_non_empty = false;

    bool script_from_stdin() const { return script == "-"; }
    // Neither the banner nor the closing line nor the key wait.
    bool silent_frame() const { return batch || quiet || check; }
};

// Arguments are scanned in order up to the first empty one. Option names are
// matched in any letter case (-B is --batch, -v is --version). Unknown options
// are ignored without a message.
Options scan_arguments(int argc, char** argv);

// The text of --help, one line per element.
const char* const* help_lines();

}  // namespace mirvel
