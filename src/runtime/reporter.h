// Where low-level code (numeric conversions, stored-text readers) sends a script
// error message. The Interpreter is the one implementation used at run time.
#pragma once

#include <cstdint>
#include <string_view>

namespace mirvel {

// A place in the script as the user sees it: the file as named on the command
// line (or as an import opened it), the 1-based line in that file and its text.
struct SourceLocation {
    std::string_view file;
    int32_t line = 0;
    std::string_view text;
};

class Reporter {
public:
    virtual ~Reporter() = default;
    // Prints the message at the cursor in the current colours, then a line end.
    virtual void report(std::string_view message) = 0;
    // The same for a message about a known place; the place is shown when the
    // user asked for locations.
    virtual void report_at(std::string_view message, const SourceLocation& /*where*/) {
        report(message);
    }
};

}  // namespace mirvel
