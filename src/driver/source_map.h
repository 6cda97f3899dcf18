// SourceMap: where each line of the import-expanded text came from, so that a
// message about the script can name the file and line a user sees in an editor.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/reporter.h"

namespace mirvel {

class SourceMap {
public:
    // Registers a file under the name it is shown with; returns its index.
    int32_t add_file(std::string name);
    // The next expanded line comes from line `line` (1-based) of file `file`.
    void add_line(int32_t file, int32_t line);
    // The expanded text itself, kept for the source lines the locations show.
    void set_text(std::string text);
    const std::string& text() const { return text_; }

    // The origin of a 1-based line of the expanded text; a line past the end is
    // the last line. Nothing when the map is empty.
    std::optional<SourceLocation> locate(int32_t expanded_line) const;
    std::string_view file_name(int32_t file) const;

private:
    struct Origin {
        int32_t file = 0;
        int32_t line = 0;
    };
    std::vector<std::string> files_;
    std::vector<Origin> origins_;
    std::string text_;
    // Byte offset of each expanded line's start in text_.
    std::vector<size_t> line_starts_;
};

// "  at FILE:LINE: SOURCE" with the source line trimmed and cut to a readable length.
std::string location_line(const SourceLocation& where);

}  // namespace mirvel
