// SourceMap: expanded line to (file, line) and the text of that line.
#include "driver/source_map.h"

#include <algorithm>

namespace mirvel {
namespace {

// Source lines in a location are cut here: enough to recognise the line, short
// enough that the location stays on one screen line.
constexpr size_t kMaxShownCharacters = 60;

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view trim_blanks(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

// The first `count` characters of UTF-8 text, never splitting a character.
std::string_view first_characters(std::string_view text, size_t count) {
    size_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool continuation = (static_cast<unsigned char>(text[i]) & 0xc0) == 0x80;
        if (continuation) continue;
        if (seen == count) return text.substr(0, i);
        ++seen;
    }
    return text;
}

}  // namespace

int32_t SourceMap::add_file(std::string name) {
    files_.push_back(std::move(name));
    return static_cast<int32_t>(files_.size()) - 1;
}

void SourceMap::add_line(int32_t file, int32_t line) {
    origins_.push_back(Origin{file, line});
}

void SourceMap::set_text(std::string text) {
    text_ = std::move(text);
    line_starts_.clear();
    line_starts_.push_back(0);
    for (size_t i = 0; i < text_.size(); ++i) {
        if (text_[i] == '\n' && i + 1 < text_.size()) line_starts_.push_back(i + 1);
    }
}

std::string_view SourceMap::file_name(int32_t file) const {
    if (file < 0 || static_cast<size_t>(file) >= files_.size()) return {};
    return files_[static_cast<size_t>(file)];
}

std::optional<SourceLocation> SourceMap::locate(int32_t expanded_line) const {
    if (origins_.empty() || expanded_line < 1) return std::nullopt;
    const size_t index = std::min(static_cast<size_t>(expanded_line), origins_.size()) - 1;
    const Origin& origin = origins_[index];
    SourceLocation where;
    where.file = file_name(origin.file);
    where.line = origin.line;
    if (index < line_starts_.size()) {
        const size_t start = line_starts_[index];
        const size_t end = text_.find('\n', start);
        where.text = std::string_view(text_).substr(
            start, end == std::string::npos ? std::string::npos : end - start);
    }
    return where;
}

std::string location_line(const SourceLocation& where) {
    std::string line = "  at ";
    line += where.file;
    line += ':';
    line += std::to_string(where.line);
    line += ": ";
    line += first_characters(trim_blanks(where.text), kMaxShownCharacters);
    return line;
}

}  // namespace mirvel
