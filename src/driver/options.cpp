// Argument scan and the --help text.
#include "driver/options.h"

#include <array>
#include <string_view>

#include "runtime/text.h"

namespace mirvel {
namespace {

// flag points at the Options member that a match sets, so one table drives every switch.
struct OptionName {
    std::string_view long_name;
    std::string_view short_name;
    bool Options::*flag;
};

// Each option matches both spellings; matching is done on the lower-cased argument, so "-V" and
// "--BATCH" match too.
constexpr std::array kOptionNames = {
    OptionName{"--batch", "-b", &Options::batch},     OptionName{"--quiet", "-q", &Options::quiet},
    OptionName{"--check", "-c", &Options::check},     OptionName{"--trace", "-t", &Options::trace},
    OptionName{"--where", "-w", &Options::where},     OptionName{"--help", "-h", &Options::help},
    OptionName{"--version", "-v", &Options::version},
};

// The nullptr ends the list; help_lines callers stop there.
constexpr const char* kHelpLines[] = {
    "Usage: mirvel [options] <script.mvl>",
    "       mirvel [options] -          (reads the script from standard input)",
    "",
    "Runs a Mirvel BASIC script.",
    "",
    "Options:",
    "  -h, --help      show this help and exit",
    "  -V, --version   show the version and exit",
    "  -b, --batch     test mode: only the program's own output, no key wait;",
    "                  INPUT receives canned answers (\"test\" or 1)",
    "  -q, --quiet     no banner, closing line or key wait, but INPUT and INKEY$",
    "                  read the keyboard or standard input: the mode for pipes",
    "  -c, --check     check the syntax without running: print every error and",
    "                  warning with its location; exit status 0 or 2",
    "  -t, --trace     write [FILE:LINE] to standard error before each statement",
    "  -w, --where     follow every error message with the line it is about",
    "                  (always on when the output is a terminal)",
    "",
    "Exit status: 0 success (also END and STOP), 1 stopped by a runtime error,",
    "2 syntax errors or an unreadable script, or the code given to SYSTEM.",
    "Colours are off when NO_COLOR is set or TERM is dumb.",
    nullptr,
};

}  // namespace

// Scanning stops at the first empty argument. Options may appear before or after the script. The
// first argument that is not an option and not led by '-' (or is exactly "-") becomes the script,
// keeping its original case; later ones and unknown dash arguments are ignored.
Options scan_arguments(int argc, char** argv) {
    Options options;
    // argc is tested first so argv[1] is read only when it exists; an empty first argument leaves
    // this false.
    options.first_non_empty = argc > 1 && argv[1][0] != '\0';
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] == '\0') break;
        std::string arg(trim_spaces(argv[i]));
        std::string key = lower_ascii(arg);
        bool matched = false;
        for (const OptionName& name : kOptionNames) {
            if (key == name.long_name || key == name.short_name) {
                options.*name.flag = true;
                matched = true;
            }
        }
        // Every table entry is checked, but an argument sets at most one flag, since the names are
        // distinct.
        if (matched || !options.script.empty()) continue;
        if (arg == "-" || (!arg.empty() && arg[0] != '-')) options.script = arg;
    }
    return options;
}

const char* const* help_lines() {
    return kHelpLines;
}

}  // namespace mirvel
