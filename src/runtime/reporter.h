// Where low-level code (numeric conversions, stored-text readers) sends a script
// error message. The Interpreter is the one implementation used at run time.
#pragma once

#include <string_view>

namespace mirvel {

class Reporter {
public:
    virtual ~Reporter() = default;
    // Prints the message at the cursor in the current colours, then a line end.
    virtual void report(std::string_view message) = 0;
};

}  // namespace mirvel
