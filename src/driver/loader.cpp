// Import expansion is purely textual: it runs before tokenizing, so an import
// line inside a comment or a multi-line string is still spliced.
#include "driver/loader.h"

#include <algorithm>

#include "driver/source_map.h"
#include "platform/file_system.h"
#include "runtime/reporter.h"
#include "runtime/text.h"

namespace mirvel {
namespace {

// The quoted file name of an import line, or nothing when the line is not one.
bool import_name(std::string_view line, std::string_view& name) {
    // Matching ignores case and surrounding spaces; "import" must be followed by a space, a tab, a
    // quote or nothing, and the rest must be quoted. For example, '  IMPORT "lib/x.mvl"' yields
    // lib/x.mvl, while 'imports "a"' or 'import a' is not an import line.
    std::string_view test = trim_spaces(line);
    if (test.size() < 6 || lower_ascii(test.substr(0, 6)) != "import") return false;
    if (test.size() > 6 && test[6] != ' ' && test[6] != '\t' && test[6] != '"') return false;
    std::string_view rest = trim_spaces(test.substr(6));
    if (rest.size() < 2 || rest.front() != '"' || rest.back() != '"') return false;
    name = rest.substr(1, rest.size() - 2);
    return true;
}

}  // namespace

// A linear scan; the caller must pass the path already lower-cased, as the stored entries are.
bool ImportList::contains(std::string_view lower_path) const {
    return std::find(paths.begin(), paths.end(), lower_path) != paths.end();
}

// For example, "a/b\c.mvl" gives "a/b\" and "c.mvl" gives "", so joining it with a name always
// forms a path relative to the file.
std::string script_directory(std::string_view path) {
    size_t slash = path.find_last_of("/\\");
    if (slash == std::string_view::npos) return {};
    return std::string(path.substr(0, slash + 1));
}

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// One instance is shared by every level of a recursive expansion, so all nested files see the same
// import list, reporter and map; a null map means no line recording.
struct Expansion {
    ImportList& imports;
    Reporter& reporter;
    SourceMap* map;

    std::string expand(std::string_view text, std::string_view base_directory,
                       std::string_view file_name);
};

std::string Expansion::expand(std::string_view text, std::string_view base_directory,
                              std::string_view file_name) {
    // Without a map every line belongs to file index 0, which is never used.
    const int32_t file = map != nullptr ? map->add_file(std::string(file_name)) : 0;
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    std::string out;
    out.reserve(text.size() + text.size() / 16 + 1);
    size_t pos = 0;
    int32_t line_number = 0;
    // Each source line becomes exactly one output line ending in '\n', even the last one without a
    // newline, and gets one map entry, so map lines and expanded lines stay in step.
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        std::string_view line =
            text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        pos = end == std::string_view::npos ? text.size() : end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ++line_number;
        // "#!/usr/bin/env mirvel" lets a script run as a command.
        if (line_number == 1 && line.starts_with("#!")) line = {};

        std::string_view name;
        if (!import_name(line, name)) {
            out.append(line);
            out.push_back('\n');
            if (map != nullptr) map->add_line(file, line_number);
            continue;
        }
        // A name with a drive colon or a leading slash is used as given; otherwise it resolves
        // against the importing file's own directory.
        bool absolute = name.find(':') != std::string_view::npos ||
                        (!name.empty() && (name[0] == '/' || name[0] == '\\'));
        std::string path =
            absolute ? std::string(name) : std::string(base_directory) + std::string(name);
        std::string key = lower_ascii(path);
        // A repeated import emits no line and no map entry, so text and map stay aligned, and
        // cycles end here.
        if (imports.contains(key)) continue;
        // Recorded before reading, so a file that fails to load is not tried again.
        imports.paths.push_back(std::move(key));
        std::string contents = read_whole_file(path);
        // A file that reads as empty is reported the same way as an unreadable one.
        if (contents.empty()) {
            std::string message = "Import error: Could not read file \"" + path + "\"";
            if (map == nullptr) {
                reporter.report(message);
            } else {
                reporter.report_at(message,
                                   SourceLocation{map->file_name(file), line_number, line});
            }
            continue;
        }
        // Recursing with the imported file's own directory makes nested relative imports resolve
        // from that file.
        out += expand(contents, script_directory(path), path);
        out.push_back('\n');
        // The empty line after a spliced file belongs to the import line.
        if (map != nullptr) map->add_line(file, line_number);
    }
    return out;
}

}  // namespace

std::string expand_imports(std::string_view text, std::string_view base_directory,
                           ImportList& imports, Reporter& reporter) {
    Expansion expansion{imports, reporter, nullptr};
    return expansion.expand(text, base_directory, {});
}

std::string expand_imports(std::string_view text, std::string_view base_directory,
                           ImportList& imports, Reporter& reporter, SourceMap& map,
                           std::string file_name) {
    Expansion expansion{imports, reporter, &map};
    return expansion.expand(text, base_directory, file_name);
}

}  // namespace mirvel
